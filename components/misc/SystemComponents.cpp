#include "components/misc/SystemComponents.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/ComponentServices.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Stream.h"
#include "core/PanelWindow.h"
#include "core/RunHold.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace {

// The program's fixed time and date formats, whatever the desktop's locale.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString withFileName(const QString& hint, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return name.isEmpty() ? hint : hint + QLatin1Char('\r') + name;
}

// A falling edge of a level against the level of the step before; the
// level is then remembered.
bool fell(bool& last, bool now)
{
    const bool edge = last && !now;
    last = now;
    return edge;
}

} // namespace

// ---------------------------------------------------------------- label

LabelledMiscComponent::LabelledMiscComponent(const misc::Texts& typeName, const char* label, int height, int left,
                                             int above)
    : MiscComponent(typeName, label), m_height(height), m_left(left), m_above(above)
{
}

void LabelledMiscComponent::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const QString label = QString::fromLatin1(BodyLabel());
    const int width = TextWidth(BoardFont(m_height), label);
    DrawGlyphText(painter, label, m_height, CentreX() - m_left - width / 2, CentreY() - m_above, clBlack);
}

// ---------------------------------------------------------------- time, date

TBTSysTime::TBTSysTime()
    : ClockOutputsComponent(misc::Texts{"Systemzeit", "System time", "Heure système"}, "T", 80, 22, 38)
{
    SetPins({}, {QStringLiteral("ms"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("H"),
                 QStringLiteral("$")});
    SetTypePrefix(QStringLiteral("TM"));
    HelpContext = 18220;
}

void ClockOutputsComponent::ImposePinCounts()
{
    // Older projects have no text output and keep four.
    const int stored = OutputCount();
    KitComponent::ImposePinCounts();
    if (stored == 4)
        SetOutputCountKeepingFlags(4);
}

void TBTSysTime::SimStart()
{
    m_shownSecond = -1;
}

void TBTSysTime::Calculate()
{
    const QTime t = Clock::instance().now().time();
    SetOutputValue(0, t.msec());
    SetOutputValue(1, t.second());
    SetOutputValue(2, t.minute());
    SetOutputValue(3, t.hour());
    if (OutputCount() < 5)
        return;
    const int second = t.msecsSinceStartOfDay() / 1000;
    if (second != m_shownSecond) {
        m_shownSecond = second;
        SetOutputString(4, t.toString(kTimeFormat));
    }
}

QString TBTSysTime::GetHint() const
{
    return MiscComponent::GetHint() + QLatin1Char('\r') +
           Clock::instance().now().time().toString(kTimeFormat);
}

TBTSysDate::TBTSysDate()
    : ClockOutputsComponent(misc::Texts{"Systemdatum", "System date", "Date système"}, "D", 80, 22, 38)
{
    SetPins({}, {QStringLiteral("DOW"), QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("Y"),
                 QStringLiteral("$")});
    SetTypePrefix(QStringLiteral("DT"));
    HelpContext = 18225;
}

void TBTSysDate::SimStart()
{
    m_shownDay = QDate();
}

void TBTSysDate::Calculate()
{
    const QDate d = Clock::instance().now().date();
    // Qt counts Monday 1 .. Sunday 7; the outputs count Sunday 1 .. Saturday 7.
    SetOutputValue(0, d.dayOfWeek() % 7 + 1);
    SetOutputValue(1, d.day());
    SetOutputValue(2, d.month());
    SetOutputValue(3, d.year());
    if (OutputCount() < 5)
        return;
    if (d != m_shownDay) {
        m_shownDay = d;
        SetOutputString(4, d.toString(kDateFormat));
    }
}

QString TBTSysDate::GetHint() const
{
    return MiscComponent::GetHint() + QLatin1Char('\r') +
           Clock::instance().now().date().toString(kDateFormat);
}

// ---------------------------------------------------------------- sound

TBTSound::TBTSound()
    : LabelledMiscComponent(misc::Texts{"Soundmodul", "Sound module", "Module sonore"}, "", 38, 0, 24)
{
    SetPins({QStringLiteral("|E")}, {});
    SetTypePrefix(QStringLiteral("SND"));
    HasDialog = true;
    HelpContext = 18550;
}

void DrawLoudspeaker(const KitComponent& c, QPainter& painter)
{
    const int x = c.CentreX();
    const int y = c.CentreY();
    c.DrawGlyphLines(painter, {{x - 10, y - 24}, {x, y - 24}, {x, y - 4}, {x - 10, y - 4}, {x - 10, y - 24}}, clBlack);
    c.DrawGlyphLines(painter, {{x, y - 24}, {x + 10, y - 34}, {x + 10, y + 6}, {x, y - 4}}, clBlack);
}

void TBTSound::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawLoudspeaker(*this, painter);
}

void TBTSound::SimStart()
{
    m_last = false;
    m_playing = m_fileName;
}

void TBTSound::Calculate()
{
    if (fell(m_last, GetInputBool(0)))
        Sound().PlayFile(m_playing);
}

QString TBTSound::GetHint() const
{
    return withFileName(MiscComponent::GetHint(), m_fileName);
}

QStringList TBTSound::DataFiles() const
{
    if (m_fileName.trimmed().isEmpty())
        return {};
    return {m_fileName};
}

void TBTSound::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeShortString(m_fileName, 255);
}

void TBTSound::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    SetFileName(ResolveDataFile(reader.readShortString(255)));
}

// ---------------------------------------------------------------- program start

TBTEXE::TBTEXE() : LabelledMiscComponent(misc::Texts{"Programm starten", "Execute", "Exécuter"}, "X", 40, 10, 34)
{
    SetPins({QStringLiteral("|E")}, {});
    SetTypePrefix(QStringLiteral("EXE"));
    HasDialog = true;
    HelpContext = 18555;
    DataVersion = 6;
}

void TBTEXE::SimStart()
{
    m_last = false;
}

void TBTEXE::Calculate()
{
    if (fell(m_last, GetInputBool(0)))
        Execute();
}

void TBTEXE::Execute() const
{
    if (Mode < 0 || Mode > 2 || File.isEmpty())
        return;
    const QString verb = Action.trimmed().toUpper();
    const QFileInfo info(File);
    if (verb.isEmpty() || verb == QLatin1String("OPEN")) {
        if (info.isFile() && info.isExecutable())
            Processes().StartDetached(File, QProcess::splitCommand(Parameters));
        else
            Processes().OpenWithDesktop(File);
    } else if (verb == QLatin1String("EXPLORE")) {
        Processes().OpenWithDesktop(info.isDir() ? File : info.absolutePath());
    } else if (verb == QLatin1String("PRINT")) {
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (!lp.isEmpty())
            Processes().StartDetached(lp, {File});
    }
}

QString TBTEXE::GetHint() const
{
    return withFileName(MiscComponent::GetHint(), File);
}

void TBTEXE::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeString(File);
    writer.writeString(Parameters);
    writer.writeInteger(Mode);
    writer.writeString(Action);
}

void TBTEXE::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    if (DataVersion >= 5) {
        File = reader.readString();
        Parameters = reader.readString();
        Mode = reader.readInteger();
        Action = DataVersion >= 6 ? reader.readString() : QString();
    } else {
        // One text: the program in double quotes, a blank, the parameters.
        const QString line = reader.readString();
        const qsizetype open = line.indexOf(QLatin1Char('"'));
        const qsizetype close = line.lastIndexOf(QLatin1Char('"'));
        if (open >= 0 && close > open) {
            File = line.mid(open + 1, close - open - 1);
            Parameters = line.mid(close + 2);
        } else {
            File = line;
            Parameters.clear();
        }
        Mode = 2;
        Action.clear();
    }
    File = ResolveDataFile(File);
    DataVersion = 6;
}

// ---------------------------------------------------------------- stop

TBTStop::TBTStop() : LabelledMiscComponent(misc::Texts{"Simulation\rStop", "Simulation\rStop", "Simulation\rStop"}, "STOP", 35, 40, 34)
{
    SetPins({QStringLiteral("|Stp")}, {});
    SetTypePrefix(QStringLiteral("Stp"));
    HelpContext = 18570;
}

void TBTStop::SimStart()
{
    m_last = false;
}

void TBTStop::Calculate()
{
    if (!fell(m_last, GetInputBool(0)) || !FrontPanelWindow())
        return;
    // The stop sequence frees the boards being stepped, so it never runs
    // inside the step: stepping ends with this step, and the event loop
    // asks the front panel window to end the run.
    HoldRunSteps();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            TFrontPanelWindow* panel = FrontPanelWindow();
            if (!panel || !SimulationRunning)
                return;
            if (RunTimeMode)
                panel->Window()->close();
            else if (panel->OnEscape)
                panel->OnEscape();
        },
        Qt::QueuedConnection);
}
