#pragma once
// The flags around a guarded calculation: faults pending when it starts (of
// an earlier calculation in the step) are set aside and raised again when
// the scope ends, so they still reach the step's test; the calculation's
// own faults are seen by Raised (and stay raised) or by Clean (and are
// cleared).

#include "core/Extended.h"
#include "core/FloatGuard.h"

#include <cfenv>

class FaultScope {
public:
    FaultScope() : m_pending(RaisedFloatFaults())
    {
        if (m_pending)
            ClearFloatFaults();
    }
    ~FaultScope()
    {
        if (m_pending)
            std::feraiseexcept(m_pending);
    }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;

    // The faults the work so far raised; they stay raised. `value` is the
    // result just computed, passed through a compiler barrier so the test
    // cannot move before the work.
    int Raised(const Extended& value) const
    {
        asm volatile("" : : "g"(&value) : "memory");
        return RaisedFloatFaults();
    }

    // True when the work so far raised no fault (as Raised); a raised
    // fault is cleared.
    bool Clean(const Extended& value)
    {
        if (!Raised(value))
            return true;
        ClearFloatFaults();
        return false;
    }

private:
    int m_pending;
};
