// The front panel window beside the main window, worked as a user works
// them: an element added to the panel since the last save stays on top
// wherever the panel is shown again, and after New or Open the panel comes
// to the front while the main window keeps its keys.

#include "tests/workbench/ProjectFixture.h"

#include "app/Families.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/window/Frontplatte.h"
#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Pulsgenerator.h"
#include "components/analog/BT_Sampler.h"
#include "components/misc/BT_Recorder.h"
#include "components/digital/Bt_ram.h"
#include "components/digital/Bt_rom.h"
#include "components/digital/HexFile.h"
#include "components/digital/forms/DigitalForms.h"
#include "components/digital/forms/HexEditor.h"
#include "frontpanel/components/BT_Displays.h"
#include "core/IniFile.h"
#include "workbench/MainSettings.h"
#include "core/Iobt.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/MessageBoxService.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "workbench/CompileDlg.h"
#include "workbench/MacroPages.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryPanel.h"
#include "workbench/QuickFind.h"
#include "core/ui/PropEditors.h"
#include "core/Hotkey.h"
#include "core/HotkeyReceivers.h"
#include "core/PostedMessage.h"
#include "workbench/Project.h"
#include "workbench/RunLoop.h"
#include "tests/support/PanelTestSupport.h"
#include "tests/support/ProcessSupport.h"
#include "tests/support/RegistryScope.h"
#include "tests/workbench/WindowControl.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "core/ProjectFile.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialInterface.h"
#include "hardware/framework/links/ComInterface.h"
#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"
#include "recorders/FP_Scope.h"
#include "tests/hardware/support/SerialTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

namespace {

// Confirms every properties dialog as it stands.
class ConfirmProperties final : public PropertyDialogPresenter {
public:
    ConfirmProperties() { TDefault_Dlg::SetPresenter(this); }
    ~ConfirmProperties() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg&) override
    {
        ++shown;
        return mrOk;
    }
    int shown = 0;
};

// Sets the row of the caption to a value and confirms, as the user does in
// a component's dialog.
class SetRowAndConfirm final : public PropertyDialogPresenter {
public:
    SetRowAndConfirm(QString caption, QString value) : SetRowAndConfirm({{std::move(caption), std::move(value)}}) {}
    // Each row of a caption given takes its value, in whichever dialog.
    explicit SetRowAndConfirm(QList<QPair<QString, QVariant>> rows) : m_rows(std::move(rows))
    {
        TDefault_Dlg::SetPresenter(this);
    }
    ~SetRowAndConfirm() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& dialog) override
    {
        for (const auto& row : dialog.PropScrollbox.Rows())
            for (const auto& [caption, value] : m_rows)
                if (row->Caption == caption) {
                    row->Change(value);
                    ++changed;
                }
        return mrOk;
    }
    int changed = 0;

private:
    QList<QPair<QString, QVariant>> m_rows;
};

class PanelWindow : public ProjectTest {
protected:
    void SetUp() override
    {
        // The program's classes, the front panel's designs among them, before
        // the main window makes its project.
        RegisterProgramClasses();
        ProjectTest::SetUp();
        form->SetFrontPanel(&panel);
        SetFrontPanelWindow(&panel);
        // The panel beside the main window, which has the keyboard.
        panel.show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        ProjectTest::TearDown();
        SetFrontPanelWindow(nullptr);
        SetDesignFactory({});
    }

    TPanelDesign& design() const { return dynamic_cast<TPanelDesign&>(*form->RootDesign()); }
    // A main window's menu item clicked.
    void menu(const char* item) { windowControl<QAction>(*form, item)->trigger(); }
    // "Speichern" of the unnamed project, the dialog given `file`: the
    // bytes written.
    QByteArray saveUnnamedAs(const QString& file)
    {
        fileAnswers = {file};
        menu("Speichern1");
        EXPECT_TRUE(fileAnswers.isEmpty());
        return readTestFile(file);
    }
    // Ctrl with the key, typed into whichever window has the keyboard.
    static void ctrlKey(Qt::Key key)
    {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, key, Qt::ControlModifier);
        // The event loop turns before the user's next key.
        QCoreApplication::processEvents();
    }
    // An oscilloscope chosen by the quick find and put on the board; its
    // display on the panel (nullptr when it is missing).
    TFP_Scope* addScope()
    {
        form->Library().QuickFind().AddChosen(QStringLiteral("TBT_Scope"));
        TPlatineView& view = form->Pages().View();
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.rect().center());
        QCoreApplication::processEvents();
        return dynamic_cast<TFP_Scope*>(element("TFP_Scope"));
    }
    // The last element of the class in the root design's paint order.
    QWidget* element(const char* className) const
    {
        QWidget* found = nullptr;
        for (int i = 0; i < design().ElementCount(); ++i)
            if (design().Element(i).ClassName() == QLatin1String(className))
                found = dynamic_cast<QWidget*>(&design().Element(i));
        return found;
    }
    // The text lies over the shape, in the design's list and on the screen.
    ::testing::AssertionResult textOverShape() const
    {
        QWidget* text = element("TBeschriftung");
        QWidget* shape = element("TFlaeche");
        if (!text || !shape)
            return ::testing::AssertionFailure() << "text or shape missing";
        const int textIndex = design().IndexOfElement(dynamic_cast<TFP_Element*>(text));
        const int shapeIndex = design().IndexOfElement(dynamic_cast<TFP_Element*>(shape));
        const QObjectList& stack = design().children();
        if (textIndex < shapeIndex || stack.indexOf(text) < stack.indexOf(shape))
            return ::testing::AssertionFailure() << "the text lies behind the shape";
        return ::testing::AssertionSuccess();
    }

    // The panel's options as the panel's properties dialog sets them.
    void setPanelOptions(const std::function<void(TPanelWindowRecord&)>& change)
    {
        TPanelWindowRecord record = panel.ProjectRecord();
        change(record);
        panel.ApplyProjectRecord(record);
    }
    // The open configuration list, given the keys as the window manager
    // gives a new window them: a click on the component's node, which is
    // returned (none when the list or the node is missing).
    QTreeWidgetItem* clickListNode(const TIOBauteil& component)
    {
        TObjektliste* list = form->ObjektListe();
        if (!list || !list->isVisible())
            return nullptr;
        list->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == list; }, 2000))
            return nullptr;
        for (QTreeWidgetItemIterator it(list->VTree); *it; ++it)
            if (TObjektliste::ComponentOf(*it) == &component) {
                QTest::mouseClick(list->VTree->viewport(), Qt::LeftButton, {},
                                  list->VTree->visualItemRect(*it).center());
                return *it;
            }
        return nullptr;
    }
    // A new project, its panel window of the size given and shown.
    void newProjectWithPanel(int width, int height)
    {
        menu("DateiNeuBtn");
        setPanelOptions([&](TPanelWindowRecord& r) {
            r.Width = width;
            r.Height = height;
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // A button of the panel's tool bar clicked.
    void clickPanelButton(QAction* action)
    {
        ASSERT_TRUE(action->isVisible());
        QWidget* button = panel.ToolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A component of the class on the main board at (x, y), adjustable at
    // run time, with its element on the panel when it has one.
    template <class C>
    C& place(int x, int y)
    {
        auto made = std::make_unique<C>();
        made->X = x;
        made->Y = y;
        made->RunTimeAdjustable = true;
        made->LayoutPins();
        C& component = root().Insert(std::move(made));
        if (!component.FPElementClass().isEmpty())
            BindNewElement(component, design());
        // The panel's check of its pages, which the binding queued.
        QCoreApplication::processEvents();
        return component;
    }
    // The configuration list opened by the panel's button, with the keys,
    // as the window manager gives them to a new window.
    TObjektliste* openConfigurationList()
    {
        clickPanelButton(panel.InternalBtn);
        TObjektliste* list = form->ObjektListe();
        if (!list || !list->isVisible()) {
            ADD_FAILURE() << "no configuration list";
            return nullptr;
        }
        list->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == list; }, 2000));
        return list;
    }
    // The point of the list's row of the component, for the mouse.
    static QPoint rowOf(const TObjektliste& list, const TIOBauteil& component)
    {
        for (QTreeWidgetItemIterator it(list.VTree); *it; ++it)
            if (TObjektliste::ComponentOf(*it) == &component)
                return list.VTree->visualItemRect(*it).center();
        ADD_FAILURE() << "no row of " << component.GetName().toStdString();
        return {};
    }

    // The popup that the action opens, each item as its text with " (off)"
    // when disabled; none when no popup opens. The popup is closed again.
    static QStringList popupOf(const std::function<void()>& act)
    {
        QStringList items;
        bool shown = false;
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
            menu->close();
        });
        look.start(0);
        act();
        if (!shown)
            QTest::qWait(20);
        if (QWidget* left = QApplication::activePopupWidget())
            left->close();
        return items;
    }

    // The main window started anew with `args`, its panel `fresh`, a
    // window the window system has not shown yet, as at start.
    // The user's maximise and restore buttons: the window manager changes
    // the window's state ("add" or "remove").
    static int windowManagerMaximise(QWidget& w, const char* change)
    {
        return QProcess::execute(QStringLiteral("wmctrl"),
                                 {QStringLiteral("-i"), QStringLiteral("-r"), QStringLiteral("0x%1").arg(w.winId(), 0, 16),
                                  QStringLiteral("-b"), QLatin1String(change) + QStringLiteral(",maximized_vert,maximized_horz")});
    }
    void startWithPanel(TFrontplatte& fresh, const QStringList& args)
    {
        form = startWith(args, [&](TForm1& f) {
            f.SetFrontPanel(&fresh);
            SetFrontPanelWindow(&fresh);
        });
    }
    // The main window started anew with the fixture's panel.
    void startWithOwnPanel()
    {
        form = startWith();
        form->SetFrontPanel(&panel);
        SetFrontPanelWindow(&panel);
    }
    // Framed by the window manager, when there is one.
    static void waitFramed(QWidget& w)
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry() != w.geometry(); }, 2000)) << "no frame";
        QTest::qWait(200);
    }
    static std::string text(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    // The program's classes are registered for this test only: from before
    // SetUp registers them until the main window and the panel are gone.
    RegistryScope registries;
    TFrontplatte panel;
};

// New, a shape, Ctrl+S, a text on the shape: wherever the panel is shown
// again afterwards the text stays over the shape.
TEST_F(PanelWindow, AnElementAddedSinceTheLastSaveStaysOnTop)
{
    const QString file = exe.file(QStringLiteral("Tafel.prj"));
    ConfirmProperties properties;
    const struct {
        const char* name;
        std::function<void()> showAgain;
    } cases[] = {
        {"run start and stop",
         [&] {
             startAsUser(*form);
             ASSERT_TRUE(SimulationRunning);
             EXPECT_TRUE(textOverShape()) << "running";
             stopAsUser(*form);
         }},
        {"save and open again",
         [&] {
             menu("Speichern1");
             EXPECT_TRUE(textOverShape()) << "saved";
             fileAnswers = {file};
             menu("ffnen2");
             ASSERT_TRUE(fileAnswers.isEmpty());
         }},
        {"panel properties confirmed",
         [&] {
             menu("Eigenschaften1");
             EXPECT_EQ(properties.shown, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        properties.shown = 0;
        menu("DateiNeuBtn");
        PanelDriver driver(design());
        driver.RightClick({250, 150}, QStringLiteral("Neue Fläche"));
        fileAnswers = {file};
        menu("Speichern1");
        ASSERT_TRUE(fileAnswers.isEmpty());
        QWidget* shape = element("TFlaeche");
        ASSERT_NE(shape, nullptr);
        driver.RightClick(shape->geometry().center(), QStringLiteral("Neuer Text"));
        ASSERT_TRUE(textOverShape()) << "added";
        c.showAgain();
        EXPECT_TRUE(textOverShape());
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// The panel comes to the front after New and Open, and the main window's
// shortcuts work on at once: Ctrl+L asks for a project to open.
TEST_F(PanelWindow, AfterNewOrOpenTheMainWindowKeepsItsKeys)
{
    const QString file = exe.file(QStringLiteral("Tafel.prj"));
    fileAnswers = {file};
    menu("Speichern1");
    ASSERT_TRUE(QFile::exists(file));
    const struct {
        const char* name;
        Qt::Key key;
        QStringList answers;
    } cases[] = {
        {"New", Qt::Key_N, {}},
        {"Open", Qt::Key_L, {file}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QApplication::activeWindow(), form.get());
        fileAnswers = c.answers;
        ctrlKey(c.key);
        ASSERT_TRUE(fileAnswers.isEmpty());
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), form.get());
        asked.clear();
        ctrlKey(Qt::Key_L);  // the open dialog, cancelled
        EXPECT_EQ(asked.size(), 1u);
    }
}

// The panel keeps its window through Start and Stop: the same native
// window at its place, and a maximised panel stays maximised, also after
// the stop has written its settings to the state file ("Letzte Einstellung
// merken" on, as for a new project).
TEST_F(PanelWindow, ThePanelKeepsItsWindowThroughStartAndStop)
{
    ASSERT_TRUE(panel.AutoSave());
    const struct {
        const char* name;
        bool maximised;
    } cases[] = {{"normal", false}, {"maximised", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel.showNormal();
        panel.move(185, 80);
        if (c.maximised)
            panel.showMaximized();
        const WId id = panel.winId();
        const QPoint place = panel.pos();
        for (int cycle = 0; cycle < 2; ++cycle) {
            startAsUser(*form);
            ASSERT_TRUE(SimulationRunning);
            EXPECT_EQ(panel.winId(), id);
            EXPECT_EQ(panel.isMaximized(), c.maximised);
            stopAsUser(*form);
            ASSERT_FALSE(SimulationRunning);
            EXPECT_EQ(panel.winId(), id);
            EXPECT_TRUE(panel.isVisible());
            EXPECT_EQ(panel.isMaximized(), c.maximised);
            if (!c.maximised) {
                EXPECT_EQ(panel.pos(), place);
            }
        }
        const IniFile states(TProject::StateFileName(form->ProjectName()));
        EXPECT_EQ(states.readInteger(QStringLiteral("Quendrix"), QStringLiteral("Window state"), -1),
                  c.maximised ? 2 : 0);
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A value changed during a run through the running panel's configuration
// list reaches the circuit when the list closes: a fixed value adjustable at
// run time, set from 1 to 20, drives its output with 20 for the rest of the
// run.
TEST_F(PanelWindow, AValueSetInTheConfigurationListDuringARunTakesEffect)
{
    auto fixed = std::make_unique<TBTFest>();
    fixed->X = 1000;
    fixed->Y = 1000;
    fixed->RunTimeAdjustable = true;
    fixed->LayoutPins();
    TBTFest& value = root().Insert(std::move(fixed));
    setPanelOptions([](TPanelWindowRecord& r) { r.InternalBtn = true; });

    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    ASSERT_EQ(value.Output(0).Value, 1.0L);
    SetRowAndConfirm dialog(QStringLiteral("Wert"), QStringLiteral("20"));
    clickPanelButton(panel.InternalBtn);
    TObjektliste* list = form->ObjektListe();
    QTreeWidgetItem* item = clickListNode(value);
    ASSERT_NE(item, nullptr);
    QWidget* tree = list->VTree->viewport();
    const QPoint at = list->VTree->visualItemRect(item).center();
    QTest::mouseDClick(tree, Qt::LeftButton, {}, at);
    EXPECT_EQ(dialog.changed, 1);
    EXPECT_EQ(value.Value(), 20.0L);
    QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    // The panel the user clicked has the keys again, not the main window
    // that the list belongs to.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == panel.Window(); }, 2000));
    for (int i = 0; i < 3; ++i)
        form->RunLoop().FastBatch();
    EXPECT_EQ(value.Output(0).Value, 20.0L);
    stopAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// The configuration list opened from the running panel, closed untouched
// or after a value was changed in it, loses nothing the run recorded: a
// text data recorder with "Datei überschreiben" keeps every line written
// before, and goes on writing into the same file; the changed value takes
// effect when the list closes.
TEST_F(PanelWindow, TheConfigurationListDuringARunLosesNothingTheRunRecorded)
{
    auto& pulse = place<TBTPulse>(1000, 1000);
    auto& recorder = place<TBTMesswertRecorder>(2000, 1000);
    recorder.Prefix = QStringLiteral("Messung");
    recorder.Overwrite = true;
    wire(root(), pulse, recorder, 1);  // "|Add"
    auto& value = place<TBTFest>(1000, 2000);
    setPanelOptions([](TPanelWindowRecord& r) { r.InternalBtn = true; });

    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    const QString file = recorder.FilePath();
    ASSERT_FALSE(file.isEmpty());
    const auto recorded = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* name;
        const char* value;  // set in the fixed value's dialog; none: untouched
    } cases[] = {{"closed untouched", nullptr}, {"a value changed", "20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i)
            form->RunLoop().FastBatch();
        const QByteArray before = recorded();
        ASSERT_GT(before.count('\n'), 5);
        TObjektliste* list = openConfigurationList();
        ASSERT_NE(list, nullptr);
        if (c.value) {
            SetRowAndConfirm dialog(QStringLiteral("Wert"), QString::fromLatin1(c.value));
            const QPoint row = rowOf(*list, value);
            QTest::mouseClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
            EXPECT_EQ(dialog.changed, 1);
        }
        QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
        EXPECT_FALSE(list->isVisible());
        form->RunLoop().FastBatch();
        const QByteArray after = recorded();
        EXPECT_TRUE(after.startsWith(before)) << before.count('\n') << " lines before, " << after.count('\n')
                                              << " after";
        EXPECT_GT(after.size(), before.size());
        EXPECT_EQ(value.Output(0).Value, c.value ? 20.0L : 1.0L);
    }
    stopAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A memory whose contents load from a file at the start keeps the bytes
// typed into its hex editor through the configuration list during a run:
// closing the list sets it up again without loading the file anew, and the
// circuit reads the typed byte. The RAM and the ROM alike.
TEST_F(PanelWindow, BytesTypedIntoAMemoryDuringARunOutlastTheConfigurationList)
{
    const DigitalForms digitalForms;
    const QString hex = exe.file(QStringLiteral("Inhalt.hex"));
    std::vector<std::uint8_t> contents(256, 0x11);
    ASSERT_TRUE(hexfile::SaveHexFile(hex, contents.data(), int(contents.size())));
    const auto placeMemory = [&](std::unique_ptr<MemoryComponent> made) -> MemoryComponent& {
        made->X = 1000;
        made->Y = 1000;
        made->RunTimeAdjustable = true;
        made->AutoLoad = true;
        made->FileName = hex;
        made->LayoutPins();
        return root().Insert(std::move(made));
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<MemoryComponent>()> make;
    } cases[] = {{"RAM", [] { return std::make_unique<TBTRAM>(); }},
                 {"ROM", [] { return std::make_unique<TBTROM>(); }}};
    setPanelOptions([](TPanelWindowRecord& r) { r.InternalBtn = true; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryComponent& memory = placeMemory(c.make());
        memory.SetAddressBits(8);
        startAsUser(*form);
        ASSERT_TRUE(SimulationRunning);
        form->RunLoop().FastBatch();
        ASSERT_EQ(memory.At(2), 0x11);

        TObjektliste* list = openConfigurationList();
        ASSERT_NE(list, nullptr);
        bool typed = false;
        whenModalShows<THexEditor>([&](THexEditor& editor) {
            QApplication::setActiveWindow(&editor);
            QTest::mouseClick(editor.HexGrid->viewport(), Qt::LeftButton, {},
                              editor.HexGrid->visualRect(editor.Model().index(0, 2)).center());
            QCoreApplication::processEvents();
            QLineEdit* cell = editor.HexGrid->OpenEditor();
            ASSERT_NE(cell, nullptr);
            QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(cell, QStringLiteral("7f"));
            QTest::mouseClick(editor.Button1, Qt::LeftButton);
            typed = true;
        });
        const QPoint row = rowOf(*list, memory);
        QTest::mouseClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
        ASSERT_TRUE(typed);
        EXPECT_EQ(memory.At(2), 0x7F);
        QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
        EXPECT_FALSE(list->isVisible());
        form->RunLoop().FastBatch();
        EXPECT_EQ(memory.At(2), 0x7F);
        EXPECT_EQ(memory.At(3), 0x11);
        stopAsUser(*form);
        root().RemoveObject(&memory);
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A program installed where the user cannot write records into the user's
// copy of its Data folder: each run says so once, naming the folder, however
// many recorders it has.
TEST_F(PanelWindow, EachRunSaysOnceThatItsRecordingsGoIntoTheUsersCopy)
{
    auto& pulse = place<TBTPulse>(1000, 1000);
    auto& recorder = place<TBTMesswertRecorder>(2000, 1000);
    wire(root(), pulse, recorder, 1);  // "|Add"
    place<TBTMesswertRecorder>(2000, 3000).Prefix = QStringLiteral("Zweite");
    const ReadOnlyFolder locked(exe.path());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        startAsUser(*form);
        ASSERT_TRUE(SimulationRunning);
        form->RunLoop().FastBatch();
        stopAsUser(*form);
        showPostedMessages();
        ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Information);
        const QString folder = QDir::toNativeSeparators(QFileInfo(recorder.FilePath()).absolutePath());
        EXPECT_TRUE(recorder.FilePath().startsWith(exe.dataHome())) << recorder.FilePath().toStdString();
        EXPECT_TRUE(messages.texts().constFirst().contains(folder)) << messages.texts().constFirst().toStdString();
        messages.clear();
    }
}

// A recorder whose own settings were changed in the configuration list
// during a run records on with them into the file it filled: the text data
// recorder's file (overwrite on) and the sampler's .smp file hold the
// values before the change and after it.
TEST_F(PanelWindow, ARecorderChangedInTheConfigurationListDuringARunRecordsOn)
{
    // A source's wire to an input goes down (or up) at `x`; an input lower
    // on a component comes from a lower source at a smaller x, so no wire
    // meets another.
    const auto feed = [this](TIOBauteil& source, TIOBauteil& target, int input, int x) {
        const QPoint from(source.Output(0).X, source.Output(0).Y);
        const QPoint to(target.Input(input).X, target.Input(input).Y);
        root().AddDrawnWire(from, QPoint(x, from.y()));
        root().AddDrawnWire(QPoint(x, from.y()), QPoint(x, to.y()));
        root().AddDrawnWire(QPoint(x, to.y()), to);
    };
    auto& recorder = place<TBTMesswertRecorder>(2400, 1000);
    recorder.Prefix = QStringLiteral("Weiter");
    recorder.Overwrite = true;
    auto& value = place<TBTFest>(1000, 0);
    feed(value, recorder, 0, 1800);                        // "E1"
    feed(place<TBTPulse>(1000, 1000), recorder, 1, 1600);  // "|Add"
    auto& sampler = place<TBTSampler>(2400, 3000);
    sampler.SetChannelCount(1);
    sampler.SetPeriodMs(1);
    sampler.SetRecordToFile(true);
    const QString samples = exe.file(QStringLiteral("Weiter.smp"));
    sampler.SetFileName(samples);
    // "RUN" and "P/R" open, so high: it records from the first step.
    auto& sampled = place<TBTFest>(1000, 3000);
    feed(sampled, sampler, 2, 1500);  // "E1"
    setPanelOptions([](TPanelWindowRecord& r) { r.InternalBtn = true; });

    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    const QString file = recorder.FilePath();
    const auto recorded = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto batches = [this] {
        for (int i = 0; i < 5; ++i) {
            form->RunLoop().FastBatch();
            QTest::qWait(5);
        }
    };
    batches();
    const QByteArray before = recorded();
    ASSERT_GT(before.count('\n'), 5);
    ASSERT_TRUE(before.endsWith("\r\n"));
    // Lines of E1 and the time.
    EXPECT_EQ(before.left(before.indexOf('\r')).count(';'), 1) << before.left(40).toStdString();

    TObjektliste* list = openConfigurationList();
    ASSERT_NE(list, nullptr);
    {
        SetRowAndConfirm dialog({{QStringLiteral("Zeit aufzeichnen"), false},
                                 {QStringLiteral("Abtastrate [ms]"), 2},
                                 {QStringLiteral("Wert"), QStringLiteral("20")}});
        for (TIOBauteil* component : std::initializer_list<TIOBauteil*>{&recorder, &sampler, &value, &sampled}) {
            const QPoint row = rowOf(*list, *component);
            QTest::mouseClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
        }
        EXPECT_EQ(dialog.changed, 4);
    }
    QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(recorder.RecordTime);
    EXPECT_EQ(sampler.PeriodMs(), 2);
    batches();
    stopAsUser(*form);
    ASSERT_FALSE(SimulationRunning);

    // The text file: the lines before, then lines of E1 alone.
    const QByteArray after = recorded();
    EXPECT_TRUE(after.startsWith(before)) << before.count('\n') << " lines before, " << after.count('\n') << " after";
    const QList<QByteArray> added = after.mid(before.size()).trimmed().split('\n');
    const QByteArray last = added.back().trimmed();
    const double lastValue = QString::fromLatin1(last).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    EXPECT_TRUE(!last.contains(';') && lastValue == 20) << "nothing recorded after the change: " << last.toStdString();
    // The samples: E1 before the change, then after it.
    QFile smp(samples);
    ASSERT_TRUE(smp.open(QIODevice::ReadOnly));
    const QByteArray bytes = smp.readAll();
    ASSERT_GE(bytes.size(), 8);
    ASSERT_EQ(bytes.size() % 4, 0);
    const auto sample = [&bytes](qsizetype i) { return qFromLittleEndian<float>(bytes.constData() + 4 * i); };
    EXPECT_EQ(sample(0), 1.0f) << "the samples before the change are lost";
    EXPECT_EQ(sample(bytes.size() / 4 - 1), 20.0f) << "nothing recorded after the change";
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A row of the configuration list clicked during a run selects nothing on
// the running panel: no selection frame appears, and a drag where its
// handle would be leaves the element as it was, also in the saved project.
TEST_F(PanelWindow, ARunningPanelShowsNoHandlesAndNothingOnItMovesOrResizes)
{
    auto& display = place<TBTTextDisplay>(1000, 1000);
    auto* element = dynamic_cast<QWidget*>(display.FPElement());
    ASSERT_NE(element, nullptr);
    setPanelOptions([](TPanelWindowRecord& r) { r.InternalBtn = true; });
    const QString file = exe.file(QStringLiteral("Anzeige.prj"));
    const QByteArray saved = saveUnnamedAs(file);
    const QRect bounds = element->geometry();

    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    TObjektliste* list = openConfigurationList();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->VTree->viewport(), Qt::LeftButton, {}, rowOf(*list, display));
    EXPECT_EQ(design().SelectionCount(), 0);
    EXPECT_TRUE(design().findChildren<TSizer*>().isEmpty());
    QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    // The right handle's place, dragged 128 pixels to the right; the
    // element itself dragged too.
    PanelDriver driver(design());
    const QPoint handle(bounds.right() + 3, bounds.center().y());
    driver.Drag(handle, {handle + QPoint(64, 0), handle + QPoint(128, 0)});
    driver.Drag(bounds.center(), {bounds.center() + QPoint(40, 40)});
    EXPECT_EQ(element->geometry(), bounds);
    EXPECT_TRUE(design().findChildren<TSizer*>().isEmpty());
    stopAsUser(*form);
    ASSERT_FALSE(SimulationRunning);
    EXPECT_EQ(element->geometry(), bounds);
    menu("Speichern1");
    EXPECT_EQ(readTestFile(file), saved);
}

// Keys typed to the focused panel with nothing selected, and a plain Start
// and Stop from the main window, leave the project as it was saved: no
// element moves, no file dialog of the main window opens, the project is
// not marked changed, and Ctrl+S writes the same bytes again.
TEST_F(PanelWindow, KeysOnThePanelAndAPlainRunLeaveTheProjectUnchanged)
{
    auto& display = place<TBTTextDisplay>(1000, 1000);
    auto* element = dynamic_cast<QWidget*>(display.FPElement());
    ASSERT_NE(element, nullptr);
    const QString file = exe.file(QStringLiteral("Anzeige.prj"));
    const QByteArray saved = saveUnnamedAs(file);
    const QRect bounds = element->geometry();
    design().ClearSelection(-1);
    ProjectModified = false;
    asked.clear();

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"a letter", Qt::Key_A, {}},
        {"Space", Qt::Key_Space, {}},
        {"Ctrl+L (open)", Qt::Key_L, Qt::ControlModifier},
        {"Ctrl+M (save as macro)", Qt::Key_M, Qt::ControlModifier},
        {"Left", Qt::Key_Left, {}},
        {"Down", Qt::Key_Down, {}},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
    };
    const auto typeToPanel = [&](const char* when) {
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(when) + ", " + k.name);
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &panel;
            ASSERT_EQ(to->window(), &panel);
            QTest::keyClick(to, k.key, k.modifiers);
            QCoreApplication::processEvents();
            EXPECT_FALSE(ProjectModified);
            EXPECT_EQ(element->geometry(), bounds);
            EXPECT_TRUE(asked.empty());
        }
        QApplication::setActiveWindow(form.get());
    };
    typeToPanel("editing");
    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    typeToPanel("running");
    stopAsUser(*form);
    ASSERT_FALSE(SimulationRunning);
    EXPECT_FALSE(ProjectModified);
    EXPECT_EQ(element->geometry(), bounds);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readTestFile(file), saved);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// Ctrl+F, the panel's properties in their window: Shift+Tab from the first
// row goes through the buttons to the last row, which comes into view, and
// Space ticks the "Vollbild" the user sees.
TEST_F(PanelWindow, TheRowTheKeysGiveTheFocusComesIntoView)
{
    TDefault_DlgForm window(form.get());
    TDefault_Dlg::SetPresenter(&window);
    const auto unset = qScopeGuard([] { TDefault_Dlg::SetPresenter(nullptr); });
    bool shown = false;
    whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& w) {
        shown = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QWidget* rows = w.PropScrollbox->viewport();
        ASSERT_GT(w.PropScrollbox->verticalScrollBar()->maximum(), 0) << "the rows fit without scrolling";
        const auto inRows = [rows] { return rows->isAncestorOf(QApplication::focusWidget()); };
        ASSERT_TRUE(inRows());
        // From the first row through the buttons (OK, Cancel, help) back
        // into the rows.
        int presses = 0;
        do
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        while (++presses < 6 && QApplication::focusWidget() && !inRows());
        auto* full = qobject_cast<QCheckBox*>(QApplication::focusWidget());
        ASSERT_NE(full, nullptr);
        ASSERT_EQ(full, w.PropScrollbox->Editor(QStringLiteral("Vollbild"))->Focusables().value(0));
        const QRect inView(full->mapTo(rows, QPoint()), full->size());
        EXPECT_TRUE(rows->rect().contains(inView)) << "out of view";
        QTest::keyClick(full, Qt::Key_Space);
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    });
    ctrlKey(Qt::Key_F);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(panel.FullScreen);
}

// Return on a node of the configuration list (Ctrl+I) does what its double
// click does: the component's dialog opens, and the list stays open.
TEST_F(PanelWindow, ReturnOnANodeOfTheConfigurationListOpensItsDialog)
{
    auto fixed = std::make_unique<TBTFest>();
    fixed->X = 1000;
    fixed->Y = 1000;
    fixed->LayoutPins();
    TBTFest& value = root().Insert(std::move(fixed));
    ConfirmProperties properties;
    ctrlKey(Qt::Key_I);
    TObjektliste* list = form->ObjektListe();
    QTreeWidgetItem* item = clickListNode(value);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(list->VTree->currentItem(), item);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(list->VTree, key);
        EXPECT_TRUE(list->isVisible());
    }
    EXPECT_EQ(properties.shown, 2);
    QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
}

// A hotkey whose press opens a message box (as a media player's RUN key
// does without an audio device): the key's release goes to the box, and the
// key counts as released when the running panel lost the keys, so after
// the box another hotkey and then the same one act at their first press.
TEST_F(PanelWindow, AHotkeyReleasedInTheBoxItsPressOpenedActsAgain)
{
    THotkey run;
    THotkey stop;
    run.Key = 'A';
    stop.Key = 'B';
    int runs = 0;
    int stops = 0;
    run.OnHotkeyDown = [&](THotkey&) {
        if (++runs == 1)
            showMessageLater(QStringLiteral("Kein Audiogerät"), Msg::Icon::Error);
    };
    stop.OnHotkeyDown = [&](THotkey&) { ++stops; };
    AddHotkeyReceiver(run);
    AddHotkeyReceiver(stop);
    const auto remove = qScopeGuard([&] {
        RemoveHotkeyReceiver(run);
        RemoveHotkeyReceiver(stop);
    });
    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }, 2000));

    MessageBoxService boxes;
    MessageService::install(&boxes);
    const auto restore = qScopeGuard([&] { MessageService::install(&messages); });
    bool boxShown = false;
    driveModalWidget([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        boxShown = true;
        // The user lets the key go while the box has the keys, and closes it.
        QTest::keyRelease(box, Qt::Key_A);
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    }, 200);
    const auto keys = [&] { return QApplication::focusWidget() ? QApplication::focusWidget() : &panel; };
    QTest::keyPress(keys(), Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxShown && !QApplication::activeModalWidget(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }, 2000));
    QTest::keyClick(keys(), Qt::Key_B);
    QTest::keyClick(keys(), Qt::Key_A);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(runs, 2);
    stopAsUser(*form);
}

// The context-menu key and Shift+F10 on the panel that has the keys open
// what a right click on the selection opens: the element's popup for the
// LED clicked, the panel's popup with nothing selected; during a run, as a
// right click, none; never an empty popup.
TEST_F(PanelWindow, TheContextMenuKeyOpensThePopupOfTheSelection)
{
    menu("DateiNeuBtn");
    auto& led = PanelDriver(design()).Place<TPLED>(QRect(60, 40, 24, 24));
    // The panel has the keys (again once a popup has closed).
    // Asked again until it holds: the main window takes the keys back once
    // the window system has shown the windows of the new project.
    const auto activate = [&] {
        return QTest::qWaitFor(
            [&] {
                if (QApplication::activeWindow() != &panel)
                    panel.activateWindow();
                return QApplication::activeWindow() == &panel;
            },
            3000);
    };
    const auto keys = [&] { return QApplication::focusWidget() ? QApplication::focusWidget() : &panel; };
    const struct {
        const char* name;
        std::function<void()> press;
    } presses[] = {
        // The window system turns the key into a context menu event from
        // the keyboard for the control with the focus (the window without
        // one), and hands the key on.
        {"context-menu key",
         [&] {
             QWidget* to = keys();
             const QPoint at = to->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
             QContextMenuEvent e(QContextMenuEvent::Keyboard, at, to->mapToGlobal(at));
             QApplication::sendEvent(to, &e);
             QTest::keyClick(keys(), Qt::Key_Menu);
         }},
        {"Shift+F10", [&] { QTest::keyClick(keys(), Qt::Key_F10, Qt::ShiftModifier); }},
    };
    // The mouse as the window system delivers it: to the control under the
    // point, a right press followed by a context menu event from the mouse.
    const auto click = [&](Qt::MouseButton button, QPoint at) {
        QWidget* to = design().childAt(at) ? design().childAt(at) : &design();
        const QPoint local = to->mapFrom(&design(), at);
        QTest::mousePress(to, button, {}, local);
        if (button == Qt::RightButton) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, local, to->mapToGlobal(local));
            QApplication::sendEvent(to, &e);
        }
        QTest::mouseRelease(to, button, {}, local);
    };
    const QPoint onLed = led.geometry().center();
    const QPoint empty(300, 200);
    const struct {
        const char* name;
        bool running;
        QPoint clicked;
        bool selected;
        const char* firstItem;
    } cases[] = {
        {"LED selected", false, onLed, true, "Eigenschaften..."},
        {"nothing selected", false, empty, false, "Eigenschaften..."},
        {"running", true, onLed, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.running)
            startAsUser(*form);
        ASSERT_EQ(SimulationRunning, c.running);
        // What a right click there opens.
        const QStringList clicked = popupOf(
            [&] { click(Qt::RightButton, c.clicked); });
        if (c.firstItem) {
            ASSERT_FALSE(clicked.isEmpty());
            EXPECT_EQ(clicked.front(), QLatin1String(c.firstItem));
        } else {
            EXPECT_TRUE(clicked.isEmpty()) << clicked.join(QLatin1Char('|')).toStdString();
        }
        for (const auto& p : presses) {
            SCOPED_TRACE(p.name);
            // A click there selects as the user does, and the panel keeps
            // the keys.
            ASSERT_TRUE(activate());
            click(Qt::LeftButton, c.clicked);
            ASSERT_EQ(design().IsSelected(&led), c.selected);
            EXPECT_EQ(popupOf(p.press), clicked);
            EXPECT_EQ(design().IsSelected(&led), c.selected);
        }
        if (c.running)
            stopAsUser(*form);
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// At start the panel comes in front of the main window, and the main window
// has the keys: Ctrl+L asks for a project at once. A project named on the
// command line whose panel lies below the screen's edge opens with the
// panel's frame, title bar and grid bar included, wholly on the screen.
TEST_F(PanelWindow, AtStartThePanelIsInFrontWhileTheMainWindowHasTheKeys)
{
    const QString file = exe.file(QStringLiteral("Unten.prj"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    setPanelOptions([&](TPanelWindowRecord& r) {
        r.Left = screen.width() - 400;
        r.Top = screen.height() - 180;
        r.Width = 300;
        r.Height = 200;
    });
    fileAnswers = {file};
    menu("Speichern1");
    ASSERT_TRUE(QFile::exists(file));
    closeWindow(*form);
    form.reset();
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {{"without a project", {}}, {"with the project", {file}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A panel window the window system has not shown yet, as at start.
        TFrontplatte fresh;
        startWithPanel(fresh, c.args);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The window system's own activations are done by now.
        QTest::qWait(200);
        EXPECT_EQ(QApplication::activeWindow(), form.get());
        asked.clear();
        ctrlKey(Qt::Key_L);  // the open dialog, cancelled
        EXPECT_EQ(asked.size(), 1u);
        if (!c.args.isEmpty()) {
            const QRect frame = fresh.frameGeometry();
            EXPECT_NE(frame, fresh.geometry()) << "no frame";
            EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        }
        messages.queueAnswer(Msg::No);
        closeWindow(*form);
        form.reset();
        SetFrontPanelWindow(nullptr);
    }
    startWithOwnPanel();
}

// The project stores the corner of the panel's frame: saved and opened
// again, and again, the panel comes back to the same place.
TEST_F(PanelWindow, SavedAndOpenedAgainThePanelStaysWhereItWas)
{
    const QString file = exe.file(QStringLiteral("Ort.prj"));
    const QPoint place(230, 140);
    setPanelOptions([&](TPanelWindowRecord& r) {
        r.Left = place.x();
        r.Top = place.y();
        r.Width = 300;
        r.Height = 200;
    });
    fileAnswers = {file};
    menu("Speichern1");
    ASSERT_TRUE(QFile::exists(file));
    closeWindow(*form);
    form.reset();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // A panel window the window system has not shown yet, as at start.
        TFrontplatte fresh;
        startWithPanel(fresh, {file});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.frameGeometry() != fresh.geometry(); }, 2000)) << "no frame";
        QTest::qWait(200);
        EXPECT_EQ(fresh.frameGeometry().topLeft(), place)
            << fresh.frameGeometry().x() << "," << fresh.frameGeometry().y();
        // Saved from the main window, which has the keys.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ctrlKey(Qt::Key_S);
        closeWindow(*form);
        form.reset();
        SetFrontPanelWindow(nullptr);
    }
    startWithOwnPanel();
}

// Saved while the panel is maximised or minimised, the project holds the
// place and size the panel has in its normal state: the same bytes as saved
// normal.
TEST_F(PanelWindow, APanelMaximisedOrMinimisedIsSavedAtItsNormalPlace)
{
    const QString file = exe.file(QStringLiteral("Ort.prj"));
    const QRect normal(100, 80, 600, 400);
    setPanelOptions([&](TPanelWindowRecord& r) {
        r.Left = normal.left();
        r.Top = normal.top();
        r.Width = normal.width();
        r.Height = normal.height();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QRect(panel.pos(), panel.size()) == normal; }, 2000))
        << panel.pos().x() << "," << panel.pos().y() << " " << panel.width() << "x" << panel.height();
    const auto saved = [&] {
        menu("Speichern1");
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    fileAnswers = {file};
    const QByteArray asNormal = saved();
    ASSERT_TRUE(fileAnswers.isEmpty());
    ASSERT_FALSE(asNormal.isEmpty());
    const struct {
        const char* name;
        Qt::WindowState state;
    } cases[] = {{"maximised", Qt::WindowMaximized}, {"minimised", Qt::WindowMinimized}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == Qt::WindowMaximized)
            panel.showMaximized();
        else
            panel.showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return panel.windowState() == c.state && (c.state != Qt::WindowMaximized || panel.size() != normal.size());
        }, 3000));
        EXPECT_TRUE(saved() == asNormal) << "the saved place differs";
        panel.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QRect(panel.pos(), panel.size()) == normal; }, 3000))
            << panel.pos().x() << "," << panel.pos().y() << " " << panel.width() << "x" << panel.height();
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A project saved with its panel maximised opens with the panel maximised;
// restored by the user through the window manager, the panel takes its
// stored place and size, frame and all on the screen, and a save stores
// them again, also while it is maximised once more.
TEST_F(PanelWindow, APanelOpenedMaximisedIsRestoredToItsPlaceWhollyOnTheScreen)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    const QString file = exe.file(QStringLiteral("Gross.prj"));
    const QRect normal(100, 80, 600, 400);
    const QRect screen(QPoint(0, 0), QGuiApplication::primaryScreen()->size());
    setPanelOptions([&](TPanelWindowRecord& r) {
        r.Left = normal.left();
        r.Top = normal.top();
        r.Width = normal.width();
        r.Height = normal.height();
    });
    fileAnswers = {file};
    menu("Speichern1");
    ASSERT_TRUE(QFile::exists(file));
    panel.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isMaximized() && panel.size() != normal.size(); }, 3000));
    // Closed maximised, the program opens its panel maximised next time.
    closeWindow(*form);
    form.reset();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        TFrontplatte fresh;
        startWithPanel(fresh, {file});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.isMaximized() && fresh.size() != normal.size(); }, 3000));
        QTest::qWait(200);
        ASSERT_EQ(windowManagerMaximise(fresh, "remove"), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !fresh.isMaximized() && QRect(fresh.pos(), fresh.size()) == normal;
        }, 3000)) << text(QRect(fresh.pos(), fresh.size()));
        QTest::qWait(200);
        EXPECT_EQ(QRect(fresh.pos(), fresh.size()), normal) << text(QRect(fresh.pos(), fresh.size()));
        EXPECT_TRUE(screen.contains(fresh.frameGeometry())) << text(fresh.frameGeometry());
        // Maximised again by the user, saved, and closed so.
        ASSERT_EQ(windowManagerMaximise(fresh, "add"), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.isMaximized() && fresh.size() != normal.size(); }, 3000));
        QTest::qWait(200);
        menu("Speichern1");
        closeWindow(*form);
        form.reset();
        SetFrontPanelWindow(nullptr);
    }
    startWithOwnPanel();
}

// Another project opened while the panel is maximised or minimised: the
// panel keeps its state, and restored by the user it takes the opened
// project's size and place, frame and all on the screen; saved, the project
// is as it was.
TEST_F(PanelWindow, AProjectOpenedWhileThePanelIsMaximisedOrMinimisedGivesTheRestoreItsPlace)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    const QRect screen(QPoint(0, 0), QGuiApplication::primaryScreen()->size());
    struct Case {
        const char* name;
        QRect stored;
        QString file;
        QByteArray bytes;
    } cases[] = {
        {"on the screen", QRect(300, 200, 640, 360), exe.file(QStringLiteral("Innen.prj")), {}},
        {"beyond the screen's corner", QRect(screen.width() - 50, screen.height() - 20, 600, 260),
         exe.file(QStringLiteral("Aussen.prj")), {}},
    };
    const auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (Case& c : cases) {
        setPanelOptions([&](TPanelWindowRecord& r) {
            r.Left = c.stored.left();
            r.Top = c.stored.top();
            r.Width = c.stored.width();
            r.Height = c.stored.height();
        });
        fileAnswers = {c.file};
        menu("Speichernals1");
        ASSERT_TRUE(fileAnswers.isEmpty());
        c.bytes = read(c.file);
        ASSERT_FALSE(c.bytes.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const auto activate = [](QWidget& w) {
        return QProcess::execute(QStringLiteral("wmctrl"),
                                 {QStringLiteral("-i"), QStringLiteral("-a"), QStringLiteral("0x%1").arg(w.winId(), 0, 16)});
    };
    for (const bool maximised : {true, false})
        for (int round = 1; round <= 2; ++round)
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(maximised ? "maximised " : "minimised ") + c.name + " round " +
                             std::to_string(round));
                if (maximised && !panel.isMaximized()) {
                    QTest::qWait(200);
                    ASSERT_EQ(windowManagerMaximise(panel, "add"), 0);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isMaximized() && panel.size() != c.stored.size(); }, 3000));
                    QTest::qWait(200);
                } else if (!maximised) {
                    panel.showMinimized();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isMinimized(); }, 3000));
                    QTest::qWait(200);
                }
                fileAnswers = {c.file};
                menu("ffnen2");
                ASSERT_TRUE(fileAnswers.isEmpty());
                if (maximised) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && panel.isMaximized(); }, 3000));
                    QTest::qWait(300);
                    ASSERT_EQ(windowManagerMaximise(panel, "remove"), 0);
                } else {
                    QTest::qWait(300);
                    ASSERT_EQ(activate(panel), 0);
                }
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    return !panel.isMaximized() && !panel.isMinimized() && panel.size() == c.stored.size();
                }, 3000)) << text(QRect(panel.pos(), panel.size()));
                QTest::qWait(300);
                EXPECT_EQ(panel.size(), c.stored.size());
                EXPECT_TRUE(screen.contains(panel.frameGeometry())) << text(panel.frameGeometry());
                if (screen.contains(c.stored))
                    EXPECT_EQ(panel.pos(), c.stored.topLeft()) << text(QRect(panel.pos(), panel.size()));
                menu("Speichern1");
                if (screen.contains(c.stored))
                    EXPECT_TRUE(read(c.file) == c.bytes) << "the saved place differs";
            }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// F12 and "Frontplatte > Anzeigen" show the panel, bring it in front and
// give it the keys: whether it lay behind the main window, was closed or
// minimised.
TEST_F(PanelWindow, ShowingThePanelRaisesAndActivatesIt)
{
    const struct {
        const char* name;
        std::function<void()> show;
    } commands[] = {
        {"F12", [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F12); }},
        {"menu", [&] { menu("FPAnzeigen"); }},
    };
    const struct {
        const char* name;
        std::function<void()> leave;
    } states[] = {
        {"behind", [] {}},
        {"closed", [&] { panel.close(); }},
        {"minimised", [&] { panel.showMinimized(); }},
    };
    for (const auto& command : commands)
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(command.name) + " " + state.name);
            panel.showNormal();
            state.leave();
            QApplication::setActiveWindow(form.get());
            ASSERT_EQ(QApplication::activeWindow(), form.get());
            command.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }, 2000));
            EXPECT_TRUE(panel.isVisible());
            EXPECT_FALSE(panel.isMinimized());
        }
}

// The panel in front of the main window, which has the keys: after a file
// dialog opened from the main window's "Datei" menu by its keys, taken or
// cancelled, the panel is in front again and the main window keeps the
// keys.
TEST_F(PanelWindow, AfterAFileDialogOfTheMainWindowThePanelIsInFrontAgain)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    form->SetAskFileName({});
    buildCircuit(root());
    form->showNormal();
    form->setGeometry(40, 60, 800, 600);
    panel.showNormal();
    panel.setGeometry(200, 200, 400, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const auto panelInFront = [&] {
        const QRect both = form->frameGeometry() & panel.frameGeometry();
        return !both.isEmpty() && QGuiApplication::topLevelAt(both.center()) == panel.windowHandle();
    };
    const struct {
        const char* item;
        Qt::Key key;    // its accelerator in the "Datei" menu
        QString typed;  // the name typed and taken; none: cancelled
    } cases[] = {
        {"Makro importieren", Qt::Key_M, {}},
        {"Öffnen", Qt::Key_F, {}},
        {"Speichern unter", Qt::Key_U, exe.file(QStringLiteral("Neu.prj"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        panel.raise();
        ASSERT_TRUE(QTest::qWaitFor(panelInFront, 2000));
        bool shown = false;
        whenModalShows<QFileDialog>([&](QFileDialog& d) {
            shown = true;
            if (c.typed.isEmpty()) {
                d.reject();
                return;
            }
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(edit);
            edit->setText(c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        QTest::keyClick(QApplication::activePopupWidget(), c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 2000));
        if (!c.typed.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.typed));
        }
        EXPECT_TRUE(QTest::qWaitFor(panelInFront, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 2000));
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A run in full screen ("Vollbild" in the panel's properties), started by
// F9 and stopped by Escape: during it the panel covers the screen; after it
// the panel is where it was, frame and all, run after run.
TEST_F(PanelWindow, AfterAFullScreenRunThePanelIsWhereItWas)
{
    SetRowAndConfirm fullScreen(QStringLiteral("Vollbild"), QStringLiteral("1"));
    menu("Eigenschaften1");
    ASSERT_EQ(fullScreen.changed, 1);
    ASSERT_TRUE(panel.FullScreen);
    panel.move(185, 80);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    const QRect frame = panel.frameGeometry();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        QTest::keyClick(&panel, Qt::Key_F9);
        ASSERT_TRUE(SimulationRunning);
        EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(panel.isMaximized());
        QTest::keyClick(&panel, Qt::Key_Escape);
        ASSERT_FALSE(SimulationRunning);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.frameGeometry() == frame; }, 2000))
            << panel.frameGeometry().x() << "," << panel.frameGeometry().y();
    }
    EXPECT_EQ(panel.ProjectRecord().Top, frame.top());
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A full-screen run started and stopped from the main window, whatever
// state the panel was left in: during the run the panel covers the screen
// in front of the main window; after it the panel has its state again
// (maximised, minimised or normal at its place) and the main window has
// not moved.
TEST_F(PanelWindow, AFullScreenRunCoversTheScreenAndGivesThePanelItsStateBack)
{
    SetRowAndConfirm fullScreen(QStringLiteral("Vollbild"), QStringLiteral("1"));
    menu("Eigenschaften1");
    ASSERT_EQ(fullScreen.changed, 1);
    const QRect screen = panel.screen()->geometry();
    // The window manager has framed and placed the panel: its frame and
    // client area have stayed the same for a while.
    const auto settle = [&] {
        QRect frame, area;
        for (int still = 0, turn = 0; still < 3 && turn < 30; ++turn) {
            QTest::qWait(100);
            still = panel.frameGeometry() == frame && panel.geometry() == area ? still + 1 : 0;
            frame = panel.frameGeometry();
            area = panel.geometry();
        }
    };
    const struct {
        const char* name;
        Qt::WindowState state;
    } cases[] = {
        {"normal", Qt::WindowNoState},
        {"maximised", Qt::WindowMaximized},
        {"minimised", Qt::WindowMinimized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel.showNormal();
        panel.resize(300, 200);
        panel.move(185, 80);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        settle();
        // The frame's corner and the client area's size.
        const QRect normalBounds(panel.pos(), panel.size());
        if (c.state == Qt::WindowMaximized)
            panel.showMaximized();
        if (c.state == Qt::WindowMinimized)
            panel.showMinimized();
        // Maximised by the window manager, which may take a while.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return panel.windowState() == c.state &&
                   (c.state != Qt::WindowMaximized || panel.size() != normalBounds.size());
        }, 3000));
        settle();
        const QRect area = panel.geometry();
        const QRect mainWindow = form->frameGeometry();
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            startAsUser(*form);
            ASSERT_TRUE(SimulationRunning);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return panel.isVisible() && !panel.isMinimized() && panel.geometry() == screen &&
                       QApplication::activeWindow() == &panel;
            }, 2000)) << panel.windowState().toInt() << " " << panel.geometry().x() << "," << panel.geometry().y()
                      << " " << panel.width() << "x" << panel.height();
            EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
            stopAsUser(*form);
            ASSERT_FALSE(SimulationRunning);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return panel.windowState() == c.state && (c.state == Qt::WindowMinimized || panel.geometry() == area);
            }, 3000)) << panel.windowState().toInt() << " " << text(area) << " " << text(panel.geometry());
            QTest::qWait(200);
            EXPECT_EQ(panel.windowState(), c.state);
            if (c.state != Qt::WindowMinimized)
                EXPECT_EQ(panel.geometry(), area) << text(area) << " " << text(panel.geometry());
            EXPECT_EQ(form->frameGeometry(), mainWindow);
        }
        // Brought back to normal, the panel is at its place.
        panel.showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QRect(panel.pos(), panel.size()) == normalBounds; }, 2000))
            << text(normalBounds) << " " << text(QRect(panel.pos(), panel.size()));
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// The panel window at its default size: each element placed from the
// library's search list lands in view, and once elements reach beyond the
// visible area the panel shows scroll bars to reach them.
TEST_F(PanelWindow, ElementsPlacedFromTheLibraryLandInViewAndScrollBarsReachThem)
{
    // The size the settings give a panel window by default.
    newProjectWithPanel(300, 200);
    QWidget* viewport = panel.ScrollBox->viewport();
    TPlatineView& view = form->Pages().View();
    const auto beyond = [&] {
        const QSize extent = design().minimumSizeHint();
        return extent.width() > viewport->width() || extent.height() > viewport->height();
    };
    int placed = 0;
    for (const char* className : {"TBTZeiger", "TBTXY", "TBTZeiger", "TBTXY", "TBTZeiger", "TBTXY", "TBTXY"}) {
        SCOPED_TRACE(std::to_string(placed) + " " + className);
        form->Library().QuickFind().AddChosen(QString::fromLatin1(className));
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.rect().center() + QPoint(40 * placed, 0));
        QCoreApplication::processEvents();
        ++placed;
        QWidget* added = nullptr;
        for (int i = 0; i < design().ElementCount(); ++i)
            added = dynamic_cast<QWidget*>(&design().Element(i));
        ASSERT_NE(added, nullptr);
        ASSERT_EQ(design().ElementCount(), placed);
        const QRect inView(added->mapTo(viewport, QPoint(0, 0)), added->size());
        EXPECT_TRUE(viewport->rect().contains(inView.topLeft()) && viewport->rect().intersects(inView))
            << inView.x() << "," << inView.y() << " in " << viewport->width() << "x" << viewport->height();
        if (beyond()) {
            EXPECT_TRUE(panel.ScrollBox->verticalScrollBar()->isVisible() ||
                        panel.ScrollBox->horizontalScrollBar()->isVisible());
        }
    }
    EXPECT_TRUE(beyond()) << "the elements never reached beyond the visible area";
    // Scrolled to the end, the farthest element is wholly in view.
    panel.ScrollBox->verticalScrollBar()->setValue(panel.ScrollBox->verticalScrollBar()->maximum());
    panel.ScrollBox->horizontalScrollBar()->setValue(panel.ScrollBox->horizontalScrollBar()->maximum());
    const QSize extent = design().minimumSizeHint();
    EXPECT_TRUE(viewport->rect().contains(design().mapTo(viewport, QPoint(extent.width() - 1, extent.height() - 1))));
}

// A run started by F9 in the main window, the panel in full screen
// ("Vollbild" in the panel's properties), maximised and normal: the empty
// panel shows no scroll bars; an element in the corner of the area the tool
// bar leaves shows none either; an element beyond the screen's corner brings
// scroll bars that reach it.
TEST_F(PanelWindow, ARunningPanelScrollsOnlyToElementsBeyondItsArea)
{
    newProjectWithPanel(600, 400);
    const QSize screen = panel.screen()->size();
    QScrollBar* across = panel.ScrollBox->horizontalScrollBar();
    QScrollBar* down = panel.ScrollBox->verticalScrollBar();
    QWidget* viewport = panel.ScrollBox->viewport();
    const struct {
        const char* name;
        bool fullScreen;
        Qt::WindowState state;
    } states[] = {
        {"full screen", true, Qt::WindowNoState},
        {"maximised", false, Qt::WindowMaximized},
        {"normal", false, Qt::WindowNoState},
    };
    // Each state set in edit mode and a run started by F9; the
    // area the run leaves the design, seen once its window has settled.
    const auto run = [&](const auto& s) {
        SetRowAndConfirm fullScreen(QStringLiteral("Vollbild"), s.fullScreen ? QStringLiteral("1") : QStringLiteral("0"));
        menu("Eigenschaften1");
        EXPECT_EQ(panel.FullScreen, s.fullScreen);
        if (s.state == Qt::WindowMaximized)
            panel.showMaximized();
        else
            panel.showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.windowState() == s.state; }, 3000));
        startAsUser(*form);
        EXPECT_TRUE(SimulationRunning);
        if (s.fullScreen)
            EXPECT_TRUE(QTest::qWaitFor([&] { return panel.geometry().size() == screen; }, 3000));
        QTest::qWait(100);
        return viewport->size();
    };
    const auto stop = [&] {
        stopAsUser(*form);
        EXPECT_FALSE(SimulationRunning);
        QCoreApplication::processEvents();
    };
    const auto noBars = [&] {
        EXPECT_FALSE(across->isVisible());
        EXPECT_FALSE(down->isVisible());
    };
    QSize area[std::size(states)];
    for (std::size_t i = 0; i < std::size(states); ++i) {
        SCOPED_TRACE(std::string("empty, ") + states[i].name);
        area[i] = run(states[i]);
        noBars();
        stop();
    }
    form->Library().QuickFind().AddChosen(QStringLiteral("TBTXY"));
    TPlatineView& view = form->Pages().View();
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.rect().center());
    QCoreApplication::processEvents();
    QWidget* element = this->element("TFPXY");
    ASSERT_NE(element, nullptr);
    for (std::size_t i = 0; i < std::size(states); ++i) {
        SCOPED_TRACE(states[i].name);
        {
            SCOPED_TRACE("in the area's corner");
            element->move(area[i].width() - element->width() - 8, area[i].height() - element->height() - 8);
            EXPECT_EQ(run(states[i]), area[i]);
            noBars();
            stop();
        }
        {
            SCOPED_TRACE("beyond the screen's corner");
            element->move(screen.width() + 40, screen.height() + 40);
            run(states[i]);
            EXPECT_TRUE(across->isVisible());
            EXPECT_TRUE(down->isVisible());
            across->setValue(across->maximum());
            down->setValue(down->maximum());
            const QRect inView(element->mapTo(viewport, QPoint(0, 0)), element->size());
            EXPECT_TRUE(viewport->rect().contains(inView)) << text(inView) << " in " << text(viewport->rect());
            stop();
        }
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// The settings written on a larger screen: at start the main window and the
// panel are cut to this screen's available area and lie wholly on it, frame
// and all.
TEST_F(PanelWindow, WindowsStoredOnALargerScreenOpenWhollyOnThisOne)
{
    closeWindow(*form);
    form.reset();
    SetFrontPanelWindow(nullptr);
    // Stored normal, and stored maximised and then restored by the user.
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        {
            IniFile ini(settingsFile());
            ini.writeBool(QStringLiteral("HAUPTFENSTER"), QStringLiteral("MAX"), maximised);
            ini.writeBool(QStringLiteral("OPTIONS"), QStringLiteral("FPMAX"), maximised);
            const struct {
                const char* section;
                const char* key;
                int value;
            } keys[] = {{"HAUPTFENSTER", "X", 1500}, {"HAUPTFENSTER", "Y", 800}, {"HAUPTFENSTER", "W", 1500},
                        {"HAUPTFENSTER", "H", 950},  {"OPTIONS", "FPX", 1700},    {"OPTIONS", "FPY", 900},
                        {"OPTIONS", "FPW", 1400},    {"OPTIONS", "FPH", 900}};
            for (const auto& k : keys)
                ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), k.value);
            // Also one whose corner lies on this screen.
            if (maximised) {
                ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("FPX"), 700);
                ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("FPY"), 500);
            }
            ASSERT_TRUE(ini.save());
        }
        TFrontplatte fresh;
        startWithPanel(fresh, {});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        waitFramed(*form);
        waitFramed(fresh);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        for (QWidget* w : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&fresh)}) {
            SCOPED_TRACE(w == &fresh ? "panel" : "main window");
            if (maximised && QGuiApplication::platformName() != QLatin1String("offscreen")) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }, 3000));
                QTest::qWait(200);
                ASSERT_EQ(windowManagerMaximise(*w, "remove"), 0);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }, 3000));
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return room.contains(w->frameGeometry()); }, 2000))
                << text(w->frameGeometry()) << " on " << text(room);
        }
        closeWindow(*form);
        form.reset();
        SetFrontPanelWindow(nullptr);
    }
    startWithOwnPanel();
}

// A project whose panel was saved larger than this screen: opened, the
// panel lies wholly on the screen, and its scroll bars reach the element in
// its far corner.
TEST_F(PanelWindow, APanelSavedLargerThanTheScreenOpensOnItAndScrollsToTheRest)
{
    form->Library().QuickFind().AddChosen(QStringLiteral("TBTXY"));
    TPlatineView& view = form->Pages().View();
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.rect().center());
    QCoreApplication::processEvents();
    QWidget* far = element("TFPXY");
    ASSERT_NE(far, nullptr);
    far->move(1500 - far->width() - 20, 940 - far->height() - 60);
    TPanelWindowRecord record = panel.ProjectRecord();
    record.Left = 40;
    record.Top = 30;
    record.Width = 1500;
    record.Height = 940;
    const QString file = exe.file(QStringLiteral("Gross.prj"));
    ASSERT_TRUE(SaveProjectFile(file, {*form->RootBoard(), design(), record}));
    // The circuit placed here is not saved.
    messages.queueAnswer(Msg::No);
    menu("DateiNeuBtn");
    fileAnswers = {file};
    menu("ffnen2");
    ASSERT_TRUE(fileAnswers.isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    waitFramed(panel);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return room.contains(panel.frameGeometry()); }, 2000))
        << text(panel.frameGeometry()) << " on " << text(room);
    far = element("TFPXY");
    ASSERT_NE(far, nullptr);
    QScrollBar* across = panel.ScrollBox->horizontalScrollBar();
    QScrollBar* down = panel.ScrollBox->verticalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor([&] { return across->isVisible() && down->isVisible(); }, 2000));
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QWidget* viewport = panel.ScrollBox->viewport();
    const QRect inView(far->mapTo(viewport, QPoint(0, 0)), far->size());
    EXPECT_TRUE(viewport->rect().contains(inView)) << text(inView) << " in " << text(viewport->rect());
    messages.queueAnswer(Msg::No);
}

// The project compiled (Datei > Compilieren... > Compilieren) and the
// compiled program started as the user starts it, again and again, each
// time closed by the session (which closes it as its close button does):
// its panel opens where it was closed, and does not creep up the screen
// by a title bar a start.
TEST_F(PanelWindow, ACompiledProgramStartedAgainAndAgainOpensItsPanelWhereItWas)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    ASSERT_NE(addScope(), nullptr);
    const QPoint place(151, 120);
    setPanelOptions([&](TPanelWindowRecord& r) {
        r.Left = place.x();
        r.Top = place.y();
        r.Width = 400;
        r.Height = 300;
        r.AutoSave = true;
    });
    const QString workbench = exe.file(QStringLiteral("quendrix40"));
    QFile::remove(workbench);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_PROGRAM_FILE), workbench));
    QString target;
    whenModalShows<TCompiler>([&](TCompiler& d) {
        target = d.CompilePath->text();
        d.CompileBtn->click();
        d.CancelBtn->click();
    });
    menu("Compilieren");
    ASSERT_TRUE(QFileInfo(target + QStringLiteral("compilation")).isFile()) << target.toStdString();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QProcess program;
        program.setWorkingDirectory(target);
        program.start(target + QStringLiteral("compilation"), {});
        ASSERT_TRUE(program.waitForStarted(30000));
        for (int i = 0; i < 3000 && program.state() == QProcess::Running &&
                        !handlesSignal(program.processId(), SIGTERM);
             ++i)
            program.waitForFinished(10);
        // The window manager frames and places the panel meanwhile.
        program.waitForFinished(1500);
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000));
        IniFile states(target + QStringLiteral("COMP_Default.set"));
        const QPoint saved(states.readInteger(QStringLiteral("Quendrix"), QStringLiteral("Left"), -1),
                           states.readInteger(QStringLiteral("Quendrix"), QStringLiteral("Top"), -1));
        EXPECT_EQ(saved, place) << saved.x() << "," << saved.y();
    }
}

// A block placed from the library strip while the front panel, maximised,
// lies behind the maximised main window hangs in the middle of the board's
// view: a window behind the main window hides nothing of the board.
TEST_F(PanelWindow, APanelBehindTheMainWindowHidesNothingOfTheBoardToPlaceOn)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    const QString library = exe.file(QStringLiteral("one.lib"));
    {
        TPlatine samples;
        samples.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTXY")));
        ASSERT_TRUE(WriteLibraryFile(library, samples));
    }
    ASSERT_TRUE(form->Library().LoadLibraryFile(library));
    panel.showMaximized();
    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    waitFramed(*form);
    form->raise();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::topLevelAt(form->frameGeometry().center()) == form->windowHandle(); }, 3000));
    TBibo& strip = form->Library().Strip();
    const QPoint sample(TBibo::ToDevice(strip.StripWidth() / 2), TBibo::ToDevice(strip.Boundaries()[0] - 60));
    form->Library().ScrollBox()->ensureVisible(sample.x(), sample.y());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, sample);
    ASSERT_EQ(root().Mode(), TBoardMode::Placing);
    const TRect hanging = root().SelectionBounds();
    const QPoint centre(hanging.Left + hanging.Width() / 2, hanging.Top + hanging.Height() / 2);
    const QPoint middle = root().ScreenToBoard(form->Pages().View().VisibleArea().center());
    EXPECT_LE((centre - middle).manhattanLength(), 2 * std::max(1, root().Grid))
        << centre.x() << "," << centre.y() << " for " << middle.x() << "," << middle.y();
    // A right click drops it.
    const std::optional<QPoint> mouse = form->Pages().View().CursorPos();
    ASSERT_TRUE(mouse.has_value());
    QTest::mouseClick(&form->Pages().View(), Qt::RightButton, {}, *mouse);
    EXPECT_EQ(root().Mode(), TBoardMode::Select);
}

// The main window, closed where the user left it (not maximised), opens
// there again, start after start: its frame does not creep down the screen
// by a title bar a start.
TEST_F(PanelWindow, TheMainWindowOpensWhereItWasClosedStartAfterStart)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    const QPoint place(160, 90);
    closeWindow(*form);
    form.reset();
    SetFrontPanelWindow(nullptr);
    const QString main = QStringLiteral("HAUPTFENSTER");
    {
        IniFile ini(MainSettingsFileName());
        ini.writeInteger(main, QStringLiteral("MAX"), 0);
        ini.writeInteger(main, QStringLiteral("X"), place.x());
        ini.writeInteger(main, QStringLiteral("Y"), place.y());
        ini.writeInteger(main, QStringLiteral("W"), 700);
        ini.writeInteger(main, QStringLiteral("H"), 500);
        ASSERT_TRUE(ini.save());
    }
    const auto storedPlace = [&] {
        IniFile stored(MainSettingsFileName());
        return QPoint(stored.readInteger(main, QStringLiteral("X"), -1), stored.readInteger(main, QStringLiteral("Y"), -1));
    };
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        form = startWith();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        waitFramed(*form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().topLeft() == place; }, 2000))
            << text(form->frameGeometry());
        // The third time maximised by its button and closed so.
        if (round == 3) {
            ASSERT_EQ(windowManagerMaximise(*form, "add"), 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }, 3000));
            QTest::qWait(200);
        }
        closeWindow(*form);
        form.reset();
        EXPECT_EQ(storedPlace(), place) << storedPlace().x() << "," << storedPlace().y();
    }
    // Started maximised and closed so, it keeps its normal place; restored
    // by its button, it comes back there.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        form = startWith();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized() && form->isVisible(); }, 3000));
        waitFramed(*form);
        if (round == 2) {
            ASSERT_EQ(windowManagerMaximise(*form, "remove"), 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !form->isMaximized() && form->frameGeometry().topLeft() == place; }, 3000))
                << text(form->frameGeometry());
        }
        closeWindow(*form);
        form.reset();
        EXPECT_EQ(storedPlace(), place) << storedPlace().x() << "," << storedPlace().y();
    }
    startWithOwnPanel();
}

// The front panel started maximised, as it was closed, keeps its stored
// normal place: restored by its button it comes back there, and a close
// while it is maximised stores that place again.
TEST_F(PanelWindow, APanelStartedMaximisedRestoresToItsStoredPlace)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    const QRect normal(400, 250, 620, 380);
    closeWindow(*form);
    form.reset();
    SetFrontPanelWindow(nullptr);
    const QString options = QStringLiteral("OPTIONS");
    {
        IniFile ini(MainSettingsFileName());
        ini.writeBool(options, QStringLiteral("FPMAX"), true);
        ini.writeInteger(options, QStringLiteral("FPX"), normal.x());
        ini.writeInteger(options, QStringLiteral("FPY"), normal.y());
        ini.writeInteger(options, QStringLiteral("FPW"), normal.width());
        ini.writeInteger(options, QStringLiteral("FPH"), normal.height());
        ASSERT_TRUE(ini.save());
    }
    const auto stored = [&] {
        IniFile ini(MainSettingsFileName());
        return QRect(ini.readInteger(options, QStringLiteral("FPX"), -1), ini.readInteger(options, QStringLiteral("FPY"), -1),
                     ini.readInteger(options, QStringLiteral("FPW"), -1), ini.readInteger(options, QStringLiteral("FPH"), -1));
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        TFrontplatte fresh;
        startWithPanel(fresh, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.isMaximized() && fresh.isVisible(); }, 3000));
        waitFramed(fresh);
        if (round == 2) {
            ASSERT_EQ(windowManagerMaximise(fresh, "remove"), 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !fresh.isMaximized() && fresh.frameGeometry().topLeft() == normal.topLeft(); }, 3000))
                << text(fresh.frameGeometry());
            EXPECT_EQ(fresh.size(), normal.size());
            ASSERT_EQ(windowManagerMaximise(fresh, "add"), 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.isMaximized(); }, 3000));
            QTest::qWait(200);
        }
        closeWindow(*form);
        form.reset();
        SetFrontPanelWindow(nullptr);
        EXPECT_EQ(stored(), normal) << text(stored());
    }
    // Stored normal, it opens there, also stored narrower than it can be.
    for (const int width : {normal.width(), 200}) {
        SCOPED_TRACE(width);
        {
            IniFile ini(MainSettingsFileName());
            ini.writeBool(options, QStringLiteral("FPMAX"), false);
            ini.writeInteger(options, QStringLiteral("FPW"), width);
            ASSERT_TRUE(ini.save());
        }
        TFrontplatte fresh;
        startWithPanel(fresh, {});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        waitFramed(fresh);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.frameGeometry().topLeft() == normal.topLeft(); }, 2000))
            << text(fresh.frameGeometry());
        EXPECT_EQ(fresh.height(), normal.height());
        EXPECT_EQ(fresh.width(), std::max(width, fresh.minimumWidth()));
        EXPECT_FALSE(fresh.isMaximized());
        closeWindow(*form);
        form.reset();
        SetFrontPanelWindow(nullptr);
    }
    startWithOwnPanel();
}

// A compiled program's panel, saved where it was at each close, opens
// there again, start after start: its frame does not creep.
TEST_F(PanelWindow, ACompiledProgramsPanelStaysWhereItWasStartAfterStart)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    const QPoint place(230, 140);
    TPanelWindowRecord record = panel.ProjectRecord();
    record.Left = place.x();
    record.Top = place.y();
    record.Width = 300;
    record.Height = 200;
    record.AutoSave = true;
    ASSERT_TRUE(SaveProjectFile(exe.file(QStringLiteral("comp.mod")), {*form->RootBoard(), design(), record},
                                {.Compiled = true}));
    closeWindow(*form);
    form.reset();
    SetFrontPanelWindow(nullptr);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        TFrontplatte fresh;
        form = startWith({}, [&](TForm1& f) {
            f.SetFrontPanel(&fresh);
            SetFrontPanelWindow(&fresh);
        }, QStringLiteral("messplatz"));
        ASSERT_TRUE(RunTimeMode);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        waitFramed(fresh);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.frameGeometry().topLeft() == place; }, 2000))
            << text(fresh.frameGeometry());
        QTest::qWait(300);
        EXPECT_EQ(fresh.frameGeometry().topLeft(), place) << text(fresh.frameGeometry());
        // Closed by its close button, which ends the program.
        fresh.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->IsClosed(); }, 2000));
        form.reset();
        SetFrontPanelWindow(nullptr);
    }
    startWithOwnPanel();
}

namespace {

// The program's own message boxes, each answered with its default button
// once the window system shows it, as a user presses Return.
class AnsweredBoxes final : public MessageService {
public:
    AnsweredBoxes() : m_previous(&MessageService::instance()) { MessageService::install(this); }
    ~AnsweredBoxes() override { MessageService::install(m_previous); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    int show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons) override
    {
        Texts << text;
        // What the user sees as the box comes: whether the run goes on, and
        // whether another box is still open under it.
        RunGoesOn << SimulationRunning;
        OverAnother << (m_open > 0);
        ++m_open;
        const auto closed = qScopeGuard([this] { --m_open; });
        QTimer press;
        int looks = 0;
        bool pressed = false;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pressed && box && box->windowHandle() && box->windowHandle()->isExposed() &&
                box->isActiveWindow()) {
                pressed = true;
                QTest::keyClick(box, Qt::Key_Return);
            } else if (++looks == kLooks) {
                // A box that the key does not reach (one shown inside the
                // handling of the key that started the run) or that never
                // takes the keys is answered with its button, so that the
                // test goes on.
                press.stop();
                ADD_FAILURE() << "a box the key does not answer: " << text.toStdString();
                if (box && box->defaultButton())
                    box->defaultButton()->click();
            }
        });
        press.start(50);
        return m_boxes.show(caption, text, icon, buttons);
    }
    void SeriesBegins() override { m_boxes.SeriesBegins(); }
    void SeriesEnds() override { m_boxes.SeriesEnds(); }
    QStringList Texts;
    QList<bool> RunGoesOn;
    QList<bool> OverAnother;
    void Clear()
    {
        Texts.clear();
        RunGoesOn.clear();
        OverAnother.clear();
    }

private:
    // Looks for the box, every 50 ms, before it is answered without the keys.
    static constexpr int kLooks = 200;
    int m_open = 0;
    MessageService* m_previous;
    MessageBoxService m_boxes;
};

} // namespace

// A run started from the maximised main window or from the panel, with a
// device whose maker's library is missing and a serial port that cannot be
// opened: the device's box and the box that names the port come one after
// the other once the run goes on, and after them the panel is in front
// again, normal or full screen ("Vollbild"), and the window the run was
// started from has the keys.
TEST_F(PanelWindow, AfterABoxAtARunsStartThePanelIsInFront)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    PtySerialDevices devices;
    devices.Map(3, QStringLiteral("/nonexistent/ttyQX3"));
    ScopedSerialDevices use{devices};
    TSerialPortTable table;
    InstallSerialPorts(&table);
    auto device = std::make_unique<TComByteSenden>();
    device->SetCom(3);
    auto host = std::make_unique<TBTHardware>(std::move(device));
    host->X = 300;
    host->Y = 300;
    form->RootBoard()->Insert(std::move(host));
    auto robo = std::make_unique<TBTHardware>(std::make_unique<TRoboInterface>());
    robo->X = 300;
    robo->Y = 800;
    form->RootBoard()->Insert(std::move(robo));
    form->showMaximized();
    panel.showNormal();
    panel.resize(400, 300);
    panel.move(100, 80);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    AnsweredBoxes boxes;
    // The window on top at the middle of the panel.
    const auto inFront = [&] {
        return QGuiApplication::topLevelAt(panel.frameGeometry().center()) == panel.windowHandle();
    };
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "normal");
        if (fullScreen) {
            SetRowAndConfirm row(QStringLiteral("Vollbild"), QStringLiteral("1"));
            menu("Eigenschaften1");
            ASSERT_EQ(row.changed, 1);
        }
        // Twice from the main window, then from the panel.
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            QWidget* const from = run < 2 ? static_cast<QWidget*>(form.get()) : &panel;
            from->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(from));
            boxes.Clear();
            QTest::keyClick(from, Qt::Key_F9);
            ASSERT_TRUE(SimulationRunning);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return boxes.Texts.size() >= 2 && !QApplication::activeModalWidget(); }, 5000))
                << boxes.Texts.join(u'|').toStdString();
            QTest::qWait(500);
            const QString said = boxes.Texts.join(u'|');
            ASSERT_EQ(boxes.Texts.size(), 2) << said.toStdString();
            EXPECT_TRUE(boxes.Texts[0].startsWith(QStringLiteral("Für dieses Gerät ist der Treiber")))
                << said.toStdString();
            EXPECT_TRUE(boxes.Texts[1].startsWith(QStringLiteral("Diese seriellen Schnittstellen")))
                << said.toStdString();
            EXPECT_EQ(boxes.RunGoesOn, QList<bool>({true, true})) << said.toStdString();
            EXPECT_EQ(boxes.OverAnother, QList<bool>({false, false})) << said.toStdString();
            EXPECT_TRUE(QTest::qWaitFor(inFront, 2000)) << said.toStdString();
            // A full-screen panel takes the keys for the run.
            QWidget* const keys = fullScreen ? &panel : from;
            EXPECT_TRUE(QTest::qWaitForWindowActive(keys)) << said.toStdString();
            if (!fullScreen && from == form.get()) {
                // The main window brought forward by the window manager's
                // keys stays in front after the next box.
                ASSERT_EQ(QProcess::execute(QStringLiteral("wmctrl"),
                                            {QStringLiteral("-i"), QStringLiteral("-a"),
                                             QStringLiteral("0x%1").arg(form->winId(), 0, 16)}),
                          0);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !inFront(); }, 2000));
                showMessage(QStringLiteral("Hinweis"));
                QTest::qWait(500);
                EXPECT_FALSE(inFront());
            }
            stopAsUser(*form);
            ASSERT_FALSE(SimulationRunning);
            QTest::qWait(300);
        }
    }
    InstallSerialPorts(nullptr);
    messages.queueAnswer(Msg::No);
}

// In a run, one double click on the oscilloscope's display opens its
// dialog once, and the panel is in front after it.
TEST_F(PanelWindow, ADoubleClickOnTheScopeDisplayInARunOpensOneDialog)
{
    TFP_Scope* scope = addScope();
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->Window(), nullptr);
    QWidget* display = scope->Window()->PB_Display;
    {
        // Its dialog, opened from the display while editing, lets it be set
        // in a run.
        SetRowAndConfirm runTime({{QStringLiteral("Zur Laufzeit einstellbar"), true}});
        PanelDriver(design()).DoubleClick(display->mapTo(&design(), display->rect().center()));
        ASSERT_EQ(runTime.changed, 1);
    }
    ASSERT_TRUE(scope->LaufzeitEinstellbar);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }, 2000));
    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    ConfirmProperties dialogs;
    QTest::mouseDClick(display, Qt::LeftButton, {}, display->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown, 1);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QTest::qWait(300);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QGuiApplication::topLevelAt(panel.frameGeometry().center()) == panel.windowHandle();
        }, 2000));
    }
    stopAsUser(*form);
    messages.queueAnswer(Msg::No);
}

// The dialogs the user opens again and again (the compiler, the panel's
// properties, an element's properties by a double click on it on the
// panel): each opens where it opened the first time, its frame not a
// title bar lower.
TEST_F(PanelWindow, ADialogOpenedAgainOpensWhereItOpenedFirst)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager (tests/support/with-window-manager)";
    TFP_Scope* scope = addScope();
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    waitFramed(panel);
    // The properties window the program installs beside its main window.
    TDefault_DlgForm properties(form.get());
    TDefault_Dlg::SetPresenter(&properties);
    const struct {
        const char* name;
        std::function<void()> open;
    } dialogs[] = {
        {"compiler", [&] { menu("Compilieren"); }},
        {"panel properties", [&] { menu("Eigenschaften1"); }},
        {"scope properties",
         [&] {
             QWidget* display = scope->Window()->PB_Display;
             PanelDriver(design()).DoubleClick(display->mapTo(&design(), display->rect().center()));
         }},
    };
    // Where the dialog's frame lies once the window manager shows it; the
    // dialog is then closed by Escape.
    const auto openedAt = [](const std::function<void()>& open) {
        std::optional<QPoint> at;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed() ||
                dialog->frameGeometry() == dialog->geometry())
                return;
            look.stop();
            // The window manager settles the place a little after it frames.
            QTest::qWait(200);
            at = dialog->frameGeometry().topLeft();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        look.start(50);
        open();
        look.stop();
        return at;
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        const std::optional<QPoint> first = openedAt(dialog.open);
        ASSERT_TRUE(first.has_value()) << "no dialog";
        for (int again = 0; again < 2; ++again) {
            const std::optional<QPoint> next = openedAt(dialog.open);
            ASSERT_TRUE(next.has_value()) << "no dialog";
            EXPECT_EQ(*next, *first) << next->x() << "," << next->y() << " after " << first->x() << "," << first->y();
        }
    }
}

// Settings loaded (F3) into a running panel that is maximised: the panel
// stays maximised over the screen, and restored it takes the loaded place
// and size.
TEST_F(PanelWindow, SettingsLoadedIntoAMaximisedRunningPanelKeepItMaximised)
{
    setPanelOptions([](TPanelWindowRecord& r) {
        r.OpenBtn = true;
        r.SaveBtn = true;
        r.Skalierbar = true;
        r.Left = 120;
        r.Top = 90;
        r.Width = 523;
        r.Height = 200;
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    waitFramed(panel);
    const QString file = exe.file(QStringLiteral("Stand.EST"));
    panel.AskSettingsFile = [&](bool, const QString&) { return file; };
    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    panel.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isMaximized() && panel.width() > 523; }, 3000));
    QTest::qWait(200);
    const QRect maximised = panel.geometry();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    // Saved while maximised, the file holds the normal place and size.
    QTest::keyClick(&panel, Qt::Key_F2);
    ASSERT_TRUE(QFile::exists(file));
    QTest::keyClick(&panel, Qt::Key_F3);
    QTest::qWait(300);
    EXPECT_TRUE(panel.isMaximized());
    EXPECT_EQ(panel.geometry(), maximised) << text(panel.geometry()) << " " << text(maximised);
    stopAsUser(*form);
    ASSERT_FALSE(SimulationRunning);
    EXPECT_EQ(panel.geometry(), maximised) << text(panel.geometry()) << " " << text(maximised);
    panel.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.size() == QSize(523, 200); }, 3000)) << text(panel.geometry());
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// Large elements placed one after the other from the library strip, each
// by a click on its sample and a click where it then hangs: on the board
// each hangs at a free place in view, and on the panel, at its default size
// and at a larger one, each element lands in view on none placed before;
// with the panel closed, it is in view when the panel is shown again.
TEST_F(PanelWindow, LargeElementsPlacedFromTheStripLandInViewOnNoneBefore)
{
    // A library of an X/Y recorder and a logic analyser.
    const QString library = exe.file(QStringLiteral("recorders.lib"));
    {
        TPlatine samples;
        for (const char* name : {"TBTXY", "TBT_Analyser"})
            samples.InsertObject(BoardObjectClasses().Create(QString::fromLatin1(name)));
        ASSERT_TRUE(WriteLibraryFile(library, samples));
    }
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TPlatineView& view = form->Pages().View();
    TBibo& strip = form->Library().Strip();
    const auto clickSample = [&](int k) {
        const QPoint at(TBibo::ToDevice(strip.StripWidth() / 2), TBibo::ToDevice(strip.Boundaries()[size_t(k)] - 60));
        form->Library().ScrollBox()->ensureVisible(at.x(), at.y());
        QTest::mouseClick(&strip, Qt::LeftButton, {}, at);
    };
    const struct {
        const char* name;
        QSize panelSize;
        bool closed;
    } sizes[] = {{"default size", QSize(300, 200), false},
                 {"larger", QSize(700, 500), false},
                 {"default size, closed", QSize(300, 200), true}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        // The circuit of the size before goes unsaved.
        if (root().ObjectCount() > 0)
            messages.queueAnswer(Msg::No);
        menu("DateiNeuBtn");
        ASSERT_EQ(root().ObjectCount(), 0);
        // Nothing was said but the question whether to save.
        EXPECT_LE(messages.entries().size(), 1u) << messages.texts().join(QLatin1Char('\n')).toStdString();
        messages.clear();
        setPanelOptions([&](TPanelWindowRecord& r) {
            r.Width = size.panelSize.width();
            r.Height = size.panelSize.height();
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        ASSERT_TRUE(form->Library().LoadLibraryFile(library));
        ASSERT_EQ(strip.SampleCount(), 2);
        QWidget* viewport = panel.ScrollBox->viewport();
        std::vector<const TBauteil*> components;
        std::vector<QWidget*> elements;
        for (int k : {0, 1, 0, 1}) {
            SCOPED_TRACE(k);
            if (size.closed)
                panel.close();
            clickSample(k);
            ASSERT_EQ(root().Mode(), TBoardMode::Placing);
            const std::optional<QPoint> mouse = view.CursorPos();
            ASSERT_TRUE(mouse.has_value());
            QTest::mouseClick(&view, Qt::LeftButton, {}, *mouse);
            QCoreApplication::processEvents();
            ASSERT_EQ(root().Mode(), TBoardMode::Select);
            if (size.closed) {
                menu("FPAnzeigen");
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
                QCoreApplication::processEvents();
            }

            const TBauteil* placed = nullptr;
            for (const auto& o : root().Objects())
                if (dynamic_cast<const TIOBauteil*>(o.get()))
                    placed = o.get();
            ASSERT_NE(placed, nullptr);
            const TRect bounds = placed->GetBounds();
            const QPoint middle = root().BoardToScreen(QPoint(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2));
            EXPECT_TRUE(view.VisibleArea().contains(middle));
            for (const TBauteil* before : components)
                EXPECT_FALSE(placed->GetBounds().Intersects(before->GetBounds()));
            components.push_back(placed);

            ASSERT_EQ(design().ElementCount(), int(elements.size()) + 1);
            auto* element = dynamic_cast<QWidget*>(&design().Element(design().ElementCount() - 1));
            ASSERT_NE(element, nullptr);
            const QRect shown(element->mapTo(viewport, QPoint(0, 0)), element->size());
            EXPECT_TRUE(viewport->rect().contains(shown.topLeft()))
                << shown.x() << "," << shown.y() << " in " << viewport->width() << "x" << viewport->height();
            for (QWidget* before : elements)
                EXPECT_FALSE(element->geometry().intersects(before->geometry()));
            elements.push_back(element);
        }
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
