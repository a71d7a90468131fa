// Board events and macro pages: importing a macro file, its page, the
// macro pins kept in step with the inner board, and the panel elements of
// panel-bound components made, written, read and removed by the binder
// while the main window loads and saves projects.

#include "tests/workbench/ProjectFixture.h"

#include "core/FrontPanelSeam.h"
#include "core/ClassRegistry.h"
#include "core/ElementBinder.h"
#include "core/ReadContext.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/ProjectFile.h"
#include "core/Segment.h"
#include "core/Stream.h"
#include "core/ui/HintBox.h"
#include "core/ui/PlatineView.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestComponents.h"
#include "workbench/MacroPages.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

class MacroPages : public ProjectTest {
protected:
    // A macro file "filter.mak": two pin components around an AND gate.
    QString writeMacroFile()
    {
        for (int i = 0; i < 2; ++i) {
            auto pin = std::make_unique<TBTPin>();
            pin->X = 600 + 1200 * i;
            pin->Y = 1000;
            pin->SetLabel(i == 0 ? QStringLiteral("IN") : QStringLiteral("OUT"));
            pin->LayoutPins();
            root().Insert(std::move(pin));
        }
        buildCircuit(root());
        const QString file = exe.file(QStringLiteral("filter.mak"));
        fileAnswers << file;
        const QString project = form->ProjectName();
        form->MakroSpeichern1Click();
        EXPECT_TRUE(QFileInfo(file).isFile());
        // The macro file is a copy: the project keeps its own name.
        EXPECT_EQ(form->ProjectName(), project);
        messages.queueAnswer(Msg::No);
        form->DateiNeuBtnClick();
        EXPECT_EQ(root().ObjectCount(), 0);
        return file;
    }
    static int roundedUp(int n) { return n + n % 2; }

    // A mouse event on the page's board view at a point of the board shown,
    // as the window system delivers it.
    void boardMouse(QEvent::Type type, Qt::MouseButtons held, QPoint at)
    {
        TPlatineView& view = form->Pages().View();
        const TPlatine& shown = *form->CurrentBoard();
        const QPoint pixel = shown.BoardToScreen(at) - shown.Scroll();
        QMouseEvent e(type, QPointF(pixel), QPointF(view.mapToGlobal(pixel)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
        QCoreApplication::processEvents();
    }
    void clickBoard(QPoint at)
    {
        boardMouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        boardMouse(QEvent::MouseButtonRelease, Qt::NoButton, at);
    }
    void doubleClickBoard(QPoint at)
    {
        clickBoard(at);
        boardMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        boardMouse(QEvent::MouseButtonRelease, Qt::NoButton, at);
    }
    static QPoint middleOf(const TIOBauteil& c) { return {(c.Body().Left + c.Body().Right) / 2, (c.Body().Top + c.Body().Bottom) / 2}; }
};

TEST_F(MacroPages, ImportOpenSwitchAndDeleteAMacro)
{
    const QString file = writeMacroFile();
    TMakro* macro = form->ImportMacro(file, false, root());
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->MacroName(), QStringLiteral("filter"));
    EXPECT_EQ(macro->PinCount(), 2);
    EXPECT_EQ(macro->Input(0).Name(), QStringLiteral("IN"));
    EXPECT_TRUE(macro->GetSelected());
    ASSERT_NE(macro->InnerBoard(), nullptr);

    form->Bearbeiten2Click();
    ASSERT_EQ(form->Pages().TabBar()->count(), 2);
    EXPECT_EQ(form->Pages().TabBar()->tabText(1), QStringLiteral("filter"));
    EXPECT_EQ(form->CurrentBoard(), macro->InnerBoard());
    EXPECT_EQ(form->CurrentDesign(), macro->PanelDesign);
    // A renamed macro renames its page and its panel design.
    macro->SetMacroName(QStringLiteral("tiefpass"));
    macro->OnRename(*macro);
    EXPECT_EQ(form->Pages().TabBar()->tabText(1), QStringLiteral("tiefpass"));
    EXPECT_EQ(macro->PanelDesign->ElementName(), QStringLiteral("Makro: tiefpass"));
    // Ctrl+Tab goes round to the root page; opening again selects the page.
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->Pages().TabBar()->currentIndex(), 0);
    EXPECT_EQ(form->CurrentBoard(), &root());
    EXPECT_EQ(form->CurrentDesign(), form->RootDesign());
    form->ShowMacroBoard(*macro);
    EXPECT_EQ(form->Pages().TabBar()->count(), 2);
    EXPECT_EQ(form->Pages().TabBar()->currentIndex(), 1);
    form->Pages().TabBar()->setCurrentIndex(0);

    // Deleting the macro removes its page.
    root().SelectAll(false);
    root().SelectObject(macro, true);
    form->Lschen1Click();
    EXPECT_EQ(form->Pages().TabBar()->count(), 1);
    EXPECT_EQ(form->OpenBoards().size(), 1u);
    EXPECT_EQ(root().ObjectCount(), 0);
}

TEST_F(MacroPages, ImportingHangsTheMacroAtTheMouseOrReportsADamagedFile)
{
    const QString file = writeMacroFile();
    fileAnswers << file;
    form->Makroimportieren1Click();
    ASSERT_EQ(asked.back(), TForm1::TFileDialogKind::ImportMacro);
    EXPECT_EQ(root().Mode(), TBoardMode::Placing);
    ASSERT_EQ(root().SelectedCount(), 1);
    auto* macro = dynamic_cast<TMakro*>(root().SelectedObject());
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->PinCount(), 2);

    const QByteArray bytes = readTestFile(file);
    const QString broken = exe.file(QStringLiteral("broken.mak"));
    ASSERT_TRUE(writeTestFile(broken, bytes.left(bytes.size() / 2)));
    const int objects = root().ObjectCount();
    messages.clear();
    EXPECT_EQ(form->ImportMacro(broken, false, root()), nullptr);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
    EXPECT_EQ(root().ObjectCount(), objects);
}

TEST_F(MacroPages, ClosingPagesShowsTheRightNeighbourElseTheLeft)
{
    const QString file = writeMacroFile();
    TMakro* first = form->ImportMacro(file, false, root());
    TMakro* second = form->ImportMacro(file, false, root());
    ASSERT_TRUE(first && second);
    form->ShowMacroBoard(*first);
    form->ShowMacroBoard(*second);
    form->Pages().TabBar()->setCurrentIndex(1);
    form->Pages().CloseCurrentPage();
    EXPECT_EQ(form->Pages().TabBar()->count(), 2);
    EXPECT_EQ(form->CurrentBoard(), second->InnerBoard());
    form->Pages().CloseCurrentPage();
    EXPECT_EQ(form->Pages().TabBar()->count(), 1);
    EXPECT_EQ(form->CurrentBoard(), &root());
    form->Pages().CloseCurrentPage();  // the root page stays
    EXPECT_EQ(form->Pages().TabBar()->count(), 1);
}

TEST_F(MacroPages, MacroPinsFollowThePinComponentsOfTheInnerBoard)
{
    const QString file = writeMacroFile();
    TMakro* macro = form->ImportMacro(file, false, root());
    ASSERT_NE(macro, nullptr);
    TPlatine& inner = *macro->InnerBoard();
    form->ShowMacroBoard(*macro);
    const int before = inner.CountMacroPins();

    // A pasted pin component counts at once.
    TBTPin* pin = nullptr;
    for (const auto& o : inner.Objects())
        if (!pin)
            pin = dynamic_cast<TBTPin*>(o.get());
    ASSERT_NE(pin, nullptr);
    inner.SelectAll(false);
    inner.SelectObject(pin, true);
    inner.CopySelection();
    inner.PasteFromStream(*inner.CopyStream, kCurrentFileVersion);
    EXPECT_EQ(inner.CountMacroPins(), before + 1);
    EXPECT_EQ(macro->PinCount(), roundedUp(before + 1));
    // Deleting it takes it away again.
    inner.MouseUp(Qt::RightButton, {}, QPoint(10, 10));  // a right click drops what hangs at the mouse
    if (inner.CountMacroPins() == before + 1)
        inner.DeleteSelected();
    EXPECT_EQ(inner.CountMacroPins(), before);
    EXPECT_EQ(macro->PinCount(), roundedUp(before));
}

TEST_F(MacroPages, AProjectWithAMacroSavesToTheSameBytesAgain)
{
    const QString file = writeMacroFile();
    ASSERT_NE(form->ImportMacro(file, false, root()), nullptr);
    buildCircuit(root(), 4000, 4000);
    const QString first = exe.file(QStringLiteral("with macro.prj"));
    ASSERT_TRUE(form->SaveProject(first));
    messages.queueAnswer(Msg::No);
    ASSERT_TRUE(form->LoadProject(first));
    const QString second = exe.file(QStringLiteral("again.prj"));
    ASSERT_TRUE(form->SaveProject(second));
    EXPECT_EQ(readTestFile(second), readTestFile(first));
}

// Two macros on the main board, each opened by a double click with the
// main page shown between them: each shows its own inside under its own
// tab, and the first click on the main board afterwards counts. A macro
// saved from its page leaves Ctrl+S on the main page writing the project.
TEST_F(MacroPages, EachDoubleClickedMacroShowsItsOwnInsideAndSaveKeepsTheProject)
{
    const QString file = writeMacroFile();
    TMakro* first = form->ImportMacro(file, false, root());
    TMakro* second = form->ImportMacro(file, false, root());
    ASSERT_TRUE(first && second);
    second->MoveBy(3000, 0);
    first->SetMacroName(QStringLiteral("MCR1"));
    second->SetMacroName(QStringLiteral("MCR2"));
    root().SelectAll(false);
    QTabBar& tabs = *form->Pages().TabBar();

    for (TMakro* macro : {first, second, first}) {
        SCOPED_TRACE(macro->MacroName().toStdString());
        doubleClickBoard(middleOf(*macro));
        EXPECT_EQ(form->CurrentBoard(), macro->InnerBoard());
        EXPECT_EQ(tabs.tabText(tabs.currentIndex()), macro->MacroName());
        // Back to "Hauptschaltung" by its tab.
        tabs.setCurrentIndex(0);
        ASSERT_EQ(form->CurrentBoard(), &root());
    }
    // The first click on the main board selects what it hits.
    clickBoard(middleOf(*second));
    EXPECT_EQ(root().SelectedObject(), second);
    EXPECT_EQ(root().SelectedCount(), 1);

    // The project has a name; MCR2 is saved as a macro from its page.
    const QString project = exe.file(QStringLiteral("two macros.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    doubleClickBoard(middleOf(*second));
    ASSERT_EQ(form->CurrentBoard(), second->InnerBoard());
    const QString macroFile = exe.file(QStringLiteral("second.mak"));
    fileAnswers << macroFile;
    form->MakroSpeichern1Click();
    const QByteArray macroBytes = readTestFile(macroFile);
    ASSERT_FALSE(macroBytes.isEmpty());
    EXPECT_EQ(form->ProjectName(), project);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quendrix 4.0 - [") + project + QLatin1Char(']'));

    // A new part on the main board; Ctrl+S on the main page.
    tabs.setCurrentIndex(0);
    buildCircuit(root(), 6000, 4000);
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readTestFile(macroFile), macroBytes);
    TProjectContents saved;
    QString error;
    ASSERT_TRUE(TProjectReader().ReadFile(project, saved, &error)) << error.toStdString();
    EXPECT_EQ(saved.Board->ObjectCount(), root().ObjectCount());
}

TEST_F(MacroPages, TheHintBoxGoesWhenTheBoardUnderItChangesOrAModeStarts)
{
    const QString macroFile = writeMacroFile();
    TMakro* macro = form->ImportMacro(macroFile, false, root());
    ASSERT_NE(macro, nullptr);
    buildCircuit(root(), 4000, 4000);
    const QString project = exe.file(QStringLiteral("hints.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    form->show();
    // The free input of the gate: a press there starts a wire.
    const auto wireStart = [&] {
        for (const auto& o : root().Objects())
            if (auto* gate = dynamic_cast<TTestAnd*>(o.get()))
                return root().BoardToScreen(gate->Input(1).Stub->StubPoint());
        return QPoint();
    };
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"macro page opened", [&] { form->ShowMacroBoard(*macro); }},
        {"page tab switched", [&] { form->Pages().TabBar()->setCurrentIndex(0); }},
        {"wire tool", [&] { windowControl<QToolButton>(*form, "LineBtn")->click(); }},
        {"zoom tool", [&] { windowControl<QToolButton>(*form, "ZoomBtn")->click(); }},
        {"text tool", [&] { windowControl<QAction>(*form, "ToolButton15")->trigger(); }},
        {"wire from a pin",
         [&] {
             root().MouseDown(Qt::LeftButton, {}, wireStart());
             EXPECT_EQ(root().Mode(), TBoardMode::Wire);
         }},
        {"paste",
         [&] {
             root().SelectAll(true);
             form->UpdateTools();
             windowControl<QAction>(*form, "Kopieren1")->trigger();
             form->UpdateTools();
             windowControl<QAction>(*form, "Einfgen1")->trigger();
         }},
        {"macro import",
         [&] {
             fileAnswers << macroFile;
             form->Makroimportieren1Click();
         }},
        {"project loaded",
         [&] {
             messages.queueAnswer(Msg::No);
             EXPECT_TRUE(form->LoadProject(project));
         }},
        {"new project",
         [&] {
             messages.queueAnswer(Msg::No);
             form->DateiNeuBtnClick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Select mode, nothing hanging at the mouse.
        TPlatine& shown = *form->CurrentBoard();
        if (shown.Mode() == TBoardMode::Placing)
            shown.MouseDown(Qt::RightButton, {}, QPoint(10, 10));
        windowControl<QToolButton>(*form, "StandardBtn")->click();
        form->ShowHintAt(QStringLiteral("AND1"), QPoint(300, 300));
        ASSERT_TRUE(form->HintBox()->isVisible());
        c.act();
        EXPECT_FALSE(form->HintBox()->isVisible());
    }
}

// What the mouse and the keys do on a page, the tool buttons and the mode
// buttons follow, on the root page and on a macro's page alike.
TEST_F(MacroPages, ToolAndModeButtonsFollowTheBoardOnEveryPage)
{
    const QString file = writeMacroFile();
    TMakro* macro = form->ImportMacro(file, false, root());
    ASSERT_NE(macro, nullptr);
    root().SelectAll(false);
    buildCircuit(root(), 4000, 4000);
    QApplication::setActiveWindow(form.get());
    const auto enabled = [&](const char* name) { return windowControl<QAction>(*form, name)->isEnabled(); };
    const auto expectEditing = [&](bool on, const char* after) {
        for (const char* button : {"ToolButton6", "ToolButton7", "ToolButton9"})  // cut, copy, delete
            EXPECT_EQ(enabled(button), on) << button << " after " << after;
    };
    for (int page : {0, 1}) {
        SCOPED_TRACE(page == 0 ? "root page" : "macro page");
        if (page == 1)
            form->ShowMacroBoard(*macro);
        TPlatine& board = *form->CurrentBoard();
        TTestAnd* gate = nullptr;
        for (const auto& o : board.Objects())
            if (auto* g = dynamic_cast<TTestAnd*>(o.get()))
                gate = g;
        ASSERT_NE(gate, nullptr);
        const TRect body = gate->Body();
        const QPoint onGate = board.BoardToScreen(QPoint((body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2));
        const QPoint empty = board.BoardToScreen(QPoint(body.Left, body.Top - 600));
        form->UpdateTools();
        expectEditing(false, "nothing selected");

        board.MouseDown(Qt::LeftButton, {}, onGate);
        board.MouseUp(Qt::LeftButton, {}, onGate);
        expectEditing(true, "a click on the gate");

        // The copy hangs at the mouse until a click places it, selected.
        QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(board.Mode(), TBoardMode::Placing);
        board.MouseMove({}, empty);
        board.MouseDown(Qt::LeftButton, {}, empty);
        board.MouseUp(Qt::LeftButton, {}, empty);
        ASSERT_TRUE(board.HasSelection());
        expectEditing(true, "Ctrl+D");
        EXPECT_TRUE(enabled("ToolButton8")) << "paste after Ctrl+D";

        board.MouseDown(Qt::LeftButton, {}, board.BoardToScreen(QPoint(body.Left - 300, body.Top - 300)));
        board.MouseUp(Qt::LeftButton, {}, board.BoardToScreen(QPoint(body.Left - 300, body.Top - 300)));
        expectEditing(false, "a click on the empty board");

        // A press on a pin's end starts a wire: the wire button goes down.
        board.MouseDown(Qt::LeftButton, {}, board.BoardToScreen(gate->Input(1).Stub->StubPoint()));
        EXPECT_EQ(board.Mode(), TBoardMode::Wire);
        EXPECT_TRUE(windowControl<QToolButton>(*form, "LineBtn")->isChecked());
        board.MouseDown(Qt::RightButton, {}, empty);
        windowControl<QToolButton>(*form, "StandardBtn")->click();
    }
}

// Components bound to a panel element through the binder.
class PanelBinding : public MacroPages {
protected:
    void SetUp() override
    {
        registerTestPanelClasses();
        // The designs are stand-ins, whatever design class an earlier test
        // of the same program registered or installed.
        SetDesignFactory([] { return std::make_unique<TDesignStandIn>(); });
        m_setup = ElementBinder().AddSetup([this](TIOBauteil& c, TFP_Element&) { setUp << c.TypePrefix(); });
        MacroPages::SetUp();
    }
    void TearDown() override
    {
        MacroPages::TearDown();
        ElementBinder().RemoveSetup(m_setup);
        SetDesignFactory({});
    }
    TDesignStandIn& rootDesign() const { return dynamic_cast<TDesignStandIn&>(*form->RootDesign()); }
    // A panel-bound component with its element in the root design, saved.
    QString saveBoundComponent()
    {
        auto source = std::make_unique<TPanelConst>();
        source->LayoutPins();
        bindTestElement(root().Insert(std::move(source)), rootDesign(), QStringLiteral("Regler"));
        const QString file = exe.file(QStringLiteral("panel.prj"));
        EXPECT_TRUE(form->SaveProject(file));
        return file;
    }
    QStringList setUp;

private:
    int m_setup = 0;
};

TEST_F(PanelBinding, ElementsAreMadeWrittenReadAndRemovedWithTheirComponents)
{
    const QString file = saveBoundComponent();
    messages.queueAnswer(Msg::No);
    ASSERT_TRUE(form->LoadProject(file)) << messages.texts().join(QLatin1Char('|')).toStdString();
    TDesignStandIn& design = rootDesign();
    ASSERT_EQ(design.ElementCount(), 1);
    auto& read = static_cast<TTestElement&>(design.Element(0));
    EXPECT_EQ(read.Bounds, QRect(30, 40, 50, 60));
    EXPECT_EQ(read.Hint, QStringLiteral("Regler"));
    EXPECT_EQ(read.Name, QStringLiteral("K1"));
    EXPECT_EQ(read.Owner, &design);
    EXPECT_EQ(setUp, QStringList{QStringLiteral("K")});
    auto* bound = dynamic_cast<TPanelConst*>(root().Object(0));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->FPElement(), &read);

    // Removing the component removes its element.
    root().SelectAll(false);
    root().SelectObject(bound, true);
    root().DeleteSelected();
    EXPECT_EQ(design.ElementCount(), 0);

    // A library file read as the circuit makes no element and reads no
    // element data.
    TPlatine samples;
    auto sample = std::make_unique<TPanelConst>();
    sample->LayoutPins();
    samples.Insert(std::move(sample));
    const QString library = exe.file(QStringLiteral("panel.bib"));
    ASSERT_TRUE(WriteLibraryFile(library, samples));
    ASSERT_TRUE(form->LoadLibraryAsCircuit(library));
    ASSERT_NE(findComponent<TPanelConst>(root()), nullptr);
    EXPECT_EQ(findComponent<TPanelConst>(root())->FPElement(), nullptr);
    EXPECT_EQ(rootDesign().ElementCount(), 0);
}

TEST_F(PanelBinding, ADamagedProjectLeavesTheOpenBoardAndDesignAsTheyWere)
{
    TestPanelWindow panel;
    form->SetFrontPanel(&panel);
    // Another project, with a frame of its own around its panel.
    rootDesign().BorderWidth = 7;
    const QByteArray other = readTestFile(saveBoundComponent());
    messages.queueAnswer(Msg::No);
    form->DateiNeuBtnClick();
    // The open project.
    saveBoundComponent();
    TPlatine* board = &root();
    TDesign* design = form->RootDesign();
    ASSERT_EQ(panel.RootDesign(), design);
    ASSERT_EQ(rootDesign().ElementCount(), 1);
    TFP_Element* element = &rootDesign().Element(0);

    // The other project cut inside its decorations block (after the frame's
    // first field) and inside its window part: its board part reads, with
    // a new element, before the rest fails.
    ByteStream tail;
    StreamWriter w(tail);
    TDesignStandIn().SaveDecorations(w);
    const qsizetype decorations = tail.size();
    form->PanelRecord().Write(w);
    const qsizetype windowPart = tail.size() - decorations;
    const QString broken = exe.file(QStringLiteral("broken.prj"));
    for (const qsizetype cut : {windowPart + decorations - 5, windowPart / 2, qsizetype(1)}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(writeTestFile(broken, other.left(other.size() - cut)));
        messages.queueAnswer(Msg::No);
        EXPECT_FALSE(form->LoadProject(broken));
        EXPECT_EQ(&root(), board);
        EXPECT_EQ(form->RootDesign(), design);
        EXPECT_EQ(panel.RootDesign(), design);
        EXPECT_EQ(rootDesign().BorderWidth, 0);
        ASSERT_EQ(rootDesign().ElementCount(), 1);
        EXPECT_EQ(&rootDesign().Element(0), element);
        EXPECT_EQ(findComponent<TPanelConst>(root())->FPElement(), element);
    }
    form->SetFrontPanel(nullptr);
}

TEST_F(PanelBinding, TheFrontPanelChecksItsPagesAfterAnElementWasBound)
{
    TestPanelWindow panel;
    form->SetFrontPanel(&panel);
    ByteStream stream;
    StreamWriter w(stream);
    {
        TPlatine source;
        auto c = std::make_unique<TPanelConst>();
        c->LayoutPins();
        source.Insert(std::move(c));
        source.WriteObjects(stream, w, false);  // without element data
    }
    stream.setPosition(0);
    StreamReader r(stream);
    TReadContext context(kCurrentFileVersion, false);
    context.PushDesign(form->RootDesign());
    root().ReadObjects(stream, r, context);
    EXPECT_EQ(form->RootDesign()->ElementCount(), 1);
    // The check comes once the element's stored page is known.
    EXPECT_EQ(panel.pageChecks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pageChecks, 1);
    root().SelectAll(true);
    root().DeleteSelected();
    EXPECT_EQ(form->RootDesign()->ElementCount(), 0);
    form->SetFrontPanel(nullptr);
}

} // namespace
