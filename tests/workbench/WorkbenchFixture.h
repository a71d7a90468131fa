#pragma once
// A main window started in a temporary program folder, as the program
// block starts it: creation, then FormShow.

#include "core/PanelWindow.h"
#include "core/Schaltung.h"
#include "tests/support/TestSupport.h"
#include "workbench/Main.h"

#include <QEvent>
#include <QLocale>
#include <QPoint>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class WorkbenchTest : public ::testing::Test {
protected:
    WorkbenchTest();
    ~WorkbenchTest() override;

    // Creates the main window for the program file `name` in the folder
    // and runs FormShow (`beforeShow` first, with the window made).
    std::unique_ptr<TForm1> start(const QString& name = QStringLiteral("quendrix40"), const QStringList& args = {},
                                  const std::function<void(TForm1&)>& beforeShow = {});
    // Closes the window as its close button does; true when it closed.
    static bool closeWindow(TForm1& form);

    // Start and stop as the user gives them: F9 and Escape typed to the
    // main window, which has the keyboard (a front panel stays shown beside
    // it). Start or stop is done when they return, or was refused.
    static void startAsUser(TForm1& form);
    static void stopAsUser(TForm1& form);

    QString settingsFile() const { return exe.file(QStringLiteral("Settings/QXCONF.INI")); }
    void setLanguage(int index);

    // Services the program adds beside the workbench's own (the hardware's),
    // for the windows start() makes from then on.
    std::function<void(TServiceList&)> moreServices;

    TempExeFolder exe;
    RecordingMessages messages;

private:
    QLocale m_locale;  // Qt's default locale, which the language sets
};

// The main window started and active, with its root board; mouse events
// on the board's widget at board points, as the window system delivers
// them.
class MainWindowBoardTest : public WorkbenchTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void boardMouse(QEvent::Type type, Qt::MouseButtons held, QPoint at);
    // Press, release, the second press as a double click, release.
    void doubleClickBoard(QPoint at);

    std::unique_ptr<TForm1> form;
    TPlatine* board = nullptr;
};

// A front panel window as the main window sees it: it shows the root design
// it is given and counts the commands.
class TestPanelWindow final : public TFrontPanelWindow {
public:
    QWidget* Window() override { return &window; }
    void SetRootDesign(TDesign* design) override { root = design; }
    TDesign* RootDesign() override { return root; }
    TDesign* ShownDesign() override { return root; }
    int PageCount() const override { return pages; }
    int ShownPage() const override { return 0; }
    void ActivatePage(int) override {}
    void CheckPages() override { ++pageChecks; }
    void KeyDown(int, Qt::KeyboardModifiers) override {}
    void KeyUp(int, Qt::KeyboardModifiers) override {}
    void GridSettingsChanged() override { ++gridChanges; }
    void SetupBtnClick() override { ++setups; }
    void PrintBtnClick() override {}
    void CopyBtnClick() override {}
    void Lschen1Click() override { --pages; }
    void AddPageWithSelection() override { ++pages; }
    TPanelWindowRecord ProjectRecord() override { return record; }
    void ApplyProjectRecord(const TPanelWindowRecord& r) override { record = r; }
    void ApplyStoredPlace(const QRect& bounds, bool maximised) override
    {
        storedPlace = bounds;
        storedMaximised = maximised;
    }
    void ShowDesign(TDesign*) override {}
    void ClearPanels() override {}
    void SetRunMode(bool on) override { runMode = on; }
    bool AutoSave() const override { return record.AutoSave; }
    void SaveDefaultSettings(IniFile&) override {}
    void LoadDefaultSettings(IniFile&) override {}

    // A panel always has a page.
    TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    bool runMode = false;
    // What the main window's settings gave the window at start.
    QRect storedPlace;
    bool storedMaximised = false;

    QWidget window;
    TDesign* root = nullptr;
    int pages = 1;
    int pageChecks = 0;
    int gridChanges = 0;
    int setups = 0;
};

// Records the help pages the program asks for instead of showing them.
using HelpPages = HelpRequests;
