#pragma once
// The miscellaneous family: the string components and the system
// information string.

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"

void registerMiscComponents(TBauteilRegistry& registry);

// Its registration and its library samples.
extern const TComponentFamily MiscFamily;
