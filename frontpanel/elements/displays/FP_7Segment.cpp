/*
 * Shows seven-segment digits by drawing them into pixmaps beforehand and only copying these when
 * painting. TLcdDisplay holds sizes, colours and segment states; a change to one of them becomes
 * visible only after BuildDigits has run, which its setters see to through rebuild. In digit mode
 * each of the ten pixmaps shows its digit, in segment mode only the first is redrawn, from the
 * segment states. T7Segment wraps a one-digit display, fits it into its frame and exchanges the
 * segment states as a bit mask.
 */
#include "frontpanel/elements/displays/FP_7Segment.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"

#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Segment positions 0 top, 1 upper left, 2 upper right, 3 middle, 4 lower
// left, 5 lower right, 6 bottom; the segment (a = 0 .. g = 6) at each.
constexpr int kSegmentAt[7] = {0, 5, 1, 6, 4, 2, 3};

// Digits 0..9 by position, 1 = lit.
constexpr bool kDigits[10][7] = {
    {1, 1, 1, 0, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 1}, {1, 0, 1, 1, 0, 1, 1},
    {0, 1, 1, 1, 0, 1, 0}, {1, 1, 0, 1, 0, 1, 1}, {1, 1, 0, 1, 1, 1, 1}, {1, 0, 1, 0, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1},
};

} // namespace

// ------------------------------------------------------------ TLcdDisplay

TLcdDisplay::TLcdDisplay(QWidget* parent) : QWidget(parent)
{
    resize(168, 36);
    // All ten digits once in digit mode; from here on segment mode.
    BisteSeg7 = false;
    // Leaves the figure 0 in the first pixmap until the next build in segment mode replaces it
    // with the segment states.
    BuildDigits();
    BisteSeg7 = true;
}

void TLcdDisplay::SetNumDigits(int n)
{
    // At least 1, because paintEvent divides the width by it.
    m_numDigits = std::max(n, 1);
    update();
}

void TLcdDisplay::SetValue(int value)
{
    m_value = value;
    // No rebuild is needed, since the value only selects which finished pixmaps are copied.
    update();
}

void TLcdDisplay::rebuild()
{
    BuildDigits();
    update();
}

void TLcdDisplay::SetDigitHeight(int h)
{
    m_digitHeight = h;
    rebuild();
}

void TLcdDisplay::SetDigitWidth(int w)
{
    m_digitWidth = w;
    rebuild();
}

void TLcdDisplay::SetDigitLineWidth(int l)
{
    m_lineWidth = l;
    rebuild();
}

void TLcdDisplay::SetBackgroundColor(TColor c)
{
    m_background = c;
    rebuild();
}

void TLcdDisplay::SetLightOnColor(TColor c)
{
    m_on = c;
    rebuild();
}

void TLcdDisplay::SetLightOffColor(TColor c)
{
    m_off = c;
    rebuild();
}

void TLcdDisplay::SetSeg(int i, bool on)
{
    // i must lie in 0..6. An unchanged state returns early to save drawing the pixmaps again.
    if (m_seg[std::size_t(i)] == on)
        return;
    m_seg[std::size_t(i)] = on;
    rebuild();
}

// Changes the states only; the caller must run BuildDigits and repaint, so that seven changes cost
// one build. Bit 0 is segment a: mask 6 sets b and c, the two on the right, which look like a 1.
// Bits above 6 are ignored.
void TLcdDisplay::WriteSegments(unsigned mask)
{
    for (std::size_t i = 0; i < 7; ++i)
        m_seg[i] = mask & (1u << i);
}

void TLcdDisplay::BuildDigits()
{
    const int rows = BisteSeg7 ? 1 : 10;
    for (int d = 0; d < rows; ++d)
        for (int pos = 0; pos < 7; ++pos) {
            // The states are kept by segment letter but the digit table by position, so only the
            // states go through kSegmentAt.
            const bool lit = BisteSeg7 ? m_seg[std::size_t(kSegmentAt[pos])] : kDigits[d][pos];
            m_colours[std::size_t(d)][std::size_t(pos)] = lit ? m_on : m_off;
        }
    // A very small element can ask for zero or a negative size; at least 1 keeps the pixmap valid.
    const int H = std::max(m_digitHeight, 1), W = std::max(m_digitWidth, 1), L = m_lineWidth;
    // The middle bar lies l2 above and below the half height: H = 60 and L = 8 put it from 26 to
    // 34.
    const int h2 = H / 2, l2 = L / 2;
    const QPolygon polygons[7] = {
        QPolygon({QPoint(0, 0), QPoint(W - 1, 0), QPoint(W - L, L - 1), QPoint(L - 1, L - 1)}),
        QPolygon({QPoint(0, 0), QPoint(L - 1, L - 1), QPoint(L - 1, h2 - l2), QPoint(0, h2)}),
        QPolygon({QPoint(W - 1, 0), QPoint(W - 1, h2), QPoint(W - L, h2 - l2), QPoint(W - L, L - 1)}),
        QPolygon({QPoint(0, h2), QPoint(L - 1, h2 - l2), QPoint(W - L, h2 - l2), QPoint(W - 1, h2),
                  QPoint(W - L, h2 + l2), QPoint(L - 1, h2 + l2)}),
        QPolygon({QPoint(0, h2), QPoint(L - 1, h2 + l2), QPoint(L - 1, H - L), QPoint(0, H - 1)}),
        QPolygon({QPoint(W - 1, h2), QPoint(W - 1, H - 1), QPoint(W - L, H - L), QPoint(W - L, h2 + l2)}),
        QPolygon({QPoint(0, H - 1), QPoint(L - 1, H - L), QPoint(W - L, H - L), QPoint(W - 1, H - 1)}),
    };
    const QColor background = toQColor(m_background);
    for (int d = 0; d < rows; ++d) {
        QPixmap bitmap(W, H);
        bitmap.fill(background);
        QPainter p(&bitmap);
        // Neighbouring segments share their slanted edges, and the outline in the background
        // colour makes the gap between them.
        p.setPen(QPen(background, 1));
        for (int pos = 0; pos < 7; ++pos) {
            // A segment in exactly the background colour falls under the mask below and is not
            // drawn on the panel.
            p.setBrush(toQColor(m_colours[std::size_t(d)][std::size_t(pos)]));
            p.drawPolygon(polygons[pos]);
        }
        // The painter must let go of the pixmap before its mask is set.
        p.end();
        // The background stays undrawn when the bitmap is copied.
        bitmap.setMask(bitmap.createMaskFromColor(background));
        m_bitmaps[std::size_t(d)] = bitmap;
    }
    ++m_builds;
}

void TLcdDisplay::paintEvent(QPaintEvent*)
{
    // Padded with zeros to the digit count: 7 with three digits gives "007". A minus sign is no
    // digit and leaves its cell blank.
    const QString text = QStringLiteral("%1").arg(m_value, m_numDigits, 10, QLatin1Char('0'));
    const int cell = width() / m_numDigits;
    const int y = (height() - m_digitHeight) / 2;
    // Centres the digit in its cell: 28 wide in a cell of 32 starts at 2.
    int x = (cell - m_digitWidth) / 2;
    QPainter p(this);
    for (int i = 0; i < m_numDigits && i < text.size(); ++i) {
        const int digit = text[i].digitValue();
        if (digit >= 0)
            p.drawPixmap(x, y, m_bitmaps[std::size_t(digit)]);
        x += cell;
    }
}

// ------------------------------------------------------------ T7Segment

T7Segment::T7Segment(QWidget* parent) : TPanelElement(parent), m_lcd(new TLcdDisplay(this))
{
    BevelOuter = bvNone;
    BevelWidth = 1;
    HintergrundFarbe = clBlack;
    BackgroundFollowsPanel = false;
    // The display covers the whole element, so mouse events must pass through it to reach the
    // element.
    m_lcd->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lcd->SetNumDigits(1);
    m_lcd->SetBackgroundColor(clBlack);
    setMinimumSize(10, 16);
    resize(32, 64);
    // Qt holds back the resize event of a widget that is not yet shown, so the digit is fitted
    // here directly.
    FitDigit();
    SetHint(Lang3("7-Segment-Anzeige", "7 segment display", "Afficheur 7 segments"));
}

void T7Segment::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    FitDigit();
}

// Each of the three setters rebuilds. A height of 64 without a bevel gives a digit height of 60
// and a line width of 64 / 10 + 2 = 8.
void T7Segment::FitDigit()
{
    m_lcd->setGeometry(rect());
    const int b = BevelExtent();
    m_lcd->SetDigitHeight(height() - 2 * b - 4);
    m_lcd->SetDigitWidth(width() - 2 * b - 4);
    m_lcd->SetDigitLineWidth((height() - 2 * b) / 10 + 2);
}

unsigned T7Segment::SegmentMask() const
{
    unsigned mask = 0;
    for (int i = 0; i < 7; ++i)
        if (m_lcd->Seg(i))
            mask |= 1u << i;
    return mask;
}

void T7Segment::SetSegmentMask(unsigned mask)
{
    m_lcd->WriteSegments(mask);
    m_lcd->BuildDigits();
    // Paints at once and does not wait for the event loop.
    m_lcd->repaint();
}

void T7Segment::EditFrame()
{
    TPanelElement::EditFrame();
    // The frame's extent may have changed while the size did not, so no resize event would do
    // this.
    FitDigit();
}

void T7Segment::SetHintergrundFarbe(TColor color)
{
    // An equal colour is skipped to save a rebuild; the base class is told in either case.
    if (m_lcd && m_lcd->BackgroundColor() != color)
        m_lcd->SetBackgroundColor(color);
    TPanelElement::SetHintergrundFarbe(color);
}

// Size and colours are stored, but not which segments are lit.
void T7Segment::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeInteger(width());
    w.writeInteger(height());
    w.writeRawInt32(std::int32_t(m_lcd->LightOnColor()));
    w.writeRawInt32(std::int32_t(m_lcd->LightOffColor()));
}

void T7Segment::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = display::ReadIntSize(r);
    const auto on = TColor(r.readRawInt32());
    const auto off = TColor(r.readRawInt32());
    // A stored size below the minimum is raised in each direction: 5 x 40 becomes 10 x 40.
    resize(size.expandedTo(minimumSize()));
    FitDigit();
    m_lcd->SetLightOnColor(on);
    m_lcd->SetLightOffColor(off);
}
