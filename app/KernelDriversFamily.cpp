/*
 * Offers two USB boxes in the library and registers their interface classes under the same names;
 * the descriptor's second entry is null because the family registers no board object class of its
 * own.
 */
#include "app/KernelDriversFamily.h"

#include "hardware/usb_daq/kernel_drivers/KernelDriverBoxes.h"

namespace {

std::vector<TLibrarySample> kernelDriverSamples()
{
    return {
        HardwareSample(LibraryCategory::OtherManufacturers, "TSerai812_USB"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TCompulab_USB"),
    };
}

void registerKernelDriverInterfaces(TClassRegistry<TIOInterface>& registry)
{
    registry.Register<TSerai812_USB>();
    registry.Register<TCompulab_USB>();
}

}  // namespace

const TComponentFamily KernelDriversFamily{"kernel drivers", nullptr, kernelDriverSamples,
                                           registerKernelDriverInterfaces};
