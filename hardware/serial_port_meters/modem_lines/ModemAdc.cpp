/*
 * Reads six A/D converter boxes by switching RTS, DTR and break and sampling CTS. In a step, a
 * port's MachEsJetzt checks that the line is open, sends the address of its Channel where the box
 * has several, gathers the answer bit by bit and hands it to a pin. Ports with several channels
 * then advance Channel and wrap after the last one. SERAI 6-10 and Conrad answer one transfer
 * late, so their values go to the pin before the current channel. The ModemAdc helpers and the pin
 * functions hold what does not depend on how the lines are driven.
 */
#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "hardware/framework/Comm.h"

#include <memory>

// ------------------------------------------------------------------ protocols

std::uint8_t ModemAdc::Serai812Command(int channel)
{
    // Channel 1 has s = 3, so 0x30 joins 0x8E to make 0xBE. The mask with 7 keeps any other number
    // inside the table.
    static constexpr std::uint8_t s[8] = {7, 3, 6, 2, 5, 1, 4, 0};
    return std::uint8_t(0x8E | (s[channel & 7] << 4));
}

std::uint8_t ModemAdc::Ads12Command(int channel)
{
    // Bit 0 of the channel lands in bit 6, bits 1 and 2 in bits 4 and 5. Channel 5 gives 0x40 and
    // 0x20, which with 0x8E make 0xEE.
    return std::uint8_t(0x8E | ((channel & 1) << 6) | ((channel & 6) << 3));
}

QString ModemAdc::ConradText(int channel)
{
    static const char* const texts[8] = {"111101110001", "111101110011", "111101111001", "111101111011",
                                         "111101110101", "111101110111", "111101111101", "111101111111"};
    return QString::fromLatin1(texts[channel & 7]);
}

int ModemAdc::Ads12Result(std::uint16_t bits)
{
    // 10000 lies above 4095, the highest 12-bit reading, so it cannot be mistaken for one. 0x1230
    // gives 0x123 = 291, while 0x1231 gives 10000.
    return (bits & 0x000F) ? 10000 : bits >> 4;
}

std::int64_t ModemAdc::Ltc2400Value(const QString& bits)
{
    // Indexes count from 0, so the 28 data bits start at index 4 and m is at most 268435455. A
    // shorter text is accepted: the size checks end the loop early and skip a missing flag. "0001"
    // followed by 28 ones gives 268435455 - 268435456 = -1.
    std::int64_t m = 0;
    for (int i = 4; i < 32 && i < bits.size(); ++i)
        m = m * 2 + (bits[i] == QLatin1Char('1') ? 1 : 0);
    if (bits.size() > 2 && bits[2] == QLatin1Char('0'))
        return m - 268435456;
    if (bits.size() > 3 && bits[3] == QLatin1Char('1'))
        return m + 268435455;
    return m;
}

TLibraryTexts ModemAdc::Serai812Texts()
{
    return {QStringLiteral("SERAI 8-12"), QStringLiteral("S812-"), QStringLiteral("SERAI 8-12"),
            QStringLiteral("SERAI 8-12")};
}

TLibraryTexts ModemAdc::Serai610Texts()
{
    return {QStringLiteral("SERAI 6-10"), QStringLiteral("S610-"), QStringLiteral("SERAI 6-10"),
            QStringLiteral("SERAI 6-10")};
}

TLibraryTexts ModemAdc::Serai18Texts()
{
    return {QStringLiteral("SERAI 1-8"), QStringLiteral("SE-"), QStringLiteral("SERAI 1-8"), QString()};
}

TLibraryTexts ModemAdc::Ads12Texts()
{
    return {Lang3("ADS 12 AD-Wandler", "ADS 12 AD-Converter", "Convertisseur A/N ADS12"), QStringLiteral("ADS"),
            QStringLiteral("ELV - ADS12"), QStringLiteral("ELV - ADS12")};
}

bool ModemAdc::Paced(std::int32_t& last, std::int32_t gap)
{
    const std::uint32_t now = Clock::instance().tickCount();
    // The unsigned subtraction wraps, so a short gap stays right when the tick count overflows:
    // from 0xFFFFFFFE to 1 is 3 ms.
    if (std::int32_t(now - std::uint32_t(last)) < gap)
        return false;
    last = std::int32_t(now);
    return true;
}

// ------------------------------------------------------------------ pins

QString AnalogueInputsName()
{
    return Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
}

void AddSerai812Pins(TIOPort& port, const QString& shortPrefix)
{
    // 4.095 V over 4095 counts is 1 mV per count. Names count from 1 but pin indexes from 0, so
    // channel index 0 is the pin named "1".
    for (int n = 1; n <= 8; ++n)
        port.AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n), shortPrefix + QString::number(n), 0.0L,
                    4.095L, true)
            .RawMax = 4095;
}

void AddSerai610Pins(TIOPort& port)
{
    // Row n - 2 belongs to connector n: channel index 0 is K2 with -5..5 V, index 5 is K7. The
    // order must match the channel numbers sent in the transfers.
    static constexpr Extended ranges[6][2] = {{-5, 5}, {0, 10}, {-10, 10}, {-10, 10}, {0, 10}, {-5, 5}};
    for (int n = 2; n <= 7; ++n)
        port.AddPin(Lang3("Klemme ", "Connector ", "Connecteur ") + QString::number(n), QStringLiteral("K%1").arg(n),
                    ranges[n - 2][0], ranges[n - 2][1], true)
            .RawMax = 1023;
}

void AddSerai18Pins(TIOPort& port)
{
    port.AddPin(Lang3("Eingang E1", "Input E1", "Entrée E1"), QStringLiteral("E1"), 0.0L, 5.0L, true).RawMax = 255;
}

void AddConradPins(TIOPort& port)
{
    for (int n = 0; n <= 7; ++n)
        port.AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n), QStringLiteral("K%1").arg(n), 0.0L,
                    5.0L, true)
            .RawMax = 4096;
}

void AddAds12Pins(TIOPort& port)
{
    for (int n = 0; n <= 7; ++n)
        port.AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n), QStringLiteral("IN%1").arg(n), 0.0L,
                    4.095L, false)
            .RawMax = 4095;
}

TModemAdcPort::TModemAdcPort()
{
    Name = AnalogueInputsName();
}

// ------------------------------------------------------------------ SERAI 8-12

TSerai812_APIAInPort::TSerai812_APIAInPort()
{
    AddSerai812Pins(*this, Lang3("K", "CH", "C"));
    SetIsInput(true);
}

int TSerai812_APIAInPort::Conversion(int channel)
{
    const std::uint8_t command = ModemAdc::Serai812Command(channel);
    for (int bit = 7; bit >= 0; --bit) {
        // The highest bit goes first. RTS needs to be steady before DTR rises, hence the wait
        // between the two.
        Rts(command & (1u << bit));
        Wait(-0.01);
        Dtr(true);
        Wait(-0.01);
        Dtr(false);
        Wait(-0.01);
    }
    Rts(false);
    Wait(0.01);
    int result = 0;
    for (int i = 0; i < 16; ++i) {
        Dtr(true);
        Wait(-0.01);
        Dtr(false);
        Wait(-0.01);
        // CTS is read after the clock is off again. The weights run from 2048 down to 1, so ones
        // at i = 0 and i = 11 alone give 2049; the last four clocks only complete the 16.
        if (Cts() && i < 12)
            result += 2048 >> i;
    }
    return result;
}

void TSerai812_APIAInPort::MachEsJetzt()
{
    // The positive waits let the circuit go on in the middle of a step, so no new one may begin
    // while Busy is set.
    if (!LineOpen() || Busy)
        return;
    const int c = Channel;
    Pin(c).RawToValue(std::uint16_t(Conversion(c)));
    Wait(1.0);
    Channel = std::uint8_t(c >= 7 ? 0 : c + 1);
}

void TSerai812_APIAInPort::SimStart()
{
    TModemAdcPort::SimStart();
    if (!LineOpen())
        return;
    Break(true);
    Dtr(false);
    Rts(false);
}

// ------------------------------------------------------------------ SERAI 6-10

TSerai610_APIAInPort::TSerai610_APIAInPort()
{
    AddSerai610Pins(*this);
    SetIsInput(true);
}

int TSerai610_APIAInPort::Transfer(int channel)
{
    Dtr(false);
    // The channel sits in bits 4 to 6; each round tests bit 7, then doubles. Channel 5 is 0x50, so
    // RTS goes 0, 1, 0, 1 and stays off for the last six clocks.
    unsigned address = unsigned(channel) * 16;
    int result = 0;
    for (int i = 0; i < 10; ++i) {
        Rts(address & 0x80);
        address *= 2;
        result *= 2;
        Dtr(true);
        // Sampled while the clock is on. Each address bit sent brings in one bit of the earlier
        // answer, the first worth 512.
        if (Cts())
            result += 1;
        Dtr(false);
    }
    return result;
}

void TSerai610_APIAInPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    // Paced comes first, so a step that finds DSR off has already restarted the 3 ms gap.
    if (!ModemAdc::Paced(LastTick, 3) || !Dsr())
        return;
    const int c = Channel;
    const int raw = Transfer(c);
    Pin(ModemAdc::PreviousChannel(c, 6)).RawToValue(std::uint16_t(raw));
    Channel = std::uint8_t(c >= 5 ? 0 : c + 1);
}

void TSerai610_APIAInPort::SimStart()
{
    TModemAdcPort::SimStart();
    if (!LineOpen())
        return;
    Rts(false);
    Dtr(false);
    Break(true);
}

// ------------------------------------------------------------------ SERAI 1-8

TSerai18_APIAInPort::TSerai18_APIAInPort()
{
    AddSerai18Pins(*this);
    SetIsInput(true);
}

int TSerai18_APIAInPort::Conversion()
{
    Rts(true);
    Rts(false);
    int result = 0;
    for (int weight = 128; weight >= 1; weight /= 2) {
        // CTS must be read before the DTR pulse that moves on to the next bit; read afterwards,
        // the highest bit would be lost. Ones in the first and last place give 128 + 1 = 129.
        const bool cts = Cts();
        Dtr(true);
        Dtr(false);
        if (cts)
            result += weight;
    }
    return result;
}

void TSerai18_APIAInPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    Pin(0).RawToValue(std::uint16_t(Conversion()));
    Wait(5.0);
}

void TSerai18_APIAInPort::SimStart()
{
    TModemAdcPort::SimStart();
    if (LineOpen())
        Break(true);
}

// ------------------------------------------------------------------ Conrad

T8KanalInterface_APIAInPort::T8KanalInterface_APIAInPort()
{
    Name = Lang3("Analog-Eingänge", "Analogue inputs", "Entrées analogiques");
    AddConradPins(*this);
    SetIsInput(true);
}

int T8KanalInterface_APIAInPort::Transfer(int channel)
{
    const QString text = ModemAdc::ConradText(channel);
    int result = 0;
    // Text and answer run in step: character k goes out while bit k comes in, so index 11 is sent
    // first and carries the highest weight. CTS off only at k = 11 and k = 0 gives 2048 + 1 =
    // 2049.
    for (int k = 11; k >= 0; --k) {
        Dtr(false);
        Rts(text[k] != QLatin1Char('0'));
        Dtr(true);
        if (!Cts())
            result |= 1 << k;
    }
    // Inside the loop RTS changes only while DTR is off. This off-on change with DTR still on sets
    // the end of a transfer apart from the data bits.
    Rts(false);
    Rts(true);
    return result;
}

void T8KanalInterface_APIAInPort::MachEsJetzt()
{
    // The gap is kept also while the port is closed.
    if (!ModemAdc::Paced(LastTick, 2) || !LineOpen())
        return;
    const int c = Channel;
    const int raw = Transfer(c);
    Pin(ModemAdc::PreviousChannel(c, 8)).RawToValue(std::uint16_t(raw));
    Channel = std::uint8_t(c >= 7 ? 0 : c + 1);
}

// ------------------------------------------------------------------ ADS12

TADS12_APIAInPort::TADS12_APIAInPort()
{
    AddAds12Pins(*this);
    SetIsInput(true);
}

void TADS12_APIAInPort::Command(int channel)
{
    const std::uint8_t command = ModemAdc::Ads12Command(channel);
    // DTR carries the data and RTS the clock, the reverse of SERAI 8-12. Break is off just for the
    // eight command bits and goes back on after them.
    Break(true);
    Rts(false);
    Dtr(false);
    Break(false);
    Break(false);
    for (int bit = 7; bit >= 0; --bit) {
        Dtr(command & (1u << bit));
        Rts(true);
        Rts(false);
    }
    Dtr(false);
    Break(true);
}

int TADS12_APIAInPort::Reading()
{
    Dtr(false);
    Break(false);
    std::uint16_t bits = 0;
    for (int k = 15; k >= 0; --k) {
        Rts(true);
        Wait(-0.001);
        Rts(false);
        Wait(-0.001);
        // CTS off is a 1 here. If CTS stays off throughout, bits becomes 0xFFFF and Ads12Result
        // returns 10000.
        if (!Cts())
            bits |= std::uint16_t(1u << k);
    }
    Break(true);
    Dtr(false);
    return ModemAdc::Ads12Result(bits);
}

void TADS12_APIAInPort::MachEsJetzt()
{
    for (int i = 0; i < 8; ++i) {
        if (!LineOpen())
            return;
        const int c = Channel;
        Command(c);
        Wait(2.0);
        // The circuit ran on during the 2 ms, so the port may be closed by now. Leaving here keeps
        // Channel, and the next step commands the same channel again.
        if (!LineOpen())
            return;
        Pin(c).RawToValue(std::uint16_t(Reading()));
        Channel = std::uint8_t(c >= 7 ? 0 : c + 1);
    }
}

// ------------------------------------------------------------------ LTC2400

TLTC2400AInPort::TLTC2400AInPort()
{
    AddSerai18Pins(*this);
    SetIsInput(true);
}

QString TLTC2400AInPort::ReadBits()
{
    Rts(true);
    Rts(false);
    QString bits;
    bits.reserve(32);
    for (int i = 0; i < 32; ++i) {
        // The first bit is there right after the RTS pulse, so the reading comes before the clock,
        // as in SERAI 1-8.
        bits += Cts() ? QLatin1Char('1') : QLatin1Char('0');
        Dtr(true);
        Dtr(false);
    }
    return bits;
}

void TLTC2400AInPort::MachEsJetzt()
{
    if (!LineOpen() || Cts())
        return;
    const std::int64_t value = ModemAdc::Ltc2400Value(ReadBits());
    TPin& pin = Pin(0);
    // The value is signed and too wide for the 16-bit raw count the other ports pass on, so it is
    // scaled here. 134217728 gives about half the maximum, 2.5 V of 5 V.
    pin.SetValue(Extended(value) / 268435455.0L * pin.Max);
}

void TLTC2400AInPort::SimStart()
{
    TModemAdcPort::SimStart();
    if (!LineOpen())
        return;
    // Straight on the line: the break changes purge nothing here.
    SerialDevices& devices = Comm->Devices();
    devices.SetBreak(Comm->Handle(), true);
    devices.SetBreak(Comm->Handle(), false);
    devices.SetBreak(Comm->Handle(), true);
    PlainSleep(10.0);
    Rts(true);
    Rts(false);
}

// ------------------------------------------------------------------ interfaces

TSerai812_API::TSerai812_API()
{
    AddSubPort(std::make_unique<TSerai812_APIAInPort>());
    Finish(ModemAdc::Serai812Texts(), 0);
}

TSerai610_API::TSerai610_API()
{
    AddSubPort(std::make_unique<TSerai610_APIAInPort>());
    Finish(ModemAdc::Serai610Texts(), 0);
}

TSerai18_API::TSerai18_API()
{
    AddSubPort(std::make_unique<TSerai18_APIAInPort>());
    Finish(ModemAdc::Serai18Texts(), 0);
}

T8KanalInterface_API::T8KanalInterface_API()
{
    AddSubPort(std::make_unique<T8KanalInterface_APIAInPort>());
    // These texts are written out here rather than shared: the register driver T8KanalInterface
    // has its own, slightly different set.
    Finish({Lang3("Conrad 8-Kanal", "Conrad 8 Channel", "8 canaux Conrad"), QStringLiteral("C8K"),
            Lang3("CONRAD\r8-Kanal", "CONRAD\r8-Channel", "8 Canaux\rCONRAD"), QStringLiteral("Conrad-8")},
           0);
}

TADS12_API::TADS12_API()
{
    AddSubPort(std::make_unique<TADS12_APIAInPort>());
    Finish(ModemAdc::Ads12Texts(), 0);
}

TLTC2400::TLTC2400()
{
    AddSubPort(std::make_unique<TLTC2400AInPort>());
    Finish({QStringLiteral("LTC2400"), QStringLiteral("LTC-"), QStringLiteral("ELV-24Bit-AD\r(LTC 2400)"), QString()},
           0);
}
