#pragma once
// Floating-point faults. Invalid operation, division by zero and overflow
// are faults of a calculation, but C++ arithmetic only sets the status flags
// for them. A FloatGuard clears those flags, and check() turns a
// fault raised since into a FloatFault exception, at the few places whose
// behaviour depends on it (a faulting calculation leaves its output as it
// was, or ends the step). Underflow, denormals and inexact results never count.

#include <QString>

#include <cfenv>
#include <stdexcept>

class FloatFault : public std::runtime_error {
public:
    explicit FloatFault(int flags);
    int flags() const { return m_flags; }
    // "Division durch Null", ... in the current language.
    QString message() const;

private:
    int m_flags;
};

class FloatGuard {
public:
    static constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

    // Clearing the flags is far dearer than testing them, so it happens only
    // when a fault is pending.
    FloatGuard() { reset(); }

    int raised() const { return std::fetestexcept(kFaults); }
    bool faulted() const { return raised() != 0; }
    // Throws FloatFault when a fault was raised since construction (or the
    // last reset()).
    void check() const
    {
        if (const int f = raised())
            throw FloatFault(f);
    }
    void reset()
    {
        if (std::fetestexcept(kFaults))
            std::feclearexcept(kFaults);
    }
};

// Runs f and throws FloatFault when it raised a fault. The result is passed
// through a compiler barrier so the test cannot be moved before the work.
template <class F>
auto guardedFloat(F&& f)
{
    FloatGuard guard;
    auto result = f();
    asm volatile("" : : "g"(&result) : "memory");
    guard.check();
    return result;
}
