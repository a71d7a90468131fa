#pragma once
// Operating-system errors as the user reads them.

#include <QIODevice>
#include <QString>

// The text of an operating-system error number (errno) in the interface
// language, followed by the number: "Ein-/Ausgabefehler (Fehler 5)". The
// common errors of devices, files and connections have a text of their own;
// any other number reads "Systemfehler" / "System error" / "Erreur
// système" with the number.
QString SystemErrorText(int error);

// Why a call on a file failed, as SystemErrorText words it: never the
// system's own text, which reads in the desktop's language, not the
// program's. `error` is the error number the failing call left (errno,
// cleared before the call). Where it left none (Qt refuses a folder opened
// as a file on its own) the reason is what opening `path` for `mode` meets
// now: a folder in its place, a missing right or file, for writing the
// nearest folder that exists and cannot be written into; an input/output
// error when nothing stops it now.
QString FileErrorText(int error, const QString& path, QIODevice::OpenMode mode);

// That no folder of the program's own could be made in the temporary
// folder (QTemporaryDir), with the error number its making left (errno,
// cleared before), in the interface language.
QString TemporaryFolderErrorText(int error);
