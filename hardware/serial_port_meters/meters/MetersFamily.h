#pragma once
// The meters as a family (hardware/serial_port_meters/meters): interface
// classes only, hosted by the hardware component; their samples are in the
// category Multimeters, the HYGROSENS meters also in Hygrosens.

#include "core/ComponentFamily.h"

extern const TComponentFamily MetersFamily;
