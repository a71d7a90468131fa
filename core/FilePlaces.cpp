#include "core/FilePlaces.h"

#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

std::function<bool(const QString&)>& writeRefusal()
{
    static std::function<bool(const QString&)> refuses;
    return refuses;
}

// What stops a file from being written where it is named: an error number
// and the file or folder it concerns (no error when nothing stops it).
struct WriteBlock {
    int Error = 0;
    QString Where;
    bool Folder = false;
};

int accessError(const QString& path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

WriteBlock writeBlock(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists()) {
        if (file.isDir())
            return {EISDIR, file.absoluteFilePath(), false};
        if (const int error = accessError(file.absoluteFilePath(), W_OK))
            return {error, file.absoluteFilePath(), false};
    }
    // The file is written through a temporary file beside it; missing
    // folders are made in the nearest one that exists.
    QString folder = file.absolutePath();
    while (!QFileInfo::exists(folder)) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    if (!QFileInfo(folder).isDir())
        return {ENOTDIR, folder, true};
    if (const int error = accessError(folder, W_OK | X_OK))
        return {error, folder, true};
    return {};
}

} // namespace

QString UserDataFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString UserCopyOf(const QString& path)
{
    const QString folder = UserDataFolder();
    if (folder.isEmpty())
        return {};
    return folder + QFileInfo(path).absoluteFilePath().mid(1);
}

QString ReadPlace(const QString& path)
{
    const QString copy = UserCopyOf(path);
    return !copy.isEmpty() && QFileInfo::exists(copy) ? copy : path;
}

QString WritePlace(const QString& path)
{
    const QString copy = UserCopyOf(path);
    if (copy.isEmpty())
        return path;
    return QFileInfo::exists(copy) || !CanWriteFile(path) ? copy : path;
}

bool CanWriteFile(const QString& path)
{
    if (writeRefusal() && writeRefusal()(path))
        return false;
    return writeBlock(path).Error == 0;
}

QString WriteBlockText(const QString& path)
{
    const WriteBlock block = writeBlock(path);
    if (block.Error == 0)
        return {};
    const QString where = block.Folder ? Lang3("Ordner \"%1\"", "folder \"%1\"", "dossier \"%1\"")
                                       : Lang3("Datei \"%1\"", "file \"%1\"", "fichier \"%1\"");
    return where.arg(QDir::toNativeSeparators(block.Where)) + QStringLiteral(": ") + SystemErrorText(block.Error);
}

void SetWriteRefusal(std::function<bool(const QString& path)> refuses)
{
    writeRefusal() = std::move(refuses);
}
