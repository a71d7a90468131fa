#include "hardware/framework/IniNumber.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"

#include <QDir>
#include <QSet>

#include <algorithm>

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

// Whether the text is a whole number of any size in a form readInteger
// takes: decimal digits after an optional sign, or hexadecimal digits after
// "$" or "0x".
bool isWholeNumberText(const QString& text)
{
    QStringView digits = text;
    bool hex = false;
    if (digits.startsWith(QLatin1Char('$'))) {
        digits = digits.mid(1);
        hex = true;
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        hex = true;
    } else if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        digits = digits.mid(1);
    }
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [hex](QChar c) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        return decimal || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
    });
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
    const bool readable = number == ini.readInteger(section, key, 1);
    if (!readable && !isWholeNumberText(text)) {
        reportOnce(ini, section, line,
                   Lang3("%1, Abschnitt [%2]: \"%3\" ist keine Zahl; der Wert des Projekts bleibt.",
                         "%1, section [%2]: \"%3\" is no number; the project's value is kept.",
                         "%1, section [%2] : \"%3\" n'est pas un nombre ; la valeur du projet est conservée.")
                       .arg(file, section, line));
        return std::nullopt;
    }
    // A whole number beyond 32 bits is out of range as much as one within.
    if (!readable || number < lo || number > hi) {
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

std::optional<QString> ReadIniPath(const IniFile& ini, const QString& section, const QString& key)
{
    const QString path = ini.readString(section, key).trimmed();
    if (!path.contains(QChar(u'\0')))
        return path;
    const QString line = QuotedFileText(key + QLatin1Char('=') + path);
    reportOnce(ini, section, line,
               Lang3("%1, Abschnitt [%2]: \"%3\" ist kein Pfad, es enthält ein NUL-Zeichen; die Schnittstelle "
                     "bleibt geschlossen.",
                     "%1, section [%2]: \"%3\" is no path, it holds a NUL character; the port stays closed.",
                     "%1, section [%2] : \"%3\" n'est pas un chemin, il contient un caractère NUL ; le port reste "
                     "fermé.")
                   .arg(QDir::toNativeSeparators(ini.fileName()), section, line));
    return std::nullopt;
}
