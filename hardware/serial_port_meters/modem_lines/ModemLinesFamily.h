#pragma once
// The modem-line devices as a family (hardware/serial_port_meters/
// modem_lines): interface classes only, hosted by the hardware component.
// Samples: the Kolter bus modules and V-modules in Kolter; the SERAI boxes
// in Hygrosens; the Conrad 8-channel converter in Conrad; the ELV ADS12 and
// the 24-bit converter in Elv; COM lines as digital I/O in Other
// manufacturers.

#include "core/ComponentFamily.h"

extern const TComponentFamily ModemLinesFamily;
