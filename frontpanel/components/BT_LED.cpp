/*
 * Passes circuit levels on to LED elements of the front panel and draws their board symbols. The
 * shared base finds the element's ILedElement interface and paints the circle; the subclasses
 * differ in how Calculate turns inputs into a write. The single-colour and the two-colour LED
 * remember what they wrote last, so an unchanged input causes no further call, and they redraw the
 * circle when the element's state differs from the one drawn last. The RGB LED remembers nothing
 * and writes its colour at each calculation.
 */
#include "frontpanel/components/BT_LED.h"

#include "components/common/ComponentKit.h"
#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <cmath>

namespace {

// Puts a pin count read from a file back to the one the class has.
void imposeCount(TIOBauteil& c, bool inputs, int count)
{
    if ((inputs ? c.InputCount() : c.OutputCount()) == count)
        return;
    if (inputs)
        c.SetInputCount(count);
    else
        c.SetOutputCount(count);
}

void nameAll(std::span<TBauteilPin> pins, std::initializer_list<const char*> names)
{
    size_t i = 0;
    // Names beyond the last pin are dropped, so an LED without sensor outputs gets none of them.
    for (const char* name : names)
        if (i < pins.size())
            pins[i++].SetName(QLatin1String(name));
}

} // namespace

// ------------------------------------------------------------ TBTLedBase

void TBTLedBase::SetFPElement(TFP_Element* element)
{
    TBTFront::SetFPElement(element);
    m_led = dynamic_cast<ILedElement*>(element);
}

bool TBTLedBase::LiveStates() const
{
    return SimulationRunning && ShowStates;
}

TColor TBTLedBase::SymbolFill() const
{
    // Gray covers two cases, no live states on the board and no element attached, so the pointer
    // is used only when it is set.
    return LiveStates() && m_led ? m_led->CurrentColor() : clGray;
}

void TBTLedBase::DrawLedSymbol(QPainter& painter) const
{
    const TRect& b = Body();
    const int cx = b.Left + (b.Right - b.Left) / 2;
    // The circle sits 12 above the body's middle: a body from 0 to 80 puts its centre at 28.
    const int cy = b.Top + (b.Bottom - b.Top) / 2 - 12;
    painter.save();
    painter.setPen(BoardPen(BlackWhite ? clBlack : (GetSelected() ? clRed : SymbolColor), 2));
    painter.setBrush(toQColor(SymbolFill()));
    painter.drawEllipse(QRect(QPoint(cx - 10, cy - 10), QPoint(cx + 11, cy + 11)));
    painter.restore();
}

void TBTLedBase::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawLedSymbol(painter);
}

// ---------------------------------------------------------------- TBTLed

TBTLed::TBTLed()
{
    SetTypePrefix(QStringLiteral("LED"));
    SetFPElementClass(QStringLiteral("TPLed"));
    HelpContext = 18005;
    HasDialog = true;
    SetInputCount(1);
}

QString TBTLed::GetTypeName() const
{
    return Lang3("LED", "LED", "Led");
}

void TBTLed::NameInputs()
{
    for (TBauteilPin& p : Inputs())
        p.SetName(QString());
}

void TBTLed::NameOutputs()
{
    // This order fixes the indices Calculate writes: 0 for the pointer, 1 for the right button, 2
    // for the left.
    nameAll(Outputs(), {"S", "R", "L"});
}

void TBTLed::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    imposeCount(*this, true, 1);
    // A stored count above 0 becomes three, so a file giving 1 or 5 outputs loads with the full
    // sensor set, while 0 stays 0.
    imposeCount(*this, false, OutputCount() > 0 ? 3 : 0);
}

bool TBTLed::AllowsPinCounts(int inputs, int outputs) const
{
    return inputs == 1 && (outputs == 0 || outputs == 3);
}

void TBTLed::SimStart()
{
    // The LED and m_lastInput have to start off together. Were m_lastInput still true from an
    // earlier run, an input high at the first step would look unchanged and the LED would stay
    // dark.
    if (Led())
        Led()->SetEingeschaltet(false);
    m_lastInput = false;
}

void TBTLed::Calculate()
{
    ILedElement* led = Led();
    if (!led)
        return;
    const bool v = GetInputBool(0);
    if (v != m_lastInput) {
        led->SetEingeschaltet(v);
        m_lastInput = v;
    }
    // Refreshed at each calculation and not just on an input change, because the pointer and the
    // buttons act independently of the input.
    if (OutputCount() > 0) {
        SetOutputBool(0, led->MouseInside());
        SetOutputBool(1, led->RightDown());
        SetOutputBool(2, led->LeftDown());
    }
}

void TBTLed::DrawPinStates(QPainter& painter)
{
    // Compares with the element's own state, not with the input, so the circle follows the LED
    // itself.
    if (Led() && Led()->Eingeschaltet() != m_lastDrawn) {
        m_lastDrawn = Led()->Eingeschaltet();
        DrawLedSymbol(painter);
    }
    TBTFront::DrawPinStates(painter);
}

// ------------------------------------------------------------- TBTDuoLED

TBTDuoLED::TBTDuoLED()
{
    SetTypePrefix(QStringLiteral("DLED"));
    SetFPElementClass(QStringLiteral("TDuoLED"));
    HelpContext = 18010;
    SetInputCount(2);
}

QString TBTDuoLED::GetTypeName() const
{
    return Lang3("Duo-LED", "Duo-LED", "Led double");
}

void TBTDuoLED::NameInputs()
{
    nameAll(Inputs(), {"L1", "L2"});
}

void TBTDuoLED::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    imposeCount(*this, true, 2);
    imposeCount(*this, false, 0);
}

void TBTDuoLED::SimStart()
{
    if (Led())
        Led()->SetEingeschaltet(false);
    m_lastStatus = 0;
}

void TBTDuoLED::Calculate()
{
    const std::uint8_t status = (GetInputBool(0) ? 1 : 0) + (GetInputBool(1) ? 2 : 0);
    // "L2" alone gives 2, both inputs high give 3. Without an element m_lastStatus stays as it is,
    // so the status still counts as new once an element is there.
    if (status != m_lastStatus && Led()) {
        Led()->SetDuoLEDStatus(status);
        m_lastStatus = status;
    }
}

void TBTDuoLED::DrawPinStates(QPainter& painter)
{
    if (Led() && Led()->DuoLEDStatus() != m_lastDrawn) {
        // The element's int is narrowed to a byte, which holds its statuses 0 to 3.
        m_lastDrawn = std::uint8_t(Led()->DuoLEDStatus());
        DrawLedSymbol(painter);
    }
    TBTFront::DrawPinStates(painter);
}

// ------------------------------------------------------------ TBTRGB_LED

TBTRGB_LED::TBTRGB_LED()
{
    SetTypePrefix(QStringLiteral("RGB"));
    SetFPElementClass(QStringLiteral("TRGBLED"));
    HelpContext = 18012;
    SetInputCount(3);
}

QString TBTRGB_LED::GetTypeName() const
{
    return Lang3("RGB-LED", "RGB-LED", "Led RGB");
}

void TBTRGB_LED::NameInputs()
{
    nameAll(Inputs(), {"R", "G", "B"});
}

void TBTRGB_LED::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    imposeCount(*this, true, 3);
    imposeCount(*this, false, 0);
}

int TBTRGB_LED::Channel(long double volts)
{
    // 1 V gives 51; 2.5 V gives 127.5, which rounds to the even 128; 6 V would give 306 and is
    // held at 255.
    return kit::RoundToRange(volts / 5.0L * 255.0L, 0, 255, 0);
}

void TBTRGB_LED::Calculate()
{
    // No earlier colour is compared here, since the element itself repaints only when the colour
    // changes.
    if (Led())
        Led()->SetRGBFarbe(RGB(Channel(GetInputValue(0)), Channel(GetInputValue(1)), Channel(GetInputValue(2))));
}
