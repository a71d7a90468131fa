// TForm1: run control as the main window shows it. The run itself (board
// preparation, the loop, the services' run calls, the order of start and
// stop) is TRunController (workbench/RunController.h); here are its hooks,
// the start button and keys, the speed switch, the wire-level button, the
// display tick with the step rate and the pin value hint, the state file
// and configuring while a run goes on.

#include "workbench/Main.h"

#include "core/BauteilPin.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/editor/BoardEditor.h"
#include "core/editor/EditorAids.h"
#include "core/Stream.h"
#include "core/ui/Cursors.h"
#include "core/ui/HintBox.h"
#include "core/ui/PlatineView.h"
#include "core/PanelWindow.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroPages.h"
#include "core/RunSettingsWatch.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <exception>
#include <memory>

namespace {

// Runs a handler for the events of the widgets it watches.
class EventHook final : public QObject {
public:
    EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_handler;
};

// The pin whose stub the board point reaches, on the board shown.
TBauteilPin* pinAt(const TPlatine& board, QPoint pixel)
{
    const QPoint p = board.ScreenToBoard(pixel);
    for (const auto& o : board.Objects()) {
        const auto* s = dynamic_cast<const TSegment*>(o.get());
        if (s && s->IsStub() && s->HitWireEnd(p))
            return s->Pin();
    }
    return nullptr;
}

// A command of the panel's tool bar (hardware, configuration). During a
// run the run and its components go on while its window is open; what the
// window changed takes effect when it closes (TRunSettingsWatch): at once
// for a dialog with its own event loop, when the dialog it left open
// closes (the configuration list is shown without a nested event loop).
// Outside a run (the panel's buttons while editing) the command only runs.
// Its windows belong to the main window, which the window manager raises
// with them: when the command is done, the panel the user clicked comes
// back on top and takes the keys again.
void runPanelCommand(TPlatine& board, TCommandTable& commands, const QString& command, QWidget* panel)
{
    auto watch = SimulationRunning ? std::make_shared<TRunSettingsWatch>(board) : nullptr;
    QWidget* const openBefore = QApplication::activeModalWidget();
    commands.Trigger(command);
    const auto done = [watch, panel = QPointer<QWidget>(panel)] {
        if (watch)
            watch->RestartChanged();
        if (panel && panel->isVisible()) {
            panel->raise();
            panel->activateWindow();
        }
    };
    auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (left && left != openBefore && left->isVisible())
        QObject::connect(left, &QDialog::finished, left, done, Qt::SingleShotConnection);
    else
        done();
}

} // namespace

QString TForm1::PinValueText(const TBauteilPin& pin)
{
    // An input shows the value on its net, which its driver holds.
    const TBauteilPin& holder = pin.Source ? *pin.Source : pin;
    const QString value = pin.Name().startsWith(QLatin1Char('$')) ? holder.GetString() : NumberToText(holder.Value);
    return pin.Name() + QStringLiteral(" = ") + value;
}

// ---------------------------------------------------------------- set-up

void TForm1::startRunLoop()
{
    m_run = std::make_unique<TRunController>([this] { return RootBoard(); }, m_setup.Services);
    m_run->Preparing = [this] {
        // A compiled program takes its hardware settings from beside it.
        if (RunTimeMode)
            TProjectCompiler::ReadCompiledHardwareSettings(*m_project);
        Status->setText(QStringLiteral("Start..."));
        Status->repaint();
        RootBoard()->PinLevelsShown = SB_HILO->isChecked();
        RootBoard()->StatesShown = SB_Status->isChecked();
    };
    m_run->PrepareFailed = [this](const QString&) {
        Status->setText(QStringLiteral("---"));
        SB_Stop->setChecked(true);
    };
    m_run->Starting = [this] { runStarting(); };
    m_run->Started = [this] { runStarted(); };
    m_run->Stopping = [this] { runStopping(); };
    m_run->Stopped = [this] { runStopped(); };
    TRunLoop& loop = m_run->Loop();
    loop.DisplayWork = [this] { DisplayTick(); };
    loop.OnRate = [this](std::uint32_t rate) {
        Status->setText(StepRateText(rate));
        Status->repaint();
    };
    loop.OnFault = [this](const QString& message) { runFault(message); };

    // The start button starts at the first mouse move over it after a click.
    SB_Start->setMouseTracking(true);
    m_runHooks.push_back(new EventHook(this, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter || e->type() == QEvent::HoverMove)
            SB_StartMouseMove();
        return false;
    }));
    SB_Start->installEventFilter(m_runHooks.back());
    // During a run the board takes no editing: the mouse zooms as in zoom
    // mode and shows the value of the pin under it.
    m_runHooks.push_back(new EventHook(this, [this](QObject*, QEvent* e) {
        // The hint names what the mouse rests on: nothing once it has left
        // the board (for a popup menu or past the board's edge).
        if (e->type() == QEvent::Leave)
            HideHint();
        if (!SimulationRunning || RunTimeMode || !CurrentBoard())
            return false;
        switch (e->type()) {
        case QEvent::MouseMove: {
            const auto* m = static_cast<QMouseEvent*>(e);
            const QPoint pixel = m->position().toPoint();
            CurrentBoard()->Editor().RunMouseMove(m->modifiers(), pixel);
            m_pinUnderCursor = pinAt(*CurrentBoard(), pixel);
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(e);
            CurrentBoard()->Editor().RunMouseDown(m->button(), m->modifiers(), m->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(e);
            CurrentBoard()->Editor().RunMouseUp(m->button(), m->position().toPoint());
            return true;
        }
        case QEvent::Leave:
            m_pinUnderCursor = nullptr;
            return false;
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }));
    BoardView->installEventFilter(m_runHooks.back());
}

// ---------------------------------------------------------------- start

void TForm1::SB_StartClick()
{
    m_startArmed = true;
    // A click with the keyboard or without a later move starts as well.
    if (!SimulationRunning)
        SB_StartMouseMove();
}

void TForm1::SB_StartMouseMove()
{
    if (m_startArmed)
        StartSimulation();
}

void TForm1::StartByKey()
{
    if (SimulationRunning || !SB_Start->isEnabled())
        return;
    SB_Start->setChecked(true);
    StartSimulation();
}

void TForm1::StopByKey()
{
    if (!SimulationRunning)
        return;
    SB_StopClick();
    SB_Stop->setChecked(true);
}

void TForm1::StartSimulation()
{
    // A run takes the board from the editing: nothing stays at the mouse.
    if (TPlatine* board = CurrentBoard())
        board->Editor().LetGo();
    // The backup of the project; the project keeps its own name.
    if (!RunTimeMode) {
        const QString name = ProjectName();
        m_project->SaveBackup(ExeFolder + QStringLiteral("Backup.prj"));
        SetProjectCaption(name);
    }
    m_startArmed = false;
    m_run->Start(m_settings.FastMode());
}

TRunLoop& TForm1::RunLoop() const
{
    return m_run->Loop();
}

void TForm1::runStarting()
{
    // The panel in run mode, editing off.
    if (TDesign* design = CurrentDesign()) {
        design->ClearSelection(-1);
        // Numbered from the list first: an element added since the last
        // save stays where the user put it.
        design->NumberZOrder();
        design->RestoreZOrder();
    }
    if (m_frontPanel)
        m_frontPanel->SetRunMode(true);
    SetEditEnabled(true);
    BoardView->setCursor(ScreenCursor(crLupe));
    SB_Start->setChecked(true);
}

void TForm1::runStarted()
{
    CurrentBoard()->Repaint();
    // Saved states.
    if (m_frontPanel) {
        showFrontPanel();
        if (m_frontPanel->AutoSave()) {
            m_frontPanel->LoadDefaultSettings(*m_project->OpenStateFile(ProjectName()));
        } else {
            RootDesign()->ResetToDefault();
        }
    }
    LoadComponentStates(ProjectName());
}

void TForm1::runFault(const QString& message)
{
    if (!SimulationRunning)
        return;
    Status->setText(Lang3("Fehler", "Fault", "Erreur"));
    showError(Lang3("Fehler während der Simulation:\n%1\n\nDie Simulation ist angehalten; beenden Sie sie mit "
                    "Stopp (ESC).",
                    "Fault during the run:\n%1\n\nThe run is halted; end it with Stop (ESC).",
                    "Erreur pendant la simulation :\n%1\n\nLa simulation est suspendue ; terminez-la avec Stop "
                    "(ESC).")
                  .arg(message));
}

// ---------------------------------------------------------------- stop

void TForm1::SB_StopClick()
{
    m_run->Stop();
}

void TForm1::runStopping()
{
    SaveComponentStates(ProjectName());
    // Edit mode again.
    if (m_frontPanel)
        m_frontPanel->SetRunMode(false);
    if (!RunTimeMode)
        SetEditEnabled(false);
    BoardView->unsetCursor();
    Status->setText(QStringLiteral("---"));
    m_pinUnderCursor = nullptr;
    m_hintBox->hide();
    BoardModeChanged();
}

void TForm1::runStopped()
{
    // A zoom band begun during the run ends with it.
    if (TEditorAids& aids = CurrentBoard()->Editor().Aids(); aids.BandActive())
        aids.FinishBand();
    CurrentBoard()->Repaint();
    if (m_frontPanel) {
        m_frontPanel->ShowDesign(CurrentDesign());
        if (!m_frontPanel->AutoSave())
            RootDesign()->ResetToDefault();
        m_frontPanel->Window()->raise();
    }
    SB_Stop->setChecked(true);
    UpdateTools();
}

// ---------------------------------------------------------------- during a run

void TForm1::cbSpeedChange()
{
    const bool fast = cbSpeed->currentIndex() == 0;
    QString error;
    if (!m_settings.SetFastMode(fast, &error))
        showError(error);
    RunLoop().SetFast(fast);
}

void TForm1::SB_Hilo1Click()
{
    RootBoard()->PinLevelsShown = SB_HILO->isChecked();
    if (!SimulationRunning)
        return;
    RootBoard()->ShowPinLevels(SB_HILO->isChecked());
    if (m_frontPanel)
        m_frontPanel->Window()->raise();
}

void TForm1::DisplayTick()
{
    RootBoard()->ClockTickAll();
    if (m_pinUnderCursor)
        ShowHintAt(PinValueText(*m_pinUnderCursor), mapFromGlobal(QCursor::pos()));
    else if (m_hintBox->isVisible())
        m_hintBox->hide();
}

void TForm1::SetEditEnabled(bool running)
{
    // The commands of the tool bar and the menus (help and the front panel
    // stay usable), the menus themselves and the editing controls.
    m_commands->SetLocked(running);
    for (QAction* a : menuBar()->actions())
        a->setEnabled(!running);
    m_maintenance->setEnabled(!running);
    for (QWidget* w : {static_cast<QWidget*>(P_Bibo), static_cast<QWidget*>(m_library->MacroFolderEdit()),
                       static_cast<QWidget*>(StandardBtn), static_cast<QWidget*>(LineBtn),
                       static_cast<QWidget*>(ZoomBtn), static_cast<QWidget*>(m_pages->TabBar())})
        w->setEnabled(!running);
}

void TForm1::ConfigureHardwareWhileRunning()
{
    runPanelCommand(*RootBoard(), *m_commands, kHardwareCommand, m_frontPanel ? m_frontPanel->Window() : nullptr);
}

void TForm1::ConfigureApplicationWhileRunning()
{
    runPanelCommand(*RootBoard(), *m_commands, kConfigurationCommand,
                    m_frontPanel ? m_frontPanel->Window() : nullptr);
}
