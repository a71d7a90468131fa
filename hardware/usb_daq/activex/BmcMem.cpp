/*
 * Moves analog and digital values between the program's pins and measurement modules that are
 * reached through automation controls. An interface tries to create its control in the
 * constructor, adds its ports, and hands them the plain control pointer in UpdateSubPorts; a port
 * whose pointer is null does nothing in a step. SimStart sends the device number to the control
 * before the ports' steps rely on it. In a step, input ports read control properties into their
 * pins and output ports write their pins back. The meM outputs remember what they last wrote and
 * skip an unchanged value, while the PC20 outputs are written on each step. Settings pass through
 * getKonfigData and setKonfigData and are kept in the stream.
 */
#include "hardware/usb_daq/activex/BmcMem.h"

#include "hardware/usb_daq/activex/BmcValues.h"
#include "hardware/usb_daq/activex/DeviceSettings.h"
#include "hardware/usb_daq/activex/ProgramControls.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <cmath>
#include <exception>

namespace {

// Pins of a digital port, bit i from pin i above 2.5 (quietly, for any
// value).
std::uint32_t levelBits(const TIOPort& port)
{
    std::uint32_t bits = 0;
    // The limit of 32 keeps the shift below defined, as shifting a 32-bit value by 32 is not. With
    // pins 0 and 2 high the result is 1 | 4 = 5.
    for (int i = 0; i < port.PinCount() && i < 32; ++i)
        if (bmc::High(port.Pin(i).Value))
            bits |= 1u << i;
    return bits;
}

// A reading that is not finite leaves the pin as it was.
template <class Real>
void takeReading(TPin& pin, Real value)
{
    if (std::isfinite(value))
        pin.SetValue(value);
}

}  // namespace

// ------------------------------------------------------------------ meM-ADDA ports

TBMCMEMADDA_AIN::TBMCMEMADDA_AIN()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    const QString text = Lang3("Analog IN", "Analogue IN", "Analogue IN");
    // Channels count from 1 and pins from 0, so channel n belongs to Pin(n - 1); MachEsJetzt
    // relies on this order.
    for (int n = 1; n <= 16; ++n)
        AddPin(text + QString::number(n), QStringLiteral("AI%1").arg(n), -5.0L, 5.0L, false);
    SetIsInput(true);
}

void TBMCMEMADDA_AIN::MachEsJetzt()
{
    if (!Control)
        return;
    // Each channel is a separate call to the control. If one raises an error, the pins after it
    // keep the values of an earlier step.
    for (int n = 1; n <= 16; ++n)
        takeReading(Pin(n - 1), GetProperty(*Control, memadda::kAnalogIn, TVariant::Int32(n)).AsDouble());
}

TBMCMEMADDA_AOUT::TBMCMEMADDA_AOUT()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    AddPin(Lang3("Analog OUT1", "Analogue OUT1", "Analogique OUT1"), QStringLiteral("AO1"), -5.0L, 5.0L, false);
    SetIsInput(false);
}

void TBMCMEMADDA_AOUT::SimStart()
{
    TAOutPort::SimStart();
    // -99 lies outside the output range of -5..5, so the first usable value of a run differs from
    // it and is written, even if it equals the last value of the previous run.
    Last = -99.0L;
}

void TBMCMEMADDA_AOUT::MachEsJetzt()
{
    if (!Control)
        return;
    const Extended value = Pin(0).Value;
    // This test has to come before the limiting: both comparisons there are false for NaN, so NaN
    // would pass through, and as it equals nothing it would be written on every step. An infinity
    // gets past this test and is limited to 5 or -5.
    if (std::isnan(value))
        return;
    // The comparison with Last uses the limited value: 7 is written as 5, and a following 6 also
    // becomes 5 and causes no second write.
    const Extended x = value < -5.0L ? -5.0L : value > 5.0L ? 5.0L : value;
    if (x == Last)
        return;
    // Last changes only after the write has succeeded. If the control raises an error, the old
    // Last stays and the next step tries again.
    PutProperty(*Control, memadda::kAnalogOut, TVariant::Int32(1), TVariant::Single(float(x)));
    Last = x;
}

TBMCMEMADDA_DIN::TBMCMEMADDA_DIN()
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    ClearPins();
    for (int n = 1; n <= 4; ++n)
        AddPin(QStringLiteral("DIn %1").arg(n), QStringLiteral("DI%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TBMCMEMADDA_DIN::MachEsJetzt()
{
    if (!Control)
        return;
    const std::int32_t reading = GetProperty(*Control, memadda::kDigitalIn, TVariant::Int16(1)).AsInt32();
    // The cast keeps the low 16 bits and the mask then selects those the port uses. With the mask
    // 0x00FF a reading of 0x0105 becomes 0x05, which is bits 0 and 2.
    SetBits16(std::uint16_t(reading) & m_mask);
}

TBMCMEMADDA_DOUT::TBMCMEMADDA_DOUT()
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    ClearPins();
    for (int n = 1; n <= 4; ++n)
        AddPin(QStringLiteral("DOut %1").arg(n), QStringLiteral("DO%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TBMCMEMADDA_DOUT::SimStart()
{
    TDOutPort::SimStart();
    // Four outputs give at most 0x0F and the eight relays of the derived class at most 0xFF, so
    // 0xFFFF matches no pattern of either port and the first step writes.
    Last = 0xFFFF;
}

void TBMCMEMADDA_DOUT::MachEsJetzt()
{
    if (!Control)
        return;
    const std::uint32_t pattern = levelBits(*this) & 0xFFFF;
    if (pattern == Last)
        return;
    // As with the analog output, Last follows the write, so a failed write is repeated on the next
    // step.
    PutProperty(*Control, memadda::kDigitalOut, TVariant::Int16(2), TVariant::Int32(std::int32_t(pattern)));
    Last = pattern;
}

TBMCMEMADFO_Relais::TBMCMEMADFO_Relais()
{
    Name = Lang3("Relais", "Relays", "Relais");
    // The base constructor has already added its four DOut pins. They have to go first, or the
    // relays would start at pin 4 and at bit 4 of the pattern.
    ClearPins();
    const QString text = Lang3("Relais ", "Relay ", "Relais ");
    for (int n = 1; n <= 8; ++n)
        AddPin(text + QString::number(n), QStringLiteral("R%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

TBMCMEMADFO_Opto::TBMCMEMADFO_Opto()
{
    Name = Lang3("Optoeingänge", "Opto inputs", "Entrées opto");
    // Removes the four pins made by the base constructor, so that Opto IN1 becomes pin 0.
    ClearPins();
    for (int n = 1; n <= 8; ++n)
        AddPin(QStringLiteral("Opto IN%1").arg(n), QStringLiteral("D%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(true);
    m_mask = 0xFFFF;
}

// ------------------------------------------------------------------ meM interfaces

TBMCMemInterface::TBMCMemInterface(const QUuid& classId, int disableErrorsId, int cardId, int serviceId)
    : m_cardId(cardId), m_serviceId(serviceId)
{
    BaseAddress = 0;
    Control = TryCreateControl(classId);
    if (!Control)
        return;
    // Both writes may raise an error. Dropping the control here means that the other methods need
    // only test Control for null, and a missing device does not stop the interface from being
    // constructed.
    try {
        PutProperty(*Control, disableErrorsId, TVariant::Bool(true));
        PutProperty(*Control, m_cardId, TVariant::Int32(0));
    } catch (const std::exception&) {
        Control.reset();
    }
}

// The control goes before the ports, which use it only in a step.
TBMCMemInterface::~TBMCMemInterface() = default;

int TBMCMemInterface::Configure()
{
    if (!Control) {
        DriverRequiredMessage(Name);
        RestoreConfig();
        return mrCancel;
    }
    return TIOInterface::Configure();
}

void TBMCMemInterface::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (Dialog)
        Dialog->PropScrollbox.AddNumberRow(Translate(QStringLiteral("Gerät")) + QStringLiteral(" [hex]"),
                                           BaseAddressText, 4, 50, TextRule::Hex);
}

void TBMCMemInterface::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = DialogHexWord(BaseAddressText);
}

void TBMCMemInterface::SimStart()
{
    TIOInterface::SimStart();
    if (!Control)
        return;
    // Up to here the control still has card 0 from the constructor or the number of an earlier
    // run.
    PutProperty(*Control, m_cardId, TVariant::Int32(BaseAddress));
    // This call is virtual. In TBMCMEMPIO it also writes the four port directions, so the card
    // must have been selected before it.
    UpdateSubPorts();
    ResetPins();
    // Counting starts here, so the first service call of a run comes more than 50 ms after the
    // start.
    LastService = Clock::instance().tickCount();
}

void TBMCMemInterface::MachEsJetzt()
{
    if (!Control)
        return;
    const std::uint32_t now = Clock::instance().tickCount();
    // When the tick count is lower than the stored time, as after it wraps round, the interval
    // starts again from the current count.
    if (now < LastService)
        LastService = now;
    // The comparison is strict: after 50 ms nothing happens, after 51 ms the call is made. The
    // time is stored after the call, so a call that fails is tried again on the next step.
    if (now - LastService > kMemServiceMs) {
        CallMethod(*Control, m_serviceId);
        LastService = now;
    }
    // The ports run on each step whether or not a service call was due, but an error raised by the
    // service call skips them for that step.
    TIOInterface::MachEsJetzt();
}

void TBMCMemInterface::SetNames(const char* praefix, const char* biboName, const char* caption)
{
    m_praefix = QString::fromUtf8(praefix);
    m_biboName = QString::fromUtf8(biboName);
    m_caption = QString::fromUtf8(caption);
}

void TBMCMemInterface::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    // TBmcControlled is not related to the port base class, so only a dynamic_cast can get from
    // one to the other; a port without it is passed over. The ports get a plain pointer and the
    // interface stays the owner.
    for (const auto& port : SubPorts)
        if (auto* controlled = dynamic_cast<TBmcControlled*>(port.get()))
            controlled->Control = Control.get();
}

// ------------------------------------------------------------------ meM-ADDA, USB-AD12, meM-ADfo

TBMCMEMADDA::TBMCMEMADDA()
    : TBMCMemInterface(kMemAddaClassId, memadda::kDisableErrors, memadda::kCardId, memadda::kService)
{
    // The names have to be set first, because BiboName returns what SetNames stored.
    SetNames("meM-ADDA-", "BMC\rmeM-ADDA", "BMC meM-ADDA");
    Name = BiboName();
    AIn = &AddSubPort(std::make_unique<TBMCMEMADDA_AIN>());
    AOut = &AddSubPort(std::make_unique<TBMCMEMADDA_AOUT>());
    DIn = &AddSubPort(std::make_unique<TBMCMEMADDA_DIN>());
    DOut = &AddSubPort(std::make_unique<TBMCMEMADDA_DOUT>());
    // This must follow the last AddSubPort, since it walks the list of ports; a port added later
    // would keep a null Control and do nothing.
    UpdateSubPorts();
    BuildPinList();
}

TBMC_USB_AD12::TBMC_USB_AD12()
{
    // The base constructor has already created the control and the four ports, so only the names
    // are replaced here.
    SetNames("USB-AD12-", "BMC\rUSB-AD12", "BMC USB-AD12");
    Name = BiboName();
}

TBMCMEMADFO::TBMCMEMADFO()
    : TBMCMemInterface(kMemAdfoClassId, memadda::kDisableErrors, memadda::kCardId, memadda::kService)
{
    SetNames("meM-ADfo-", "BMC\rmeM-ADfo", "BMC meM-ADfo");
    Name = QStringLiteral("BMC meM-ADfo");
    Relays = &AddSubPort(std::make_unique<TBMCMEMADFO_Relais>());
    Opto = &AddSubPort(std::make_unique<TBMCMEMADFO_Opto>());
    AIn = &AddSubPort(std::make_unique<TBMCMEMADFO_AIN>());
    AOut = &AddSubPort(std::make_unique<TBMCMEMADFO_AOUT>());
    UpdateSubPorts();
    BuildPinList();
}

// ------------------------------------------------------------------ meM-PIO ports

TMEMPIOPort::TMEMPIOPort(int devicePort, int directionId, QChar letter, const char* bits, int firstBit)
    : m_devicePort(devicePort), m_directionId(directionId), m_letter(letter), m_bits(bits), m_firstBit(firstBit)
{
}

void TMEMPIOPort::SetInput()
{
    setDirection(true);
}

void TMEMPIOPort::SetOutput()
{
    setDirection(false);
}

void TMEMPIOPort::setDirection(bool input)
{
    const QString head = QStringLiteral("Port ") + m_letter;
    const QString way = input ? Lang3(" als Eingang", " as input", " en entrée")
                              : Lang3(" als Ausgang", " as output", " en sortie");
    // The parts join to names such as "Port C as input (Bit 0..3)"; m_bits brings its own leading
    // space and is empty for ports A and B.
    Name = head + way + QString::fromLatin1(m_bits);
    SetIsInput(input);
    // The short names count from the first bit of the port: the upper half of port C has
    // m_firstBit 4, so its pin 0 is called C4.
    for (int k = 0; k < PinCount(); ++k)
        Pin(k).ShortName = m_letter + QString::number(m_firstBit + k);
    // While a port is being constructed Control is still null, so its default direction changes
    // only the names and the input flag.
    if (Control && BaseAddress != 0)
        PutProperty(*Control, m_directionId, TVariant::Int32(input ? 0 : 1));
}

void TMEMPIOPort::transferWhole()
{
    if (!Control)
        return;
    if (IsInput) {
        // An input leaves here without touching Last, which belongs to the output path alone.
        SetBits16(std::uint16_t(GetProperty(*Control, mempio::kDigitalIn, TVariant::Int16(m_devicePort)).AsInt32()));
        return;
    }
    const std::uint32_t pattern = levelBits(*this);
    // The pattern is compared as a whole: one changed pin writes all the pins of the port again.
    if (pattern == Last)
        return;
    PutProperty(*Control, mempio::kDigitalOut, TVariant::Int16(m_devicePort), TVariant::Int32(std::int32_t(pattern)));
    Last = pattern;
}

namespace {
void addPioPins(TIOPort& port, QChar letter, int firstBit, int count)
{
    for (int k = 0; k < count; ++k) {
        const int bit = firstBit + k;
        port.AddPin(QStringLiteral("Port %1 - Bit %2").arg(letter).arg(bit), letter + QString::number(bit), 0.0L,
                    5.0L, false);
    }
}
}  // namespace

TMEMPIOPortA::TMEMPIOPortA() : TMEMPIOPort(1, mempio::kDirPort1, u'A', "", 0)
{
    addPioPins(*this, u'A', 0, 8);
    // The pins must exist before the direction is set, because setDirection gives short names only
    // to pins already there. The same order holds in the other three ports.
    SetOutput();
}

TMEMPIOPortB::TMEMPIOPortB() : TMEMPIOPort(2, mempio::kDirPort1 + 1, u'B', "", 0)
{
    addPioPins(*this, u'B', 0, 8);
    SetInput();
}

TMEMPIOPortCL::TMEMPIOPortCL() : TMEMPIOPort(3, mempio::kDirPort1 + 2, u'C', " (Bit 0..3)", 0)
{
    addPioPins(*this, u'C', 0, 4);
    SetOutput();
}

void TMEMPIOPortCL::MachEsJetzt()
{
    if (!Control)
        return;
    if (IsInput) {
        SetBits16(std::uint16_t(GetProperty(*Control, mempio::kDigitalIn, TVariant::Int16(3)).AsInt32()) & 0x0F);
        return;
    }
    // Both halves of port C share device port 3, and a write there carries all eight bits. This
    // half therefore only stores its bits and leaves the write to TMEMPIOPortCH.
    Nibble = levelBits(*this) & 0x0F;
}

TMEMPIOPortCH::TMEMPIOPortCH() : TMEMPIOPort(3, mempio::kDirPort1 + 3, u'C', " (Bit 4..7)", 4)
{
    addPioPins(*this, u'C', 4, 4);
    SetInput();
}

void TMEMPIOPortCH::MachEsJetzt()
{
    if (!Control)
        return;
    std::uint32_t pattern = 0;
    // The shift binds tighter than the mask, so the upper four bits are moved down first: a
    // reading of 0xA5 gives 0x0A, which sets C5 and C7.
    if (IsInput)
        SetBits16(std::uint16_t(GetProperty(*Control, mempio::kDigitalIn, TVariant::Int16(3)).AsInt32()) >> 4 & 0x0F);
    else
        pattern = (levelBits(*this) & 0x0F) << 4;
    // The two halves are joined here: own bits 0x3 become 0x30, and with 0x5 from the low half the
    // pattern is 0x35. As an input this port still goes on to the write, with its own bits 0,
    // because the low half has no other way to the device.
    if (Low)
        pattern |= Low->Nibble;
    if (pattern == Last)
        return;
    PutProperty(*Control, mempio::kDigitalOut, TVariant::Int16(3), TVariant::Int32(std::int32_t(pattern)));
    Last = pattern;
}

// ------------------------------------------------------------------ meM-PIO

TBMCMEMPIO::TBMCMEMPIO()
    : TBMCMemInterface(kMemPioClassId, mempio::kDisableErrors, mempio::kCardId, mempio::kService)
{
    SetNames("meM-PIO-", "BMC\rmeM-PIO", "");
    Name = QStringLiteral("BMC meM-PIO");
    Ports[0] = &AddSubPort(std::make_unique<TMEMPIOPortA>());
    Ports[1] = &AddSubPort(std::make_unique<TMEMPIOPortB>());
    auto* low = &AddSubPort(std::make_unique<TMEMPIOPortCL>());
    auto* high = &AddSubPort(std::make_unique<TMEMPIOPortCH>());
    // Without this link the outputs of the low half would not reach the device.
    high->Low = low;
    Ports[2] = low;
    Ports[3] = high;
    UpdateSubPorts();
    BuildPinList();
}

namespace {
// The order A, B, C low, C high is shared with Ports, m_rows and the row captions, which are all
// addressed by the same index.
constexpr std::int32_t kInputBits[4] = {piodir::kAInput, piodir::kBInput, piodir::kCLowInput, piodir::kCHighInput};
}  // namespace

void TBMCMEMPIO::UpdateSubPorts()
{
    // The inherited part has to run first: setDirection writes to the control only if the port
    // already has its Control and a BaseAddress other than 0.
    TBMCMemInterface::UpdateSubPorts();
    for (int i = 0; i < 4; ++i)
        if (TMEMPIOPort* port = Ports[size_t(i)]) {
            // With the initial word 0x8A the bits 0x02 and 0x08 are set and 0x10 and 0x01 are
            // clear, so B and C high become inputs and A and C low outputs.
            if (Direction & kInputBits[i])
                port->SetInput();
            else
                port->SetOutput();
        }
}

void TBMCMEMPIO::getKonfigData()
{
    TBMCMemInterface::getKonfigData();
    // Cleared before the early return, so that setKonfigData leaves Direction alone when the rows
    // were not offered.
    m_rowsShown = false;
    if (!Dialog || RunTimeMode || Running)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(Translate(QStringLiteral("Richtung")));
    const QStringList items{Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))};
    const char* captions[4] = {"Port A", "Port B", "Port CL", "Port CH"};
    // The row pointers are collected first and the handlers attached in a second loop, because
    // each handler copies the whole array and reads all four rows.
    std::array<TProp*, 4> shown{};
    for (int i = 0; i < 4; ++i) {
        m_rows[size_t(i)] = (Direction & kInputBits[i]) ? 0 : 1;
        rows.AddComboRow(QString::fromLatin1(captions[i]), m_rows[size_t(i)], items, 100);
        shown[size_t(i)] = &rows.LastRow();
    }
    // A choice takes effect at once: every port follows its row.
    for (TProp* row : shown)
        row->OnChange = [this, shown](const QVariant&) {
            for (int i = 0; i < 4; ++i)
                m_rows[size_t(i)] = shown[size_t(i)]->Pending.toInt();
            // Setting a direction can write to the control and raise an error. It is shown here
            // under the interface's name instead of leaving the row's handler.
            try {
                applyRows();
            } catch (const std::exception& e) {
                showError(ExceptionText(e), Name);
            }
        };
    m_rowsShown = true;
    applyRows();
}

// Changes the ports but not Direction. Until setKonfigData stores the choice, the next
// UpdateSubPorts returns the ports to the stored word.
void TBMCMEMPIO::applyRows()
{
    for (int i = 0; i < 4; ++i) {
        TMEMPIOPort& port = *Ports[size_t(i)];
        if (m_rows[size_t(i)] == 0)
            port.SetInput();
        else
            port.SetOutput();
    }
    BuildPinList();
}

void TBMCMEMPIO::setKonfigData()
{
    TBMCMemInterface::setKonfigData();
    if (m_rowsShown) {
        // The word is built anew, so a bit from an earlier choice cannot remain. With only port A
        // as input it becomes 0x80 | 0x10 = 0x90.
        Direction = piodir::kMode;
        for (int i = 0; i < 4; ++i)
            if (m_rows[size_t(i)] == 0)
                Direction |= kInputBits[i];
    }
    // Later calls without rows must not take these old choices again.
    m_rowsShown = false;
    UpdateSubPorts();
    BuildPinList();
}

void TBMCMEMPIO::writeToStream(StreamWriter& writer)
{
    TBMCMemInterface::writeToStream(writer);
    writer.writeInteger(Direction);
}

void TBMCMEMPIO::readFromStream(StreamReader& reader)
{
    TBMCMemInterface::readFromStream(reader);
    // The word has to be read before UpdateSubPorts, which passes it on to the ports, and in the
    // place where writeToStream put it: after the inherited record.
    Direction = reader.readInteger();
    UpdateSubPorts();
    BuildPinList();
}

void TBMCMEMPIO::SimStart()
{
    TBMCMemInterface::SimStart();
    // A pattern here has at most eight bits, so its 32-bit complement has the upper 24 bits set
    // and matches no pattern, even if pins change before the first step. For 0x05 it is
    // 0xFFFFFFFA.
    for (TMEMPIOPort* port : Ports)
        port->Last = ~levelBits(*port);
}

TBMCUSBPIO::TBMCUSBPIO()
{
    SetNames("USB-PIO-", "BMC\rUSB-PIO", "");
    Name = QStringLiteral("BMC USB-PIO");
}

// ------------------------------------------------------------------ PC20 ports

void TBMC_PC20Port::MachEsJetzt()
{
    // transfer takes the control by reference, so a null pointer has to be stopped here for all
    // the derived ports.
    if (!Karte)
        return;
    Wait(0.1);
    transfer(*Karte);
}

TBMC_PC20_AInPort::TBMC_PC20_AInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    const QString text = Lang3("Analog In", "Analogue In", "Analogique In");
    for (int n = 1; n <= 16; ++n)
        AddPin(text + QString::number(n), QStringLiteral("An%1").arg(n), 0.0L, 10.0L, false);
    SetIsInput(true);
}

void TBMC_PC20_AInPort::transfer(TAutomationControl& card)
{
    // The readings go to the pins as the control delivers them; RangeIndex is sent to the control
    // in SimStart and is not applied here.
    for (int n = 1; n <= 16; ++n)
        takeReading(Pin(n - 1), GetProperty(card, pc20::kAnalogIn, TVariant::Int16(n)).AsDouble());
}

TBMC_PC20_AOutPort::TBMC_PC20_AOutPort()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    const QString text = Lang3("Analog Out", "Analogue Out", "Analogique Out");
    for (int n = 1; n <= 2; ++n)
        AddPin(text + QString::number(n), QStringLiteral("AO%1").arg(n), 0.0L, 10.0L, false);
    SetIsInput(false);
}

void TBMC_PC20_AOutPort::transfer(TAutomationControl& card)
{
    for (int n = 1; n <= 2; ++n) {
        double value = 0;
        // A value that ToReal refuses skips only its own channel. There is no comparison with an
        // earlier value and no limiting to 0..10 at this point.
        if (bmc::ToReal(Pin(n - 1).Value, value))
            PutProperty(card, pc20::kAnalogOut, TVariant::Int16(n), TVariant::Double(value));
    }
}

TBMC_PC20_Digital::TBMC_PC20_Digital(int firstLine) : FirstLine(firstLine)
{
    const QString group = Lang3("Digital", "Digital", "Digitale");
    // The first line is counted from 0 and the shown numbers from 1: a firstLine of 8 gives
    // "Digital 9..16" and the short names D9 to D16.
    Name = group + QStringLiteral(" %1..%2").arg(firstLine + 1).arg(firstLine + 8);
    for (int k = 1; k <= 8; ++k) {
        const int line = firstLine + k;
        AddPin(group + QStringLiteral(" %1").arg(line), QStringLiteral("D%1").arg(line), 0.0L, 5.0L, false);
    }
    SetIsInput(true);
}

void TBMC_PC20_Digital::transfer(TAutomationControl& card)
{
    for (int k = 0; k < 8; ++k) {
        const int line = FirstLine + k + 1;
        TPin& pin = Pin(k);
        // Each line is a call of its own. For an input a reading above 0 counts as high; for an
        // output a NaN pin is left out and the other lines are still written.
        if (IsInput)
            pin.SetBool(GetProperty(card, pc20::kLine, TVariant::Int16(line)).AsInt32() > 0);
        else if (!std::isnan(pin.Value))
            PutProperty(card, pc20::kLine, TVariant::Int16(line), TVariant::Int32(bmc::High(pin.Value) ? 1 : 0));
    }
}

// ------------------------------------------------------------------ PC20

TBMC_PC20::TBMC_PC20()
{
    Name = QStringLiteral("BMC-PC20");
    BaseAddress = 0;
    // The control stays with the program when the interface goes.
    if (std::unique_ptr<TAutomationControl> control = TryCreateControl(kPC20ClassId))
        Control = &ProgramControls().KeepControl(std::move(control));
    AddSubPort(std::make_unique<TBMC_PC20_AInPort>());
    AddSubPort(std::make_unique<TBMC_PC20_AOutPort>());
    Groups[0] = &AddSubPort(std::make_unique<TBMC_PC20_Digital1bis8>());
    Groups[1] = &AddSubPort(std::make_unique<TBMC_PC20_Digital9bis16>());
    Groups[2] = &AddSubPort(std::make_unique<TBMC_PC20_Digital17bis24>());
    Groups[3] = &AddSubPort(std::make_unique<TBMC_PC20_Digital25bis32>());
    UpdateSubPorts();
    BuildPinList();
}

int TBMC_PC20::Configure()
{
    if (!Control)
        DriverRequiredMessage(Name);
    return TIOInterface::Configure();
}

void TBMC_PC20::getKonfigData()
{
    TIOInterface::getKonfigData();
    m_deviceText = QString::number(BaseAddress);
    // Cleared before the early returns, so that during a run or in run-time mode setKonfigData
    // keeps the groups' directions.
    m_groupRowsShown = false;
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddNumberRow(Translate(QStringLiteral("Gerät")), m_deviceText, 4, 50, TextRule::WholeNumber);
    rows.AddCaptionRow(Translate(QStringLiteral("Spannung")));
    // The row works on RangeIndex itself, and the position in the list is the number sent to the
    // control: 0 for 10 V up to 3 for 1 V.
    rows.AddComboRow(Translate(QStringLiteral("Bereich")) + QStringLiteral(" [Jumper]"), RangeIndex,
                     {QStringLiteral("10 V"), QStringLiteral(" 5 V"), QStringLiteral(" 2 V"), QStringLiteral(" 1 V")},
                     130);
    if (RunTimeMode || Running)
        return;
    rows.AddCaptionRow(Translate(QStringLiteral("Richtung")));
    const QStringList items{Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))};
    const char* spans[4] = {" [01..08]", " [09..16]", " [17..24]", " [25..32]"};
    for (int g = 0; g < 4; ++g) {
        // 0 stands for input and 1 for output, in the order of the list items; SimStart sends the
        // directions to the control with the same numbers.
        m_groupRows[size_t(g)] = Groups[size_t(g)]->IsInput ? 0 : 1;
        rows.AddComboRow(Translate(QStringLiteral("Digital")) + QString::fromLatin1(spans[g]), m_groupRows[size_t(g)],
                         items, 130);
    }
    m_groupRowsShown = true;
}

void TBMC_PC20::setKonfigData()
{
    TIOInterface::setKonfigData();
    // The number is taken as a word, as the device number is stored.
    std::int32_t device = BaseAddress;
    if (TakeWholeNumber(m_deviceText, device, Name))
        BaseAddress = std::uint16_t(device);
    // Only the ports' flags change here. The control learns the directions at the next SimStart.
    if (m_groupRowsShown)
        for (int g = 0; g < 4; ++g)
            Groups[size_t(g)]->SetIsInput(m_groupRows[size_t(g)] == 0);
    m_groupRowsShown = false;
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_PC20::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeInteger(RangeIndex);
    for (TBMC_PC20_Digital* group : Groups)
        writer.writeBoolean(group->IsInput);
}

void TBMC_PC20::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    RangeIndex = reader.readInteger();
    // The groups hold their directions themselves, so no separate word is stored. The range and
    // the four flags must be read in the order in which writeToStream wrote them.
    for (TBMC_PC20_Digital* group : Groups)
        group->SetIsInput(reader.readBoolean());
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_PC20::SimStart()
{
    if (BaseAddress == 0 || !Control)
        return;
    PutProperty(*Control, pc20::kCardId, TVariant::Int32(BaseAddress));
    PutProperty(*Control, pc20::kAnalogInRange, TVariant::Int32(RangeIndex));
    for (int g = 0; g < 4; ++g)
        PutProperty(*Control, pc20::kDirGroup1 + g, TVariant::Int32(Groups[size_t(g)]->IsInput ? 0 : 1));
    UpdateSubPorts();
    TIOInterface::SimStart();
}

void TBMC_PC20::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    // The cast is unchecked, so each sub port of this interface has to derive from TBMC_PC20Port.
    // Adding another kind of port would make this undefined behaviour.
    for (const auto& port : SubPorts)
        static_cast<TBMC_PC20Port&>(*port).Karte = Control;
}

QString TBMC_PC20::Praefix() const
{
    return QStringLiteral("PC20-");
}

QString TBMC_PC20::BiboName() const
{
    return QStringLiteral("BMC\rPC16/PC20");
}

QString TBMC_PC20::Beschriftung() const
{
    return QStringLiteral("BMC-PC16/PC20");
}
