#pragma once
// The port cards as a family (hardware/serial_port_meters/port_cards):
// interface classes only, hosted by the hardware component; their samples
// are in the categories of their makers (Kolter, ELV, Conrad, HYGROSENS),
// the relay cards, the port access and the other makers.

#include "core/ComponentFamily.h"

extern const TComponentFamily PortCardsFamily;
