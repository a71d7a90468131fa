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

// The fault flags (of FloatGuard::kFaults) raised since they were last
// cleared. long double arithmetic runs on the x87 unit, float and double on
// SSE; each unit keeps flags of its own, at the same bits. The step reads
// them twice, so on x86-64 they are read straight from the two status words
// (a library call costs several times the read); elsewhere the library
// reads them. The asm is a compiler barrier like the call it replaces: no
// calculation stored before it moves past it.
inline int RaisedFloatFaults()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
                  "the x87 status word and MXCSR keep the flags at these bits");
    unsigned short x87;
    unsigned int sse;
    asm volatile("fnstsw %0" : "=a"(x87) : : "memory");
    asm volatile("stmxcsr %0" : "=m"(sse) : : "memory");
    return int((x87 | sse) & unsigned(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
#else
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
}

// Clears the fault flags of both units (rarely needed: only when a fault is
// pending, so the library does it).
inline void ClearFloatFaults()
{
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

class FloatGuard {
public:
    static constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

    // Clearing the flags is far dearer than testing them, so it happens only
    // when a fault is pending.
    FloatGuard() { reset(); }

    int raised() const { return RaisedFloatFaults(); }
    bool faulted() const { return raised() != 0; }
    // Throws FloatFault when a fault was raised since construction (or the
    // last reset()).
    void check() const
    {
        if (const int f = raised()) [[unlikely]]
            throw FloatFault(f);
    }
    void reset()
    {
        if (raised()) [[unlikely]]
            ClearFloatFaults();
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
