#pragma once
// Replacing a file as a whole.

#include <QString>

#include <functional>

class QSaveFile;

// Writes the file at `path` through a temporary file that takes the file's
// place only when all of it was written: afterwards the file holds either
// everything `write` put into the open temporary file or, on any failure
// (a full disk, a file too large, a missing right), what it held before; a
// file that did not exist stays missing. `write` returns false when it
// could not write everything. On failure `failure` receives the error
// number the failing call left (0 when it left none), for FileErrorText.
// A file in the user's data folder is written for the user alone (0600);
// a file replaced keeps its mode. Nothing is written through a link of
// another user on the way (ForeignLinkText): that fails with EPERM.
bool WriteWholeFile(const QString& path, const std::function<bool(QSaveFile&)>& write, int* failure = nullptr);

// Why a file could not be written at `path`, in the interface language:
// the file or folder that stops it, named ("Ordner \"/opt/q\": Zugriff
// verweigert (Fehler 13)"), else the cause `failure` (the error number the
// failing call left) gives, as FileErrorText words it.
QString WriteFailureText(const QString& path, int failure);

// Whether `path` lies in the user's data folder (UserDataFolder).
bool InUserDataFolder(const QString& path);
