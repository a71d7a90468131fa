/*
 * Divides the first input by the others in turn, so 12, 3 and 2 give 12 / 3 / 2 = 2.
 */
#include "components/analog/BT_Division.h"

TBTDiv::TBTDiv() : ArithmeticBlock("DIV", {"Dividierer", "Division", "Division"}, "/", 18480) {}

void TBTDiv::Calculate()
{
    GuardedOutput(0, [this] {
        Extended quotient = GetInputValue(0);
        for (int i = 1, n = InputCount(); i < n; ++i) {
            const Extended divisor = GetInputValue(i);
            // Ends the whole chain; 0 / 0 takes this way too.
            if (divisor == 0.0L)
                return kZeroDivisorOutput;
            quotient /= divisor;
        }
        return quotient;
    });
}
