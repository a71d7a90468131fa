#pragma once
// Operating-system errors as the user reads them.

#include <QString>

// The text of an operating-system error number (errno) in the interface
// language, followed by the number: "Ein-/Ausgabefehler (Fehler 5)". The
// common errors of devices, files and connections have a text of their own;
// any other number reads "Systemfehler" / "System error" / "Erreur
// système" with the number.
QString SystemErrorText(int error);
