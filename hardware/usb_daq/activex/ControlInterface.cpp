/*
 * Ties an automation control's lifetime to its interface object and stores its connection
 * settings.
 */
#include "hardware/usb_daq/activex/ControlInterface.h"

#include "hardware/usb_daq/activex/DeviceSettings.h"

TControlInterface::TControlInterface(const QUuid& classId)
    : m_control(TryCreateControl(classId))
{
}

// The ports go before the control they hold.
TControlInterface::~TControlInterface()
{
    // Members go before the base class, so waiting for the base destructor would leave ports
    // pointing at a freed control.
    ClearSubPorts();
}

void TControlInterface::SaveToIni(IniFile& ini, const QString& section)
{
    SaveDeviceToIni(ini, section, Name, BaseAddress);
}

void TControlInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    BaseAddress = LoadDeviceFromIni(ini, section);
    UpdateSubPorts();
}
