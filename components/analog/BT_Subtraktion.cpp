/*
 * Subtracts every further input from input 0 in pin order, so 10, 3 and 2 give 5.
 */
#include "components/analog/BT_Subtraktion.h"

TBTSub::TBTSub() : ArithmeticBlock("SUB", {"Subtrahierer", "Subtraction", "Soustraction"}, "-", 18470) {}

void TBTSub::Calculate()
{
    GuardedOutput(0, [this] {
        Extended difference = GetInputValue(0);
        for (int i = 1, n = InputCount(); i < n; ++i)
            difference -= GetInputValue(i);
        return difference;
    });
}
