/*
 * Ties the unloading of the makers' libraries to the destruction of a service, so the service's
 * lifetime decides when they go.
 */
#include "app/VendorLibraryService.h"

#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

TVendorLibraryService::~TVendorLibraryService()
{
    UnloadVendorLibraries();
}

void AddVendorLibraryService(TServiceList& services)
{
    services.Add(std::make_unique<TVendorLibraryService>());
}
