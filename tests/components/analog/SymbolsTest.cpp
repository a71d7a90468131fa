// What the analog symbols draw beyond the common body.

#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Offset.h"
#include "components/analog/BT_Subtraktion.h"
#include "components/analog/BT_Verstaerker.h"
#include "tests/support/RecordingPainter.h"

#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_NE(dev.findText(QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("72")), nullptr);

    TBTOffset offset;
    paint(offset, dev);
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
        ASSERT_EQ(t.size(), 4);
        EXPECT_EQ(t[1].x() > t[0].x(), !mirrored);
        EXPECT_EQ(t[1].x() - t[0].x(), mirrored ? -60 : 60);
        EXPECT_EQ(t[2].y() - t[0].y(), 60);
    }
}

} // namespace
