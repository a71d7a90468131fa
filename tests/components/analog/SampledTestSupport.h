#pragma once
// Helpers of the tests of the dynamic analog blocks: a bench on a manual
// clock, and stream data of an older file version.

#include "core/Clock.h"
#include "core/Iobt.h"
#include "core/Stream.h"
#include "tests/support/ComponentBench.h"

#include <functional>

// A component on a ComponentBench whose time is a ManualClock (1 MHz).
struct ClockedBench {
    ManualClock clock;
    ScopedClock scoped{clock};
    ComponentBench bench;

    explicit ClockedBench(TIOBauteil& c) : bench(c) {}

    // Advances the clock by `us` microseconds and runs one step.
    void StepAfter(std::int64_t us)
    {
        clock.advanceMicroseconds(us);
        bench.Step();
    }
    Extended Output() const { return bench.Output(0); }
};

// The TIOBauteil part as a file of `version` holds it (no pin flags below
// version 3, no run-time flag and name below 40), then `tail` writes the
// component's own part.
inline QByteArray StreamAtVersion(const TIOBauteil& c, int version, const std::function<void(StreamWriter&)>& tail)
{
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(c.DataVersion);
    w.writeInteger(c.X);
    w.writeInteger(c.Y);
    w.writeInteger(c.InputCount());
    w.writeInteger(c.OutputCount());
    w.writeBoolean(false);
    if (version >= 3) {
        for (int i = 0; i < c.InputCount() + c.OutputCount(); ++i)
            w.writeBoolean(false);
    }
    if (version >= 40) {
        w.writeBoolean(false);
        w.writeString(QStringLiteral("x"));
    }
    tail(w);
    return s.data();
}
