#pragma once
// The devices reached through a maker's library bound at run time, as a
// family (hardware/usb_daq/vendor_libraries): interface classes only,
// hosted by the hardware component.

#include "core/ComponentFamily.h"

extern const TComponentFamily VendorLibrariesFamily;
