/*
 * Contributes two USB boxes to the program through one family record, whose function pointers
 * supply the library samples, the class registration and the device table rows. The three
 * functions refer to the same classes, by type or by name.
 */
#include "hardware/usb_daq/kernel_drivers/KernelDriversFamily.h"

#include "hardware/usb_daq/kernel_drivers/KernelDriverBoxes.h"

namespace {

std::vector<TLibrarySample> kernelDriverSamples()
{
    return {
        HardwareSample(LibraryCategory::OtherManufacturers, "TSerai812_USB"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TCompulab_USB"),
    };
}

// The names used in the samples and in the device rows have to match classes registered here.
void registerKernelDriverInterfaces(TClassRegistry<TIOInterface>& registry)
{
    registry.Register<TSerai812_USB>();
    registry.Register<TCompulab_USB>();
}

// The CompuLAB USB and the SERAI 8/12 USB.
std::vector<TDeviceRows> kernelDriverDevices()
{
    // The last text of a row is the class name that ties it to its interface.
    return {
        {DeviceSection::SerialBoxes,
         {
             {"CompuLAB", "CompuLAB USB", "USB", "8", "8", "", "2", "", "", "", "", "TCompulab_USB"},
         }},
        {DeviceSection::SeraiConverters,
         {
             {"SERAI", "SERAI 8/12 USB", "USB", "", "", "", "8", "", "", "", "", "TSerai812_USB"},
         }},
    };
}

}  // namespace

const TComponentFamily KernelDriversFamily{"kernel drivers", nullptr, kernelDriverSamples,
                                           registerKernelDriverInterfaces, kernelDriverDevices};
