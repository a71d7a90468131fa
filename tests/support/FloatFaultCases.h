#pragma once
// Floating-point faults raised by real arithmetic in both units of an
// x86-64 processor: long double runs on the x87 unit, double on SSE, and
// each keeps flags of its own. Each case raises exactly one fault.

#include <cfenv>

namespace float_fault_cases {

inline volatile long double x87Zero = 0.0L;
inline volatile long double x87Big = 1e4000L;
inline volatile double sseZero = 0.0;
inline volatile double sseBig = 1e300;
inline volatile long double x87Result = 0.0L;
inline volatile double sseResult = 0.0;

struct Case {
    const char* name;
    void (*raise)();
    int flag;
};

inline const Case kCases[] = {
    {"x87 division by zero", [] { x87Result = 1.0L / x87Zero; }, FE_DIVBYZERO},
    {"SSE division by zero", [] { sseResult = 1.0 / sseZero; }, FE_DIVBYZERO},
    {"x87 overflow", [] { x87Result = x87Big * x87Big; }, FE_OVERFLOW},
    {"SSE overflow", [] { sseResult = sseBig * sseBig; }, FE_OVERFLOW},
    {"x87 invalid operation", [] { x87Result = x87Zero / x87Zero; }, FE_INVALID},
    {"SSE invalid operation", [] { sseResult = sseZero / sseZero; }, FE_INVALID},
};

} // namespace float_fault_cases
