/*
 * Words a FloatFault in two forms, an English what() text fixed at construction and a message() in
 * the current language built on demand.
 */
#include "core/FloatGuard.h"

#include "core/Globals.h"

FloatFault::FloatFault(int flags)
    : std::runtime_error((flags & FE_DIVBYZERO) ? "floating-point division by zero"
                         : (flags & FE_OVERFLOW) ? "floating-point overflow"
                                                 : "invalid floating-point operation"),
      m_flags(flags)
{
}

QString FloatFault::message() const
{
    // When several flags are set, division by zero outranks overflow and overflow outranks
    // invalid, the same order the constructor uses, so both texts name one fault.
    if (m_flags & FE_DIVBYZERO)
        return Lang3("Gleitkommadivision durch Null", "Floating point division by zero",
                     "Division par zéro en virgule flottante");
    if (m_flags & FE_OVERFLOW)
        return Lang3("Gleitkommaüberlauf", "Floating point overflow", "Dépassement de capacité en virgule flottante");
    return Lang3("Ungültige Gleitkommaoperation", "Invalid floating point operation",
                 "Opération en virgule flottante invalide");
}
