#include "core/WholeFile.h"

#include <QSaveFile>

#include <cerrno>

bool WriteWholeFile(const QString& path, const std::function<bool(QSaveFile&)>& write, int* failure)
{
    QSaveFile file(path);
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly) && write(file);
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
    const int error = errno;
    if (!ok)
        file.cancelWriting();
    if (failure)
        *failure = ok ? 0 : error;
    return ok;
}
