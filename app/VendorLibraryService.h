#pragma once
// The service that frees the makers' libraries at the end of the program.

#include "workbench/Services.h"

// Its destructor runs when the main window is destroyed, after the boards
// and their drivers are freed, and frees the libraries that are freed at
// exit in their fixed order (UnloadVendorLibraries,
// hardware/usb_daq/vendor_libraries/VendorLibrary.h).
class TVendorLibraryService final : public TWorkbenchService {
public:
    ~TVendorLibraryService() override;
};

// Registered after the workbench's own services (AddWorkbenchServices).
void AddVendorLibraryService(TServiceList& services);
