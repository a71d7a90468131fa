#pragma once
// Windows code page 1252, the 8-bit text of every file the program writes.
// Conversion happens at the file boundary only; inside, text is QString.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Every byte maps to one character; the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same
// number, as Windows does, so all 256 bytes round-trip.
QString fromCp1252(QByteArrayView bytes);

// Characters outside the code page become '?'.
QByteArray toCp1252(const QString& text);

// One character, for code that builds texts byte by byte.
QChar cp1252Char(unsigned char byte);
