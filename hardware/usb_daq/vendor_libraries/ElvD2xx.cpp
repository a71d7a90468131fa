/*
 * Drives two USB boxes through D2XX-style libraries, one short step at a time from MachEsJetzt.
 * For both, the settings build a device list whose entry 0 means none, SimStart opens the chosen
 * box and sets up its serial line, and SimStop closes it. TUAD8 alternates request and reply for
 * one channel after another, with WaitingForReply, Reply and Channel carrying the state between
 * steps. TUIO88 hands its handle to two ports and runs them in turn. Its ports ask it through
 * CanCallBox before they touch the box, so m_open has to follow each opening and closing.
 */
#include "hardware/usb_daq/vendor_libraries/ElvD2xx.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEscape = 0x05;

// D2XX's flags and masks.
constexpr std::uint32_t kListNumberOnly = 0x80000000;
// D2XX combines its list-by-index flag, 0x40000000, with 1 for the serial number or 2 for the
// description.
constexpr std::uint32_t kListSerialByIndex = 0x40000001;
constexpr std::uint32_t kListDescriptionByIndex = 0x40000002;
constexpr std::uint32_t kOpenBySerialNumber = 1;
constexpr std::uint32_t kPurgeRx = 1;
constexpr std::uint32_t kPurgeTx = 2;
// 8 data bits, one stop bit, even parity.
constexpr std::uint8_t kBits8 = 8;
constexpr std::uint8_t kStopBits1 = 0;
constexpr std::uint8_t kParityEven = 2;

// A text a listing call writes: D2XX's buffers hold 64 characters; room
// for more, and always terminated.
using TextBuffer = std::array<char, 256>;

QString textOf(const TextBuffer& buffer)
{
    // Looks at no more than 255 of the 256 characters, so a buffer filled to its end is not read
    // past.
    return QString::fromLatin1(buffer.data(), int(qstrnlen(buffer.data(), buffer.size() - 1)));
}

// The UAD 8 library with every entry point the driver calls, loaded
// silently.
bool loadFtd2xx()
{
    TFTD2XXLibrary& l = FTD2XXLibrary();
    return LoadWith(l, l.FT_Open, l.FT_Close, l.FT_SetBaudRate, l.FT_SetDataCharacteristics, l.FT_Write, l.FT_Read,
                    l.FT_GetQueueStatus, l.FT_ListDevices);
}

bool loadUio88()
{
    TUIO88Library& l = UIO88Library();
    return LoadWith(l, l.FT_OpenEx, l.FT_Close, l.FT_SetBaudRate, l.FT_SetDataCharacteristics, l.FT_SetFlowControl,
                    l.FT_SetTimeouts, l.FT_Write, l.FT_Read, l.FT_Purge, l.FT_ListDevices, l.FT_ListDevicesByIndex,
                    l.FT_SetChars);
}

// Both descriptions are compared in full with what the device reports, so changing a single
// character here hides the box.
const QString kUad8Description = QStringLiteral("ELV USB-AD-Wandler");
const QString kUio88Description = QStringLiteral("ELV USB-I/O-Interface");

// Lists the D2XX devices and calls found(index) for each one described as
// a UAD 8, until it answers false.
template <class Found>
void listUad8(Found found)
{
    TFTD2XXLibrary& l = FTD2XXLibrary();
    std::uint32_t count = 0;
    l.FT_ListDevices(&count, nullptr, kListNumberOnly);
    for (std::uint32_t index = 0; index < count; ++index) {
        // Fresh and zeroed for each device, so a listing call that writes nothing cannot match
        // through the previous device's text.
        TextBuffer description{};
        // With this flag D2XX takes the first argument as the index itself and not as an address,
        // hence the cast.
        l.FT_ListDevices(reinterpret_cast<void*>(std::uintptr_t(index)), description.data(), kListDescriptionByIndex);
        // Other D2XX devices are skipped but still counted by index: with boxes at indexes 1 and
        // 3, found gets 1 and then 3.
        if (textOf(description) == kUad8Description && !found(index))
            return;
    }
}

// The device row over the list; a device not listed now keeps its number
// until another is chosen.
void addDeviceRow(TIOInterface& iface, const QStringList& devices)
{
    // The row edits BaseAddressEdit as a position in the list, which is why the callers put the
    // none entry first.
    if (iface.Dialog)
        iface.Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Gerät")), iface.BaseAddressEdit, devices,
                                                130);
}

} // namespace

// ------------------------------------------------------------ ELV-UAD 8

TUAD8AINPort::TUAD8AINPort()
{
    Name = QStringLiteral("ELV-UAD 8");
    // Pin order is channel order: StoreReading puts channel n on pin n - 1.
    for (int n = 0; n < 8; ++n)
        AddPin(QStringLiteral("AD %1").arg(n), QStringLiteral("AD%1").arg(n), 0.0L, 2.5L, false);
    SetIsInput(true);
}

TUAD8::TUAD8()
{
    // The result is ignored here, because CheckLibrary tries again and reports a failure.
    loadFtd2xx();
    Name = QStringLiteral("ELV-UAD 8");
    m_input = &AddSubPort(std::make_unique<TUAD8AINPort>());
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TUAD8::CheckLibrary() const
{
    return ReportMissingLibrary(loadFtd2xx(), Name);
}

void TUAD8::getKonfigData()
{
    TDeviceNumberInterface::getKonfigData();
    const bool present = CheckLibrary();
    if (!m_devicesListed) {
        m_devicesListed = true;
        Devices = QStringList{Translate(QStringLiteral("Kein"))};
        if (present)
            listUad8([this](std::uint32_t index) {
                // The label counts all D2XX devices, but the chosen entry counts boxes: a single
                // box at index 2 is shown as #3 and yet gives BaseAddress 1, the number
                // OpenConverter works with.
                Devices << QStringLiteral("ELV-UAD 8 #%1").arg(index + 1);
                return true;
            });
    }
    addDeviceRow(*this, Devices);
}

void TUAD8::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    TDeviceNumberInterface::setKonfigData();
    BuildPinList();
    UpdateSubPorts();
}

void TUAD8::OpenConverter()
{
    if (BaseAddress == 0)
        return;
    int found = 0;
    listUad8([this, &found](std::uint32_t index) {
        // With BaseAddress 2 the first box gives 1 < 2 and the search goes on; the second is
        // opened, and false ends the listing. With fewer boxes than that nothing is opened, and
        // Opened keeps the false that SimStart gave it.
        if (++found < BaseAddress)
            return true;
        DeviceHandle = nullptr;
        Opened = FTD2XXLibrary().FT_Open(std::int32_t(index), &DeviceHandle) == 0 && DeviceHandle != nullptr;
        return false;
    });
}

void TUAD8::SimStart()
{
    // Cleared before the library check, because MachEsJetzt relies on it to stay idle in a run
    // that opened nothing.
    Opened = false;
    if (!CheckLibrary())
        return;
    OpenConverter();
    // Drops what the last run left behind, so the cycle begins with a request for channel 1, which
    // is pin AD0.
    WaitingForReply = false;
    Reply.clear();
    Channel = 1;
    TDeviceNumberInterface::SimStart();
    UpdateSubPorts();
    if (!Opened)
        return;
    TFTD2XXLibrary& l = FTD2XXLibrary();
    // The line settings have to be in place before the start command is sent over that line.
    l.FT_SetBaudRate(DeviceHandle, 38400);
    l.FT_SetDataCharacteristics(DeviceHandle, kBits8, kStopBits1, kParityEven);
    char start[] = {kStx, 0x6B, 0x2F, kEtx};
    std::uint32_t written = 0;
    l.FT_Write(DeviceHandle, start, sizeof start, &written);
}

void TUAD8::MachEsJetzt()
{
    if (!FTD2XXLibrary().IsLoaded() || !Opened)
        return;
    if (WaitingForReply)
        ReceiveReply();
    else
        RequestChannel();
}

void TUAD8::RequestChannel()
{
    // Channels 1 to 8 become the characters '1' to '8', 0x31 to 0x38.
    char request[] = {kStx, char(0x30 + Channel), kEtx};
    std::uint32_t written = 0;
    FTD2XXLibrary().FT_Write(DeviceHandle, request, sizeof request, &written);
    WaitingForReply = true;
}

void TUAD8::ReceiveReply()
{
    TFTD2XXLibrary& l = FTD2XXLibrary();
    std::uint32_t waiting = 0;
    // Asking for the queued amount first keeps FT_Read from waiting for bytes that have not
    // arrived. Beyond 90 bytes the rest stays queued.
    l.FT_GetQueueStatus(DeviceHandle, &waiting);
    std::array<char, 90> buffer{};
    const std::uint32_t wanted = std::min<std::uint32_t>(waiting, buffer.size());
    std::uint32_t got = 0;
    l.FT_Read(DeviceHandle, buffer.data(), wanted, &got);
    got = std::min(got, wanted);
    if (got == 0)
        return;
    WaitingForReply = false;
    // Zero bytes are dropped before the frame is measured, so they cannot shift the positions
    // tested below.
    for (std::uint32_t i = 0; i < got; ++i)
        if (buffer[i] != 0)
            Reply.append(buffer[i]);
    // Shorter: kept, and the next step asks for the same channel again.
    if (Reply.size() < 6)
        return;
    // A well-formed frame has STX at position 0, the digits at 1 to 4 and its first ETX at 5.
    if (Reply.at(0) == kStx && Reply.indexOf(kEtx) == 5)
        StoreReading();
    Reply.clear();
    // Channel 1 gives 2 and so on; 8 gives 8 % 8 + 1 = 1.
    Channel = Channel % 8 + 1;
}

void TUAD8::StoreReading()
{
    int millivolts = 0;
    for (int i = 1; i <= 4; ++i) {
        const char c = Reply.at(i);
        if (c < '0' || c > '9')
            return;
        millivolts = millivolts * 10 + (c - '0');
    }
    // The characters 1234 set the pin to 1.234. Channel is still the one that was asked for,
    // because ReceiveReply moves it on only after this call. The early return above leaves the pin
    // at its last value.
    m_input->Pin(Channel - 1).SetValue(Extended(millivolts) / 1000.0L);
}

void TUAD8::SimStop()
{
    TDeviceNumberInterface::SimStop();
    if (CheckLibrary() && Opened)
        FTD2XXLibrary().FT_Close(DeviceHandle);
    Opened = false;
}

QString TUAD8::Praefix() const
{
    return QStringLiteral("UAD8-");
}

QString TUAD8::BiboName() const
{
    return QStringLiteral("ELV-UAD 8");
}

QString TUAD8::Beschriftung() const
{
    return QStringLiteral("ELV-UAD 8");
}

QStringList TUAD8::DataFiles() const
{
    // Takes the first name if there is one, and gives an empty list otherwise.
    return VendorFilesBesideProgram(VendorFile::FTD2XX).mid(0, 1);
}

// ------------------------------------------------------------ ELV-UIO88

TUIO88DOutPort::TUIO88DOutPort(const TUIO88& owner) : m_owner(owner)
{
    for (int n = 0; n < PinCount(); ++n)
        Pin(n).Description = Lang3("Ausgang ", "Output ", "Sortie ") + QString::number(n);
}

void TUIO88DOutPort::MachEsJetzt()
{
    TUIO88Library& l = UIO88Library();
    if (!Active || !m_owner.CanCallBox(l.FT_Write))
        return;
    const auto b = std::uint8_t(GetBits16() & 0xFF);
    if (b != LastWritten) {
        QByteArray frame;
        frame.append(kStx).append(char(0x6F));
        // Sent plainly, these values would read as STX, ETX or the escape byte. Outputs of 3 go
        // out as 02 6F 05 13 03, outputs of 4 as 02 6F 04 03.
        if (b == 0x02 || b == 0x03 || b == 0x05)
            frame.append(kEscape).append(char(b + 0x10));
        else
            frame.append(char(b));
        frame.append(kEtx);
        std::uint32_t written = 0;
        // Taken as written only when the whole frame went out, so a failed
        // write is sent again at the next step.
        if (l.FT_Write(DeviceHandle, frame.data(), std::uint32_t(frame.size()), &written) == 0
            && written == std::uint32_t(frame.size()))
            LastWritten = b;
    }
    // Applies even when nothing was sent. TUIO88::MachEsJetzt runs neither port while one is busy,
    // so this delays the input port's turn as well.
    Wait(10.0);
}

TUIO88DInPort::TUIO88DInPort(const TUIO88& owner) : m_owner(owner)
{
    for (int n = 0; n < PinCount(); ++n)
        Pin(n).Description = Lang3("Eingang ", "Input ", "Entrée ") + QString::number(n);
}

void TUIO88DInPort::SimStart()
{
    TDInPort::SimStart();
    Waiting = false;
    // A reply the last run left half read belongs to no request of this run.
    Reply.clear();
}

void TUIO88DInPort::MachEsJetzt()
{
    TUIO88Library& l = UIO88Library();
    if (!Active)
        return;
    if (!Waiting) {
        if (!m_owner.CanCallBox(l.FT_Purge) || !m_owner.CanCallBox(l.FT_Write))
            return;
        // Discards bytes left over from an earlier reply, which would otherwise be read as the
        // start of this one.
        l.FT_Purge(DeviceHandle, kPurgeRx);
        char request[] = {kStx, 0x49, kEtx};
        std::uint32_t written = 0;
        l.FT_Write(DeviceHandle, request, sizeof request, &written);
        Waiting = true;
        Wait(10.0);
        return;
    }
    if (!m_owner.CanCallBox(l.FT_Read))
        return;
    // One byte per turn: a plain four-byte reply takes at least four input turns after the
    // request, with output turns in between.
    char byte = 0;
    std::uint32_t got = 0;
    l.FT_Read(DeviceHandle, &byte, 1, &got);
    if (got == 0)
        return;
    Reply.append(byte);
    if (byte == kEtx)
        ParseReply();
}

void TUIO88DInPort::ParseReply()
{
    if (Reply.size() >= 4 && Reply.front() == kStx && Reply.back() == kEtx && Reply.at(1) == 0x49) {
        auto value = std::uint8_t(Reply.at(2));
        // An escaped value makes the frame one byte longer: 02 49 05 13 03 gives 3. An unknown
        // code after the escape gives 0.
        if (value == std::uint8_t(kEscape)) {
            const char escaped = Reply.size() > 3 ? Reply.at(3) : 0;
            value = escaped == 0x12 ? 2 : escaped == 0x13 ? 3 : escaped == 0x15 ? 5 : 0;
        }
        SetBits16(value);
    }
    // A garbled frame ends its request too: the next step asks again, as
    // the box answers only when asked. The inputs keep their values.
    Waiting = false;
    Reply.clear();
}

TUIO88::TUIO88()
{
    Name = QStringLiteral("ELV-UIO88");
    // The ports receive an object still under construction. Their constructors may therefore only
    // store the reference and must not call its methods.
    m_outputs = &AddSubPort(std::make_unique<TUIO88DOutPort>(*this));
    m_inputs = &AddSubPort(std::make_unique<TUIO88DInPort>(*this));
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TUIO88::CanCall(const TEntryBase& entry) const
{
    return UIO88Library().IsLoaded() && entry.Found();
}

bool TUIO88::CanCallBox(const TEntryBase& entry) const
{
    return m_open && CanCall(entry);
}

void TUIO88::EnumerateDevices()
{
    TUIO88Library& l = UIO88Library();
    // SimStop unloads the library, so the first enumeration after a run has to load it again.
    if (!l.Handle())
        loadUio88();
    if (CanCallBox(l.FT_Purge)) {
        l.FT_Purge(DeviceHandle, kPurgeRx);
        l.FT_Purge(DeviceHandle, kPurgeTx);
    }
    // Emptied before the checks, so an enumeration that fails leaves no old serial numbers for the
    // size tests in setKonfigData and SimStart to accept.
    Serials.clear();
    if (!CanCall(l.FT_ListDevices) || !CanCall(l.FT_ListDevicesByIndex))
        return;
    std::uint32_t count = 0;
    if (l.FT_ListDevices(&count, nullptr, kListNumberOnly) != 0)
        return;
    for (std::uint32_t index = 0; index < count; ++index) {
        TextBuffer description{};
        l.FT_ListDevicesByIndex(index, description.data(), kListDescriptionByIndex);
        if (textOf(description) != kUio88Description)
            continue;
        TextBuffer serial{};
        l.FT_ListDevicesByIndex(index, serial.data(), kListSerialByIndex);
        Serials << textOf(serial);
    }
}

void TUIO88::getKonfigData()
{
    TDeviceNumberInterface::getKonfigData();
    if (!m_devicesListed) {
        m_devicesListed = true;
        Devices = QStringList{Translate(QStringLiteral("Kein"))};
        EnumerateDevices();
        // Entry n of the list belongs to Serials.at(n - 1).
        for (int n = 1; n <= Serials.size(); ++n)
            Devices << QStringLiteral("ELV - UIO88 #%1").arg(n);
    }
    addDeviceRow(*this, Devices);
}

void TUIO88::setKonfigData()
{
    TDeviceNumberInterface::setKonfigData();
    // The list in the dialog may be older than the devices now connected. If the chosen number
    // exceeds the boxes found here, PreferredSerial keeps its value.
    EnumerateDevices();
    BaseAddress = std::uint16_t(BaseAddressEdit);
    if (BaseAddress != 0 && Serials.size() >= BaseAddress)
        PreferredSerial = Serials.at(BaseAddress - 1);
    UpdateSubPorts();
}

void TUIO88::writeToStream(StreamWriter& writer)
{
    TDeviceNumberInterface::writeToStream(writer);
    // readFromStream has to take the fields in this same order.
    writer.writeString(PreferredSerial);
}

void TUIO88::readFromStream(StreamReader& reader)
{
    TDeviceNumberInterface::readFromStream(reader);
    PreferredSerial = reader.readString();
}

void TUIO88::SimStart()
{
    m_open = false;
    if (loadUio88()) {
        TUIO88Library& l = UIO88Library();
        EnumerateDevices();
        DeviceHandle = nullptr;
        QByteArray serial = PreferredSerial.toLatin1();
        std::uint32_t status = l.FT_OpenEx(serial.constData(), kOpenBySerialNumber, &DeviceHandle);
        // Falls back on the position when the remembered box does not open. With BaseAddress 2 and
        // two boxes found, Serials.at(1) is tried and becomes the remembered number, even if this
        // opening fails too.
        if (status != 0 && BaseAddress != 0 && Serials.size() >= BaseAddress) {
            PreferredSerial = Serials.at(BaseAddress - 1);
            serial = PreferredSerial.toLatin1();
            status = l.FT_OpenEx(serial.constData(), kOpenBySerialNumber, &DeviceHandle);
        }
        m_open = status == 0;
        if (m_open) {
            l.FT_SetBaudRate(DeviceHandle, 9600);
            l.FT_SetDataCharacteristics(DeviceHandle, kBits8, kStopBits1, kParityEven);
            l.FT_SetFlowControl(DeviceHandle, 0, 0x11, 0x13);
            l.FT_SetChars(DeviceHandle, 0, 0, 0, 0);
            // The short limit matters because the input port reads inside the step, where a read
            // without data would hold up everything else.
            l.FT_SetTimeouts(DeviceHandle, 1, 0);
        }
    }
    // The ports get the handle after a failed opening too; it is m_open, tested by CanCallBox,
    // that keeps them from using it.
    m_outputs->DeviceHandle = DeviceHandle;
    m_inputs->DeviceHandle = DeviceHandle;
    TDeviceNumberInterface::SimStart();
}

void TUIO88::MachEsJetzt()
{
    if (BaseAddress == 0 || m_outputs->Busy || m_inputs->Busy || !Active || !m_open)
        return;
    if (m_outputsNext)
        m_outputs->MachEsJetzt();
    else
        m_inputs->MachEsJetzt();
    m_outputsNext = !m_outputsNext;
}

void TUIO88::SimStop()
{
    TDeviceNumberInterface::SimStop();
    TUIO88Library& l = UIO88Library();
    // The close has to come while m_open is still true, as CanCallBox tests it, and before Unload,
    // which takes the entry points away.
    if (CanCallBox(l.FT_Close))
        l.FT_Close(DeviceHandle);
    m_open = false;
    l.Unload();
}

void TUIO88::SaveToIni(IniFile& ini, const QString& section)
{
    TDeviceNumberInterface::SaveToIni(ini, section);
    ini.writeString(section, QStringLiteral("Prefered_SerialNo"), PreferredSerial);
}

void TUIO88::LoadFromIni(const IniFile& ini, const QString& section)
{
    PreferredSerial = ini.readString(section, QStringLiteral("Prefered_SerialNo"), QString());
    TDeviceNumberInterface::LoadFromIni(ini, section);
}

QString TUIO88::Praefix() const
{
    return QStringLiteral("UIO88-");
}

QString TUIO88::BiboName() const
{
    return QStringLiteral("ELV-UIO88");
}

QString TUIO88::Beschriftung() const
{
    return QStringLiteral("ELV-UIO88");
}

QStringList TUIO88::DataFiles() const
{
    return VendorFilesBesideProgram(VendorFile::UIO88).mid(0, 1);
}
