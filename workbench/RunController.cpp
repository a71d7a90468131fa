#include "workbench/RunController.h"

#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PostedMessage.h"
#include "core/Schaltung.h"

#include <QCursor>
#include <QGuiApplication>

#include <exception>

namespace {

void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

TRunController::TRunController(std::function<TPlatine*()> rootBoard, TServiceList& services)
    : m_rootBoard(std::move(rootBoard)), m_services(services), m_loop(std::make_unique<TRunLoop>())
{
    m_loop->Step = [this] {
        if (TPlatine* board = m_running) {
            board->SimulationStep();
            if (board->LiveDisplayDue())
                board->PaintLiveDisplay();
        }
    };
}

TRunController::~TRunController() = default;

bool TRunController::Running() const
{
    return SimulationRunning;
}

bool TRunController::Start(bool fast)
{
    if (SimulationRunning) {
        m_loop->SetFast(fast);
        return false;
    }
    TPlatine* board = m_rootBoard();
    if (!board)
        return false;

    // What the devices and the services say as they open comes after the
    // start, over the windows it shows, one box after another.
    THeldBoxes held;
    call(Preparing);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QString error;
    try {
        board->PrepareSimulation();
    } catch (const std::exception& e) {
        error = ExceptionText(e);
    }
    QGuiApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        ++RefusedStarts;
        if (PrepareFailed)
            PrepareFailed(error);
        try {
            board->StopAll();
        } catch (const std::exception&) {
        }
        showError(Lang3("Die Simulation kann nicht gestartet werden:\n%1", "The run cannot be started:\n%1",
                        "La simulation ne peut pas être démarrée :\n%1")
                      .arg(error));
        held.ShowNow();
        return false;
    }
    MeasuredStepRate = 0;

    call(Starting);
    // The rate counts every step of the root board, also those a waiting
    // device runs inside a step.
    board->StepCounter = 0;
    m_loop->StepCounter = &board->StepCounter;
    SimulationRunning = true;
    m_running = board;
    call(Started);
    m_services.RunStarting();
    m_loop->Start(fast);
    return true;
}

void TRunController::Stop()
{
    m_loop->Stop();
    m_loop->StepCounter = nullptr;
    if (!SimulationRunning)
        return;
    SimulationRunning = false;
    m_running = nullptr;
    call(Stopping);
    if (TPlatine* board = m_rootBoard()) {
        // The live levels go; the board keeps the flag for the next run.
        if (board->PinLevelsShown)
            board->ShowPinLevels(false);
        try {
            board->StopAll();
        } catch (const std::exception& e) {
            showError(ExceptionText(e));
        }
    }
    m_services.RunStopped();
    call(Stopped);
}
