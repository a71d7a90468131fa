#include "app/VendorLibrariesFamily.h"

#include "hardware/usb_daq/vendor_libraries/Velleman.h"

namespace {

std::vector<TLibrarySample> vendorLibrarySamples()
{
    return {
        // The Velleman boards.
        HardwareSample(LibraryCategory::Velleman, "TK8055"),
        HardwareSample(LibraryCategory::Velleman, "TK8000"),
    };
}

void registerVendorLibraryInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The Velleman boards.
    registry.Register<TK8055>();
    registry.Register<TK8000>();
}

}  // namespace

const TComponentFamily VendorLibrariesFamily{"vendor_libraries", nullptr, vendorLibrarySamples,
                                             registerVendorLibraryInterfaces};
