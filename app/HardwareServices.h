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

// The MIDI administrator (MidiAdministrator()), made at Start on the
// process's MIDI layer and freed with the service, after the boards: it
// lives until the program ends.
class TMidiAdministrator;
class TMidiService final : public TWorkbenchService {
public:
    TMidiService();
    ~TMidiService() override;

    void Start() override;

private:
    std::unique_ptr<TMidiAdministrator> m_administrator;
};

void AddHardwareServices(TServiceList& services);
