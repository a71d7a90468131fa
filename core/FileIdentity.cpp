/*
 * Keeps one process-wide table from a file's path to its stat values and compares a fresh stat
 * with it before the file is overwritten. NoteFileSeen fills the table and has to run after the
 * program's own writes too, or the next save would take them for a foreign change.
 * AskBeforeReplacing turns the comparison into a question, and ChooseFileToWrite repeats it for
 * each new name until one may be written or the user gives up.
 */
#include "core/FileIdentity.h"

#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <sys/stat.h>

namespace {

struct Identity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Changed{};
    // One differing field is enough: an edit in place shows in size or time even though device and
    // inode stay the same.
    bool operator==(const Identity& o) const
    {
        return Device == o.Device && Inode == o.Inode && Size == o.Size && Changed.tv_sec == o.Changed.tv_sec &&
               Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

Identity identityOf(const struct stat& st)
{
    // st_mtim is the time of the last change to the contents, so a new mode or owner alone does
    // not count as a change.
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Lock guards Files; both functions that use the table call stat before they take it.
struct Seen {
    std::mutex Lock;
    QHash<QString, Identity> Files;
};

Seen& seen()
{
    static Seen files;
    return files;
}

QString keyOf(const QString& path)
{
    // "/a/../b.txt" and "/b.txt" share a key, but links are not resolved, so a file reached
    // through a link has an entry of its own.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void NoteFileSeen(const QString& path, int fd)
{
    struct stat st {};
    const bool exists = fd >= 0 ? ::fstat(fd, &st) == 0 : ::stat(QFile::encodeName(path).constData(), &st) == 0;
    Seen& files = seen();
    const std::lock_guard<std::mutex> hold(files.Lock);
    // A folder or device is not noted and drops the path's old entry, so no change is reported for
    // it later.
    if (exists && S_ISREG(st.st_mode))
        files.Files.insert(keyOf(path), identityOf(st));
    else
        files.Files.remove(keyOf(path));
}

bool FileChangedSinceSeen(const QString& path)
{
    struct stat st {};
    // When stat fails, as for a deleted file, the answer is "unchanged" and no question about
    // replacing follows.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    Seen& files = seen();
    const std::lock_guard<std::mutex> hold(files.Lock);
    const auto it = files.Files.constFind(keyOf(path));
    return it != files.Files.constEnd() && !(it.value() == identityOf(st));
}

ChangedFileChoice AskBeforeReplacing(const QString& path)
{
    // What another user stops is said with its cause, and another name offered.
    if (const QString why = OtherUserBlockText(path); !why.isEmpty()) {
        const int answer =
            showMessage(Lang3("Die Datei \"%1\" kann nicht gespeichert werden: %2.\n\nUnter einem anderen Namen "
                              "speichern?",
                              "The file \"%1\" cannot be saved: %2.\n\nSave under another name?",
                              "Le fichier \"%1\" ne peut pas être enregistré : %2.\n\nEnregistrer sous un autre nom ?")
                            .arg(QDir::toNativeSeparators(path), why),
                        Msg::Icon::Warning, Msg::YesNo);
        return answer == Msg::Yes ? ChangedFileChoice::OtherName : ChangedFileChoice::Cancel;
    }
    if (!FileChangedSinceSeen(path))
        return ChangedFileChoice::Replace;
    const int answer = showMessage(
        Lang3("Die Datei \"%1\" wurde geändert oder ersetzt, seit das Programm sie gelesen oder geschrieben hat "
              "(vielleicht von einem anderen Benutzer). Wird sie ersetzt, geht verloren, was seitdem "
              "darin geschrieben wurde.\n\nUnter einem anderen Namen speichern, die Datei ersetzen oder nicht "
              "speichern?",
              "The file \"%1\" was changed or replaced since the program read or wrote it (perhaps by another "
              "user). Replacing it loses what was written into it since.\n\nSave under another name, replace the "
              "file or do not save?",
              "Le fichier \"%1\" a été modifié ou remplacé depuis que le programme l´a lu ou écrit (peut-être par "
              "un autre utilisateur). Le remplacer perd ce qui y a été écrit depuis.\n\nEnregistrer sous un autre "
              "nom, remplacer le fichier ou ne pas enregistrer ?")
            .arg(QDir::toNativeSeparators(path)),
        Msg::Icon::Warning, Msg::OtherNameReplaceCancel);
    // Msg::Yes means replace here, while in the question about another user's block it means
    // another name.
    switch (answer) {
    case Msg::Yes: return ChangedFileChoice::Replace;
    case Msg::No: return ChangedFileChoice::OtherName;
    default: return ChangedFileChoice::Cancel;
    }
}

QString ChooseFileToWrite(const QString& path, const std::function<QString()>& askOtherName)
{
    QString file = path;
    while (!file.isEmpty()) {
        switch (AskBeforeReplacing(file)) {
        case ChangedFileChoice::Replace: return file;
        // An empty answer ends the loop and counts as cancelled.
        case ChangedFileChoice::OtherName: file = askOtherName(); break;
        case ChangedFileChoice::Cancel: return {};
        }
    }
    return {};
}
