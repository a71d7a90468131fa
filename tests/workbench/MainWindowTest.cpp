// The main window: start as the editor or as a compiled program, settings
// written at close and read at the next start, captions in three languages,
// keys, hints and the services it starts.

#include "tests/workbench/WorkbenchFixture.h"

#include "core/AppServices.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/IniFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/HintBox.h"
#include "core/PanelWindow.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/MacroPages.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// A port-I/O service whose answer the test chooses.
class GrantedPortIo final : public PortIoService {
protected:
    // Reports a backend without asking the machine, so ServicesRunFromStartToClose can expect the
    // port service to be available on whichever computer runs it.
    Backend ProbeAccess() override { return Backend::Other; }
};

// Opens the file anew at each call, so a check sees what is on disk at that moment. The fallback
// text keeps two cases apart: a key stored empty, such as D1 in History, gives "", while a key
// that was not written gives "<missing>".
QString iniValue(const QString& file, const char* section, const char* key)
{
    const IniFile ini(file);
    return ini.readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
}

using MainWindowTest = WorkbenchTest;

TEST_F(MainWindowTest, FreshStartShowsTheEditorAndWritesTheDefaultsAtClose)
{
    // The defaults checked below mean something only if no settings file could have supplied them,
    // so a leftover folder ends the test here.
    ASSERT_FALSE(QDir(exe.file(QStringLiteral("Settings"))).exists());
    auto form = start();
    EXPECT_FALSE(RunTimeMode);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Pages().TabBar()->count(), 1);
    EXPECT_EQ(form->Pages().TabBar()->tabText(0), QStringLiteral("Hauptschaltung"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quendrix 4.0"));
    EXPECT_TRUE(windowControl<QAction>(*form, "Compilieren")->isVisible());
    EXPECT_TRUE(windowControl<QToolButton>(*form, "SB_Stop")->isChecked());
    EXPECT_TRUE(windowControl<QToolButton>(*form, "StandardBtn")->isChecked());
    EXPECT_TRUE(windowControl<QToolButton>(*form, "HintBtn")->isChecked());
    EXPECT_EQ(windowControl<QComboBox>(*form, "cbSpeed")->currentText(), QStringLiteral("Fast"));
    EXPECT_EQ(windowControl<QLabel>(*form, "Status")->text(), QStringLiteral("---"));
    EXPECT_EQ(ExeFolder, exe.path());
    EXPECT_EQ(ProjectFolder, exe.path());

    // The settings are written by the close, so the file can be read only after this line. The
    // window object itself lives on, which is why IsClosed and ExitCode can still be asked.
    EXPECT_TRUE(closeWindow(*form));
    EXPECT_TRUE(form->IsClosed());
    EXPECT_EQ(form->ExitCode(), 0);
    const QString f = settingsFile();
    // Values are compared as text, exactly as stored. The value is a QString because the two
    // directory entries are known only at run time.
    struct Key {
        const char* section;
        const char* key;
        QString value;
    };
    const Key keys[] = {
        {"OPTIONS", "FPGrid", "16"},        {"OPTIONS", "FPGridColor", "12632256"}, {"OPTIONS", "FPGridVisible", "0"},
        {"OPTIONS", "COMPONENTHINT", "1"},  {"OPTIONS", "HINT", "1"},               {"OPTIONS", "RASTER", "0"},
        {"OPTIONS", "UpdateInfo", "0"},     {"OPTIONS", "TextOnly", "0"},           {"OPTIONS", "FPMAX", "0"},
        {"OPTIONS", "FPX", "270"},          {"OPTIONS", "FPY", "110"},              {"OPTIONS", "FPW", "300"},
        {"OPTIONS", "FPH", "200"},          {"HAUPTFENSTER", "MAX", "1"},
        {"DIRECTORIES", "MACROS", exe.path()}, {"DIRECTORIES", "PROJECTS", exe.path()},
        {"History", "D1", ""},
    };
    for (const Key& k : keys)
        EXPECT_EQ(iniValue(f, k.section, k.key), k.value) << k.key;
    // The main window's place and size depend on the screen, so these four keys need only be
    // present; no value is expected of them.
    for (const char* k : {"X", "Y", "W", "H"})
        EXPECT_NE(iniValue(f, "HAUPTFENSTER", k), QStringLiteral("<missing>")) << k;
    EXPECT_TRUE(messages.entries().empty());
}

// Two starts share one program folder. The inner block destroys the first window, the file is then
// edited by hand, and the second start must show both the user's changes and the edit.
TEST_F(MainWindowTest, ChangedOptionsSurviveARestart)
{
    {
        auto form = start();
        windowControl<QToolButton>(*form, "HintBtn")->click();           // component hints off
        windowControl<QAction>(*form, "Hinweistexte")->trigger();    // tool-tips off
        windowControl<QComboBox>(*form, "cbSpeed")->setCurrentIndex(1);
        // A fresh start stores MAX as 1, so the window is taken out of the maximised state before
        // it gets its geometry. The second start can then be expected at exactly 40, 50 with 700
        // by 500, and MAX ends as 0.
        form->showNormal();
        form->setGeometry(40, 50, 700, 500);
        ASSERT_TRUE(closeWindow(*form));
    }
    EXPECT_EQ(iniValue(settingsFile(), "OPTIONS", "COMPONENTHINT"), QStringLiteral("0"));
    // The speed choice has a file of its own beside the main settings. Index 1 in the box is
    // stored as Fast=0.
    EXPECT_EQ(iniValue(exe.file(QStringLiteral("Settings/SPEED.INI")), "Speed", "Fast"), QStringLiteral("0"));
    {
        // A grid size no panel button has is kept as it is.
        IniFile ini(settingsFile());
        // Nothing saves explicitly here: the value has to reach the file when the IniFile goes out
        // of scope, before the next start reads it.
        ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("FPGrid"), 10);
    }
    // Set to the opposite of the stored value, so that finding it false after the start proves the
    // file was read and not that the first run's value was left over.
    ComponentHintsOn = true;
    auto form = start();
    EXPECT_FALSE(windowControl<QToolButton>(*form, "HintBtn")->isChecked());
    EXPECT_FALSE(ComponentHintsOn);
    EXPECT_FALSE(windowControl<QAction>(*form, "Hinweistexte")->isChecked());
    EXPECT_FALSE(form->Settings().Options().Hint);
    EXPECT_EQ(windowControl<QComboBox>(*form, "cbSpeed")->currentIndex(), 1);
    EXPECT_FALSE(form->Settings().FastMode());
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry(), QRect(40, 50, 700, 500));
    // 10 has to survive both ways: read from the file into GridSize here, and written back
    // unchanged by the close below instead of being replaced by a size that a button offers.
    EXPECT_EQ(GridSize, 10);
    ASSERT_TRUE(closeWindow(*form));
    EXPECT_EQ(iniValue(settingsFile(), "OPTIONS", "FPGrid"), QStringLiteral("10"));
    EXPECT_EQ(iniValue(settingsFile(), "HAUPTFENSTER", "MAX"), QStringLiteral("0"));
}

TEST_F(MainWindowTest, CompiledProgramWithoutItsProjectEndsAndWritesNothing)
{
    // A program name other than the workbench's selects run-time mode. With no comp.mod in the
    // folder the start ends by itself with exit code 1, so this test never calls closeWindow.
    auto form = start(QStringLiteral("Messplatz"));
    EXPECT_TRUE(RunTimeMode);
    EXPECT_TRUE(form->IsClosed());
    EXPECT_EQ(form->ExitCode(), 1);
    EXPECT_FALSE(form->isVisible());
    // A failed start must not leave a trace in the folder, not even an empty Settings directory.
    EXPECT_FALSE(QDir(exe.file(QStringLiteral("Settings"))).exists());
    // Headless, the message goes to stderr only: nothing waits for an answer.
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(MainWindowTest, CompiledProgramWhoseProjectCannotBeLoadedKeepsItsFiles)
{
    // 200 equal bytes stand in for a project that cannot be loaded. Unlike the test before, the
    // file exists, so the failure comes from reading it.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("comp.mod")), QByteArray(200, '\x02')));
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Settings/HARDWARE.INI")), "[1.REL1]\r\nPort=1\r\n"));
    auto form = start(QStringLiteral("messplatz.exe"));
    EXPECT_TRUE(form->IsClosed());
    EXPECT_EQ(form->ExitCode(), 1);
    EXPECT_EQ(readTestFile(exe.file(QStringLiteral("comp.mod"))), QByteArray(200, '\x02'));
    // The comparison is byte for byte, so a rewrite with the same entries but other line ends
    // would be noticed too.
    EXPECT_EQ(readTestFile(exe.file(QStringLiteral("Settings/HARDWARE.INI"))), QByteArray("[1.REL1]\r\nPort=1\r\n"));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST(ProgramName, WorkbenchOrCompiledProgram)
{
    struct Case {
        const char* file;
        bool workbench;
    };
    // Only the file name decides, in any letter case and with or without .exe. A directory called
    // quendrix40 does not make messung the workbench, and a further ending after .exe rules the
    // name out.
    const Case cases[] = {
        {"/opt/q/quendrix40", true},      {"/opt/q/Quendrix40.EXE", true}, {"quendrix40.exe", true},
        {"/opt/q/quendrix41", false},     {"/opt/q/compilation", false},   {"/opt/q/quendrix40.exe.bak", false},
        {"/opt/quendrix40/messung", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWorkbenchProgram(QString::fromLatin1(c.file)), c.workbench) << c.file;
}

TEST(ProgramName, CommandLineProject)
{
    struct Case {
        QStringList args;
        const char* project;
    };
    // A path with spaces typed without quotes arrives as several arguments, which are joined again
    // with one space each: "/home/me/Meine", "Projekte" and "x.prj" give "/home/me/Meine Projekte
    // x.prj". No arguments give an empty name.
    const Case cases[] = {
        {{}, ""},
        {{"a.prj"}, "a.prj"},
        {{"/home/me/Meine", "Projekte", "x.prj"}, "/home/me/Meine Projekte x.prj"},
        {{"a", "", "b"}, "a"},  // an empty argument ends the name
    };
    // The bar between the arguments shows in a failure where one ended and the next began, which a
    // space would hide.
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineProject(c.args), QString::fromLatin1(c.project)) << qPrintable(c.args.join('|'));
}

TEST_F(MainWindowTest, TheProjectOnTheCommandLineIsOpened)
{
    // The test creates no such file, so the attempt to open it shows as a single message. The name
    // in that message proves that the two arguments were joined before the opening.
    auto form = start(QStringLiteral("quendrix40"), {QStringLiteral("/daten/Meine"), QStringLiteral("Messung.prj")});
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("Meine Messung.prj")));
}

TEST_F(MainWindowTest, CaptionsInThreeLanguages)
{
    // The object name finds the menu, action or button in the window; the texts are UTF-8 and
    // include the & that marks the accelerator, so a moved accelerator fails as well.
    struct Case {
        const char* object;
        const char* de;
        const char* en;
        const char* fr;
    };
    const Case cases[] = {
        {"Datei1", "&Datei", "&File", "&Fichier"},
        {"ffnen2", "Ö&ffnen...", "&Open...", "&Ouvrir..."},
        {"Speichernals1", "Speichern &unter..", "Save &as...", "Sauvegarder &comme..."},
        {"Aufrumen1", "Aufräumen", "&Clean up", "&Éclaircir"},
        {"Nachhintensetzen1", "Nach &hinten setzen", "To &back", "Vers &l´arrière"},
        {"NeueFrontplatteerzeugen1", "&Hinzufügen", "&Add new front panel", "&Ajouter nouveau panneau de contrôle"},
        {"Konfiguration1", "Konfiguration", "&Configuration", "&Configuration"},
        {"Anwendung1", "&Anwendung...", "&Application...", "&Application..."},
        {"Hardware2", "&Hardware...", "&Hardware...", "&Matériel..."},
        {"Stueckliste", "&Stückliste erstellen...", "&Components list...", "&Liste de composants..."},
        {"Makrofensterschliessen1", "Makro&fenster schliessen", "&Close macro", "&Fermer macro"},
        {"Index", "&Hilfethemen...", "&Contents", "&Contenu"},
        {"Beenden1", "&Beenden", "&Quit", "&Quitter"},
        {"Tauschen", "Drehen", "Flip", "Rotation"},
        {"HerstellerDatenblattVertrieb1", "Weitere Informationen...", "More information...", "Plus d´information..."},
    };
    const Case hints[] = {
        {"ToolButton15", "Neuer Text", "Label", "Texte"},
        {"tb_ZoomPlus", "Zoom (plus)", "Zoom (plus)", "Zoom (plus)"},
        {"tb_ZoomMarked", "Zoom (alle markierten Objekte)", "Zoom (marked objects)", "Zoom (Objets sélectionnés)"},
        {"tb_Config", "Konfiguration: Anwendung...", "Configuration: Application...", "Configuration: Application..."},
        {"tb_ConfigHW", "Konfiguration: Hardware...", "Configuration: Hardware...", "Configuration: Matériel..."},
        {"SB_Start", "Start (F9)", "Start (F9)", "Début (F9)"},
        {"SB_Status", "Bauteilzustand anzeigen", "Show pin status", "Montrer état de la broche"},
        {"CloseBibo", "Bibliothek ein-/ausblenden", "Hide/show library", "Fermer/ouvrir la librairie"},
    };
    const char* tabs[] = {"Hauptschaltung", "Main circuit", "Circuit principal"};
    const char* saveTitles[] = {"Projekt speichern", "Save project", "Sauvegarder projet"};
    for (int lang = 0; lang < 3; ++lang) {
        // Set before the window is made, and a new window is made for each language, so the
        // captions are checked as a start produces them, not as a later switch would.
        setLanguage(lang);
        auto form = start();
        EXPECT_EQ(Language, lang);
        // Serves both tables: 0 takes the German text, 1 the English, 2 the French. The arrays
        // tabs and saveTitles are indexed in the same order.
        const auto pick = [lang](const auto& c) { return QString::fromUtf8(lang == 0 ? c.de : lang == 1 ? c.en : c.fr); };
        for (const Case& c : cases) {
            QString shown;
            // A menu is looked for first, since its caption is a title and not an action's text.
            // If neither is found, shown stays empty and the comparison fails with the object's
            // name.
            if (auto* menu = form->findChild<QMenu*>(QLatin1String(c.object)))
                shown = menu->title();
            else if (auto* action = form->findChild<QAction*>(QLatin1String(c.object)))
                shown = action->text();
            EXPECT_EQ(shown, pick(c)) << c.object << " language " << lang;
        }
        for (const Case& h : hints) {
            QString shown;
            if (auto* action = form->findChild<QAction*>(QLatin1String(h.object)))
                shown = action->toolTip();
            else if (auto* button = form->findChild<QToolButton*>(QLatin1String(h.object)))
                shown = button->toolTip();
            EXPECT_EQ(shown, pick(h)) << h.object << " language " << lang;
        }
        EXPECT_EQ(form->Pages().TabBar()->tabText(0), QString::fromUtf8(tabs[lang]));
        EXPECT_EQ(form->FileDialogTexts().SaveTitle, QString::fromUtf8(saveTitles[lang]));
        closeWindow(*form);
    }
}

TEST_F(MainWindowTest, RegistryKnowsEveryStoredClass)
{
    auto form = start();
    // Created by this build, found in any letter case.
    auto label = BoardObjectClasses().CreateOrThrow(QStringLiteral("ttext"), 0);
    // Asked for as "ttext", the object still reports the spelling of its class, not the spelling
    // of the request.
    EXPECT_EQ(label->ClassName(), QStringLiteral("TText"));
    // Known, but its subsystem is not in this build.
    EXPECT_EQ(BoardObjectClasses().CreateOrThrow(QStringLiteral("TSEGMENT"), 0)->ClassName(), QStringLiteral("TSegment"));
    // Each name has to throw; reaching ADD_FAILURE means that an object was made. The error's kind
    // and its message are both checked, and the message must use the registered spelling even
    // where the request differs in case.
    for (const char* name : {"TBTFORMEL", "TBTLed", "TBTSound"}) {
        try {
            BoardObjectClasses().CreateOrThrow(QLatin1String(name), 0);
            ADD_FAILURE() << name;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), StreamError::Kind::UnavailableClass) << name;
            EXPECT_TRUE(e.message().contains(BoardObjectClasses().RegisteredName(QLatin1String(name)))) << name;
        }
    }
    EXPECT_TRUE(HardwareInterfaceClasses().Contains(QStringLiteral("tk8055")));
    // "Create" offers the catalogue's creatable names, in their order.
    auto* createCombo = windowControl<QComboBox>(*form, "CreateCombo");
    // Collected into one list so that a single comparison covers number, names and order.
    QStringList offered;
    for (int i = 0; i < createCombo->count(); ++i)
        offered << createCombo->itemText(i);
    EXPECT_EQ(offered, CreatableClassNames());
    // The main window is visible at this point, so a false here means that the control itself is
    // hidden and not merely its parent.
    EXPECT_FALSE(windowControl<QPushButton>(*form, "Button1")->isVisible());
    EXPECT_FALSE(createCombo->isVisible());
    EXPECT_FALSE(windowControl<QAction>(*form, "SaveBibo1")->isVisible());
    EXPECT_FALSE(windowControl<QAction>(*form, "LoadBibo1")->isVisible());
}

TEST_F(MainWindowTest, ServicesRunFromStartToClose)
{
    // Declared before the window so that it is destroyed after it; the installed service is used
    // through a pointer to this local object.
    GrantedPortIo portIo;
    InstallPortIo(&portIo);
    auto form = start();
    EXPECT_TRUE(PortIo().Available());
    ASSERT_NE(LinksIniFile, nullptr);
    EXPECT_EQ(QFileInfo(LinksIniFile->fileName()).fileName(), QStringLiteral("HardwareLinks.ini"));
    EXPECT_NE(PerformanceFrequency, 0);
    closeWindow(*form);
    // The services end with the close, while the window object still exists. The links file lasts
    // longer: its pointer is expected to be null only after the window has been destroyed by the
    // reset below.
    EXPECT_FALSE(PortIo().Available());
    EXPECT_FALSE(HidLibraryLoaded);
    form.reset();
    EXPECT_EQ(LinksIniFile, nullptr);
    // Takes the global registration back before portIo goes out of scope, so that later tests do
    // not meet a dangling pointer.
    InstallPortIo(nullptr);
}

TEST_F(MainWindowTest, FrontPanelSettingsAndCommands)
{
    // Written before the window is built. Apart from FPMAX the values differ from the defaults a
    // fresh start stores (grid 8 instead of 16, FPX 20 instead of 270), so finding them later
    // shows that they came from this file.
    ASSERT_TRUE(writeTestFile(settingsFile(), "[OPTIONS]\r\nFPGridVisible=1\r\nFPGridColor=255\r\nFPGrid=8\r\n"
                                              "FPMAX=0\r\nFPX=20\r\nFPY=30\r\nFPW=400\r\nFPH=250\r\n"));
    // Declared before the form, so it outlives it. The form is built by hand here because the
    // panel has to be attached before FormShow applies the settings to it.
    TestPanelWindow panel;
    TWorkbenchSetup setup;
    setup.ProgramFile = exe.file(QStringLiteral("quendrix40"));
    TForm1 form(std::move(setup));
    form.SetFrontPanel(&panel);
    EXPECT_FALSE(form.Commands().Serves(windowControl<QAction>(form, "Hardware2")));  // no hardware dialog in this build
    EXPECT_FALSE(windowControl<QAction>(form, "Hardware2")->isEnabled());
    EXPECT_TRUE(form.Commands().Serves(windowControl<QAction>(form, "Eigenschaften1")));
    form.FormShow();
    EXPECT_TRUE(GridVisible);
    EXPECT_EQ(GridColour, 255u);
    EXPECT_EQ(GridSize, 8);
    // At least one notice is required; how many the start sends is left open.
    EXPECT_GE(panel.gridChanges, 1);
    EXPECT_TRUE(panel.window.isVisible());
    // The window is given the place and state the settings hold.
    EXPECT_EQ(panel.storedPlace, QRect(20, 30, 400, 250));
    EXPECT_FALSE(panel.storedMaximised);

    // The menu's items are enabled or disabled when it is about to open. Emitting the signal runs
    // that update without a popup, and it has to be repeated after the page count changes: with
    // one page deleting is off, with two it is on.
    emit windowControl<QMenu>(form, "Frontplatte1")->aboutToShow();
    EXPECT_TRUE(windowControl<QAction>(form, "Eigenschaften1")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(form, "Lschen3")->isEnabled());  // one page only
    windowControl<QAction>(form, "NeueFrontplatteerzeugen1")->trigger();
    EXPECT_EQ(panel.pages, 2);
    emit windowControl<QMenu>(form, "Frontplatte1")->aboutToShow();
    EXPECT_TRUE(windowControl<QAction>(form, "Lschen3")->isEnabled());
    windowControl<QAction>(form, "tb_Frontplatte")->trigger();
    EXPECT_EQ(panel.setups, 1);

    panel.window.move(60, 70);
    panel.window.resize(500, 300);
    // Changed directly in the global, as the close takes the grid size from there. Place and size
    // come from the panel window itself, so the file ends with 60, 500 and 32.
    GridSize = 32;
    closeWindow(form);
    EXPECT_EQ(iniValue(settingsFile(), "OPTIONS", "FPX"), QStringLiteral("60"));
    EXPECT_EQ(iniValue(settingsFile(), "OPTIONS", "FPW"), QStringLiteral("500"));
    EXPECT_EQ(iniValue(settingsFile(), "OPTIONS", "FPGrid"), QStringLiteral("32"));
    form.SetFrontPanel(nullptr);
}

// "Neu" is chosen from the main window, which then lies over the panel
// window: the new project's panel comes to the front, as at start, and a
// panel window the user had closed comes back.
TEST_F(MainWindowTest, NewBringsThePanelWindowToTheFront)
{
    // Counts how often the watched window is moved in the stacking order. It returns false, so the
    // events still reach the window.
    struct RaiseCount : QObject {
        int Raised = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            Raised += event->type() == QEvent::ZOrderChange;
            return false;
        }
    };
    TestPanelWindow panel;
    TWorkbenchSetup setup;
    setup.ProgramFile = exe.file(QStringLiteral("quendrix40"));
    TForm1 form(std::move(setup));
    form.SetFrontPanel(&panel);
    form.FormShow();
    // The first round leaves the panel open behind the main window, the second hides it as a
    // user's close would; New has to bring it back in both.
    for (const bool closedByTheUser : {false, true}) {
        if (closedByTheUser)
            panel.window.hide();
        form.raise();
        RaiseCount count;
        // Installed only after the hiding and raising above, so that just the effect of New is
        // counted, and removed again before count is destroyed at the end of the round.
        panel.window.installEventFilter(&count);
        windowControl<QAction>(form, "DateiNeuBtn")->trigger();
        panel.window.removeEventFilter(&count);
        EXPECT_TRUE(panel.window.isVisible()) << closedByTheUser;
        EXPECT_GE(count.Raised, 1) << closedByTheUser;
    }
    closeWindow(form);
    form.SetFrontPanel(nullptr);
}

TEST_F(MainWindowTest, HeldCtrlShortcutActsOncePerPress)
{
    auto form = start();
    // Together with the main circuit's tab this makes three pages, 0 to 2, enough to tell one step
    // from two and to see the wrap from the last to the first.
    form->Pages().TabBar()->addTab(QStringLiteral("MCR1"));
    form->Pages().TabBar()->addTab(QStringLiteral("MCR2"));
    // Shortcuts and the key handler act only for the active window, so the test stops here if
    // activation fails.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(form->isActiveWindow());

    // Once through the menu's shortcut, once through the key handler (the
    // command is not offered by the menu then).
    for (bool viaMenu : {true, false}) {
        if (!viaMenu) {
            ASSERT_TRUE(form->Commands().Remove(QStringLiteral("nextPage")));
        }
        form->Pages().TabBar()->setCurrentIndex(0);
        // The last argument is the auto-repeat flag. This is a genuine first press and moves from
        // page 0 to page 1.
        QTest::simulateEvent(form.get(), true, Qt::Key_Tab, Qt::ControlModifier, QString(), false);
        EXPECT_EQ(form->Pages().TabBar()->currentIndex(), 1) << viaMenu;
        // A held key arrives as pairs of release and press, all flagged as repeats. Neither half
        // may move the page or free the latch, so the index is still 1 after five pairs.
        for (int i = 0; i < 5; ++i) {  // auto-repeat while the keys are held
            QTest::simulateEvent(form.get(), false, Qt::Key_Tab, Qt::ControlModifier, QString(), true);
            QTest::simulateEvent(form.get(), true, Qt::Key_Tab, Qt::ControlModifier, QString(), true);
        }
        EXPECT_EQ(form->Pages().TabBar()->currentIndex(), 1) << viaMenu;
        // The genuine release clears the latch, and the next press then moves from 1 to 2. Without
        // this release the press would count as still held.
        QTest::simulateEvent(form.get(), false, Qt::Key_Tab, Qt::ControlModifier, QString(), false);
        EXPECT_FALSE(form->CtrlLatch());
        QTest::simulateEvent(form.get(), true, Qt::Key_Tab, Qt::ControlModifier, QString(), false);
        EXPECT_EQ(form->Pages().TabBar()->currentIndex(), 2) << viaMenu;
        QTest::simulateEvent(form.get(), false, Qt::Key_Tab, Qt::ControlModifier, QString(), false);
        QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);  // after the last page, the first
        EXPECT_EQ(form->Pages().TabBar()->currentIndex(), 0) << viaMenu;
    }
}

TEST_F(MainWindowTest, KeysOnlyWhileTheMainWindowIsActive)
{
    TestPanelWindow panel;
    TWorkbenchSetup setup;
    setup.ProgramFile = exe.file(QStringLiteral("quendrix40"));
    TForm1 form(std::move(setup));
    form.SetFrontPanel(&panel);
    form.FormShow();
    // Hidden first, so that its visibility tells whether F12 acted.
    panel.window.hide();

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(form.isActiveWindow());
    // The key is sent straight to the form although another window is active, so it does reach the
    // form, which has to ignore it.
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_FALSE(panel.window.isVisible());

    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_TRUE(panel.window.isVisible());
    // ESC without a run stops nothing; F9 starts a run, ESC stops it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(SimulationRunning);
    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_TRUE(SimulationRunning);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(SimulationRunning);
    EXPECT_TRUE(messages.entries().empty());
    closeWindow(form);
    form.SetFrontPanel(nullptr);
}

TEST_F(MainWindowTest, HintBoxPlacement)
{
    auto form = start();
    // Taken out of the maximised state and given a width of 800, since the expected positions
    // below are worked out from that width.
    form->showNormal();
    form->resize(800, 600);
    const QString text = QStringLiteral("AND1\rUND-Gatter mit zwei Eingängen");
    form->ShowHintAt(text, QPoint(100, 300));
    EXPECT_TRUE(form->HintBox()->isVisible());
    // The lower edge lies 5 pixels above the point: a box 40 high would start at 300 - 5 - 40 =
    // 255.
    EXPECT_EQ(form->HintBox()->pos(), QPoint(100, 300 - 5 - form->HintBox()->height()));
    // Too wide for the space right of the cursor: it ends 10 pixels inside the window.
    form->ShowHintAt(text, QPoint(790, 300));
    // QRect::right() is left + width - 1, hence the + 1. The box is shifted left until it ends at
    // 790, whatever its own width.
    EXPECT_EQ(form->HintBox()->geometry().right() + 1, 800 - 10);
    // An empty text hides the box, even at a point where one was just shown.
    form->ShowHintAt(QString(), QPoint(790, 300));
    EXPECT_FALSE(form->HintBox()->isVisible());
}

} // namespace
