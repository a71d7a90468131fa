#pragma once
// The printer devices of the parallel ports, for drivers that write a byte
// through the operating system's printer device instead of port I/O.
//
// "LPT1".."LPT3" name the kernel's parallel printer devices: the [LPT]
// section of Settings/PORTS.INI maps them (LPT1=/dev/lp0), beside the [COM]
// map of the serial devices; without an entry LPTn is /dev/lp(n-1).
//
// One process-wide service (PrinterDevices()); InstallPrinterDevices puts
// another in its place (a test's recording double), nullptr gives the
// machine's back. The caller keeps ownership. GUI thread only.

#include <QString>
#include <QtGlobal>

class PrinterDeviceService {
public:
    virtual ~PrinterDeviceService() = default;
    // Opens the existing device of the printer port (never creates a file),
    // writes the bytes unbuffered and closes it again. False when the port
    // has no device, the device cannot be opened or not every byte went.
    virtual bool Write(const QString& port, const QByteArray& data) = 0;
};

// The device path of "LPT1".."LPT3" (case does not matter); empty for any
// other name and for a path in PORTS.INI that holds a NUL (reported as a
// bad value).
QString PrinterDevicePath(const QString& port);

PrinterDeviceService& PrinterDevices();
void InstallPrinterDevices(PrinterDeviceService* service);
