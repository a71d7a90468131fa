#include "hardware/framework/IniNumber.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"

#include <QDir>
#include <QSet>

std::optional<int> ReadIniNumber(const IniFile& ini, const QString& section, const QString& key)
{
    const QString text = ini.readString(section, key).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // readInteger falls back on its default only for a text that is no
    // number: two defaults that differ tell.
    const int number = ini.readInteger(section, key, 0);
    if (number == ini.readInteger(section, key, 1))
        return number;
    static QSet<QString> reported;
    const QString line = key + QLatin1Char('=') + text;
    const QString where = ini.fileName() + QLatin1Char('\n') + section.toLower() + QLatin1Char('\n') + line;
    if (!reported.contains(where)) {
        reported.insert(where);
        showMessage(Lang3("%1, Abschnitt [%2]: \"%3\" ist keine Zahl; der Wert des Projekts bleibt.",
                          "%1, section [%2]: \"%3\" is no number; the project's value is kept.",
                          "%1, section [%2] : \"%3\" n'est pas un nombre ; la valeur du projet est conservée.")
                        .arg(QDir::toNativeSeparators(ini.fileName()), section, line),
                    Msg::Icon::Warning);
    }
    return std::nullopt;
}
