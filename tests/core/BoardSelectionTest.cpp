// The selection a board keeps count of: after every step of random editing
// (clicks, rubber bands, paste and duplicate, deletion, moves, loading,
// reordering, mirroring, pin counts, wires, a macro's inner board) it says
// what a walk over the list says, and lists the same selected objects in
// the same order; also on a board of so many objects that the selected ones
// are ordered through the bounds index.

#include "components/digital/Bt_And.h"
#include "components/digital/Bt_or.h"
#include "core/Text.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The selection questions answered by a walk over the list in list order.
struct Walked {
    bool any = false;
    int count = 0;
    TBauteil* single = nullptr;
    bool oneComponent = false;
    bool macro = false;
    bool canEdit = false;
    std::vector<TBauteil*> selected;
};

bool isWire(const TBauteil* o)
{
    return dynamic_cast<const TSegment*>(o) != nullptr;
}

Walked walk(const TPlatine& board)
{
    Walked w;
    int components = 0;
    const TIOBauteil* component = nullptr;
    const TBauteil* withDialog = nullptr;
    for (const auto& o : board.Objects()) {
        if (!o->GetSelected())
            continue;
        w.any = true;
        w.selected.push_back(o.get());
        if (o->HasDialog)
            withDialog = o.get();  // the last one
        if (isWire(o.get()))
            continue;
        ++w.count;
        w.single = o.get();
        if (auto* c = dynamic_cast<const TIOBauteil*>(o.get())) {
            ++components;
            component = c;
        }
    }
    if (w.count != 1)
        w.single = nullptr;
    w.oneComponent = components == 1;
    w.macro = w.oneComponent && component->IsMacro();
    // One object: any selected object has a dialog; several: every one
    // that is no wire has the class of the last with a dialog.
    w.canEdit = w.count > 0 && withDialog;
    if (w.canEdit && w.count > 1)
        for (const auto& o : board.Objects())
            if (o->GetSelected() && !isWire(o.get()) && typeid(*o) != typeid(*withDialog))
                w.canEdit = false;
    return w;
}

// The board and the inner boards of its macros agree with their walks.
void expectCounted(const TPlatine& board, const std::string& where)
{
    const Walked w = walk(board);
    EXPECT_EQ(board.HasSelection(), w.any) << where;
    EXPECT_EQ(board.SelectedCount(), w.count) << where;
    EXPECT_EQ(board.SelectedObject(), w.single) << where;
    EXPECT_EQ(board.OneComponentSelected(), w.oneComponent) << where;
    EXPECT_EQ(board.MacroSelected(), w.macro) << where;
    EXPECT_EQ(board.CanEditSelection(), w.canEdit) << where;
    EXPECT_EQ(board.SelectedObjects(), w.selected) << where;
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<const TIOBauteil*>(o.get()); c && c->InnerBoard())
            expectCounted(*c->InnerBoard(), where + " inside " + c->TypePrefix().toStdString());
}

class SelectionCount : public testing::Test {
protected:
    SelectionCount()
    {
        registerEngineClasses();
        board.CopyStream = &copy;
        board.SetMode(TBoardMode::Select);
        board.Editor().HiddenClientSize = QSize(1600, 1000);
        board.SetZoom(1.0);
    }

    // Gates of two classes with dialogs, one without, wired; a label; a
    // macro with an inner circuit.
    static void build(TPlatine& b, int x, int y)
    {
        auto& a = place<TBTAnd>(b, x, y);
        auto& o = place<TBTOr>(b, x + 600, y);
        auto& t = place<TTestAnd>(b, x + 1200, y);
        connect(b, a.Output(0), o.Input(0));
        connect(b, o.Output(0), t.Input(1));
        auto label = std::make_unique<TText>();
        label->X = x;
        label->Y = y + 600;
        label->SetText(QStringLiteral("Etikett"));
        b.Insert(std::move(label));
        AddMacro(b, x + 600, y + 600, [](TPlatine& inner) {
            auto& p = place<TBTPin>(inner, 100, 100);
            auto& g = place<TBTAnd>(inner, 600, 100);
            connect(inner, p.Input(0), g.Input(0));
        });
        b.SelectAll(false);
    }
    void startOver()
    {
        board.SelectAll(true);
        board.DeleteSelected();
        build(board, 1000, 1000);
        build(board, 5000, 3000);
        // Gates along the top edge, some of them wired, a few selected.
        TBTAnd* previous = nullptr;
        for (int i = 0; i < padding; ++i) {
            auto& g = place<TBTAnd>(board, 10000 + (i % 30) * 300, 100 + (i / 30) * 300);
            if (i % 30 != 0 && pick(2) == 0)
                connect(board, previous->Output(0), g.Input(0));
            if (pick(40) == 0)
                board.SelectObject(&g, true);
            previous = &g;
        }
    }

    TBauteil* any()
    {
        return board.ObjectCount() ? board.Object(pick(board.ObjectCount())) : nullptr;
    }
    // One of the objects that pass the test, if any.
    TBauteil* anyOf(const std::function<bool(const TBauteil&)>& test)
    {
        std::vector<TBauteil*> found;
        for (const auto& o : board.Objects())
            if (test(*o))
                found.push_back(o.get());
        return found.empty() ? nullptr : found[size_t(pick(int(found.size())))];
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    QPoint centre(const TBauteil& o) const
    {
        const TRect b = o.GetBounds();
        return board.BoardToScreen(QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    }
    QPoint somewhere() { return board.BoardToScreen(QPoint(200 + pick(40) * 100, 200 + pick(40) * 100)); }
    void click(QPoint pixel, Qt::KeyboardModifiers mods)
    {
        board.MouseDown(Qt::LeftButton, mods, pixel);
        board.MouseUp(Qt::LeftButton, mods, pixel);
    }
    // Pasting hangs the copy at the mouse; a left click places it, a right
    // click takes it away again.
    void placeOrDrop()
    {
        board.MouseMove({}, somewhere());
        if (pick(3) == 0) {
            board.MouseDown(Qt::RightButton, {}, board.BoardToScreen(QPoint(100, 100)));
        } else {
            const QPoint at = somewhere();
            board.MouseDown(Qt::LeftButton, {}, at);
            board.MouseUp(Qt::LeftButton, {}, at);
        }
    }

    void editAtRandom();

    TPlatine board;
    ByteStream copy;
    std::mt19937 random;
    // Gates beside the circuits, for a board of many objects.
    int padding = 0;
};

void SelectionCount::editAtRandom()
{
    TPlatine source;
    build(source, 9000, 9000);
    const QByteArray saved = writeBoard(source);
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"click", [&] { if (TBauteil* o = any()) click(centre(*o), pick(2) ? Qt::ShiftModifier : Qt::NoModifier); }},
        {"select one", [&] { board.SelectObject(any(), true); }},
        {"deselect one", [&] { board.SelectObject(any(), false); }},
        {"select all", [&] { board.SelectAll(pick(2) == 0); }},
        {"rubber band",
         [&] {
             const QPoint from = board.BoardToScreen(QPoint(19900, 19900));
             board.MouseDown(Qt::LeftButton, pick(2) ? Qt::ShiftModifier : Qt::NoModifier, from);
             const QPoint to = somewhere();
             board.MouseMove({}, to);
             board.MouseUp(Qt::LeftButton, {}, to);
         }},
        {"duplicate",
         [&] {
             if (!board.HasSelection())
                 return;
             board.CopySelection();
             board.PasteFromStream(copy, kCurrentFileVersion);
             placeOrDrop();
         }},
        {"delete", [&] { board.DeleteSelected(); }},
        {"remove one", [&] { if (TBauteil* o = any(); o && !isWire(o)) board.RemoveObject(o); }},
        {"move",
         [&] {
             TBauteil* o = anyOf([](const TBauteil& x) { return x.GetSelected(); });
             if (!o)
                 return;
             const QPoint from = centre(*o);
             board.MouseDown(Qt::LeftButton, {}, from);
             board.MouseMove({}, from + QPoint(20 * (pick(5) - 2), 20 * (pick(5) - 2)));
             board.MouseUp(Qt::LeftButton, {}, from + QPoint(20, 0));
         }},
        {"load",
         [&] {
             // A damaged file leaves the board as it was.
             try {
                 readBoard(board, pick(3) ? saved : saved.left(saved.size() / 2));
             } catch (const StreamError&) {
             }
         }},
        {"to front", [&] { board.BringSelectionToFront(); }},
        {"to back", [&] { board.SendSelectionToBack(); }},
        {"mirror", [&] { board.MirrorSelection(); }},
        {"pin count",
         [&] {
             if (auto* gate = dynamic_cast<TBTAnd*>(anyOf([](const TBauteil& x) { return dynamic_cast<const TBTAnd*>(&x); })))
                 gate->SetInputCount(2 + pick(3));
         }},
        {"wire", [&] { board.AddDrawnWire(QPoint(100 * pick(30), 300), QPoint(100 * pick(30), 300)); }},
        {"dangling wire", [&] { board.SelectDanglingWire(); }},
        {"selected label",
         [&] {
             auto label = std::make_unique<TText>();
             label->SetSelected(true);
             board.Insert(std::move(label));
         }},
        {"inside a macro",
         [&] {
             const auto isMacro = [](const TBauteil& x) { return dynamic_cast<const TMakro*>(&x) != nullptr; };
             if (auto* c = dynamic_cast<TIOBauteil*>(anyOf(isMacro)); c && c->InnerBoard()) {
                 TPlatine& inner = *c->InnerBoard();
                 inner.SelectObject(inner.Object(pick(inner.ObjectCount())), pick(2) == 0);
             }
         }},
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        random.seed(seed);
        startOver();
        for (int i = 0; i < 300; ++i) {
            // Pasting and loading add objects: a board that grew large starts over.
            if (board.ObjectCount() > 600 + 5 * padding)
                startOver();
            const Step& step = steps[pick(int(std::size(steps)))];
            step.act();
            // Back to select mode: a press may have started a wire.
            if (board.Mode() != TBoardMode::Select)
                board.SetMode(TBoardMode::Select);
            // Painting or the mouse would bring the bounds index up to date.
            if (pick(2) == 0)
                board.ObjectsIn(TRect{0, 0, 100, 100});
            expectCounted(board, "seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": " + step.name);
            if (HasFailure())
                return;
        }
    }
}

TEST_F(SelectionCount, FollowsEveryEditAsAWalkOverTheListWould)
{
    editAtRandom();
}

TEST_F(SelectionCount, FollowsEveryEditOnABoardOfManyObjects)
{
    padding = 400;
    editAtRandom();
}

} // namespace
