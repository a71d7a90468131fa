#include "app/MetersFamily.h"

#include "hardware/serial_port_meters/meters/DMMInterface.h"

namespace {

std::vector<TLibrarySample> meterSamples()
{
    return {
        // The serial meters.
        HardwareSample(LibraryCategory::Multimeters, "TDMMInterface"),
        HardwareSample(LibraryCategory::Multimeters, "TSartoriusInterface"),
        HardwareSample(LibraryCategory::Multimeters, "THygrotecInterface"),
        HardwareSample(LibraryCategory::Hygrosens, "THygrotecInterface"),
    };
}

void registerMeterInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The serial meters.
    registry.Register<TDMMInterface>();
    registry.Register<TSartoriusInterface>();
    registry.Register<THygrotecInterface>();
}

}  // namespace

const TComponentFamily MetersFamily{"meters", nullptr, meterSamples, registerMeterInterfaces};
