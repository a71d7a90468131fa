/*
 * Exchanges pin values with two boards, the K8055 and the K8000, each through its own library. A
 * board's SimStart loads the library and notes in m_ready whether that worked; SimStop closes the
 * board and clears the flag. The K8055 ports ask their board before each transfer and pause after
 * it. The K8000 ports test nothing themselves, because TK8000::MachEsJetzt calls them only when
 * the library is ready and the interval has passed. Outputs are sent when their raw value changed,
 * and a failed reading leaves its pin as it was.
 */
#include "hardware/usb_daq/vendor_libraries/Velleman.h"

#include "hardware/framework/NT40.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <cstdlib>

namespace {

// The wait after every transfer of the K8055.
constexpr double kK8055WaitMs = 10.0;
// The K8000 transfers at most this often.
constexpr std::int64_t kK8000IntervalMs = 100;

// Storage for a value a library writes through an address: 64 bits with a
// mark in both halves, so a library that writes 32 bits, one that writes 64
// (libk8055 keeps them as long) and one that writes nothing are told apart
// on the low half (little-endian).
constexpr std::uint32_t kUnset = 0xA5C3E1F0u;

struct OutValue {
    std::int64_t slot = std::int64_t(std::uint64_t(kUnset) << 32 | kUnset);
    std::int32_t* address() { return reinterpret_cast<std::int32_t*>(&slot); }
    // A library that really wrote the mark would be taken for silent. That costs nothing: read as
    // a signed 32-bit number the mark is negative, and rawIntoPin refuses it anyway.
    bool written() const { return std::uint32_t(slot) != kUnset; }
    std::int32_t value() const { return std::int32_t(std::uint32_t(slot)); }
};

// A raw reading into a pin: negative answers are failures and keep the pin.
void rawIntoPin(TPin& pin, std::int64_t raw)
{
    if (raw < 0)
        return;
    // Limited before the cast, which would otherwise turn 65536 into 0.
    pin.RawToValue(std::uint16_t(raw > 0xFFFF ? 0xFFFF : raw));
}

// "Name" and "Device" (the address in that many hex digits) of a board.
void writeDevice(IniFile& ini, const QString& section, const TIOInterface& board, int digits)
{
    ini.writeString(section, QStringLiteral("Name"), board.Name);
    // Padded with zeros and in upper case: with four digits address 3 is stored as "0003", with
    // two digits 0x2A as "2A".
    ini.writeString(section, QStringLiteral("Device"),
                    QStringLiteral("%1").arg(board.BaseAddress, digits, 16, QLatin1Char('0')).toUpper());
}

std::uint16_t readDevice(const IniFile& ini, const QString& section, int digits)
{
    // A missing entry reads as a row of zeros and so gives address 0. The number of digits matters
    // only for this default.
    return HexToWord(ini.readString(section, QStringLiteral("Device"), QString(digits, QLatin1Char('0'))));
}

} // namespace

// ------------------------------------------------------------ K8055 ports

bool TK8055Port::BoardReady() const
{
    return m_board.Ready();
}

TK8055_AInPort::TK8055_AInPort(const TK8055& board) : TK8055Port(board)
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    for (int n = 1; n <= 2; ++n)
        AddPin(Lang3("Analogeingang ", "Analogue input ", "Entrée analogique ") + QString::number(n),
               QStringLiteral("AI%1").arg(n), 0.0L, 5.0L, true);
    SetIsInput(true);
}

void TK8055_AInPort::MachEsJetzt()
{
    if (!BoardReady())
        return;
    TK8055DLibrary& lib = K8055DLibrary();
    OutValue first, second;
    // One transfer brings both channels. Each is tested by itself, so a library that fills in only
    // one of them changes only that pin.
    lib.ReadAllAnalog(first.address(), second.address());
    if (first.written())
        rawIntoPin(Pin(0), first.value());
    if (second.written())
        rawIntoPin(Pin(1), second.value());
    Wait(kK8055WaitMs);
}

TK8055_DInPort::TK8055_DInPort(const TK8055& board) : TK8055Port(board)
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    for (int n = 1; n <= 5; ++n)
        AddPin(Lang3("Digitaleingang ", "Digital input ", "Entrée digitale ") + QString::number(n),
               QStringLiteral("DI%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TK8055_DInPort::MachEsJetzt()
{
    if (!BoardReady())
        return;
    const std::int32_t bits = K8055DLibrary().ReadAllDigital();
    // A negative answer is a failure and keeps the pins; the wait follows in either case.
    if (bits >= 0)
        SetBits16(std::uint16_t(bits));
    Wait(kK8055WaitMs);
}

TK8055_AOutPort::TK8055_AOutPort(const TK8055& board) : TK8055Port(board)
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    for (int n = 1; n <= 2; ++n)
        AddPin(Lang3("Analogausgang ", "Analogue output ", "Sortie analogique ") + QString::number(n),
               QStringLiteral("AO%1").arg(n), 0.0L, 5.0L, true);
    SetIsInput(false);
}

void TK8055_AOutPort::SimStart()
{
    TK8055Port::SimStart();
    // Forgets what the last run wrote, so the first step sends the values again even if they did
    // not change between the runs.
    LastWritten = {0xFFFF, 0xFFFF};
}

void TK8055_AOutPort::MachEsJetzt()
{
    if (!BoardReady())
        return;
    const std::uint16_t r1 = Pin(0).ValueToRaw();
    const std::uint16_t r2 = Pin(1).ValueToRaw();
    // The library takes both channels in one call, so a change of either one sends both. An
    // unchanged pair returns here and also saves the wait.
    if (r1 == LastWritten[0] && r2 == LastWritten[1])
        return;
    K8055DLibrary().OutputAllAnalog(r1, r2);
    LastWritten = {r1, r2};
    Wait(kK8055WaitMs);
}

TK8055_DOutPort::TK8055_DOutPort(const TK8055& board) : TK8055Port(board)
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    for (int n = 1; n <= 8; ++n)
        AddPin(Lang3("Digitalausgang ", "Digital output ", "Sortie digitale ") + QString::number(n),
               QStringLiteral("DO%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TK8055_DOutPort::SimStart()
{
    TK8055Port::SimStart();
    // The mark has bits set above the eight outputs, so that the first step of a run writes them.
    LastWritten = 0xFFFF;
}

void TK8055_DOutPort::MachEsJetzt()
{
    if (!BoardReady())
        return;
    const std::uint16_t w = GetBits16();
    if (w == LastWritten)
        return;
    K8055DLibrary().WriteAllDigital(w);
    LastWritten = w;
    Wait(kK8055WaitMs);
}

TK8055_CInPort::TK8055_CInPort(const TK8055& board) : TK8055Port(board)
{
    Name = Lang3("Zähler", "Counter", "Compteur");
    for (int n = 1; n <= 2; ++n)
        AddPin(Lang3("Zähler ", "Counter ", "Compteur ") + QString::number(n), QStringLiteral("C%1").arg(n), 0.0L,
               65535.0L, true);
    SetIsInput(true);
}

void TK8055_CInPort::MachEsJetzt()
{
    if (!BoardReady())
        return;
    TK8055DLibrary& lib = K8055DLibrary();
    // The library numbers the counters 1 and 2, the pins start at 0. The count goes into the pin
    // unscaled, and a negative answer keeps the old one. One wait covers both calls.
    for (int k = 1; k <= 2; ++k) {
        const std::int32_t count = lib.ReadCounter(k);
        if (count >= 0)
            Pin(k - 1).SetValue(count);
    }
    Wait(kK8055WaitMs);
}

TK8055_CCPort::TK8055_CCPort(const TK8055& board) : TK8055Port(board)
{
    Name = Lang3("Zähler Reset", "Counter control", "Compteur reset");
    for (int n = 1; n <= 2; ++n)
        AddPin(Lang3("Reset Zähler", "Reset counter ", "Compteur reset ") + QString::number(n),
               QStringLiteral("/RC%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TK8055_CCPort::SimStart()
{
    TK8055Port::SimStart();
    // False means "not held in reset", so a pin that is already low at the start resets its
    // counter in the first step.
    ResetLevel = {false, false};
}

void TK8055_CCPort::MachEsJetzt()
{
    if (!BoardReady())
        return;
    for (int k = 1; k <= 2; ++k) {
        // The reset is active low and acts on the edge. A pin that goes high, low, low, high over
        // four steps causes one ResetCounter call, in the second step; the return to high is only
        // recorded, though it takes the wait as well.
        const bool low = Pin(k - 1).Value < kThreshold;
        if (low == ResetLevel[size_t(k - 1)])
            continue;
        if (low)
            K8055DLibrary().ResetCounter(k);
        ResetLevel[size_t(k - 1)] = low;
        Wait(kK8055WaitMs);
    }
}

// ------------------------------------------------------------ K8055

namespace {

// Every entry point the K8055 calls.
bool loadK8055D()
{
    TK8055DLibrary& lib = K8055DLibrary();
    return LoadWith(lib, lib.OpenDevice, lib.CloseDevice, lib.ReadAllAnalog, lib.ReadAllDigital,
                    lib.OutputAllAnalog, lib.WriteAllDigital, lib.ReadCounter, lib.ResetCounter);
}

// The files of a vendor library beside the program, the first Linux name
// found.
QStringList filesBesideProgram(VendorFile file)
{
    const QStringList found = VendorFilesBesideProgram(file);
    // The test is needed because front() must not be called on an empty list.
    return found.isEmpty() ? QStringList() : QStringList(found.front());
}

} // namespace

TK8055::TK8055()
{
    Name = QStringLiteral("Velleman K8055");
    // Each port keeps a reference to this board and asks it at every step whether it may transfer.
    AddSubPort(std::make_unique<TK8055_AInPort>(*this));
    AddSubPort(std::make_unique<TK8055_DInPort>(*this));
    AddSubPort(std::make_unique<TK8055_AOutPort>(*this));
    AddSubPort(std::make_unique<TK8055_DOutPort>(*this));
    AddSubPort(std::make_unique<TK8055_CInPort>(*this));
    AddSubPort(std::make_unique<TK8055_CCPort>(*this));
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

void TK8055::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (Dialog)
        Dialog->PropScrollbox.AddSpinRow(Translate(QStringLiteral("Adresse")) + QStringLiteral(" [0..3]"),
                                         BaseAddressEdit, 0, 3, 50);
}

void TK8055::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TK8055::SimStart()
{
    // The flag tells that the library is loaded with all the entry points used here, not that a
    // board has answered.
    m_ready = loadK8055D();
    if (!m_ready)
        return;
    // The board is opened before the base class starts, so the device is there when the start goes
    // on to the ports.
    K8055DLibrary().OpenDevice(BaseAddress);
    UpdateSubPorts();
    TIOInterface::SimStart();
}

void TK8055::SimStop()
{
    // The base class stops while the board is still open. Clearing m_ready at the end keeps a
    // second stop from closing it again.
    TIOInterface::SimStop();
    if (m_ready)
        K8055DLibrary().CloseDevice();
    m_ready = false;
}

void TK8055::SaveToIni(IniFile& ini, const QString& section)
{
    writeDevice(ini, section, *this, 4);
}

void TK8055::LoadFromIni(const IniFile& ini, const QString& section)
{
    BaseAddress = readDevice(ini, section, 4);
    UpdateSubPorts();
}

QString TK8055::Praefix() const
{
    return QStringLiteral("UIO");
}

QString TK8055::BiboName() const
{
    return QStringLiteral("Velleman K8055\rUSB-Interface");
}

QString TK8055::Beschriftung() const
{
    return QStringLiteral("Velleman K8055");
}

QStringList TK8055::DataFiles() const
{
    return filesBesideProgram(VendorFile::K8055D);
}

// ------------------------------------------------------------ K8000 ports

TK8000_DOutPort::TK8000_DOutPort()
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    for (int n = 1; n <= 16; ++n)
        AddPin(Lang3("Digitalausgang ", "Digital output ", "Sortie digitale ") + QString::number(n),
               QStringLiteral("IO%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TK8000_DOutPort::SimStart()
{
    TK8000Port::SimStart();
    LastWritten = 0xFFFF;
}

void TK8000_DOutPort::MachEsJetzt()
{
    TK8DLibrary& lib = K8DLibrary();
    const std::uint16_t w = GetBits16();
    // Each card has two chips of eight lines: card 1 uses chips 2 and 3.
    const int chip = 2 * Card();
    // The halves are compared separately, so only a chip whose lines changed is written. From
    // 0x01FF to 0x02FF only the second chip gets a call, with the value 2.
    if ((w & 0xFF) != (LastWritten & 0xFF))
        lib.IOoutput(chip, w & 0xFF);
    if ((w >> 8) != (LastWritten >> 8))
        lib.IOoutput(chip + 1, w >> 8);
    LastWritten = w;
}

TK8000_DInPort::TK8000_DInPort()
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    // These pins bear the same IO names as the output port, and reading addresses the same two
    // chips that it writes.
    for (int n = 1; n <= 16; ++n)
        AddPin(Lang3("Digitaleingang ", "Digital input ", "Entrée digitale ") + QString::number(n),
               QStringLiteral("IO%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TK8000_DInPort::MachEsJetzt()
{
    TK8DLibrary& lib = K8DLibrary();
    const int chip = 2 * Card();
    const std::uint16_t previous = GetBits16();
    // A chip that answers a failure keeps its eight pins.
    const std::int32_t lo = lib.ReadIOchip(chip);
    const std::int32_t hi = lib.ReadIOchip(chip + 1);
    // If the first chip fails and the second answers 0x12 while the pins held 0x34AB, the new word
    // is 0x12AB.
    const unsigned low = lo < 0 ? previous & 0xFF : unsigned(lo) & 0xFF;
    const unsigned high = hi < 0 ? previous >> 8 : unsigned(hi) & 0xFF;
    SetBits16(std::uint16_t(high << 8 | low));
}

TK8000_AInPort::TK8000_AInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    for (int n = 1; n <= 4; ++n)
        AddPin(QStringLiteral("AD %1").arg(n), QStringLiteral("AD%1").arg(n), 0.0L, 5.0L, true);
    SetIsInput(true);
}

void TK8000_AInPort::MachEsJetzt()
{
    TK8DLibrary& lib = K8DLibrary();
    // Channels are numbered from 1 across all cards, four to a card: card 2 starts at channel 9. A
    // negative answer keeps the pin.
    for (int i = 0; i < 4; ++i)
        rawIntoPin(Pin(i), lib.ReadADchannel(4 * Card() + i + 1));
}

TK8000_AOutPort::TK8000_AOutPort()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    // RawMax is set on the pin that AddPin returns, so 10 V is raw 63. DA1 below keeps the raw
    // range it gets from AddPin.
    for (int n = 1; n <= 8; ++n)
        AddPin(QStringLiteral("DAC %1").arg(n), QStringLiteral("DAC%1").arg(n), 0.0L, 10.0L, true).RawMax = 63;
    AddPin(QStringLiteral("DA1"), QStringLiteral("DA1"), 0.0L, 2.55L, true);
    SetIsInput(false);
}

void TK8000_AOutPort::MachEsJetzt()
{
    TK8DLibrary& lib = K8DLibrary();
    const int card = Card();
    // Pins 0..7 are the DAC channels, eight to a card, and pin 8 is the single DA channel of the
    // card. Card 1 therefore uses DAC channels 9..16 and DA channel 2. A change of voltage too
    // small to alter the raw value causes no transfer.
    for (int i = 0; i < 9; ++i) {
        const std::uint16_t r = Pin(i).ValueToRaw();
        if (r == LastWritten[size_t(i)])
            continue;
        LastWritten[size_t(i)] = r;
        if (i == 8)
            lib.OutputDAchannel(card + 1, r);
        else
            lib.OutputDACchannel(8 * card + i + 1, r);
    }
}

// ------------------------------------------------------------ K8000

namespace {

bool loadK8D()
{
    TK8DLibrary& lib = K8DLibrary();
    return LoadWith(lib, lib.ReadADchannel, lib.OutputDACchannel, lib.OutputDAchannel, lib.ReadIOchip, lib.IOoutput,
                    lib.ConfigAllIOasOutput, lib.Start_K8000, lib.Stop_K8000, lib.SelectI2CprinterPort);
}

struct PrinterPort {
    quint16 base;
    std::int32_t code;  // SelectI2CprinterPort
};
// The order is that of the port list in getKonfigData, because the chosen index is used here
// directly. The library's own code does not follow it: the third entry has code 0.
constexpr PrinterPort kPrinterPorts[] = {{0x378, 1}, {0x278, 2}, {0x3BC, 0}};

} // namespace

TK8000::TK8000()
{
    Name = QStringLiteral("Velleman K8000");
    AddSubPort(std::make_unique<TK8000_DOutPort>());
    AddSubPort(std::make_unique<TK8000_DInPort>());
    AddSubPort(std::make_unique<TK8000_AInPort>());
    AddSubPort(std::make_unique<TK8000_AOutPort>());
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

void TK8000::MachEsJetzt()
{
    if (!m_ready)
        return;
    // With the last transfer at 0xFFFFFFF0 and now at 0x00000054 the difference is 0x64 = 100, so
    // the transfer takes place. Widening to 64 bits before taking the absolute value keeps the
    // most negative difference defined.
    const std::uint32_t now = Clock::instance().tickCount();
    // The signed 32-bit difference: a tick count that wrapped still counts.
    if (std::llabs(std::int64_t(std::int32_t(now - m_lastTransfer))) < kK8000IntervalMs)
        return;
    // A step inside the interval has returned before this line: inputs keep their last reading,
    // and changed outputs go out with the next transfer.
    m_lastTransfer = now;
    TIOInterface::MachEsJetzt();
}

void TK8000::getKonfigData()
{
    TIOInterface::getKonfigData();
    // Both lists are filled together, so the test of m_ports stands for m_cards too.
    if (m_ports.isEmpty()) {
        m_ports = QStringList{QStringLiteral("LPT 1 ($378)"), QStringLiteral("LPT 2 ($278)"),
                              QStringLiteral("LPT 3 ($3BC)")};
        for (int n = 0; n <= 3; ++n)
            m_cards << Translate(QStringLiteral("Karte")) + QStringLiteral(" #") + QString::number(n);
    }
    // Set before the test for a dialog, so that setKonfigData finds the present choice even when
    // no dialog exists.
    PortEdit = PortIndex();
    CardEdit = Card();
    if (!Dialog)
        return;
    Dialog->PropScrollbox.AddComboRow(QStringLiteral("Port [LPT]"), PortEdit, m_ports, 140);
    Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Karte")), CardEdit, m_cards, 140);
}

void TK8000::setKonfigData()
{
    // The low hex digit holds the port index and the next one the card: LPT 2 (index 1) with card
    // 3 gives 0x31.
    BaseAddress = std::uint16_t((PortEdit & 0xF) + (CardEdit & 0xF) * 16);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TK8000::SimStart()
{
    m_ready = loadK8D();
    if (!m_ready)
        return;
    UpdateSubPorts();
    TK8DLibrary& lib = K8DLibrary();
    lib.Start_K8000();
    // A stored address may hold an index beyond the three entries of the table; then no port is
    // selected, and nothing is read past its end.
    if (PortIndex() < 3)
        lib.SelectI2CprinterPort(kPrinterPorts[PortIndex()].code);
    lib.ConfigAllIOasOutput();
    // Counting from the start delays the first transfer by a full interval.
    m_lastTransfer = Clock::instance().tickCount();
    TIOInterface::SimStart();
}

void TK8000::SimStop()
{
    // The ports stop first, while the library is still running; Stop_K8000 follows only if this
    // run had started it.
    TIOInterface::SimStop();
    if (m_ready)
        K8DLibrary().Stop_K8000();
    m_ready = false;
}

int TK8000::RequestPortAccess()
{
    // An index without a table entry has no address range to ask for and gives 0.
    if (PortIndex() >= 3)
        return 0;
    const quint16 base = kPrinterPorts[PortIndex()].base;
    // Four addresses are requested, for LPT 1 these are 0x378..0x37B.
    return int(NT40().SetPortRange(base, quint16(base + 3), true));
}

void TK8000::SaveToIni(IniFile& ini, const QString& section)
{
    // Two digits are enough, since setKonfigData builds at most 15 + 15 * 16 = 255 = 0xFF.
    writeDevice(ini, section, *this, 2);
}

void TK8000::LoadFromIni(const IniFile& ini, const QString& section)
{
    BaseAddress = readDevice(ini, section, 2);
    UpdateSubPorts();
}

QString TK8000::Praefix() const
{
    return QStringLiteral("K8000-");
}

QString TK8000::BiboName() const
{
    return QStringLiteral("Velleman K8000\rInterface");
}

QString TK8000::Beschriftung() const
{
    return QStringLiteral("Velleman K8000");
}

QStringList TK8000::DataFiles() const
{
    return filesBesideProgram(VendorFile::K8D);
}
