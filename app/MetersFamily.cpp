/*
 * Describes the meter family: which meters the library offers under which category, and the
 * interface classes that stand behind those entries.
 */
#include "app/MetersFamily.h"

#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/meters/HIDMeters.h"

namespace {

std::vector<TLibrarySample> meterSamples()
{
    // Five entries stand for four classes: THygrotecInterface is offered under two categories but
    // registered once, since a category belongs to the entry and not to the class.
    return {
        // The serial meters.
        HardwareSample(LibraryCategory::Multimeters, "TDMMInterface"),
        HardwareSample(LibraryCategory::Multimeters, "TSartoriusInterface"),
        HardwareSample(LibraryCategory::Multimeters, "THygrotecInterface"),
        HardwareSample(LibraryCategory::Hygrosens, "THygrotecInterface"),
        // The USB-HID meters.
        HardwareSample(LibraryCategory::Multimeters, "THID_DMM"),
    };
}

void registerMeterInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The serial meters.
    registry.Register<TDMMInterface>();
    registry.Register<TSartoriusInterface>();
    registry.Register<THygrotecInterface>();
    // The USB-HID meters.
    registry.Register<THID_DMM>();
}

}  // namespace

const TComponentFamily MetersFamily{"meters", nullptr, meterSamples, registerMeterInterfaces};
