#include "app/HardwareServices.h"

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

void AddHardwareServices(TServiceList& services)
{
    services.Add(std::make_unique<TSerialPortService>());
}
