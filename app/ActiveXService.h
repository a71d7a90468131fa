#pragma once
// What the devices on makers' automation controls keep for the program's
// life (ProgramControls(): the pool of LIBADX controls, the PC20 controls
// whose owner is the main window). The service installs its keeper when it
// is made and frees what it keeps in its destructor, which runs after the
// boards are gone, so no interface outlives a control it uses.

#include "hardware/usb_daq/activex/ProgramControls.h"
#include "workbench/Services.h"

class TActiveXService final : public TWorkbenchService {
public:
    TActiveXService();
    // Uninstalls the keeper and frees what it keeps.
    ~TActiveXService() override;

    TProgramControls& Controls() { return m_controls; }

private:
    TProgramControls m_controls;
};
