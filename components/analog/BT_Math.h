#pragma once
// The math block: one of 36 functions, chosen in the dialog, applied to its
// inputs. The pin set follows the function (SetFunction): no input for the
// constants (pi, 2*pi, pi/2, e), "x" and "y" for the two-argument functions
// (x^y, rt, pol, comp), "r" and "w" for cart, "x" otherwise; one output "y",
// two for pol ("w", "r"), cart ("y", "x") and comp ("L", "H"). The function
// number is stored as one tagged integer; a number outside 0..35 in a file
// is damage. No simulation start: the outputs keep their values between
// runs.
//
// Guarded: a calculation that faults (logarithm of 0, root of a negative
// number, 1/0, overflow ...) ends the block's step quietly, the outputs not
// yet written keep their values and the flags are left as the block found
// them.

#include "components/analog/AnalogBase.h"
#include "core/FaultScope.h"

#include <cstdint>

namespace analog {

// base^exponent: exponent 0 gives 1 (also for base 0); base 0 with a
// positive exponent gives 0; a whole exponent in the 32-bit range gives the
// repeated product (by squaring; the reciprocal for a negative exponent);
// any other exponent exp(exponent x ln base), which faults for a negative
// base.
Extended Power(Extended base, Extended exponent);

} // namespace analog

class TBTMath : public AnalogComponent {
    QX_CLASS(TBTMath)

public:
    static constexpr int kFunctions = 36;

    TBTMath();
    void Calculate() override;
    void SimStart() override {}
    // The function name, Arial 30 units high, centred, its top 30 units
    // above the body centre.
    void Paint(QPainter& painter) override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;  // BT_MathDlg.cpp
    // The inherited hint, a carriage return and the function name.
    QString GetHint() const override;
    QString GetTypeName() const override { return QStringLiteral("Math"); }

    int Function() const { return m_function; }
    // Stores the function (held into 0..35) and gives the block its pins;
    // a side whose count changes gets new pins.
    void SetFunction(int number) { applyFunction(number, false); }
    // The name of function `number`, the same in every language; empty
    // past the end.
    static QString FunctionName(int number);

private:
    void applyFunction(int number, bool keepFlags);

    std::uint8_t m_function = 0;
};
