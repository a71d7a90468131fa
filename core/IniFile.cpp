#include "core/IniFile.h"

#include "core/Cp1252.h"
#include "core/FilePlaces.h"
#include "core/Messages.h"
#include "core/NumberConventions.h"
#include "core/Globals.h"
#include "core/SystemErrors.h"
#include "core/WholeFile.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <list>
#include <sys/stat.h>

struct IniFile::Impl {
    CSimpleIniA ini{false, false, false};  // case-insensitive, single keys, no multi-line
    Impl()
    {
        ini.SetSpaces(false);
        ini.SetQuotes(false);
    }
};

namespace {

// The library reads its data as C strings, so a NUL byte would end the file
// there. Inside, text is kept as UTF-8 with a NUL as the pair C0 80, which
// UTF-8 has no other use for; the file's code page 1252 is converted at
// loadBytes and toBytes.
constexpr QByteArrayView kNul("\0", 1);
constexpr QByteArrayView kStoredNul("\xC0\x80", 2);

std::string toStore(const QString& s)
{
    QByteArray bytes = s.toUtf8();
    bytes.replace(kNul, kStoredNul);
    return bytes.toStdString();
}

QString fromStore(QByteArrayView stored)
{
    QByteArray bytes = stored.toByteArray();
    bytes.replace(kStoredNul, kNul);
    return QString::fromUtf8(bytes);
}

// Names and values hold only what the file can: a character beyond the code
// page reads back as the '?' it is written as.
std::string enc(const QString& s)
{
    return toStore(fromCp1252(toCp1252(s)));
}

QString dec(const char* s)
{
    return fromStore(QByteArrayView(s, qsizetype(std::strlen(s))));
}

// NULs before the first character of a line count as the blanks there, so
// that a section header after them still starts its section. A NUL later
// in a line stays in its name or value, which it spoils: a value holding
// one is no number.
QByteArray withoutLeadingNuls(QByteArrayView data)
{
    QByteArray out;
    out.reserve(data.size());
    bool lineStart = true;
    for (const char c : data) {
        if (c == '\0' && lineStart)
            continue;
        out += c;
        if (c == '\r' || c == '\n')
            lineStart = true;
        else if (c != ' ' && c != '\t')
            lineStart = false;
    }
    return out;
}

} // namespace

IniFile::IniFile(QString path, IniPlace place) : d(std::make_unique<Impl>()), m_path(std::move(path))
{
    if (m_path.isEmpty())
        return;
    QString source = m_path;
    if (place == IniPlace::ProgramWritten) {
        source = ReadPlace(m_path);
        m_path = WritePlace(m_path);
    }
    QFile f(source);
    if (f.open(QIODevice::ReadOnly))
        loadBytes(f.readAll());
}

IniFile::~IniFile()
{
    if (m_modified)
        save();
}

void IniFile::loadBytes(const QByteArray& bytes)
{
    d->ini.Reset();
    QByteArrayView data = bytes;
    // A byte-order mark is not part of the first section name, nor is a
    // second one after it.
    for (int mark = 0; mark < 2 && data.startsWith("\xEF\xBB\xBF"); ++mark)
        data = data.sliced(3);
    const std::string stored = toStore(fromCp1252(withoutLeadingNuls(data)));
    d->ini.LoadData(stored.data(), stored.size());
    m_modified = false;
}

QByteArray IniFile::toBytes() const
{
    std::string out;
    d->ini.Save(out, false);
    return toCp1252(fromStore(QByteArrayView(out.data(), qsizetype(out.size()))));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const char* v = d->ini.GetValue(enc(section).c_str(), enc(key).c_str(), nullptr);
    return v ? dec(v) : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break would end the value early and corrupt the next line. A
    // NUL, which the file cannot hold either, becomes the '?' of a character
    // beyond the code page: a blank would let a spoiled number read as valid.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    clean.replace(QChar(0), QLatin1Char('?'));
    d->ini.SetValue(enc(section).c_str(), enc(key).c_str(), enc(clean).c_str());
    m_modified = true;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString s = readString(section, key).trimmed();
    // Qt's conversions end a number at a NUL: "3<NUL>" would read as 3.
    if (s.isEmpty() || s.contains(QChar(0)))
        return def;
    bool ok = false;
    int v;
    if (s.startsWith(QLatin1Char('$')))
        v = int(s.mid(1).toUInt(&ok, 16));
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = int(s.mid(2).toUInt(&ok, 16));
    else
        v = s.toInt(&ok, 10);
    return ok ? v : def;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

Extended IniFile::readFloat(const QString& section, const QString& key, Extended def) const
{
    const char* v = d->ini.GetValue(enc(section).c_str(), enc(key).c_str(), nullptr);
    if (!v)
        return def;
    return ParseFileNumber(std::string_view(v)).value_or(def);
}

void IniFile::writeFloat(const QString& section, const QString& key, Extended value)
{
    writeString(section, key, FileNumberText(value));
}

bool IniFile::sectionExists(const QString& section) const
{
    return d->ini.SectionExists(enc(section).c_str());
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return d->ini.KeyExists(enc(section).c_str(), enc(key).c_str());
}

QStringList IniFile::readSection(const QString& section) const
{
    CSimpleIniA::TNamesDepend keys;
    d->ini.GetAllKeys(enc(section).c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& k : keys)
        out << dec(k.pItem);
    return out;
}

QStringList IniFile::readSections() const
{
    CSimpleIniA::TNamesDepend sections;
    d->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& s : sections)
        out << dec(s.pItem);
    return out;
}

void IniFile::eraseSection(const QString& section)
{
    if (d->ini.Delete(enc(section).c_str(), nullptr))
        m_modified = true;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    if (d->ini.Delete(enc(section).c_str(), enc(key).c_str()))
        m_modified = true;
}

void IniFile::clear()
{
    d->ini.Reset();
    m_modified = true;
}

bool IniFile::save(QString* error, bool force)
{
    if (m_path.isEmpty() || (!m_modified && !force))
        return true;
    if (!writeFileAtomically(m_path, toBytes(), error))
        return false;
    m_modified = false;
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    // A user's copy is written only where nobody else can redirect it, and
    // to the file a link the user made there leads to (QSaveFile would
    // follow any link at the name).
    QString reason;
    bool steerable = false;
    const QString target = SafeWritePlace(path, &reason, &steerable);
    bool ok = !target.isEmpty();
    if (ok) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A user's copy is the user's alone, whatever the umask: a copy
        // others may write would be refused when it is read.
        const bool copy = InUserDataFolder(path);
        int failure = 0;
        ok = WriteWholeFile(target, [&](QSaveFile& file) {
            return (!copy || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0) && file.write(bytes) == bytes.size();
        }, &failure);
        if (!ok)
            reason = WriteFailureText(target, failure);
    }
    if (!ok && error) {
        *error = Lang3("Die Datei \"%1\" kann nicht geschrieben werden: %2.",
                       "Cannot write the file \"%1\": %2.",
                       "Impossible d´écrire le fichier \"%1\" : %2.").arg(QDir::toNativeSeparators(path), reason);
        // A place others can steer refuses every file the program would
        // keep in the user's data folder alike: it is said once in a
        // session, with what is lost, when a text naming it is first shown.
        if (steerable) {
            SayOnceInSession(reason);
            *error += QStringLiteral("\n")
                      + Lang3("Solange das so ist, legt das Programm nichts in Ihrem Datenordner \"%1\" ab: "
                              "Einstellungen, zuletzt geöffnete Projekte, Sicherung und Zustände der Bauteile, "
                              "die nicht beim Programm oder beim Projekt geschrieben werden können, gehen verloren.",
                              "While that is so, the program puts nothing into your data folder \"%1\": settings, "
                              "recent projects, the backup and component states that cannot be written beside the "
                              "program or the project are lost.",
                              "Tant qu´il en est ainsi, le programme ne dépose rien dans votre dossier de données "
                              "\"%1\" : les réglages, les projets récents, la sauvegarde et les états des composants "
                              "qui ne peuvent pas être écrits près du programme ou du projet sont perdus.")
                            .arg(QDir::toNativeSeparators(UserDataFolder().chopped(1)));
        }
    }
    return ok;
}
