#pragma once
// The services of the hardware subsystem, registered by the program after
// the workbench's own (AddWorkbenchServices).

#include "hardware/framework/SerialInterface.h"
#include "workbench/Services.h"

// The table of shared serial port objects (SerialPorts()). It lives as long
// as the service and is the process's table from construction on; Start
// and Stop (the main window's creation and close) release every entry.
// Interfaces and sub-ports that still hold an object keep it: it goes with
// the last holder, closing its port.
class TSerialPortService final : public TWorkbenchService {
public:
    TSerialPortService();
    ~TSerialPortService() override;

    void Start() override;
    void Stop() override;

    TSerialPortTable& Table() { return m_table; }

private:
    TSerialPortTable m_table;
};

void AddHardwareServices(TServiceList& services);
