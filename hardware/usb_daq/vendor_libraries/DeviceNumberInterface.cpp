/*
 * Saves an interface's name and device number to an ini section, and restores the number from it.
 */
#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"

#include "core/Helpers.h"
#include "core/IniFile.h"

void TDeviceNumberInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("Device"), HexWord(BaseAddress));
}

void TDeviceNumberInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    BaseAddress = HexToWord(ini.readString(section, QStringLiteral("Device"), QStringLiteral("0000")));
    // Follows the assignment, so that the sub-ports are updated from the new number.
    UpdateSubPorts();
}
