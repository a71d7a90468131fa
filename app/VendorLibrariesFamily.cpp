#include "app/VendorLibrariesFamily.h"

#include "hardware/usb_daq/vendor_libraries/Velleman.h"
// The IO-Warrior, the Quancom relay card, the EZ-USB boxes, the ROBO Interface.
#include "hardware/usb_daq/vendor_libraries/EzUsb.h"
#include "hardware/usb_daq/vendor_libraries/IOWarrior.h"
#include "hardware/usb_daq/vendor_libraries/Quancom.h"
#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"

namespace {

std::vector<TLibrarySample> vendorLibrarySamples()
{
    return {
        // The Velleman boards.
        HardwareSample(LibraryCategory::Velleman, "TK8055"),
        HardwareSample(LibraryCategory::Velleman, "TK8000"),
        // The IO-Warrior, the Quancom relay card, the EZ-USB boxes, the ROBO Interface.
        HardwareSample(LibraryCategory::OtherManufacturers, "TWarrior"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TQuancom_USBREL8"),
        HardwareSample(LibraryCategory::RelayCards, "TQuancom_USBREL8"),
        HardwareSample(LibraryCategory::RelayCards, "THT_USB_REL"),
        HardwareSample(LibraryCategory::Hygrosens, "THT_USB_8841"),
        HardwareSample(LibraryCategory::Hygrosens, "THT_USB_32In32Out"),
        HardwareSample(LibraryCategory::Hygrosens, "THT_USB_REL"),
        HardwareSample(LibraryCategory::Fischertechnik, "TRoboInterface"),
    };
}

void registerVendorLibraryInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The Velleman boards.
    registry.Register<TK8055>();
    registry.Register<TK8000>();
    // The IO-Warrior, the Quancom relay card, the EZ-USB boxes, the ROBO Interface.
    registry.Register<TWarrior>();
    registry.Register<TQuancom_USBREL8>();
    registry.Register<THT_USB_8841>();
    registry.Register<THT_USB_32In32Out>();
    registry.Register<THT_USB_REL>();
    registry.Register<TRoboInterface>();
}

}  // namespace

const TComponentFamily VendorLibrariesFamily{"vendor_libraries", nullptr, vendorLibrarySamples,
                                             registerVendorLibraryInterfaces};
