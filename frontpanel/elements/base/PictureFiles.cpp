/*
 * Decodes a picture file and, on failure, chooses the reason by the kind of error: a missing or
 * unreadable file is worded from errno, anything else by UndecodablePictureText.
 */
#include "frontpanel/elements/base/PictureFiles.h"

#include "core/Globals.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QImageReader>

#include <cerrno>

QString PictureLoadErrorText(const QString& file, const QString& reason)
{
    return Lang3("Das Bild kann nicht geladen werden:", "The picture cannot be loaded:",
                 "Impossible de charger l'image :") +
           QLatin1Char('\n') + QDir::toNativeSeparators(file) + QLatin1Char('\n') + reason;
}

QString UndecodablePictureText(bool known)
{
    return known ? Lang3("die Bilddaten sind beschädigt", "the picture data are damaged",
                         "les données de l'image sont endommagées")
                 : Lang3("unbekanntes Bildformat", "unknown picture format", "format d'image inconnu");
}

QImage ReadPictureFile(const QString& file, QString* error)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    // Cleared so that a value found after a failed read does not stem from an earlier call. It is
    // copied right after the read, before building the message can change it.
    errno = 0;
    QImage picture = reader.read();
    if (picture.isNull() && error) {
        const int failure = errno;
        switch (reader.error()) {
        case QImageReader::FileNotFoundError:
        case QImageReader::DeviceError:
            *error = PictureLoadErrorText(file, FileErrorText(failure, file, QIODevice::ReadOnly));
            break;
        default: {
            // Any decoding error other than an unsupported format counts as damaged data,
            // UnknownError included.
            const bool known = reader.error() != QImageReader::UnsupportedFormatError;
            *error = PictureLoadErrorText(file, UndecodablePictureText(known));
            break;
        }
        }
    }
    return picture;
}
