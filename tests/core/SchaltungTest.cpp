// The board: zoom and mapping, selection, order, deletion, settings applied
// to several objects, renumbering and naming, the text and placing modes,
// hints, cursors and auto-scroll.

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A component with a dialog and one setting of its own; the dialog is a
// function the test sets.
class TEditable : public TGrundBT {
    QX_CLASS(TEditable)

public:
    // Two inputs and one output give a placed instance three stubs, the figure the stub counts
    // below build on.
    TEditable()
    {
        SetInputCount(2);
        SetOutputCount(1);
        SetTypePrefix(QStringLiteral("ED"));
        HasDialog = true;
    }
    // Without a function set the answer is mrCancel, so a test that sets no Dialog sees an edit
    // without effect instead of a call through an empty std::function, which would throw.
    int EditProperties() override { return Dialog ? Dialog(*this) : mrCancel; }
    // Setting follows the base class's data, and ReadFromStream takes the two in the same order.
    // TMacroLike adds its string after these, so a change of order has to be made on both sides or
    // the fields behind it are read from the wrong place.
    void WriteToStream(StreamWriter& w) override
    {
        TGrundBT::WriteToStream(w);
        w.writeInteger(Setting);
    }
    void ReadFromStream(StreamReader& r, int fileVersion) override
    {
        TGrundBT::ReadFromStream(r, fileVersion);
        Setting = r.readInteger();
    }
    QString GetTypeName() const override { return QStringLiteral("Editable"); }
    // What it holds outside its data goes before another's settings come.
    void ReleaseBeforeSettingsCopy() override { SettingWhenReleased = Setting; }
    bool EditAfterPlacing() const override { return EditWhenPlaced; }

    int Setting = 0;
    // Starts at -1, a value Setting does not take in these tests, so that a component whose
    // ReleaseBeforeSettingsCopy was not called can be told from one released while Setting was
    // still 0.
    int SettingWhenReleased = -1;
    bool EditWhenPlaced = false;
    std::function<int(TEditable&)> Dialog;
};

// Adds nothing but a class identity of its own. An instance is still a TEditable to C++, which
// lets CanEditSelectionWantsOneClass show that the board compares the exact class and not a common
// base.
class TOtherEditable : public TEditable {
    QX_CLASS(TOtherEditable)
};

// Stands for a macro: its data holds an inner circuit (here: Inner) that
// must never be copied onto another macro; only the name is shared.
class TMacroLike : public TEditable {
    QX_CLASS(TMacroLike)

public:
    bool IsMacro() const override { return true; }
    void WriteToStream(StreamWriter& w) override
    {
        TEditable::WriteToStream(w);
        w.writeString(Inner);
    }
    void ReadFromStream(StreamReader& r, int fileVersion) override
    {
        TEditable::ReadFromStream(r, fileVersion);
        Inner = r.readString();
    }
    // Replaces the inherited copy entirely: neither Setting nor Inner travels, just MacroName. The
    // cast is unchecked and needs a TMacroLike target, which holds as long as settings pass
    // between selected objects of one class.
    void CopySettingsTo(TBauteil& target) override
    {
        static_cast<TMacroLike&>(target).MacroName = MacroName;
    }
    QString Inner;
    QString MacroName;
};

// Gives each test a fresh board in select mode whose pixels and units coincide, so mouse positions
// can be written as board coordinates. Tests that set another zoom have to convert with
// BoardToScreen and ScreenToBoard. drive is built from board and is therefore declared after it.
class Board : public testing::Test {
protected:
    Board()
    {
        board.Editor().HiddenClientSize = QSize(800, 600);
        board.SetMode(TBoardMode::Select);
        // BoardZoom shows 80 pixels for 254 units at zoom 5, which is 16 pixels per unit of zoom;
        // 16 x 15.875 = 254 makes the scale 1:1.
        board.SetZoom(15.875);  // a pixel is a board unit
    }

    TPlatine board;
    BoardDriver drive{board};
};

// --------------------------------------------------------------- zoom

TEST(BoardZoom, ClampsAndSizesThePaintBox)
{
    // The zoom is kept within 0.5 to 20, and the box's side is the board's 20000 units scaled and
    // cut down to a whole pixel: at 20 there are 320 pixels per 254 units, and 20000 x 320 / 254 =
    // 25196.9 gives 25196. At 1 the same sum gives 1259.8, hence 1259.
    struct Case {
        double zoom, stored;
        int pixels;
    } cases[] = {{30, 20, 25196}, {0.2, 0.5, 629}, {5, 5, 6299}, {1, 1, 1259}};
    TPlatine board;
    EXPECT_EQ(board.Zoom(), 5.0);
    EXPECT_EQ(board.PaintBoxSize(), QSize(6299, 6299));
    for (const Case& c : cases) {
        board.SetZoom(c.zoom);
        EXPECT_EQ(board.Zoom(), c.stored);
        EXPECT_EQ(board.PaintBoxSize(), QSize(c.pixels, c.pixels));
    }
    board.SetZoom(5);
    EXPECT_EQ(board.PixelsPer254(), 80);
    EXPECT_EQ(board.BoardToScreen(QPoint(254, 508)), QPoint(80, 160));
    // 161 x 254 / 80 is 511.2, and the result is a whole unit. At this zoom a pixel covers about
    // 3.2 units, so a trip through pixels loses precision, which is why the tests below compare
    // positions with a tolerance.
    EXPECT_EQ(board.ScreenToBoard(QPoint(80, 161)), QPoint(254, 511));
    EXPECT_EQ(board.Mapping().map(QPointF(254, 0)), QPointF(80, 0));
}

// OnChange counts the zoom operations: ZoomInAt, ZoomOutAt, ZoomAll and ZoomToFit raise it once
// each, which makes the final 4. SetZoom and SetScroll, called after the handler is set, do not
// raise it, as the count of 1 after ZoomInAt shows.
TEST_F(Board, ZoomOperationsBringTheirPointToTheCentre)
{
    int changes = 0;
    board.Editor().OnChange = [&](TPlatine&) { ++changes; };
    board.SetZoom(5);
    board.SetScroll(QPoint(1000, 1000));
    const QPoint pixel(1200, 1100);
    const QPoint b = board.ScreenToBoard(pixel);
    board.ZoomInAt(pixel);
    EXPECT_DOUBLE_EQ(board.Zoom(), 7.0);
    EXPECT_EQ(changes, 1);
    const QPoint centre = board.Scroll() + QPoint(400, 300);
    EXPECT_LE((board.ScreenToBoard(centre) - b).manhattanLength(), 8);
    board.ZoomOutAt(centre);
    EXPECT_DOUBLE_EQ(board.Zoom(), 5.0);

    // All: the whole board in the view, scrolled home.
    board.ZoomAll();
    EXPECT_DOUBLE_EQ(board.Zoom(), 0.5);  // 600 x 15 / 20000 = 0.45, clamped
    EXPECT_EQ(board.Scroll(), QPoint(0, 0));

    // Fit: the objects fill the view less 30 pixels.
    drive.Place<TTestAnd>(4000, 4000);
    drive.Place<TTestAnd>(5000, 4400);
    board.ZoomToFit(false);
    // The width decides here: 1236 units go into 770 pixels, while the 536 units of height take
    // about 334 of the 600. So the width is bounded from both sides and the height is checked just
    // through the centre.
    const TRect u = board.GetObjectsRect(false);  // 3932..5168 x 3992..4528
    const QRect px = board.BoardToScreen(u);
    EXPECT_LE(px.width(), 800 - 30 + 2);
    EXPECT_GE(px.width(), 800 - 30 - 12);
    EXPECT_LE(std::abs(px.center().x() - (board.Scroll().x() + 400)), 2);
    EXPECT_LE(std::abs(px.center().y() - (board.Scroll().y() + 300)), 2);
    EXPECT_EQ(changes, 4);
}

TEST_F(Board, ZoomRectangleAndWheel)
{
    TestBoardView view;
    board.SetView(&view);
    board.SetZoom(5);
    board.SetMode(TBoardMode::Zoom);
    EXPECT_EQ(view.Cursor, TBoardCursor::Zoom);

    // A band 4 pixels wide zooms in by 1.4 around the click instead.
    const QPoint at(300, 200);
    board.MouseDown(Qt::LeftButton, {}, at);
    board.MouseMove({}, at + QPoint(4, 40));
    board.MouseUp(Qt::LeftButton, {}, at + QPoint(4, 40));
    EXPECT_DOUBLE_EQ(board.Zoom(), 7.0);
    EXPECT_FALSE(board.Editor().RubberBandActive());
    EXPECT_EQ(view.OverlayInk(), 0);

    // A band of 400 x 300 pixels fills the 800 x 600 view.
    board.MouseDown(Qt::LeftButton, {}, at);
    board.MouseMove({}, at + QPoint(400, 300));
    EXPECT_GT(view.OverlayInk(), 0);
    // Taken before the release, while the old mapping still holds; after it the same pixel stands
    // for another board point. The band is half the view in both directions, so the zoom doubles
    // from 7 to 14.
    const QPoint centre = board.ScreenToBoard(at + QPoint(200, 150));
    board.MouseUp(Qt::LeftButton, {}, at + QPoint(400, 300));
    EXPECT_NEAR(board.Zoom(), 7.0 * 2, 0.1);
    EXPECT_EQ(view.OverlayInk(), 0);
    EXPECT_LE((board.ScreenToBoard(board.Scroll() + QPoint(400, 300)) - centre).manhattanLength(), 4);

    // The wheel keeps the point under the cursor and moves the cursor along.
    board.SetZoom(5);
    board.SetScroll(QPoint(500, 500));
    view.Mouse = QPoint(900, 700);
    const QPoint under = board.ScreenToBoard(*view.Mouse);
    board.ZoomStep(true);
    EXPECT_DOUBLE_EQ(board.Zoom(), 5.5);
    EXPECT_LE((board.ScreenToBoard(*view.Mouse) - under).manhattanLength(), 4);
    // The view is a local and goes before the fixture's board, so it is detached first; the same
    // holds for the other tests that attach one to this board.
    board.SetView(nullptr);
}

// ---------------------------------------------------------- selection

TEST_F(Board, AClickSelectsTheLastHitObjectShiftTogglesAll)
{
    TTestAnd& a = drive.Place<TTestAnd>(1000, 1000);
    TTestAnd& b = drive.Place<TTestAnd>(1040, 1040);  // overlaps a
    // The point lies in both gates. b was inserted later and stands later in the list, so the
    // plain click takes it.
    drive.Click(QPoint(1070, 1070));
    EXPECT_FALSE(a.GetSelected());
    EXPECT_TRUE(b.GetSelected());
    EXPECT_EQ(board.SelectedObject(), &b);
    EXPECT_TRUE(board.OneComponentSelected());
    EXPECT_FALSE(board.MacroSelected());

    // With Shift each hit object flips its state, not the last one alone: a goes from off to on, b
    // from on to off.
    drive.Click(QPoint(1070, 1070), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(a.GetSelected());
    EXPECT_FALSE(b.GetSelected());

    // A click on empty board deselects; a band selects what it meets.
    drive.Click(QPoint(3000, 3000));
    EXPECT_FALSE(board.HasSelection());
    // The band runs from 900 to 1010 in both directions. It meets a, which begins at 1000, and
    // stops short of b at 1040, so touching is enough and a need not lie inside.
    drive.Drag(QPoint(900, 900), {QPoint(1010, 1010)});
    EXPECT_TRUE(a.GetSelected());
    EXPECT_FALSE(b.GetSelected());
    EXPECT_EQ(board.SelectedCount(), 1);
    EXPECT_TRUE(board.HasSelection());
}

// Stubs are objects of the board too, and one of them lies under this click. The selection still
// goes to the component, and deleting that takes its stubs with it, which leaves the list empty.
TEST_F(Board, ARightClickOnAPinTipSelectsItsComponent)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    int popups = 0;
    board.Editor().OnPopupRequest = [&](TPlatine&) { ++popups; };
    drive.Click(QPoint(1140, 1060), Qt::RightButton);  // the output's stub lies there
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(board.SelectedObject(), &gate);
    board.DeleteSelected();
    EXPECT_EQ(board.ObjectCount(), 0);
}

TEST_F(Board, OrderOfTheList)
{
    auto label = [&](const char* text) -> TText& {
        auto t = std::make_unique<TText>();
        t->SetText(QString::fromLatin1(text));
        return board.Insert(std::move(t));
    };
    label("A");
    TText& b = label("B");
    label("C");
    TText& d = label("D");
    auto order = [&] {
        QString s;
        for (const auto& o : board.Objects())
            s += static_cast<TText*>(o.get())->Text();
        return s;
    };
    board.SelectObject(&b, true);
    board.SelectObject(&d, true);
    // The result is that of moving the selected labels to the start one after the other: ABCD
    // becomes BACD with B, then DBAC with D. Their mutual order is thereby reversed.
    board.SendSelectionToBack();
    EXPECT_EQ(order(), QStringLiteral("DBAC"));

    while (board.ObjectCount() > 0)
        board.RemoveObject(board.Object(0));
    TText& a2 = label("A");
    label("B");
    TText& c2 = label("C");
    label("D");
    board.SelectAll(true);
    board.SelectObject(&a2, false);
    board.SelectObject(&c2, false);
    // Here the mutual order is kept, as when moving to the end one by one: ABCD becomes ACDB with
    // B, then ACBD with D.
    board.BringSelectionToFront();
    EXPECT_EQ(order(), QStringLiteral("ACBD"));
}

TEST_F(Board, CanEditSelectionWantsOneClass)
{
    TEditable& e1 = drive.Place<TEditable>(1000, 1000);
    TEditable& e2 = drive.Place<TEditable>(2000, 1000);
    TOtherEditable& other = drive.Place<TOtherEditable>(3000, 1000);
    TTestAnd& plain = drive.Place<TTestAnd>(4000, 1000);
    board.AddDrawnWire(QPoint(100, 100), QPoint(300, 100));
    TSegment* wire = drive.Wires().front();

    EXPECT_FALSE(board.CanEditSelection());
    board.SelectObject(&plain, true);
    EXPECT_FALSE(board.CanEditSelection());  // no dialog
    board.SelectAll(false);
    board.SelectObject(&e1, true);
    EXPECT_TRUE(board.CanEditSelection());
    board.SelectObject(&e2, true);
    // The wire is selected but counts for nothing here: SelectedCount stays at 2, and the two
    // editables can still be edited together.
    board.SelectObject(wire, true);
    EXPECT_TRUE(board.CanEditSelection());
    EXPECT_EQ(board.SelectedCount(), 2);
    board.SelectObject(&other, true);
    EXPECT_FALSE(board.CanEditSelection());
}

// ------------------------------------------------------------- editing

TEST_F(Board, SettingsGoToTheOtherSelectedObjectsOfTheClass)
{
    RecordingMessages messages;
    TEditable& first = drive.Place<TEditable>(1000, 1000);
    TEditable& second = drive.Place<TEditable>(2000, 1000);
    TEditable& unselected = drive.Place<TEditable>(3000, 1000);
    first.Dialog = [](TEditable& self) {
        self.Setting = 7;
        self.SetInputCount(3);
        return int(mrOk);
    };
    board.SelectObject(&first, true);
    board.SelectObject(&second, true);

    // The question comes up inside EditSelection once the dialog has returned mrOk, so its answer
    // has to be queued beforehand.
    messages.queueAnswer(Msg::Yes);
    board.EditSelection();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, Translate(QStringLiteral("Eigenschaften")));
    EXPECT_EQ(messages.entries()[0].text, Translate(QStringLiteral("Sämtliche Eigenschaften für gewählte Objekte übernehmen?")));
    EXPECT_EQ(messages.entries()[0].buttons, Msg::YesNo);
    EXPECT_EQ(second.Setting, 7);
    EXPECT_EQ(second.SettingWhenReleased, 0);  // released before the copy
    EXPECT_EQ(first.SettingWhenReleased, -1);
    EXPECT_EQ(second.InputCount(), 3);
    EXPECT_EQ(second.X, 2000);  // keeps its place
    // The third input did not exist before the copy. Its place, 40 units left of 2000, shows that
    // the pins were laid out from second's own position and not from first's at 1000.
    EXPECT_EQ(second.Input(2).X, 1960);
    EXPECT_EQ(unselected.Setting, 0);
    // Every pin of both has a stub at its connection point.
    for (TEditable* e : {&first, &second})
        for (const TBauteilPin& p : e->Inputs()) {
            ASSERT_NE(p.Stub, nullptr);
            EXPECT_EQ(board.IndexOf(p.Stub) >= 0, true);
            EXPECT_EQ(p.Stub->StubPoint(), QPoint(p.X, p.Y));
        }
    // Three inputs and an output for each of the two changed components, two inputs and an output
    // for the unselected one; stubs of the earlier pins must not stay behind.
    EXPECT_EQ(drive.Stubs().size(), 4u + 4u + 3u);

    // No: only the edited object changes. Cancel: nobody is asked.
    first.Dialog = [](TEditable& self) {
        self.Setting = 9;
        return int(mrOk);
    };
    messages.queueAnswer(Msg::No);
    board.EditSelection();
    EXPECT_EQ(first.Setting, 9);
    EXPECT_EQ(second.Setting, 7);
    first.Dialog = [](TEditable&) { return int(mrCancel); };
    board.EditSelection();
    EXPECT_EQ(messages.entries().size(), 2u);
}

// All three end up with three inputs, whatever their wiring. Connected has to follow the wires on
// the board: copied from first along with the settings, it would also mark second's upper input;
// cleared for the new pins, it would be lost on third's.
TEST_F(Board, CopiedSettingsWithOtherPinsMarkOnlyTheWiredPins)
{
    RecordingMessages messages;
    TEditable& first = drive.Place<TEditable>(1000, 1000);
    TEditable& second = drive.Place<TEditable>(2000, 1000);
    TEditable& third = drive.Place<TEditable>(3000, 1000);
    // A wire to the upper input of the first and of the third.
    const auto wireTo = [this](const TBauteilPin& pin, int dx) {
        board.AddDrawnWire(QPoint(pin.X + dx, pin.Y), QPoint(pin.X, pin.Y));
    };
    wireTo(first.Input(0), -200);
    wireTo(third.Input(0), -200);
    ASSERT_TRUE(first.Input(0).Connected);
    ASSERT_TRUE(third.Input(0).Connected);
    first.Dialog = [](TEditable& self) {
        self.SetInputCount(3);
        return int(mrOk);
    };
    for (TEditable* e : {&first, &second, &third})
        board.SelectObject(e, true);
    messages.queueAnswer(Msg::Yes);
    board.EditSelection();
    for (TEditable* e : {&first, &second, &third}) {
        ASSERT_EQ(e->InputCount(), 3);
        for (const TBauteilPin* p : {&e->Input(0), &e->Input(1), &e->Input(2), &e->Output(0)})
            EXPECT_EQ(p->Connected, p == &first.Input(0) || p == &third.Input(0))
                << e->X << " " << p->Name().toStdString();
    }
}

TEST_F(Board, ApplyingAMacrosSettingsCopiesOnlyWhatItShares)
{
    RecordingMessages messages;
    TMacroLike& m1 = drive.Place<TMacroLike>(1000, 1000);
    TMacroLike& m2 = drive.Place<TMacroLike>(2000, 1000);
    m1.Inner = QStringLiteral("first circuit");
    m2.Inner = QStringLiteral("second circuit");
    m1.Dialog = [](TEditable& self) {
        static_cast<TMacroLike&>(self).MacroName = QStringLiteral("FILTER");
        return int(mrOk);
    };
    board.SelectAll(true);
    EXPECT_TRUE(board.MacroSelected() == false);  // two of them
    messages.queueAnswer(Msg::Yes);
    board.EditSelection();
    EXPECT_EQ(m2.MacroName, QStringLiteral("FILTER"));
    EXPECT_EQ(m2.Inner, QStringLiteral("second circuit"));
}

TEST_F(Board, DeletingAComponentLeavesNoPinPointingAtIt)
{
    TTestConst& source = drive.Place<TTestConst>(1000, 1000);
    TTestInverter& reader = drive.Place<TTestInverter>(2000, 1000);
    TTestConst& other = drive.Place<TTestConst>(1000, 2000);
    TSegment& net = board.AddWire(QPoint(1140, 1040), QPoint(1960, 1040));
    // As a run leaves them: the reader's input bound to the source, the two
    // sources wired together, the wire driven by the source.
    reader.Input(0).Source = &source.Output(0);
    TWiredNet::Join({&source.Output(0), &other.Output(0)});
    net.Driver = &source.Output(0);
    // A retired pin of the source is still reachable too.
    TBauteilPin* retired = &source.Output(0);
    // Changing the count gives the source new output pins. retired was taken before that and is
    // bound to the reader again, so the deletion has to clear references to the earlier pin as
    // well as to the current ones.
    source.SetOutputCount(2);
    reader.Input(0).Source = retired;

    std::vector<TIOBauteil*> removed;
    board.OnEntferneBauteil = [&](TPlatine&, TIOBauteil& c) { removed.push_back(&c); };
    board.SelectObject(&source, true);
    board.DeleteSelected();
    // Destroying a board reports its components too, and the fixture's board outlives the local
    // vector, so the handler is taken off before the test ends.
    board.OnEntferneBauteil = nullptr;
    EXPECT_EQ(removed, std::vector<TIOBauteil*>{&source});
    EXPECT_EQ(reader.Input(0).Source, nullptr);
    ASSERT_TRUE(other.Output(0).Wired);
    EXPECT_EQ(other.Output(0).Wired->Outputs(), std::vector<TBauteilPin*>{&other.Output(0)});
    EXPECT_EQ(net.Driver, nullptr);
    EXPECT_EQ(drive.Stubs().size(), 3u);  // the reader's two and the other source's one
    EXPECT_EQ(other.Number(), 1);         // renumbered
}

TEST_F(Board, MirrorTurnsOnlyTheFirstSelectedComponent)
{
    TTestAnd& a = drive.Place<TTestAnd>(1000, 1000);
    TTestAnd& b = drive.Place<TTestAnd>(2000, 1000);
    board.AddDrawnWire(QPoint(800, 1040), QPoint(960, 1040));
    ASSERT_TRUE(a.Input(0).Connected);
    board.SelectAll(true);
    // SelectAll takes in the drawn wire as well; without it just the two gates are selected, and a
    // is the first of them.
    board.SelectObject(drive.Wires().front(), false);
    board.MirrorSelection();
    EXPECT_TRUE(a.Mirrored());
    EXPECT_FALSE(b.Mirrored());
    // The inputs move away from (960, 1040), where the wire ends, so the connection is gone. The
    // stubs of both gates are checked below, since b's must stay on their pins though it does not
    // turn.
    EXPECT_FALSE(a.Input(0).Connected);
    for (TSegment* s : drive.Stubs())
        EXPECT_EQ(s->StubPoint(), QPoint(s->Pin()->X, s->Pin()->Y));
}

TEST_F(Board, NumbersNamesAndDdeItemsFollowTheList)
{
    // Takes the board's name (a DDE server's name) and hears of changes.
    struct Server : TTestAnd {
        Server() { WantsBoardName = true; }
        void BoardNamed(const QString& name) override { DdeName = name; }
        void BoardComponentsChanged() override { ++Creates; }
        QString DdeName;
        int Creates = 0;
    };
    // Names its number in its window's caption.
    struct Analyser : TTestAnd {
        void Renumbered() override { Caption = Number(); }
        int Caption = 0;
    };
    TTestAnd& g1 = drive.Place<TTestAnd>(1000, 1000);
    TTestAnd& g2 = drive.Place<TTestAnd>(2000, 1000);
    TTestAnd& g3 = drive.Place<TTestAnd>(3000, 1000);
    TTestElement element;
    g3.SetFPElement(&element);
    EXPECT_EQ(g1.Number(), 1);
    EXPECT_EQ(g3.Number(), 3);

    board.RemoveObject(&g2);
    // With g2 gone the numbers close up, and g3's new number reaches the bound element as the type
    // prefix followed by the number, AND2.
    EXPECT_EQ(g3.Number(), 2);
    EXPECT_EQ(element.Name, QStringLiteral("AND2"));

    // Its prefix is the gates' ("AND"): it numbers on after them.
    Analyser& analyser = drive.Place<Analyser>(1000, 3000);
    EXPECT_EQ(analyser.Caption, 3);
    Server& server = drive.Place<Server>(1000, 4000);
    EXPECT_EQ(server.DdeName, QStringLiteral("MAIN"));
    EXPECT_GE(server.Creates, 1);
    board.SetBoardName(QStringLiteral("MAIN_MCR2"));
    EXPECT_EQ(server.DdeName, QStringLiteral("MAIN_MCR2"));
    g3.SetFPElement(nullptr);  // the element goes before the board
}

TEST_F(Board, SelectionReachesTheBoundPanelElement)
{
    TDesignStandIn design;
    auto& element = static_cast<TTestElement&>(design.AdoptElement(std::make_unique<TTestElement>()));
    element.Owner = &design;
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    gate.SetFPElement(&element);
    board.SelectObject(&gate, true);
    EXPECT_TRUE(design.IsSelected(&element));
    board.SelectObject(&gate, false);
    EXPECT_FALSE(design.IsSelected(&element));
    gate.SetFPElement(nullptr);  // the design goes before the board
}

// ------------------------------------------------------ modes and mouse

TEST_F(Board, TextModePlacesALabelOnTheGrid)
{
    std::vector<TBoardMode> modes;
    board.Editor().OnModeChange = [&](TPlatine& b) { modes.push_back(b.Mode()); };
    board.SetMode(TBoardMode::Text);
    drive.Click(QPoint(507, 312));
    ASSERT_EQ(board.ObjectCount(), 1);
    auto* label = dynamic_cast<TText*>(board.Object(0));
    ASSERT_NE(label, nullptr);
    // Both coordinates go to the nearest multiple of 20: 507 falls to 500, 312 rises to 320.
    EXPECT_EQ(QPoint(label->X, label->Y), QPoint(500, 320));
    EXPECT_TRUE(label->GetSelected());
    EXPECT_EQ(label->Owner, &board);
    // Setting the mode from code raises no event; the one entry comes from the editor returning to
    // select mode after it has placed the label.
    EXPECT_EQ(modes, std::vector<TBoardMode>{TBoardMode::Select});

    // A right click in text mode only leaves it.
    board.SetMode(TBoardMode::Text);
    drive.Click(QPoint(900, 900), Qt::RightButton);
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_EQ(modes.size(), 1u);
    EXPECT_EQ(board.ObjectCount(), 1);
}

TEST_F(Board, PlacingFollowsTheMouseLeftPlacesRightDeletes)
{
    TestBoardView view;
    board.SetView(&view);
    int aktTools = 0;
    board.OnAktTools = [&](TPlatine&) { ++aktTools; };
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        board.EnterPlacingMode();
        EXPECT_EQ(board.Mode(), TBoardMode::Placing);
        EXPECT_EQ(view.Cursor, TBoardCursor::Hand);
        auto gate = std::make_unique<TTestAnd>();  // at (300, 300)
        gate->SetSelected(true);
        TTestAnd& placed = board.Insert(std::move(gate));
        board.BeginPlacingDrag();
        ASSERT_TRUE(view.Mouse);
        EXPECT_EQ(*view.Mouse, QPoint(400, 300));  // the centre of the view
        EXPECT_TRUE(view.Confined);

        // The first move brings the objects' centre (350, 360) under the
        // cursor, to the grid step.
        board.MouseMove({}, QPoint(401, 301));
        // From (350, 360) to the cursor is (51, -59), which rounds to (60, -60) in steps of 20 and
        // takes the gate from (300, 300) to (360, 240). The next move goes exactly (100, 120)
        // further.
        EXPECT_EQ(QPoint(placed.X, placed.Y), QPoint(360, 240));
        board.MouseMove({}, QPoint(501, 421));
        EXPECT_EQ(QPoint(placed.X, placed.Y), QPoint(460, 360));
        const int before = board.ObjectCount();
        if (button == Qt::LeftButton) {
            board.MouseUp(Qt::LeftButton, {}, QPoint(501, 421));
            EXPECT_EQ(board.ObjectCount(), before);
        } else {
            board.MouseDown(Qt::RightButton, {}, QPoint(501, 421));
            EXPECT_EQ(board.ObjectCount(), before - 4);  // the gate and its stubs
        }
        EXPECT_EQ(board.Mode(), TBoardMode::Select);
        EXPECT_EQ(view.Cursor, TBoardCursor::Default);
        EXPECT_FALSE(board.Dragging());
        EXPECT_FALSE(view.Confined);
    }
    // The left pass leaves a gate with its three stubs; the right pass adds four objects and
    // removes them again.
    EXPECT_EQ(board.ObjectCount(), 4);
    EXPECT_GE(aktTools, 1);
    board.SetView(nullptr);
}

TEST_F(Board, PlacedFromTheLibraryAComponentMayOpenItsPropertiesAtOnce)
{
    // The placed component is asked, not the last object of the list: with
    // pins, its stubs follow it there.
    struct Case {
        int inputs, outputs;
        bool wants;
    };
    const Case cases[] = {{0, 0, false}, {0, 0, true}, {2, 1, false}, {2, 1, true}};
    TestBoardView view;
    board.SetView(&view);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.inputs << " inputs, wants " << k.wants);
        int opened = 0;
        board.EnterPlacingMode();
        auto c = std::make_unique<TEditable>();
        c->SetInputCount(k.inputs);
        c->SetOutputCount(k.outputs);
        c->EditWhenPlaced = k.wants;
        c->Dialog = [&opened](TEditable&) {
            ++opened;
            return int(mrCancel);
        };
        c->SetSelected(true);
        TBauteil& placed = board.Insert(std::move(c));
        if (k.inputs > 0) {
            ASSERT_NE(board.Objects().back().get(), &placed);
        }
        // Good for a single placing: the flag is cleared afterwards whether or not the component
        // wanted its dialog, so each pass sets it anew.
        board.Editor().ConfigureAfterPlacing = true;
        board.BeginPlacingDrag();
        board.MouseMove({}, QPoint(401, 301));
        board.MouseUp(Qt::LeftButton, {}, QPoint(401, 301));
        EXPECT_EQ(opened, k.wants ? 1 : 0);
        EXPECT_FALSE(board.Editor().ConfigureAfterPlacing);
        board.SelectAll(false);
    }
    board.SetView(nullptr);
}

TEST_F(Board, ADoubleClickOpensThePropertiesAndSwallowsTheNextPress)
{
    TEditable& e = drive.Place<TEditable>(1000, 1000);
    int opened = 0;
    e.Dialog = [&](TEditable&) {
        ++opened;
        return int(mrCancel);
    };
    drive.Click(QPoint(1050, 1050));
    board.DblClick();
    EXPECT_EQ(opened, 1);
    // Taken as an ordinary press, this one would start a drag. One press is swallowed and no more:
    // the next one at the same place drags again.
    drive.Down(QPoint(1050, 1050));  // the platform's press after the double click
    EXPECT_FALSE(board.Dragging());
    drive.Up(QPoint(1050, 1050));
    drive.Down(QPoint(1050, 1050));
    EXPECT_TRUE(board.Dragging());
    drive.Up(QPoint(1050, 1050));
}

TEST_F(Board, CursorsHintsAndTheInversionSpot)
{
    TestBoardView view;
    board.SetView(&view);
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    std::vector<QString> hints;
    board.Editor().OnShowHint = [&](TPlatine&, const QString& h) { hints.push_back(h); };

    // ComponentHintsOn is a global, hence the reset once the hints are checked. Each move reports
    // once, with an empty text when hints are off or no component lies under the cursor, which
    // gives three entries for three moves.
    ComponentHintsOn = false;
    drive.Move(QPoint(1050, 1050));
    ComponentHintsOn = true;
    drive.Move(QPoint(1050, 1050));
    drive.Move(QPoint(5000, 5000));
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0], QString());
    EXPECT_EQ(hints[1], gate.GetHint());
    EXPECT_EQ(hints[2], QString());
    ComponentHintsOn = false;

    EXPECT_EQ(view.Cursor, TBoardCursor::Default);
    drive.Move(QPoint(962, 1043));  // the first input's connection point
    EXPECT_EQ(view.Cursor, TBoardCursor::Connect);
    drive.Move(QPoint(1003, 1079));  // the second input meets the body
    EXPECT_EQ(view.Cursor, TBoardCursor::Invert);
    drive.Click(QPoint(1003, 1079));
    EXPECT_TRUE(gate.Input(1).Inverted);
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    board.SetView(nullptr);
}

TEST_F(Board, AutoScrollRunsWhileTheCursorIsConfinedNearAnEdge)
{
    TestBoardView view;
    board.SetView(&view);
    board.SetZoom(5);
    board.SetScroll(QPoint(1000, 1000));
    int changes = 0;
    board.Editor().OnChange = [&](TPlatine&) { ++changes; };
    drive.Place<TTestAnd>(3300, 3300);  // about (1050, 1050) in pixels
    const QPoint grab = board.BoardToScreen(QPoint(3350, 3350));
    view.Mouse = grab;
    board.MouseDown(Qt::LeftButton, {}, grab);
    EXPECT_TRUE(board.Editor().AutoScrollArmed());

    // The view shows pixels 1000 to 1800 across, so 1790 lies near enough to the border. The mouse
    // move sets the direction; the tick then scrolls by it, 2 pixels per unit of zoom.
    view.Mouse = QPoint(1000 + 790, 1000 + 300);  // 10 pixels from the right edge
    board.MouseMove({}, *view.Mouse);
    EXPECT_EQ(board.Editor().AutoScrollDirection(), 4);
    board.Editor().AutoScrollTick();
    EXPECT_EQ(board.Scroll(), QPoint(1010, 1000));  // round(5 x 2) pixels
    EXPECT_EQ(changes, 1);
    view.Mouse = QPoint(1010 + 400, 1000 + 5);  // top wins over nothing
    board.MouseMove({}, *view.Mouse);
    EXPECT_EQ(board.Editor().AutoScrollDirection(), 1);
    board.Editor().AutoScrollTick();
    EXPECT_EQ(board.Scroll(), QPoint(1010, 990));
    board.MouseUp(Qt::LeftButton, {}, *view.Mouse);
    EXPECT_FALSE(board.Editor().AutoScrollArmed());
    board.Editor().AutoScrollTick();
    EXPECT_EQ(board.Scroll(), QPoint(1010, 990));
    board.SetView(nullptr);
}

TEST_F(Board, DestroyingTheBoardReportsEveryComponent)
{
    // The view and the list are declared outside the inner block so that they outlive the board,
    // whose destructor still reports to both.
    TestBoardView view;
    std::vector<QString> removed;
    {
        TPlatine doomed;
        doomed.SetView(&view);
        BoardDriver d(doomed);
        d.Place<TTestAnd>(1000, 1000);
        d.Place<TTestConst>(2000, 1000);
        doomed.AddWire(QPoint(0, 0), QPoint(100, 0));
        doomed.OnEntferneBauteil = [&](TPlatine&, TIOBauteil& c) { removed.push_back(c.ClassName()); };
    }
    // The components come in reverse order of placing. The wire and the stubs, though objects of
    // the board as well, are not reported.
    EXPECT_EQ(removed, (std::vector<QString>{"TTestConst", "TTestAnd"}));
    EXPECT_TRUE(view.Destroyed);
}

} // namespace
