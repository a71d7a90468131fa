/*
 * Feeds one analogue input to a bar element when the value changes, and empties that bar when a
 * run starts. SetFPElement looks up two interfaces on the same element: the level, and the peak
 * marker, which may be absent and is tested before it is used. SimStart and Calculate share
 * m_last, the value that decides whether an input counts as new.
 */
#include "frontpanel/components/BT_LEDBar.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr Extended kNoValue = -1e8L;

} // namespace

TBTLevelBar::TBTLevelBar()
{
    SetInputCount(1);
}

void TBTLevelBar::SetFPElement(TFP_Element* element)
{
    TBTFront::SetFPElement(element);
    m_bar = dynamic_cast<ILevelBarElement*>(element);
    m_peak = dynamic_cast<IPeakHoldElement*>(element);
}

void TBTLevelBar::NameInputs()
{
    for (TBauteilPin& p : Inputs())
        p.SetName(QString());
}

void TBTLevelBar::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    if (InputCount() != 1)
        SetInputCount(1);
    if (OutputCount() != 0)
        SetOutputCount(0);
}

void TBTLevelBar::SimStart()
{
    // The same far-off value goes to the bar below, so an ordinary first input, 0 included,
    // differs from it and is written.
    m_last = kNoValue;
    if (!m_bar)
        return;
    // The settings must be read before the zeroing below overwrites them in the element; a bar
    // without a peak marker counts as not holding.
    const int attack = m_bar->LEDAttack();
    const int decay = m_bar->LEDDecay();
    const bool peak = m_peak && m_peak->LEDPeakHold();
    m_bar->SetLEDAttack(0);
    m_bar->SetLEDDecay(0);
    if (m_peak)
        m_peak->SetLEDPeakHold(false);
    m_bar->SetWert(kNoValue);
    m_bar->SetLEDAttack(attack);
    m_bar->SetLEDDecay(decay);
    if (m_peak)
        m_peak->SetLEDPeakHold(peak);
}

void TBTLevelBar::Calculate()
{
    // NaN does not equal itself, so a plain comparison alone would hand it to the bar again at
    // each calculation.
    const Extended v = GetInputValue(0);
    // A value that is not a number counts as unchanged while it stays one.
    if (v == m_last || (std::isnan(v) && std::isnan(m_last)))
        return;
    m_last = v;
    if (m_bar)
        m_bar->SetWert(v);
}

int TBTLevelBar::SymbolY() const
{
    const TRect& b = Body();
    // A body from 10 to 70 gives 10 + 30 - 14 = 26.
    return b.Top + (b.Bottom - b.Top) / 2 - 14;
}

// ------------------------------------------------------------- TBTLedBar

TBTLedBar::TBTLedBar()
{
    SetTypePrefix(QStringLiteral("LB"));
    SetFPElementClass(QStringLiteral("TLEDBAR"));
    HelpContext = 18020;
}

QString TBTLedBar::GetTypeName() const
{
    return Lang3("LED-Bar", "LED bar", "Bar-Graph Led");
}

void TBTLedBar::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    const int cx = b.Left + b.Width() / 2, y = SymbolY();
    painter.save();
    painter.setPen(BoardPen(BlackWhite ? clBlack : (GetSelected() ? clRed : clGray), 1));
    // The centres lie 20 apart and each circle reaches 8 to the left and 9 to the right, so
    // neighbours keep a small gap.
    const struct {
        int dx;
        TColor fill;
    } leds[] = {{-30, clGreen}, {-10, clGreen}, {10, clYellow}, {30, clRed}};
    for (const auto& led : leds) {
        painter.setBrush(toQColor(led.fill));
        painter.drawEllipse(QRect(QPoint(cx + led.dx - 8, y - 8), QPoint(cx + led.dx + 9, y + 9)));
    }
    painter.restore();
}
