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
// box PlatineScrollbox and the page tabs TabSet.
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
#include "workbench/LibraryCategories.h"
#include "workbench/MainSettings.h"
#include "workbench/Services.h"
#include "core/PanelRecord.h"

#include <QMainWindow>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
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
    // The shared copy stream of every board (copy, cut, paste, duplicate
    // and the library hand-over pass through it).
    ByteStream& CopyStream() const { return *m_copyStream; }

    // ------------------------------------------------------- boards

    // The root board (from creation to FormClose), the board shown in the
    // current tab, and the boards open as pages (the root board first).
    TPlatine* RootBoard() const override;
    TPlatine* CurrentBoard() const { return m_currentBoard; }
    const std::vector<TPlatine*>& OpenBoards() const { return m_boards; }
    // A board set up for the main window: palette, copy stream, the events
    // the main window answers, select mode, zoomed to its objects; the root
    // board is its root (it is the root board itself when none exists yet).
    std::unique_ptr<TPlatine> CreateBoard();
    // The board's own mode change: the mouse-mode buttons follow.
    void BoardModeChanged();
    // The board asks for one of its objects to be drawn again.
    void WMInvalidateObject(TBauteil& object);

    // ------------------------------------------------------- captions

    // Captions and hints in the current language.
    void TranslateWindow();

    // ------------------------------------------------------- project name

    // The open project: boards, design, record, name, its files. The window
    // follows its signals (pages, captions, history, command table).
    TProject& Project() const { return *m_project; }

    // Remembers the project's file name (mirrored in ProjectFileName) and
    // shows it in the title as it is spelt: "Quendrix 4.0 - [name]".
    void SetProjectCaption(const QString& fileName);
    const QString& ProjectName() const;

    // ------------------------------------------------------- class registry

    // Declares every stored class name, then lets the subsystems register
    // their classes.
    void RegisterComponentClasses();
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
    TBibo* LibraryStrip() const override { return Bibo; }
    TIOBauteil* SelectedComponent() const override;
    // Every control follows its command's rule: the board's tool event, and
    // after every change of the board shown (menus and shortcuts update the
    // table themselves).
    void UpdateTools();

    // Board commands, each on the board shown.
    void Lschen1Click();         // delete the selection (only while this window is active)
    void EigenschaftenClick();   // properties of the selection
    // The configuration list of the board shown, application-modal.
    void Bauteileinstellungenbersicht1Click();
    TObjektliste* ObjektListe() const { return m_objektListe.get(); }
    void TauschenClick();        // mirror
    void NachVornClick();        // to front
    void NachHintenClick();      // to back
    void Kopieren1Click();       // copy into the shared copy stream
    void Ausschneiden1Click();   // copy, delete
    void Einfgen1Click();        // paste the copy stream (the objects hang at the mouse)
    void Duplizieren1Click();    // copy, paste
    void Allesauswhlen1Click();  // select all
    void Aufrumen1Click();       // clean up loose wire ends
    void Bearbeiten2Click();     // open the selected macro's page
    void SB_TextClick();         // text tool
    void SpeedBtnClick(int tag); // mouse mode: 1 select, 2 zoom, 3 wire
    void SB_RasterClick();       // grid on or off
    void SB_StatusClick();       // component states shown or not
    void ZoomPlusClick();
    void ZoomMinusClick();
    void ZoomAllClick();
    void ZoomObjectsClick();
    void ZoomMarkedClick();
    void Hilfe2Click();          // help for the selected component
    // Right click on the board: the component popup, its help item for the
    // one selected component.
    void BoardPopupRequest();

    void HinweistexteClick();  // tool-tips on or off
    void HintBtnClick();       // component hints
    void IndexClick();         // help contents, or the selected component's help
    void naechstes1Click();    // next board page
    void CloseBiboClick();     // library panel shown or hidden
    void cbSpeedChange();      // speed box (writes SPEED.INI)

    // ------------------------------------------------------- keys and hints

    // The Ctrl-command latch: set when a Ctrl shortcut was handled by the
    // key handler, cleared when a key is released.
    bool CtrlLatch() const { return m_ctrlLatch; }
    // The board's hover text of the object under the mouse, or an empty
    // text to hide the hint box.
    void WMShowHint(const QString& text);
    // The same at a position in the main window's coordinates.
    void ShowHintAt(const QString& text, QPoint cursor);
    // The hint box goes whenever the board under it changes (a project
    // loaded, another page shown) or a mode starts (wire, placing, text,
    // zoom): the object it told about is no longer under the mouse.
    void HideHint();
    THintBox* HintBox = nullptr;

    // ------------------------------------------------------- project, run, update check

    // Project files: open a project (true when it was read; in library mode
    // a library file's objects as the circuit, see TProjectFormat), clear
    // the project, ask to save changes (true: the caller may go on).
    bool LoadProject(const QString& fileName, bool libraryMode = false);
    void NewProject();
    // Every window of the program whose left edge lies beyond the screen's
    // width or whose top beyond its height goes to (50, 50), the next to
    // (70, 70), and so on by 20 (after a project was loaded).
    void MoveWindowsOntoScreen();
    bool QuerySaveChanges();
    void Speichern1Click();
    // Run control: start a run, the stop sequence, F9 and ESC.
    void StartSimulation();
    void SB_StopClick();
    void StartByKey();
    void StopByKey();

    // ------------------------------------------------------- controls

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

    // Library panel (its strip, categories and quick find: MainLibrary.cpp).
    QSplitter* Splitter1;
    QWidget* P_Bibo;
    QWidget* Panel1;
    QToolButton* BiboButton;
    QMenu* PopupBibo;
    QProgressBar* ProgressBar1;
    QLineEdit* MakroPathEdit;
    TScrollBoxEx* SB_Bibliothek;
    QWidget* SearchPanel;
    QWidget* P_NurText;
    QToolButton *cb_NurText, *SearchBtn, *sb_BiboPlus, *sb_BiboMinus;

    // Board area.
    QWidget* Panel4;
    TScrollBoxEx* PlatineScrollbox;
    TPlatineView* BoardView = nullptr;  // shows the board of the current tab
    QTabBar* TabSet;

    QTimer* CloseTimer;

    // ---- project files, run control, board events and macro pages
    // (MainProject.cpp, MainRun.cpp, MainMacroPages.cpp)

    // The file dialogs of the project commands. The answer is the chosen
    // file, empty when cancelled; tests answer instead of a dialog.
    enum class TFileDialogKind { OpenProject, SaveProject, Examples, SaveMacro, ImportMacro };
    std::function<QString(TFileDialogKind kind, const QString& folder)> AskFileName;

    // Writes a project file, or a macro file (extension ".mak": the board
    // shown and the current panel design), in library mode without panel
    // elements. Atomic; false (reported) when it failed. Afterwards the file
    // is the project's name.
    bool SaveProject(const QString& fileName, bool libraryMode = false);
    // Save (Speichern1Click) and Save as; false when cancelled or failed.
    bool SaveCurrentProject();
    bool SaveProjectAs();
    void Speichernals1Click() { SaveProjectAs(); }
    void DateiNeuBtnClick();
    void ffnen2Click();
    void Beispiele1Click();
    void HistoryClick(int tag);
    void MakroSpeichern1Click();
    void Makroimportieren1Click();
    // Reads a macro file into the board as a new macro; with
    // pasteAfterwards it hangs at the mouse like pasted objects. The new
    // macro, or none when the file could not be read (reported).
    TMakro* ImportMacro(const QString& fileName, bool pasteAfterwards, TPlatine& board);
    // The folder of the example projects in the current language.
    static QString ExamplesFolder();
    // The project's root design (the project hands it to the front panel
    // window) and the design of the board shown.
    TDesign* RootDesign() const;
    TDesign* CurrentDesign() const { return m_currentDesign; }
    // The front panel window's record of the project.
    const TPanelWindowRecord& PanelRecord() const;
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
    void ConfigureHardwareWhileRunning();
    void ConfigureApplicationWhileRunning();
    TRunController& RunController() const { return *m_run; }
    TRunLoop& RunLoop() const;
    // The pin whose stub the mouse is over during a run (the value hint).
    TBauteilPin* PinUnderCursor() const { return m_pinUnderCursor; }
    void SetPinUnderCursor(TBauteilPin* pin) { m_pinUnderCursor = pin; }
    // "Name = value" of a pin as the hint shows it.
    static QString PinValueText(const TBauteilPin& pin);
    // The 50 ms display work: clock tick and pin hint.
    void DisplayTick();

    // Board events and macro pages: a macro read into a board can show its
    // page and renames it; a macro that leaves takes its pages along.
    void BoardChanged(TPlatine& board);
    void ComponentAdded(TPlatine& board, TIOBauteil& component);
    void ComponentRemoved(TPlatine& board, TIOBauteil& component);
    void ShowMacroBoard(TMakro& macro);
    void SwitchBoard(int index);
    void MacroRenamed(TMakro& macro);
    void Makrofensterschliessen1Click();
    void TabSetChange(int index);

    // ---- library strip, categories, macro library, quick find, parts list
    // (MainLibrary.cpp, MacroLibrary.cpp, QuickFind.cpp, PartsList.cpp)

    // The strip in SB_Bibliothek.
    TBibo* Bibo = nullptr;
    // Creation: the strip, its events, the category menu and quick find.
    void createLibraryStrip();
    // Start-up in the editor: quick find's lists and the first category.
    void ShowLibraryAtStart();
    // Fills the category menu (at creation, in the language then active).
    void BuildCategories();
    // Shows the category of the menu item's tag (16 when none).
    void ShowCategory(QAction* item);
    void ShowCategoryNumber(int category);
    // The category shown (the category button's tag; -1 for the macro library).
    int CurrentCategory() const;
    // Group and position of the category shown in the category menu.
    TCategoryPlace FindCategory() const;
    void SB_BiboPlusClick();
    void SB_BiboMinusClick();
    void CB_NurTextClick();
    void SB_BibliothekResize();
    // The strip's events: a sample handed over, a macro sample handed over.
    void LibraryComponentChosen(TBibo& bibo);
    void LibraryMacroChosen(TBibo& bibo);
    // Loads a library file into the strip; a file that cannot be read is
    // reported and leaves the strip usable.
    bool LoadLibraryFile(const QString& fileName);
    // Hidden commands "SaveBibo" and "LoadBibo" for preparing library files:
    // the board shown as a library file, and a library file's samples as
    // an editable circuit on the board shown.
    void SaveBibo1Click();
    void LoadBibo1Click();
    bool SaveBoardAsLibrary(const QString& fileName);
    bool LoadLibraryAsCircuit(const QString& fileName);
    // The category items of the menu (tag: category number).
    std::vector<QAction*> CategoryItems;

    // Macro library: builds it from the macro folder's .mak files and shows it.
    void MakroClick();
    void MakroPathEditChange();
    // The library menu opens: offers to delete the macro sample pressed last.
    void PopupBiboPopup();
    void Del1Click();
    QAction* MakroItem = nullptr;
    QAction* Del1 = nullptr;
    // The macro the library menu offers to delete.
    QString MacroToDelete;

    // Quick find (QuickFind.h); the chosen component is placed on the board
    // shown like a library sample.
    TQuickFind& QuickFind() const { return *m_quickFind; }

    // Parts list.
    void SB_SListClick();
    void BuildPartsList(TPlatine& board, int indent);
    TSList* SList = nullptr;
    // ---- end of library

    // Texts of the project file dialogs in the current language.
    struct TFileDialogTexts {
        QString OpenFilter;    // "Projektdatei|*.prj|Makro|*.mak"
        QString SaveFilter;    // "Projektdatei|*.prj"
        QString SaveTitle;     // "Projekt speichern"
        QString MacroFilter;   // "Makro|*.mak"
        QString MacroTitle;    // "Makro speichern"
    } FileDialogTexts;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    // writes D1..D4 at once (not in a compiled program).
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
    // The help context of the one selected component (wires not counted),
    // or -1 when not exactly one component is selected.
    int selectedComponentHelpContext() const;
    void showFrontPanel();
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
    TPlatine* m_currentBoard = nullptr;
    std::vector<TPlatine*> m_boards;
    QAction* m_maintenance = nullptr;  // holds Button1 and CreateCombo
    std::vector<std::uint32_t> m_palette;
    TCommandTable* m_commands = nullptr;  // a child of this window
    QActionGroup* m_toolTips = nullptr;
    QButtonGroup* m_runGroup = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    TFrontPanelWindow* m_frontPanel = nullptr;
    bool m_pageCheckDue = false;  // a page check of the front panel is queued
    // The element binder's hook that has the front panel check its pages.
    int m_pageCheckSetup = 0;
    bool m_ctrlLatch = false;
    int m_wheelRest = 0;  // wheel turn short of a whole notch
    bool m_startArmed = false;
    bool m_closed = false;
    bool m_shown = false;
    int m_exitCode = 0;

    // ---- project files, run control, board events and macro pages
    // Reads a project file (TProject::Load) with the front panel window
    // hidden meanwhile; it shows again when the file was not taken.
    bool readProject(const QString& name, bool libraryMode);
    // Every page but the root page is closed (the boards stay with their macros).
    void closeMacroPages();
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
    TDesign* m_currentDesign = nullptr;
    std::unique_ptr<TRunController> m_run;
    TBauteilPin* m_pinUnderCursor = nullptr;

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
    // ---- library
    TQuickFind* m_quickFind = nullptr;  // a child of SearchPanel
    void AddQuickFindComponent(const QString& className);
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
