// The pointer instrument's component: its identity, what it hands to its
// element at the start and in each step, its stream and its symbol.

#include "core/FrontPanelSeam.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/components/BT_Zeiger.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

// An instrument element that counts the values it is given.
class CountingMeter final : public TPanelElement, public IMeterElement {
    QX_CLASS(CountingMeter)

public:
    void SetMWert(double value) override
    {
        Value = value;
        ++Writes;
    }
    double MWert() const override { return Value; }
    double Value = 0;
    int Writes = 0;
};

TEST(Zeiger, Identity)
{
    ScopedLanguage english(1);
    TBTZeiger c;
    EXPECT_EQ(c.FPElementClass(), QStringLiteral("TMeter"));
    EXPECT_EQ(c.TypePrefix(), QStringLiteral("M"));
    EXPECT_EQ(c.HelpContext, 18055);
    EXPECT_EQ(c.InputCount(), 1);
    EXPECT_EQ(c.OutputCount(), 0);
    EXPECT_TRUE(c.Input(0).Name().isEmpty());
    EXPECT_EQ(c.GetTypeName(), QStringLiteral("Meter"));
    ScopedLanguage french(2);
    EXPECT_EQ(c.GetTypeName(), QStringLiteral("Afficheur\ranalogique"));
}

TEST(Zeiger, HandsOnlyChangedValuesToItsElement)
{
    TBTZeiger c;
    CountingMeter element;
    c.SetFPElement(&element);
    ComponentBench bench(c);
    bench.SetInput(0, 42);
    bench.Start();
    EXPECT_EQ(element.Value, -1e8);
    EXPECT_EQ(element.Writes, 1);
    bench.Step(3);
    EXPECT_EQ(element.Value, 42);
    EXPECT_EQ(element.Writes, 2);
    bench.SetInput(0, std::numeric_limits<double>::quiet_NaN());
    bench.Step(3);
    EXPECT_EQ(element.Writes, 3);
    bench.SetInput(0, 7);
    bench.Step();
    EXPECT_EQ(element.Value, 7);
    EXPECT_EQ(element.Writes, 4);
    // A new run hands the value on again.
    bench.Stop();
    bench.Start();
    bench.Step();
    EXPECT_EQ(element.Writes, 7);  // stop and start each send -1e8, then 7
}

TEST(Zeiger, DrivesTheInstrument)
{
    registerFrontPanel();
    auto element = PanelElementClasses().Create(QStringLiteral("TMeter"));
    auto* meter = dynamic_cast<TMeter*>(element.get());
    ASSERT_NE(meter, nullptr);
    meter->SetMTraegheit(0);
    TBTZeiger c;
    c.SetFPElement(meter);
    ComponentBench bench(c);
    bench.SetInput(0, 25);
    bench.Start();
    // -1e8 pins the pointer at the left end.
    EXPECT_EQ(meter->MWert(), 0);
    bench.Step();
    EXPECT_EQ(meter->MWert(), 25);
    bench.SetInput(0, 1000);
    bench.Step();
    EXPECT_EQ(meter->MWert(), 100);
    c.SetFPElement(nullptr);
}

TEST(Zeiger, StreamIsTheComponentPartAlone)
{
    TBTZeiger c, fresh;
    const QByteArray bytes = ComponentBench::Write(c);
    EXPECT_EQ(ComponentBench::RoundTrip(c, fresh, 41), bytes);
    // Other pin counts are damage, no input at all among them.
    for (auto [inputs, outputs] : {std::pair{3, 2}, std::pair{0, 0}, std::pair{1, 1}}) {
        TBTZeiger damaged;
        EXPECT_THROW(ComponentBench::Read(damaged, withPinCounts(c, inputs, outputs), 41), StreamError) << inputs;
    }
}

TEST(Zeiger, SymbolShowsAMeterFaceRedWhenSelected)
{
    for (bool selected : {false, true}) {
        TBTZeiger c;
        c.SetSelected(selected);
        const TRect body = c.Body();
        QImage image(body.Right + 40, body.Bottom + 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        c.Paint(p);
        p.end();
        const int cx = body.Left + body.Width() / 2, cy = body.Top + body.Height() / 2 - 14;
        // Inside the face, away from arc and needle.
        EXPECT_EQ(QColor(image.pixel(cx + 20, cy - 15)), selected ? QColor(Qt::red) : QColor(Qt::white));
        EXPECT_EQ(QColor(image.pixel(cx, cy - 20)), selected ? QColor(Qt::red) : QColor(Qt::black));
    }
}

} // namespace
