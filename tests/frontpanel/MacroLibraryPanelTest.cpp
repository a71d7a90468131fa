// The macro library with the real front panel: macros that carry panel
// elements are imported into a board of their own, shown as samples and
// freed again without touching the panel the user edits.

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/ProjectFile.h"
#include "core/ProjectHeader.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestSupport.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryCategories.h"
#include "workbench/Main.h"
#include "workbench/MacroLibrary.h"
#include "workbench/LibraryPanel.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MacroLibraryPanel : public ::testing::Test {
protected:
    MacroLibraryPanel()
    {
        for (int c = 0; c < kCategoryCount; ++c)
            writeTestFile(exe.file(QStringLiteral("QXE_BIBO/") + CategoryFile(c)), {});
        TWorkbenchSetup setup;
        setup.ProgramFile = exe.file(QStringLiteral("quendrix40"));
        setup.RegisterClasses = [] {
            registerEngineClasses();
            registerFrontPanel();
        };
        AddWorkbenchServices(setup.Services);
        form = std::make_unique<TForm1>(std::move(setup));
        form->SetAskFileName([](TForm1::TFileDialogKind, const QString&) { return QString(); });
        form->SetFrontPanel(&panel);
        SetFrontPanelWindow(&panel);
        form->FormShow();
    }
    ~MacroLibraryPanel() override
    {
        if (form->RootBoard() && form->RootBoard()->ObjectCount() > 0)
            messages.queueAnswer(Msg::No);
        form->close();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        form.reset();
        SetFrontPanelWindow(nullptr);
        Language = 0;
        ProjectFolder.clear();
        ProjectFileName.clear();
    }

    TPanelDesign& rootDesign() { return dynamic_cast<TPanelDesign&>(*form->RootDesign()); }

    TempExeFolder exe;
    RecordingMessages messages;
    TFrontplatte panel;
    std::unique_ptr<TForm1> form;
};

TEST_F(MacroLibraryPanel, MacrosWithPanelElementsBecomeSamplesAndLeaveThePanelAlone)
{
    // Temporary files of the program go to a folder of the test's own.
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());

    // A macro of an input pin and two LEDs; their elements are made when
    // the macro is read.
    const QString folder = exe.file(QStringLiteral("macros/"));
    {
        TPlatine macroBoard;
        for (const char* name : {"TBTPin", "TBTLed", "TBTLed"})
            macroBoard.InsertObject(BoardObjectClasses().Create(QLatin1String(name)));
        ByteStream stream(true);
        StreamWriter w(stream);
        WriteProjectHeader(w);
        macroBoard.WriteObjects(stream, w, false);
        TDesignStandIn().SaveDecorations(w);
        ASSERT_TRUE(writeTestFile(folder + QStringLiteral("lights.mak"), stream.data()));
        ASSERT_TRUE(writeTestFile(folder + QStringLiteral("more.mak"), stream.data()));
    }
    ASSERT_EQ(rootDesign().ElementCount(), 0);
    const int pages = panel.PageCount();
    const QList<QWidget*> windowsBefore = QApplication::topLevelWidgets();
    messages.clear();

    form->Library().MacroFolderEdit()->show();
    form->Library().MacroFolderEdit()->setText(QDir::toNativeSeparators(folder));  // builds the macro library
    form->MacroLibrary().Show();  // and again
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(form->Library().Strip().SampleCount(), 2);
    EXPECT_EQ(form->Library().Strip().Sample(0).GetTypeName(), QStringLiteral("lights"));
    EXPECT_EQ(form->Library().Strip().Sample(0).InputCount(), 1);

    // The user's panel is as it was: no element, no page, no design of the
    // imported macros left behind as a window of its own.
    EXPECT_EQ(rootDesign().ElementCount(), 0);
    EXPECT_EQ(panel.PageCount(), pages);
    EXPECT_EQ(panel.RootDesign(), form->RootDesign());
    EXPECT_TRUE(rootDesign().IsVisibleDesign());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(windowsBefore.contains(w) || !qobject_cast<TPanelDesign*>(w) || !w->isVisible());

    // A macro placed from the strip brings its elements into the panel.
    const QPoint sample(TBibo::ToDevice(form->Library().Strip().StripWidth() / 2), TBibo::ToDevice(20));
    form->Library().Strip().MouseDown(Qt::LeftButton, sample);
    auto* macro = dynamic_cast<TMakro*>(form->CurrentBoard()->SelectedObject());
    ASSERT_NE(macro, nullptr);
    ASSERT_NE(macro->PanelDesign, nullptr);
    EXPECT_EQ(macro->PanelDesign->ElementCount(), 2);
    EXPECT_EQ(macro->ParentDesign, form->RootDesign());
    EXPECT_EQ(form->CurrentBoard()->PanelDesign(), form->RootDesign());
    EXPECT_EQ(rootDesign().ElementCount(), 1);  // the macro's design
    // Thrown away again, it takes its design with it.
    TPlatine& target = *form->CurrentBoard();
    target.MouseDown(Qt::RightButton, {}, target.Anchor());
    target.MouseUp(Qt::RightButton, {}, target.Anchor());
    EXPECT_EQ(findComponent<TMakro>(target), nullptr);
    EXPECT_EQ(rootDesign().ElementCount(), 0);
    qputenv("TMPDIR", oldTmp);
}

// A macro the user builds on the main board (its display placed anywhere on
// the panel), saves with "Als Makro speichern" and places in a new project
// shows its panel block in the outer panel: the block holds the display.
TEST_F(MacroLibraryPanel, UsersMacroShowsItsPanelBlock)
{
    const QString file = exe.file(QStringLiteral("macros/zaehler.mak"));
    QDir().mkpath(QFileInfo(file).path());
    form->SetAskFileName([&](TForm1::TFileDialogKind, const QString&) { return file; });
    TPlatine& board = *form->CurrentBoard();
    {
        // Pasted as the strip hands samples over, then dropped.
        TPlatine samples;
        for (const char* name : {"TBTPin", "TBTCNT4", "TBTSeg7Decoder", "TBT7Segment", "TBTPin"})
            samples.InsertObject(BoardObjectClasses().Create(QLatin1String(name)));
        int y = 200;
        for (const auto& o : samples.Objects()) {
            o->MoveBy(400, y);
            y += 300;
        }
        ByteStream stream(true);
        StreamWriter w(stream);
        samples.WriteObjects(stream, w, false);
        stream.setPosition(0);
        board.PasteFromStream(stream, kCurrentFileVersion);
        board.MouseDown(Qt::LeftButton, {}, board.Anchor());
        board.MouseUp(Qt::LeftButton, {}, board.Anchor());
    }
    ASSERT_EQ(rootDesign().ElementCount(), 1);
    // The user drags the display somewhere into the middle of the panel.
    TFP_Element& display = rootDesign().Element(0);
    display.SetElementBounds(QRect(QPoint(320, 260), display.ElementBounds().size()));
    const QSize displaySize = display.ElementBounds().size();
    form->MakroSpeichern1Click();
    ASSERT_TRUE(QFileInfo::exists(file)) << messages.texts().join(QLatin1Char('\n')).toStdString();

    messages.queueAnswer(Msg::No);
    form->NewProject();
    ASSERT_EQ(rootDesign().ElementCount(), 0);
    for (bool viaLibrary : {false, true}) {
        SCOPED_TRACE(viaLibrary ? "from the macro library" : "Ctrl+J");
        TPlatine& target = *form->CurrentBoard();
        if (viaLibrary) {
            form->Library().MacroFolderEdit()->show();
            form->Library().MacroFolderEdit()->setText(QDir::toNativeSeparators(QFileInfo(file).path() + QLatin1Char('/')));
            form->MacroLibrary().Show();
            ASSERT_EQ(form->Library().Strip().SampleCount(), 1);
            const QPoint sample(TBibo::ToDevice(form->Library().Strip().StripWidth() / 2), TBibo::ToDevice(20));
            form->Library().Strip().MouseDown(Qt::LeftButton, sample);
        } else {
            ASSERT_NE(form->ImportMacro(file, true, target), nullptr);
        }
        target.MouseDown(Qt::LeftButton, {}, target.Anchor());
        target.MouseUp(Qt::LeftButton, {}, target.Anchor());
        TMakro* macro = nullptr;
        for (int i = target.ObjectCount() - 1; i >= 0 && !macro; --i)
            macro = dynamic_cast<TMakro*>(target.Object(i));
        ASSERT_NE(macro, nullptr);
        ASSERT_NE(macro->PanelDesign, nullptr);
        auto& block = dynamic_cast<TPanelDesign&>(*macro->PanelDesign);
        ASSERT_EQ(block.ElementCount(), 1);
        EXPECT_EQ(macro->ParentDesign, form->RootDesign());
        EXPECT_TRUE(block.IsVisibleDesign());
        // The block holds the whole display, with the margin of 6 around it.
        const QRect inside = block.Element(0).ElementBounds();
        EXPECT_EQ(inside.size(), displaySize);
        EXPECT_TRUE(QRect(QPoint(0, 0), block.ElementBounds().size()).contains(inside))
            << inside.x() << "," << inside.y() << " in " << block.ElementBounds().width() << "x"
            << block.ElementBounds().height();
        EXPECT_EQ(inside.topLeft(), QPoint(6, 6));
        EXPECT_EQ(block.ElementBounds().size(), displaySize + QSize(12, 12));
        target.SelectAll(true);
        target.DeleteSelected();
        EXPECT_EQ(rootDesign().ElementCount(), 0);
    }
}

} // namespace
