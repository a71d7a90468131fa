#include "app/ActiveXFamily.h"

namespace {

std::vector<TLibrarySample> activeXSamples()
{
    std::vector<TLibrarySample> samples;
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    // The BMC LIBADX devices.
    // The BMC meM, USB and PC20 devices.
    return samples;
}

void registerActiveXInterfaces(TClassRegistry<TIOInterface>& registry)
{
    (void)registry;
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    // The BMC LIBADX devices.
    // The BMC meM, USB and PC20 devices.
}

}  // namespace

const TComponentFamily ActiveXFamily{"activex", nullptr, activeXSamples, registerActiveXInterfaces};
