/*
 * Shows numbers, free text and LED-style digits. SetDisplayValue just stores the value; a later
 * refresh runs UpdateDisplay, which formats it, compares the text with the last one and
 * invalidates the cells that differ for paintEvent to draw. UpdateDisplay and paintEvent compute
 * cell positions separately and must agree. The DisplayChanged hook at the end of an update lets
 * TLEDDisplay hand a finished caption to its TLedDigitLabel child, which draws it from cached
 * segment pixmaps while the base class paints frame and background.
 */
#include "frontpanel/elements/displays/FP_NumDisplay.h"

#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "core/ui/DevicePixels.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// The last unit of an update after a new user text: no unit ever equals it,
// so the next update invalidates the unit area as well.
const QString kNoUnit = QStringLiteral("\u00A7\u00A7\u00A7\u00A7\u00A7\u00A7\u00A7");

// Limit for the places before and after the decimal separator, used by the setters and when a
// stream is read.
constexpr int kMaxDigits = 12;

} // namespace

// ------------------------------------------------------------ TNumDisplay

TNumDisplay::TNumDisplay(QWidget* parent) : TPanelElement(parent)
{
    HintergrundFarbe = clSilver;
    BevelOuter = bvLowered;
    BevelWidth = 2;
    resize(160, 32);
    Font.Name = QStringLiteral("Arial");
    Font.Height = -20;
    Font.Style = TFont::Bold;
    Font.Color = clBlack;
    NumberFormat.Flags = TFormatOptions::Float;
    NumberFormat.Digits = 6;
    NumberFormat.Decimals = 2;
    // Gives the text a value before the first update has run.
    m_shownText = NumberFormat.FormatValue(0);
    SetHint(Lang3("Anzeige", "Display", "Afficheur"));
    MeasureCells();
}

QFont TNumDisplay::widgetFont() const
{
    return display::WidgetFont(Font);
}

void TNumDisplay::SetDisplayValue(double value)
{
    // Formatted at the display rate.
    m_value = value;
    RefreshLater();
}

void TNumDisplay::Refresh()
{
    UpdateDisplay();
}

const QString& TNumDisplay::ShownText() const
{
    // SetDisplayValue leaves the formatting for later, so the text may belong to an earlier value
    // until a refresh has run. The refresh changes members, hence the const_cast in this const
    // getter.
    const_cast<TNumDisplay*>(this)->RefreshNow();
    return m_shownText;
}

long long TNumDisplay::Invalidations() const
{
    const_cast<TNumDisplay*>(this)->RefreshNow();
    return m_invalidations;
}

void TNumDisplay::SetUserText(const QString& text)
{
    m_userText = text;
    m_lastUnit = kNoUnit;
    // With an empty last text the lengths differ at the next update, so the whole inside is
    // invalidated instead of single cells.
    m_lastText.clear();
    update();
    DisplayChanged();
}

void TNumDisplay::SetDisplayOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    // UpdateDisplay reaches DisplayChanged, through which the LED display blanks or restores its
    // caption; the update() after it repaints the element itself, where paintEvent leaves out the
    // text while the display is off.
    UpdateDisplay();
    update();
}

void TNumDisplay::SetUnit(const QString& unit)
{
    m_unit = unit;
    MeasureCells();
    UpdateDisplay();
}

void TNumDisplay::SetFormatFlags(std::uint8_t flags)
{
    NumberFormat.Flags = flags;
    update();
    UpdateDisplay();
}

void TNumDisplay::SetVorKomma(int digits)
{
    m_vorKomma = std::min(digits, kMaxDigits);
    MeasureCells();
}

void TNumDisplay::SetNachKomma(int digits)
{
    m_nachKomma = std::min(digits, kMaxDigits);
    MeasureCells();
}

void TNumDisplay::ComputeRange()
{
    // Each later step overrides an earlier one whose condition also held.
    const Extended v = m_value;
    // The magnitude selects the prefix while the signed value is scaled, so -4700 becomes -4.7
    // with "k".
    const Extended a = std::fabs(v);
    struct Step {
        Extended Threshold;
        Extended Factor;
        const char* Prefix;
    };
    static const Step steps[] = {
        {1e-9, 1e-9, "n"}, {1e-6, 1e-6, "\u00B5"}, {1e-3, 1e-3, "m"}, {1, 1, ""},
        {1e3, 1e3, "k"},   {1e6, 1e6, "M"},        {1e9, 1e9, "G"},
    };
    Extended scaled = v / Extended(1e-12);
    const char* prefix = "p";
    for (const Step& s : steps) {
        if (a >= s.Threshold) {
            scaled = v / s.Factor;
            prefix = s.Prefix;
        }
    }
    // Magnitudes up to 1e-12 count as zero and show the unit without a prefix, instead of noise in
    // pico.
    if (a <= Extended(1e-12)) {
        scaled = 0;
        prefix = "";
    }
    m_scaled = double(scaled);
    m_rangeUnit = QString::fromUtf8(prefix) + m_unit;
}

void TNumDisplay::invalidate(const QRect& rect)
{
    // The count and the optional log record what was requested here; plain update() calls
    // elsewhere are not counted.
    update(rect);
    ++m_invalidations;
    if (m_log)
        m_log->push_back(rect);
}

void TNumDisplay::UpdateDisplay()
{
    if (AutoRange) {
        ComputeRange();
        m_shownText = NumberFormat.FormatValue(m_scaled);
    } else {
        m_shownText = NumberFormat.FormatValue(m_value);
    }
    const int b = BevelExtent();
    const int bottom = height() - b - 1;
    // Half a cell to the left of the inside, because the loop adds a cell before it uses x. With a
    // bevel of 2 and cells of 12 pixels x starts at -4 and the characters stand at 8, 20, 32.
    // paintEvent starts from the same value, and both must change together.
    int x = b - m_cellWidth / 2;
    // Cells can be compared one by one only at equal length: from "1.23" to "1.24" one cell is
    // invalidated. Another length moves the unit and adds or drops characters, so the whole inside
    // is redrawn.
    if (m_shownText.size() == m_lastText.size()) {
        for (qsizetype i = 0; i < m_shownText.size(); ++i) {
            x += m_cellWidth;
            if (m_shownText[i] != m_lastText[i])
                invalidate(QRect(QPoint(x, b), QPoint(x + m_cellWidth - 1, bottom - 1)));
        }
    } else {
        invalidate(QRect(QPoint(b, b), QPoint(width() - b - 2, bottom - 1)));
    }
    const QString& unit = ShownUnit();
    // After the loop x is the left edge of the last character, and the unit starts two cells
    // further on. When the lengths differed x has not moved, but the whole inside is already
    // invalidated then.
    if (unit != m_lastUnit)
        invalidate(QRect(QPoint(x + 2 * m_cellWidth, b), QPoint(width() - b - 2, bottom - 1)));
    m_lastText = m_shownText;
    m_lastUnit = unit;
    // Last, so that an override sees the new text and unit.
    DisplayChanged();
}

void TNumDisplay::MeasureCells()
{
    const QFontMetrics fm(widgetFont());
    int cell = 0;
    // All characters share the widest digit's cell, so the text does not shift while the value
    // changes. The factor adds a tenth as spacing: an advance of 11 gives 12.1, cut to 12.
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, int(1.1 * fm.horizontalAdvance(QLatin1Char(c))));
    // Hexadecimal letters can be wider than the digits; they widen the cell to their plain
    // advance, without the extra tenth.
    if (NumberFormat.Flags & TFormatOptions::Hexadecimal)
        for (char c = 'A'; c <= 'F'; ++c)
            cell = std::max(cell, fm.horizontalAdvance(QLatin1Char(c)));
    m_cellWidth = cell;
}

void TNumDisplay::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    MeasureCells();
    DisplayChanged();
}

void TNumDisplay::SetHintergrundFarbe(TColor color)
{
    if (color == HintergrundFarbe)
        return;
    HintergrundFarbe = color;
    update();
}

void TNumDisplay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    PaintFrame(p);
    const int b = BevelExtent();
    // A transparent display, or one that follows the panel, keeps the background it stands on and
    // gets no gradient.
    if (!GetBisteTransparent() && !BackgroundFollowsPanel) {
        const TRect inner{b, b, width() - b, height() - b};
        if (!inner.IsEmpty())
            GradientRect(p, inner, HintergrundFarbe, ScaleColor(HintergrundFarbe, 0.92), true, true);
    }
    // When switched off, or when a child label draws the text, frame and background are all that
    // is painted here.
    if (!m_on || m_labelDrawsText)
        return;
    p.setClipRect(QRect(QPoint(b, b), QPoint(width() - b - 1, height() - b - 1)));
    const QFont font = widgetFont();
    p.setFont(font);
    p.setPen(toQColor(Font.Color));
    p.setBrush(Qt::NoBrush);
    const QFontMetrics fm(font);
    const int top = b + height() / 10 - 2;
    const auto drawAt = [&](int x, const QString& text) { p.drawText(QPoint(x, top + fm.ascent()), text); };
    const bool unformatted = NumberFormat.Flags & TFormatOptions::Unformatted;
    if (m_textMode || unformatted) {
        // The Unformatted flag shows the user text even on a number display, passed through the
        // format first; text mode alone shows it as it is.
        const QString text = unformatted ? NumberFormat.FormatText(m_userText) : m_userText;
        const int w = fm.horizontalAdvance(text);
        const int i = fm.horizontalAdvance(QLatin1Char('I'));
        // Centred unless the alignment says otherwise; left and right alignment keep the width of
        // an 'I' as distance from the bevel.
        int x = width() / 2 - w / 2;
        if (TextAlignment == AlignLeft)
            x = b + i;
        else if (TextAlignment == AlignRight)
            x = width() - b - w - i;
        drawAt(x, text);
        return;
    }
    // A value change repaints the cells whose character changed; the
    // characters whose ink lies wholly outside the painted region are left
    // out (clipped away, they would change no pixel). The ink box of a
    // character is its glyph's box and its advance (an underline), with two
    // pixels of margin for the smoothing; the unit may reach a font height
    // to the left of its place.
    const QRegion& painted = event->region();
    const int baseline = top + fm.ascent();
    // The same start and step as in UpdateDisplay, so that the invalidated rectangles cover the
    // characters drawn here.
    int x = b - m_cellWidth / 2;
    for (const QChar c : m_shownText) {
        x += m_cellWidth;
        // A comma is moved right by a quarter of a cell, 3 pixels in a cell of 12; its cell for
        // invalidation stays the same.
        const int at = c == QLatin1Char(',') ? x + m_cellWidth / 4 : x;
        const QRect ink = fm.boundingRect(c) | QRect(0, -fm.ascent(), fm.horizontalAdvance(c), fm.height());
        if (painted.intersects(ink.translated(at, baseline).adjusted(-2, -2, 2, 2)))
            drawAt(at, QString(c));
    }
    // Two cells from the left edge of the last character, which leaves one cell free before the
    // unit.
    const int unitAt = x + 2 * m_cellWidth;
    if (painted.intersects(QRect(QPoint(unitAt - fm.height(), 0), QPoint(width(), height()))))
        drawAt(unitAt, ShownUnit());
}

void TNumDisplay::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    // The field order and widths here must stay matched to ReadFromStream, since the stream
    // carries no field names. The name is limited to 31 characters on both sides.
    w.writeShortString(Font.Name, 31);
    w.writeRawInt16(std::int16_t(Font.Height));
    w.writeRawByte(display::StyleByte(Font));
    w.writeRawInt32(std::int32_t(Font.Color));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
    w.writeRawByte(AutoRange ? 1 : 0);
    w.writeShortString(m_unit, 255);
    w.writeRawByte(NumberFormat.Flags);
    w.writeRawInt16(std::int16_t(m_vorKomma));
    w.writeRawInt16(std::int16_t(m_nachKomma));
    w.writeRawInt16(std::int16_t(std::clamp(width(), 0, 32767)));
    w.writeRawInt16(std::int16_t(std::clamp(height(), 0, 32767)));
    // The complete format and the alignment close the record; the reader expects them from file
    // version 40 on.
    NumberFormat.WriteToStream(w);
    w.writeInteger(TextAlignment);
}

void TNumDisplay::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // The fields are read into locals, so a StreamError part way leaves this class's own members
    // unchanged, although the base class has already taken its part.
    TFont font = Font;
    font.Name = r.readShortString(31);
    font.Height = r.readRawInt16();
    font.Style = std::uint8_t(display::ReadByteIn(r, 0, 15, Lang3("Schriftstil", "font style", "style de police")));
    const auto fontColour = std::int32_t(r.readRawInt32());
    const auto background = std::int32_t(r.readRawInt32());
    const bool autoRange =
        display::ReadByteIn(r, 0, 1, Lang3("automatischer Bereich", "autorange", "plage automatique")) != 0;
    const QString unit = r.readShortString(255);
    const auto flags =
        std::uint8_t(display::ReadByteIn(r, 0, 0x7F, Lang3("Formatschalter", "format flags", "options de format")));
    // Digit counts out of range are pulled into 0..12, whereas a bad style, flag byte or size ends
    // the reading with an error.
    const int vor = std::clamp<int>(r.readRawInt16(), 0, kMaxDigits);
    const int nach = std::clamp<int>(r.readRawInt16(), 0, kMaxDigits);
    const QSize size = display::ReadRawSize(r);
    TFormat format = NumberFormat;
    // For files before version 40 these three values are what the stream says about the format;
    // from 40 on the format read next follows them.
    format.Flags = flags;
    format.Digits = vor;
    format.Decimals = nach;
    int alignment = TextAlignment;
    if (fileVersion >= 40) {
        format.ReadFromStream(r);
        alignment = display::ReadIntIn(r, AlignLeft, AlignCentre, Lang3("Ausrichtung", "alignment", "alignement"));
    }
    // All read: now the element takes it.
    if (fontColour >= 0)
        font.Color = TColor(fontColour);
    Font = font;
    if (background >= 0)
        SetHintergrundFarbe(TColor(background));
    AutoRange = autoRange;
    NumberFormat = format;
    m_vorKomma = vor;
    m_nachKomma = nach;
    TextAlignment = alignment;
    MeasureCells();
    // SetUnit measures the cells and reformats the value, so font, range mode and format must be
    // in place before it.
    SetUnit(unit);
    resize(size);
}

// ------------------------------------------------------------ TTDisplay

TTDisplay::TTDisplay(QWidget* parent) : TNumDisplay(parent)
{
    // In text mode paintEvent draws the user text with its alignment instead of the value in
    // cells.
    m_textMode = true;
    SetUserText(Translate(QStringLiteral("Text")));
}

// ------------------------------------------------------------ TLedDigitLabel

namespace {

// The seven bar bits follow the order of the segments array in glyph: from the top bar clockwise
// to the upper left one, then the middle bar. SegPoint has no bar and gets a narrow pixmap of its
// own.
enum : unsigned { SegA = 1, SegB = 2, SegC = 4, SegD = 8, SegE = 16, SegF = 32, SegG = 64, SegPoint = 128 };

} // namespace

TLedDigitLabel::TLedDigitLabel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

unsigned TLedDigitLabel::GlyphOf(QChar c)
{
    static const unsigned digits[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return digits[c.unicode() - '0'];
    switch (c.unicode()) {
    case '.': case ',': return SegPoint;
    case '-': return SegG;
    case '_': return SegD;
    case '=': return SegD | SegG;
    case '>': return SegB | SegC | SegG;
    case 'A': case 'a': return 0x77;
    case 'b': case 'B': return 0x7C;
    case 'C': return 0x39;
    case 'c': return 0x58;
    case 'd': case 'D': return 0x5E;
    case 'E': case 'e': return 0x79;
    case 'F': case 'f': return 0x71;
    case 'G': case 'g': return 0x3D;
    case 'H': case 'K': case 'k': case 'X': case 'x': return 0x76;
    case 'h': return 0x74;
    case 'I': return SegE | SegF;
    case 'i': return SegE;
    case 'J': case 'j': return 0x1E;
    case 'L': case 'l': return 0x38;
    case 'M': case 'm': return SegA | SegC | SegE | SegG;
    case 'N': return 0x37;
    case 'n': return 0x54;
    case 'O': return 0x3F;
    case 'o': return 0x5C;
    case 'P': case 'p': return 0x73;
    case 'Q': case 'q': return 0x67;
    case 'R': case 'r': return 0x50;
    case 'S': case 's': return 0x6D;
    case 'T': case 't': return 0x78;
    case 'U': case 'V': case 'W': return 0x3E;
    case 'u': case 'v': case 'w': return 0x1C;
    case 'Y': case 'y': return 0x6E;
    case 'Z': case 'z': return 0x5B;
    case 0xB0: return 0x63;  // degree sign
    case 0xB5: return SegB | SegC | SegE | SegF | SegG;  // micro sign
    // A character without a glyph, such as a space, has no lit bar but still takes a full cell
    // with the unlit bars drawn.
    default: return 0;
    }
}

void TLedDigitLabel::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TLedDigitLabel::SetActiveColour(TColor colour)
{
    if (colour == m_active)
        return;
    m_active = colour;
    // The colours are painted into the cached pixmaps, so a new colour makes them all stale.
    m_glyphs.clear();
    update();
}

void TLedDigitLabel::SetInactiveColour(TColor colour)
{
    if (colour == m_inactive)
        return;
    m_inactive = colour;
    m_glyphs.clear();
    update();
}

void TLedDigitLabel::SetSegmentGeometry(int height, int width, int thickness)
{
    // The limits equal the range that TLEDDisplay accepts when reading, so a stored geometry can
    // be read back.
    height = std::clamp(height, 1, 255);
    width = std::clamp(width, 1, 255);
    thickness = std::clamp(thickness, 1, 255);
    if (height == m_segHeight && width == m_segWidth && thickness == m_thickness)
        return;
    m_segHeight = height;
    m_segWidth = width;
    m_thickness = thickness;
    m_glyphs.clear();
    update();
}

QSize TLedDigitLabel::cellSize() const
{
    // Two upright bars, the segment width and a space of at least 2 pixels make the width; two
    // segment heights and three flat bars make the height. Height 8, width 6 and thickness 2 give
    // 12 by 22.
    return {m_segWidth + 2 * m_thickness + std::max(2, m_thickness), 2 * m_segHeight + 3 * m_thickness};
}

const QPixmap& TLedDigitLabel::glyph(unsigned mask)
{
    // One pixmap per mask: characters that share a mask, such as 'O' and '0', share the picture
    // too.
    if (auto it = m_glyphs.constFind(mask); it != m_glyphs.constEnd())
        return *it;
    const QSize cell = cellSize();
    const double t = m_thickness, w = m_segWidth, h = m_segHeight, half = t / 2, gap = 0.5;
    // The exact point mask gets a picture just 2 pixels wider than a bar is thick, and paintEvent
    // must advance by that same width.
    const bool point = mask == SegPoint;
    // At the screen's pixels: the bars' slanted edges stay sharp.
    QPixmap pixmap = DevicePixmap(point ? QSize(m_thickness + 2, cell.height()) : cell, m_glyphRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor on = toQColor(m_active), off = toQColor(m_inactive);
    if (point) {
        p.setBrush(on);
        p.drawRect(QRectF(1, cell.height() - t, t, t));
    } else {
        // A bar from (x0, y0) along its length, pointed at both ends.
        const auto across = [&](double x0, double y0) {
            // The tips are drawn in by half a pixel, so two bars that meet at a corner stay
            // visibly apart.
            return QPolygonF({{x0 + gap, y0 + half},
                              {x0 + half + gap, y0},
                              {x0 + w + t - half - gap, y0},
                              {x0 + w + t - gap, y0 + half},
                              {x0 + w + t - half - gap, y0 + t},
                              {x0 + half + gap, y0 + t}});
        };
        const auto down = [&](double x0, double y0) {
            return QPolygonF({{x0 + half, y0 + gap},
                              {x0 + t, y0 + half + gap},
                              {x0 + t, y0 + h + t - half - gap},
                              {x0 + half, y0 + h + t - gap},
                              {x0, y0 + h + t - half - gap},
                              {x0, y0 + half + gap}});
        };
        // Bars run between the centres of the bars they meet.
        const QPolygonF segments[7] = {
            across(half, 0),         down(w + t, half),     down(w + t, h + t + half), across(half, 2 * h + 2 * t),
            down(0, h + t + half),   down(0, half),         across(half, h + t),
        };
        for (int i = 0; i < 7; ++i) {
            // Unlit bars are drawn as well, in the inactive colour, as on a real segment display.
            p.setBrush(mask & (1u << i) ? on : off);
            p.drawPolygon(segments[i]);
        }
    }
    // Painting ends before the pixmap is copied into the cache, so no painter is active on it at
    // that moment.
    p.end();
    ++m_built;
    // The reference points into the cache, so it should be used before another glyph is inserted
    // or the cache is cleared; paintEvent draws it at once.
    return *m_glyphs.insert(mask, pixmap);
}

void TLedDigitLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!Transparent)
        p.fillRect(rect(), toQColor(BackgroundColour));
    if (BorderWidth > 0) {
        const QColor border = toQColor(BorderColour);
        // Limited to half of each side, so that opposite border strips do not overlap in a very
        // small label.
        const int bw = std::min({BorderWidth, width() / 2, height() / 2});
        p.fillRect(0, 0, width(), bw, border);
        p.fillRect(0, height() - bw, width(), bw, border);
        p.fillRect(0, 0, bw, height(), border);
        p.fillRect(width() - bw, 0, bw, height(), border);
    }
    const QSize cell = cellSize();
    // The caption is measured first to centre it. With thickness 2 and cells of 12 pixels "1.5"
    // takes 12 + 4 + 12 = 28. A caption wider than the label starts at a negative x and is cut at
    // both ends by the clip below.
    int total = 0;
    for (const QChar c : m_caption)
        total += GlyphOf(c) == SegPoint ? m_thickness + 2 : cell.width();
    int x = (width() - total) / 2;
    const int y = (height() - cell.height()) / 2;
    p.setClipRect(rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth));
    // The pixmaps are made for one device pixel ratio; on a screen with another ratio they are
    // dropped and built anew by glyph.
    if (m_glyphRatio != devicePixelRatioF()) {
        m_glyphs.clear();
        m_glyphRatio = devicePixelRatioF();
    }
    for (const QChar c : m_caption) {
        const unsigned mask = GlyphOf(c);
        p.drawPixmap(x, y, glyph(mask));
        x += mask == SegPoint ? m_thickness + 2 : cell.width();
    }
}

// ------------------------------------------------------------ TLEDDisplay

TLEDDisplay::TLEDDisplay(QWidget* parent) : TNumDisplay(parent), m_label(new TLedDigitLabel(this))
{
    m_textMode = true;
    m_labelDrawsText = true;
    NumberFormat.Digits = 4;
    m_label->setGeometry(rect());
    m_label->show();
    // While the base constructor ran, virtual calls did not reach this class, so the label gets
    // its first caption here.
    UpdateDisplay();
}

QString TLEDDisplay::LedCaption() const
{
    QString caption = ShowsText() ? NumberFormat.FormatText(UserText()) : ShownText();
    caption += QLatin1Char(' ');
    if (AutoRange) {
        caption += RangeUnit();
        // Equal lengths mean that the range unit has no prefix. The extra space stands in for it,
        // so "4.70 V " is as long as "4.70 kV" and the centred digits do not jump when the range
        // changes.
        if (RangeUnit().size() == Unit().size())
            caption += QLatin1Char(' ');
    } else {
        caption += Unit();
    }
    caption.replace(QLatin1Char(','), QLatin1Char('.'));
    // Switching off replaces each character by a space, so the label shows unlit digits rather
    // than nothing.
    if (!DisplayOn())
        caption.fill(QLatin1Char(' '));
    return caption;
}

void TLEDDisplay::DisplayChanged()
{
    // The label follows the element's size and shows the new caption.
    if (!m_label)
        return;
    // The base class calls this hook from its resizeEvent too, which is how the label keeps the
    // element's size. SetCaption skips the repaint when the caption is the same.
    m_label->setGeometry(rect());
    m_label->SetCaption(LedCaption());
}

void TLEDDisplay::SetLedRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    LedRed = red;
    LedGreen = green;
    LedBlue = blue;
    m_label->SetActiveColour(RGB(red, green, blue));
}

void TLEDDisplay::SetBisteTransparent(bool transparent)
{
    TNumDisplay::SetBisteTransparent(transparent);
    if (m_label)
        m_label->Transparent = transparent;
}

void TLEDDisplay::SetHintergrundFarbe(TColor color)
{
    // The label's bevel stays black around the background.
    if (m_label && m_label->BackgroundColour != color) {
        m_label->BackgroundColour = color;
        m_label->update();
    }
    TNumDisplay::SetHintergrundFarbe(color);
}

void TLEDDisplay::WriteToStream(StreamWriter& w)
{
    TNumDisplay::WriteToStream(w);
    w.writeInteger(m_label->SegmentThickness());
    w.writeInteger(m_label->SegmentHeight());
    w.writeInteger(m_label->SegmentWidth());
    w.writeInteger(std::int32_t(m_label->InactiveColour()));
}

void TLEDDisplay::ReadFromStream(StreamReader& r, int fileVersion)
{
    TNumDisplay::ReadFromStream(r, fileVersion);
    // The stream holds thickness, height and width in this order, while SetSegmentGeometry takes
    // height, width and thickness. All values are read before the label changes.
    const int thickness =
        display::ReadIntIn(r, 1, 255, Lang3("Segmentdicke", "segment thickness", "épaisseur de segment"));
    const int height = display::ReadIntIn(r, 1, 255, Lang3("Segmenthöhe", "segment height", "hauteur de segment"));
    const int width = display::ReadIntIn(r, 1, 255, Lang3("Segmentbreite", "segment width", "largeur de segment"));
    const auto inactive = TColor(r.readInteger());
    m_label->SetSegmentGeometry(height, width, thickness);
    m_label->SetInactiveColour(inactive);
    DisplayChanged();
}
