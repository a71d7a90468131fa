/*
 * Drives the device through the iowkit library, with all transfer done by the interface and none
 * by its ports. The constructor builds the ports, SimStart takes the handle and product id and
 * sets Ready, and MachEsJetzt then packs the output ports into a report, writes it if it changed
 * and spreads the input value over the input ports. Ready gates that step and SimStop clears it.
 * The step relies on the order in which the constructor adds the ports.
 */
#include "hardware/usb_daq/vendor_libraries/IOWarrior.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <array>

namespace {

// The outputs are the first four sub-ports, the inputs the next four.
constexpr int kInputPorts = 4;

// Loads the library; true when it has every entry point the driver calls
// once the binding opened the device.
bool LoadForWarrior()
{
    TIowKitLibrary& lib = IowKitLibrary();
    return LoadWith(lib, lib.IowKitGetNumDevs, lib.IowKitGetDeviceHandle, lib.IowKitGetProductId, lib.IowKitWrite,
                    lib.IowKitReadImmediate);
}

}  // namespace

// ------------------------------------------------------------ port

void TWarriorDIOPort::BuildPins(int port)
{
    ClearPins();
    const QString p = QString::number(port);
    // The names depend on IsInput, so the direction has to be set before this method is called, as
    // the constructor does.
    Name = QStringLiteral("Port ") + p + (IsInput ? QStringLiteral(" (Read)") : QStringLiteral(" (Write)"));
    const QString prefix = (IsInput ? QStringLiteral("R") : QStringLiteral("W")) + p + QLatin1Char('.');
    for (int k = 0; k < 8; ++k)
        AddPin(QStringLiteral("Port %1 Bit %2").arg(port).arg(k), prefix + QString::number(k), 0.0L, 5.0L, false);
    SetIsInput(IsInput);
}

// ------------------------------------------------------------ interface

TWarrior::TWarrior()
{
    LoadForWarrior();
    Name = QStringLiteral("IO-Warrior 24/40");
    // Outputs come first and inputs second because MachEsJetzt finds them by index: sub-ports 0..3
    // are written and 4..7 are read.
    for (const bool input : {false, true}) {
        for (int p = 0; p < kInputPorts; ++p) {
            auto& port = AddSubPort(std::make_unique<TWarriorDIOPort>());
            port.SetIsInput(input);
            port.BuildPins(p);
        }
    }
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TWarrior::CheckLibrary()
{
    return ReportMissingLibrary(LoadForWarrior(), Name);
}

void TWarrior::getKonfigData()
{
    TDeviceNumberInterface::getKonfigData();
    // The index in this list is the device number, with 0 for none. Without the library the list
    // still holds that first item, so it is not empty and the warning does not come again at the
    // next opening.
    if (Devices.isEmpty()) {
        Devices << Translate(QStringLiteral("Kein"));
        if (CheckLibrary()) {
            const unsigned long count = IowKitLibrary().IowKitGetNumDevs();
            for (unsigned long n = 1; n <= count; ++n)
                Devices << QStringLiteral("IO-Warrior #%1").arg(n);
        }
    }
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Gerät")), BaseAddressEdit, Devices, 130);
}

void TWarrior::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    TDeviceNumberInterface::setKonfigData();
    BuildPinList();
    UpdateSubPorts();
}

void TWarrior::SimStart()
{
    Ready = false;
    if (!CheckLibrary())
        return;
    const TIowKitLibrary& lib = IowKitLibrary();
    DeviceHandle = lib.IowKitGetDeviceHandle(BaseAddress);
    ProductId = std::uint32_t(lib.IowKitGetProductId(DeviceHandle));
    // The packed output value is never negative, so -1 differs from it and the first step writes
    // even when all outputs are low.
    LastWritten = -1;
    TDeviceNumberInterface::SimStart();
    UpdateSubPorts();
    Ready = true;
}

void TWarrior::SimStop()
{
    Ready = false;
    TDeviceNumberInterface::SimStop();
}

void TWarrior::MachEsJetzt()
{
    const TIowKitLibrary& lib = IowKitLibrary();
    if (Busy || !Ready || !lib.IsLoaded())
        return;
    // Report: byte 0 (the report id) 0, then the output ports' bytes.
    std::array<char, 5> report{};
    std::int64_t v = 0;
    for (int k = 0; k < kInputPorts; ++k) {
        const std::uint8_t p = std::uint8_t(SubPort(k).GetBits16());
        report[size_t(k) + 1] = char(p);
        // Port 0 takes the lowest byte: port 0 = 0x01 and port 1 = 0x02 with the others 0 give v =
        // 0x0201.
        v |= std::int64_t(p) << (8 * k);
    }
    // The IO-Warrior 40 takes all four output bytes, the 24 its two ports.
    if (ProductId == kIoWarrior40 && v != LastWritten) {
        lib.IowKitWrite(DeviceHandle, 0, report.data(), 5);
        LastWritten = v;
    } else if (ProductId == kIoWarrior24 && (v & 0xFFFF) != LastWritten) {
        // Only the low 16 bits count here, so a change on ports 2 and 3 causes no write. The
        // length 3 is the report id and two bytes.
        lib.IowKitWrite(DeviceHandle, 0, report.data(), 3);
        LastWritten = v & 0xFFFF;
    }
    // The library writes a whole DWORD (unsigned long); its low four bytes
    // are the input ports. No new report: the inputs keep their values.
    unsigned long read = LastRead;
    if (lib.IowKitReadImmediate(DeviceHandle, &read)) {
        LastRead = std::uint32_t(read);
        for (int k = 0; k < kInputPorts; ++k)
            SubPort(kInputPorts + k).SetBits16(std::uint16_t((read >> (8 * k)) & 0xFF));
    }
    Wait(10);
}

QString TWarrior::Praefix() const
{
    return QStringLiteral("IOW-");
}

QString TWarrior::BiboName() const
{
    return QStringLiteral("IO-Warrior 24/40");
}

QString TWarrior::Beschriftung() const
{
    return QStringLiteral("IO-Warrior");
}

QStringList TWarrior::DataFiles() const
{
    return VendorFilesBesideProgram(VendorFile::IowKit).mid(0, 1);
}
