#include "core/WholeFile.h"

#include "core/FileIdentity.h"
#include "core/FilePlaces.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

bool InUserDataFolder(const QString& path)
{
    const QString data = UserDataFolder();
    return !data.isEmpty() && QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(data);
}

bool WriteWholeFile(const QString& path, const std::function<bool(QSaveFile&)>& write, int* failure)
{
    // Where another user's link leads is that user's to say: the file it
    // leads to may be a private one of the user's.
    if (!ForeignLinkText(path).isEmpty()) {
        if (failure)
            *failure = EPERM;
        return false;
    }
    QSaveFile file(path);
    // A file in the user's data folder is the user's alone, whatever the umask.
    const bool own = InUserDataFolder(path);
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly) && (!own || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0) &&
              write(file);
    if (ok) {
        // A small write waits in the file's buffer, and a full disk shows
        // only when it is flushed. QSaveFile::commit() flushes it itself but
        // would then put the incomplete file in place of the old one all
        // the same: it is flushed here, and the file is kept only when
        // nothing failed.
        errno = 0;
        ok = file.flush() && file.error() == QFileDevice::NoError;
    }
    if (ok) {
        errno = 0;
        ok = file.commit();
    }
    // What was written is the file the program last wrote there.
    if (ok)
        NoteFileSeen(path);
    const int error = errno;
    if (!ok)
        file.cancelWriting();
    if (failure)
        *failure = ok ? 0 : error;
    return ok;
}

QString WriteFailureText(const QString& path, int failure)
{
    // Qt names the last call that failed, not always the cause: a folder
    // that could not be made for lack of rights reads "not found". What
    // stops the write is named with its place, the file or the folder.
    const QString blocked = WriteBlockText(path);
    return blocked.isEmpty() ? FileErrorText(failure, path, QIODevice::WriteOnly) : blocked;
}
