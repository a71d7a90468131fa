/*
 * Drives four digital interface boxes with different protocols: direct letter commands, framed
 * bytes with escapes, and hex text ended by an acknowledgement. Each device step does a small part
 * of the exchange, while the ports remember what was last written, which answer is due and what
 * has been received of it. Complete replies are decoded into pins, and bad ones leave the pins as
 * they were. Two of the boxes have selectable directions; changing these rebuilds the pin lists,
 * whose order the byte coding relies on.
 */
#include "hardware/serial_port_meters/serial/DigitalBoxes.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/PinEdit.h"
#include "hardware/framework/ByteList.h"
#include "hardware/framework/SerialLine.h"

#include <memory>

namespace {

constexpr int kIO24Ports = 3;
constexpr double kIO88WaitMs = 10.0;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kIO88Escape = 0x05;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kPcIoEscape = 0x80;

// Bytes are appended one by one, so a zero byte is kept, where a C string would end.
QByteArray Bytes2(std::uint8_t first, std::uint8_t second)
{
    QByteArray bytes;
    bytes.append(char(first));
    bytes.append(char(second));
    return bytes;
}

QStringList directionItems()
{
    return {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))};
}

// Eight digital pins prefix + 0..7 described by the text, " " and the bit.
void addEightPins(TIOPort& port, const QString& prefix, const QString& text, bool input)
{
    for (int bit = 0; bit < 8; ++bit)
        port.AddPin(text + QStringLiteral(" %1").arg(bit), prefix + QString::number(bit), 0.0L, 5.0L, false);
    port.SetIsInput(input);
}

// Appends a received byte to a reply, keeping at most `keep` bytes.
void collect(QByteArray& reply, std::uint8_t byte, int keep)
{
    // Bytes past the limit are dropped, but the callers test the received byte itself for the
    // acknowledgement, so an overlong reply still comes to its end.
    if (reply.size() < keep)
        reply.append(char(byte));
}

}  // namespace

// ------------------------------------------------------------ USB I/O 24

TRavar_USB_IO24_Port::TRavar_USB_IO24_Port()
{
    SetLetter('A');
    SetIsInput(true);
}

void TRavar_USB_IO24_Port::SetLetter(char letter)
{
    m_letter = letter;
    Name = QStringLiteral("Port ") + QLatin1Char(letter);
    // The direction is saved before the pins are cleared and then applied to the new ones, so
    // renaming a port does not turn it around.
    const bool input = IsInput;
    ClearPins();
    for (int bit = 0; bit < 8; ++bit)
        AddPin(QStringLiteral("Port %1; Bit %2").arg(QLatin1Char(letter)).arg(bit),
               QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(bit), 0.0L, 5.0L, false);
    SetIsInput(input);
}

void TRavar_USB_IO24_Port::SimStart()
{
    TSerialPort::SimStart();
    if (!Comm)
        return;
    SetDeviceLine(*Comm, k9600_8N1);
    // The third byte is the direction mask, with all eight bits alike, as a port is input or
    // output as a whole: '!', 'B', 0xFF makes port B an input.
    WriteAll(*Comm, {'!', std::uint8_t(m_letter), std::uint8_t(IsInput ? 0xFF : 0x00)});
}

void TRavar_USB_IO24_Port::ResetPins()
{
    // No byte can equal 0xFFFF, so the first step after a reset writes the output whatever its
    // value is.
    LastOutput = 0xFFFF;
    ReadOutstanding = false;
    TSerialPort::ResetPins();
}

TRavar_USB_IO24::TRavar_USB_IO24()
{
    Name = QStringLiteral("USB I/O 24 II");
    SetTexts(QStringLiteral("USB-IO"), QStringLiteral("Ravar/Elexol\rUSB I/O 24 II"), QStringLiteral("USB I/O 24 II"));
    for (int i = 0; i < kIO24Ports; ++i)
        AddSubPort(std::make_unique<TRavar_USB_IO24_Port>()).SetLetter(char('A' + i));
    countOutputs();
    UpdateSubPorts();
}

TRavar_USB_IO24_Port& TRavar_USB_IO24::Port(int i) const
{
    return static_cast<TRavar_USB_IO24_Port&>(*SubPorts.at(size_t(i)));
}

void TRavar_USB_IO24::SetPortInput(int i, bool input)
{
    Port(i).SetIsInput(input);
    // OutputCount depends on the directions, so each change of direction has to be followed by
    // this count.
    countOutputs();
}

void TRavar_USB_IO24::countOutputs()
{
    int outputs = 0;
    for (int i = 0; i < kIO24Ports; ++i)
        outputs += Port(i).IsInput ? 0 : 1;
    // Each output port counts with all its eight pins: with A as input and B and C as outputs the
    // result is 16. The merged list is rebuilt even if the number is the same, since other ports
    // may have become outputs.
    OutputCount = 8 * outputs;
    BuildPinList();
}

void TRavar_USB_IO24::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k9600_8N1);
}

void TRavar_USB_IO24::getKonfigData()
{
    TSerialInterface::getKonfigData();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(Translate(QStringLiteral("Digital")));
    for (int i = 0; i < kIO24Ports; ++i) {
        // The index follows the order of directionItems(): 0 is input, 1 is output. setKonfigData
        // reads it back the same way.
        DirectionEdit[size_t(i)] = Port(i).IsInput ? 0 : 1;
        rows.AddComboRow(Port(i).Name, DirectionEdit[size_t(i)], directionItems(), 120);
    }
}

void TRavar_USB_IO24::setKonfigData()
{
    TSerialInterface::setKonfigData();
    for (int i = 0; i < kIO24Ports; ++i)
        Port(i).SetIsInput(DirectionEdit[size_t(i)] == 0);
    countOutputs();
}

void TRavar_USB_IO24::SimStart()
{
    TSerialInterface::SimStart();
    ResetPins();
}

void TRavar_USB_IO24::ResetPins()
{
    UpdateSubPorts();
    const std::shared_ptr<TKavo> comm = GetComm();
    // Bytes still waiting are thrown away; otherwise an old reply would be taken as the answer to
    // the first poll.
    while (ReadOne(*comm)) {
    }
    TIOInterface::ResetPins();
}

void TRavar_USB_IO24::MachEsJetzt()
{
    const std::shared_ptr<TKavo> comm = GetComm();
    // All output ports are looked at in each step, but a port is written only when its byte has
    // changed. LastOutput follows only a successful write, so a failed one is tried again in the
    // next step.
    for (int i = 0; i < kIO24Ports; ++i) {
        TRavar_USB_IO24_Port& port = Port(i);
        if (port.IsInput || !HasCom(comm))
            continue;
        const auto byte = std::uint8_t(port.GetBits16() & 0xFF);
        if (byte != port.LastOutput && WriteAll(*comm, {std::uint8_t(port.Letter()), byte}))
            port.LastOutput = byte;
    }
    // Only one input port is polled at a time, because its answer is a bare byte that does not
    // name the port.
    TRavar_USB_IO24_Port& polled = Port(Polled);
    if (polled.IsInput) {
        if (!polled.ReadOutstanding) {
            if (HasCom(comm)) {
                // The lower-case letter asks for the port's state, the upper-case one writes it:
                // 'B' becomes 'b'. The method returns after sending, so the answer is read in a
                // later step at the earliest.
                WriteAll(*comm, {std::uint8_t(polled.Letter() - 'A' + 'a')});
                polled.ReadOutstanding = true;
            }
            return;
        }
        std::optional<std::uint8_t> last;
        // If several bytes are waiting, the newest one counts and the older ones are discarded.
        while (const auto byte = ReadOne(*comm))
            last = byte;
        if (last) {
            polled.SetBits16(*last);
            polled.ReadOutstanding = false;
        }
        // Polling stays with this port until its answer has come; moving on earlier would give the
        // late byte to another port.
        if (polled.ReadOutstanding)
            return;
    }
    // The turn goes 0, 1, 2 and back to 0. An output port is passed over here without any
    // exchange.
    Polled = std::uint8_t((Polled + 1) % kIO24Ports);
}

void TRavar_USB_IO24::readFromStream(StreamReader& r)
{
    TSerialDevice::readFromStream(r);
    // The output count and the merged list are worked out again from the ports as they are after
    // loading.
    countOutputs();
}

// ------------------------------------------------------------ IO88

TIO88DOutPort::TIO88DOutPort()
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    addEightPins(*this, QStringLiteral("DO"), Translate(QStringLiteral("Ausgang")), false);
}

void TIO88DOutPort::SimStart()
{
    TSerialPort::SimStart();
    // No byte equals -1, so the first step of a run always sends the outputs.
    LastOutput = -1;
}

void TIO88DOutPort::MachEsJetzt()
{
    if (!HasCom(Comm))
        return;
    const auto byte = std::uint8_t(GetBits16() & 0xFF);
    if (byte != LastOutput) {
        QByteArray frame = Bytes2(kStx, 'o');
        // The values 2, 3 and 5 have a meaning in the frame, so as data they are sent as the
        // escape byte and the value plus 0x10: output 3 gives 02 6F 05 13 03.
        if (byte == kStx || byte == kEtx || byte == kIO88Escape)
            frame += Bytes2(kIO88Escape, std::uint8_t(byte + 0x10));
        else
            frame.append(char(byte));
        frame.append(char(kEtx));
        // A failed write leaves LastOutput unchanged, so the frame is sent again at the next turn.
        if (WriteAll(*Comm, frame))
            LastOutput = byte;
    }
    // The pause follows in each turn, even if nothing was sent.
    Wait(kIO88WaitMs);
}

TIO88DInPort::TIO88DInPort()
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    addEightPins(*this, QStringLiteral("DI"), Translate(QStringLiteral("Eingang")), true);
}

void TIO88DInPort::MachEsJetzt()
{
    if (!HasCom(Comm))
        return;
    WriteAll(*Comm, {kStx, 'I', kEtx});
    Wait(kIO88WaitMs);
    // The number of waiting bytes is taken once, so bytes arriving during the loop are left for
    // the next turn. An unfinished reply stays in Reply and is continued then.
    for (int n = Waiting(*Comm); n > 0; --n) {
        const auto byte = ReadOne(*Comm);
        if (!byte)
            break;
        // A reply that never ends is dropped once it is longer than any
        // reply of the box.
        if (Reply.size() >= kReplyBytes)
            Reply.clear();
        Reply.append(char(*byte));
        // The end byte cannot occur as data, because a value of 3 arrives escaped as 05 13; the
        // first 0x03 therefore always closes the reply.
        if (*byte != kEtx)
            continue;
        // The shortest valid reply has four bytes: start, 'I', value, end. Anything else is
        // discarded below without changing the pins.
        const bool valid = Reply.size() >= 4 && std::uint8_t(Reply[0]) == kStx && Reply[1] == 'I';
        if (valid) {
            auto value = std::uint8_t(Reply[2]);
            if (value == kIO88Escape) {
                // An escaped value makes the reply five bytes long: 02 49 05 12 03 stands for the
                // value 2. An escape without a code byte, or with an unknown code, gives 0.
                const auto code = Reply.size() > 4 ? std::uint8_t(Reply[3]) : 0;
                value = code == 0x12 ? 2 : code == 0x13 ? 3 : code == 0x15 ? 5 : 0;
            }
            SetBits16(value);
        }
        Reply.clear();
    }
}

TIO88::TIO88()
{
    Name = QStringLiteral("ELV-IO88");
    SetTexts(QStringLiteral("IO88-"), QStringLiteral("ELV - IO88"), QStringLiteral("ELV - IO88"));
    m_out = &AddSubPort(std::make_unique<TIO88DOutPort>());
    m_in = &AddSubPort(std::make_unique<TIO88DInPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TIO88::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k9600_8E1);
}

void TIO88::SimStart()
{
    TSerialInterface::SimStart();
    TSerialInterface::ResetPins();
    SetLineDefaults(*GetComm());
}

void TIO88::MachEsJetzt()
{
    // While one of the ports is busy the step does nothing, and the turn does not change either.
    if (m_out->Busy || m_in->Busy)
        return;
    const bool outputs = OutputsNext;
    OutputsNext = !OutputsNext;
    if (outputs)
        m_out->MachEsJetzt();
    else
        m_in->MachEsJetzt();
}

// ------------------------------------------------------------ PC-IO

namespace {

// Sixteen pins prefix A/B + bit, described "Ausgang A 3 - Pin 5".
void addPcIoPins(TIOPort& port, const char* german, const char* english, const char* french, bool input)
{
    for (int half = 0; half < 2; ++half) {
        const QChar letter = half == 0 ? u'A' : u'B';
        for (int bit = 0; bit < 8; ++bit) {
            // The connector pins run from 2 to 9 for half A and from 15 to 22 for half B: A3 is on
            // pin 5, B0 on pin 15.
            const int connector = bit + (half == 0 ? 2 : 15);
            port.AddPin(Lang3(german, english, french) + QStringLiteral(" %1%2 - Pin %3").arg(letter).arg(bit).arg(connector),
                        QStringLiteral("%1%2%3").arg(input ? QLatin1Char('I') : QLatin1Char('O')).arg(letter).arg(bit),
                        0.0L, 5.0L, false);
        }
    }
    port.SetIsInput(input);
}

}  // namespace

TELVInterfaceDOutPort::TELVInterfaceDOutPort()
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    addPcIoPins(*this, "Ausgang", "Output", "Sortie", false);
}

void TELVInterfaceDOutPort::SimStart()
{
    TElvFrameOutPort::SimStart();
    if (!Comm)
        return;
    WriteEach(*Comm, QByteArray("\x01" "SR" "\x04", 4));
    // The start command counts as a frame whose acknowledgement is still due. Without a port
    // neither the command nor this mark is set.
    AwaitingAck = true;
}

QByteArray TELVInterfaceDOutPort::Frame(std::uint16_t word) const
{
    // The low byte, half A, goes first: the word 0x0102 is passed on as 02 01. Decode expects the
    // same order in the replies.
    return EscapedFrame('C', Bytes2(std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)), kPcIoEscape);
}

TELVInterfaceDInPort::TELVInterfaceDInPort()
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    addPcIoPins(*this, "Eingang", "Input", "Entrée", true);
}

QByteArray TELVInterfaceDInPort::Request() const
{
    // The literal is split after \x01 because 'F' is a hex digit and would otherwise be read as
    // part of the escape sequence.
    return QByteArray("\x01" "FG" "\x04", 4);
}

void TELVInterfaceDInPort::Decode(const QByteArray& reply)
{
    // Decoding starts behind the first byte of the reply. TakeEscaped moves pos on, so the second
    // call reads what follows the first value, however many bytes that took.
    qsizetype pos = 1;
    const auto low = TakeEscaped(reply, pos, kPcIoEscape);
    const auto high = TakeEscaped(reply, pos, kPcIoEscape);
    // The pins change only if both halves could be read: 0x34 and 0x12 give 0x1234. A short reply
    // leaves all sixteen as they were.
    if (low && high)
        SetBits16(std::uint16_t(*low | (*high << 8)));
}

TELVInterface::TELVInterface()
{
    Name = QStringLiteral("ELV PC-IO Interface");
    SetTexts(QStringLiteral("PC-IO-"), QStringLiteral("ELV PC-IO 16"), QStringLiteral("ELV PC-IO 16"));
    m_out = &AddSubPort(std::make_unique<TELVInterfaceDOutPort>());
    m_in = &AddSubPort(std::make_unique<TELVInterfaceDInPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TELVInterface::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k38400_8O2);
}

void TELVInterface::SimStart()
{
    // The dialogue starts from its first phase, without a request or a partial reply from the last
    // run. The value -1 matches no output word, so the first one counts as changed.
    Phase = 0;
    m_in->RequestSent = false;
    m_in->Reply.clear();
    m_out->LastOutput = -1;
    TSerialInterface::SimStart();
}

// The empty override keeps the inherited reset from running, so a reset changes neither the pins
// nor the state of the dialogue.
void TELVInterface::ResetPins() {}

void TELVInterface::MachEsJetzt()
{
    if (!HasCom(GetComm()))
        return;
    ElvDialogueStep(Phase, *m_out, *m_in);
}

// ------------------------------------------------------------ M232

namespace {

QString m232PinName(int line)
{
    return QStringLiteral("I0%1").arg(line);
}

}  // namespace

TM232DOutPort::TM232DOutPort()
{
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    LineIsInput.fill(true);
    SetIsInput(false);
}

std::uint8_t TM232DOutPort::OutputByte() const
{
    std::uint8_t byte = 0xFF;
    int line = 0;
    for (const auto& pin : Pins) {
        while (line < 8 && LineIsInput[size_t(line)])
            ++line;
        if (line >= 8)
            break;
        if (!pin->IsHigh())
            byte &= std::uint8_t(~(1u << line));
        ++line;
    }
    return byte;
}

void TM232DOutPort::MachEsJetzt()
{
    if (!Waiting) {
        // The device gets two hex digits in any case, hence the padding: 0x0F is sent as "0F", not
        // "F".
        const QByteArray hex = QByteArray::number(OutputByte(), 16).toUpper().rightJustified(2, '0');
        WriteAll(*Comm, QByteArray("\x01" "W", 2) + hex + QByteArray("\r"));
        Waiting = true;
        return;
    }
    // One byte is read per step, and anything other than the acknowledgement is dropped. The
    // port's turn ends only with that byte.
    if (const auto byte = ReadOne(*Comm); byte && *byte == kAck)
        Waiting = false;
}

TM232DInPort::TM232DInPort()
{
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    LineIsInput.fill(true);
    SetIsInput(true);
}

void TM232DInPort::MachEsJetzt()
{
    if (!Waiting) {
        // The value is read from the start of Reply, so remains of an earlier answer must be gone
        // before the new request.
        Reply.clear();
        WriteAll(*Comm, QByteArray("\x01" "w\r", 3));
        Waiting = true;
        return;
    }
    const auto byte = ReadOne(*Comm);
    if (!byte)
        return;
    collect(Reply, *byte, kReplyBytes);
    if (*byte != kAck)
        return;
    Waiting = false;
    // The first two characters are the hex value of all eight lines; the rest of the reply is not
    // used.
    const std::uint8_t value = HexItemToByte(QString::fromLatin1(Reply.left(2)));
    int pin = 0;
    for (int line = 0; line < 8 && pin < int(Pins.size()); ++line)
        if (LineIsInput[size_t(line)])
            Pin(pin++).SetBool(value & (1u << line));
}

TM232AInPort::TM232AInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    for (int n = 0; n < 6; ++n) {
        TPin& pin = AddPin(Lang3("Analog ", "Analogue ", "Analogique ") + QStringLiteral("%1-Pin %2").arg(n).arg(n + 1),
                           QStringLiteral("AN%1").arg(n), 0.0L, 5.0L, true);
        pin.RawMin = 0;
        // The upper limit is the number of steps, not the highest reading. Readings are accepted
        // only below it, so they stay one step or more under 5 V.
        pin.RawMax = kAnalogSteps;
    }
    SetIsInput(true);
}

void TM232AInPort::SimStart()
{
    TSerialPort::SimStart();
    // Sampling begins again at AN0, and no answer from an earlier run is waited for.
    Channel = 0;
    Waiting = false;
    if (Comm)
        WriteAll(*Comm, QByteArray("\x01" "M0\r", 4));
}

void TM232AInPort::MachEsJetzt()
{
    if (!Waiting) {
        Reply.clear();
        // The channel is sent as one decimal digit, '0' to '5', which works because Channel stays
        // below 6.
        WriteAll(*Comm, {0x01, 'a', std::uint8_t('0' + Channel), '\r'});
        Waiting = true;
        return;
    }
    const auto byte = ReadOne(*Comm);
    if (!byte)
        return;
    collect(Reply, *byte, kReplyBytes);
    if (*byte != kAck)
        return;
    Waiting = false;
    // Three hex digits of the 10-bit converter; a reply that is no such
    // number is garbled and leaves the pin as it was.
    bool isNumber = false;
    const uint raw = Reply.left(3).toUInt(&isNumber, 16);
    if (isNumber && raw < kAnalogSteps)
        Pin(Channel).RawToValue(std::uint16_t(raw));
    // The channel moves on after a garbled reply too, so one bad answer costs a single reading and
    // does not hold up the other inputs.
    Channel = (Channel + 1) % 6;
}

TM232::TM232()
{
    Name = QStringLiteral("M232-Interface");
    SetTexts(QStringLiteral("M232-"), QStringLiteral("ELV - M232"), QStringLiteral("ELV - M232"));
    m_out = &AddSubPort(std::make_unique<TM232DOutPort>());
    m_in = &AddSubPort(std::make_unique<TM232DInPort>());
    m_analog = &AddSubPort(std::make_unique<TM232AInPort>());
    LineIsInput.fill(true);
    // Creates the pins of the two digital ports and the merged list, so all three ports must have
    // been added before. At first each line is an input.
    SetDirections(LineIsInput);
    UpdateSubPorts();
}

void TM232::SetDirections(const std::array<bool, 8>& inputs)
{
    LineIsInput = inputs;
    // Both ports are emptied first, since a line may move from one to the other. The lines are
    // then added in ascending order, which OutputByte and the input decoding rely on. The ports'
    // own LineIsInput copies are not changed here; they follow in SimStart.
    m_out->ClearPins();
    m_in->ClearPins();
    for (int line = 0; line < 8; ++line) {
        TIOPort& port = inputs[size_t(line)] ? static_cast<TIOPort&>(*m_in) : *m_out;
        port.AddPin(QStringLiteral("Digital I/O %1").arg(line), m232PinName(line), 0.0L, 5.0L, false);
    }
    m_out->SetIsInput(false);
    m_in->SetIsInput(true);
    BuildPinList();
}

void TM232::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k2400_8N1);
}

void TM232::getKonfigData()
{
    TSerialInterface::getKonfigData();
    // Directions can be changed only while nothing runs, because a change replaces the pins.
    if (!Dialog || Running || RunTimeMode)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(QStringLiteral("I/O (") + Translate(QStringLiteral("Digital")) + QStringLiteral(")"));
    // The eight rows, known to each row's change.
    auto lineRows = std::make_shared<std::array<TProp*, 8>>();
    for (int line = 0; line < 8; ++line) {
        DirectionEdit[size_t(line)] = LineIsInput[size_t(line)] ? 0 : 1;
        rows.AddComboRow(Translate(QStringLiteral("Digital")) + QStringLiteral(" %1").arg(line),
                         DirectionEdit[size_t(line)], directionItems(), 130);
        (*lineRows)[size_t(line)] = &rows.LastRow();
        // SetDirections needs all eight directions, so the handler reads the pending choice of
        // each row and not just its own. The shared array is captured by value and so outlives
        // this method; the rows it points to must stay in place while the dialog uses the
        // handlers.
        rows.LastRow().OnChange = [this, lineRows](const QVariant&) {
            std::array<bool, 8> inputs{};
            for (size_t n = 0; n < inputs.size(); ++n)
                inputs[n] = (*lineRows)[n]->Pending.toInt() == 0;
            SetDirections(inputs);
            RefreshPinPorts(*this);
        };
    }
}

void TM232::setKonfigData()
{
    TSerialInterface::setKonfigData();
    // No direction rows were offered in this state, so DirectionEdit may be out of date and is not
    // applied.
    if (Running || RunTimeMode)
        return;
    std::array<bool, 8> inputs{};
    for (int line = 0; line < 8; ++line)
        inputs[size_t(line)] = DirectionEdit[size_t(line)] == 0;
    // The pins are made anew only if a direction differs; otherwise they keep their values.
    if (inputs != LineIsInput)
        SetDirections(inputs);
    else
        LineIsInput = inputs;
    BuildPinList();
}

void TM232::SimStart()
{
    TSerialInterface::SimStart();
    // The ports use their own copies to match pins with lines. They have to agree with the array
    // the pins were created from, so they are refreshed before the first exchange.
    m_out->LineIsInput = LineIsInput;
    m_in->LineIsInput = LineIsInput;
    ResetPins();
}

void TM232::ResetPins()
{
    Phase = 0;
    m_in->Waiting = false;
    m_analog->Waiting = false;
}

void TM232::MachEsJetzt()
{
    if (!HasCom(GetComm()))
        return;
    // The three ports take turns, and the phase changes only when the current port no longer waits
    // for its answer. The first call of a turn sends the request, so a turn takes at least two
    // steps. The analog port reads one channel per turn, so six rounds are needed to refresh all
    // its inputs.
    switch (Phase) {
    case 0:
        m_out->MachEsJetzt();
        if (!m_out->Waiting)
            Phase = 1;
        break;
    case 1:
        m_in->MachEsJetzt();
        if (!m_in->Waiting)
            Phase = 2;
        break;
    default:
        m_analog->MachEsJetzt();
        if (!m_analog->Waiting)
            Phase = 0;
        break;
    }
}

void TM232::writeToStream(StreamWriter& w)
{
    TSerialDevice::writeToStream(w);
    for (const bool input : LineIsInput)
        w.writeBoolean(input);
}

void TM232::readFromStream(StreamReader& r)
{
    TSerialDevice::readFromStream(r);
    // Only the device's array is filled here; the ports receive their copies at the next SimStart.
    for (bool& input : LineIsInput)
        input = r.readBoolean();
}

