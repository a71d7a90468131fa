/*
 * Moves pin values between the simulation and a memory area that the maker's library exchanges
 * with the device. SimStart opens the chosen device, starts the area and lets UpdateSubPorts copy
 * its address into every sub-port; from then on a step is plain byte access at fixed offsets.
 * SimStop clears the address again, so each port tests its own pointer before it touches the area.
 * The library is looked for in the constructor, when the settings are opened and again at each run
 * start.
 */
#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <cmath>

namespace {

// Loads the library; true when it has every entry point the driver calls
// (under either name of the two that have two).
bool LoadForRobo()
{
    TFTLibLibrary& lib = FTLibLibrary();
    return LoadWith(lib, lib.InitFtLib, lib.InitFtUsbDeviceList, lib.GetNumFtUsbDevice, lib.GetFtUsbDeviceHandle,
                    lib.OpenFtUsbDevice, lib.CloseFtDevice, lib.StartFtTransferArea, lib.StopFtTransferArea,
                    lib.GetFtTransferAreaAddress, lib.SetDistanceSensorMode, lib.GetFtLongNameStrg);
}

// max is the top of the pin's value range, not of the raw range, which is 0..1023 for all sixteen
// pins.
struct AnalogPin {
    const char* name;
    const char* description;
    int max;
};

// The order is binding: entry i is read from byte 16 + 2 * i, the offset shown in its description.
// AZ is entry 4, so it sits at 16 + 8 = 24 = 0x18.
constexpr AnalogPin kAnalogPins[16] = {
    {"AX", "AX (0x10)", 1023},        {"AY", "AY (0x12)", 1023},        {"A1", "A1 (0x14)", 10},
    {"A2", "A2 (0x16)", 10},          {"AZ", "AZ (0x18)", 10},          {"AV", "AV (0x1A)", 10},
    {"D1", "D1 (0x1C)", 10},          {"D2", "D2 (0x1E)", 10},          {"AXE1", "AX (Ext1) (0x20)", 1023},
    {"AXE2", "AX (Ext2) (0x22)", 1023}, {"AXE3", "AX (Ext3) (0x24)", 1023}, {"DS1", "DS1 (0x26)", 1023},
    {"DS2", "DS2 (0x28)", 1023},      {"Res1", "Res1 (0x2A)", 1023},    {"Res2", "Res2 (0x2C)", 1023},
    {"Res3", "Res3 (0x2E)", 1023},
};

std::uint16_t Word(const std::uint8_t* area, int offset)
{
    // Reading two single bytes needs no alignment and does not depend on the byte order of the
    // host: 0x34 followed by 0x12 gives 0x1234.
    return std::uint16_t(area[offset] | area[offset + 1] << 8);
}

// Names like "ROBO Ext.1: " + the base name for the extension groups.
QString GroupName(int group, const QString& base)
{
    // Group 0 keeps the plain name; group 2 of the inputs becomes "ROBO Ext.2: E17..E24".
    return group == 0 ? base : QStringLiteral("ROBO Ext.%1: ").arg(group) + base;
}

}  // namespace

// ------------------------------------------------------------ ports

TRoboInterfaceDINPort::TRoboInterfaceDINPort(int group) : Offset(group)
{
    Name = GroupName(group, QStringLiteral("E%1..E%2").arg(8 * group + 1).arg(8 * group + 8));
    for (int n = 8 * group + 1; n <= 8 * group + 8; ++n)
        AddPin(QStringLiteral("E%1").arg(n), QStringLiteral("E%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TRoboInterfaceDINPort::MachEsJetzt()
{
    if (TransferArea)
        SetBits16(TransferArea[Offset]);
}

TRoboInterfaceDOUTPort::TRoboInterfaceDOUTPort(int group) : Offset(kRoboOutputFirst + group)
{
    // Eight outputs make four motors, so group 1 is O9..O16 and M5-M8, and its byte is 64 + 1 =
    // 65.
    Name = GroupName(group, QStringLiteral("O%1..O%2 (M%3-M%4)")
                                .arg(8 * group + 1)
                                .arg(8 * group + 8)
                                .arg(4 * group + 1)
                                .arg(4 * group + 4));
    for (int n = 8 * group + 1; n <= 8 * group + 8; ++n)
        AddPin(QStringLiteral("O%1").arg(n), QStringLiteral("O%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TRoboInterfaceDOUTPort::MachEsJetzt()
{
    // The cast keeps the eight bits of this group. The byte is written without comparing it first,
    // since this is only a memory access.
    if (TransferArea)
        TransferArea[Offset] = std::uint8_t(GetBits16());
}

TRoboInterfaceAINPort::TRoboInterfaceAINPort()
{
    Name = QStringLiteral("A1,A2, AY, AY, ...");
    for (const AnalogPin& p : kAnalogPins) {
        TPin& pin = AddPin(QString::fromLatin1(p.description), QString::fromLatin1(p.name), 0.0L, p.max, true);
        // Raw 1023 stands for the pin's own maximum: 10 for A1, but 1023 for AX, where both ranges
        // coincide.
        pin.RawMin = 0;
        pin.RawMax = 1023;
    }
    SetIsInput(true);
}

void TRoboInterfaceAINPort::MachEsJetzt()
{
    if (!TransferArea)
        return;
    // Pin i must be entry i of kAnalogPins. The last word takes bytes 46 and 47, just below the
    // timers at 48.
    for (int i = 0; i < 16; ++i)
        Pin(i).RawToValue(Word(TransferArea, kRoboAnalogFirst + 2 * i));
}

TRoboInterfaceRFPort::TRoboInterfaceRFPort()
{
    Name = QStringLiteral("IR Control");
    for (const char* n : {"T0", "T1", "T2", "T3", "C"})
        AddPin(QString::fromLatin1(n), QString::fromLatin1(n), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TRoboInterfaceRFPort::MachEsJetzt()
{
    // The mask keeps the five bits that have a pin and drops bits 5 to 7.
    if (TransferArea)
        SetBits16(TransferArea[kRoboIrByte] & 0x1F);
}

std::uint8_t RoboPwmByte(Extended value)
{
    double v = double(value);
    // Quiet comparisons: a value that is not a number raises no flag.
    if (!std::isgreaterequal(v, 0.0))
        v = 0.0;
    else if (std::isgreater(v, 100.0))
        v = 100.0;
    // In the default rounding mode 50 gives 3.5 and becomes 4, while 100 gives 7. The negated test
    // above also catches a value that is not a number, whose conversion to an integer would be
    // undefined.
    return std::uint8_t(std::nearbyint(v * 7.0 / 100.0));
}

TRoboInterfacePWMPort1::TRoboInterfacePWMPort1()
{
    Name = QStringLiteral("PWM");
    for (int n = 1; n <= 32; ++n)
        AddPin(QStringLiteral("PW%1").arg(n), QStringLiteral("PW%1").arg(n), 0.0L, 100.0L, false);
    SetIsInput(false);
}

void TRoboInterfacePWMPort1::MachEsJetzt()
{
    if (!TransferArea)
        return;
    for (int i = 0; i < 32; ++i)
        TransferArea[kRoboPwmFirst + i] = RoboPwmByte(Pin(i).Value);
}

TRoboInterfaceTimerPort::TRoboInterfaceTimerPort()
{
    Name = QStringLiteral("Timer");
    const char* names[6] = {"1ms", "10ms", "100ms", "1s", "10s", "1m"};
    const char* descriptions[6] = {"Timer 1ms inc.", "Timer 10ms inc.", "Timer 100ms inc.",
                                   "Timer 1s inc.",  "Timer 10s inc.",  "Timer 1min inc."};
    for (int i = 0; i < 6; ++i)
        AddPin(QString::fromLatin1(descriptions[i]), QString::fromLatin1(names[i]), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TRoboInterfaceTimerPort::MachEsJetzt()
{
    if (!TransferArea)
        return;
    // SetValue takes the count as it is, without the raw scaling of the analog port. The last pin,
    // 1m, reads bytes 58 and 59.
    for (int i = 0; i < 6; ++i)
        Pin(i).SetValue(Word(TransferArea, kRoboTimerFirst + 2 * i));
}

// ------------------------------------------------------------ interface

TRoboInterface::TRoboInterface()
{
    // The answer is ignored: the interface can be built without the library, and CheckLibrary
    // reports the lack later.
    LoadForRobo();
    Name = QStringLiteral("ROBO Interface");
    for (int g = 0; g < 4; ++g)
        AddSubPort(std::make_unique<TRoboInterfaceDINPort>(g));
    for (int g = 0; g < 4; ++g)
        AddSubPort(std::make_unique<TRoboInterfaceDOUTPort>(g));
    AddSubPort(std::make_unique<TRoboInterfaceAINPort>());
    AddSubPort(std::make_unique<TRoboInterfaceRFPort>());
    AddSubPort(std::make_unique<TRoboInterfacePWMPort1>());
    AddSubPort(std::make_unique<TRoboInterfaceTimerPort>());
    BuildPinList();
    BaseAddress = 0;
    // Comes after the last AddSubPort, because it walks the sub-ports that exist at that moment.
    UpdateSubPorts();
}

bool TRoboInterface::CheckLibrary()
{
    return ReportMissingLibrary(LoadForRobo(), Name);
}

void TRoboInterface::MachEsJetzt()
{
    // A run goes on even when the device could not be opened; this test then keeps all sub-ports
    // idle.
    if (!Opened)
        return;
    // The library fills the whole transfer area in one transfer with the
    // device: every reading of the step arrived at one time.
    const TTransferStamp transfer;
    TDeviceNumberInterface::MachEsJetzt();
}

void TRoboInterface::getKonfigData()
{
    TDeviceNumberInterface::getKonfigData();
    const bool loaded = CheckLibrary();
    const TFTLibLibrary& lib = FTLibLibrary();
    if (loaded) {
        lib.InitFtLib();
        lib.InitFtUsbDeviceList();
    }
    // Filled only while empty. The index in the list is the value of BaseAddress, so "none" has to
    // stay entry 0.
    if (Devices.isEmpty()) {
        Devices << Translate(QStringLiteral("Kein"));
        if (loaded) {
            const std::uint32_t count = lib.GetNumFtUsbDevice();
            for (std::uint32_t i = 1; i <= count; ++i) {
                // The library counts devices from 0 and the list from 1: entry 2 is library index
                // 1. A null name leaves just the number.
                const char* name = lib.GetFtLongNameStrg(lib.GetFtUsbDeviceHandle(std::uint8_t(i - 1)));
                Devices << QStringLiteral("Interface #%1-").arg(i) + QString::fromLocal8Bit(name ? name : "");
            }
        }
    }
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Gerät")), BaseAddressEdit, Devices, 250);
}

int TRoboInterface::Configure()
{
    // getKonfigData warned already.
    if (!LoadForRobo())
        return mrCancel;
    return TDeviceNumberInterface::Configure();
}

void TRoboInterface::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    TDeviceNumberInterface::setKonfigData();
    BuildPinList();
    UpdateSubPorts();
}

void TRoboInterface::UpdateSubPorts()
{
    TDeviceNumberInterface::UpdateSubPorts();
    // The cast is unchecked, so every sub-port added to this interface must derive from
    // TRoboInterfacePort. Passing on a null address switches the ports off.
    for (const auto& s : SubPorts)
        static_cast<TRoboInterfacePort&>(*s).TransferArea = TransferArea;
}

void TRoboInterface::SimStart()
{
    // Cleared first, so that each early return below leaves the steps disabled.
    Opened = false;
    if (!CheckLibrary())
        return;
    const TFTLibLibrary& lib = FTLibLibrary();
    lib.InitFtLib();
    lib.InitFtUsbDeviceList();
    // Choice 0 asks for index 255, which no device has.
    DeviceHandle = lib.GetFtUsbDeviceHandle(std::uint8_t(std::uint8_t(BaseAddress) - 1));
    // Only the answer 0 counts as opened. On any other answer neither the transfer area nor the
    // base class is started.
    Opened = lib.OpenFtUsbDevice(DeviceHandle) == 0;
    if (!Opened)
        return;
    lib.SetDistanceSensorMode(DeviceHandle, 1, 20, 20, 500, 500, 2, 2);
    lib.StartFtTransferArea(DeviceHandle, nullptr);
    // The address is taken after the area has been started, and UpdateSubPorts below must follow,
    // since the ports work on their own copies of the pointer.
    TransferArea = lib.GetFtTransferAreaAddress(DeviceHandle);
    TDeviceNumberInterface::SimStart();
    UpdateSubPorts();
}

void TRoboInterface::SimStop()
{
    // The base class stops first, while the device is still open and the area still valid.
    TDeviceNumberInterface::SimStop();
    const TFTLibLibrary& lib = FTLibLibrary();
    // Closes only what SimStart opened; a second stop finds Opened false and leaves the library
    // alone.
    if (Opened && lib.IsLoaded()) {
        lib.StopFtTransferArea(DeviceHandle);
        lib.CloseFtDevice(DeviceHandle);
    }
    // The area belongs to the library once it is stopped.
    Opened = false;
    TransferArea = nullptr;
    UpdateSubPorts();
}

QString TRoboInterface::Praefix() const
{
    return QStringLiteral("ROBO Interface-");
}

QString TRoboInterface::BiboName() const
{
    return QStringLiteral("fischertechnik\rROBO Interface");
}

QString TRoboInterface::Beschriftung() const
{
    return QStringLiteral("ROBO Interface (93293)");
}

QStringList TRoboInterface::DataFiles() const
{
    // Keeps the first file found at most; an empty list stays empty.
    return VendorFilesBesideProgram(VendorFile::FTLib).mid(0, 1);
}
