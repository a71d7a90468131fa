#pragma once
// TForm1 (unit Main): the main window of the workbench.
//
// It starts the program (FormCreate in the constructor, FormShow when the
// program block has created the other windows), turns menu commands, tool
// buttons, keys and the mouse wheel into operations of the board shown,
// of the front panel window or of the workbench, and takes everything down
// again at close (FormCloseQuery, FormClose, FormDestroy in the destructor).
//
// The window's controls carry the names the rest of the program knows them
// by (object names and members alike): menu items such as Speichern1 or
// Einfgen1, tool buttons such as ToolButton3 or SB_Raster, the board scroll
// box PlatineScrollbox. They are the window's own; others reach a command
// through the command table, and the window's parts through their classes:
// the page tabs TabSet (TMacroPages, MacroPages.h), the library panel
// (TLibraryPanel, LibraryPanel.h), the macro library (TMacroLibrary,
// MacroLibrary.h) and the parts list (TPartsList, PartsList.h).
//
// Every menu item, popup item and tool button issues a command of the
// command table (Commands()): the entry holds its handler and its enabling
// rule. A subsystem adds the entries it serves through the window's handle
// (TMainWindowHost); a control whose command no part of the program serves
// stays disabled.
//
// What is not the window's own lives beside it: the settings, the recent
// projects and the library folders in TMainSettings (MainSettings.h), the
// project in TProject, the run in TRunController, quick find in TQuickFind,
// the compile command in TCompileCommand.

#include "workbench/Commands.h"
#include "workbench/MainWindowHost.h"
#include "workbench/WorkbenchSetup.h"
#include "workbench/MainSettings.h"
#include "workbench/Services.h"
#include "core/PanelRecord.h"

#include <QMainWindow>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ByteStream;
class IniFile;
class StreamReader;
class StreamWriter;
class TBauteilPin;
class TDesign;
class TIOBauteil;
class TMakro;
class TRunController;
class TRunLoop;
struct TPanelWindowRecord;
class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class StreamReader;
class TBauteil;
class TBibo;
class TMakro;
class TSList;
class TLibraryPanel;
class TMacroLibrary;
class TMacroPages;
class TPartsList;
class TCompileCommand;
class TObjektliste;
class TFrontPanelWindow;
class THintBox;
class TPlatine;
class TPlatineView;
class TPreviewDlg;
class TProject;
class TQuickFind;
struct TPrintSettings;
class TScrollBoxEx;

class TForm1 : public QMainWindow, public TMainWindowHost {
    Q_OBJECT
public:
    // FormCreate: reads the language and the settings, decides the run-time
    // mode, registers the classes, creates the board area, the library panel
    // and the hint box, starts the device services.
    explicit TForm1(TWorkbenchSetup setup, QWidget* parent = nullptr);
    // FormDestroy.
    ~TForm1() override;

    // ------------------------------------------------------- start and stop

    // Applies the settings, shows the window (editor) and opens the project
    // named on the command line; in a compiled program loads comp.mod and
    // starts the run, or ends the program when that fails.
    void FormShow();
    // The program's exit code: 0, or 1 when a compiled program could not
    // load its project.
    int ExitCode() const { return m_exitCode; }
    // The window went through FormClose.
    bool IsClosed() const { return m_closed; }

    // The front panel window, or none; its commands are in the table while
    // one is set.
    void SetFrontPanel(TFrontPanelWindow* panel);
    TFrontPanelWindow* FrontPanel() const { return m_frontPanel; }

    // The main settings: QXCONF.INI (open from creation until FormClose),
    // its options, the recent projects, the run speed and the library
    // folders.
    TMainSettings& Settings() { return m_settings; }
    const TMainSettings& Settings() const { return m_settings; }
    // The four pastel colours given to every board and to the library strip.
    const std::vector<std::uint32_t>& Palette() const { return m_palette; }

    // ------------------------------------------------------- boards

    // The root board (from creation to FormClose), the board shown in the
    // current tab, and the boards open as pages (the root board first).
    TPlatine* RootBoard() const override;
    TPlatine* CurrentBoard() const;
    const std::vector<TPlatine*>& OpenBoards() const;
    // The board's own mode change: the mouse-mode buttons follow.
    void BoardModeChanged();

    // ------------------------------------------------------- project name

    // The open project: boards, design, record, name, its files. The window
    // follows its signals (pages, captions, history, command table).
    TProject& Project() const { return *m_project; }
    // The project's file name as it is spelt, empty when unnamed.
    const QString& ProjectName() const;

    // ------------------------------------------------------- class registry

    // Maintenance command "Create": creates the class chosen in CreateCombo
    // and hands it to the board shown like a pasted object.
    void Button1Click();

    // ------------------------------------------------------- commands

    // Every command of the window with its controls and enabling rule. A
    // subsystem adds its own entries here.
    TCommandTable& Commands() const override { return *m_commands; }
    // The rest of the handle the subsystems get (workbench/MainWindowHost.h).
    QWidget* DialogParent() override { return this; }
    QMenu* Menu(TMainMenu menu) const override;
    std::vector<QObject*> Controls(const QString& commandId) const override;
    TBibo* LibraryStrip() const override;
    TIOBauteil* SelectedComponent() const override;
    // Every control follows its command's rule: the board's tool event, and
    // after every change of the board shown (menus and shortcuts update the
    // table themselves).
    void UpdateTools();
    // The same once the event loop comes round, for a change that arrives
    // in many pieces (a board's selection, object by object).
    void UpdateToolsSoon();

    // Board commands, each on the board shown.
    void Lschen1Click();         // delete the selection (only while this window is active)
    TObjektliste* ObjektListe() const { return m_objektListe.get(); }
    void Ausschneiden1Click();   // copy, delete
    void Aufrumen1Click();       // clean up loose wire ends
    void Bearbeiten2Click();     // open the selected macro's page
    void Hilfe2Click();          // help for the selected component
    // Right click on the board: the component popup, its help item for the
    // one selected component; at the mouse, or at the point given.
    void BoardPopupRequest(std::optional<QPoint> at = std::nullopt);
    // The context-menu key and Shift+F10 while the board has the keys: what
    // a right click on the selection does, the popup at the selection (the
    // middle of the view when there is none in view). Not during a run, nor
    // while a tool other than selection or text holds the mouse.
    void BoardKeyPopup();
    // The keys are on the board: its view or scroll box has the focus, or
    // no control of the window has it.
    bool BoardHasKeys(const QWidget* receiver) const;

    // ------------------------------------------------------- keys and hints

    // The Ctrl-command latch: set when a Ctrl shortcut was handled by the
    // key handler, cleared when a key is released.
    bool CtrlLatch() const { return m_ctrlLatch; }
    // The board's hover text at a position in the main window's
    // coordinates; an empty text hides the hint box.
    void ShowHintAt(const QString& text, QPoint cursor);
    // The hint box (from creation on).
    THintBox* HintBox() const { return m_hintBox; }

    // ------------------------------------------------------- project, run, update check

    // Project files: open a project (true when it was read; in library mode
    // a library file's objects as the circuit, see TProjectFormat), clear
    // the project, save it under its name (asking for one when unnamed).
    bool LoadProject(const QString& fileName, bool libraryMode = false);
    void NewProject();
    void Speichern1Click();
    // Run control: start a run, the stop sequence, F9 and ESC.
    void StartSimulation();
    void SB_StopClick();
    void StartByKey();
    void StopByKey();

    // ---- project files and run control (MainProject.cpp, MainRun.cpp)

    // The file dialogs of the project commands. The answer is the chosen
    // file, empty when cancelled; tests set an answer instead of a dialog.
    enum class TFileDialogKind { OpenProject, SaveProject, Examples, SaveMacro, ImportMacro };
    using TAskFileName = std::function<QString(TFileDialogKind kind, const QString& folder)>;
    void SetAskFileName(TAskFileName ask) { AskFileName = std::move(ask); }

    // Writes a project file, or a macro file (extension ".mak": the board
    // shown and the current panel design), in library mode without panel
    // elements. Atomic; false (reported) when it failed. Afterwards the file
    // is the project's name. A file that changed on disk since the program
    // read or wrote it is replaced only when the user says so; the user may
    // choose another name instead (in the dialog of the file's kind).
    bool SaveProject(const QString& fileName, bool libraryMode = false);
    // Menu "&Neu", "Als Makro s&peichern...", "&Makro importieren...".
    void DateiNeuBtnClick();
    void MakroSpeichern1Click();
    // The name asked in the macro dialog, then saved; false when cancelled
    // or failed.
    bool SaveMacroAs();
    void Makroimportieren1Click();
    // Reads a macro file into the board as a new macro; with
    // pasteAfterwards it hangs at the mouse like pasted objects. The new
    // macro, or none when the file could not be read (reported).
    TMakro* ImportMacro(const QString& fileName, bool pasteAfterwards, TPlatine& board);
    // The project's root design (the project hands it to the front panel
    // window) and the design of the board shown.
    TDesign* RootDesign() const;
    TDesign* CurrentDesign() const;
    // The front panel window's record of the project.
    const TPanelWindowRecord& PanelRecord() const;
    // The hardware command while a run goes on: the components go on, and
    // those whose settings it changed are set up again after it.
    void ConfigureHardwareWhileRunning();
    TRunLoop& RunLoop() const;
    // The pin whose stub the mouse is over during a run (the value hint).
    TBauteilPin* PinUnderCursor() const { return m_pinUnderCursor; }
    void SetPinUnderCursor(TBauteilPin* pin) { m_pinUnderCursor = pin; }
    // The 50 ms display work: clock tick and pin hint.
    void DisplayTick();
    // "Name = value" of a pin as the hint shows it.
    static QString PinValueText(const TBauteilPin& pin);

    // The parts of the window: the pages of the board area, the library
    // panel, the macro library and the parts list.
    TMacroPages& Pages() const { return *m_pages; }
    TLibraryPanel& Library() const { return *m_library; }
    TMacroLibrary& MacroLibrary() const { return *m_macroLibrary; }
    TPartsList& PartsList() const { return *m_partsList; }
    // Opens the macro's inner board as a page, or shows its page.
    void ShowMacroBoard(TMakro& macro);

    // The hidden commands "SaveBibo" and "LoadBibo" for preparing library
    // files: the board shown as a library file, and a library file's
    // samples as an editable circuit on the board shown.
    bool SaveBoardAsLibrary(const QString& fileName);
    // The name asked in a save dialog, then SaveBoardAsLibrary; false when
    // cancelled or failed.
    bool SaveLibraryAs();
    bool LoadLibraryAsCircuit(const QString& fileName);

    // Texts of the project file dialogs in the current language.
    struct TFileDialogTexts {
        QString OpenFilter;    // "Projektdatei|*.prj|Makro|*.mak"
        QString SaveFilter;    // "Projektdatei|*.prj"
        QString SaveTitle;     // "Projekt speichern"
        QString MacroFilter;   // "Makro|*.mak"
        QString MacroTitle;    // "Makro speichern"
    };
    const TFileDialogTexts& FileDialogTexts() const { return m_fileDialogTexts; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // None: the tool bar is fixed, so a right click or the context-menu key
    // beside the board offers no list of bars to show or hide.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    // ---- the window's own commands, events and state (the command table,
    // the controls and the project's signals reach them)

    // The close question; true when the window may close now.
    bool FormCloseQuery();
    // Writes the settings (editor) and takes the services down.
    void FormClose();
    // CloseTimer: closes the window a second time after a run was stopped.
    void CloseTimerTimer();
    // The front panel's close event in a compiled program.
    void StopAndClose();
    // Menu "&Beenden".
    void Beenden1Click();
    // The shared copy stream of every board (copy, cut, paste, duplicate
    // and the library hand-over pass through it).
    ByteStream& CopyStream() const { return *m_copyStream; }
    // A board set up for the main window: palette, copy stream, the events
    // the main window answers, select mode, zoomed to its objects; the root
    // board is its root (it is the root board itself when none exists yet).
    std::unique_ptr<TPlatine> CreateBoard();
    // The board asks for one of its objects to be drawn again.
    void WMInvalidateObject(TBauteil& object);
    // Captions and hints in the current language.
    void TranslateWindow();
    // Remembers the project's file name (mirrored in ProjectFileName) and
    // shows it in the title as it is spelt: "Quendrix 4.0 - [name]".
    void SetProjectCaption(const QString& fileName);
    // Declares every stored class name, then lets the subsystems register
    // their classes.
    void RegisterComponentClasses();
    void EigenschaftenClick();   // properties of the selection
    // The configuration list of the board shown, application-modal.
    void Bauteileinstellungenbersicht1Click();
    void TauschenClick();        // mirror
    void NachVornClick();        // to front
    void NachHintenClick();      // to back
    void Kopieren1Click();       // copy into the shared copy stream
    void Einfgen1Click();        // paste the copy stream (the objects hang at the mouse)
    void Duplizieren1Click();    // copy, paste
    void Allesauswhlen1Click();  // select all
    void SB_TextClick();         // text tool
    void SpeedBtnClick(int tag); // mouse mode: 1 select, 2 zoom, 3 wire
    void SB_RasterClick();       // grid on or off
    void SB_StatusClick();       // component states shown or not
    void ZoomPlusClick();
    void ZoomMinusClick();
    void ZoomAllClick();
    void ZoomObjectsClick();
    void ZoomMarkedClick();
    void HinweistexteClick();  // tool-tips on or off
    void HintBtnClick();       // component hints
    void IndexClick();         // help contents, or the selected component's help
    void CloseBiboClick();     // library panel shown or hidden
    void cbSpeedChange();      // speed box (writes SPEED.INI)
    // The board's hover text of the object under the mouse, or an empty
    // text to hide the hint box.
    void WMShowHint(const QString& text);
    // The hint box goes whenever the board under it changes (a project
    // loaded, another page shown) or a mode starts (wire, placing, text,
    // zoom): the object it told about is no longer under the mouse.
    void HideHint();
    // Every window of the program whose left edge lies beyond the screen's
    // width or whose top beyond its height goes to (50, 50), the next to
    // (70, 70), and so on by 20 (after a project was loaded).
    void MoveWindowsOntoScreen();
    bool QuerySaveChanges();
    // Save (Speichern1Click) and Save as; false when cancelled or failed.
    bool SaveCurrentProject();
    bool SaveProjectAs();
    void Speichernals1Click() { SaveProjectAs(); }
    void ffnen2Click();
    void Beispiele1Click();
    void HistoryClick(int tag);
    // The folder of the example projects in the current language.
    static QString ExamplesFolder();
    // The compiled-project flag: set around writing or reading comp.mod.
    void SetCompiledProject(bool on);
    // The state file of a project: its folder, its name in upper case and
    // "_Default.set"; UNSAVED_Default.set in ExeFolder for an unnamed one.
    static QString StateFileName(const QString& projectFileName);
    void SaveComponentStates(const QString& projectFileName);
    void LoadComponentStates(const QString& projectFileName);
    // Run control: the start button arms, the next mouse move over it starts.
    void SB_StartClick();
    void SB_StartMouseMove();
    void SB_Hilo1Click();
    // Editing off during a run, on again after it.
    void SetEditEnabled(bool running);
    void ConfigureApplicationWhileRunning();
    TRunController& RunController() const { return *m_run; }
    // "SaveBibo" and "LoadBibo" through a file dialog.
    void SaveBibo1Click();
    void LoadBibo1Click();

    // ------------------------------------------------------- controls
    // (tests find them by their object names)

    // Menu bar.
    QMenu *Datei1, *Bearbeiten1, *Frontplatte1, *Konfiguration1, *Option, *Fenster1, *Hilfe1;
    // File menu.
    QAction *DateiNeuBtn, *ffnen2, *Speichern1, *Speichernals1, *Beispiele1, *Makroimportieren1,
        *MakroSpeichern1, *Drucken1, *Compilieren, *CompilierenTrenner, *SaveBibo1, *LoadBibo1, *HistoryTrenner,
        *Beenden1;
    QAction* HistoryItems[4];  // History1..History4
    // Edit menu.
    QAction *Ausschneiden1, *Kopieren1, *Einfgen1, *Duplizieren1, *Allesauswhlen1, *Aufrumen1, *Lschen1,
        *Nachvornesetzen1, *Nachhintensetzen1;
    // Front panel menu.
    QAction *Eigenschaften1, *NeueFrontplatteerzeugen1, *Lschen3, *FPAnzeigen, *Drucken2, *Zwischenablage1;
    // Configuration, options, window and help menus.
    QAction *Anwendung1, *Hardware2, *Raster, *Hinweistexte, *Stueckliste, *naechstes1, *Makrofensterschliessen1,
        *Index, *UntersttzeHardware1, *InternetUpdate1, *InternetForum1, *Info;
    // Component popup menu of the board.
    QMenu* BauteilMenu;
    QAction *Eigenschaften, *Hilfe2, *HerstellerDatenblattVertrieb1, *Ausschneiden2, *Kopieren, *Einfgen,
        *Duplizieren, *Lschen2, *NachVorn, *NachHinten, *Tauschen, *Bearbeiten2;

    // Tool bar (Panel2 holds it, the hidden maintenance controls, the
    // status label and the speed box).
    QToolBar* ToolBar1;
    QAction *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton6, *ToolButton7, *ToolButton8,
        *ToolButton12, *ToolButton9, *ToolButton15, *SB_Raster, *ToolButton17, *tb_ZoomPlus, *tb_ZoomMinus,
        *tb_ZoomAll, *tb_ZoomObjects, *tb_ZoomMarked, *tb_Frontplatte, *tb_Config, *tb_ConfigHW, *tb_Compile;
    QPushButton* Button1;     // "Create" (hidden)
    QComboBox* CreateCombo;   // hidden, sorted class names
    QLabel* Status;           // "---", hint "Freq."
    QComboBox* cbSpeed;       // "Fast", "Slow"

    // Run panel on the left.
    QWidget* Panel7;
    QToolButton *SB_Start, *SB_Stop, *SB_HILO, *StandardBtn, *LineBtn, *ZoomBtn, *SB_Front, *SB_Status, *HintBtn,
        *CloseBibo;

    // Library pane (the library panel's controls: LibraryPanel.h).
    QSplitter* Splitter1;
    QWidget* P_Bibo;

    // Board area.
    QWidget* Panel4;
    TScrollBoxEx* PlatineScrollbox;
    TPlatineView* BoardView = nullptr;  // shows the board of the current tab (Pages().View())

    QTimer* CloseTimer;
    THintBox* m_hintBox = nullptr;
    // The file dialogs' stand-in, none for the dialogs themselves.
    TAskFileName AskFileName;
    TFileDialogTexts m_fileDialogTexts;

    // Construction of the window's parts.
    void createActions();
    void createMenus();
    void createToolBar();
    void createRunPanel();
    void createLibraryPanel();
    void createBoardArea();
    void createComponentPopup();
    void connectCommands();
    QAction* makeAction(const char* name, const char* icon = nullptr, const QKeySequence& shortcut = {});

    // The option settings in the order of the settings file.
    void applyOptions();
    // The main window's bounds and state as the settings give them.
    void applyWindowBounds();
    // The current options as FormClose writes them.
    TMainOptions collectOptions() const;
    // The recent projects' captions "&1 " .. "&4 " + name as it is spelt;
    // writes D1..D4 at once (not in a compiled program). The first failure
    // to write them is shown; one at the window's creation when the window
    // shows (FormShow).
    void showHistory();
    // A project read or saved joins the recent projects (not in a compiled
    // program).
    void addToHistory(const QString& fileName);

    // The key handler (key preview): true when it consumed the key.
    bool FormKeyDown(QKeyEvent* event);
    void FormKeyUp(QKeyEvent* event);
    // The main window's own wheel handler: true when handled.
    bool FormMouseWheel(QWheelEvent* event);

    // The root board in the board scroll box, the current board and the
    // list of open boards; the run controller.
    void createRootBoard();
    // Frees the boards (FormClose).
    void freeBoards();
    // The paint-box pixel in the middle of the visible area of the board shown.
    QPoint viewCentre() const;
    // The board shown.
    bool boardHasObjects() const;
    bool boardHasSelection() const;
    bool boardCanPaste() const;
    // Pastes the system clipboard's board copy (or the copy stream), or the
    // copy stream alone; a damaged copy is reported and pastes nothing.
    bool pasteInto(bool fromClipboard);
    // The mouse wheel over the board area (board, scroll bars, page tabs):
    // zoom one step per notch at the cursor, except in wire, placing and
    // text mode.
    void boardWheel(int delta, QPoint globalPos);
    // Who has the keyboard after the front panel window was shown.
    enum class TPanelKeys {
        Unchanged,     // whoever had it (a run's start, a page added)
        ToPanel,       // the panel (its own show command)
        ToMainWindow,  // the main window (program start, New, Open)
    };
    // Shows the front panel window and brings it to the front, the keyboard
    // as `keys` says.
    void showFrontPanel(TPanelKeys keys = TPanelKeys::Unchanged);
    // The front panel's commands while a front panel window is set.
    void addFrontPanelCommands();
    void removeFrontPanelCommands();
    // The failure of a compiled program to start: reported, then the window closes.
    void failCompiledStart(const QString& message);

    TWorkbenchSetup m_setup;
    TMainSettings m_settings;
    std::unique_ptr<IniFile> m_links;
    std::unique_ptr<QWidget> m_splash;
    std::unique_ptr<ByteStream> m_copyStream;
    std::unique_ptr<TProject> m_project;
    QAction* m_maintenance = nullptr;  // holds Button1 and CreateCombo
    std::vector<std::uint32_t> m_palette;
    TCommandTable* m_commands = nullptr;  // a child of this window
    QActionGroup* m_toolTips = nullptr;
    QButtonGroup* m_runGroup = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    TFrontPanelWindow* m_frontPanel = nullptr;
    bool m_pageCheckDue = false;  // a page check of the front panel is queued
    bool m_toolsDue = false;      // an update of the command table is queued
    // The element binder's hook that has the front panel check its pages.
    int m_pageCheckSetup = 0;
    bool m_ctrlLatch = false;
    int m_wheelRest = 0;  // wheel turn short of a whole notch
    bool m_startArmed = false;
    bool m_closed = false;
    bool m_shown = false;
    bool m_historyReported = false;  // a failure to write the recent projects was reported
    QString m_startError;            // an error of the creation, shown by FormShow
    int m_exitCode = 0;

    // ---- project files, run control, board events and macro pages
    // Reads a project file (TProject::Load) with the front panel window
    // hidden meanwhile; it shows again when the file was not taken.
    bool readProject(const QString& name, bool libraryMode);
    // The window follows the project: pages and board view around a
    // replacement, captions, history, macro folder and command table.
    void connectProject();
    void projectLoaded(const QString& fileName, bool libraryMode);
    void projectSaved(const QString& fileName);
    QString askFileName(TFileDialogKind kind, const QString& folder);
    void connectProjectAndRunCommands();
    void startRunLoop();
    // The run controller's hooks: the window around a start and a stop.
    void runStarting();
    void runStarted();
    void runStopping();
    void runStopped();
    void runFault(const QString& message);
    std::unique_ptr<TRunController> m_run;
    TBauteilPin* m_pinUnderCursor = nullptr;
    // The filters on the start button and the board; they call into this
    // window, so they go first when it is destroyed.
    std::vector<QObject*> m_runHooks;

    // ---- printing and the compile command (MainPrint.cpp, BoardPrint.cpp,
    // CompileCommand.cpp; the update check and the info box are
    // UpdateCheck.h's and InfoBox.h's)
public:
    // Menu "&Drucken..." and its tool button: the board of the current tab
    // through the print preview.
    void Drucken1Click();
    // Menu "&Compilieren..." and tb_Compile.
    TCompileCommand& Compile() const { return *m_compile; }

private:
    void connectToolCommands();
    // The preview the board printout uses (created on first use).
    TPreviewDlg& PreviewDialog();
    TPreviewDlg* m_previewDlg = nullptr;  // a child of this window
    std::unique_ptr<TCompileCommand> m_compile;
    // ---- the window's parts
    std::unique_ptr<TMacroPages> m_pages;
    std::unique_ptr<TLibraryPanel> m_library;
    std::unique_ptr<TMacroLibrary> m_macroLibrary;
    std::unique_ptr<TPartsList> m_partsList;
    // Creation: the library panel, the macro library and the parts list.
    void createLibraryStrip();
    // ---- end of printing, compiler, update check and info box
    // ---- configuration list
    std::unique_ptr<TObjektliste> m_objektListe;
};

// The main window while it exists (none before and after).
extern TForm1* MainWindow;

// True when the program file's name (no folder, lower case) is the
// workbench's own, "quendrix40" or "quendrix40.exe"; any other name is a
// compiled program.
bool IsWorkbenchProgram(const QString& programFile);

// A display on which message boxes can be answered (not the offscreen or
// minimal platform).
bool InteractiveDisplay();

// The project named on the command line: the first argument, then each
// further argument after one blank, up to the first empty one (so a path
// with blanks needs no quotes). Empty without arguments.
QString CommandLineProject(const QStringList& arguments);
