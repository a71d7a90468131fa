/*
 * Takes typed whole numbers with a warning on refusal, and keeps a device number as hexadecimal
 * text: 16 is saved as "0010" and read back as 16.
 */
#include "hardware/usb_daq/activex/DeviceSettings.h"

#include "hardware/framework/IOPort.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

bool TakeWholeNumber(const QString& text, std::int32_t& value, const QString& caption)
{
    if (const std::optional<std::int32_t> number = WholeNumber(text)) {
        value = *number;
        return true;
    }
    showMessage(RefusalMessage(TextRule::WholeNumber, text), Msg::Icon::Warning, Msg::OkOnly, caption);
    return false;
}

void SaveDeviceToIni(IniFile& ini, const QString& section, const QString& name, std::uint16_t device)
{
    ini.writeString(section, QStringLiteral("Name"), name);
    ini.writeString(section, QStringLiteral("Device"), HexWord(device));
}

std::uint16_t LoadDeviceFromIni(const IniFile& ini, const QString& section)
{
    // Reads the number alone; the "Name" written beside it is not restored here, so a caller that
    // needs it must read it itself.
    return HexToWord(ini.readString(section, QStringLiteral("Device"), QStringLiteral("0000")));
}
