// make_device_table FILE: writes the table of supported devices, the
// devices of every family (app/Families.h), into the dBase file FILE.

#include "app/Families.h"
#include "hardware/framework/DeviceTable.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_device_table FILE\n");
        return 2;
    }
    const std::vector<TDeviceRecord> devices = SupportedDevices(AllFamilies());
    QString error;
    if (!WriteDeviceTable(QString::fromLocal8Bit(argv[1]), devices, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
