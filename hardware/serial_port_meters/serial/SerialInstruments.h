#pragma once
// The second half of the serial devices' family (SerialDevicesFamily.h):
// power supplies, the robotics interface, measuring instruments, climate
// sensors and the weather receiver.

#include "core/ComponentFamily.h"

#include <vector>

class TIOInterface;

// Appends their samples, category by category.
void AddSerialInstrumentSamples(std::vector<TLibrarySample>& samples);
// Registers their interface classes.
void RegisterSerialInstruments(TClassRegistry<TIOInterface>& registry);
// Appends their devices, section by section.
void AddSerialInstrumentDevices(std::vector<TDeviceRows>& devices);
