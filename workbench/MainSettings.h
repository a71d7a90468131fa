#pragma once
// The main window's settings files in ExeFolder's Settings folder:
// QXCONF.INI (options, window bounds, folders, recent projects) and
// SPEED.INI (the run speed). Every key with its default. Both are files
// the program writes on its own: where the program's folder cannot be
// written they are the user's copies (core/FilePlaces.h).

#include "core/PanelRecord.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class IniFile;

namespace MainIni {
inline const QString kOptions = QStringLiteral("OPTIONS");
inline const QString kMainWindow = QStringLiteral("HAUPTFENSTER");
inline const QString kDirectories = QStringLiteral("DIRECTORIES");
inline const QString kHistory = QStringLiteral("History");
} // namespace MainIni

// The options of QXCONF.INI, defaults as a fresh installation has them.
struct TMainOptions {
    // OPTIONS
    bool Raster = false;             // RASTER: board grid on
    bool FPGridVisible = false;      // panel designer grid visible
    int FPGridColor = 12632256;      // panel grid colour (silver)
    int FPGrid = 16;                 // panel grid size
    bool UpdateInfo = false;         // automatic update check after start
    bool TextOnly = false;           // library strip in text-only mode
    bool ComponentHint = true;       // COMPONENTHINT: hover hints of board objects
    bool Hint = true;                // HINT: tool-tips
    bool FPMax = false;              // FPMAX: front panel window maximised
    // FPX, FPY, FPW, FPH. Without stored bounds the panel window opens where
    // a new project's panel opens, right of the library strip and below the
    // tool bar (185, 80 lay over the strip's header and the tool bar).
    QRect FPBounds{kPanelWindowPlace.x(), kPanelWindowPlace.y(), 300, 200};
    // HAUPTFENSTER
    bool Max = true;                 // MAX: main window maximised
    QRect Bounds;                    // X, Y, W, H; default: the window's bounds
    // DIRECTORIES
    QString Macros;                  // MACROS
    QString Projects;                // PROJECTS
};

// Settings/QXCONF.INI and Settings/SPEED.INI in ExeFolder (an existing file
// in other letter case is used as it is); open them with
// IniPlace::ProgramWritten.
QString MainSettingsFileName();
QString SpeedSettingsFileName();
QString HardwareLinksFileName();

// The macro folder before the settings are read: ExeFolder, followed by
// "Makros/TTL/" when the folder MAKROS/TTL exists there (in any letter case).
QString DefaultMacroFolder();

// A stored folder as a folder of this machine with a trailing '/': Windows
// paths ("C:\Projekte\") are resolved, an empty text gives the default.
QString StoredFolder(const QString& stored, const QString& def);

// The OPTIONS and HAUPTFENSTER keys; `defaults` supplies what a missing key
// gives (the folders are read separately, ReadFolders).
TMainOptions ReadOptions(const IniFile& ini, const TMainOptions& defaults = {});
// MACROS and PROJECTS with their defaults.
void ReadFolders(const IniFile& ini, TMainOptions& options);
// Writes every key of the three sections in the order the main window
// closes with.
void WriteOptions(IniFile& ini, const TMainOptions& options);

// History D1..D4 (four entries, empty when missing).
QStringList ReadHistory(const IniFile& ini);
void WriteHistory(IniFile& ini, const QStringList& history);

// SPEED.INI, section Speed, key Fast; default true.
bool ReadFastMode();
// Returns false with the reason in *error when the file cannot be written.
bool WriteFastMode(bool fast, QString* error = nullptr);

// The recent projects of the file menu: History D1..D4, the newest first.
class TRecentProjects {
public:
    static constexpr int kCount = 4;

    void Read(const IniFile& ini);
    void Write(IniFile& ini) const;
    // A .prj name not yet in the list (compared without regard to letter
    // case) goes first; the oldest drops out. True when the list changed.
    bool Add(const QString& fileName);
    // The four entries (empty ones included), an entry or empty.
    const QStringList& Names() const { return m_names; }
    QString Name(int index) const { return m_names.value(index); }

private:
    QStringList m_names;
};

// The main window's settings: QXCONF.INI, open from the window's creation
// until it closes, the options read from it, the recent projects, the run
// speed of SPEED.INI and the library folders.
class TMainSettings {
public:
    TMainSettings();
    ~TMainSettings();

    // Opens QXCONF.INI in ExeFolder's Settings folder (or the user's copy)
    // and reads the recent projects and SPEED.INI; the library folder is
    // ExeFolder + "QXE_BIBO/".
    void Open();
    // The file while it is open, else none.
    IniFile* File() const { return m_file.get(); }
    // Writes the options given (none: nothing) and saves atomically, then
    // closes the file. False with the reason in *error when it cannot be saved.
    bool Close(const TMainOptions* options, QString* error = nullptr);

    // The options (defaults until ReadOptions).
    TMainOptions& Options() { return m_options; }
    const TMainOptions& Options() const { return m_options; }
    // The OPTIONS and HAUPTFENSTER keys over the options held;
    // `windowBounds` is what missing bounds give.
    void ReadOptions(const QRect& windowBounds);
    // MACROS (default DefaultMacroFolder()) and PROJECTS (default `projects`).
    void ReadFolders(const QString& projects);

    // The recent projects; SaveHistory writes D1..D4 and saves the file at
    // once (false with the reason in *error when it cannot).
    TRecentProjects& History() { return m_history; }
    const TRecentProjects& History() const { return m_history; }
    bool SaveHistory(QString* error = nullptr);

    // Fast mode of the run (SPEED.INI); SetFastMode writes it at once.
    bool FastMode() const { return m_fast; }
    bool SetFastMode(bool fast, QString* error = nullptr);

    // ExeFolder + "QXE_BIBO/": the category library files.
    const QString& LibraryFolder() const { return m_libraryFolder; }
    // The macro folder of the library strip (with trailing '/'; the option
    // MACROS).
    const QString& MacroFolder() const { return m_options.Macros; }
    void SetMacroFolder(const QString& folder) { m_options.Macros = folder; }

private:
    std::unique_ptr<IniFile> m_file;
    TMainOptions m_options;
    TRecentProjects m_history;
    bool m_fast = true;
    QString m_libraryFolder;
};
