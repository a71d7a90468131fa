#pragma once
// INI files: case-insensitive sections and
// keys, "Key=Value" lines without blanks around "=", Booleans as "1"/"0",
// text in code page 1252. Changes are kept in memory and written by save()
// (or when the object goes away) to a temporary file that is renamed over the
// old one, so an interrupted write never leaves half a file.
//
// A NUL byte (as a power loss can leave) spoils no more than the name or
// value it stands in: the lines after it are read, a value holding one
// keeps it (U+0000) and is no number, and a save writes it back as it was
// read. NULs before the first character of a line count as blanks there.

#include "core/Extended.h"

#include <QString>
#include <QStringList>

#include <memory>

// Where an INI file lies: as named, or, for a file the program writes on
// its own (its settings, a state file), where core/FilePlaces.h puts it:
// read from the user's copy when there is one, and saved to it when the
// file cannot be written where it is named.
enum class IniPlace { AsNamed, ProgramWritten };

class IniFile {
public:
    // Loads the file when it exists. An empty path makes an in-memory INI
    // that is never written.
    explicit IniFile(QString path = {}, IniPlace place = IniPlace::AsNamed);
    ~IniFile();  // saves pending changes; call save() to learn about errors
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The file it is saved to.
    const QString& fileName() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // A value stays one line: line breaks become blanks, and a NUL '?'.
    void writeString(const QString& section, const QString& key, const QString& value);

    // Decimal or hexadecimal ("$1F", "0x1F"); the default when the text is
    // missing or not a whole number.
    int readInteger(const QString& section, const QString& key, int def) const;
    void writeInteger(const QString& section, const QString& key, int value);

    // Any integer other than 0 is true; a text that is no integer gives the default.
    bool readBool(const QString& section, const QString& key, bool def) const;
    void writeBool(const QString& section, const QString& key, bool value);

    // Accepts a decimal point or comma; writes a point, with the fewest
    // digits that read back to the same value.
    Extended readFloat(const QString& section, const QString& key, Extended def) const;
    void writeFloat(const QString& section, const QString& key, Extended value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const;  // the keys, in file order
    QStringList readSections() const;                       // in file order
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    void clear();

    bool isModified() const { return m_modified; }
    // Writes the file if anything changed (or `force`); returns false and an
    // error text (current language) when it cannot be written.
    bool save(QString* error = nullptr, bool force = false);

    // The file's text as it would be written (for tests and copies).
    QByteArray toBytes() const;
    void loadBytes(const QByteArray& bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_path;
    bool m_modified = false;
};

// Writes bytes to a file through a temporary file in the same folder and a
// rename, creating the folder when needed. Returns false with a message in
// the current language on failure, naming what stops the write (a folder
// without write permission, a read-only file system ...); the old file is
// then untouched. A folder or link of the user's data folder that others
// can steer refuses every copy alike: the message also says what is not
// kept, and showError shows it once in a session (SayOnceInSession).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
