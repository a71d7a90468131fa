#include "hardware/usb_daq/activex/DeviceSettings.h"

#include "hardware/framework/IOPort.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Translation.h"

std::optional<std::int32_t> WholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-') && t.size() > 1;
        if (!sign && (c < u'0' || c > u'9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int32_t(value);
}

bool TakeWholeNumber(const QString& text, std::int32_t& value, const QString& caption)
{
    if (const std::optional<std::int32_t> number = WholeNumber(text)) {
        value = *number;
        return true;
    }
    showMessage(Lang3("'%1' ist kein gültiger ganzzahliger Wert.", "'%1' is not a valid integer value.",
                      "'%1' n'est pas une valeur entière valide.")
                    .arg(text),
                Msg::Icon::Warning, Msg::OkOnly, caption);
    return false;
}

void SaveDeviceToIni(IniFile& ini, const QString& section, const QString& name, std::uint16_t device)
{
    ini.writeString(section, QStringLiteral("Name"), name);
    ini.writeString(section, QStringLiteral("Device"), HexWord(device));
}

std::uint16_t LoadDeviceFromIni(const IniFile& ini, const QString& section)
{
    return HexToWord(ini.readString(section, QStringLiteral("Device"), QStringLiteral("0000")));
}
