#pragma once
// The devices on a serial port as a family (hardware/serial_port_meters/
// serial): interface classes only, hosted by the hardware component. Relay
// cards, digital I/O boxes and data-acquisition boxes are registered in
// SerialDevicesFamily.cpp; power supplies, the robotics interface, measuring
// instruments, climate sensors and the weather receiver in
// SerialInstruments.cpp (SerialInstruments.h).

#include "core/ComponentFamily.h"

extern const TComponentFamily SerialDevicesFamily;
