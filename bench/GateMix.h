#pragma once
// The gates of the engine benchmarks: AND, OR, NAND, NOR, EXOR and
// inverter in turn; and the check that a bench board is the circuit it
// describes before it is timed.

#include "components/digital/BT_Inverter.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"
#include "core/Schaltung.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TIOBauteil> makeGate(int i)
{
    switch (i % 6) {
    case 0: return std::make_unique<TBTAnd>();
    case 1: return std::make_unique<TBTOr>();
    case 2: return std::make_unique<TBTNand>();
    case 3: return std::make_unique<TBTNor>();
    case 4: return std::make_unique<TBTExor>();
    default: return std::make_unique<TBTInverter>();
    }
}

// After the board's preparation: the board holds `components` components,
// input k of gates[i] is driven by the output of gates[src[i][k]] (by
// none for -1) and no output shares its net with another. Empty when all
// holds, else the first thing that does not.
inline std::string CheckPreparedGates(const TPlatine& board, int components, const std::vector<TIOBauteil*>& gates,
                                      const std::vector<std::vector<int>>& src)
{
    int found = 0;
    for (const auto& o : board.Objects())
        found += dynamic_cast<const TIOBauteil*>(o.get()) != nullptr;
    if (found != components)
        return "the board holds " + std::to_string(found) + " components, not " + std::to_string(components);
    for (size_t i = 0; i < gates.size(); ++i) {
        const TIOBauteil& g = *gates[i];
        if (g.Output(0).Wired)
            return "the output of gate " + std::to_string(i) + " shares its net with " +
                   std::to_string(g.Output(0).Wired->Size() - 1) + " other outputs";
        for (size_t k = 0; k < src[i].size(); ++k) {
            const int s = src[i][k];
            const TBauteilPin* expected = s < 0 ? nullptr : &gates[size_t(s)]->Output(0);
            if (g.Input(int(k)).Source != expected)
                return "input " + std::to_string(k) + " of gate " + std::to_string(i) + " is not wired as described";
        }
    }
    return {};
}
