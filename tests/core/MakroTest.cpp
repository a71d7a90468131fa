// Macros, macro pin components and jumps, the settings applied to several
// selected macros, and the configuration list.

#include "components/digital/BT_VCC.h"
#include "core/BT_Jump.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/PropEditors.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/core/MacroSheet.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Gives each test an empty board with the engine's classes registered. The destructor's body runs
// before the board member is destroyed, so the board is torn down with the global running flag
// already off, even when a failed ASSERT left the test early.
class Macros : public testing::Test {
protected:
    Macros() { registerEngineClasses(); }
    ~Macros() override { SimulationRunning = false; }
    TPlatine board;
};

// --------------------------------------------------------------- pins

TEST_F(Macros, PinCountsAreEvenHalfInputsHalfOutputs)
{
    TMakro fresh;
    EXPECT_EQ(fresh.InputCount(), 1);
    EXPECT_EQ(fresh.OutputCount(), 1);
    // An odd count is rounded up to the next even one, then halved: 7 becomes 8, giving 4 inputs
    // and 4 outputs. Zero stays zero, although a fresh macro starts with one of each.
    struct Case {
        int n, inputs;
    } cases[] = {{3, 2}, {0, 0}, {4, 2}, {1, 1}, {7, 4}};
    for (const Case& c : cases) {
        TMakro m;
        m.SetPinCount(c.n);
        EXPECT_EQ(m.InputCount(), c.inputs) << c.n;
        EXPECT_EQ(m.OutputCount(), c.inputs) << c.n;
    }
}

// Pin components are taken in the order they were placed, the first half as inputs and the second
// as outputs. Three of them round up to four pins, so the third names Output(0) and Output(1) is
// left without a name.
TEST_F(Macros, PinsFollowTheMacroPinComponentsInside)
{
    TMakro& m = AddMacro(board, 100, 100, [](TPlatine& inner) {
        place<TBTPin>(inner, 100, 100).SetLabel(QStringLiteral("CLOCK"));
        place<TBTPin>(inner, 100, 300).SetLabel(QStringLiteral("RESET+"));  // cut to 5
        place<TBTPin>(inner, 100, 500).SetLabel(QStringLiteral("Q"));
    });
    EXPECT_EQ(m.InputCount(), 2);
    EXPECT_EQ(m.OutputCount(), 2);
    EXPECT_EQ(m.Input(0).Name(), QStringLiteral("CLOCK"));
    EXPECT_EQ(m.Input(1).Name(), QStringLiteral("RESET"));
    EXPECT_EQ(m.Output(0).Name(), QStringLiteral("Q"));
    EXPECT_EQ(m.Output(1).Name(), QString());  // no fourth pin component

    // Editing a pin component's label renames the macro's pin.
    ScriptedPresenter presenter;
    // The scripted presenter takes the dialog's place: this runs inside EditProperties and writes
    // the row's pending text, as typing would. It must be set before the dialog is opened.
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.Rows()[0]->Pending = QStringLiteral("DATA");
    };
    // Components are counted from 1 here, so this is the pin labelled Q. It lies on the inner
    // board, yet its new label has to reach the macro's pin outside.
    auto* third = findComponent<TBTPin>(*m.InnerBoard(), 3);
    third->EditProperties();
    EXPECT_EQ(presenter.caption, QStringLiteral("Pin (Makros)"));
    EXPECT_EQ(presenter.help, 18520);
    EXPECT_EQ(m.Output(0).Name(), QStringLiteral("DATA"));
    EXPECT_EQ(third->GetHint(), QStringLiteral("Pin 3\rPin (Makros)\rDATA"));
}

// OnRename is called once per closed dialog, also after Cancel, where the name itself stays
// FILTER. A listener therefore can't take the call as proof of a new name; the count of 2 covers
// one Cancel and one OK.
TEST_F(Macros, TheDialogRenamesAfterEitherResult)
{
    TMakro& m = AddMacro(board, 100, 100, [](TPlatine&) {});
    m.SetMacroName(QStringLiteral("FILTER"));
    int renames = 0;
    m.OnRename = [&](TMakro&) { ++renames; };
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = QStringLiteral("SMOOTHING12"); };
    presenter.result = mrCancel;
    EXPECT_EQ(m.EditProperties(), mrCancel);
    EXPECT_EQ(m.MacroName(), QStringLiteral("FILTER"));
    presenter.result = mrOk;
    EXPECT_EQ(m.EditProperties(), mrOk);
    // Macro names are cut to ten characters: SMOOTHING12 has eleven and loses its last one. The
    // hint and the panel's caption below show the cut name too.
    EXPECT_EQ(m.MacroName(), QStringLiteral("SMOOTHING1"));
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(presenter.help, 13010);
    EXPECT_EQ(presenter.rows, QStringList{QStringLiteral("Bezeichnung")});
    EXPECT_EQ(m.GetHint(), QStringLiteral("SMOOTHING1 1\rSMOOTHING1"));
    EXPECT_EQ(m.PanelDesign->Caption(), QStringLiteral("Makro 1: SMOOTHING1"));
}

// The one-row dialogs of macros, macro pins and jumps show their buttons
// whole: the bottom panel keeps its height inside the window.
TEST_F(Macros, OneRowDialogsShowTheirButtonsWhole)
{
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    // The presenter is a static pointer to the local form. Declared after the form, the guard runs
    // before the form is destroyed, also when the ASSERT below leaves the test, so the pointer
    // doesn't outlive its target.
    const auto unset = qScopeGuard([] { TDefault_Dlg::SetPresenter(nullptr); });
    TMakro& macro = AddMacro(board, 100, 100, [](TPlatine& inner) { place<TBTPin>(inner, 100, 100); });
    auto* pin = findComponent<TBTPin>(*macro.InnerBoard(), 1);
    ASSERT_NE(pin, nullptr);
    TBTJump& jump = place<TBTJump>(board, 1200, 100);
    const std::pair<const char*, std::function<int()>> dialogs[] = {
        {"macro", [&] { return macro.EditProperties(); }},
        {"macro pin", [&] { return pin->EditProperties(); }},
        {"jump", [&] { return jump.EditProperties(); }},
    };
    for (const auto& [name, edit] : dialogs) {
        bool shown = false;
        // The check has to be registered before edit() is called, because the modal dialog holds
        // that call until it is closed. The name is copied by an init capture, since a structured
        // binding can't be captured directly before C++20.
        whenModalShows<TDefault_DlgForm>([&, name = name](TDefault_DlgForm& f) {
            shown = true;
            QApplication::processEvents();  // the rows' box settles its scroll bar
            const QRect window = f.rect();
            EXPECT_EQ(f.BottomPanel->height(), TDefault_DlgForm::BottomPanelHeight) << name;
            EXPECT_TRUE(window.contains(f.BottomPanel->geometry())) << name;
            // A button's own geometry is relative to its parent, so its corner is mapped to the
            // form before it is compared with the window's rectangle.
            for (const QWidget* b : {static_cast<QWidget*>(f.OKBtn), static_cast<QWidget*>(f.CancelBtn)})
                EXPECT_TRUE(window.contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size())))
                    << name << " " << b->objectName().toStdString();
            // The row is measured against the viewport of the scrolling box, not against the whole
            // window: a row that has to be scrolled into view would fail here.
            const TPropEditor* row = f.PropScrollbox->Editors().at(0);
            EXPECT_TRUE(f.PropScrollbox->viewport()->rect().contains(
                QRect(row->mapTo(f.PropScrollbox->viewport(), QPoint(0, 0)), row->size())))
                << name;
            // Ends the modal loop, without which edit() below would not return. It also gives the
            // mrCancel expected there, while the shown flag proves that these checks really ran.
            f.CancelBtn->click();
        });
        EXPECT_EQ(edit(), mrCancel) << name;
        EXPECT_TRUE(shown) << name;
    }
}

// Editing several selected macros copies the name to all of them but leaves each one's inner
// circuit alone. The two are built differently on purpose: had the contents been copied, the
// second would hold the TTestAnd and have lost its inverter.
TEST_F(Macros, SettingsAppliedToSelectedMacrosShareOnlyTheName)
{
    TMakro& first = AddMacro(board, 100, 100, [](TPlatine& inner) { place<TTestAnd>(inner, 100, 100); });
    TMakro& second = AddMacro(board, 100, 600, [](TPlatine& inner) {
        place<TBTPin>(inner, 100, 100);
        place<TBTPin>(inner, 100, 300);
        place<TTestInverter>(inner, 400, 100);
    });
    // Kept to compare afterwards, so that a replaced inner board is noticed and not just changed
    // contents.
    TPlatine* secondInner = second.InnerBoard();
    board.SelectAll(true);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = QStringLiteral("SHARED"); };
    RecordingMessages messages;
    // The answer is queued first because the question comes up inside EditSelection. Exactly one
    // message is expected for the two macros.
    messages.queueAnswer(Msg::Yes);
    board.EditSelection();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(first.MacroName(), QStringLiteral("SHARED"));
    EXPECT_EQ(second.MacroName(), QStringLiteral("SHARED"));
    EXPECT_EQ(second.InnerBoard(), secondInner);
    EXPECT_NE(findComponent<TTestInverter>(*secondInner), nullptr);
    EXPECT_EQ(findComponent<TTestAnd>(*secondInner), nullptr);
    // Two pin components make one input and one output, so the second macro's pins still follow
    // its own board.
    EXPECT_EQ(second.InputCount(), 1);
}

TEST_F(Macros, PanelDesignsComeFromTheDesignFactory)
{
    std::vector<const TDesign*> made;
    // Records each design the factory hands out, in order. The vector holds plain pointers for
    // comparison only, as ownership goes to the caller with the returned unique_ptr.
    SetDesignFactory([&made] {
        auto design = std::make_unique<TDesignStandIn>();
        made.push_back(design.get());
        return design;
    });
    TMakro* inner = nullptr;
    // The outer macro gets its design before the builder fills its inner board, so made[0] is the
    // outer design and made[1] the nested one, which can then name the outer as its owner.
    TMakro& outer = AddMacro(board, 100, 100, [&inner](TPlatine& b) { inner = &AddMacro(b, 100, 100, [](TPlatine&) {}); });
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(outer.PanelDesign, made[0]);
    EXPECT_EQ(inner->PanelDesign, made[1]);
    EXPECT_EQ(inner->PanelDesign->OwnerDesign(), outer.PanelDesign);

    // A macro written without a design of its own writes a fresh one's place.
    auto bare = std::make_unique<TMakro>();
    bare->CreateInnerBoard(board);
    board.Insert(std::move(bare));
    writeBoard(board, true);
    // Two designs from AddMacro and one for the macro inserted without it.
    EXPECT_EQ(made.size(), 3u);

    // An empty function brings back the default design. The recording lambda refers to the local
    // vector and must not stay installed after this test.
    SetDesignFactory({});
    EXPECT_NE(dynamic_cast<TDesignStandIn*>(CreateDesign().get()), nullptr);
}

TEST_F(Macros, TypeNamesInThreeLanguages)
{
    TMakro m;
    TBTPin pin;
    TBTJump jump;
    TBTJumpTarget target;
    // Rows follow the language numbers 0 to 2, German, English and French; columns follow the
    // order macro, pin, jump, target.
    const char* expected[3][4] = {{"Makro", "Pin (Makros)", "Sprung", "Sprung (Ziel)"},
                                  {"Macro", "Macro pin", "Jump", "Jump (Destination)"},
                                  {"Macro", "Broche macro", "Report", "Report (Destination)"}};
    for (std::uint8_t language = 0; language < 3; ++language) {
        ScopedLanguage scoped(language);
        EXPECT_EQ(m.GetTypeName(), QString::fromUtf8(expected[language][0]));
        EXPECT_EQ(pin.GetTypeName(), QString::fromUtf8(expected[language][1]));
        EXPECT_EQ(jump.GetTypeName(), QString::fromUtf8(expected[language][2]));
        EXPECT_EQ(target.GetTypeName(), QString::fromUtf8(expected[language][3]));
    }
    // A macro's own name takes the place of the translated type word, while a target that was
    // given no name reads as a question mark.
    m.SetMacroName(QStringLiteral("COUNTER"));
    EXPECT_EQ(m.GetTypeName(), QStringLiteral("COUNTER"));
    EXPECT_EQ(target.GetName(), QStringLiteral("?"));
}

TEST_F(Macros, SymbolSheetPaintsAfterAStep)
{
    // Macros (plain, selected, mirrored, live), a macro pin component and
    // jumps painted on a board; the first macro's input is driven by VCC.
    EXPECT_FALSE(PaintMacroSheet(board, 5).isNull());
    // Without a number the first macro is found, the one wired to VCC. Its input source must point
    // at the very output object, which shows that the wire still connects the two after
    // normalizing and preparing.
    const TMakro* plain = findComponent<TMakro>(board);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->InputSources[0], &findComponent<TBTVcc>(board)->Output(0));
}

// ---------------------------------------------------------------- jumps

class Jumps : public Macros {
protected:
    // Builds a constant wired to a named jump, so the jump has a known value to pass on. The
    // vertical place grows with the board's object count, keeping later parts clear of earlier
    // ones: an empty board gives 100, one with three objects 1000.
    TBTJump& source(TPlatine& b, const QString& name, Extended value)
    {
        auto& c = place<TTestConst>(b, 100, 100 + 300 * b.ObjectCount());
        c.Value = value;
        auto& jump = place<TBTJump>(b, 600, c.Output(0).Y - 60);
        jump.SetName(name);
        connect(b, c.Output(0), jump.Input(0));
        return jump;
    }
    TBTJumpTarget& target(TPlatine& b, const QString& name)
    {
        auto& t = place<TBTJumpTarget>(b, 1200, 100 + 300 * b.ObjectCount());
        t.SetName(name);
        return t;
    }
    // Prepares once, then steps. The running flag stays on until the fixture is destroyed, so a
    // test can go on with further single steps without preparing again.
    void run(int steps = 1)
    {
        board.PrepareSimulation();
        SimulationRunning = true;
        for (int i = 0; i < steps; ++i)
            board.SimulationStep();
    }
};

TEST_F(Jumps, TheLaterOfTwoSourcesWinsAndNamesAreCaseSensitive)
{
    source(board, QStringLiteral("A"), 1.0L);
    TBTJump& later = source(board, QStringLiteral("A"), 2.0L);
    source(board, QStringLiteral("a"), 3.0L);
    TBTJumpTarget& a = target(board, QStringLiteral("A"));
    TBTJumpTarget& lower = target(board, QStringLiteral("a"));
    TBTJumpTarget& none = target(board, QStringLiteral("?"));
    // Set before the run to tell an untouched output from one that was reset: a target without a
    // source must still show 7 after the step.
    none.Output(0).Value = 7.0L;
    run();
    EXPECT_EQ(a.Source(), &later);
    EXPECT_EQ(a.Output(0).StringValue, QStringLiteral("2"));
    EXPECT_EQ(a.Output(0).Value, 2.0L);
    EXPECT_EQ(lower.Output(0).Value, 3.0L);
    EXPECT_EQ(none.Source(), nullptr);
    EXPECT_EQ(none.Output(0).Value, 7.0L);  // keeps its value
}

// A jump passes its value on as text, and the target reads the number back from it. One third
// therefore arrives as 0,33333333, about 3.3e-9 too small, and must differ from the value sent.
TEST_F(Jumps, OneThirdArrivesAsEightDigitsWithADecimalComma)
{
    source(board, QStringLiteral("X"), 1.0L / 3.0L);
    TBTJumpTarget& t = target(board, QStringLiteral("X"));
    run();
    EXPECT_EQ(t.Output(0).StringValue, QStringLiteral("0,33333333"));
    EXPECT_EQ(t.Output(0).Value, TextToNumber(QStringLiteral("0,33333333")));
    EXPECT_NE(t.Output(0).Value, 1.0L / 3.0L);
}

// Components are worked through in the order they were placed. The target comes first here, so in
// step one it finds the source's text still empty, and the 4 arrives in step two: one step of
// delay.
TEST_F(Jumps, ATargetBeforeItsSourceSeesTheLastStep)
{
    TBTJumpTarget& t = target(board, QStringLiteral("S"));
    source(board, QStringLiteral("S"), 4.0L);
    run(1);
    EXPECT_EQ(t.Output(0).StringValue, QString());  // the source had not read yet
    board.SimulationStep();
    EXPECT_EQ(t.Output(0).Value, 4.0L);
}

// Names are matched within one board, neither into a macro nor out of it. Target M inside can't
// see source M outside, and the outer target N can't see the one inside; only the pair N sharing a
// board connects. Two steps rule out mere delay as the reason.
TEST_F(Jumps, OnlyTheSameBoard)
{
    source(board, QStringLiteral("M"), 5.0L);
    TBTJumpTarget* inner = nullptr;
    TBTJumpTarget* other = nullptr;
    AddMacro(board, 3000, 100, [&](TPlatine& b) { inner = &target(b, QStringLiteral("M")); });
    AddMacro(board, 3000, 900, [&](TPlatine& b) {
        source(b, QStringLiteral("N"), 6.0L);
        other = &target(b, QStringLiteral("N"));
    });
    TBTJumpTarget& outer = target(board, QStringLiteral("N"));
    run(2);
    EXPECT_EQ(inner->Source(), nullptr);
    EXPECT_EQ(outer.Source(), nullptr);
    EXPECT_EQ(other->Output(0).Value, 6.0L);
}

TEST_F(Jumps, TheTargetsDialogListsTheSourcesOfItsBoard)
{
    source(board, QStringLiteral("B"), 0);
    source(board, QStringLiteral("C"), 0);
    TBTJumpTarget& t = target(board, QStringLiteral("C"));
    ScriptedPresenter presenter;
    QStringList items;
    // Starts at -2 because -1 already means that no item is picked; a leftover -2 would show that
    // the presenter was not called.
    int shown = -2;
    presenter.edit = [&](TDefault_Dlg& d) {
        items = d.PropScrollbox.Rows()[0]->Items;
        shown = d.PropScrollbox.Rows()[0]->Pending.toInt();
        // The row holds an index into the list, not a name. The dialog opened at 1 for C, and 0
        // picks B.
        d.PropScrollbox.Rows()[0]->Pending = 0;
    };
    t.EditProperties();
    EXPECT_EQ(items, QStringList({QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(t.GetName(), QStringLiteral("B"));
    // No item picked: the name stays.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = -1; };
    t.EditProperties();
    EXPECT_EQ(t.GetName(), QStringLiteral("B"));
}

// ---------------------------------------------------- configuration list

// A component with a dialog.
class TConfigurable : public TGrundBT {
    QX_CLASS(TConfigurable)

public:
    TConfigurable()
    {
        SetInputCount(1);
        SetOutputCount(1);
        SetTypePrefix(QStringLiteral("CFG"));
        // Makes the component eligible for the configuration list; the plain TTestAnd on the same
        // board is left out.
        HasDialog = true;
    }
    // Counts the call and then lets the test's hook change the component, so the changes are in
    // place by the time the caller gets mrOk.
    int EditProperties() override
    {
        ++Opened;
        if (Edit)
            Edit(*this);
        return mrOk;
    }
    int Opened = 0;
    // What the user changes in the dialog.
    std::function<void(TConfigurable&)> Edit;
};

// Sets up one configurable component on the board and two in a macro, of which only Offset can be
// adjusted at run time. That one difference decides what stays listed while the simulation runs.
class ConfigurationList : public Macros {
protected:
    ConfigurationList()
    {
        place<TConfigurable>(board, 100, 100).SetName(QStringLiteral("Top"));
        place<TTestAnd>(board, 100, 400);  // no dialog
        macro = &AddMacro(board, 600, 100, [this](TPlatine& inner) {
            place<TConfigurable>(inner, 100, 100).SetName(QStringLiteral("Gain"));
            adjustable = &place<TConfigurable>(inner, 100, 400);
            adjustable->SetName(QStringLiteral("Offset"));
            adjustable->RunTimeAdjustable = true;
        });
        macro->SetMacroName(QStringLiteral("AMP"));
    }
    // Flattens the tree into comparable text, calling itself for the children: a macro AMP holding
    // Offset and Gain becomes "AMP [Offset, Gain]", and a node without children is just its name.
    static QStringList texts(const TObjectNode& node)
    {
        QStringList out;
        for (const TObjectNode& child : node.Children) {
            QString line = child.Component->GetName();
            const QStringList inner = texts(child);
            if (!inner.isEmpty())
                line += QStringLiteral(" [") + inner.join(QStringLiteral(", ")) + QLatin1Char(']');
            out << line;
        }
        return out;
    }
    TMakro* macro = nullptr;
    TConfigurable* adjustable = nullptr;
};

TEST_F(ConfigurationList, AMacroListsItsConfigurableComponents)
{
    TObjectNode root;
    board.FillObjectTree(root);
    // Nodes come in reverse order of placing: the macro was placed after Top, and Offset after
    // Gain.
    EXPECT_EQ(texts(root), QStringList({QStringLiteral("AMP [Offset, Gain]"), QStringLiteral("Top")}));
    SimulationRunning = true;
    TObjectNode running;
    board.FillObjectTree(running);
    // While running, only components adjustable at run time remain. Gain and Top drop out, and the
    // macro stays as the parent of Offset.
    EXPECT_EQ(texts(running), QStringList({QStringLiteral("AMP [Offset]")}));
}

TEST_F(ConfigurationList, TheWindowSelectsAndOpensTheComponents)
{
    TObjektliste list;
    list.Fill(board);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Konfiguration"));
    EXPECT_EQ(list.CloseBtn->text(), QStringLiteral("&Schliessen"));
    ASSERT_EQ(list.VTree->topLevelItemCount(), 2);
    QTreeWidgetItem* amp = list.VTree->topLevelItem(0);
    EXPECT_EQ(amp->text(0), QStringLiteral("AMP (MCR1)"));
    ASSERT_EQ(amp->childCount(), 2);
    QTreeWidgetItem* offset = amp->child(0);
    // The number counts within a board: Offset is the second CFG inside the macro, while Top is
    // CFG1 on the outer board. Bold green marks a component adjustable at run time.
    EXPECT_EQ(offset->text(0), QStringLiteral("Offset (CFG2)"));
    EXPECT_TRUE(offset->font(0).bold());
    EXPECT_EQ(offset->foreground(0).color(), QColor(0, 128, 0));
    EXPECT_FALSE(amp->child(1)->font(0).bold());

    // Selecting a node selects its component on its board.
    list.VTree->setCurrentItem(offset);
    EXPECT_TRUE(adjustable->GetSelected());
    // The selected component lies on the macro's inner board, so the outer board must stay without
    // a selection.
    EXPECT_FALSE(board.HasSelection());
    // A double click opens the component's dialog; a macro's node opens nothing.
    emit list.VTree->itemDoubleClicked(offset, 0);
    emit list.VTree->itemDoubleClicked(amp, 0);
    EXPECT_EQ(adjustable->Opened, 1);

    // A dialog that makes a component adjustable at run time restyles its
    // row at once, as it renames it.
    QTreeWidgetItem* top = list.VTree->topLevelItem(1);
    auto* topComponent = dynamic_cast<TConfigurable*>(TObjektliste::ComponentOf(top));
    ASSERT_NE(topComponent, nullptr);
    EXPECT_FALSE(top->font(0).bold());
    // Runs inside EditProperties, before the window refreshes the row, so the new name and the
    // bold style must both show once the emit returns.
    topComponent->Edit = [](TConfigurable& self) {
        self.SetName(QStringLiteral("Oben"));
        self.RunTimeAdjustable = true;
    };
    emit list.VTree->itemDoubleClicked(top, 0);
    EXPECT_EQ(top->text(0), QStringLiteral("Oben (CFG1)"));
    EXPECT_TRUE(top->font(0).bold());
    EXPECT_EQ(top->foreground(0).color(), QColor(0, 128, 0));
    // Taken back so that Top is dropped from the running list below, which expects a single
    // top-level row.
    topComponent->RunTimeAdjustable = false;

    SimulationRunning = true;
    list.Fill(board);
    // The rows are fetched anew, as filling again rebuilds the tree. While running, the adjustable
    // row is no longer bold.
    ASSERT_EQ(list.VTree->topLevelItemCount(), 1);
    EXPECT_EQ(list.VTree->topLevelItem(0)->childCount(), 1);
    EXPECT_FALSE(list.VTree->topLevelItem(0)->child(0)->font(0).bold());

    for (std::uint8_t language : {1, 2}) {
        ScopedLanguage scoped(language);
        // Built inside the language scope so that it takes its captions from that language. The
        // title is the same word in English and French, so only the button tells the two apart.
        TObjektliste translated;
        EXPECT_EQ(translated.windowTitle(), QStringLiteral("Configuration"));
        EXPECT_EQ(translated.CloseBtn->text(), language == 1 ? QStringLiteral("&Close") : QStringLiteral("&Fermer"));
    }
    RunTimeMode = true;
    EXPECT_FALSE(list.HelpAvailable());
    // The mode is global and has to be switched back, or later tests would start in it.
    RunTimeMode = false;
}

} // namespace
