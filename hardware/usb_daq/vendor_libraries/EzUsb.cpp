/*
 * Drives three boxes that are found and timed in the same way. PrepareDevice loads the box's
 * library and searches the slots for the chosen card; SimStart then passes the slot to the links,
 * opens and enables the device and starts the ports. During the run a port transfers only when its
 * TEzUsbLink reports it due. On two boxes one call sends the digital outputs and fetches the
 * digital inputs, so the input port just copies InByte from the output port. The third has
 * separate block transfers for the two directions and runs its ports in turn.
 */
#include "hardware/usb_daq/vendor_libraries/EzUsb.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <array>

namespace {

// The bus address of the 8841's A/D and D/A converter.
constexpr std::uint8_t kConverter = 0x90;
// What every EZ-USB library is asked for by name.
const char kEzUsbDriver[] = "EZUSB";

// Loads the library silently; true when it has the calls of the card
// search and opening, and the box's own ones.
template <class Lib, class... Entries>
bool LoadForBox(Lib& lib, const Entries&... own)
{
    return LoadWith(lib, lib.OpenDevice, lib.CloseDevice, lib.SetDeviceEnabled, lib.GetDeviceError, own...);
}

QString DigitalOutputsName()
{
    return Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
}

QString DigitalInputsName()
{
    return Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
}

// Replaces the port's pins by count pins shortName + (first + n),
// described description + (first + n), 0..5.
void DigitalPins(TIOPort& port, int count, int first, const QString& shortName, const QString& description,
                 bool input)
{
    port.ClearPins();
    // The numbering starts at first: count 8 and first 1 give DO1 to DO8, first 0 gives DI0 to
    // DI7.
    for (int n = 0; n < count; ++n)
        port.AddPin(description + QString::number(first + n), shortName + QString::number(first + n), 0.0L, 5.0L,
                    false);
    port.SetIsInput(input);
}

}  // namespace

// ------------------------------------------------------------ common

bool TEzUsbLink::Due(bool active)
{
    if (!active)
        return false;
    const std::uint32_t now = Clock::instance().tickCount();
    // The tick count starts again from 0 when it overflows. The interval is then restarted from
    // the new count, as the old one would block transfers until the count caught up with it.
    if (now < LastTransfer)
        LastTransfer = now;
    // Summed in 64 bits, because a 32-bit sum could wrap: 4294967290 + 100 would become 94, and
    // the transfer would come too early. The interval has to be exceeded; a count exactly on it is
    // not yet due.
    if (std::uint64_t(now) <= std::uint64_t(LastTransfer) + kEzUsbTransferMs)
        return false;
    // Asking uses up the interval, even without a card. A caller therefore asks once per step and
    // transfers at once when the answer is true.
    LastTransfer = now;
    return Slot != kNoSlot;
}

// Both references have to outlive the interface. FindCard adds typeOffset to the card number, and
// closeAtStop decides whether SimStop closes the device.
TEzUsbInterface::TEzUsbInterface(TEzUsbLibrary& library, const ErrorEntry& getDeviceError, int typeOffset,
                                 bool closeAtStop)
    : m_library(library), m_getDeviceError(getDeviceError), m_typeOffset(typeOffset), m_closeAtStop(closeAtStop)
{
}

// Tries the 32 slots in order and returns the first whose device carries the wanted number, or
// kNoSlot. The library must already be loaded with its opening calls.
std::uint8_t TEzUsbInterface::FindCard(std::uint8_t card)
{
    for (int slot = 0; slot < 32; ++slot) {
        const auto s = std::uint8_t(slot);
        // The low 16 bits of the result are the card's number including its type: card 3 of a box
        // with offset 512 answers 515. The offset keeps boxes of different types with the same
        // card number apart.
        const int id = int(m_library.OpenDevice(s, kEzUsbDriver, 0, 0)) & 0xFFFF;
        if (m_getDeviceError(s) == 0) {
            // Closed before the comparison, so the search leaves neither a foreign card nor the
            // matching one open. SimStart opens the match again.
            m_library.CloseDevice(s);
            if (id == card + m_typeOffset)
                return s;
        }
    }
    return kNoSlot;
}

QStringList TEzUsbInterface::DataFiles() const
{
    return VendorFilesBesideProgram(m_library.File()).mid(0, 1);
}

void TEzUsbInterface::getKonfigData()
{
    TDeviceNumberInterface::getKonfigData();
    if (Dialog)
        Dialog->PropScrollbox.AddSpinRow(Translate(QStringLiteral("Karte")) + QStringLiteral(" # [0..31]"),
                                         BaseAddressEdit, 0, 31, 60);
}

void TEzUsbInterface::setKonfigData()
{
    TDeviceNumberInterface::setKonfigData();
    BaseAddress = std::uint16_t(BaseAddressEdit);
}

void TEzUsbInterface::PrepareDevice(TRunContext& run)
{
    TDeviceNumberInterface::PrepareDevice(run);
    // The search makes library calls, so it runs only after a successful load. SimStart relies on
    // the slot found here, so this has to come first.
    DeviceSlot = LoadLibrary() ? FindCard(std::uint8_t(BaseAddress)) : kNoSlot;
}

void TEzUsbInterface::SimStart()
{
    UpdateSubPorts();
    // Passed on even when it is kNoSlot, which makes Due refuse the transfers of a run without a
    // card.
    for (TEzUsbLink* link : Links)
        link->Slot = DeviceSlot;
    if (DeviceSlot != kNoSlot) {
        m_library.OpenDevice(DeviceSlot, kEzUsbDriver, 0, 0);
        m_library.SetDeviceEnabled(DeviceSlot, 1);
    }
    // The box's own preparation, such as the control byte or the first port in turn, has to be
    // finished before the base class starts the run.
    StartPorts();
    TDeviceNumberInterface::SimStart();
}

void TEzUsbInterface::SimStop()
{
    TDeviceNumberInterface::SimStop();
    // A box built with closeAtStop false keeps its device open after the run.
    if (m_closeAtStop && DeviceSlot != kNoSlot && m_library.IsLoaded())
        m_library.CloseDevice(DeviceSlot);
}

void TEzUsbByteOutPort::MachEsJetzt()
{
    // One call sends the outputs and returns the inputs, which are kept for the input port.
    if (Link.Due(Active))
        InByte = Exchange(Link.Slot, std::uint8_t(GetBits16()));
}

void TEzUsbByteInPort::MachEsJetzt()
{
    // Makes no transfer of its own: the inputs are as old as the output port's last exchange, and
    // they stand still while that port is inactive.
    if (Active)
        SetBits16(m_source.InByte);
}

// ------------------------------------------------------------ OUT8-IN8-AD4-DA

THT_USB_8841DOutPort::THT_USB_8841DOutPort()
{
    Name = DigitalOutputsName();
    DigitalPins(*this, 8, 1, QStringLiteral("DO"), QStringLiteral("DO "), false);
}

std::uint8_t THT_USB_8841DOutPort::Exchange(std::uint8_t slot, std::uint8_t outputs)
{
    return USB8IOADDLibrary().PB_ReadByte(slot, outputs);
}

THT_USB_8841DInPort::THT_USB_8841DInPort(const TEzUsbByteOutPort& source) : TEzUsbByteInPort(source)
{
    Name = DigitalInputsName();
    DigitalPins(*this, 8, 0, QStringLiteral("DI"), QStringLiteral("DI "), true);
}

THT_USB_8841AInPort::THT_USB_8841AInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    SetMode(0);
}

// The position in this list is the mode number, so the order has to match the table in
// AnalogModePins and the value StartPorts puts into the control byte.
QStringList THT_USB_8841AInPort::ModeItems()
{
    return {QStringLiteral("4 SINGLE ENDED"), QStringLiteral("3 DIFFERENTIAL"), QStringLiteral("2 SE / 1 DIFF"),
            QStringLiteral("2 DIFFERENTIAL")};
}

namespace {

struct AnalogPinDef {
    const char* name;
    const char* description;
    int min, max;
};

// The index is not checked here, so callers have to pass 0 to 3. The table is built at the first
// call and shared afterwards.
const std::vector<AnalogPinDef>& AnalogModePins(int mode)
{
    static const std::vector<AnalogPinDef> modes[4] = {
        {{"AD0", "AD0", 0, 255}, {"AD1", "AD1", 0, 255}, {"AD2", "AD2", 0, 255}, {"AD3", "AD3", 0, 255}},
        {{"AD03", "AD0-AD3", -128, 127}, {"AD13", "AD1-AD3", -128, 127}, {"AD23", "AD2-AD3", -128, 127}},
        {{"AD0", "AD0", 0, 255}, {"AD1", "AD1", 0, 255}, {"AD23", "AD2-AD3", -128, 127}},
        {{"AD01", "AD0-AD1", -127, 128}, {"AD23", "AD2-AD3", -127, 128}},
    };
    return modes[mode];
}

}  // namespace

int THT_USB_8841AInPort::PinsOfMode(int mode)
{
    return int(AnalogModePins(mode).size());
}

void THT_USB_8841AInPort::SetMode(int mode)
{
    // A mode outside 0 to 3 becomes 0, which keeps the table access valid.
    Mode = mode >= 0 && mode < 4 ? mode : 0;
    // Rebuilding discards ranges the user has set on the pins, which is why readFromStream avoids
    // this method when it can.
    ClearPins();
    for (const AnalogPinDef& d : AnalogModePins(Mode)) {
        TPin& pin = AddPin(QString::fromLatin1(d.description), QString::fromLatin1(d.name), d.min, d.max, true);
        pin.RawMin = 0;
        pin.RawMax = 255;
        // Marks a pin with a negative minimum, whose byte MachEsJetzt has to convert from signed
        // form.
        pin.Spare1 = d.min < 0 ? 1 : 0;
    }
    SetIsInput(true);
}

void THT_USB_8841AInPort::MachEsJetzt()
{
    if (!Link.Due(Active))
        return;
    const int count = PinCount();
    // One byte more than there are pins is fetched, and pin i takes byte i + 1. Four single-ended
    // pins need five bytes, so Raw must hold at least that many.
    USB8IOADDLibrary().I2C_ReadBlock(Link.Slot, kConverter, Raw.data(), count + 1);
    for (int i = 0; i < count; ++i) {
        std::uint8_t raw = Raw[size_t(i) + 1];
        // A differential pin's byte is signed: offset binary for the range.
        if (Pin(i).Spare1 == 1)
            raw ^= 0x80;
        Pin(i).RawToValue(raw);
    }
}

// Keeps a reference to the analog input port's control byte, so that port has to exist first and
// live as long as this one.
THT_USB_8841AOutPort::THT_USB_8841AOutPort(const std::uint8_t& control) : m_control(control)
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    TPin& pin = AddPin(QStringLiteral("DA"), QStringLiteral("DA"), 0.0L, 2.5L, true);
    pin.RawMin = 0;
    pin.RawMax = 255;
    SetIsInput(false);
}

void THT_USB_8841AOutPort::MachEsJetzt()
{
    if (!Link.Due(Active))
        return;
    // The control byte, which carries the input mode, goes out in front of each analog output
    // value.
    std::array<std::uint8_t, 2> buffer{m_control, std::uint8_t(Pin(0).ValueToRaw())};
    USB8IOADDLibrary().I2C_WriteBlock(Link.Slot, kConverter, buffer.data(), 2);
}

THT_USB_8841::THT_USB_8841() : TEzUsbInterface(USB8IOADDLibrary(), USB8IOADDLibrary().GetDeviceError, 1024, false)
{
    Name = QStringLiteral("OUT8-IN8-AD4-DA");
    DOut = &AddSubPort(std::make_unique<THT_USB_8841DOutPort>());
    // Created after DOut, because it reads that port's InByte through a reference.
    DIn = &AddSubPort(std::make_unique<THT_USB_8841DInPort>(*DOut));
    AIn = &AddSubPort(std::make_unique<THT_USB_8841AInPort>());
    AOut = &AddSubPort(std::make_unique<THT_USB_8841AOutPort>(AIn->Control));
    // DIn is left out: it makes no transfers and has no slot to receive.
    Links = {&DOut->Link, &AIn->Link, &AOut->Link};
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool THT_USB_8841::LoadLibrary()
{
    TUSB8IOADDLibrary& lib = USB8IOADDLibrary();
    return LoadForBox(lib, lib.PB_ReadByte, lib.I2C_ReadBlock, lib.I2C_WriteBlock);
}

void THT_USB_8841::getKonfigData()
{
    TEzUsbInterface::getKonfigData();
    m_modeEdit = AIn->Mode;
    if (!Dialog)
        return;
    Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Modus")), m_modeEdit,
                                      THT_USB_8841AInPort::ModeItems(), 180);
    // The pins follow the mode while the dialog is open; Cancel brings the
    // previous ones back with the snapshot.
    Dialog->PropScrollbox.LastRow().OnChange = [this](const QVariant& value) {
        // Acts on the port at once, while setKonfigData applies m_modeEdit when the settings are
        // accepted.
        AIn->SetMode(value.toInt());
        BuildPinList();
    };
}

void THT_USB_8841::setKonfigData()
{
    TEzUsbInterface::setKonfigData();
    AIn->SetMode(m_modeEdit);
    BuildPinList();
}

void THT_USB_8841::writeToStream(StreamWriter& writer)
{
    TEzUsbInterface::writeToStream(writer);
    // Written after the base record, and readFromStream takes it in the same place.
    writer.writeInteger(AIn->Mode);
}

void THT_USB_8841::readFromStream(StreamReader& reader)
{
    TEzUsbInterface::readFromStream(reader);
    // The analog pins read carry the user's ranges; they are rebuilt only
    // when they do not fit the mode.
    const int mode = reader.readInteger();
    // Assigned directly, because SetMode would replace the pins just read.
    AIn->Mode = mode >= 0 && mode < 4 ? mode : 0;
    if (AIn->PinCount() != THT_USB_8841AInPort::PinsOfMode(AIn->Mode)) {
        AIn->SetMode(AIn->Mode);
        BuildPinList();
    }
}

void THT_USB_8841::StartPorts()
{
    // The mode sits in bits 4 and 5: mode 2 gives 0x44 + 0x20 = 0x64. It is computed at each
    // start, so a mode changed in the settings reaches the converter in the next run.
    AIn->Control = std::uint8_t(0x40 + 0x04 + 16 * AIn->Mode);
}

QString THT_USB_8841::Praefix() const
{
    return QStringLiteral("HSADDA-");
}

QString THT_USB_8841::BiboName() const
{
    return QStringLiteral("HYGROSENS\rOUT8-IN8-AD4-DA");
}

QString THT_USB_8841::Beschriftung() const
{
    return QStringLiteral("HYGROSENS OUT8-IN8-AD4-DA");
}

// ------------------------------------------------------------ IN32-OUT32

THT_USB_32In32OutDOutPort::THT_USB_32In32OutDOutPort()
{
    Name = DigitalOutputsName();
    DigitalPins(*this, 32, 1, QStringLiteral("DO"), QStringLiteral("OUT "), false);
}

void THT_USB_32In32OutDOutPort::MachEsJetzt()
{
    if (!Link.Due(Active))
        return;
    const std::uint32_t bits = GetBits32();
    // Low byte first: 0x12345678 goes out as 78 56 34 12, followed by two zero bytes.
    std::array<std::uint8_t, 6> buffer{std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                       std::uint8_t(bits >> 24), 0, 0};
    USB32IOLibrary().PB_WriteBlockInc(Link.Slot, 0, buffer.data(), 6);
}

THT_USB_32In32OutDInPort::THT_USB_32In32OutDInPort()
{
    Name = DigitalInputsName();
    DigitalPins(*this, 32, 0, QStringLiteral("DI"), QStringLiteral("IN "), true);
}

void THT_USB_32In32OutDInPort::MachEsJetzt()
{
    if (!Link.Due(Active))
        return;
    USB32IOLibrary().PB_ReadBlockInc(Link.Slot, 0, Raw.data(), 4);
    // Puts the bytes together low byte first, as the output port takes them apart. Each is widened
    // before its shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
    SetBits32(std::uint32_t(Raw[0]) | std::uint32_t(Raw[1]) << 8 | std::uint32_t(Raw[2]) << 16 |
              std::uint32_t(Raw[3]) << 24);
}

THT_USB_32In32Out::THT_USB_32In32Out() : TEzUsbInterface(USB32IOLibrary(), USB32IOLibrary().GetDeviceError, 512, true)
{
    Name = QStringLiteral("USB IN32-OUT32");
    DOut = &AddSubPort(std::make_unique<THT_USB_32In32OutDOutPort>());
    DIn = &AddSubPort(std::make_unique<THT_USB_32In32OutDInPort>());
    Links = {&DOut->Link, &DIn->Link};
    // Set here too, so that the pointer is valid before StartPorts has run.
    Next = DOut;
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool THT_USB_32In32Out::LoadLibrary()
{
    TUSB32IOLibrary& lib = USB32IOLibrary();
    return LoadForBox(lib, lib.PB_WriteBlockInc, lib.PB_ReadBlockInc);
}

void THT_USB_32In32Out::MachEsJetzt()
{
    TIOPort* port = Next;
    // The turn passes on even if the port is not yet due. Each port has its own link and interval,
    // so a skipped turn only delays it until its next one. The cast gives both branches a common
    // type.
    Next = port == DOut ? static_cast<TIOPort*>(DIn) : DOut;
    port->MachEsJetzt();
}

void THT_USB_32In32Out::StartPorts()
{
    // Each run begins with the outputs, whichever port the last run ended on.
    Next = DOut;
    // The first transfers come 100 ms after the start.
    DOut->Link.LastTransfer = DIn->Link.LastTransfer = Clock::instance().tickCount();
}

QString THT_USB_32In32Out::Praefix() const
{
    return QStringLiteral("USB32-");
}

QString THT_USB_32In32Out::BiboName() const
{
    return QStringLiteral("HYGROSENS\rIN32-OUT32");
}

QString THT_USB_32In32Out::Beschriftung() const
{
    return QStringLiteral("HYGROSENS USB IN32-OUT32");
}

// ------------------------------------------------------------ REL8HC-IN8-USB

THT_USB_RELDOutPort::THT_USB_RELDOutPort()
{
    Name = Lang3("Relais", "Relays", "Relais");
    DigitalPins(*this, 8, 1, QStringLiteral("R"), Lang3("Relais ", "Relay ", "Relais "), false);
}

std::uint8_t THT_USB_RELDOutPort::Exchange(std::uint8_t slot, std::uint8_t outputs)
{
    // The call's name mentions only reading, but its second argument is the relay byte to set.
    return USB8IOLibrary().PB_ReadByte(slot, outputs);
}

THT_USB_RELDInPort::THT_USB_RELDInPort(const TEzUsbByteOutPort& source) : TEzUsbByteInPort(source)
{
    Name = DigitalInputsName();
    DigitalPins(*this, 8, 0, QStringLiteral("DI"), QStringLiteral("Digital IN "), true);
}

// The offset 256 tells this card from the other two types in FindCard, and true makes SimStop
// close it.
THT_USB_REL::THT_USB_REL() : TEzUsbInterface(USB8IOLibrary(), USB8IOLibrary().GetDeviceError, 256, true)
{
    Name = Lang3("USB-Relaiskarte", "USB relay card", "Carte relais USB");
    HelpContext = 37000;
    Relays = &AddSubPort(std::make_unique<THT_USB_RELDOutPort>());
    DIn = &AddSubPort(std::make_unique<THT_USB_RELDInPort>(*Relays));
    // Only the relay port transfers; DIn copies the byte that comes back.
    Links = {&Relays->Link};
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool THT_USB_REL::LoadLibrary()
{
    TUSB8IOLibrary& lib = USB8IOLibrary();
    // Digital inputs and relays share one call, so no other entry point of the box's own is
    // required.
    return LoadForBox(lib, lib.PB_ReadByte);
}

QString THT_USB_REL::Praefix() const
{
    return QStringLiteral("USBREL-");
}

QString THT_USB_REL::BiboName() const
{
    return QStringLiteral("HYGROSENS\rREL8HC-IN8-USB");
}

QString THT_USB_REL::Beschriftung() const
{
    return QStringLiteral("REL8HC-IN8-USB");
}
