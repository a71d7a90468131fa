#include "app/ActiveXFamily.h"

#include "hardware/usb_daq/activex/BmcMem.h"
#include "hardware/usb_daq/activex/Libadx.h"

namespace {

std::vector<TLibrarySample> activeXSamples()
{
    std::vector<TLibrarySample> samples;
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    // The BMC LIBADX devices.
    for (const char* name : {"TBMC_LIBADX", "TBMC_AD25A"})
        samples.push_back(HardwareSample(LibraryCategory::Bmc, name));
    // The BMC meM, USB and PC20 devices.
    for (const char* name : {"TBMCMEMADDA", "TBMC_USB_AD12", "TBMCMEMADFO", "TBMCMEMPIO", "TBMCUSBPIO", "TBMC_PC20"})
        samples.push_back(HardwareSample(LibraryCategory::Bmc, name));
    return samples;
}

void registerActiveXInterfaces(TClassRegistry<TIOInterface>& registry)
{
    (void)registry;
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    // The BMC LIBADX devices.
    registry.Register<TBMC_LIBADX>();
    registry.Register<TBMC_AD25A>();
    // The BMC meM, USB and PC20 devices.
    registry.Register<TBMCMEMADDA>();
    registry.Register<TBMC_USB_AD12>();
    registry.Register<TBMCMEMADFO>();
    registry.Register<TBMCMEMPIO>();
    registry.Register<TBMCUSBPIO>();
    registry.Register<TBMC_PC20>();
}

}  // namespace

const TComponentFamily ActiveXFamily{"activex", nullptr, activeXSamples, registerActiveXInterfaces};
