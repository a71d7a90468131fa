#pragma once
// The run preparation's nets, drivers and wired lists computed the classic
// way, as plainly as possible: a flood fill with one flood
// list per board that every pair of segment ends is compared over, crossing
// into a macro at its pin stubs and back out at its macro pin components; a
// driver search through the flattened component list for every input and
// wire; the wired lists by comparing every pair of outputs. It is slow and
// recursive on purpose: it is the yardstick the engine's own preparation is
// compared with.

#include "core/Schaltung.h"

#include <map>
#include <vector>

class TMakro;

struct PreparedNets {
    std::map<const TSegment*, int> Nets;
    std::map<const TBauteilPin*, const TBauteilPin*> Sources;  // inputs of ordinary components
    std::map<const TSegment*, const TBauteilPin*> WireDrivers;
    std::map<const TBauteilPin*, std::vector<const TBauteilPin*>> Wired;
    std::map<const TMakro*, std::vector<const TBauteilPin*>> MacroSources;  // inputs, then outputs

    bool operator==(const PreparedNets&) const = default;
};

// Numbers the nets of the whole circuit in the segments' net numbers and
// returns everything the preparation derives from them.
PreparedNets ReferencePreparation(TPlatine& root);

// What the board's own preparation left in the circuit.
PreparedNets PreparedState(TPlatine& root);
