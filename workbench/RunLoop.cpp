#include "workbench/RunLoop.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/RunHold.h"

#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// Runs the work; the message of what it threw, in the user's language
// where the fault has one, or nothing.
template <class F>
std::optional<QString> faultOf(F&& work)
{
    try {
        work();
        return std::nullopt;
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return Lang3("Unbekannter Fehler", "Unknown error", "Erreur inconnue");
    }
}

} // namespace

void ChooseFastEventDispatcher()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

QString StepRateText(std::uint32_t rate)
{
    if (rate < 10000)
        return QString::number(rate) + QStringLiteral(" Hz");
    return QString::number(rate / 1000.0, 'f', 1) + QStringLiteral(" kHz");
}

TRunLoop::TRunLoop(QObject* parent)
    : QObject(parent), m_slowTimer(new QTimer(this)), m_displayTimer(new QTimer(this))
{
    m_slowTimer->setInterval(1);
    m_slowTimer->setTimerType(Qt::PreciseTimer);
    m_displayTimer->setInterval(kDisplayIntervalMs);
    m_displayTimer->setTimerType(Qt::PreciseTimer);
    connect(m_slowTimer, &QTimer::timeout, this, [this] { SlowTick(); });
    connect(m_displayTimer, &QTimer::timeout, this, [this] { DisplayTick(); });
}

TRunLoop::~TRunLoop() = default;

void TRunLoop::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_fastTimer.timerId())
        FastBatch();
    else
        QObject::timerEvent(event);
}

void TRunLoop::Start(bool fast)
{
    ReleaseRunSteps();
    m_started = true;
    m_faulted = false;
    m_ticks = 0;
    m_steps = 0;
    m_fast = fast;
    m_displayTimer->start();
    applyMode();
}

void TRunLoop::Stop()
{
    m_started = false;
    m_fastTimer.stop();
    m_slowTimer->stop();
    m_displayTimer->stop();
}

void TRunLoop::SetFast(bool fast)
{
    m_fast = fast;
    if (m_started)
        applyMode();
}

void TRunLoop::applyMode()
{
    if (m_fast) {
        m_slowTimer->stop();
        m_fastTimer.start(0, this);
    } else {
        m_fastTimer.stop();
        m_slowStart = Clock::instance().tickCount();
        m_slowSteps = 0;
        m_slowTimer->start();
    }
}

bool TRunLoop::FastTimerActive() const
{
    return m_fastTimer.isActive();
}

bool TRunLoop::SlowTimerActive() const
{
    return m_slowTimer->isActive();
}

bool TRunLoop::DisplayTimerActive() const
{
    return m_displayTimer->isActive();
}

void TRunLoop::FastBatch()
{
    // Fired while a driver waits inside a step: that step goes on; the timer
    // stays on for the batches after it.
    if (m_inStep)
        return;
    for (int i = 0; i < kStepsPerBatch; ++i) {
        if (!m_started || !m_fast || m_faulted || RunStepsHeld()) {
            m_fastTimer.stop();
            return;
        }
        if (!stepOnce())
            return;
    }
}

void TRunLoop::SlowTick()
{
    if (m_inStep)
        return;
    if (!m_started || m_fast || m_faulted || RunStepsHeld())
        return;
    // The steps owed since slow stepping began, one per millisecond (at
    // least the one of this tick); a late timer catches up a few at a time.
    const std::uint64_t elapsed = Clock::instance().tickCount() - m_slowStart;
    const std::uint64_t owed = elapsed > m_slowSteps ? elapsed - m_slowSteps : 1;
    const std::uint64_t steps = std::min<std::uint64_t>(owed, kMaxSlowCatchUp);
    m_slowSteps += steps;
    // A backlog beyond the catch-up is given up, not owed for ever.
    if (owed > steps)
        m_slowSteps = elapsed;
    for (std::uint64_t i = 0; i < steps; ++i) {
        if (!m_started || m_fast || RunStepsHeld() || !stepOnce())
            return;
    }
}

void TRunLoop::DisplayTick()
{
    if (!m_started)
        return;
    if (++m_ticks >= kTicksPerRate) {
        const std::uint32_t rate = StepCounter ? *StepCounter : m_steps;
        MeasuredStepRate = rate;
        if (OnRate)
            OnRate(rate);
        m_ticks = 0;
        if (StepCounter)
            *StepCounter = 0;
        m_steps = 0;
    }
    if (!DisplayWork)
        return;
    if (const std::optional<QString> f = faultOf([this] { DisplayWork(); }))
        fault(*f);
}

bool TRunLoop::stepOnce()
{
    m_inStep = true;
    const std::optional<QString> f = faultOf([this] {
        if (Step)
            Step();
    });
    m_inStep = false;
    if (f) {
        fault(*f);
        return false;
    }
    ++m_steps;
    return true;
}

void TRunLoop::fault(const QString& message)
{
    m_fastTimer.stop();
    if (m_faulted)
        return;
    m_faulted = true;
    // Reported from the event loop, not from inside the step or the timer
    // handler that met it.
    QTimer::singleShot(0, this, [this, message] {
        if (OnFault)
            OnFault(message);
    });
}
