/*
 * Adds a block at a file's end through a loop of partial writes and, when one fails, truncates the
 * file to the size measured at the start. Each write goes through one replaceable function that
 * the whole process shares.
 */
#include "core/FileAppend.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WriteCall& installedWrite()
{
    static WriteCall call;
    return call;
}

ssize_t writeSome(int fd, const void* data, size_t size)
{
    const WriteCall& call = installedWrite();
    return call ? call(fd, data, size) : ::write(fd, data, size);
}

} // namespace

void InstallWriteCall(WriteCall call)
{
    installedWrite() = std::move(call);
}

bool AppendWhole(int fd, const char* data, qint64 size, int* failure)
{
    struct stat before {};
    if (fd < 0 || ::fstat(fd, &before) != 0) {
        if (failure)
            *failure = fd < 0 ? EBADF : errno;
        return false;
    }
    if (::lseek(fd, before.st_size, SEEK_SET) < 0) {
        if (failure)
            *failure = errno;
        return false;
    }
    qint64 written = 0;
    while (written < size) {
        // Cleared because an installed call may return -1 without setting errno; a leftover EINTR
        // would then repeat the write forever.
        errno = 0;
        const ssize_t n = writeSome(fd, data + written, size_t(size - written));
        if (n > 0) {
            // A short write is no failure yet: when 60 of 100 bytes are taken, the next turn
            // offers the last 40.
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that took nothing without an error number counts as a
        // full disk.
        const int error = n < 0 && errno != 0 ? errno : ENOSPC;
        while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
        ::lseek(fd, before.st_size, SEEK_SET);
        if (failure)
            *failure = error;
        return false;
    }
    if (failure)
        *failure = 0;
    return true;
}
