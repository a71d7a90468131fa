#include "app/ActiveXFamily.h"

#include "hardware/usb_daq/activex/IO_LabJackU12.h"
#include "hardware/usb_daq/activex/IO_VoltcraftADUSB.h"

namespace {

std::vector<TLibrarySample> activeXSamples()
{
    std::vector<TLibrarySample> samples;
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    samples.push_back(HardwareSample(LibraryCategory::LabJack, "TLabJack_U12"));
    samples.push_back(HardwareSample(LibraryCategory::OtherManufacturers, "TVoltcraft_AD_USB4"));
    samples.push_back(HardwareSample(LibraryCategory::OtherManufacturers, "TVoltcraft_AD_USB3"));
    // The BMC LIBADX devices.
    // The BMC meM, USB and PC20 devices.
    return samples;
}

void registerActiveXInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    registry.Register<TLabJack_U12>();
    registry.Register<TVoltcraft_AD_USB4>();
    registry.Register<TVoltcraft_AD_USB3>();
    // The BMC LIBADX devices.
    // The BMC meM, USB and PC20 devices.
}

}  // namespace

const TComponentFamily ActiveXFamily{"activex", nullptr, activeXSamples, registerActiveXInterfaces};
