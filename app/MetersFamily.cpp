#include "app/MetersFamily.h"

#include "hardware/serial_port_meters/meters/HIDMeters.h"

namespace {

std::vector<TLibrarySample> meterSamples()
{
    return {
        // The serial meters.
        // The USB-HID meters.
        HardwareSample(LibraryCategory::Multimeters, "THID_DMM"),
    };
}

void registerMeterInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The serial meters.
    (void)registry;
    // The USB-HID meters.
    registry.Register<THID_DMM>();
}

}  // namespace

const TComponentFamily MetersFamily{"meters", nullptr, meterSamples, registerMeterInterfaces};
