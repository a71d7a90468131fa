// The design surface without a mouse: the element list and its order, the
// selection, moves with the edge rules, align, duplicate, delete, pages,
// the element-in-board record and decorations block, state sections.

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/FrontPanel.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QMenu>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Drives the design surface by direct calls, with no window system events. Most tests add elements
// to the fixture's design, select some by index or by a press at a point, run one operation and
// compare bounds, list order, selection count or stream bytes. Elements are made by class name, so
// the suite registers its two test classes before any test runs. Grid size, language and the
// modified flag are globals that outlive a test, so they are set or put back around it. Streams
// are rewound or rebuilt before they are read.
class DesignTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerFrontPanel();
        PanelElementClasses().Register<TTestElement>();
        PanelElementClasses().Register<TStateElement>();
    }
    void SetUp() override
    {
        // The move test counts on this width: its element at x 350 with width 40 ends 10 pixels
        // before the right edge at 400.
        design.resize(400, 300);
        GridSize = 16;
        // The flag is global, so it is cleared here to let a test tell its own change from one
        // left by an earlier test.
        ProjectModified = false;
    }
    // Some tests set the grid to 1, which would switch off snapping for whatever runs next.
    void TearDown() override { GridSize = 16; }

    // A test element at the given bounds.
    TTestElement& add(QRect bounds, TPanelDesign* into = nullptr)
    {
        // The design creates the element and hands back a reference to the base class. The cast
        // throws if the registry made something else, so a wrong class fails at once.
        auto& e = dynamic_cast<TTestElement&>((into ? *into : design).AddElement(TTestElement::StaticClassName()));
        e.SetElementBounds(bounds);
        return e;
    }
    // Gives the elements as addresses in list order, so a reordering can be compared with one
    // expected list.
    std::vector<TFP_Element*> order() const
    {
        std::vector<TFP_Element*> out;
        for (int i = 0; i < design.ElementCount(); ++i)
            out.push_back(&design.Element(i));
        return out;
    }

    // Declared before the design, so it is constructed first and outlives the design when the
    // fixture is torn down.
    PanelGlobalsGuard globals;
    TPanelDesign design;
};

TEST_F(DesignTest, AddElementPutsItOnTheActivePageInEditMode)
{
    // The page is switched before adding, because a new element takes the page that is active at
    // that moment.
    design.ShowPage(2);
    TTestElement& e = add({10, 10, 40, 20});
    EXPECT_EQ(e.FrontplattenNR(), 2);
    EXPECT_EQ(e.OwnerDesign(), &design);
    EXPECT_EQ(e.parentWidget(), &design);
    EXPECT_TRUE(e.userEdit);
    EXPECT_FALSE(e.isEnabled());
    EXPECT_EQ(design.IndexOfElement(&e), 0);
    // A name missing from the class registry throws and gives no null or placeholder element back.
    EXPECT_THROW(design.AddElement(QStringLiteral("TNoSuchElement")), StreamError);
}

TEST_F(DesignTest, ToFrontAndToBackReorderTheSelected)
{
    std::vector<TFP_Element*> e;
    for (int i = 0; i < 4; ++i)
        e.push_back(&add({10 + 50 * i, 10, 40, 20}));
    design.SelectElement(1);
    design.SelectElement(3);
    design.ToFront();
    // The result fits a walk from the last index down: e3 at 3 goes to the end where it already
    // is, then e1 at 1 goes behind it.
    EXPECT_EQ(order(), (std::vector{e[0], e[2], e[3], e[1]}));
    // The z-order numbers follow the list position and count from 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(design.Element(i).ZOrder(), i + 1);
    // The list is indexed as it stands after each move.
    design.ToBack();
    // Walking down again, e1 at index 3 goes to the front and pushes e3 from 2 to 3, an index
    // already passed. So e3 stays last although it is selected.
    EXPECT_EQ(order(), (std::vector{e[1], e[0], e[2], e[3]}));
}

TEST_F(DesignTest, SelectionFramesAndSizeable)
{
    TTestElement& a = add({20, 30, 40, 20});
    TTestElement& b = add({100, 30, 40, 20});
    design.SelectElement(0);
    ASSERT_EQ(design.SelectionCount(), 1);
    // The frame stands 6 pixels out on each side: 20 - 6 = 14, 30 - 6 = 24, 40 + 12 = 52 and 20 +
    // 12 = 32.
    EXPECT_EQ(design.Frame(0).geometry(), QRect(14, 24, 52, 32));
    EXPECT_TRUE(design.Frame(0).Sizeable);
    design.SelectElement(0);  // already selected: nothing added
    design.SelectElement(1);
    EXPECT_EQ(design.SelectionCount(), 2);
    // Resizing is offered for a single selection only, so adding the second element takes it away
    // from the first frame as well.
    EXPECT_FALSE(design.Frame(0).Sizeable);
    EXPECT_FALSE(design.Frame(1).Sizeable);
    design.DeselectElement(&a);
    // Frame indices close up after a deselect: index 0 now belongs to b, which can be resized
    // again as the only one left.
    EXPECT_TRUE(design.Frame(0).Sizeable);
    EXPECT_EQ(&design.SelectedElement(0), &b);
    b.hide();
    design.ClearSelection(-1);
    design.SelectElement(1);  // hidden: not selected
    EXPECT_EQ(design.SelectionCount(), 0);
}

TEST_F(DesignTest, MoveStopsAtTheLeftEdgeAndDropsAMovePastTheRight)
{
    TTestElement& e = add({10, 10, 40, 20});
    design.SelectElement(0);
    // The return value is the offset really applied. From x 10 a step of -30 is cut to -10 so that
    // the element stops at 0, while the vertical part goes through whole.
    EXPECT_EQ(design.MoveSelection(-30, 5), QPoint(-10, 5));
    EXPECT_EQ(design.Frame(0).x(), -6);
    EXPECT_EQ(e.ElementBounds().topLeft(), QPoint(0, 15));
    EXPECT_TRUE(ProjectModified);
    e.SetElementBounds({350, 15, 40, 20});
    // SetElementBounds bypasses the selection, so the frame has to be fitted again before the next
    // move.
    design.Frame(0).FitToElement();
    // 350 + 40 + 20 = 410 passes the width of 400. The horizontal part is dropped whole, not
    // shortened to the 10 pixels still free, and the vertical part still applies.
    EXPECT_EQ(design.MoveSelection(20, 4), QPoint(0, 4));
    EXPECT_EQ(e.ElementBounds().topLeft(), QPoint(350, 19));
    ProjectModified = false;
    // A move by nothing must not mark the project as changed.
    EXPECT_EQ(design.MoveSelection(0, 0), QPoint());
    EXPECT_FALSE(ProjectModified);
}

TEST_F(DesignTest, AlignSeveralTakesTheLastSelectedAndDeselectsAll)
{
    const struct {
        int kind;
        QPoint first, second;  // top left of the two others afterwards
    } cases[] = {
        {0, {70, 10}, {70, 100}},   // left of the reference
        {1, {90, 10}, {80, 100}},   // right edges at 70 + 60
        {2, {10, 50}, {200, 50}},   // top
        {3, {10, 70}, {200, 60}},   // bottom edges at 50 + 40
        {4, {80, 10}, {75, 100}},   // centres at 70 + 30
        {5, {10, 60}, {200, 55}},   // middles at 50 + 20
    };
    for (const auto& c : cases) {
        // Aligning moves the elements, so each case starts from a fresh design with the same three
        // bounds.
        TPanelDesign d;
        d.resize(400, 300);
        TTestElement& a = add({10, 10, 40, 20}, &d);
        TTestElement& b = add({200, 100, 50, 30}, &d);
        TTestElement& ref = add({70, 50, 60, 40}, &d);
        // The order matters: the element selected last, ref, is the reference and must not move
        // itself. For kind 1 its right edge is 70 + 60 = 130, which puts a at 130 - 40 = 90 and b
        // at 130 - 50 = 80.
        for (int i = 0; i < 3; ++i)
            d.SelectElement(i);
        d.AlignSelection(c.kind);
        EXPECT_EQ(a.ElementBounds().topLeft(), c.first) << c.kind;
        EXPECT_EQ(b.ElementBounds().topLeft(), c.second) << c.kind;
        EXPECT_EQ(ref.ElementBounds().topLeft(), QPoint(70, 50)) << c.kind;
        EXPECT_EQ(d.SelectionCount(), 0);
    }
}

TEST_F(DesignTest, AlignOneSnapsToTheGridHalvesToEven)
{
    TTestElement& e = add({24, 40, 40, 20});
    design.SelectElement(0);
    design.AlignSelection(0);  // 24 / 16 = 1.5: to 2
    EXPECT_EQ(e.x(), 32);
    // Unlike aligning several, snapping a single element keeps it selected, so the next calls need
    // no new selection.
    EXPECT_EQ(design.SelectionCount(), 1);
    e.move(40, 40);  // 40 / 16 = 2.5: to 2
    design.AlignSelection(0);
    // Rounding halves up would give 3 grid steps and 48 here. Rounding to even gives 32 for both
    // 24 and 40.
    EXPECT_EQ(e.x(), 32);
    design.AlignSelection(3);  // bottom 60 / 16 = 3.75: 64 - 20
    EXPECT_EQ(e.y(), 44);
    // With a grid of 1 every position is already on the grid, so 41 stays.
    GridSize = 1;
    e.move(41, 41);
    design.AlignSelection(0);
    EXPECT_EQ(e.x(), 41);
}

TEST_F(DesignTest, DuplicateCopiesWithOffsetAndDeleteRemoves)
{
    TTestElement& e = add({20, 30, 40, 20});
    e.SetHint(QStringLiteral("Lamp"));
    e.SetFrontplattenNR(0);
    e.BorderWidth = 2;
    design.SelectElement(0);
    EXPECT_FALSE(design.SelectionIsDecorations());
    design.DuplicateSelection();
    ASSERT_EQ(design.ElementCount(), 2);
    auto& copy = dynamic_cast<TTestElement&>(design.Element(1));
    // The copy lies 4 pixels right and down of the original, so it doesn't hide it. Size, hint,
    // border and page are carried over.
    EXPECT_EQ(copy.ElementBounds(), QRect(24, 34, 40, 20));
    EXPECT_EQ(copy.HintText(), QStringLiteral("Lamp"));
    EXPECT_EQ(copy.BorderWidth, 2);
    EXPECT_EQ(copy.FrontplattenNR(), 0);
    // Neither the original nor the copy stays selected, so the delete below has to select both
    // again.
    EXPECT_EQ(design.SelectionCount(), 0);

    int undo = 0;
    design.OnUndo = [&undo] { ++undo; };
    design.SelectElement(0);
    design.SelectElement(1);
    design.DeleteSelection();
    EXPECT_EQ(design.ElementCount(), 0);
    // Deleting two elements at once asks for one undo step, not one for each element.
    EXPECT_EQ(undo, 1);
    design.DeleteElement(&e);  // no longer there: nothing
}

TEST_F(DesignTest, PagesShowTheirElementsAndMoveToPage)
{
    TTestElement& a = add({10, 10, 40, 20});
    TTestElement& b = add({60, 10, 40, 20});
    design.SelectElement(1);
    design.MoveSelectionToPage(1);
    EXPECT_EQ(b.FrontplattenNR(), 1);
    EXPECT_EQ(design.SelectionCount(), 0);
    // Page 0 is still the active one, so the element vanishes as soon as it is moved to page 1.
    EXPECT_TRUE(b.isHidden());
    design.ShowPage(1);
    EXPECT_TRUE(a.isHidden());
    EXPECT_FALSE(b.isHidden());
    // This point lies inside a, but a is hidden on this page and hidden elements are not hit.
    EXPECT_EQ(design.ElementAt({20, 15}), -1);
    // The left and top edges belong to the element. The index returned counts the whole list, not
    // just the elements of the page shown.
    EXPECT_EQ(design.ElementAt({60, 10}), 1);

    // A nested design shows only with elements of its own.
    auto& nested = dynamic_cast<TPanelDesign&>(design.AddElement(QStringLiteral("TDesign")));
    // Visibility is worked out when a page is shown, so the page is shown again after each change
    // to the nested design.
    design.ShowPage(1);
    EXPECT_TRUE(nested.isHidden());
    add({0, 0, 10, 10}, &nested);
    design.ShowPage(1);
    EXPECT_FALSE(nested.isHidden());
}

TEST_F(DesignTest, PageNameCountsTheTabsInEachLanguage)
{
    const std::uint8_t saved = Language;
    QTabBar tabs;
    tabs.addTab(QStringLiteral("A"));
    design.TabControl = &tabs;
    // Indexed by the language number. The name carries the number of the next page: one tab gives
    // 2, and no tab control at all gives 1.
    const QString expected[] = {QStringLiteral("Frontplatte 2"), QStringLiteral("Front panel 2"),
                                QStringLiteral("Panneau de contrôle 2")};
    for (std::uint8_t lang = 0; lang < 3; ++lang) {
        Language = lang;
        EXPECT_EQ(design.GetPageName(), expected[lang]);
    }
    Language = saved;
    design.TabControl = nullptr;
    EXPECT_EQ(design.GetPageName(), QStringLiteral("Frontplatte 1"));
}

TEST_F(DesignTest, RubberBandSelectsWhatItCovers)
{
    add({50, 50, 40, 20});
    add({150, 50, 40, 20});
    const struct {
        QPoint from, to;
        int selected;
    } cases[] = {
        {{10, 10}, {50, 50}, 0},    // ends exactly on the left and top edge
        {{10, 10}, {51, 51}, 1},    // one pixel of the first
        {{200, 100}, {89, 60}, 2},  // drawn backwards over both
        {{10, 200}, {300, 250}, 0},
    };
    for (const auto& c : cases) {
        // Each case has to start empty, since the count checked below is that of the whole
        // selection.
        design.ClearSelection(-1);
        design.SurfacePress(c.from, false);
        ASSERT_TRUE(design.BandShown());
        // The first element covers x 50 to 89. A band from 200 back to 89 therefore still takes
        // its last pixel column, and the second element too.
        design.SurfaceDrag(c.to);
        design.SurfaceRelease();
        EXPECT_FALSE(design.BandShown());
        EXPECT_EQ(design.SelectionCount(), c.selected) << c.to.x();
    }
}

TEST_F(DesignTest, ShiftPressAddsAndPlainPressReplaces)
{
    add({50, 50, 40, 20});
    add({150, 50, 40, 20});
    design.SurfacePress({60, 60}, false);
    EXPECT_EQ(design.SelectionCount(), 1);
    design.SurfacePress({160, 60}, true);
    EXPECT_EQ(design.SelectionCount(), 2);
    // A press that hits an element selects it and starts no band; only empty surface does.
    EXPECT_FALSE(design.BandShown());
    // A Shift-press on empty surface keeps the selection and starts a band.
    design.SurfacePress({300, 200}, true);
    EXPECT_TRUE(design.BandShown());
    // Released without a drag, the band covers nothing, so both elements stay selected.
    design.SurfaceRelease();
    EXPECT_EQ(design.SelectionCount(), 2);
    // The pressed element is already one of two selected, yet a plain press leaves only that one.
    design.SurfacePress({160, 60}, false);
    EXPECT_EQ(design.SelectionCount(), 1);
    design.SurfacePress({300, 200}, false);
    EXPECT_EQ(design.SelectionCount(), 0);
    design.SurfaceRelease();
}

TEST_F(DesignTest, ElementInBoardRecordAndRestoredZOrder)
{
    TTestElement& a = add({20, 30, 40, 20});
    TTestElement& b = add({60, 70, 40, 20});
    a.SetHint(QStringLiteral("A"));
    design.SelectElement(0);
    ByteStream s;
    StreamWriter w(s);
    // The return value is the element's index in the design, or -1 for one that doesn't belong to
    // it.
    EXPECT_EQ(design.WriteElement(&a, w), 0);
    TTestElement outside;
    EXPECT_EQ(design.WriteElement(&outside, w), -1);
    s.setPosition(0);
    StreamReader r(s);
    // The record written from a is read into b, which takes over its bounds as well: b moves from
    // (60, 70) to (20, 30).
    design.ReadElement(&b, r, 255);
    EXPECT_FALSE(design.IsSelected(&b));
    EXPECT_EQ(b.ElementBounds(), QRect(20, 30, 40, 20));
    EXPECT_EQ(b.HintText(), QStringLiteral("A"));

    a.SetZOrder(2);
    b.SetZOrder(1);
    // Sorts the list by the stored numbers in ascending order, so b with 1 comes before a with 2.
    design.RestoreZOrder();
    EXPECT_EQ(order(), (std::vector<TFP_Element*>{&b, &a}));
}

TEST_F(DesignTest, DecorationsBlockFrameFieldsFromVersion40)
{
    design.BorderWidth = 3;
    design.BevelOuter = bvRaised;
    design.HintergrundFarbe = clRed;
    design.BackgroundFollowsPanel = false;
    ByteStream s;
    StreamWriter w(s);
    design.SaveDecorations(w);
    const QByteArray block = s.data();

    TPanelDesign read;
    ByteStream in(block, false);
    StreamReader r(in);
    // With version 41 the frame fields are read after the count. Saving the result again must give
    // the same bytes.
    read.LoadDecorations(r, 41);
    EXPECT_EQ(read.BorderWidth, 3);
    EXPECT_EQ(read.BevelOuter, bvRaised);
    EXPECT_EQ(read.HintergrundFarbe, clRed);
    EXPECT_FALSE(read.BackgroundFollowsPanel);
    ByteStream again;
    StreamWriter w2(again);
    read.SaveDecorations(w2);
    EXPECT_EQ(again.data(), block);

    TPanelDesign old;
    ByteStream in39(block, false);
    StreamReader r39(in39);
    // The same bytes read as version 39: reading stops after the count, and the frame fields keep
    // their defaults.
    old.LoadDecorations(r39, 39);
    ByteStream count;
    // Writing one integer measures its length, so the expected position doesn't depend on a number
    // written down here.
    StreamWriter(count).writeInteger(0);
    EXPECT_EQ(in39.position(), count.data().size());  // the count alone
    EXPECT_EQ(old.BorderWidth, 0);
}

TEST_F(DesignTest, DecorationsBlockRejectsOtherClasses)
{
    const struct {
        QString name;
        // A class can be registered and still be refused, because only decorations may stand in
        // this block. Such a class gives another error kind than an unknown name.
        StreamError::Kind kind;
    } cases[] = {
        {TTestElement::StaticClassName(), StreamError::Kind::BadValue},
        {QStringLiteral("TNoSuchElement"), StreamError::Kind::UnknownClass},
    };
    for (const auto& c : cases) {
        ByteStream s;
        StreamWriter w(s);
        // A block that announces one element and then names its class. The reader has to stop at
        // the name, before anything is added to the design.
        w.writeInteger(1);
        w.writeString(c.name);
        s.setPosition(0);
        StreamReader r(s);
        try {
            design.LoadDecorations(r, 41);
            ADD_FAILURE() << "read";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
        EXPECT_EQ(design.ElementCount(), 0);
    }
}

TEST_F(DesignTest, StateSectionsNestMacroDesigns)
{
    design.SetElementName(QStringLiteral("Panel"));
    auto& top = dynamic_cast<TStateElement&>(design.AddElement(TStateElement::StaticClassName()));
    top.SetElementName(QStringLiteral("T1"));
    top.Value = 5;
    auto& nested = dynamic_cast<TPanelDesign&>(design.AddElement(QStringLiteral("TDesign")));
    nested.SetElementName(QStringLiteral("Makro: FILTER"));
    auto& inner = dynamic_cast<TStateElement&>(nested.AddElement(TStateElement::StaticClassName()));
    inner.SetElementName(QStringLiteral("T2"));
    inner.Value = 7;

    IniFile ini;
    design.SaveState(ini, QStringLiteral("MainModul"));
    // A section name is the caller's prefix, the design's name and the element's name joined by
    // dots. Each nested design adds its own name in between.
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainModul.Panel.T1"), QStringLiteral("Value"), 0), 5);
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainModul.Panel.Makro: FILTER.T2"), QStringLiteral("Value"), 0), 7);
    EXPECT_TRUE(design.NameMatches(QStringLiteral("MainModul"), QStringLiteral("MainModul.Panel.Makro: FILTER.T2")));
    // T2 exists only inside the nested design, so the path without that level doesn't match.
    EXPECT_FALSE(design.NameMatches(QStringLiteral("MainModul"), QStringLiteral("MainModul.Panel.T2")));

    top.Value = 0;
    inner.Value = 0;
    ini.deleteKey(QStringLiteral("MainModul.Panel.Makro: FILTER.T2"), QStringLiteral("Value"));
    // One value missing deep in the nesting fails the whole call, and T1 keeps 0 although its own
    // value is there.
    EXPECT_FALSE(design.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(top.Value, 0);
    // Called on its own, the nested design needs the outer design's name in the prefix to arrive
    // at the same section.
    EXPECT_TRUE(nested.LoadState(ini, QStringLiteral("MainModul.Panel"), true) == false);
    // 9 differs from the 7 saved before, so the value checked below can only come from this entry.
    ini.writeInteger(QStringLiteral("MainModul.Panel.Makro: FILTER.T2"), QStringLiteral("Value"), 9);
    EXPECT_TRUE(design.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(top.Value, 5);
    EXPECT_EQ(inner.Value, 9);
}

TEST_F(DesignTest, KeysAndResetsReachNestedElements)
{
    auto& nested = dynamic_cast<TPanelDesign&>(design.AddElement(QStringLiteral("TDesign")));
    auto& inner = dynamic_cast<TTestElement&>(nested.AddElement(TTestElement::StaticClassName()));
    // The element owns its hotkeys through unique pointers; the reference stays valid while the
    // element keeps the entry.
    THotkey& key = *inner.Hotkeys.emplace_back(std::make_unique<THotkey>());
    key.Key = 'A';
    int pressed = 0, released = 0;
    key.OnHotkeyDown = [&pressed](THotkey&) { ++pressed; };
    key.OnHotkeyUp = [&released](THotkey&) { ++released; };
    // The key is given to the outer design only. The counts of 1 show that it gets through to the
    // nested element, and just once.
    design.HandleKeyDown('A', 0);
    design.HandleKeyUp('A', 0);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
}

TEST_F(DesignTest, GetElementsBoundsClearsTheSelection)
{
    EXPECT_EQ(design.GetElementsBounds(), TRect());
    add({10, 20, 30, 40});
    add({100, 5, 10, 10});
    design.SelectElement(0);
    // The rectangle holds edges, not a size: right is 100 + 10 = 110 from the second element,
    // bottom is 20 + 40 = 60 from the first.
    EXPECT_EQ(design.GetElementsBounds(), (TRect{10, 5, 110, 60}));
    EXPECT_EQ(design.SelectionCount(), 0);
}

TEST_F(DesignTest, HoverHintNamesTheElementUnderThePointer)
{
    TTestElement& e = add({50, 50, 40, 20});
    e.SetHint(QStringLiteral("Pumpe"));
    e.SetElementName(QStringLiteral("S1"));
    add({150, 50, 40, 20});  // neither hint nor name
    QStringList shown;
    design.OnHint = [&shown](const QString& text) { shown << text; };
    for (QPoint at : {QPoint(60, 60), QPoint(160, 60), QPoint(300, 200)})
        design.HoverAt(at);
    // Hint and name are joined by a space. An element with neither and the empty surface both
    // report an empty text, which clears what was shown before.
    EXPECT_EQ(shown, (QStringList{"Pumpe S1", QString(), QString()}));
    // Nothing while a frame is moved.
    design.SelectElement(0);
    design.StartMove();
    EXPECT_TRUE(design.HoverHint({60, 60}).isEmpty());
    design.EndMove();
    EXPECT_EQ(design.HoverHint({60, 60}), QStringLiteral("Pumpe S1"));
}

TEST_F(DesignTest, TransparencyRefreshShowsWhatLiesBeneathNow)
{
    TTestElement& below = add({10, 10, 100, 60});
    // With following the panel switched off, the element paints its own colour, which the
    // snapshots can then be checked against.
    below.FrameFollowsPanel = false;
    below.BackgroundFollowsPanel = false;
    below.HintergrundFarbe = clRed;
    TTestElement& lower = add({20, 20, 60, 40});
    TTestElement& upper = add({30, 30, 20, 10});
    TTestElement& elsewhere = add({200, 20, 20, 10});
    for (TTestElement* t : {&lower, &upper, &elsewhere})
        t->SetBisteTransparent(true);
    elsewhere.SetFrontplattenNR(1);
    design.ShowPage(0);
    design.show();
    design.SelectElement(1);
    design.RefreshOnMove = true;
    int hidden = 0;
    // Counts the empty texts, that is how often the hint is taken away. One refresh does it once.
    design.OnHint = [&hidden](const QString& text) { hidden += text.isEmpty(); };
    design.RefreshTransparency();
    EXPECT_FALSE(design.RefreshOnMove);
    EXPECT_EQ(hidden, 1);
    // Pixel (5, 5) of upper lies at (35, 35) on the design, over both lower and below. Lower is
    // transparent too, so the red of below has to show through it.
    EXPECT_EQ(upper.TransparentSnapshot().toImage().pixelColor(5, 5), QColor(Qt::red));
    below.HintergrundFarbe = clBlue;
    design.RefreshTransparency();
    EXPECT_EQ(lower.TransparentSnapshot().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(upper.TransparentSnapshot().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_FALSE(lower.isHidden());  // selected
    EXPECT_FALSE(upper.isHidden());
    EXPECT_TRUE(elsewhere.isHidden());  // another page
}

TEST_F(DesignTest, GridLinesContinueAcrossFramesAndNestedDesigns)
{
    GridSize = 16;
    add({20, 30, 40, 20});
    design.SelectElement(0);
    // The frame lies at (14, 24): its grid starts 14 and 8 pixels before it.
    EXPECT_EQ(TPanelDesign::GridOrigin(design.Frame(0)), QPoint(-14, -8));
    auto& nested = dynamic_cast<TPanelDesign&>(design.AddElement(QStringLiteral("TDesign")));
    nested.move(40, 20);
    QWidget inner(&nested);
    inner.move(5, 3);
    // The offsets add up through the parents: nested at (40, 20) lies 8 and 4 pixels past a grid
    // line, and inner another 5 and 3. So its grid starts 13 and 7 pixels before it.
    EXPECT_EQ(TPanelDesign::GridOrigin(inner), QPoint(-5 - 8, -3 - 4));
    GridSize = 1;
    // A grid of 1 has no lines to continue, so the origin is zero.
    EXPECT_EQ(TPanelDesign::GridOrigin(inner), QPoint());
}

TEST_F(DesignTest, ANestedDesignIsSelectedAndMovedAsOneBlock)
{
    auto& nested = dynamic_cast<TPanelDesign&>(design.AddElement(QStringLiteral("TDesign")));
    nested.SetElementName(QStringLiteral("Makro: FILTER"));
    TTestElement& inner = add({10, 10, 40, 20}, &nested);
    nested.setGeometry(100, 80, 80, 60);
    // Showing the page again makes the nested design visible, now that it has an element of its
    // own.
    design.ShowPage(0);
    EXPECT_FALSE(nested.isEnabled());  // edit mode: its elements are not reached
    // The point lies over inner as well, at (20, 20) within the nested design, yet the nested
    // design is what gets selected.
    design.SurfacePress({120, 100}, false);
    design.SurfaceRelease();
    ASSERT_EQ(design.SelectionCount(), 1);
    EXPECT_EQ(&design.SelectedElement(0), &nested);
    design.MoveSelection(16, 16);
    EXPECT_EQ(nested.pos(), QPoint(116, 96));
    // Positions are relative to the parent, so inner moves along on screen while its own
    // coordinates stay the same.
    EXPECT_EQ(inner.pos(), QPoint(10, 10));
    // Neither properties nor delete for a design; a hidden one is not hit.
    std::unique_ptr<QMenu> menu = design.CreatePopupMenu();
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    EXPECT_FALSE(design.SelectionIsDecorations());
    design.ClearSelection(-1);
    nested.SetisVisible(false);
    EXPECT_EQ(design.ElementAt({120, 100}), -1);
}

} // namespace
