/*
 * Sends bytes to a parallel printer device and finds that device from an LPT name. Write asks
 * PrinterDevicePath for the path on each call, so a changed PORTS.INI takes effect with the next
 * write. PrinterDevices() returns the installed service if there is one, else the built-in one.
 */
#include "hardware/framework/PrinterDevice.h"

#include "hardware/framework/IniNumber.h"
#include "hardware/framework/SerialDevice.h"

#include "core/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

class MachinePrinterDevices final : public PrinterDeviceService {
public:
    bool Write(const QString& port, const QByteArray& data) override
    {
        const QString path = PrinterDevicePath(port);
        if (path.isEmpty())
            return false;
        // An existing device only, no controlling terminal, no buffering
        // in between: each write goes to the driver at once.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_SYNC | O_CLOEXEC);
        if (fd < 0)
            return false;
        qsizetype done = 0;
        // write() may take only part of the data, so the loop continues from done; an interrupted
        // call is repeated, any other failure ends it.
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        // Closed whatever the loop achieved; an error from close() also makes the result false.
        const bool closed = ::close(fd) == 0;
        return done == data.size() && closed;
    }
};

PrinterDeviceService*& installedPrinterDevices()
{
    static PrinterDeviceService* service = nullptr;
    return service;
}

}  // namespace

QString PrinterDevicePath(const QString& port)
{
    const QString name = port.trimmed().toUpper();
    // Exactly four characters: " lpt2 " passes after trimming, "LPT2:" and "LPT4" do not.
    if (name.size() != 4 || !name.startsWith(QLatin1String("LPT")) || name[3] < u'1' || name[3] > u'3')
        return {};
    const int lpt = name[3].digitValue();
    const QString file = PortsFileName();
    if (QFileInfo(file).isFile()) {
        const IniFile ini(file);
        const std::optional<QString> path = ReadIniPath(ini, QStringLiteral("LPT"), name);
        // No value means a refused entry and gives no device, whereas an empty one falls through
        // to the default, /dev/lp0 for LPT1.
        if (!path)
            return {};
        if (!path->isEmpty())
            return *path;
    }
    return QStringLiteral("/dev/lp%1").arg(lpt - 1);
}

PrinterDeviceService& PrinterDevices()
{
    static MachinePrinterDevices machine;
    return installedPrinterDevices() ? *installedPrinterDevices() : machine;
}

void InstallPrinterDevices(PrinterDeviceService* service)
{
    installedPrinterDevices() = service;
}
