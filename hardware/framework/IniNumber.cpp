#include "hardware/framework/IniNumber.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"

#include <QDir>
#include <QSet>

namespace {

// Shows the text once for each file, section and line while the program runs.
void reportOnce(const IniFile& ini, const QString& section, const QString& line, const QString& text)
{
    static QSet<QString> reported;
    const QString where = ini.fileName() + QLatin1Char('\n') + section.toLower() + QLatin1Char('\n') + line;
    if (reported.contains(where))
        return;
    reported.insert(where);
    showMessage(text, Msg::Icon::Warning);
}

} // namespace

std::optional<int> ReadIniNumber(const IniFile& ini, const QString& section, const QString& key, int lo, int hi)
{
    const QString text = ini.readString(section, key).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString file = QDir::toNativeSeparators(ini.fileName());
    const QString line = QuotedFileText(key + QLatin1Char('=') + text);
    // readInteger falls back on its default only for a text that is no
    // number: two defaults that differ tell.
    const int number = ini.readInteger(section, key, 0);
    if (number != ini.readInteger(section, key, 1)) {
        reportOnce(ini, section, line,
                   Lang3("%1, Abschnitt [%2]: \"%3\" ist keine Zahl; der Wert des Projekts bleibt.",
                         "%1, section [%2]: \"%3\" is no number; the project's value is kept.",
                         "%1, section [%2] : \"%3\" n'est pas un nombre ; la valeur du projet est conservée.")
                       .arg(file, section, line));
        return std::nullopt;
    }
    if (number < lo || number > hi) {
        reportOnce(ini, section, line,
                   Lang3("%1, Abschnitt [%2]: \"%3\" liegt nicht zwischen %4 und %5; der Wert des Projekts bleibt.",
                         "%1, section [%2]: \"%3\" is not within %4 to %5; the project's value is kept.",
                         "%1, section [%2] : \"%3\" n'est pas compris entre %4 et %5 ; la valeur du projet est "
                         "conservée.")
                       .arg(file, section, line, QString::number(lo), QString::number(hi)));
        return std::nullopt;
    }
    return number;
}
