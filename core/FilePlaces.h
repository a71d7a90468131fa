#pragma once
// Where the files go that the program writes on its own: its settings
// beside it (Settings/QXCONF.INI, SPEED.INI, HardwareLinks.ini,
// Colors.dat), the backup of each run, the state file of an unnamed
// project beside it and the state file of a project beside the project.
//
// Such a file stays where it is named as long as it can be written there.
// Where its folder cannot be written (a program installed by root and run
// by a user, a project on a read-only medium) it goes to the user's own
// copy: the file's absolute path below the user's data folder
// (QStandardPaths' application data location, ~/.local/share/<program>/
// or $XDG_DATA_HOME/<program>/), so that several installations and
// compiled programs keep their files apart. Once the user has a copy it is
// read and written in place of the file it stands for; a file written
// beside the program before is read as long as there is no copy of it.

#include <QString>

#include <functional>

// The user's data folder with a trailing '/'; empty when the desktop names
// none (no home folder).
QString UserDataFolder();

// The user's copy of a file (empty when there is no user data folder).
QString UserCopyOf(const QString& path);

// Where a file is read: the user's copy when it exists, else the file.
QString ReadPlace(const QString& path);

// Where a file is written: the user's copy when it exists or when the file
// cannot be written where it is named, else the file.
QString WritePlace(const QString& path);

// Whether a file can be written where it is named: the file, when it
// exists, is writable, and the nearest folder on its way that exists (the
// others are made) is a folder the user may write into.
bool CanWriteFile(const QString& path);

// Why a file cannot be written where it is named, in the interface
// language, naming the file or folder that stops it ("Ordner \"/opt/q\":
// Zugriff verweigert (Fehler 13)"); empty when nothing stops it there.
QString WriteBlockText(const QString& path);

// For tests that run as root, where a folder without write permission can
// still be written: while `refuses` is set, a file it answers true for
// cannot be written where it is named (CanWriteFile is false).
void SetWriteRefusal(std::function<bool(const QString& path)> refuses);
