// What the analog symbols draw beyond the common body.

#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Offset.h"
#include "components/analog/BT_Subtraktion.h"
#include "components/analog/BT_Verstaerker.h"
#include "tests/support/DesktopScope.h"
#include "tests/support/RecordingPainter.h"

#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints single analog components into a device that records the drawing calls, then looks for
// expected texts and polylines instead of comparing pixels. Each call empties the device first, so
// a test can change a setting and paint again without finding the text of the previous picture.
// The painter ends with the call, before the recording is searched.
void paint(TIOBauteil& c, RecordingDevice& dev)
{
    dev.clear();
    QPainter p(&dev);
    c.Paint(p);
}

TEST(AnalogSymbols, NumbersShowWithThreeSignificantDigits)
{
    RecordingDevice dev;
    TBTGain gain;
    paint(gain, dev);
    EXPECT_NE(dev.findText(QStringLiteral("1")), nullptr);  // a new gain shows its factor 1
    gain.SetFactor(2.71828L);
    paint(gain, dev);
    // 2.71828 rounds to 2.72. The separator is taken from the locale, so the test holds on any
    // desktop.
    EXPECT_NE(dev.findText(QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("72")), nullptr);

    TBTOffset offset;
    paint(offset, dev);
    // An offset shows its sign even when it is zero.
    EXPECT_NE(dev.findText(QStringLiteral("+0")), nullptr);
    offset.SetOffset(-2);
    paint(offset, dev);
    EXPECT_NE(dev.findText(QStringLiteral("-2")), nullptr);

    TBTFest fest;
    fest.SetValue(42);
    paint(fest, dev);
    EXPECT_NE(dev.findText(QStringLiteral("42")), nullptr);

    TBTSub sub;
    paint(sub, dev);
    EXPECT_NE(dev.findText(QStringLiteral("-")), nullptr);
}

// The symbols' numbers use the desktop's decimal separator, also when the
// interface language is another one (Qt's default locale follows it).
TEST(AnalogSymbols, NumbersUseTheDesktopsSeparatorInEveryLanguage)
{
    const struct {
        // Desktop and interface disagree in each case: with a German desktop and an English
        // interface, 0.5 must appear as "0,5".
        const char* desktop;
        QLocale interface;
        const char* text;
    } cases[] = {
        {"de_DE.UTF-8", QLocale(QLocale::English, QLocale::UnitedKingdom), "0,5"},
        {"fr_FR.UTF-8", QLocale(QLocale::English, QLocale::UnitedKingdom), "0,5"},
        {"C", QLocale(QLocale::German, QLocale::Germany), "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        const DesktopScope desktop(c.desktop);
        ASSERT_TRUE(desktop.ok()) << desktop.why();
        QLocale::setDefault(c.interface);  // undone with the desktop
        RecordingDevice dev;
        TBTFest fest;
        fest.SetValue(0.5L);
        paint(fest, dev);
        EXPECT_NE(dev.findText(QString::fromLatin1(c.text)), nullptr);
    }
}

TEST(AnalogSymbols, MirroredTrianglePointsLeft)
{
    for (bool mirrored : {false, true}) {
        TBTVerstaerker amp;
        amp.SetMirrored(mirrored);
        RecordingDevice dev;
        paint(amp, dev);
        // The triangle is the last polyline: back, tip, back, back.
        const auto lines = dev.ofKind(DrawOp::Polyline);
        ASSERT_FALSE(lines.empty());
        const QPolygonF& t = lines.back().points;
        // Checked before the points are indexed below.
        ASSERT_EQ(t.size(), 4);
        EXPECT_EQ(t[1].x() > t[0].x(), !mirrored);
        // From back to tip is 60 units, and mirroring only turns the sign. The height of the back
        // edge, checked next, stays the same.
        EXPECT_EQ(t[1].x() - t[0].x(), mirrored ? -60 : 60);
        EXPECT_EQ(t[2].y() - t[0].y(), 60);
    }
}

} // namespace
