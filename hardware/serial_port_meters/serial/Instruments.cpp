/*
 * Reads four serial measuring instruments and puts their values on simulation pins. Each device
 * owns one input port, added in its constructor, and the port's MachEsJetzt gathers bytes in a
 * buffer across steps until a reply is complete, then decodes it by fixed character positions or
 * as a number. The frequency counter and the LCR meter are asked from MachEsJetzt, the thermometer
 * from the clock tick, and the anemometer is only listened to. SimStart prepares the request state
 * or buffer that the following steps rely on.
 */
#include "hardware/serial_port_meters/serial/Instruments.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Helpers.h"

#include <cmath>

namespace {

// Callers subtract two readings as unsigned 32-bit numbers, so an interval stays right when the
// counter wraps: from 0xFFFFFFF0 to 0x00000010 gives 32.
std::uint32_t ticks()
{
    return Clock::instance().tickCount();
}

}  // namespace

// --------------------------------------------------------------- MXG-9810A

TVoltcraft_MXG9810AStatusPort::TVoltcraft_MXG9810AStatusPort()
{
    Name = QStringLiteral("Status");
    // TakeLine addresses these pins by number, 0 to 4 in the order added here, so a new pin
    // belongs at the end.
    AddPin(Lang3("Frequenz", "Frequency", "Fréquence"), QStringLiteral("FRQ"), 0, 0, false);
    AddPin(Lang3("Torzeit", "Gate time", "Gate time"), QStringLiteral("GT"), 0, 10, false);
    AddPin(Lang3("Kanal A/B", "Channel A/B", "Canal A/B"), QStringLiteral("A/B"), 0, 5, false);
    AddPin(Lang3("Halten", "Hold", "Hold"), QStringLiteral("HLD"), 0, 5, false);
    AddPin(Lang3("Abschwächer", "Attenuator", "Atténuateur"), QStringLiteral("ATT"), 0, 5, false);
    SetIsInput(true);
}

void TVoltcraft_MXG9810AStatusPort::SimStart()
{
    TSerialPort::SimStart();
    LastRead = 0;
    RequestOutstanding = false;
}

void TVoltcraft_MXG9810AStatusPort::MachEsJetzt()
{
    if (!line::HasLine(*this))
        return;
    // One "D" is out at a time: the flag falls only when TakeLine gets a line of 23 characters.
    // The request does not wait for the 200 ms read interval below.
    if (!RequestOutstanding) {
        line::Send(*this, "D");
        RequestOutstanding = true;
    }
    const std::uint32_t now = ticks();
    if (std::uint32_t(now - LastRead) < 200)
        return;
    LastRead = now;
    line::Receive(*this, Pending, 1000);
    // One read may complete several lines. The first of 23 characters uses up the request, and
    // TakeLine drops the others until the next "D" is sent.
    while (std::optional<QByteArray> l = line::TakeLine(Pending, 50))
        TakeLine(*l);
    // A counter that never ends its line leaves only its newest characters.
    line::Bound(Pending, kPendingBound);
}

void TVoltcraft_MXG9810AStatusPort::TakeLine(const QByteArray& l)
{
    // The exact length also makes the fixed positions below valid, the last being l[22].
    if (!RequestOutstanding || l.size() != 23)
        return;
    RequestOutstanding = false;
    // A reply in another mode still counts as the answer, so the next step asks again, but the
    // pins keep their values.
    if (l.mid(17, 3) != "FRQ")
        return;
    // The number stands in characters 0 to 9 and its prefix letter in character 10: 1.25 with 'K'
    // sets the pin to 1250. With another character there the factor stays 1, and text that is no
    // number leaves the pin alone.
    if (const std::optional<Extended> number = line::Number(l.left(10))) {
        Extended factor = 1.0L;
        switch (l[10]) {
        case 'G': factor = 1e9L; break;
        case 'K': factor = 1e3L; break;
        case 'M': factor = 1e6L; break;
        default: break;
        }
        line::SetPin(*this, 0, *number * factor);
    }
    if (const std::optional<Extended> gate = line::Number(l.mid(15, 2)))
        line::SetPin(*this, 1, *gate);
    line::SetFlag(*this, 2, l[13] == 'A');
    line::SetFlag(*this, 3, l[20] == 'H');
    line::SetFlag(*this, 4, l[21] == 'A' || l[22] == 'B');
}

TVoltcraft_MXG9810A::TVoltcraft_MXG9810A()
{
    Name = QStringLiteral("Voltcraft MXG-9810A");
    SetTexts(QStringLiteral("MXG"), QStringLiteral("Voltcraft\rMXG-9810A"), QStringLiteral("MXG-9810A"));
    BaseAddress = 0;
    OutputCount = 0;
    // The port goes in before the pin list is built, and as the first one, because Port() fetches
    // it by index 0.
    AddSubPort(std::make_unique<TVoltcraft_MXG9810AStatusPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TVoltcraft_MXG9810A::SetLineDefaults(TKavo& comm)
{
    // The inherited defaults come first so that the device's own line settings have the last word.
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k9600_8N1);
    comm.SetMultimeter(true);
}

TVoltcraft_MXG9810AStatusPort& TVoltcraft_MXG9810A::Port()
{
    // The cast is unchecked; it holds because the constructor adds a port of exactly this type
    // first.
    return static_cast<TVoltcraft_MXG9810AStatusPort&>(SubPort(0));
}




// -------------------------------------------------------------------- P500

TP500InPort::TP500InPort()
{
    Name = Lang3("Temperaturfühler", "Temperature sensors", "Capteurs de température");
    AddPin(Lang3("Temperatur 1", "Temperature 1", "Température 1"), QStringLiteral("T1"), 0, 5, false);
    SetIsInput(true);
}

void TP500InPort::SimStart()
{
    TSerialPort::SimStart();
    if (!line::HasLine(*this))
        return;
    line::SetOutputs(*this, true, false);
    Requesting = true;
    // Counting from now puts the first request a full kRequestMs after the start.
    LastRequest = ticks();
    Reply.clear();
}

void TP500InPort::SimStop()
{
    // Cleared before the inherited stop, so a clock tick after the run sends nothing.
    Requesting = false;
    TSerialPort::SimStop();
}

void TP500InPort::Tick()
{
    if (!Requesting)
        return;
    const std::uint32_t now = ticks();
    if (std::uint32_t(now - LastRequest) < kRequestMs)
        return;
    // The next interval counts from this tick, so a late tick leads to one request and not to a
    // burst that catches up.
    LastRequest = now;
    if (line::HasLine(*this))
        line::Send(*this, "A");
}

// Takes one byte per step, so a reply of eight characters needs eight steps. It sends nothing
// itself; the requests come from Tick.
void TP500InPort::MachEsJetzt()
{
    if (!line::HasLine(*this) || line::Waiting(*this) <= 0)
        return;
    char byte = 0;
    if (Comm->Read(&byte, 1) != 1)
        return;
    Reply.append(byte);
    if (byte == '\n') {
        // An answer whose number overflows leaves the pin as it was.
        FloatGuard guard;
        const Extended value = ExtractNumber(QString::fromLatin1(Reply));
        const bool faulted = guard.faulted();
        guard.reset();
        // The finite test also turns away an infinity or NaN that raised no fault.
        if (!faulted && std::isfinite(value))
            Pin(0).SetValue(value);
        Reply.clear();
    }
    // Without a line feed the buffer would otherwise gain a byte with every read.
    line::Bound(Reply, kReplyBound);
}

TP500::TP500()
{
    Name = Lang3("Dostmann Thermometer", "Dostmann thermometer", "Thermomètre Dostmann");
    SetTexts(QStringLiteral("TMP-"), Lang3("Dostmann\rThermometer", "Dostmann\rthermometer", "Thermomètre\rDostmann"),
             QStringLiteral("TMP"));
    BaseAddress = 0;
    OutputCount = 0;
    AddSubPort(std::make_unique<TP500InPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TP500::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k2400_8N2);
}

void TP500::ClockTick()
{
    // Requests follow the clock and not the simulation step, so their spacing does not depend on
    // how often MachEsJetzt runs.
    Port().Tick();
}

TP500InPort& TP500::Port()
{
    return static_cast<TP500InPort&>(SubPort(0));
}




// ------------------------------------------------------------------- AN-80

TAN80Port::TAN80Port()
{
    Name = QStringLiteral("Data");
    AddPin(QStringLiteral("Speed"), QStringLiteral("V"), 0, 10000, false);
    AddPin(QStringLiteral("Temp."), QStringLiteral("T"), 0, 10000, false);
    AddPin(QStringLiteral("Unit"), QStringLiteral("U"), 0, 10000, false);
    AddPin(QStringLiteral("°C/F"), QStringLiteral("°C/F"), 0, 10000, false);
    SetIsInput(true);
}

void TAN80Port::SimStart()
{
    TSerialPort::SimStart();
    Reply.clear();
    // Bytes left from before the start would shift the first telegram, which is recognised by its
    // length alone.
    if (Comm)
        Comm->PurgeIn();
}

void TAN80Port::MachEsJetzt()
{
    if (!line::HasLine(*this))
        return;
    line::Receive(*this, Reply, 101);
    // Ten bytes and then six make a telegram of 16. Ten and then twelve make 22, where the
    // boundaries are uncertain, so the whole buffer is dropped and gathering starts afresh.
    if (Reply.size() < 16)
        return;
    if (Reply.size() == 16)
        TakeTelegram(Reply);
    Reply.clear();
}

// Characters 3 and 4 hold the mode, 5 the sign, 6 the number of decimals and 7 to 14 the digits.
// With "00000123", decimals '1' and sign '1' the value is -12.3.
void TAN80Port::TakeTelegram(const QByteArray& t)
{
    if (t.size() != 16)
        return;
    const QByteArray digits = t.mid(7, 8);
    qint64 n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return;  // no integer: the telegram is ignored
        // Eight digits give at most 99999999, far below the limit of qint64.
        n = n * 10 + (c - '0');
    }
    Extended value = Extended(n);
    switch (t[6]) {
    case '1': value /= 10; break;
    case '2': value /= 100; break;
    case '3': value /= 1000; break;
    case '4': value /= 10000; break;
    default: break;
    }
    if (t[5] == '1')
        value = -value;
    // The names follow the order of the AddPin calls in the constructor.
    enum { V, T, U, CF };
    const QByteArray mode = t.mid(3, 2);
    const struct {
        const char* code;
        int unit;  // -1: a temperature
        bool celsius;
    } modes[] = {
        {"01", -1, true}, {"02", -1, false}, {"08", 0, false}, {"09", 3, false},
        {"10", 4, false}, {"11", 2, false},  {"12", 1, false},
    };
    // A mode that is not in the table leaves all pins as they were. "01" sets the temperature and
    // raises the °C/F pin, while "08" sets the speed and puts 0 on the unit pin.
    for (const auto& m : modes) {
        if (mode != m.code)
            continue;
        // A telegram carries either a temperature or a speed, so the pins of the other quantity
        // keep their last values.
        if (m.unit < 0) {
            line::SetPin(*this, T, value);
            line::SetFlag(*this, CF, m.celsius);
        } else {
            line::SetPin(*this, V, value);
            line::SetPin(*this, U, m.unit);
        }
        return;
    }
}

TAN80::TAN80()
{
    Name = QStringLiteral("Voltcraft AN-80");
    // Name is passed on here as the last text, so it must be set first.
    SetTexts(QStringLiteral("AN80-"), QStringLiteral("Voltcraft AN-80\rAnemometer"), Name);
    BaseAddress = 0;
    OutputCount = 0;
    AddSubPort(std::make_unique<TAN80Port>());
    BuildPinList();
    UpdateSubPorts();
}

void TAN80::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k9600_8N1);
}

TAN80Port& TAN80::Port()
{
    return static_cast<TAN80Port&>(SubPort(0));
}




// ---------------------------------------------------------------- LCR 4080

namespace {

// Pin numbers of the LCR port: the order must match the table in its constructor, and kLcrPins,
// being last, is the count.
enum LcrPin {
    MV, MOL, MainL, MainC, MainR, SV, SOL, SubQ, SubD, SubR, QV, QOL, DV, DOL, AB, PS, AM, SET, FUSE, HOLD, VT, REL,
    LIM, TOL, BKL, AI, BAT, kLcrPins
};

// The digits of the nibbles at [start, start + count) with a point before
// digit p (counted from 1) when 0 < p < limit, read as a number.
std::optional<Extended> nibbleValue(const QByteArray& l, int start, int count, int p, int limit)
{
    QByteArray digits;
    // Only the low four bits count: '7' (0x37) gives 7. A nibble above 9 turns into a character
    // past '9', which is no digit.
    for (int i = start; i < start + count; ++i)
        digits.append(char('0' + (std::uint8_t(l[i]) & 0x0F)));
    // "12345" with p = 3 becomes "12.345". With p = 6 and limit 6 no point is inserted and the
    // number stays whole.
    if (p > 0 && p < limit)
        digits.insert(p - 1, '.');
    return line::Number(digits);
}

// The point position of the main value by frequency, function and range.
int mainPoint(char frequency, char function, int range)
{
    // The range comes from a received character and indexes the tables below, so anything outside
    // 0..6 has to leave here.
    if (range < 0 || range > 6)
        return 1;
    static constexpr int aCL[] = {5, 3, 4, 5, 3, 4, 5};
    static constexpr int r345[] = {3, 4, 5, 3, 4, 5, 3};
    static constexpr int bL[] = {3, 4, 5, 3, 4, 5, 6};
    if (frequency == 'A' && (function == 'C' || function == 'L'))
        return aCL[range];
    if (frequency == 'B' && function == 'L')
        return bL[range];
    // Frequency 'A' with function 'C' has already returned above, so 'C' gets here only with 'B'.
    if ((frequency == 'A' || frequency == 'B') && (function == 'C' || function == 'R'))
        return r345[range];
    return 1;
}

// Multiplies the displayed number up or down to the base unit. For 'A', 'C' and range 2, mainPoint
// gives 4, "12345" reads 123.45, and the factor 1e-9 makes it 1.2345e-7. A range outside those
// listed gives 1, so the number passes unscaled.
Extended mainFactor(char frequency, char function, int range)
{
    if (frequency == 'A' && function == 'C')
        return range == 0 ? 1e-12L : range >= 1 && range <= 3 ? 1e-9L : range >= 4 && range <= 6 ? 1e-6L : 1.0L;
    if (frequency == 'A' && function == 'L')
        return range == 0 ? 1e-6L : range >= 1 && range <= 3 ? 1e-3L : 1.0L;
    if (frequency == 'B' && function == 'C')
        return range >= 0 && range <= 2 ? 1e-9L : range >= 3 && range <= 5 ? 1e-6L : range == 6 ? 1e-3L : 1.0L;
    if (frequency == 'B' && function == 'L')
        return range >= 0 && range <= 2 ? 1e-3L : 1.0L;
    if ((frequency == 'A' || frequency == 'B') && function == 'R')
        return range >= 3 && range <= 5 ? 1e3L : range == 6 ? 1e6L : 1.0L;
    return 1.0L;
}

// The point position of the sub, D and Q values from their range.
int otherPoint(int range)
{
    // For the digits "1234", range 1 reads 123.4, range 2 reads 12.34 and range 3 reads 1.234; any
    // other range puts the point in front.
    switch (range) {
    case 1: return 4;
    case 2: return 3;
    case 3: return 2;
    default: return 1;
    }
}

}  // namespace

TLCR4080DataPort::TLCR4080DataPort()
{
    Name = QStringLiteral("Data");
    const struct {
        const char *pin, *description;
        int max;
    } pins[kLcrPins] = {
        {"MV", "Main value", 10000},   {"MOL", "Main value OL", 5},  {"L", "L  mode", 5},
        {"C", "C  mode", 5},           {"R", "R  mode", 5},          {"SV", "Sub value", 1000},
        {"SOL", "Sub value OL", 5},    {"Q", "Q  mode", 5},          {"D", "D  mode", 5},
        {"R", "R  mode", 5},           {"QV", "Q value", 1000},      {"QOL", "Q value OL", 5},
        {"DV", "D value", 1000},       {"DOL", "D value OL", 5},     {"A/B", "A(1kHz)/B(120Hz)", 5},
        {"P/S", "PAL/SER", 5},         {"A/M", "AUTO/MENU", 5},      {"SET", "SET", 5},
        {"FUSE", "FUSE", 5},           {"HOLD", "HOLD", 5},          {"VT", "VALUE TYPE", 5},
        {"REL", "REL", 5},             {"LIM", "LIMITS", 5},         {"TOL", "TOL", 5},
        {"BKL", "BACKLIGHT", 5},       {"AI", "ADAPTER INSERT", 5},  {"BAT", "LOW BAT", 5},
    };
    // The pins are added in table order, which gives them the numbers of LcrPin. Two of them share
    // the name "R", so code must tell them apart by number.
    for (const auto& p : pins)
        AddPin(QString::fromLatin1(p.description), QString::fromLatin1(p.pin), 0, p.max, false);
    SetIsInput(true);
}

void TLCR4080DataPort::SimStart()
{
    TSerialPort::SimStart();
    ReplyAwaited = false;
    Reply.clear();
    if (Comm)
        Comm->PurgeIn();
}

// Alternates between asking and collecting. LastTick is renewed by the request and by each
// arrival, so the time-out measures silence and not the length of the whole reply.
void TLCR4080DataPort::MachEsJetzt()
{
    if (!Comm)
        return;
    if (!ReplyAwaited) {
        Reply.clear();
        // Late bytes of an abandoned reply must go before the new request, or they would count
        // towards the next 39 and shift all positions.
        Comm->PurgeIn();
        LastTick = ticks();
        line::Send(*this, "N\r\n");
        ReplyAwaited = true;
    } else if (line::Waiting(*this) > 0) {
        LastTick = ticks();
        line::Receive(*this, Reply, 101);
        // Decoding needs 37 characters but waits for at least 39 bytes; whatever follows the first
        // 37 is ignored and cleared with the rest.
        if (Reply.size() > 38) {
            TakeLine(Reply);
            Reply.clear();
            ReplyAwaited = false;
            Wait(100);
        }
    }
    // After more than 2000 ms of silence the request counts as lost; the next call discards the
    // partial reply and asks again.
    if (std::uint32_t(ticks() - LastTick) > 2000)
        ReplyAwaited = false;
}

void TLCR4080DataPort::TakeLine(const QByteArray& l)
{
    // The highest position read is l[36], and the pins are addressed up to BAT, so both sizes are
    // checked once here.
    if (l.size() < 37 || PinCount() < kLcrPins)
        return;
    const char function = l[0], sub = l[1], frequency = l[2];
    // Going through an unsigned byte keeps characters above 0x7F from turning negative. The result
    // can still lie outside the valid ranges, which mainPoint, mainFactor and otherPoint answer
    // with their defaults.
    const auto range = [&l](int i) { return int(std::uint8_t(l[i])) - '0'; };
    const auto flag = [this](int pin, bool high) { line::SetFlag(*this, pin, high); };

    const int mainRange = range(10);
    // If the digits do not form a number the pin keeps its value, while the flags below are still
    // updated.
    if (const std::optional<Extended> v = nibbleValue(l, 5, 5, mainPoint(frequency, function, mainRange), 6))
        Pin(MV).SetValue(*v * mainFactor(frequency, function, mainRange));
    // The main value signals overload by a 9 as its first digit; the sub, D and Q values do so by
    // '9' in their range character.
    flag(MOL, (std::uint8_t(l[5]) & 0x0F) == 9);
    flag(MainL, function == 'L');
    flag(MainC, function == 'C');
    flag(MainR, function == 'R');

    const int subRange = range(15);
    if (std::optional<Extended> v = nibbleValue(l, 11, 4, otherPoint(subRange), 5)) {
        if (sub == 'R' && subRange >= 3 && subRange <= 5)
            *v *= 1000;
        Pin(SV).SetValue(*v);
    }
    flag(SOL, l[15] == '9');
    flag(SubQ, sub == 'Q');
    flag(SubD, sub == 'D');
    flag(SubR, sub == 'R');

    // The line carries D before Q, the reverse of the pin order.
    if (const std::optional<Extended> v = nibbleValue(l, 17, 4, otherPoint(range(21)), 5))
        Pin(DV).SetValue(*v);
    flag(DOL, l[21] == '9');
    if (const std::optional<Extended> v = nibbleValue(l, 22, 4, otherPoint(range(26)), 5))
        Pin(QV).SetValue(*v);
    flag(QOL, l[26] == '9');

    flag(AB, frequency == 'A');
    flag(PS, l[3] == 'P');
    flag(AM, l[4] == 'A');
    flag(SET, l[27] == 'S');
    flag(FUSE, l[28] == 'F');
    flag(HOLD, l[29] == 'H');
    // This pin, like REL and TOL, receives the character code itself and not a flag: 'A' gives 65.
    Pin(VT).SetValue(std::uint8_t(l[30]));
    Pin(REL).SetValue(std::uint8_t(l[31]));
    flag(LIM, l[32] == 'L');
    Pin(TOL).SetValue(std::uint8_t(l[33]));
    flag(BKL, l[34] == 'B');
    flag(AI, l[35] == 'A');
    flag(BAT, l[36] == 'B');
}

TLCR4080::TLCR4080()
{
    Name = QStringLiteral("Voltcraft LCR 4080");
    SetTexts(QStringLiteral("LCR4080-"), QStringLiteral("Voltcraft\rLCR 4080"), Name);
    BaseAddress = 0;
    OutputCount = 0;
    AddSubPort(std::make_unique<TLCR4080DataPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TLCR4080::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k1200_7E1);
}

TLCR4080DataPort& TLCR4080::Port()
{
    return static_cast<TLCR4080DataPort&>(SubPort(0));
}



