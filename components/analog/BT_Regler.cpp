/*
 * Implements a stateless proportional controller and three sampled ones that share streaming,
 * saved state and restart through ControllerBase. The base asks Has() which parts a controller
 * carries, so the integral and the filter are handled just where they exist. A sampled Calculate
 * takes a counter reading, derives the time since m_timeBase and leaves if the period is not over;
 * otherwise it updates its state and writes the limited output.
 */
#include "components/analog/BT_Regler.h"

#include "core/Stream.h"
#include "core/Globals.h"

using sampled::Reading;

namespace {

const QString kPlus = QStringLiteral("X+");
const QString kMinus = QStringLiteral("X-");
const QString kKP = QStringLiteral("KP");
const QString kKI = QStringLiteral("KI");
const QString kKD = QStringLiteral("KD");
const QString kReset = QStringLiteral("/RST");
const QString kY = QStringLiteral("Y");

} // namespace

// ---- P

TBT_P_Regler::TBT_P_Regler()
{
    SetPins({kPlus, kMinus, kKP}, {kY});
    SetTypePrefix(QStringLiteral("P-"));
    HasDialog = false;
    HelpContext = 18844;
}

void TBT_P_Regler::Calculate()
{
    // With KP = 2, X+ = 5 and X- = 3 the output is 4.
    SetOutputValue(0, GetInputValue(2) * (GetInputValue(0) - GetInputValue(1)));
}

void TBT_P_Regler::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-39, -34}, {39, -34}});
}

QString TBT_P_Regler::GetTypeName() const
{
    return Lang3("P-Regler", "P controller", "Contrôleur-P");
}

// ---- the shared part of PI, PD and PID

void ControllerBase::WriteToStream(StreamWriter& writer)
{
    // Order and conditions must match ReadFromStream, because nothing in the stream marks the
    // optional fields. For a PD controller the filter follows directly after Upper.
    SampledComponent::WriteToStream(writer);
    writer.writeFloat(Lower);
    writer.writeFloat(Upper);
    if (Has(Integrating))
        writer.writeFloat(Init);
    if (Has(Filtered))
        m_filter.WriteToStream(writer);
}

void ControllerBase::ReadFromStream(StreamReader& reader, int fileVersion)
{
    SampledComponent::ReadFromStream(reader, fileVersion);
    Lower = reader.readFloat();
    Upper = reader.readFloat();
    // The parts are fixed at construction, so Has() gives the same answer here as it did when a
    // controller of this type was written.
    if (Has(Integrating))
        Init = reader.readFloat();
    if (Has(Filtered))
        m_filter.ReadFromStream(reader);
}

void ControllerBase::SaveState(IniFile& ini, const QString& boardName)
{
    if (Has(Integrating))
        SaveValue(ini, boardName, "Value", m_integral);
}

void ControllerBase::LoadState(IniFile& ini, const QString& boardName)
{
    // A later SimStart would set the integral back to Init.
    if (Has(Integrating))
        m_integral = LoadValue(ini, boardName, "Value");
}

void ControllerBase::SimStart()
{
    RestartTime();
    if (Has(Integrating))
        m_integral = Init;
    if (Has(Filtered))
        m_filter.Reset();
}

// ---- PI

TBT_PI_Regler::TBT_PI_Regler() : ControllerBase(Integrating)
{
    // This order gives the pin numbers used in Calculate: gains at 2 and 3, reset at 4.
    SetPins({kPlus, kMinus, kKP, kKI, kReset}, {kY});
    SetTypePrefix(QStringLiteral("PI-"));
    HasDialog = true;
    HelpContext = 18847;
}

void TBT_PI_Regler::Calculate()
{
    const Reading r = Reading::Take();
    // While reset is low the time base follows the clock, so the time spent in reset is not
    // integrated after release.
    if (!GetInputBool(4)) {
        m_integral = Init;
        m_timeBase = r.Now;
    }
    const Extended e = Error();
    const Extended kp = GetInputValue(2);
    const Extended ki = GetInputValue(3);
    const Extended dt = r.Since(m_timeBase);
    // The negated form also ends the step when dt is NaN, which a plain "less than" test would let
    // through.
    if (!(dt >= m_period))
        return;
    // Limiting the stored integral as well as the output keeps it from growing far beyond the
    // range during a long error, from which it would have to return first. An error of 2 with KI =
    // 0.5 and dt = 0.1 adds 0.1.
    m_integral = Limit(m_integral + e * ki * dt);
    SetOutputValue(0, Limit(e * kp + m_integral));
    // With a positive period the new base is derived from the old one and the counts of the
    // period, not from the current reading. At period 0 the reading itself becomes the base.
    m_timeBase = m_period > 0 ? sampled::Advance(m_timeBase, sampled::CountsOf(m_period, r.Frequency)) : r.Now;
}

void TBT_PI_Regler::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-36, 24}, {-36, -14}, {38, -44}});
}

QString TBT_PI_Regler::GetTypeName() const
{
    return Lang3("PI-Regler", "PI controller", "Contrôleur-PI");
}

// ---- PD

TBT_PD_Regler::TBT_PD_Regler() : ControllerBase(Filtered)
{
    SetPins({kPlus, kMinus, kKP, kKD}, {kY});
    SetTypePrefix(QStringLiteral("PD-"));
    HasDialog = true;
    HelpContext = 18850;
}

void TBT_PD_Regler::Calculate()
{
    const Reading r = Reading::Take();
    const Extended dt = r.Since(m_timeBase);
    const Extended e = Error();
    const Extended kp = GetInputValue(2);
    const Extended kd = GetInputValue(3);
    // Moving this below the due test would feed the filter at due steps only and change its
    // response.
    const Extended ef = m_filter.Process(e);
    if (!(dt >= m_period) || dt == 0)
        return;  // not due, or no time to divide by
    // If the filtered error rises from 1 to 1.5 within 0.1 seconds, KD = 2 contributes 10 before
    // limiting.
    SetOutputValue(0, Limit(kp * e + kd * (ef - m_previous) / dt));
    // The previous error and the time base must change together; otherwise the next difference
    // would be divided by a time span that does not belong to it.
    m_previous = ef;
    m_timeBase = r.Now;
}

void TBT_PD_Regler::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-36, -52}, {-36, 6}, {38, 6}});
}

QString TBT_PD_Regler::GetTypeName() const
{
    return Lang3("PD-Regler", "PD controller", "Contrôleur-PD");
}

// ---- PID

TBT_PID_Regler::TBT_PID_Regler() : ControllerBase(Integrating | Filtered)
{
    // KD comes before the reset pin, so reset is input 5 here and not 4 as in the PI controller.
    SetPins({kPlus, kMinus, kKP, kKI, kKD, kReset}, {kY});
    SetTypePrefix(QStringLiteral("PID-"));
    HasDialog = true;
    HelpContext = 18853;
}

void TBT_PID_Regler::Calculate()
{
    // Unlike in the PI controller, the time base stays as it is, so a due step during reset still
    // writes an output, based on Init plus one interval of integration.
    if (!GetInputBool(5))
        m_integral = Init;
    const Reading r = Reading::Take();
    const Extended e = Error();
    const Extended kp = GetInputValue(2);
    const Extended ki = GetInputValue(3);
    const Extended kd = GetInputValue(4);
    const Extended ef = m_filter.Process(e);
    const Extended dt = r.Since(m_timeBase);
    if (!(dt >= m_period) || dt == 0)
        return;  // not due, or no time to divide by
    // Integrating after the due test counts each interval once, since dt reaches back to the last
    // computed step.
    m_integral = Limit(m_integral + ki * e * dt);
    SetOutputValue(0, Limit(kp * e + m_integral + kd * (ef - m_previous) / dt));
    m_previous = ef;
    m_timeBase = r.Now;
}

void TBT_PID_Regler::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-36, -52}, {-36, -14}, {38, -44}});
}

QString TBT_PID_Regler::GetTypeName() const
{
    return Lang3("PID-Regler", "PID controller", "Contrôleur-PID");
}
