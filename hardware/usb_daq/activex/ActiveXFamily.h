#pragma once
// The devices reached through makers' automation controls as a family
// (hardware/usb_daq/activex): interface classes only, hosted by the hardware
// component; the LabJack U12 is sampled in LabJack, the Voltcraft boxes in
// OtherManufacturers, the BMC devices in Bmc.

#include "core/ComponentFamily.h"

extern const TComponentFamily ActiveXFamily;
