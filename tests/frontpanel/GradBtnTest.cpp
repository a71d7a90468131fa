// The gradient button face (pressed look, frame size, accelerators) and the
// pictures: quarter and half turns at every depth, bitmap file images in a
// stream (depth and palette kept, lengths checked, empty pictures).

#include "core/Stream.h"
#include "frontpanel/elements/switches/GradBtn.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel differs: an index picture when `bits` is 1,
// 4 or 8, else a colour picture.
TBitmap pattern(int w, int h, int bits)
{
    // The depth is recorded beside the image because the QImage format alone cannot tell it: 4 and
    // 8 bits share Format_Indexed8, and 24 and 32 bits share Format_RGB32.
    TBitmap b;
    b.BitsPerPixel = bits;
    if (bits == 1) {
        b.Image = QImage(w, h, QImage::Format_Mono);
        b.Image.setColorTable({qRgb(10, 20, 30), qRgb(200, 210, 220)});
    } else if (bits <= 8) {
        b.Image = QImage(w, h, QImage::Format_Indexed8);
        // The table holds exactly 1 << bits entries, so a 4-bit picture has 16 colours although
        // its pixels are stored as whole bytes.
        QList<QRgb> table;
        for (int i = 0; i < (1 << bits); ++i)
            table << qRgb(i * 7 % 256, 255 - i, i * 3 % 256);
        b.Image.setColorTable(table);
    } else {
        b.Image = QImage(w, h, QImage::Format_RGB32);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // setPixel takes a table index for index formats and a colour otherwise. The modulo
            // keeps the index inside the table. In the 27 x 40 colour picture red reaches 26 * 9 =
            // 234 and green 39 * 6 = 234, so neither wraps and no two pixels are equal.
            if (bits <= 8)
                b.Image.setPixel(x, y, uint((x * 3 + y * 5) % (1 << bits)));
            else
                b.Image.setPixel(x, y, qRgb(x * 9 % 256, y * 6 % 256, (x + y) % 256));
        }
    return b;
}

// Looks index pictures up in their colour table, so two pictures are compared by the colour seen,
// not by index. The result includes alpha, which the file tests mask off.
QRgb at(const TBitmap& b, int x, int y)
{
    return b.Image.pixel(x, y);
}

} // namespace

TEST(GradBtn, SetPressedWithoutSwapColorsSwapsOnEveryChange)
{
    TGradBtn face;
    face.SwapColors = false;
    face.SetBeginColor(clRed);
    face.SetEndColor(clBlue);
    // The second step repeats the pressed state. If the call swapped regardless of the state, the
    // begin colour would be back at red there.
    struct Step {
        bool pressed;
        TColor begin;
        bool look;
    } steps[] = {{true, clBlue, true}, {true, clBlue, true}, {false, clRed, false}};
    for (const Step& s : steps) {
        face.SetPressed(s.pressed);
        EXPECT_EQ(face.BeginColor(), s.begin);
        EXPECT_EQ(face.PressedLook(), s.look);
    }
}

TEST(GradBtn, FrameSizeIsBoundByHalfTheSmallerSide)
{
    TGradBtn face;
    ASSERT_EQ(face.size(), QSize(75, 25));
    // A refused size leaves the old one in place: first the initial 1, then the 7 accepted below.
    EXPECT_FALSE(face.SetBtnFrameSize(12));
    EXPECT_EQ(face.BtnFrameSize(), 1);
    EXPECT_TRUE(face.SetBtnFrameSize(7));  // 25 / 2 - 5
    EXPECT_FALSE(face.SetBtnFrameSize(8));
    EXPECT_EQ(face.BtnFrameSize(), 7);
}

TEST(GradBtn, AcceleratorMarksAreLeftOutOfTheMeasuredCaption)
{
    // A single mark goes, a doubled one becomes one literal "&", and a mark at the very end, with
    // no character to underline, stays.
    const struct {
        const char* caption;
        const char* stripped;
    } cases[] = {{"Click", "Click"}, {"&Start", "Start"}, {"A && B &Go", "A & B Go"}, {"end&", "end&"}, {"&&", "&"}};
    for (const auto& c : cases)
        EXPECT_EQ(TGradBtn::StripAccelerators(QString::fromUtf8(c.caption)), QString::fromUtf8(c.stripped))
            << c.caption;
}

TEST(GradBtn, GradientBandsTruncateAfterTheProduct)
{
    // Red from 0 to 255 in 255 steps: band i has red i; a falling channel
    // truncates toward the begin colour.
    EXPECT_EQ(TGradBtn::GradientColor(RGB(0, 0, 0), RGB(255, 0, 0), 100, 255).red(), 100);
    // -64 * 1 / 255 truncates to 0, so 192 stays; rounding down would give 191.
    EXPECT_EQ(TGradBtn::GradientColor(RGB(192, 192, 192), RGB(128, 128, 128), 1, 255).red(), 192);
    // At the last step the product divides evenly, -64 * 255 / 255 = -64, so the end colour is
    // reached exactly.
    EXPECT_EQ(TGradBtn::GradientColor(RGB(192, 192, 192), RGB(128, 128, 128), 255, 255).green(), 128);
}

TEST(BitmapRotation, QuarterTurnsMoveTheCornersAtEveryDepth)
{
    // Width 27 is no multiple of 8 and differs from the height, so 1-bit and 4-bit rows end within
    // a byte and mixed-up sides show.
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        const TBitmap source = pattern(27, 40, bits);
        TBitmap turned = source;
        RotateBitmap90(turned);
        ASSERT_EQ(turned.Image.size(), QSize(40, 27));
        EXPECT_EQ(turned.Image.format(), source.Image.format());
        EXPECT_EQ(turned.Image.colorTable(), source.Image.colorTable());
        // Counter-clockwise: the top-right pixel is now the top-left one.
        EXPECT_EQ(at(turned, 0, 0), at(source, 26, 0));
        EXPECT_EQ(at(turned, 39, 26), at(source, 0, 39));
        // A quarter turn takes (x, y) to (y, 26 - x): the top-left pixel (0, 0) lands at the
        // bottom left, (0, 26).
        for (int y = 0; y < 40; y += 7)
            for (int x = 0; x < 27; x += 5)
                EXPECT_EQ(at(turned, y, 26 - x), at(source, x, y));
        // Three more quarter turns complete the circle, so the picture must equal the source in
        // size, format, table and pixels.
        RotateBitmap270(turned);
        EXPECT_EQ(turned.Image, source.Image);
        TBitmap half = source;
        RotateBitmap180(half);
        EXPECT_EQ(at(half, 0, 0), at(source, 26, 39));
        EXPECT_EQ(half.Image.format(), source.Image.format());
        // Two quarter turns undo the half turn, which ties RotateQuarters to RotateBitmap180.
        RotateQuarters(half, 2);
        EXPECT_EQ(half.Image, source.Image);
    }
}

TEST(BitmapFile, ImagesKeepDepthPaletteAndPixels)
{
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const TBitmap source = pattern(13, 7, bits);
        const QByteArray bytes = BitmapFileImage(source);
        EXPECT_EQ(bytes.mid(0, 2), QByteArray("BM"));
        // The bit count sits 14 bytes into the info header, which follows the 14-byte file header;
        // its low byte is enough for depths up to 32.
        EXPECT_EQ(quint8(bytes[28]), bits);
        const TBitmap back = BitmapFromFileImage(bytes);
        ASSERT_FALSE(back.IsEmpty());
        EXPECT_EQ(back.BitsPerPixel, bits);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(at(back, x, y) & 0xFFFFFF, at(source, x, y) & 0xFFFFFF) << x << "," << y;
        // Written again, the same bytes.
        const QByteArray again = BitmapFileImage(back);
        // The size is asserted first so that the byte loop cannot index past the shorter array.
        ASSERT_EQ(again.size(), bytes.size());
        for (int i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(again[i], bytes[i]) << "byte " << i;
    }
}

// A bitmap file in the old layout with the 12-byte info header (16-bit
// sizes, three-byte palette entries) holding pattern(w, h, bits).
QByteArray oldLayoutImage(int w, int h, int bits)
{
    const TBitmap picture = pattern(w, h, bits);
    const int colours = bits <= 8 ? 1 << bits : 0;
    // Rows are padded to whole 32-bit units: 13 pixels at 24 bits are 312 bits, (312 + 31) / 32 =
    // 10 units, 40 bytes.
    const int stride = ((w * bits + 31) / 32) * 4;
    const int offset = 14 + 12 + 3 * colours;
    // The zero fill matters: it supplies the row padding, and the pixel loop below only ORs bits
    // in.
    QByteArray b(offset + stride * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), b.data() + 10);
    // The header's own length, 12, is what marks the old layout; the 16-bit sizes after it depend
    // on that.
    qToLittleEndian<quint32>(12, b.data() + 14);
    qToLittleEndian<quint16>(quint16(w), b.data() + 18);
    qToLittleEndian<quint16>(quint16(h), b.data() + 20);
    qToLittleEndian<quint16>(1, b.data() + 22);
    qToLittleEndian<quint16>(quint16(bits), b.data() + 24);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = picture.Image.color(i);
        b[26 + 3 * i] = char(qBlue(c));
        b[27 + 3 * i] = char(qGreen(c));
        b[28 + 3 * i] = char(qRed(c));
    }
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom up, so with h = 7 picture row 0 goes to file row 6.
        char* row = b.data() + offset + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            if (bits <= 8) {
                const int bit = x * bits;
                // The leftmost pixel takes the highest bits. At 4 bits x = 0 is shifted by 8 - 4 -
                // 0 = 4 and x = 1 by 8 - 4 - 4 = 0, both into byte 0.
                row[bit / 8] = char(row[bit / 8] | picture.Image.pixelIndex(x, y) << (8 - bits - bit % 8));
            } else {
                const QRgb c = picture.Image.pixel(x, y);
                row[3 * x] = char(qBlue(c));
                row[3 * x + 1] = char(qGreen(c));
                row[3 * x + 2] = char(qRed(c));
            }
        }
    }
    return b;
}

TEST(BitmapFile, TheOldTwelveByteHeaderGivesItsOwnDepth)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        const TBitmap source = pattern(13, 7, bits);
        const QByteArray old = oldLayoutImage(13, 7, bits);
        // The same bytes go through both readers, the array one and the stream one, and both
        // results must pass the same checks.
        const TBitmap fromFile = BitmapFromFileImage(old);
        ByteStream s(old, false);
        StreamReader r(s);
        const TBitmap fromStream = ReadBitmapFileImage(r);
        EXPECT_EQ(s.bytesLeft(), 0);
        for (const TBitmap& back : {fromFile, fromStream}) {
            ASSERT_FALSE(back.IsEmpty());
            EXPECT_EQ(back.BitsPerPixel, bits);
            // Only the first 1 << bits entries are compared, so a longer table read back would
            // still pass.
            if (bits <= 8) {
                EXPECT_EQ(back.Image.colorTable().mid(0, 1 << bits), source.Image.colorTable());
            }
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(at(back, x, y) & 0xFFFFFF, at(source, x, y) & 0xFFFFFF) << x << "," << y;
            // Written again: the current layout at the same depth.
            EXPECT_EQ(BitmapFileImage(back), BitmapFileImage(source));
        }
    }
    // A picture of one pixel is shorter than the current headers alone.
    const QByteArray tiny = oldLayoutImage(1, 1, 1);
    // The size is 14 + 12 + 6 + 4 = 36 bytes, below the 54 of the current headers. A reader
    // fetching 54 bytes at once would run past the 39 in the stream, and the three extra bytes
    // must stay unread.
    ASSERT_LT(tiny.size(), 14 + 40);
    ByteStream s(tiny + QByteArray(3, 'x'), false);
    StreamReader r(s);
    EXPECT_EQ(ReadBitmapFileImage(r).BitsPerPixel, 1);
    EXPECT_EQ(s.bytesLeft(), 3);
}

TEST(BitmapFile, AnEmptyPictureIsAValidImageThatReadsBackEmpty)
{
    ByteStream s;
    StreamWriter w(s);
    WriteBitmapFileImage(w, TBitmap{});
    w.writeInteger(77);  // what follows in the stream stays where it is
    // Writer and reader share one stream and its position, so it is rewound before reading.
    s.setPosition(0);
    StreamReader r(s);
    EXPECT_TRUE(ReadBitmapFileImage(r).IsEmpty());
    EXPECT_EQ(r.readInteger(), 77);
}

TEST(BitmapFile, DamagedImagesRaiseStreamErrors)
{
    const QByteArray good = BitmapFileImage(pattern(8, 8, 8));
    // Overwrites four bytes in a copy of the good image: offset 2 is the file length, 18 the
    // width, 22 the height.
    auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        qToLittleEndian<quint32>(value, b.data() + at);
        return b;
    };
    // Each case breaks one thing. A height of 5000 at 8 bytes a row needs 40000 bytes, far more
    // than the image has; dropping the last byte leaves a length field one larger than the stream.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"length beyond the stream", patched(2, 1u << 30)},
        {"length below the headers", patched(2, 20)},
        {"no BM", QByteArray("XY") + good.mid(2)},
        {"huge width", patched(18, 1u << 24)},
        {"pixels beyond the length", patched(22, 5000)},
        {"cut short", good.left(good.size() - 1)},
        {"header only", good.left(20)},
    };
    for (const auto& c : cases) {
        ByteStream s(c.bytes, false);
        StreamReader r(s);
        EXPECT_THROW(ReadBitmapFileImage(r), StreamError) << c.what;
    }
}
