#pragma once
// The list of all component families of the program, the one place that
// knows them all. The program, the library generator, the example projects,
// the fuzz target and the tests take the families from here; a new family
// adds one line to AllFamilies() and its target to component_families.

#include "core/ComponentFamily.h"

#include <vector>

// Every family, the circuit core's first. Library files show the samples of
// one category in this order of the families.
const std::vector<const TComponentFamily*>& AllFamilies();

// Registers the classes of the families in a board object registry.
void RegisterFamilies(TBauteilRegistry& registry,
                      const std::vector<const TComponentFamily*>& families = AllFamilies());
