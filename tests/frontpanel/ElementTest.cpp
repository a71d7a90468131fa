// The element base: placement, sizes, names, number texts and painting.

#include "core/FrontPanelSeam.h"
#include "core/Stream.h"
#include "frontpanel/FrontPanel.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

TEST(Element, NewElementsCascadeOverTwentyFivePlaces)
{
    PanelGlobalsGuard guard;
    // Sets a known start, because the two globals move on with each new element, also those of
    // earlier tests.
    CascadeLeft = 0;
    CascadeTop = 5;
    std::vector<QPoint> places;
    // Each temporary element is gone before the next is made, so the places come from the running
    // counters and not from which elements exist.
    for (int i = 0; i < 26; ++i)
        places.push_back(TTestElement().pos());
    // Five places to a row, 32 pixels apart: i = 7 is column 2 of row 1, at (96, 64). The 26th
    // element starts over at the first place.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(places[size_t(i)], QPoint(32 + 32 * (i % 5), 32 + 32 * (i / 5))) << i;
    EXPECT_EQ(places[25], QPoint(32, 32));
}

// The ratio applies to the inside of the frame. With height 30, border 3 and one bevel of 1 the
// frame takes 4 on each side: 30 - 8 = 22, times 1.5 is 33, plus 8 gives 41. A bevel of kind
// bvNone takes no room, whatever its width.
TEST(Element, AspectRatioSetsTheWidthFromTheHeight)
{
    struct Case {
        double ratio;
        int height, border, bevelWidth, bevelOuter, width;
    } cases[] = {
        {2.0, 40, 0, 2, bvRaised, 76},  // round(36 * 2) + 4
        {0.5, 45, 0, 1, bvNone, 22},    // 22.5 rounds to even
        {0.5, 47, 0, 1, bvNone, 24},    // 23.5 rounds to even
        {1.5, 30, 3, 1, bvLowered, 41},  // round(22 * 1.5) + 8
        {0.0, 40, 0, 1, bvNone, 99},    // free: width kept
    };
    for (const Case& c : cases) {
        TTestElement e;
        e.Ratio = c.ratio;
        e.BorderWidth = c.border;
        e.BevelWidth = c.bevelWidth;
        e.BevelOuter = c.bevelOuter;
        // 99 is none of the computed widths, so it can remain only where ratio 0 leaves the width
        // free.
        e.resize(99, c.height);
        e.ApplyAspectRatio();
        EXPECT_EQ(e.width(), c.width) << c.ratio << " " << c.height;
        EXPECT_EQ(e.height(), c.height);
    }
}

// The bevel width counts once for each bevel that is not bvNone: border 1 with two bevels of 4
// gives 1 + 4 + 4 = 9.
TEST(Element, BevelExtentCountsTheBorderAndEachBevel)
{
    struct Case {
        int border, bevelWidth, outer, inner, extent;
    } cases[] = {{0, 1, bvNone, bvNone, 0}, {2, 3, bvRaised, bvNone, 5}, {2, 3, bvNone, bvLowered, 5},
                 {1, 4, bvLowered, bvRaised, 9}};
    for (const Case& c : cases) {
        TTestElement e;
        e.BorderWidth = c.border;
        e.BevelWidth = c.bevelWidth;
        e.BevelOuter = c.outer;
        e.BevelInner = c.inner;
        EXPECT_EQ(e.BevelExtent(), c.extent);
    }
}

TEST(Element, NameMatchesSectionPointNameExactly)
{
    TTestElement e;
    e.SetElementName(QStringLiteral("SW1"));
    const QString section = QStringLiteral("MainModul");
    EXPECT_TRUE(e.NameMatches(section, QStringLiteral("MainModul.SW1")));
    // The wrong names differ in the case of the section, of the name or of both, in a missing last
    // letter, and in the missing point.
    for (const char* other : {"mainmodul.SW1", "MainModul.sw1", "MAINMODUL.SW1", "MainModul.SW", "MainModulSW1"})
        EXPECT_FALSE(e.NameMatches(section, QLatin1String(other))) << other;
}

TEST(Element, NumbersToTextAndBack)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {1.5, "1.5"},         {-2.25, "-2.25"},         {1234.5678, "1234.5678"},
        {12345678, "12345678"}, {1.0 / 3, "0.33333333"}, {123456789, "1.2345679E0008"}, {1e-6, "1E-0006"},
        {0.00002, "0.00002"},
    };
    // Eight significant digits are shown: 123456789 becomes 1.2345679 with an exponent of at least
    // four digits, while 12345678 still fits without one. Rounding to eight digits is off by at
    // most 5e-8 of the value, within the 1e-7 allowed; for 0 the tolerance is 0 and the result
    // must be exact.
    for (const Case& c : cases) {
        EXPECT_EQ(TPanelElement::FloatToText(c.value), QLatin1String(c.text)) << c.text;
        // Back to the value within the eight digits shown.
        EXPECT_NEAR(TPanelElement::TextToFloat(QLatin1String(c.text)), c.value, std::abs(c.value) * 1e-7) << c.text;
    }
    struct Back {
        const char* text;
        double value;
    } back[] = {{"1,5", 1.5}, {" 3 ", 3}, {"2e3", 2000}, {"abc", 0}, {"", 0},
                {"nan", 0},   {"inf", 0}, {"-INF", 0},   {"1,5,6", 0}};
    // A comma serves as decimal point and outer blanks are ignored. Text that is no finite number
    // gives 0, including "nan" and "inf", so the NAN written by FloatToText does not read back as
    // such.
    for (const Back& b : back)
        EXPECT_DOUBLE_EQ(TPanelElement::TextToFloat(QLatin1String(b.text)), b.value) << b.text;
    EXPECT_EQ(TPanelElement::FloatToText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
}

// Each call renders the widget anew, so fields changed since the last call show in the result.
QColor pixel(QWidget& w, QPoint at)
{
    return w.grab().toImage().pixelColor(at);
}

TEST(Element, PaintsBevelsBorderAndBackground)
{
    PanelGlobalsGuard guard;
    PanelColour = clYellow;
    TTestElement e;
    // From the edge inwards the frame is one pixel of outer bevel (0), two of border (1 and 2) and
    // one of inner bevel (3); the background starts at 4. The points checked below follow from
    // this.
    e.resize(40, 20);
    e.BevelOuter = bvRaised;
    e.BorderWidth = 2;
    e.BevelInner = bvLowered;
    e.FrameFollowsPanel = false;
    e.Color = clBlue;
    e.HintergrundFarbe = clRed;
    const QImage img = e.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), toQColor(clBtnHighlight));     // raised: light top left
    EXPECT_EQ(img.pixelColor(39, 19), toQColor(clBtnShadow));      // and dark bottom right
    EXPECT_EQ(img.pixelColor(1, 10), toQColor(clBlue));            // border
    EXPECT_EQ(img.pixelColor(3, 3), toQColor(clBtnShadow));        // lowered: dark top left
    EXPECT_EQ(img.pixelColor(20, 10), toQColor(clRed));            // background

    e.FrameFollowsPanel = true;
    EXPECT_EQ(pixel(e, {1, 10}), toQColor(clYellow));
    // Valid only after the grab in the line before, as painting is what takes the panel colour
    // over into Color.
    EXPECT_EQ(e.Color, clYellow);
}

TEST(Element, TransparentPaintsWhatLiesBeneathOnItsDesign)
{
    PanelGlobalsGuard guard;
    QWidget design;
    design.resize(200, 100);
    // Lets the bare design paint its palette colour, which the check at (40, 20) needs.
    design.setAutoFillBackground(true);
    QPalette palette = design.palette();
    palette.setColor(QPalette::Window, Qt::darkGreen);
    design.setPalette(palette);
    TTestElement below(&design);
    below.setGeometry(0, 0, 100, 100);
    below.FrameFollowsPanel = false;
    below.HintergrundFarbe = clRed;
    TTestElement above(&design);
    // It covers x 80 to 139 of the design and `below` ends at 99, so its own columns 0 to 19 lie
    // over `below`. Its point (15, 20) is (95, 60) on the design, and (40, 20) is (120, 60), past
    // the edge of `below`.
    above.setGeometry(80, 40, 60, 40);  // half over `below`, half over the design
    above.BevelOuter = bvRaised;
    above.HintergrundFarbe = clBlue;
    above.SetBisteTransparent(true);
    // Later children of a widget are stacked above earlier ones, so the order of creation decides
    // what lies beneath.
    TTestElement onTop(&design);  // above the transparent one: not beneath it
    onTop.setGeometry(80, 40, 10, 10);
    onTop.HintergrundFarbe = clBlack;
    design.show();

    // Takes the snapshot of what lies beneath at the element's own size, before the element is
    // painted.
    above.GrabBackground();
    EXPECT_EQ(above.TransparentSnapshot().size(), above.size());
    const QImage img = above.grab().toImage();
    EXPECT_EQ(img.pixelColor(15, 20), toQColor(clRed));         // from `below`
    EXPECT_EQ(img.pixelColor(40, 20), QColor(Qt::darkGreen));   // the design itself
    EXPECT_NE(img.pixelColor(0, 0), toQColor(clBtnHighlight));  // no frame
    EXPECT_NE(img.pixelColor(5, 5), toQColor(clBlack));         // not what lies above
}

TEST(Element, DoubleClickOpensTheDialogInEditModeOrWhenAdjustableAtRunTime)
{
    struct Case {
        bool userEdit, atRunTime, opens;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        TTestElement e;
        e.userEdit = c.userEdit;
        e.LaufzeitEinstellbar = c.atRunTime;
        e.show();
        doubleClick(&e, Qt::LeftButton, e.rect().center());
        // Either flag is enough, and with both set the dialog still opens only once.
        EXPECT_EQ(e.Edits, c.opens ? 1 : 0) << c.userEdit << c.atRunTime;
    }
}

TEST(Element, FocusMarkIsARedTriangleTopLeft)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read from the image.
        QPainter p(&img);
        TPanelElement::DrawFocusMark(p);
    }
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::red));
    // The mark keeps clear of the very corner, and (7, 7) lies beyond its slanted side.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(7, 7), QColor(Qt::white));
}

TEST(Element, EveryStoredClassIsKnownAndTheMissingOnesAreUnavailable)
{
    // A registry of its own, so classes that other tests register do not enter the count of 45.
    TClassRegistry<TFP_Element> registry;
    registerFrontPanel(registry);
    EXPECT_EQ(registry.Names().size(), 45);
    // Class names are found regardless of case.
    EXPECT_TRUE(registry.Contains(QStringLiteral("tschalter")));
    for (const QString& name : PanelElementClassNames()) {
        if (registry.IsAvailable(name))
            continue;
        try {
            // A known class that cannot be built must raise UnavailableClass, while a name the
            // registry has never heard of raises UnknownClass below; the two must stay distinct.
            registry.CreateOrThrow(name, 12);
            ADD_FAILURE() << "created";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), StreamError::Kind::UnavailableClass) << name.toStdString();
        }
    }
    try {
        registry.CreateOrThrow(QStringLiteral("TNoSuchElement"), 12);
        ADD_FAILURE() << "created";
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::UnknownClass);
    }
}

} // namespace

namespace {

// An element whose refresh runs a hook, to change other elements from it.
class TRefreshingElement final : public TPanelElement {
    QX_CLASS(TRefreshingElement)

public:
    // Only marks the element as due; Refresh() runs in a later pass.
    void TakeValue() { RefreshLater(); }
    std::function<void()> OnRefresh;
    int Refreshes = 0;

protected:
    void Refresh() override
    {
        ++Refreshes;
        if (OnRefresh)
            OnRefresh();
    }
};

TEST(ElementRefresh, AnElementFreedByAnothersRefreshIsNotRefreshed)
{
    auto first = std::make_unique<TRefreshingElement>();
    auto second = std::make_unique<TRefreshingElement>();
    auto third = std::make_unique<TRefreshingElement>();
    // The hook destroys an element that is itself due while the pass is under way. The pass must
    // neither touch it afterwards nor stop short of the third.
    first->OnRefresh = [&] { second.reset(); };
    first->TakeValue();
    second->TakeValue();
    third->TakeValue();
    TPanelElement::RefreshAll();
    EXPECT_EQ(first->Refreshes, 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third->Refreshes, 1);
}

TEST(ElementRefresh, AnElementMadeDueDuringAPassWaitsForTheNextTick)
{
    TRefreshingElement first, second;
    // The second element becomes due only inside the pass, so RefreshAll() must leave it at 0
    // refreshes; otherwise elements that keep waking each other could hold a pass up without end.
    first.OnRefresh = [&] { second.TakeValue(); };
    first.TakeValue();
    TPanelElement::RefreshAll();
    EXPECT_EQ(first.Refreshes, 1);
    EXPECT_EQ(second.Refreshes, 0);
    // The pass left an element due, so the display rate goes on by itself.
    QTRY_COMPARE_WITH_TIMEOUT(second.Refreshes, 1, 2000);
    // The first element was not marked again, so the later tick passes it over.
    EXPECT_EQ(first.Refreshes, 1);
}

}  // namespace
