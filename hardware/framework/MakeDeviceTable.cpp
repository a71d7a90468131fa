// make_device_table FILE: writes the table of supported devices
// (DeviceTable.cpp) into the dBase file FILE.

#include "hardware/framework/DeviceTable.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_device_table FILE\n");
        return 2;
    }
    const std::vector<TDeviceRecord> devices = SupportedDevices();
    QString error;
    if (!WriteDeviceTable(QString::fromLocal8Bit(argv[1]), devices, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
