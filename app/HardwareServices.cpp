#include "app/HardwareServices.h"

#include "hardware/framework/links/Midi.h"

TSerialPortService::TSerialPortService()
{
    InstallSerialPorts(&m_table);
}

// The table uninstalls itself when it goes.
TSerialPortService::~TSerialPortService() = default;

void TSerialPortService::Start()
{
    m_table.ReleaseAll();
}

void TSerialPortService::Stop()
{
    m_table.ReleaseAll();
}

TMidiService::TMidiService() = default;

// The administrator closes what is still open and uninstalls itself.
TMidiService::~TMidiService() = default;

void TMidiService::Start()
{
    if (m_administrator)
        return;
    m_administrator = std::make_unique<TMidiAdministrator>();
    InstallMidiAdministrator(m_administrator.get());
}

void AddHardwareServices(TServiceList& services)
{
    services.Add(std::make_unique<TSerialPortService>());
    services.Add(std::make_unique<TMidiService>());
}
