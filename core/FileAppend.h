#pragma once
// Appending to a file as a whole: what a recording adds to its file is there
// completely or not at all, so a full disk never leaves part of a record
// that the next one would run into.

#include <QtGlobal>

#include <functional>
#include <sys/types.h>

// Appends `size` bytes of `data` at the end of the file open for writing
// as `fd`. On a short write (a full disk, a file grown too large, an
// error of the device) the file is cut back to the size it had and the
// file position set there again, and the result is false with the error
// number the failing call left in `failure`. A later call appends again
// as if the failed one had never been made.
bool AppendWhole(int fd, const char* data, qint64 size, int* failure = nullptr);

// The system's write(2) that AppendWhole calls: tests put one in its place
// that fails as a full disk does (ENOSPC); an empty function gives the
// system's call back.
using WriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;
void InstallWriteCall(WriteCall call);
