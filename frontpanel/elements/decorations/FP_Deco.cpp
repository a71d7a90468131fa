/*
 * Paints the panel's decorations and moves them to and from the stream. Every paint handler draws
 * the frame first and then its content, placed by BevelExtent. Writing and reading both start with
 * the TPanelElement part and go on with the class's own fields in one fixed order, so the two
 * methods of a class must change together, and a new field needs a test of the file version. Apart
 * from TLogo, the readers collect their fields in local variables and assign them only after the
 * last read, so a StreamError leaves the class's own fields as they were.
 */
#include "frontpanel/elements/decorations/FP_Deco.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Stream.h"
#include "frontpanel/elements/base/PictureFiles.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

// A one-byte code of the stream that must lie in 0..last.
std::uint8_t readCode(StreamReader& r, int last, const QString& what)
{
    // Taken before the read, so that the error names the place of the code itself and not the byte
    // after it.
    const qint64 at = r.stream().position();
    const std::uint8_t code = r.readRawByte();
    if (code > last)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(code));
    return code;
}

// The area inside the element's frame.
QRect insideRect(const TPanelElement& e)
{
    // The frame takes the same width on all four sides. In a small element the result can be
    // empty, which TRahmen and TFlaeche test before they draw.
    const int x = e.BevelExtent();
    return e.rect().adjusted(x, x, -x, -x);
}

// A font's point size from its height in pixels (96 pixels to the inch)
// and back.
int pointsOf(int height)
{
    // A negative height is a size in pixels: -12 gives 12 * 72 / 96 = 9 points, the pair the label
    // starts with. Zero and positive heights are passed through unchanged.
    return height < 0 ? roundEven(-height * 72.0 / 96.0) : height;
}

} // namespace

// ================================================================= TSkale

TSkale::TSkale(QWidget* parent) : TPanelElement(parent)
{
    resize(200, 30);
}

void TSkale::SetSKTeile(int n)
{
    // Values from the stream come through here too, so one out of range is cut and does not raise
    // an error: 0 becomes 1, 500 becomes 100.
    m_teile = std::clamp(n, 1, 100);
    update();
}

void TSkale::SetSKGrossSchritt(int n)
{
    m_grossSchritt = std::clamp(n, 1, 100);
    update();
}

void TSkale::SetSKGrossStart(int n)
{
    m_grossStart = std::clamp(n, 1, 100);
    update();
}

void TSkale::SetSKOrientierung(TOrientierung o)
{
    m_orientierung = o;
    update();
}

// n divisions have n + 1 ticks, the last one on the far edge. Each position is multiplied out
// before it is divided, so rounding does not add up along the scale: a width of 200 with e = 0 and
// 20 divisions puts the ticks at 0, 9, 19 and so on up to exactly 199.
std::vector<QLine> TSkale::TickLines(QSize size, int e, int teile, int schritt, int start, TOrientierung o)
{
    const int w = size.width(), h = size.height();
    // Keeps the divisions below from dividing by zero when a caller passes no divisions.
    const int n = std::max(teile, 1);
    const bool vertical = o == rechts || o == links;
    std::vector<QLine> lines;
    for (int i = 1; i <= n + 1; ++i) {
        const int y = e + (i - 1) * (h - 2 * e - 1) / n;
        const int x = e + (i - 1) * (w - 2 * e - 1) / n;
        // With start 1 and step 5 the ticks 1, 6, 11, 16 and 21 are long. Ticks before the start
        // are never long, and the test of the step comes first because it guards the remainder.
        if (i >= start && schritt > 0 && (i - start) % schritt == 0)
            lines.push_back(vertical ? QLine(e, y, w - e, y) : QLine(x, e, x, h - e));
        // The short tick runs from the scale's base edge to the middle of the element. A long tick
        // gets it as well, on top of its own line.
        switch (o) {
        case rechts: lines.emplace_back(e, y, w / 2, y); break;
        case links: lines.emplace_back(w - e, y, w / 2, y); break;
        case oben: lines.emplace_back(x, h - e, x, h / 2); break;
        case unten: lines.emplace_back(x, e, x, h / 2); break;
        }
    }
    return lines;
}

void TSkale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    // Width 0 is Qt's cosmetic pen, which draws one pixel wide whatever the scaling.
    p.setPen(QPen(toQColor(TickColor), 0));
    for (const QLine& line : TickLines(size(), BevelExtent(), m_teile, m_grossSchritt, m_grossStart, m_orientierung))
        p.drawLine(line);
}

// The start goes before the step here, and the reader takes them in the same order.
void TSkale::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawInt16(std::int16_t(m_teile));
    w.writeRawInt16(std::int16_t(m_grossStart));
    w.writeRawInt16(std::int16_t(m_grossSchritt));
    w.writeRawByte(m_orientierung);
    WriteClientSize(w, size());
    w.writeInteger(std::int32_t(TickColor));
}

void TSkale::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const int teile = r.readRawInt16();
    const int start = r.readRawInt16();
    const int schritt = r.readRawInt16();
    // An unknown orientation raises StreamError here, before any of the scale's own fields has
    // changed.
    const auto o = TOrientierung(readCode(r, unten, Lang3("Ausrichtung", "orientation", "orientation")));
    const QSize size = ReadClientSize(r);
    // Files before version 40 end without a tick colour, so nothing may be read for them and the
    // present colour stays.
    if (fileVersion >= 40)
        TickColor = TColor(r.readInteger());
    SetSKTeile(teile);
    SetSKGrossStart(start);
    SetSKGrossSchritt(schritt);
    SetSKOrientierung(o);
    resize(size);
}

// ========================================================== TBeschriftung

TBeschriftung::TBeschriftung(QWidget* parent) : TPanelElement(parent)
{
    resize(60, 20);
    BackgroundFollowsPanel = true;
    Font.Name = QStringLiteral("Arial");
    Font.Size = 9;
    Font.Height = -12;
    Font.Color = clBlack;
}

void TBeschriftung::SetLabelText(const QString& text)
{
    // The same limit is used for the stored short string, so the text shown is also the text that
    // is saved.
    m_text = text.left(MaxText);
    update();
}

// Centring leaves the bevel out because it is equal on both sides. In a 60 x 20 element with e =
// 2, a text of 24 x 14 gets y = 3 and x = 2 at the left, 34 at the right and 18 in the centre. A
// text larger than the element gives negative values and sticks out.
QRect TBeschriftung::TextRect(QSize text) const
{
    const int e = BevelExtent();
    const int y = (height() - text.height()) / 2;
    switch (Alignment) {
    case taRightJustify: return {QPoint(width() - e - text.width(), y), text};
    case taCenter: return {QPoint((width() - text.width()) / 2, y), text};
    default: return {QPoint(e, y), text};
    }
}

void TBeschriftung::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    // A text that is too large is cut at the frame. The box itself does not cut it, since the text
    // is drawn with TextDontClip.
    p.setClipRect(insideRect(*this));
    const QFont font = BoardFont(Font);
    p.setFont(font);
    p.setPen(toQColor(Font.Color));
    const QRect box = TextRect({TextWidth(font, m_text), TextHeight(font)});
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_text);
}

void TBeschriftung::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeShortString(Font.Name, 31);
    // Only the height is stored; the reader works out the point size from it.
    w.writeRawInt16(std::int16_t(Font.Height));
    w.writeRawByte(Font.Style);
    w.writeRawInt32(std::int32_t(Font.Color));
    w.writeRawInt32(Alignment);
    w.writeShortString(m_text, MaxText);
    WriteClientSize(w, size());
}

void TBeschriftung::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // Starts from the present font, so that anything the stream does not hold keeps its value, and
    // protects Font if a later read fails.
    TFont font = Font;
    font.Name = r.readShortString(31);
    font.Height = r.readRawInt16();
    font.Size = pointsOf(font.Height);
    font.Style = r.readRawByte() & 0x0F;
    font.Color = TColor(r.readRawInt32());
    // Read for every version, to keep the fields after it in step. A value outside 0..2 is passed
    // over without an error, and the present alignment stays.
    const std::int32_t alignment = r.readRawInt32();
    const QString text = r.readShortString(MaxText);
    const QSize size = ReadClientSize(r);
    Font = font;
    // Files before version 3 hold no alignment here.
    if (fileVersion >= 3 && alignment >= taLeftJustify && alignment <= taCenter)
        Alignment = TAlignment(alignment);
    SetLabelText(text);
    resize(size);
}

// ================================================================ TRahmen

TRahmen::TRahmen(QWidget* parent) : TPanelElement(parent)
{
    BackgroundFollowsPanel = true;
}

void TRahmen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const QRect r = insideRect(*this);
    if (r.width() < 1 || r.height() < 1)
        return;
    // Lowered has the dark colour at the top and left and the light one at the bottom and right;
    // raised swaps them, which turns every shape below.
    QColor first = toQColor(clBtnShadow), second = toQColor(clBtnHighlight);
    if (Style == bsRaised)
        std::swap(first, second);
    const int l = r.left(), t = r.top(), ri = r.right(), b = r.bottom();
    // Top and left edges in one colour, bottom and right in the other.
    auto box = [&p](QRect box, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(box.left(), box.top(), box.right(), box.top());
        p.drawLine(box.left(), box.top(), box.left(), box.bottom());
        p.setPen(bottomRight);
        p.drawLine(box.right(), box.top(), box.right(), box.bottom());
        p.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    };
    auto line = [&p](const QColor& c, int x1, int y1, int x2, int y2) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    switch (Shape) {
    case bsBox: box(r, first, second); break;
    case bsFrame:
        // Two rings, one pixel apart: the groove (lowered) or the ridge.
        box(QRect(QPoint(l + 1, t + 1), QPoint(ri, b)), second, second);
        // Drawn second so that this ring wins where the two cross, at (ri - 1, t + 1) and (l + 1,
        // b - 1).
        box(QRect(QPoint(l, t), QPoint(ri - 1, b - 1)), first, first);
        break;
    // A single line is two pixels thick, one in each colour. The bottom and right shapes start one
    // pixel further in, so that their second line falls on the last row or column.
    case bsTopLine: line(first, l, t, ri, t); line(second, l, t + 1, ri, t + 1); break;
    case bsBottomLine: line(first, l, b - 1, ri, b - 1); line(second, l, b, ri, b); break;
    case bsLeftLine: line(first, l, t, l, b); line(second, l + 1, t, l + 1, b); break;
    case bsRightLine: line(first, ri - 1, t, ri - 1, b); line(second, ri, t, ri, b); break;
    }
}

void TRahmen::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
    w.writeRawByte(Shape);
    w.writeRawByte(Style);
}

void TRahmen::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = ReadClientSize(r);
    // Both codes are checked before either is assigned, so a bad style does not leave a new shape
    // behind.
    const auto shape = TBevelShape(readCode(r, bsRightLine, Lang3("Rahmenform", "bevel shape", "forme du cadre")));
    const auto style = TBevelStyle(readCode(r, bsRaised, Lang3("Rahmenstil", "bevel style", "style du cadre")));
    Shape = shape;
    Style = style;
    resize(size);
}

// ================================================================== TLogo

TLogo::TLogo(QWidget* parent) : TPanelElement(parent), m_picture(Placeholder())
{
    SetHint(QStringLiteral("Bitmap"));
    SizeOneToOne();
}

QImage TLogo::Placeholder()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    // drawRect covers one pixel more than the width it is given, so 39 reaches the last pixel of
    // the 40.
    p.drawRect(0, 0, 39, 39);
    p.drawLine(0, 0, 39, 39);
    p.drawLine(0, 39, 39, 0);
    return image;
}

void TLogo::LoadPicture(const QString& fileName)
{
    // The name is kept even if no picture can be read from it, so it is still listed by DataFiles
    // and saved again.
    m_file = ResolveDataFile(fileName).left(MaxFileName);
    QImage image;
    if (QFileInfo(m_file).isFile())
        image = ReadPictureFile(m_file, nullptr);
    // True for a missing file as well as for one that could not be decoded, because the image
    // stays null in both cases.
    m_placeholder = image.isNull();
    if (m_placeholder) {
        m_picture = Placeholder();
        SizeOneToOne();
    } else {
        // The element keeps its size here and the picture is stretched into it; a caller that
        // wants it unscaled calls SizeOneToOne afterwards.
        m_picture = image;
    }
    update();
}

void TLogo::SizeOneToOne()
{
    // The frame counts on both sides: a picture 40 wide with an extent of 2 makes the element 44
    // wide.
    const int e = BevelExtent();
    resize(m_picture.width() + 2 * e, m_picture.height() + 2 * e);
}

QStringList TLogo::DataFiles() const
{
    return m_file.isEmpty() ? QStringList() : QStringList{m_file};
}

void TLogo::EditFrame()
{
    // Runs first because SizeOneToOne needs the extent of the new frame. A picture that was
    // stretched before goes back to its own size.
    TPanelElement::EditFrame();
    // A new frame keeps the picture unscaled.
    SizeOneToOne();
    update();
}

void TLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fills the whole inside area, so the proportions of the picture are not kept.
    p.drawImage(insideRect(*this), m_picture);
}

void TLogo::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeShortString(m_file, MaxFileName);
    WriteClientSize(w, size());
}

void TLogo::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QString file = r.readShortString(MaxFileName);
    const QSize stored = ReadClientSize(r);
    // Set even when nothing is loaded; otherwise LoadPicture replaces it with the resolved name.
    // If that file cannot be read, the element also takes the placeholder's size.
    m_file = file;
    // The element's part carries the size; a stored size of 0 means no
    // picture was ever loaded.
    if (stored.width() != 0 && stored.height() != 0)
        LoadPicture(file);
}

// =============================================================== TFlaeche

TFlaeche::TFlaeche(QWidget* parent) : TPanelElement(parent) {}

// Moves the outline in by half the pen so that a thick line stays inside the area. For 40 x 30 and
// pen 3 the box starts at (1, 1) and is 38 x 28, and the line covers 0 to 39 across. As a square
// the side is 28 and x moves to 1 + (38 - 28) / 2 = 6.
QRect TFlaeche::ShapeRect(QSize area) const
{
    int x = PenWidth / 2, y = x;
    int w = area.width() - PenWidth + 1, h = area.height() - PenWidth + 1;
    // A pen of 0 still draws one pixel, so it must give the same box as a pen of 1.
    if (PenWidth == 0) {
        --w;
        --h;
    }
    if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
        const int s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    return {x, y, w, h};
}

void TFlaeche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const QRect area = insideRect(*this);
    if (area.width() < 1 || area.height() < 1)
        return;
    // The clip is set in element coordinates, so it has to come before the translation, after
    // which (0, 0) is the corner of the inside area.
    p.setClipRect(area);
    p.translate(area.topLeft());
    p.setPen(QPen(toQColor(PenColor), PenWidth));
    p.setBrush(toQColor(BrushColor));
    // The outline runs through the first and the last pixel of the box.
    const QRect box = ShapeRect(area.size());
    const QRectF r(box.x(), box.y(), box.width() - 1, box.height() - 1);
    // The corner radius is an eighth of the shorter side: 30 / 8 = 3.75 for an area of 40 x 30
    // with pen 1.
    const double corner = std::min(area.width() - PenWidth + 1, area.height() - PenWidth + 1) / 8.0;
    switch (Shape) {
    case stRectangle:
    case stSquare: p.drawRect(r); break;
    case stRoundRect:
    case stRoundSquare:
        // Smoothing is switched on for curved outlines only, so that straight edges stay sharp.
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(r, corner, corner);
        break;
    case stEllipse:
    case stCircle:
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(r);
        break;
    }
}

void TFlaeche::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawByte(Shape);
    w.writeRawInt32(std::int32_t(BrushColor));
    w.writeRawInt32(std::int32_t(PenColor));
    w.writeRawInt16(std::int16_t(PenWidth));
    WriteClientSize(w, size());
}

void TFlaeche::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const auto shape = TShapeType(readCode(r, stCircle, Lang3("Form", "shape", "forme")));
    const TColor brush = TColor(r.readRawInt32());
    const TColor pen = TColor(r.readRawInt32());
    // Remembered for the error below, which is raised before any field of the shape is assigned.
    const qint64 widthAt = r.stream().position();
    const int penWidth = r.readRawInt16();
    if (penWidth < 0)
        throw StreamError(StreamError::Kind::BadValue, widthAt,
                          Lang3("Stiftbreite %1", "pen width %1", "largeur du stylo %1").arg(penWidth));
    const QSize size = ReadClientSize(r);
    Shape = shape;
    BrushColor = brush;
    PenColor = pen;
    PenWidth = penWidth;
    resize(size);
}
