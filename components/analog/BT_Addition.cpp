/*
 * Sums the inputs inside GuardedOutput; starting from input 0 relies on the block having at least
 * one input.
 */
#include "components/analog/BT_Addition.h"

TBTAdd::TBTAdd() : ArithmeticBlock("ADD", {"Addierer", "Addition", "Addition"}, "+", 18465) {}

void TBTAdd::Calculate()
{
    GuardedOutput(0, [this] {
        Extended sum = GetInputValue(0);
        for (int i = 1, n = InputCount(); i < n; ++i)
            sum += GetInputValue(i);
        return sum;
    });
}
