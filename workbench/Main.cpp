// TForm1: creation, showing, closing and destruction of the main window.

#include "workbench/Main.h"

#include "core/ElementBinder.h"

#include "workbench/RunController.h"
#include "workbench/RunLoop.h"

#include "core/AppServices.h"
#include "core/Clock.h"
#include "core/DialogStates.h"
#include "core/FrontPanelSeam.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/Cursors.h"
#include "core/ui/HintBox.h"
#include "core/ui/WindowSupport.h"
#include "workbench/ClassCatalogue.h"
#include "core/PanelWindow.h"
#include "workbench/CompileCommand.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroLibrary.h"
#include "workbench/MacroPages.h"
#include "workbench/PartsList.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"
#include "workbench/UpdateCheck.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <utility>

TForm1* MainWindow = nullptr;

bool InteractiveDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool IsWorkbenchProgram(const QString& programFile)
{
    const QString name = QFileInfo(programFile).fileName().toLower();
    return name == QLatin1String("quendrix40") || name == QLatin1String("quendrix40.exe");
}

QString CommandLineProject(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return {};
    QString name = arguments.first();
    for (qsizetype i = 1; i < arguments.size() && !arguments[i].isEmpty(); ++i)
        name += QLatin1Char(' ') + arguments[i];
    return name;
}

TForm1::TForm1(TWorkbenchSetup setup, QWidget* parent) : QMainWindow(parent), m_setup(std::move(setup))
{
    Q_INIT_RESOURCE(workbench);
    MainWindow = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/workbench/icons/quendrix.svg")));
    resize(1024, 700);

    // The window's layout, as it exists before the creation handler runs.
    m_commands = new TCommandTable(this);
    createActions();
    // A dialog or box a menu command opens leaves the windows as they
    // stood when the menu opened.
    WatchStackingAtMenus();
    createMenus();
    createToolBar();
    createRunPanel();
    createLibraryPanel();
    createBoardArea();
    createComponentPopup();
    connectCommands();
    qApp->installEventFilter(this);

    // ---- FormCreate
    BuildTranslations();
    // The run's list of auxiliary objects belongs to the board's simulation.
    GradientBodies = true;
    // The tool bar and library pictures are the window's resources (icons above).

    // The language lives beside the program, so the program's folder is
    // known first.
    ExeFolder = QFileInfo(m_setup.ProgramFile).absolutePath() + QLatin1Char('/');
    LoadLanguage();
    TranslateWindow();

    RunTimeMode = !IsWorkbenchProgram(m_setup.ProgramFile);
    if (RunTimeMode) {
        const QString icon = resolveFileName(QStringLiteral("ICON.ICO"));
        if (QFileInfo(icon).isFile())
            qApp->setWindowIcon(QIcon(icon));
    }

    if (!RunTimeMode && m_setup.CreateSplash) {
        m_splash = m_setup.CreateSplash();
        if (m_splash) {
            m_splash->show();
            m_splash->repaint();
            QEventLoop pause;
            QTimer::singleShot(m_setup.SplashPauseMs, &pause, &QEventLoop::quit);
            pause.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }

    m_links = std::make_unique<IniFile>(HardwareLinksFileName(), IniPlace::ProgramWritten);
    LinksIniFile = m_links.get();
    m_settings.Open();

    // Four pastel entries (board background, grid ...), white on screens
    // of 7 bits per pixel or less.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() > 7)
        m_palette = {RGB(230, 240, 248), RGB(255, 255, 246), RGB(230, 230, 230), RGB(220, 220, 250)};
    else
        m_palette = {clWhite, clWhite, clWhite, clWhite};

    RegisterComponentClasses();
    m_copyStream = std::make_unique<ByteStream>();
    createRootBoard();
    // The library strip, its events and categories: the library panel.
    createLibraryStrip();
    LoadCursors();
    SetProjectCaption(QString());
    SimulationRunning = false;
    m_project->SetCompiledProject(false);
    showHistory();
    SaveBibo1->setVisible(m_maintenance->isVisible());
    LoadBibo1->setVisible(m_maintenance->isVisible());
    StandardBtn->setChecked(true);
    SB_Stop->setChecked(true);
    ProjectFolder = ExeFolder;
    m_startArmed = false;

    m_setup.Services.StartAll();

    UpdateTools();
    PerformanceFrequency = Clock::instance().performanceFrequency();
    m_hintBox = new THintBox(this);
    m_hintBox->setObjectName(QStringLiteral("HintBox"));

    const QSignalBlocker quiet(cbSpeed);
    cbSpeed->setCurrentIndex(m_settings.FastMode() ? 0 : 1);
}

TForm1::~TForm1()
{
    // ---- FormDestroy
    // Closing the window below sends its widgets events (Leave, focus);
    // nothing of this window may handle them once its own part is gone.
    for (QObject* hook : m_runHooks)
        delete hook;
    m_runHooks.clear();
    EndUpdateCheckAtStart(this);
    qApp->removeEventFilter(this);
    if (m_pageCheckSetup)
        ElementBinder().RemoveSetup(m_pageCheckSetup);
    if (!m_closed)
        m_setup.Services.StopAll();
    SetDialogStateKeeper({});
    freeBoards();
    // The services themselves go after the boards: a component may still
    // call into one while it is freed.
    m_setup.Services = TServiceList();
    LinksIniFile = nullptr;
    m_links.reset();
    FreeTranslations();
    if (MainWindow == this)
        MainWindow = nullptr;
}

void TForm1::SetFrontPanel(TFrontPanelWindow* panel)
{
    if (m_frontPanel && m_frontPanel != panel)
        m_frontPanel->OnEscape = m_frontPanel->OnStartKey = m_frontPanel->OnHardware =
            m_frontPanel->OnConfiguration = nullptr;
    m_frontPanel = panel;
    m_project->SetPanel(panel);
    m_pages->ShowRootDesign();
    removeFrontPanelCommands();
    if (m_pageCheckSetup) {
        ElementBinder().RemoveSetup(m_pageCheckSetup);
        m_pageCheckSetup = 0;
    }
    if (panel) {
        addFrontPanelCommands();
        // The panel calls back into the run control.
        panel->OnEscape = [this] { StopByKey(); };
        panel->OnStartKey = [this] { StartByKey(); };
        panel->OnHardware = [this] { ConfigureHardwareWhileRunning(); };
        panel->OnConfiguration = [this] { ConfigureApplicationWhileRunning(); };
        // A newly bound element may need a page the panel does not show yet.
        // Its stored page is read after the set-up hooks, so the check waits
        // until the elements being read are complete (once for all of them).
        m_pageCheckSetup = ElementBinder().AddSetup([this](TIOBauteil&, TFP_Element&) {
            if (m_pageCheckDue)
                return;
            m_pageCheckDue = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pageCheckDue = false;
                    if (m_frontPanel)
                        m_frontPanel->CheckPages();
                },
                Qt::QueuedConnection);
        });
    }
}

// ---------------------------------------------------------------- FormShow

void TForm1::FormShow()
{
    if (m_shown)
        return;
    m_shown = true;

    // Quick find and the first category.
    if (!RunTimeMode)
        m_library->ShowAtStart();
    m_splash.reset();

    // The front panel window starts hidden.
    if (m_frontPanel)
        m_frontPanel->Window()->hide();

    // Folders.
    m_settings.ReadFolders(ProjectFolder);
    m_library->MacroFolderEdit()->setText(m_settings.MacroFolder());
    ProjectFolder = m_settings.Options().Projects;

    // A compiled program loads its project and runs at once.
    if (RunTimeMode) {
        const QString comp = resolveFileName(QStringLiteral("comp.mod"), ExeFolder);
        if (!QFileInfo(comp).isFile()) {
            failCompiledStart(Lang3("Das Projekt \"%1\" dieses Programms fehlt.",
                                    "The project file \"%1\" of this program is missing.",
                                    "Le fichier de projet \"%1\" de ce programme est absent.")
                                  .arg(QDir::toNativeSeparators(comp)));
            return;
        }
        m_project->SetCompiledProject(true);
        const bool loaded = LoadProject(comp);
        m_project->SetCompiledProject(false);
        if (!loaded) {
            failCompiledStart(Lang3("Das Projekt \"%1\" kann nicht geladen werden.",
                                    "The project file \"%1\" cannot be loaded.",
                                    "Le fichier de projet \"%1\" ne peut pas être chargé.")
                                  .arg(QDir::toNativeSeparators(comp)));
            return;
        }
        // Only the front panel is seen: the main window stays hidden.
        if (m_frontPanel) {
            m_frontPanel->OnRunTimeClose = [this] { StopAndClose(); };
            QApplication::setApplicationDisplayName(m_frontPanel->Window()->windowTitle());
            showFrontPanel(TPanelKeys::ToPanel);
        }
        StartSimulation();
        return;
    }

    // Editor.
    Compilieren->setVisible(true);
    CompilierenTrenner->setVisible(true);
    tb_Compile->setVisible(true);
    applyOptions();
    applyWindowBounds();
    // What the creation could not keep, now that the window shows (and
    // before the front panel window, which stays in front of it).
    showError(std::exchange(m_startError, QString()));

    // The project named on the command line.
    const QString project = CommandLineProject(m_setup.Arguments);
    if (!project.isEmpty())
        LoadProject(project);

    // The front panel window in front; the main window keeps the keyboard,
    // as after opening a project.
    if (m_frontPanel)
        showFrontPanel(TPanelKeys::ToMainWindow);

    // The automatic update check.
    if (m_settings.Options().UpdateInfo)
        CheckForUpdateAtStart(m_settings, m_setup.ProgramFile, this);
}

void TForm1::failCompiledStart(const QString& message)
{
    // Printed always, so that a program started without a display says why it ends.
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (InteractiveDisplay())
        showError(message);
    m_exitCode = 1;
    close();
}

void TForm1::applyOptions()
{
    m_settings.ReadOptions(geometry());
    const TMainOptions& options = m_settings.Options();
    RootBoard()->ShowGrid = options.Raster;
    SB_Raster->setChecked(options.Raster);
    Raster->setChecked(options.Raster);
    CurrentBoard()->Repaint();
    GridVisible = options.FPGridVisible;
    GridColour = TColor(options.FPGridColor);
    GridSize = options.FPGrid;
    if (m_frontPanel)
        m_frontPanel->GridSettingsChanged();
    m_library->TextOnlyButton()->setChecked(options.TextOnly);
    HintBtn->setChecked(options.ComponentHint);
    ComponentHintsOn = options.ComponentHint;
    // The check marks of the options follow their rules.
    m_commands->Update();
    if (m_frontPanel)
        m_frontPanel->ApplyStoredPlace(options.FPBounds, options.FPMax);
}

void TForm1::applyWindowBounds()
{
    const TMainOptions& options = m_settings.Options();
    // Bounds stored on a larger screen: the size cut to this one, and the
    // frame wholly on it once the window manager has framed the window.
    // The place is the frame's corner, as stored; a maximised window comes
    // back there.
    SetWindowBounds(*this, QRect(options.Bounds.topLeft(), SizeOnScreen(options.Bounds.size(), options.Bounds.topLeft())));
    if (options.Max) {
        showMaximized();
        return;
    }
    showNormal();
    WhenWindowsShown({this}, [main = QPointer<TForm1>(this)] {
        if (main && main->isVisible() && !(main->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            MoveFrameOntoScreen(*main);
    });
}

TMainOptions TForm1::collectOptions() const
{
    TMainOptions o = m_settings.Options();
    o.FPGridColor = int(GridColour);
    o.FPGridVisible = GridVisible;
    o.FPGrid = GridSize;
    o.Raster = RootBoard() ? RootBoard()->ShowGrid : o.Raster;
    o.TextOnly = m_library->TextOnlyButton()->isChecked();
    o.ComponentHint = ComponentHintsOn;
    if (m_frontPanel) {
        const QWidget* w = m_frontPanel->Window();
        o.FPMax = w->isMaximized();
        o.FPBounds = NormalWindowBounds(*w);
    }
    o.Max = isMaximized();
    // Where the frame lies, as the start puts it back.
    o.Bounds = NormalWindowBounds(*this);
    o.Projects = ProjectFolder;
    return o;
}

void TForm1::showFrontPanel(TPanelKeys keys)
{
    if (!m_frontPanel)
        return;
    QWidget* w = m_frontPanel->Window();
    // Its own command brings a minimised panel back as it was before.
    if (keys == TPanelKeys::ToPanel && w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    if (TDesign* design = m_frontPanel->ShownDesign())
        design->RefreshTransparency();
    // Stacked and given the keyboard now, and again once the window
    // manager shows the windows: a window it maps afterwards is stacked and
    // focused by its own rule. Activating a window raises it, so the main
    // window is activated before the panel is raised.
    const QPointer<QWidget> panel = w;
    const QPointer<TForm1> main = this;
    const auto arrange = [panel, main, keys] {
        if (!panel || !panel->isVisible())
            return;
        if (keys == TPanelKeys::ToMainWindow && main && main->isVisible())
            ActivateWindow(*main);
        RaiseWindow(*panel);
        if (keys == TPanelKeys::ToPanel)
            ActivateWindow(*panel);
    };
    arrange();
    QList<QWidget*> windows{w};
    if (keys == TPanelKeys::ToMainWindow && isVisible())
        windows << this;
    WhenWindowsShown(windows, arrange);
}

// ---------------------------------------------------------------- closing

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    EndUpdateCheckAtStart(this);
    FormClose();
    event->accept();
    // Closing the main window ends the program, whatever windows are open.
    QCoreApplication::exit(m_exitCode);
}

bool TForm1::FormCloseQuery()
{
    if (!CloseTimer->isActive() && !QuerySaveChanges())
        return false;
    if (!SimulationRunning)
        return true;
    SB_StopClick();
    CloseTimer->start();
    return false;
}

void TForm1::CloseTimerTimer()
{
    if (close())
        CloseTimer->stop();
}

void TForm1::StopAndClose()
{
    // Every component of every board stops with the run control's stop.
    close();
}

void TForm1::Beenden1Click()
{
    close();
}

void TForm1::FormClose()
{
    // A compiled program writes its hardware settings back only when it
    // loaded its project: one that failed to start keeps its files.
    if (RunTimeMode && m_project->Loaded())
        TProjectCompiler::WriteCompiledHardwareSettings(*m_project);
    m_setup.Services.StopAll();

    if (!RunTimeMode) {
        NewProject();
        const TMainOptions options = collectOptions();
        QString error;
        if (!m_settings.Close(&options, &error))
            showError(error);
    }

    m_settings.Close(nullptr);
    freeBoards();
    m_copyStream.reset();
    m_closed = true;
}

// ---------------------------------------------------------------- project name and history

void TForm1::showHistory()
{
    for (int i = 0; i < 4; ++i)
        HistoryItems[i]->setText(QStringLiteral("&%1 ").arg(i + 1) + LiteralCaption(m_settings.History().Name(i)));
    if (RunTimeMode)
        return;
    QString error;
    if (m_settings.SaveHistory(&error) || m_historyReported)
        return;
    // Reported at the first failure only, as the backup is: the list
    // changes with every project opened. A box during the window's creation
    // would come before any window of the program shows.
    m_historyReported = true;
    if (m_shown)
        showError(error);
    else
        m_startError = error;
}

void TForm1::addToHistory(const QString& fileName)
{
    if (!RunTimeMode && m_settings.History().Add(fileName))
        showHistory();
}

// ---------------------------------------------------------------- class registry

void TForm1::RegisterComponentClasses()
{
    DeclareStoredClasses();
    if (m_setup.RegisterClasses)
        m_setup.RegisterClasses();
    CreateCombo->clear();
    CreateCombo->addItems(CreatableClassNames());
}
