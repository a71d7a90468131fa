#pragma once
// Picture files as the panel reads them, and why one cannot be read, in
// the interface language.

#include <QImage>
#include <QString>

// "Das Bild kann nicht geladen werden:", the file and the reason, each on a
// line of its own.
QString PictureLoadErrorText(const QString& file, const QString& reason);
// The reason for picture data the program cannot decode: an unknown format
// (`known` false), or a known one whose data are damaged.
QString UndecodablePictureText(bool known);
// Reads a picture file of any format the program reads, by its content. A
// null picture when it cannot; `error` (when given) then says why, as
// PictureLoadErrorText words it.
QImage ReadPictureFile(const QString& file, QString* error);
