#pragma once
// The hardware framework as a family: the hardware component TBTHardware,
// which hosts a device interface, with the creators of the legacy class map
// (stored names of older hardware components load as hardware components).
// The framework brings no interface of its own, so no sample either: the
// families of device drivers sample their interfaces.

#include "core/ComponentFamily.h"

extern const TComponentFamily HardwareFamily;
