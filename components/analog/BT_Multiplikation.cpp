/*
 * Multiplies the inputs into one guarded output, starting from input 0, so inputs of 2, 3 and 4
 * give 24.
 */
#include "components/analog/BT_Multiplikation.h"

TBTMul::TBTMul() : ArithmeticBlock("MUL", {"Multiplizierer", "Multiplication", "Multiplication"}, "*", 18475) {}

void TBTMul::Calculate()
{
    GuardedOutput(0, [this] {
        Extended product = GetInputValue(0);
        for (int i = 1, n = InputCount(); i < n; ++i)
            product *= GetInputValue(i);
        return product;
    });
}
