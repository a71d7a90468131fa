/*
 * Paints a gradient push button and keeps its mouse and focus state, then reads, turns and writes
 * pictures as bitmap file images. Setters and event handlers only change fields and ask for a
 * repaint; paintEvent builds the face offscreen in the order gradient, frame, caption, focus
 * rectangle, and copies it to the screen. A press is shown by changing m_pressedLook and, with
 * SwapColors, exchanging the two stored gradient colours. Pictures travel as bytes through
 * BitmapFileImage and BitmapFromFileImage, which the stream and file functions wrap with their own
 * error reporting. BitsPerPixel carries the file's depth through that round trip, because a QImage
 * alone cannot tell a 4-bit picture from an 8-bit one.
 */
#include "frontpanel/elements/switches/GradBtn.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/ui/DevicePixels.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/elements/base/PictureFiles.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

TGradBtn::TGradBtn(QWidget* parent) : QWidget(parent)
{
    resize(75, 25);
    // Promises Qt that every pixel gets painted, so no background is erased first. paintEvent
    // keeps the promise by copying an image of the full widget size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// `width` rings inward: top and left edges in `first`, bottom and right in
// `second`.
void Frame3D(QPainter& p, QRect r, const QColor& first, const QColor& second, int width)
{
    // Also ends when the rectangle has shrunk to nothing, so a frame wider than the face stops at
    // the middle.
    for (; width > 0 && r.width() > 0 && r.height() > 0; --width) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), first);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), first);
        // Starting one pixel down, and the bottom edge one pixel in, leaves the top right and
        // bottom left corners in `first`.
        p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), second);
        p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), second);
        r.adjust(1, 1, -1, -1);
    }
}

int channel(TColor c, int shift)
{
    return int((c >> shift) & 0xFF);
}

} // namespace

void TGradBtn::SetBeginColor(TColor c) { AssignAndRepaint(*this, m_begin, c); }
void TGradBtn::SetEndColor(TColor c) { AssignAndRepaint(*this, m_end, c); }
void TGradBtn::SetGradientStyle(TGradientStyle s) { AssignAndRepaint(*this, m_style, s); }
void TGradBtn::SetTextStyle(TTextStyle s) { AssignAndRepaint(*this, m_textStyle, s); }
void TGradBtn::SetTextShadeType(TShadeType s) { AssignAndRepaint(*this, m_shade, s); }
void TGradBtn::SetJustification(TJustification j) { AssignAndRepaint(*this, m_justification, j); }
void TGradBtn::SetBtnHiliteClr(TColor c) { AssignAndRepaint(*this, m_btnHilite, c); }
void TGradBtn::SetBtnShadowClr(TColor c) { AssignAndRepaint(*this, m_btnShadow, c); }
void TGradBtn::SetTxtHiliteClr(TColor c) { AssignAndRepaint(*this, m_txtHilite, c); }
void TGradBtn::SetTxtShadowClr(TColor c) { AssignAndRepaint(*this, m_txtShadow, c); }
void TGradBtn::SetDisabledColor(TColor c) { AssignAndRepaint(*this, m_disabled, c); }
void TGradBtn::SetCaption(const QString& caption) { AssignAndRepaint(*this, m_caption, caption); }
void TGradBtn::SetFont(const TFont& font) { AssignAndRepaint(*this, m_font, font); }

bool TGradBtn::SetBtnFrameSize(int size)
{
    // The limit uses the size at the time of the call: a face of 75 x 25 allows min(37 - 5, 12 -
    // 5) = 7. A refused size leaves the old frame in place.
    if (size > width() / 2 - 5 || size > height() / 2 - 5)
        return false;
    m_frameSize = size;
    update();
    return true;
}

void TGradBtn::swapColors()
{
    // Exchanges the stored colours themselves, so BeginColor() and EndColor() report the exchanged
    // pair until the next swap. No repaint is requested here; callers do that.
    std::swap(m_begin, m_end);
}

void TGradBtn::SetPressed(bool pressed)
{
    // m_lastPressed remembers the state last passed in. It is kept apart from m_pressedLook, which
    // the mouse handlers change as well and which starts out true.
    if (pressed != m_lastPressed)
        swapColors();
    m_lastPressed = pressed;
    if (pressed) {
        if (SwapColors)
            swapColors();
    } else if (!m_pressedLook) {
        if (SwapColors)
            swapColors();
    }
    m_pressedLook = pressed;
    update();
}

// Walks the caption once and takes a double mark as one unit: "&Open" gives "Open", "A && B" gives
// "A & B" and "A&" stays "A&".
QString TGradBtn::StripAccelerators(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool last = i + 1 == caption.size();
        if (caption[i] == QLatin1Char('&') && !last) {
            if (caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Skips the second mark of the pair, which would otherwise be taken as the start
                // of a new accelerator.
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

QColor TGradBtn::GradientColor(TColor begin, TColor end, int i, int n)
{
    // Works on one 8-bit channel. From 200 to 100 with i = 1 and n = 3 it gives 200 + (-100 / 3) =
    // 200 - 33 = 167. n must not be 0, and i from 0 to n keeps the result between the two ends.
    auto mix = [&](int shift) {
        const int c0 = channel(begin, shift);
        return (c0 + i * (channel(end, shift) - c0) / n) & 0xFF;
    };
    // A TColor holds red in its lowest byte, then green, then blue, hence the shifts 0, 8 and 16.
    return QColor(mix(0), mix(8), mix(16));
}

void TGradBtn::paintGradient(QPainter& p) const
{
    const int w = width(), h = height();
    // System colours become their fixed values first.
    const TColor b = fromQColor(toQColor(m_begin));
    const TColor e = fromQColor(toQColor(m_end));
    auto colour = [&](int i, int n) { return GradientColor(b, e, i, n); };
    switch (m_style) {
    case gsHorizontal:
    case gsVertical:
        for (int i = 0; i < 256; ++i) {
            const int side = m_style == gsHorizontal ? w : h;
            // Each band ends where the next begins, and band 255 ends at `side`, so no gap is left
            // by the truncation. With side = 75, bands 0 to 2 are empty and band 3 covers pixel 0
            // (225 / 256 = 0 up to 300 / 256 = 1).
            const int a = i * side / 256, z = (i + 1) * side / 256;
            if (z <= a)
                continue;
            p.fillRect(m_style == gsHorizontal ? QRect(a, 0, z - a, h) : QRect(0, a, w, z - a), colour(i, 255));
        }
        break;
    case gsElliptic: {
        p.setPen(Qt::NoPen);
        // The first ellipse reaches a third beyond each edge so that it covers the corners too. At
        // width 75 it spans -25 to 100, and a corner lies at about 0.6 of each half axis: 0.36 +
        // 0.36 is less than 1.
        const int dw = w / 3, dh = h / 3;
        for (int i = 0; i <= 50; ++i) {
            // Runs to 50 out of 100, so both sides move in by half the extended width and the last
            // ellipse closes on the centre.
            const int r = (w + 2 * dw) * i / 100, t = (h + 2 * dh) * i / 100;
            p.setBrush(colour(i, 50));
            p.drawEllipse(QRect(QPoint(-dw + r, -dh + t), QPoint(w + dw - r, h + dh - t)));
        }
        break;
    }
    case gsRectangle: {
        p.setPen(Qt::NoPen);
        // Kept as doubles because one step is mostly a fraction of a pixel: 75 / 2 / 255 is about
        // 0.15. Each rectangle covers the middle of the one before and leaves only its rim
        // visible; at width 75 the last one spans columns 37 to 39.
        double x1 = 0, y1 = 0, x2 = w + 2, y2 = h + 2;
        for (int i = 0; i <= 255; ++i) {
            x1 += w / 2.0 / 255;
            y1 += h / 2.0 / 255;
            x2 -= w / 2.0 / 255;
            y2 -= h / 2.0 / 255;
            p.fillRect(QRect(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2))), colour(i, 255));
        }
        break;
    }
    case gsVertCenter:
    case gsHorizCenter: {
        const bool rows = m_style == gsVertCenter;
        const int side = rows ? h : w;
        // At least 1, since GradientColor divides by it and a side of 0 or 1 would give 0.
        const int half = std::max(side / 2, 1);
        for (int i = 0; i <= side / 2; ++i) {
            const QColor c = colour(i, half);
            if (rows) {
                p.fillRect(QRect(0, i, w, 1), c);
                p.fillRect(QRect(0, h - 1 - i, w, 1), c);
            } else {
                p.fillRect(QRect(i, 0, 1, h), c);
                p.fillRect(QRect(w - 1 - i, 0, 1, h), c);
            }
        }
        break;
    }
    }
}

void TGradBtn::paintCaption(QPainter& p, int o) const
{
    // Measured without the marks because drawText hides them under TextShowMnemonic; measuring the
    // raw caption would push the text off centre.
    const QString stripped = StripAccelerators(m_caption);
    const QFontMetrics fm(p.font());
    const int tw = fm.horizontalAdvance(stripped), th = fm.height();
    const int w = width(), h = height();
    const int align = m_justification == jLeft ? Qt::AlignLeft : (m_justification == jRight ? Qt::AlignRight : Qt::AlignHCenter);
    // Draws the caption once, moved by `s` pixels to the right and down on top of the face offset
    // `o`. With width 75, text width 41 and o = -1, the centred text starts at 17 - 1 = 16 and a
    // copy with s = -1 at 15.
    auto copy = [&](const QColor& colour, int s) {
        int x = (w - tw) / 2 + o + s;
        if (m_justification == jLeft)
            x = o + 2 + s;
        else if (m_justification == jRight)
            x = w + o - tw - 2 + s;
        const int y = (h - th) / 2 + o + s;
        p.setPen(colour);
        p.drawText(QRect(x, y, tw + 1, th), align | Qt::AlignTop | Qt::TextShowMnemonic, m_caption);
    };
    const QColor font = toQColor(m_font.Color);
    // Copies drawn later cover earlier ones, so the text itself comes last, at offset 0. Inset
    // puts the highlight below right and the heavy shadow above left; raised does the reverse. A
    // disabled button is drawn inset whatever its text style.
    if (!isEnabled() || m_textStyle == tsInset) {
        if (m_shade == stHeavy)
            copy(toQColor(m_txtShadow), -1);
        copy(toQColor(m_txtHilite), 1);
        copy(isEnabled() ? font : toQColor(m_disabled), 0);
    } else if (m_textStyle == tsRaised) {
        copy(toQColor(m_txtHilite), -1);
        if (m_shade == stHeavy)
            copy(toQColor(m_txtShadow), 1);
        copy(font, 0);
    } else {
        copy(font, 0);
    }
}

void TGradBtn::paintEvent(QPaintEvent*)
{
    QImage offscreen = DeviceImage(size(), devicePixelRatioF(), QImage::Format_RGB32);
    {
        // Lives in its own block so that painting on the image has ended before the image is drawn
        // to the screen.
        QPainter p(&offscreen);
        p.setFont(BoardFont(m_font));
        paintGradient(p);
        const QColor hilite = toQColor(m_btnHilite), shadow = toQColor(m_btnShadow);
        // Top left dark and bottom right light makes the face look sunken; the other order makes
        // it look raised.
        if (m_pressedLook)
            Frame3D(p, rect(), shadow, hilite, m_frameSize);
        else
            Frame3D(p, rect(), hilite, shadow, m_frameSize);
        // The caption moves one pixel right and down when the look changes from false to true.
        paintCaption(p, m_pressedLook ? 0 : -1);
        if (ShowFocus && hasFocus()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(2, 2), QPoint(width() - 3, height() - 3)));
        }
    }
    QPainter screen(this);
    screen.drawImage(0, 0, offscreen);
    // A small red triangle in the top left corner shows that the parent has the focus. It is drawn
    // after the image so that it lies over the frame.
    if (parentWidget() && parentWidget()->hasFocus()) {
        screen.setPen(Qt::red);
        screen.setBrush(Qt::red);
        screen.drawPolygon(QPolygon({QPoint(3, 0), QPoint(5, 5), QPoint(0, 3)}));
    }
}

void TGradBtn::mousePressEvent(QMouseEvent* event)
{
    // In mouse handling m_pressedLook is true at rest and false while the left button is held.
    // Testing it here keeps a second press from swapping the colours again.
    if (!BisteKnopf && event->button() == Qt::LeftButton && m_pressedLook) {
        m_pressedLook = false;
        if (SwapColors)
            swapColors();
        update();
    }
    // Emitted outside the test, so a switch that sets BisteKnopf still learns of presses and can
    // answer with SetPressed.
    emit pressed(event);
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!BisteKnopf) {
        const bool inside = rect().contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton && inside && !m_pressedLook) {
            // A click: the face springs back and the click is reported.
            if (SwapColors)
                swapColors();
            // Set before clicked() goes out, so a handler finds the button at rest. The handler
            // must not delete the button, because released() is still emitted on it afterwards.
            m_pressedLook = true;
            update();
            emit clicked();
        } else if (!m_pressedLook) {
            if (SwapColors)
                swapColors();
            m_pressedLook = true;
            update();
        }
    }
    emit released(event);
}

void TGradBtn::mouseDoubleClickEvent(QMouseEvent*)
{
    // The base class would pass this on to mousePressEvent. Here it does not, so the second press
    // of a double click leaves the face at rest, and its release emits released() but no
    // clicked().
    emit doubleClicked();
}

void TGradBtn::changeEvent(QEvent* event)
{
    // The enabled state selects the caption's style and colour in paintCaption.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void TGradBtn::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TGradBtn::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

// ---------------------------------------------------------------- streams

namespace {

int readChecked(StreamReader& r, bool raw, int min, int max, const QString& what)
{
    // Taken before the read, so that the error names where the value starts and not where it ends.
    const qint64 at = r.stream().position();
    const int v = raw ? r.readRawByte() : r.readInteger();
    // Both bounds are included. The value has already been consumed when the error is thrown.
    if (v < min || v > max)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(v));
    return v;
}

} // namespace

int ReadByteCode(StreamReader& r, int max, const QString& what) { return readChecked(r, true, 0, max, what); }

int ReadElementSide(StreamReader& r)
{
    return readChecked(r, false, 0, kMaxElementSide, Lang3("Seitenlänge", "side", "côté"));
}

int ReadRimDepth(StreamReader& r)
{
    return readChecked(r, false, 0, 255, Lang3("Randtiefe", "rim depth", "profondeur du bord"));
}

// ---------------------------------------------------------------- pictures

namespace {

bool indexed(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB ||
           image.format() == QImage::Format_Indexed8;
}

// A quarter turn counter-clockwise of any image, its format and colour
// table kept.
QImage turnedCounterClockwise(const QImage& src)
{
    const int w = src.width(), h = src.height();
    // Pictures without a palette go through Qt's transform; converting back guarantees the source
    // format whatever the transform returns.
    if (!indexed(src))
        return src.transformed(QTransform().rotate(-90)).convertToFormat(src.format());
    // Width and height change places, and so do the two resolutions below.
    QImage out(h, w, src.format());
    out.setColorTable(src.colorTable());
    out.setDotsPerMeterX(src.dotsPerMeterY());
    out.setDotsPerMeterY(src.dotsPerMeterX());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(y, w - 1 - x, uint(src.pixelIndex(x, y)));
    return out;
}

} // namespace

void RotateBitmap90(TBitmap& bitmap)
{
    if (!bitmap.IsEmpty())
        bitmap.Image = turnedCounterClockwise(bitmap.Image);
}

void RotateBitmap180(TBitmap& bitmap)
{
    if (!bitmap.IsEmpty())
        bitmap.Image = bitmap.Image.mirrored(true, true);
}

void RotateBitmap270(TBitmap& bitmap)
{
    RotateBitmap90(bitmap);
    RotateBitmap180(bitmap);
}

void RotateQuarters(TBitmap& bitmap, int quarters)
{
    // The mask folds any count into 0 to 3: 5 turns like 1, and -1 becomes 3, a single turn
    // counter-clockwise. Cases 1 and 3 look reversed because RotateBitmap90 turns
    // counter-clockwise while `quarters` counts clockwise.
    switch (quarters & 3) {
    case 1: RotateBitmap270(bitmap); break;
    case 2: RotateBitmap180(bitmap); break;
    case 3: RotateBitmap90(bitmap); break;
    default: break;
    }
}

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
// No picture of a panel is larger; a larger stored size is damage.
constexpr int kMaxButtonSide = 16384;

// These four helpers check no bounds; the caller must make sure that the 2 or 4 bytes exist.
void put16(QByteArray& b, int at, int v) { qToLittleEndian<quint16>(quint16(v), b.data() + at); }
void put32(QByteArray& b, int at, qint64 v) { qToLittleEndian<quint32>(quint32(v), b.data() + at); }
quint32 get32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 get16(const char* p) { return qFromLittleEndian<quint16>(p); }

// What reading needs of a bitmap's info header, in either layout: the
// Windows header of 40 bytes or more (32-bit sizes, four-byte palette
// entries) or the old 12-byte one (16-bit sizes, no compression, three-byte
// palette entries).
struct InfoHeader {
    quint32 Size = 0;  // the header's own length
    qint32 Width = 0;
    qint32 Height = 0;  // negative: rows top-down
    int BitsPerPixel = 0;
    quint32 Compression = 0;
    int Colours = 0;  // palette entries
    int EntrySize = 4;  // bytes per palette entry
};

constexpr int kOldInfoHeader = 12;

// The info header at `info`, of which `available` bytes exist; nullopt for
// another length or too few bytes.
std::optional<InfoHeader> readInfoHeader(const char* info, qint64 available)
{
    if (available < 4)
        return std::nullopt;
    InfoHeader h;
    h.Size = get32(info);
    if (h.Size == kOldInfoHeader && available >= kOldInfoHeader) {
        h.Width = get16(info + 4);
        h.Height = get16(info + 6);
        h.BitsPerPixel = get16(info + 10);
        h.EntrySize = 3;
        // This layout has no field for the number of colours, so the palette is always full: 4
        // bits mean 16 entries.
        h.Colours = h.BitsPerPixel <= 8 ? 1 << h.BitsPerPixel : 0;
        return h;
    }
    // A longer header needs only its first 40 bytes present, since nothing beyond them is read.
    // ReadBitmapFileImage depends on this, as it peeks at no more than that.
    if (h.Size < quint32(kInfoHeader) || available < kInfoHeader)
        return std::nullopt;
    h.Width = qint32(get32(info + 4));
    h.Height = qint32(get32(info + 8));
    h.BitsPerPixel = get16(info + 14);
    h.Compression = get32(info + 16);
    const quint32 used = get32(info + 32);
    // A count of 0 stands for the full palette, 256 entries at 8 bits. The cap keeps a huge stored
    // count from turning negative or overflowing when it is multiplied by the entry size.
    if (h.BitsPerPixel <= 8)
        h.Colours = used ? int(std::min<quint32>(used, 1u << 16)) : 1 << h.BitsPerPixel;
    return h;
}

int depthFor(const TBitmap& bitmap)
{
    const QImage& im = bitmap.Image;
    if (im.format() == QImage::Format_Mono || im.format() == QImage::Format_MonoLSB)
        return 1;
    if (im.format() == QImage::Format_Indexed8)
        return bitmap.BitsPerPixel == 4 && im.colorCount() <= 16 ? 4 : 8;
    return im.hasAlphaChannel() || bitmap.BitsPerPixel == 32 ? 32 : 24;
}

} // namespace

QByteArray BitmapFileImage(const TBitmap& bitmap)
{
    const QImage& im = bitmap.Image;
    const int w = im.isNull() ? 0 : im.width(), h = im.isNull() ? 0 : im.height();
    const int bpp = im.isNull() ? 24 : depthFor(bitmap);
    const int colours = bpp <= 8 ? std::min<int>(int(im.colorCount()), 1 << bpp) : 0;
    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes.
    const int stride = ((w * bpp + 31) / 32) * 4;
    const int offset = kFileHeader + kInfoHeader + 4 * colours;
    // The zero fill matters: header fields not set below, compression among them, must read as 0,
    // the row padding too, and pixels under 8 bits are merged in with |=.
    QByteArray b(offset + stride * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, b.size());
    put32(b, 10, offset);
    put32(b, 14, kInfoHeader);
    put32(b, 18, w);
    put32(b, 22, h);
    put16(b, 26, 1);
    put16(b, 28, bpp);
    put32(b, 34, stride * h);
    put32(b, 38, im.isNull() ? 0 : im.dotsPerMeterX());
    put32(b, 42, im.isNull() ? 0 : im.dotsPerMeterY());
    put32(b, 46, colours);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = im.color(i);
        char* p = b.data() + kFileHeader + kInfoHeader + 4 * i;
        p[0] = char(qBlue(c));
        p[1] = char(qGreen(c));
        p[2] = char(qRed(c));
    }
    for (int y = 0; y < h; ++y) {
        // File rows run bottom-up, so picture row 0 goes to the end of the data.
        auto* row = reinterpret_cast<uchar*>(b.data() + offset + (h - 1 - y) * stride);
        for (int x = 0; x < w; ++x) {
            if (bpp <= 8) {
                const int v = im.pixelIndex(x, y);
                const int bit = x * bpp;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 is shifted by 4 and
                // x = 1 by 0 within the same byte; at 1 bit, x = 9 goes to byte 1, shifted by 6.
                row[bit / 8] |= uchar(v << (8 - bpp - bit % 8));
            } else {
                const QRgb c = im.pixel(x, y);
                uchar* p = row + x * (bpp / 8);
                p[0] = uchar(qBlue(c));
                p[1] = uchar(qGreen(c));
                p[2] = uchar(qRed(c));
                if (bpp == 32)
                    p[3] = im.hasAlphaChannel() ? uchar(qAlpha(c)) : 0;
            }
        }
    }
    return b;
}

TBitmap BitmapFromFileImage(const QByteArray& bytes)
{
    TBitmap out;
    if (bytes.size() < kFileHeader + kOldInfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return out;
    // The header is parsed here as well as by Qt, since the loaded image no longer tells the
    // file's depth or its palette order.
    const std::optional<InfoHeader> header =
        readInfoHeader(bytes.constData() + kFileHeader, bytes.size() - kFileHeader);
    if (!header || header->Width == 0 || header->Height == 0)
        return out;
    const int bpp = header->BitsPerPixel;
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        return out;
    // The reader may reorder a palette (two-colour pictures): the file's
    // own order is put back, so that the picture is written as it came.
    const int colours = header->Colours;
    const int entry = header->EntrySize;
    const qint64 paletteAt = kFileHeader + qint64(header->Size);
    // Needs the whole palette inside the bytes; otherwise the order that Qt delivered is kept.
    if (indexed(image) && colours > 0 && colours <= 256 && paletteAt + entry * colours <= bytes.size()) {
        QList<QRgb> table;
        for (int i = 0; i < colours; ++i) {
            const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + paletteAt + entry * i);
            table << qRgb(p[2], p[1], p[0]);
        }
        if (image.colorTable() != table && image.colorCount() <= colours) {
            std::vector<int> map(size_t(image.colorCount()), 0);
            for (int i = 0; i < image.colorCount(); ++i)
                map[size_t(i)] = std::max(int(table.indexOf(image.color(i))), 0);
            QImage reordered(image.size(), image.format());
            reordered.setColorTable(table);
            reordered.setDotsPerMeterX(image.dotsPerMeterX());
            reordered.setDotsPerMeterY(image.dotsPerMeterY());
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    reordered.setPixel(x, y, uint(map[size_t(image.pixelIndex(x, y))]));
            image = reordered;
        }
    }
    out.Image = image;
    // Remembered for writing: Qt loads a 4-bit picture as Indexed8, and only this value lets
    // depthFor choose 4 again.
    out.BitsPerPixel = bpp;
    return out;
}

TBitmap ReadBitmapFileImage(StreamReader& r)
{
    ByteStream& s = r.stream();
    const qint64 at = s.position();
    if (s.bytesLeft() < kFileHeader + kOldInfoHeader)
        throw StreamError(StreamError::Kind::Truncated, at, Lang3("Bitmap-Kopf", "bitmap header", "en-tête du bitmap"));
    char head[kFileHeader + kInfoHeader];
    // May be shorter than the array when a small image ends the stream. readInfoHeader gets the
    // true count, so the unfilled tail is not looked at.
    const qint64 headSize = std::min<qint64>(sizeof head, s.bytesLeft());
    r.readRaw(head, headSize);
    // Goes back to the start, because the header was only peeked at and the full image is read
    // from here below.
    s.setPosition(at);
    const quint32 length = get32(head + 2);
    const quint32 offset = get32(head + 10);
    auto bad = [&](const QString& what) { return StreamError(StreamError::Kind::BadValue, at, what); };
    if (head[0] != 'B' || head[1] != 'M')
        throw bad(Lang3("kein Bitmap", "no bitmap", "pas de bitmap"));
    const std::optional<InfoHeader> header = readInfoHeader(head + kFileHeader, headSize - kFileHeader);
    // No header from a short peek means that the stream ended too early; with all 54 bytes present
    // it means an unsupported header length.
    if (!header && headSize < qint64(sizeof head))
        throw StreamError(StreamError::Kind::Truncated, at, Lang3("Bitmap-Kopf", "bitmap header", "en-tête du bitmap"));
    if (!header || length < kFileHeader + std::min<quint32>(header->Size, kInfoHeader))
        throw bad(Lang3("Bitmap-Länge %1", "bitmap length %1", "longueur du bitmap %1").arg(length));
    const qint32 w = header->Width, h = header->Height;
    const int bpp = header->BitsPerPixel;
    if (qint64(length) > s.bytesLeft())
        throw StreamError(StreamError::Kind::Truncated, at,
                          Lang3("Bitmap von %1 Bytes", "bitmap of %1 bytes", "bitmap de %1 octets").arg(length));
    // A negative height is allowed, as it marks top-down rows; a negative width is not. `offset`
    // must not exceed `length`, or the subtraction below would go negative.
    if (w < 0 || w > kMaxButtonSide || h < -kMaxButtonSide || h > kMaxButtonSide || offset > length)
        throw bad(Lang3("Bitmap %1 x %2", "bitmap %1 x %2", "bitmap %1 x %2").arg(w).arg(h));
    // Only uncompressed rows have a length that follows from the size. A picture of 10 x 10 at 24
    // bits needs 32 * 10 = 320 bytes after the offset. The 64-bit arithmetic keeps the product
    // from overflowing.
    if (header->Compression == 0 && w > 0 && h != 0) {
        const qint64 stride = ((qint64(w) * bpp + 31) / 32) * 4;
        if (stride * std::abs(h) > qint64(length) - offset)
            throw bad(Lang3("Bildpunkte des Bitmaps über seine Länge hinaus", "bitmap pixels beyond its length",
                            "pixels du bitmap au-delà de sa longueur"));
    }
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    r.readRaw(bytes.data(), length);
    // Comes after the read, so the stream already stands behind the image. Without this test the
    // empty picture that BitmapFileImage writes would be reported as unreadable.
    if (w == 0 || h == 0)
        return {};
    TBitmap bitmap = BitmapFromFileImage(bytes);
    if (bitmap.IsEmpty())
        throw bad(Lang3("unlesbares Bitmap", "unreadable bitmap", "bitmap illisible"));
    return bitmap;
}

void WriteBitmapFileImage(StreamWriter& w, const TBitmap& bitmap)
{
    // No separate length is written in front: the reader takes it from the image's own size field
    // at byte 2.
    const QByteArray bytes = BitmapFileImage(bitmap);
    w.writeRaw(bytes.constData(), bytes.size());
}

TBitmap LoadBitmapFile(const QString& path, QString* error)
{
    QFile file(path);
    // Cleared first, so that a failure which sets no code does not report one left from an earlier
    // call. It is copied right after the failed open, before other calls can change it.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int failure = errno;
        if (error)
            *error = PictureLoadErrorText(path, FileErrorText(failure, path, QIODevice::ReadOnly));
        return {};
    }
    // `error` may be null and stays untouched on success, so callers should test the returned
    // picture. A bitmap of 0 x 0 pixels also counts as a failure here, unlike in
    // ReadBitmapFileImage.
    const QByteArray bytes = file.readAll();
    TBitmap bitmap = BitmapFromFileImage(bytes);
    // A file that is no bitmap is a picture of an unknown format here.
    if (bitmap.IsEmpty() && error)
        *error = PictureLoadErrorText(path, UndecodablePictureText(bytes.startsWith("BM")));
    return bitmap;
}
