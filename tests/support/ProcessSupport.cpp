/*
 * Reads from Linux's /proc whether a process catches a signal; a process that cannot be read
 * counts as not catching it.
 */
#include "tests/support/ProcessSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

bool handlesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // Signal n is bit n - 1 of the hexadecimal mask: for SIGTERM, 15, the shift is 14.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}
