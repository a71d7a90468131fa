#include "app/MetersFamily.h"

namespace {

std::vector<TLibrarySample> meterSamples()
{
    return {
        // The serial meters.
    };
}

void registerMeterInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The serial meters.
    (void)registry;
}

}  // namespace

const TComponentFamily MetersFamily{"meters", nullptr, meterSamples, registerMeterInterfaces};
