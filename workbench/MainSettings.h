#pragma once
// The main window's settings files in ExeFolder's Settings folder:
// QXCONF.INI (options, window bounds, folders, recent projects) and
// SPEED.INI (the run speed). Every key with its default.

#include <QRect>
#include <QString>
#include <QStringList>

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
    QRect FPBounds{185, 80, 300, 200};  // FPX, FPY, FPW, FPH
    // HAUPTFENSTER
    bool Max = true;                 // MAX: main window maximised
    QRect Bounds;                    // X, Y, W, H; default: the window's bounds
    // DIRECTORIES
    QString Macros;                  // MACROS
    QString Projects;                // PROJECTS
};

// Settings/QXCONF.INI and Settings/SPEED.INI in ExeFolder (an existing file
// in other letter case is used as it is).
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
