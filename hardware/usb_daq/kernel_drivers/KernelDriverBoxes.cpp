/*
 * Runs two polled USB boxes whose sub-ports mirror the pins of the hardware. The device number in
 * the shared base class picks the box, and with 0 the start, stop and step return at once. A start
 * opens Device through the installed bus, a step moves values between Device and the pins, and a
 * stop closes it. The steps address sub-ports by index, so they rely on the order in which the
 * constructors add them. Dialog choices travel through row fields, filled in getKonfigData and
 * read back in setKonfigData.
 */
#include "hardware/usb_daq/kernel_drivers/KernelDriverBoxes.h"

#include "hardware/usb_daq/kernel_drivers/IntelHex.h"

#include "core/Clock.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"
#include "core/Translation.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

QString settingsFile(const QString& name)
{
    return resolveFileName(QStringLiteral("Settings/") + name, ExeFolder);
}

}  // namespace

// ---- a box by device number

TUsbBoxInterface::TUsbBoxInterface(QString prefix, QString name)
    : m_prefix(std::move(prefix)), m_name(std::move(name))
{
    Name = m_name;
}

void TUsbBoxInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("Device"), HexWord(BaseAddress));
}

void TUsbBoxInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    // The number is stored in hexadecimal, so device 3 is kept as "0003"; a missing key gives 0,
    // which means no device.
    BaseAddress = HexToWord(ini.readString(section, QStringLiteral("Device"), QStringLiteral("0000")));
    UpdateSubPorts();
}

void TUsbBoxInterface::AddDeviceRow(const QString& itemPrefix)
{
    // "Kein" occupies index 0, so the row's index is the device number itself: index 3 is the item
    // ending in 3.
    QStringList items{Translate(QStringLiteral("Kein"))};
    for (int n = 1; n <= 9; ++n)
        items << itemPrefix + QString::number(n);
    // A number beyond the list shows no item and stays until one is chosen.
    DeviceRow = int(BaseAddress);
    Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Gerät")), DeviceRow, items, 130);
}

void TUsbBoxInterface::TakeDeviceRow()
{
    // A negative index, meaning no item, becomes 0; cast directly, -1 would turn into device
    // number 65535.
    BaseAddress = std::uint16_t(std::max(DeviceRow, 0));
}

// ---- SERAI 8/12 USB

TSeraiUsbSettings SeraiUsbSettings()
{
    TSeraiUsbSettings settings;
    const IniFile ini(settingsFile(QStringLiteral("SERAI812USB.INI")));
    const QString section = QStringLiteral("USB");
    // The struct's own defaults are passed as the fallback text, so a missing key leaves the id
    // unchanged: 0x0547 goes in as "0547" and comes back as 0x0547.
    settings.VendorId = HexToWord(ini.readString(section, QStringLiteral("VendorID"), HexWord(settings.VendorId)));
    settings.ProductId = HexToWord(ini.readString(section, QStringLiteral("ProductID"), HexWord(settings.ProductId)));
    // The index is the firmware variant and must match the choice in FirmwareImage: 0 for port C
    // as inputs, 1 for outputs.
    settings.FirmwareFile[0] = settingsFile(QStringLiteral("SERAI812USB_IN.HEX"));
    settings.FirmwareFile[1] = settingsFile(QStringLiteral("SERAI812USB_OUT.HEX"));
    return settings;
}

TSerai812USBAnalogInPort::TSerai812USBAnalogInPort()
{
    const QString analog = Lang3("Analog ", "Analogue ", "Analogique ");
    for (int n = 0; n < 8; ++n) {
        TPin& pin = AddPin(analog + QString::number(n) + QStringLiteral(" (S1-%1)").arg(n + 1),
                           QStringLiteral("An") + QString::number(n), 0.0L, 4.095L, false);
        // With 4095 steps over 4.095 V, one raw count is one millivolt.
        pin.RawMax = 4095;
    }
    SetIsInput(true);
}

TSerai812USBPortA::TSerai812USBPortA()
{
    Name = QStringLiteral("Port A");
    AddPin(QStringLiteral("Port A-Bit 4 (S2-11)"), QStringLiteral("PA4"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Port A-Bit 5 (S2-12)"), QStringLiteral("PA5"), 0.0L, 5.0L, false);
    SetIsInput(true);
}

TSerai812USBPortB::TSerai812USBPortB()
{
    Name = QStringLiteral("Port B");
    for (int n = 5; n <= 7; ++n)
        AddPin(QStringLiteral("Port B-Bit %1 (S2-%2)").arg(n).arg(n + 1), QStringLiteral("PB%1").arg(n), 0.0L, 5.0L,
               false);
    SetIsInput(true);
}

TSerai812USBPortC::TSerai812USBPortC()
{
    Name = QStringLiteral("Port C");
    for (int n = 0; n < 8; ++n)
        AddPin(QStringLiteral("Port C-Bit %1 (S3-%2)").arg(n).arg(n + 1), QStringLiteral("PC%1").arg(n), 0.0L, 5.0L,
               false);
    SetIsInput(true);
}

TSerai812_USB::TSerai812_USB() : TUsbBoxInterface(QStringLiteral("SER"), QStringLiteral("SERAI 8/12 USB"))
{
    // The order fixes the indexes used in MachEsJetzt and SetPortCOutput: 0 analog, 1 port A, 2
    // port B, 3 port C. The pin list is built once all four exist.
    AddSubPort(std::make_unique<TSerai812USBAnalogInPort>());
    AddSubPort(std::make_unique<TSerai812USBPortA>());
    AddSubPort(std::make_unique<TSerai812USBPortB>());
    AddSubPort(std::make_unique<TSerai812USBPortC>());
    BuildPinList();
}

TSerai812_USB::~TSerai812_USB() = default;

std::optional<QByteArray> TSerai812_USB::FirmwareImage() const
{
    const QString path = SeraiUsbSettings().FirmwareFile[PortCOutput ? 1 : 0];
    const QString shown = QDir::toNativeSeparators(path);
    // Reports the reason and yields the empty result, so each failing check below can return in
    // one statement.
    const auto refuse = [this](const QString& text) {
        showMessage(text, Msg::Icon::Warning, Msg::OkOnly, Name);
        return std::nullopt;
    };
    QFile file(path);
    if (!file.exists())
        return refuse(Lang3("Die Firmware-Datei %1 fehlt; es wird keine Firmware geladen.",
                            "The firmware file %1 is missing; no firmware is downloaded.",
                            "Le fichier de firmware %1 est introuvable ; aucun firmware n'est chargé.")
                          .arg(shown));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return refuse(Lang3("Die Firmware-Datei %1 kann nicht gelesen werden und wird nicht geladen: %2.",
                            "The firmware file %1 cannot be read and is not downloaded: %2.",
                            "Le fichier de firmware %1 ne peut pas être lu et n'est pas chargé : %2.")
                          .arg(shown, FileErrorText(0, path, QIODevice::ReadOnly)));
    QStringList records;
    QTextStream text(&file);
    while (!text.atEnd())
        records << text.readLine();
    TIntelHexResult firmware = ParseIntelHex(records);
    if (!firmware.Image)
        return refuse(Lang3("Die Firmware-Datei %1 ist beschädigt und wird nicht geladen: %2.",
                            "The firmware file %1 is damaged and is not downloaded: %2.",
                            "Le fichier de firmware %1 est endommagé et n'est pas chargé : %2.")
                          .arg(shown, firmware.Error));
    // Image is a member of the local result, not a local itself, so without the move the return
    // would copy it.
    return std::move(firmware.Image);
}

void TSerai812_USB::SetPortCOutput(bool out)
{
    // The flag selects the firmware at the next start, and the sub-port's direction has to agree
    // with it; both are therefore changed here together. The pin list is rebuilt because the
    // direction of eight pins changes.
    PortCOutput = out;
    SubPort(3).SetIsInput(!out);
    BuildPinList();
}

void TSerai812_USB::SimStart()
{
    if (BaseAddress == 0)
        return;
    // Forgets the previous run: -1 equals no port byte, so the first step sends port C even when
    // it is 0, and an empty LastTick lets the first step through at any tick count.
    LastPortC = -1;
    LastTick.reset();
    // The image is read before the bus is asked, so a missing or refused file is reported even
    // without a bus, and no device is opened without a program to load.
    const std::optional<QByteArray> image = FirmwareImage();
    if (image && EzUsbBus()) {
        const TSeraiUsbSettings settings = SeraiUsbSettings();
        Device = EzUsbBus()->Open(settings.VendorId, settings.ProductId, BaseAddress);
    }
    if (Device) {
        // The 8051 must stand still while its program memory is overwritten, or it would execute a
        // half-loaded image; releasing it afterwards starts the new program from its beginning. A
        // device opened above implies that the image is present.
        EzUsbWriteMemory(*Device, kEzUsbCpuControl, 1);
        EzUsbDownload(*Device, *image);
        EzUsbWriteMemory(*Device, kEzUsbCpuControl, 0);
    }
    TIOInterface::SimStart();
}

void TSerai812_USB::SimStop()
{
    if (BaseAddress == 0)
        return;
    TIOInterface::SimStop();
    if (Device)
        EzUsbWriteMemory(*Device, kEzUsbCpuControl, 1);
    Device.reset();
}

void TSerai812_USB::MachEsJetzt()
{
    if (BaseAddress == 0 || !Device)
        return;
    const std::uint32_t tick = Clock::instance().tickCount();
    // The simulation may step several times within one tick; the repeated calls return here
    // without USB traffic.
    if (LastTick == tick)
        return;
    LastTick = tick;
    // A read that fails leaves its pins as they are.
    if (EzUsbReadMemory(*Device, kAnalogData, std::span<std::uint8_t>(Buffer.data(), 16)) == 16) {
        TIOPort& analog = SubPort(0);
        // Two bytes make one value, the first weighing 16: 0xFF and 0x0F give 255 * 16 + 15 =
        // 4095, the full scale.
        for (int n = 0; n < 8; ++n)
            analog.Pin(n).RawToValue(std::uint16_t(Buffer[size_t(2 * n)] * 16 + Buffer[size_t(2 * n + 1)]));
    }
    // One transfer fetches ports A, B and C as bytes 0, 1 and 2. Its failure is only remembered
    // for now, because port C as an output can still be written.
    const bool pinsRead = EzUsbReadMemory(*Device, kPortPins, std::span<std::uint8_t>(Buffer.data(), 3)) == 3;
    TIOPort& portC = SubPort(3);
    if (PortCOutput) {
        // The masked value lies in 0..255, so it can never be mistaken for the -1 that marks
        // nothing sent yet.
        const auto v = std::int16_t(portC.GetBits16() & 0xFF);
        if (v != LastPortC) {
            EzUsbWriteMemory(*Device, kPortCByte, std::uint8_t(v));
            LastPortC = v;
        }
    } else if (pinsRead) {
        portC.SetBits16(Buffer[2]);
    }
    if (!pinsRead)
        return;
    TIOPort& portA = SubPort(1);
    portA.Pin(0).SetBool(Buffer[0] & 0x10);
    portA.Pin(1).SetBool(Buffer[0] & 0x20);
    TIOPort& portB = SubPort(2);
    // Pin n is bit 5 + n of the port byte: the mask is 0x20 for PB5, 0x40 for PB6 and 0x80 for
    // PB7.
    for (int n = 0; n < 3; ++n)
        portB.Pin(n).SetBool(Buffer[1] & (0x20 << n));
}

void TSerai812_USB::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (!Dialog)
        return;
    // The row fields must hold the present state before the rows are added, since the combos show
    // it from them.
    PortCRow = PortCOutput ? 1 : 0;
    AddDeviceRow(QStringLiteral("SERAI USB #"));
    Dialog->PropScrollbox.AddComboRow(
        QStringLiteral("Port C"), PortCRow,
        {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))}, 130);
}

void TSerai812_USB::setKonfigData()
{
    TakeDeviceRow();
    SetPortCOutput(PortCRow == 1);
    TIOInterface::setKonfigData();
}

void TSerai812_USB::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeBoolean(PortCOutput);
}

void TSerai812_USB::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    // Goes through the setter rather than the field, so that the direction of port C and the pin
    // list follow the loaded value. The flag must be read directly after the inherited record, as
    // it was written.
    SetPortCOutput(reader.readBoolean());
}


// ---- CompuLAB USB

TCompulabUSBAnalogInPort::TCompulabUSBAnalogInPort()
{
    const QString analog = Lang3("Analog ", "Analogue ", "Analogique ");
    for (const char* pin : {"A", "B", "C"})
        AddPin(analog + QLatin1String(pin), QLatin1String(pin), 0.0L, 5.0L, false);
    SetIsInput(true);
}

TCompulab_USB::TCompulab_USB() : TUsbBoxInterface(QStringLiteral("CLAB"), QStringLiteral("CompuLAB USB"))
{
    // The step relies on this order: index 0 outputs, 1 digital inputs, 2 the analog pins A, B and
    // C.
    AddSubPort(std::make_unique<TDOutPort>()).Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    AddSubPort(std::make_unique<TDInPort>()).Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    AddSubPort(std::make_unique<TCompulabUSBAnalogInPort>());
    BuildPinList();
}

TCompulab_USB::~TCompulab_USB() = default;

void TCompulab_USB::selectGroup(std::uint8_t group)
{
    // The group is remembered even without a device, because the next exchange is interpreted by
    // it. The driver's answer to the selection is not used.
    Group = group;
    std::array<std::uint8_t, 8> answer{};
    if (Device)
        Device->Control(kGroupSelect, {0x17, 0x34, group, 0}, answer);
}

void TCompulab_USB::SimStart()
{
    if (BaseAddress == 0)
        return;
    Group = kGroupABC;
    if (CompulabBus())
        Device = CompulabBus()->Open(BaseAddress);
    TIOInterface::SimStart();
    // Selected before the first step, so that the first exchange already carries the group that
    // Group names.
    selectGroup(kGroupABC);
}

void TCompulab_USB::SimStop()
{
    if (BaseAddress == 0)
        return;
    TIOInterface::SimStop();
    Device.reset();
}

void TCompulab_USB::MachEsJetzt()
{
    TIOPort& outputs = SubPort(0);
    if (BaseAddress == 0 || !Device || outputs.Busy)
        return;
    // Device is tested again after the wait, since a stop in the meantime would have reset it. A
    // step arriving while the output port is busy has already been turned away above.
    outputs.Wait(5);
    if (!Device)
        return;
    std::array<std::uint8_t, 8> a{};
    Device->Control(kExchange, {0x06, std::uint8_t(outputs.GetBits16() & 0xFF), 0, 0}, a);
    TIOPort& inputs = SubPort(1);
    // Inputs switched to analog are skipped; their pins take voltages further down, which a logic
    // level would overwrite.
    for (int n = 0; n < 8; ++n)
        if (!(n < 4 ? AnalogLow : AnalogHigh))
            inputs.Pin(n).SetBool(a[1] & (1 << n));
    const int raw[4] = {(a[4] & 0x0F) + 4 * a[2], a[4] / 15 + 4 * a[3], (a[7] & 0x0F) + 4 * a[5],
                        a[7] / 15 + 4 * a[6]};
    // Scales 0..1023 to 0..5 V, so a raw value of 341 gives about 1.667 V.
    const auto volts = [&](int i) { return Extended(raw[i]) / 1023 * 5; };
    // The answer belongs to the group selected in an earlier step, so its values are stored first
    // and the next group is selected afterwards. With both halves analog the cycle is A/B/C, low,
    // high, and each group is refreshed every third step; with only the high half it alternates
    // between A/B/C and high. With neither, A/B/C stays selected and nothing more is sent.
    switch (Group) {
    case kGroupABC:
        // This group fills three pins; the fourth value is left unused.
        for (int i = 0; i < 3; ++i)
            SubPort(2).Pin(i).SetValue(volts(i));
        if (AnalogLow)
            selectGroup(kGroupLow);
        else if (AnalogHigh)
            selectGroup(kGroupHigh);
        break;
    case kGroupLow:
        for (int i = 0; i < 4; ++i)
            inputs.Pin(i).SetValue(volts(i));
        selectGroup(AnalogHigh ? kGroupHigh : kGroupABC);
        break;
    case kGroupHigh:
        for (int i = 0; i < 4; ++i)
            inputs.Pin(4 + i).SetValue(volts(i));
        selectGroup(kGroupABC);
        break;
    default:
        break;
    }
}

void TCompulab_USB::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (!Dialog)
        return;
    LowRow = AnalogLow ? 1 : 0;
    HighRow = AnalogHigh ? 1 : 0;
    const QStringList modes{Translate(QStringLiteral("Digital")), Translate(QStringLiteral("Analog"))};
    AddDeviceRow(QStringLiteral("CompuLAB USB #"));
    Dialog->PropScrollbox.AddCaptionRow(Translate(QStringLiteral("Modus")));
    Dialog->PropScrollbox.AddComboRow(QStringLiteral("DI0 .. DI3"), LowRow, modes, 130);
    Dialog->PropScrollbox.AddComboRow(QStringLiteral("DI4 .. DI7"), HighRow, modes, 130);
}

void TCompulab_USB::setKonfigData()
{
    TakeDeviceRow();
    AnalogLow = LowRow == 1;
    AnalogHigh = HighRow == 1;
    TIOInterface::setKonfigData();
}

void TCompulab_USB::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeBoolean(AnalogLow);
    writer.writeBoolean(AnalogHigh);
}

void TCompulab_USB::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    // The two flags carry no names in the stream, so they must be read in the order they were
    // written.
    AnalogLow = reader.readBoolean();
    AnalogHigh = reader.readBoolean();
}
