#include "app/HardwareServices.h"

#include "app/ActiveXService.h"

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

TTcpService::TTcpService() = default;

// The lists uninstall themselves when they go.
TTcpService::~TTcpService() = default;

void TTcpService::Start()
{
    m_lists = std::make_unique<TTcpLists>();
    InstallTcpLists(m_lists.get());
}

void TTcpService::Stop()
{
    m_lists.reset();
}

void TTcpService::RunStarting()
{
    if (m_lists)
        m_lists->SetActive(true);
}

void TTcpService::RunStopped()
{
    if (!m_lists)
        return;
    m_lists->SetActive(false);
    m_lists->Clear();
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
    services.Add(std::make_unique<TTcpService>());
    services.Add(std::make_unique<TMidiService>());
    // What the devices on makers' automation controls keep for the
    // program's life (the LIBADX pool, the PC20 controls).
    services.Add(std::make_unique<TActiveXService>());
}
