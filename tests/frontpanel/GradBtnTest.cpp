// The gradient button face (pressed look, frame size, accelerators) and the
// pictures: quarter and half turns at every depth, bitmap file images in a
// stream (depth and palette kept, lengths checked, empty pictures).

#include "core/Stream.h"
#include "frontpanel/elements/GradBtn.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel differs: an index picture when `bits` is 1,
// 4 or 8, else a colour picture.
TBitmap pattern(int w, int h, int bits)
{
    TBitmap b;
    b.BitsPerPixel = bits;
    if (bits == 1) {
        b.Image = QImage(w, h, QImage::Format_Mono);
        b.Image.setColorTable({qRgb(10, 20, 30), qRgb(200, 210, 220)});
    } else if (bits <= 8) {
        b.Image = QImage(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < (1 << bits); ++i)
            table << qRgb(i * 7 % 256, 255 - i, i * 3 % 256);
        b.Image.setColorTable(table);
    } else {
        b.Image = QImage(w, h, QImage::Format_RGB32);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (bits <= 8)
                b.Image.setPixel(x, y, uint((x * 3 + y * 5) % (1 << bits)));
            else
                b.Image.setPixel(x, y, qRgb(x * 9 % 256, y * 6 % 256, (x + y) % 256));
        }
    return b;
}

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
    EXPECT_FALSE(face.SetBtnFrameSize(12));
    EXPECT_EQ(face.BtnFrameSize(), 1);
    EXPECT_TRUE(face.SetBtnFrameSize(7));  // 25 / 2 - 5
    EXPECT_FALSE(face.SetBtnFrameSize(8));
    EXPECT_EQ(face.BtnFrameSize(), 7);
}

TEST(GradBtn, AcceleratorMarksAreLeftOutOfTheMeasuredCaption)
{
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
    EXPECT_EQ(TGradBtn::GradientColor(RGB(192, 192, 192), RGB(128, 128, 128), 1, 255).red(), 192);
    EXPECT_EQ(TGradBtn::GradientColor(RGB(192, 192, 192), RGB(128, 128, 128), 255, 255).green(), 128);
}

TEST(BitmapRotation, QuarterTurnsMoveTheCornersAtEveryDepth)
{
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
        for (int y = 0; y < 40; y += 7)
            for (int x = 0; x < 27; x += 5)
                EXPECT_EQ(at(turned, y, 26 - x), at(source, x, y));
        RotateBitmap270(turned);
        EXPECT_EQ(turned.Image, source.Image);
        TBitmap half = source;
        RotateBitmap180(half);
        EXPECT_EQ(at(half, 0, 0), at(source, 26, 39));
        EXPECT_EQ(half.Image.format(), source.Image.format());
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
        EXPECT_EQ(quint8(bytes[28]), bits);
        const TBitmap back = BitmapFromFileImage(bytes);
        ASSERT_FALSE(back.IsEmpty());
        EXPECT_EQ(back.BitsPerPixel, bits);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(at(back, x, y) & 0xFFFFFF, at(source, x, y) & 0xFFFFFF) << x << "," << y;
        // Written again, the same bytes.
        const QByteArray again = BitmapFileImage(back);
        ASSERT_EQ(again.size(), bytes.size());
        for (int i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(again[i], bytes[i]) << "byte " << i;
    }
}

TEST(BitmapFile, AnEmptyPictureIsAValidImageThatReadsBackEmpty)
{
    ByteStream s;
    StreamWriter w(s);
    WriteBitmapFileImage(w, TBitmap{});
    w.writeInteger(77);  // what follows in the stream stays where it is
    s.setPosition(0);
    StreamReader r(s);
    EXPECT_TRUE(ReadBitmapFileImage(r).IsEmpty());
    EXPECT_EQ(r.readInteger(), 77);
}

TEST(BitmapFile, DamagedImagesRaiseStreamErrors)
{
    const QByteArray good = BitmapFileImage(pattern(8, 8, 8));
    auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        qToLittleEndian<quint32>(value, b.data() + at);
        return b;
    };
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
