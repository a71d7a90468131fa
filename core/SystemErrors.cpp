/*
 * Turns operating-system error numbers into messages in the interface language. SystemErrorText
 * does the wording, and the two other public functions end in it. FileErrorText first settles
 * which number to report: where the failed call left none, it tries the path again, through
 * readError for reading or WriteErrorOf for writing. TemporaryFolderErrorText puts a sentence
 * about the temporary folder around that result. Nothing is kept between calls, so a reason found
 * by trying describes the file system at that moment, not at the time of the failure.
 */
#include "core/SystemErrors.h"

#include "core/FilePlaces.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Looks the number up in a fixed table of three languages; a number without a row still gives a
// usable message, so 9999 reads "System error 9999" in English.
QString SystemErrorText(int error)
{
    struct Text {
        int Error;
        const char *De, *En, *Fr;
    };
    static constexpr Text kTexts[] = {
        {EPERM, "Vorgang nicht erlaubt", "Operation not permitted", "Opération non autorisée"},
        {ENOENT, "Datei oder Gerät nicht vorhanden", "No such file or device", "Fichier ou périphérique inexistant"},
        {EINTR, "Unterbrochener Aufruf", "Interrupted call", "Appel interrompu"},
        {EIO, "Ein-/Ausgabefehler", "Input/output error", "Erreur d'entrée/sortie"},
        {ENXIO, "Gerät nicht angeschlossen", "Device not connected", "Périphérique non connecté"},
        {EBADF, "Ungültiger Dateideskriptor", "Bad file descriptor", "Descripteur de fichier invalide"},
        {EAGAIN, "Vorübergehend nicht verfügbar", "Temporarily unavailable", "Temporairement indisponible"},
        {ENOMEM, "Nicht genügend Speicher", "Out of memory", "Mémoire insuffisante"},
        {EACCES, "Zugriff verweigert", "Permission denied", "Accès refusé"},
        {EBUSY, "Gerät belegt", "Device busy", "Périphérique occupé"},
        {EEXIST, "Datei vorhanden", "File exists", "Le fichier existe"},
        {ENODEV, "Gerät nicht vorhanden", "No such device", "Périphérique inexistant"},
        {ENOTDIR, "Kein Verzeichnis", "Not a directory", "N'est pas un répertoire"},
        {EISDIR, "Ist ein Verzeichnis", "Is a directory", "Est un répertoire"},
        {EINVAL, "Ungültiges Argument", "Invalid argument", "Argument invalide"},
        {EMFILE, "Zu viele offene Dateien", "Too many open files", "Trop de fichiers ouverts"},
        {ENOTTY, "Keine serielle Schnittstelle (kein Terminal)", "Not a serial line (no terminal)",
         "N'est pas une ligne série (pas un terminal)"},
        {EFBIG, "Datei zu groß", "File too large", "Fichier trop volumineux"},
        {ENOSPC, "Kein Platz auf dem Gerät", "No space left on device", "Plus de place sur le périphérique"},
        {EDQUOT, "Festplattenkontingent überschritten", "Disk quota exceeded", "Quota de disque dépassé"},
        {EROFS, "Nur lesbares Dateisystem", "Read-only file system", "Système de fichiers en lecture seule"},
        {ELOOP, "Zu viele Ebenen symbolischer Verknüpfungen", "Too many levels of symbolic links",
         "Trop de niveaux de liens symboliques"},
        {ENAMETOOLONG, "Name zu lang", "File name too long", "Nom de fichier trop long"},
        {EPIPE, "Verbindung unterbrochen", "Broken pipe", "Liaison interrompue"},
        {ETIMEDOUT, "Zeitüberschreitung", "Timed out", "Délai dépassé"},
        {ECONNREFUSED, "Verbindung abgelehnt", "Connection refused", "Connexion refusée"},
        {ECONNRESET, "Verbindung von der Gegenstelle zurückgesetzt", "Connection reset by peer",
         "Connexion réinitialisée par le correspondant"},
        {ECONNABORTED, "Verbindung abgebrochen", "Connection aborted", "Connexion interrompue"},
        {ENETUNREACH, "Netzwerk nicht erreichbar", "Network unreachable", "Réseau inaccessible"},
        {EHOSTUNREACH, "Rechner nicht erreichbar", "Host unreachable", "Hôte inaccessible"},
        {EADDRINUSE, "Adresse wird bereits verwendet", "Address in use", "Adresse déjà utilisée"},
    };
    // A plain scan is enough, since the numbers differ from row to row. The arg call applies to
    // the suffix alone, so the texts in the table are not searched for place markers.
    for (const Text& t : kTexts)
        if (t.Error == error)
            return Lang3(t.De, t.En, t.Fr) + Lang3(" (Fehler %1)", " (error %1)", " (erreur %1)").arg(error);
    return Lang3("Systemfehler %1", "System error %1", "Erreur système %1").arg(error);
}

namespace {

// What opening a file for reading meets now: a folder in its place, the
// error opening it gives, or an input/output error when it opens now.
int readError(const QString& path)
{
    // This test has to come before the open: a folder can be opened with O_RDONLY, and would
    // otherwise end up as an input/output error.
    if (QFileInfo(path).isDir())
        return EISDIR;
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return EIO;
}

} // namespace

// A number other than 0 is worded as given, without touching the path. ReadWrite contains the
// WriteOnly bit, so a file opened for both is examined as one to be written.
QString FileErrorText(int error, const QString& path, QIODevice::OpenMode mode)
{
    if (error == 0 && !path.isEmpty()) {
        error = (mode & QIODevice::WriteOnly) ? WriteErrorOf(path) : readError(path);
        if (error == 0)
            error = EIO;
    }
    // Error 0 arrives here only with an empty path, where there is nothing to try.
    return SystemErrorText(error != 0 ? error : EIO);
}

QString TemporaryFolderErrorText(int error)
{
    // The name appended to this folder below gives the write check a path inside it. Both
    // arguments go into one arg call, so a "%2" within the folder's name is not taken for a
    // marker.
    const QString temp = QDir::tempPath();
    return Lang3("Im temporären Ordner \"%1\" kann kein Ordner angelegt werden: %2",
                 "No folder can be made in the temporary folder \"%1\": %2",
                 "Impossible de créer un dossier dans le dossier temporaire \"%1\" : %2")
        .arg(QDir::toNativeSeparators(temp), FileErrorText(error, temp + QStringLiteral("/Quendrix"), QIODevice::WriteOnly));
}
