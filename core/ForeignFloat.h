#pragma once
// Library code that a step calls (audio output, starting a process, a media
// player, a device maker's library) may leave floating-point flags of its
// own behind: they are no fault of the circuit's arithmetic. A
// ForeignFloatFlags scope puts the fault flags back as they were when it
// began, so the step's check (FloatGuard) sees only the circuit's own.

#include "core/FloatGuard.h"

#include <QCoreApplication>

#include <cfenv>

class ForeignFloatFlags {
public:
    ForeignFloatFlags() { std::fegetexceptflag(&m_saved, FloatGuard::kFaults); }
    ~ForeignFloatFlags() { std::fesetexceptflag(&m_saved, FloatGuard::kFaults); }
    ForeignFloatFlags(const ForeignFloatFlags&) = delete;
    ForeignFloatFlags& operator=(const ForeignFloatFlags&) = delete;

private:
    std::fexcept_t m_saved{};
};

// Runs library code f; the fault flags it leaves do not count.
template <class F>
auto foreignFloat(F&& f)
{
    const ForeignFloatFlags kept;
    return f();
}

// Lets the event loop turn from inside a step (a driver waiting for its
// device): whatever runs meanwhile (painting, a box, the display tick, a
// click's handler) is no arithmetic of the circuit, so the fault flags it
// leaves do not count; faults the step raised before stay pending.
inline void TurnEventLoopInStep()
{
    if (QCoreApplication::instance())
        foreignFloat([] { QCoreApplication::processEvents(); });
}
