// The oscilloscope in a main window: a scope placed from the library,
// pasted or read from a project has its window docked in its element;
// deleting the scope frees the window; a library file gives no window.
// What a value table recorded stays after the run, for the designer's menu.

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/design/Design.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_Scope.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/Recorders.h"
#include "recorders/components/BT_Graf.h"
#include "recorders/components/BT_Scope.h"
#include "recorders/components/BT_Tabelle.h"
#include "recorders/components/RecorderComponents.h"
#include "tests/workbench/ProjectFixture.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ScopeInMainWindow : public ProjectTest {
protected:
    void SetUp() override
    {
        registerFrontPanel();
        registerRecorders();
        ProjectTest::SetUp();
        RecorderFamily.Register(BoardObjectClasses());
    }
    std::vector<TBT_Scope*> scopes() const
    {
        std::vector<TBT_Scope*> found;
        for (const auto& o : root().Objects())
            if (auto* s = dynamic_cast<TBT_Scope*>(o.get()))
                found.push_back(s);
        return found;
    }
    // The window of a scope, docked and filling its element.
    static TOscillograph* dockedWindow(TBT_Scope& scope)
    {
        auto* element = dynamic_cast<TFP_Scope*>(scope.FPElement());
        if (!element || !element->Window())
            return nullptr;
        TOscillograph* w = element->Window();
        EXPECT_EQ(w->parentWidget(), element);
        EXPECT_EQ(w->geometry(), element->contentsRect());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("2-Kanal-Scope [%1]").arg(scope.Number()));
        EXPECT_EQ(static_cast<IScopeWindow*>(w), scope.Window());
        return w;
    }
    // What the library hands over when a sample is chosen.
    template <class T = TBT_Scope>
    static void placeFromLibrary(TPlatine& board)
    {
        ByteStream stream;
        StreamWriter w(stream);
        TPlatine samples;
        auto sample = std::make_unique<T>();
        sample->LayoutPins();
        samples.Insert(std::move(sample));
        samples.WriteObjects(stream, w, false);
        stream.setPosition(0);
        board.PasteFromStream(stream, kCurrentFileVersion);
        dropAtTheMouse(board);
    }
    // Pasted objects hang at the mouse until a left release puts them down.
    static void dropAtTheMouse(TPlatine& board)
    {
        if (board.Mode() != TBoardMode::Placing)
            return;
        board.MouseDown(Qt::LeftButton, {}, QPoint(300, 300));
        board.MouseUp(Qt::LeftButton, {}, QPoint(300, 300));
    }
};

TEST_F(ScopeInMainWindow, PlacedPastedAndReadScopesHaveDockedWindowsThatGoWithThem)
{
    placeFromLibrary(root());
    ASSERT_EQ(scopes().size(), 1u);
    TOscillograph* placed = dockedWindow(*scopes()[0]);
    ASSERT_NE(placed, nullptr);
    // A library sample's settings: trigger index 5 runs and shows as "OFF".
    EXPECT_EQ(placed->TriggerIndex(), 0);
    EXPECT_EQ(placed->TriggerCombo->currentText(), QStringLiteral("OFF"));
    placed->SetFarbStil(fsYellow);

    root().SelectAll(true);
    form->UpdateTools();
    windowControl<QAction>(*form, "Kopieren1")->trigger();
    form->UpdateTools();
    windowControl<QAction>(*form, "Einfgen1")->trigger();
    dropAtTheMouse(root());
    ASSERT_EQ(scopes().size(), 2u);
    TOscillograph* pasted = dockedWindow(*scopes()[1]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, placed);
    EXPECT_EQ(pasted->FarbStil(), fsYellow);

    const QString file = exe.file(QStringLiteral("scope.prj"));
    ASSERT_TRUE(form->SaveProject(file));
    messages.queueAnswer(Msg::No);
    ASSERT_TRUE(form->LoadProject(file));
    ASSERT_EQ(scopes().size(), 2u);
    for (TBT_Scope* s : scopes()) {
        TOscillograph* w = dockedWindow(*s);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->FarbStil(), fsYellow);
    }

    // Deleting a scope frees its window, also a floated one.
    QPointer<TOscillograph> gone(dockedWindow(*scopes()[0]));
    gone->Float(QPoint(40, 40));
    root().SelectAll(false);
    root().SelectObject(scopes()[0], true);
    root().DeleteSelected();
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(scopes().size(), 1u);
    EXPECT_NE(dockedWindow(*scopes()[0]), nullptr);
}

TEST_F(ScopeInMainWindow, ALibraryFileGivesNoWindow)
{
    TPlatine samples;
    auto sample = std::make_unique<TBT_Scope>();
    sample->LayoutPins();
    samples.Insert(std::move(sample));
    const QString library = exe.file(QStringLiteral("scope.bib"));
    ASSERT_TRUE(WriteLibraryFile(library, samples));
    ASSERT_TRUE(form->LoadLibraryAsCircuit(library));
    ASSERT_EQ(scopes().size(), 1u);
    EXPECT_EQ(scopes()[0]->FPElement(), nullptr);
    EXPECT_EQ(scopes()[0]->Window(), nullptr);
}

TEST_F(ScopeInMainWindow, APlacedAnalyserHasADockedWindowThatGoesWithIt)
{
    placeFromLibrary<TBT_Analyser>(root());
    TBT_Analyser* analyser = nullptr;
    for (const auto& o : root().Objects())
        if (auto* a = dynamic_cast<TBT_Analyser*>(o.get()))
            analyser = a;
    ASSERT_NE(analyser, nullptr);
    auto* element = dynamic_cast<TFP_Analyser*>(analyser->FPElement());
    ASSERT_NE(element, nullptr);
    QPointer<TMyAnalyser> w(element->Window());
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->parentWidget(), element);
    EXPECT_EQ(w->geometry(), element->contentsRect());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("8-Kanal-Analyser [1]"));
    root().SelectAll(false);
    root().SelectObject(analyser, true);
    root().DeleteSelected();
    EXPECT_TRUE(w.isNull());
}

using RecorderInMainWindow = ScopeInMainWindow;

// The rows a run added stay after it; the panel is in edit mode then, and
// its menu offers the selected table's own commands.
TEST_F(RecorderInMainWindow, TheRowsOfARunCanBeCopiedFromTheDesignerAfterIt)
{
    placeFromLibrary<TBTTabelle>(root());
    TBTTabelle* component = nullptr;
    for (const auto& o : root().Objects())
        if (!component)
            component = dynamic_cast<TBTTabelle*>(o.get());
    ASSERT_NE(component, nullptr);
    auto* table = dynamic_cast<TTabelle*>(component->FPElement());
    ASSERT_NE(table, nullptr);
    table->Hotkeys[0]->Key = 'A';
    table->Hotkeys[0]->Action = TTabelle::Add;
    form->StartByKey();
    for (int i = 0; i < 2; ++i) {
        table->HandleKeyDown('A', 0);
        table->HandleKeyUp('A', 0);
    }
    form->StopByKey();
    EXPECT_EQ(table->Model().RowCountWithHeader(), 3);

    auto& design = dynamic_cast<TPanelDesign&>(*form->RootDesign());
    for (int i = 0; i < design.ElementCount(); ++i)
        if (&design.Element(i) == table)
            design.SelectElement(i);
    ASSERT_EQ(design.SelectionCount(), 1);
    std::unique_ptr<QMenu> menu = design.CreatePopupMenu();
    for (QAction* own : table->PopupMenu().actions())
        EXPECT_TRUE(menu->actions().contains(own)) << own->text().toStdString();
    QApplication::clipboard()->clear();
    table->PopupMenu().actions().at(1)->trigger();  // "Kopieren"
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), 3);
    // Nothing selected, nothing of the table's.
    design.ClearSelection(-1);
    EXPECT_FALSE(design.CreatePopupMenu()->actions().contains(table->PopupMenu().actions().at(1)));

    // A Y(t) recorder offers what shows and hands on its samples, not what
    // records them.
    placeFromLibrary<TBTGraf>(root());
    TFPGraf* recorder = nullptr;
    for (const auto& o : root().Objects())
        if (auto* c = dynamic_cast<TBTGraf*>(o.get()))
            recorder = dynamic_cast<TFPGraf*>(c->FPElement());
    ASSERT_NE(recorder, nullptr);
    for (int i = 0; i < design.ElementCount(); ++i)
        if (&design.Element(i) == recorder)
            design.SelectElement(i);
    QStringList offered;
    for (QAction* a : design.CreatePopupMenu()->actions())
        if (recorder->PopupMenu().actions().contains(a))
            offered << a->text();
    EXPECT_EQ(offered, (QStringList{"Zoom alles", "Zoom reset", "Speichern...", "Drucken...", "Zwischenablage"}));
}

} // namespace
