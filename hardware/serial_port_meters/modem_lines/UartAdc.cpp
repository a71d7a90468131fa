/*
 * Reads the converter boxes by accessing the UART registers directly: offset 3 switches break,
 * offset 4 switches DTR and RTS. TUartAdcInterface takes the base address from the dialog and
 * requests access to the port range, while the input ports do nothing unless HasCard accepts their
 * address. Command bytes, channel texts and pin sets come from the same helpers as in the
 * port-object drivers. Short delays are made with register reads, repeated writes or busy waits.
 */
#include "hardware/serial_port_meters/modem_lines/UartAdc.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIo.h"
#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"

#include <memory>

namespace {

// A lower address counts as no card: HasCard then stops the steps, and RequestPortAccess asks for
// nothing. Both must use the same limit, or a step could touch ports that were never requested.
constexpr std::uint16_t kFirstCardAddress = 0x00FF;

}  // namespace

// ------------------------------------------------------------------ registers

TUartAdcPort::TUartAdcPort()
{
    Name = AnalogueInputsName();
}

bool TUartAdcPort::HasCard() const
{
    return BaseAddress >= kFirstCardAddress;
}

std::uint8_t TUartAdcPort::In(int offset) const
{
    return PortInByte(quint16(BaseAddress + offset));
}

void TUartAdcPort::Out(int offset, std::uint8_t value) const
{
    PortOutByte(quint16(BaseAddress + offset), value);
}

void TUartAdcPort::DelayReads(int count) const
{
    // Each read takes bus time and its value is dropped, so count sets the delay. Offset 0 is
    // normally the receive buffer, so a byte waiting there is lost.
    for (int i = 0; i < count; ++i)
        In(0);
}

void TUartAdcPort::SetModemBit(std::uint8_t bit, bool on, int repeat) const
{
    // The modem control register is read once and the same value written repeat times: the other
    // bits stay as they were, and the extra writes only hold the level longer. With repeat 0
    // nothing is written.
    const std::uint8_t mcr = In(4);
    const std::uint8_t value = on ? std::uint8_t(mcr | bit) : std::uint8_t(mcr & ~bit);
    for (int i = 0; i < repeat; ++i)
        Out(4, value);
}

void TUartAdcPort::BreakOn() const
{
    Out(3, std::uint8_t(In(3) | 0x40));
}

void TUartAdcPort::BreakOff(std::uint8_t offMask) const
{
    // The mask decides what survives and must have bit 6 clear to end the break; 0xBF would clear
    // that bit alone.
    Out(3, std::uint8_t(In(3) & offMask));
}

// ------------------------------------------------------------------ SERAI 8-12

TSerai812AInPort::TSerai812AInPort()
{
    AddSerai812Pins(*this, QStringLiteral("CH"));
    SetIsInput(true);
}

std::uint8_t TSerai812AInPort::Exchange(std::uint8_t out)
{
    std::uint8_t in = 0;
    for (int bit = 7; bit >= 0; --bit) {
        // In the modem control register bit 1 is RTS and bit 0 is DTR, so r is the data with the
        // clock off and r + 1 the same data with the clock on.
        const std::uint8_t r = (out & (1u << bit)) ? 2 : 0;
        SetModemControl(r);
        DelayReads(2);
        SetModemControl(std::uint8_t(r + 1));
        DelayReads(2);
        SetModemControl(r);
        DelayReads(2);
        if (Cts())
            in = std::uint8_t(in | (1u << bit));
    }
    SetModemControl(0);
    return in;
}

int TSerai812AInPort::Conversion(int channel)
{
    const int b1 = Exchange(ModemAdc::Serai812Command(channel));
    const int b2 = Exchange(0);
    return b1 * 16 + (b2 >> 4);
}

void TSerai812AInPort::MachEsJetzt()
{
    if (!HasCard())
        return;
    const int c = Channel;
    Pin(c).RawToValue(std::uint16_t(Conversion(c)));
    Channel = std::uint8_t(c >= 7 ? 0 : c + 1);
}

void TSerai812AInPort::SimStart()
{
    TUartAdcPort::SimStart();
    if (!HasCard())
        return;
    SetModemControl(0);
    // Written outright rather than merged as in BreakOn: break goes on and the other bits are
    // cleared, among them the divisor latch bit, so offset 0 is the receive buffer for DelayReads.
    Out(3, 0x40);
}

// ------------------------------------------------------------------ SERAI 6-10

TSerai610AInPort::TSerai610AInPort()
{
    AddSerai610Pins(*this);
    SetIsInput(true);
}

void TSerai610AInPort::MachEsJetzt()
{
    if (!HasCard())
        return;
    if (!ModemAdc::Paced(LastTick, 3) || !Dsr())
        return;
    const int c = Channel;
    Dtr(false);
    unsigned address = unsigned(c) * 16;
    int result = 0;
    for (int i = 0; i < 10; ++i) {
        // Channel 3 starts as 0x30, so RTS goes 0, 0, 1, 1 and then stays off while the rest of
        // the ten answer bits come in.
        Rts(address & 0x80);
        address *= 2;
        result *= 2;
        Dtr(true);
        if (Cts())
            result += 1;
        Dtr(false);
    }
    Pin(ModemAdc::PreviousChannel(c, 6)).RawToValue(std::uint16_t(result));
    Channel = std::uint8_t(c >= 5 ? 0 : c + 1);
}

void TSerai610AInPort::SimStart()
{
    TUartAdcPort::SimStart();
    if (!HasCard())
        return;
    // Bit 7 opens the divisor latch, so the next two writes set divisor 12, which is 9600 baud
    // with the usual 1.8432 MHz clock. 0x03 closes it and selects 8 data bits, no parity and one
    // stop bit. Only then does offset 1 mean the interrupt enable register, where 0 turns the
    // interrupts off, so the order matters.
    Out(3, 0x80);
    Out(0, 0x0C);
    Out(1, 0x00);
    Out(3, 0x03);
    Out(1, 0x00);
    SetModemControl(0);
    DelayReads(3);
    Rts(false);
    Dtr(false);
    BreakOn();
}

// ------------------------------------------------------------------ SERAI 1-8

TSerai18AInPort::TSerai18AInPort()
{
    Name = Lang3("Analog-Eingänge", "Analogue inputs", "Entrées analogiques");
    AddSerai18Pins(*this);
    SetIsInput(true);
}

void TSerai18AInPort::MachEsJetzt()
{
    if (!HasCard())
        return;
    // The RTS pulse comes before the first reading, and the loop then samples CTS ahead of each
    // DTR pulse; ones in the first two places give 128 + 64 = 192.
    SetModemControl(2);
    DelayReads(2);
    SetModemControl(0);
    DelayReads(2);
    int result = 0;
    for (int weight = 128; weight >= 1; weight /= 2) {
        if (Cts())
            result += weight;
        SetModemControl(1);
        DelayReads(2);
        SetModemControl(0);
        DelayReads(2);
    }
    Pin(0).RawToValue(std::uint16_t(result));
}

void TSerai18AInPort::SimStart()
{
    TUartAdcPort::SimStart();
    if (HasCard())
        Out(3, 0x40);
}

// ------------------------------------------------------------------ Conrad

T8KanalInterfaceAInPort::T8KanalInterfaceAInPort()
{
    AddConradPins(*this);
    SetIsInput(true);
}

void T8KanalInterfaceAInPort::MachEsJetzt()
{
    if (!HasCard())
        return;
    if (!ModemAdc::Paced(LastTick, 3))
        return;
    constexpr int kRepeat = 10;
    const int c = Channel;
    const QString text = ModemAdc::ConradText(c);
    int result = 0;
    for (int k = 11; k >= 0; --k) {
        // Ten writes per change hold each level, as the loop has no other delay. Character k goes
        // out while bit k of the earlier answer comes in.
        Dtr(false, kRepeat);
        Rts(text[k] != QLatin1Char('0'), kRepeat);
        Dtr(true, kRepeat);
        if (!Cts())
            result |= 1 << k;
    }
    Rts(false, kRepeat);
    Rts(true, kRepeat);
    Pin(ModemAdc::PreviousChannel(c, 8)).RawToValue(std::uint16_t(result));
    Channel = std::uint8_t(c >= 7 ? 0 : c + 1);
}

// ------------------------------------------------------------------ ADS12

TADS12AInPort::TADS12AInPort()
{
    AddAds12Pins(*this);
    SetIsInput(true);
}

void TADS12AInPort::MachEsJetzt()
{
    if (!HasCard())
        return;
    // Break off clears the word length, stop-bit and parity-enable bits too.
    constexpr std::uint8_t kBreakOff = 0xB0;
    for (int i = 0; i < 8; ++i) {
        const int c = Channel;
        const std::uint8_t command = ModemAdc::Ads12Command(c);
        BreakOn();
        Rts(false);
        Dtr(false);
        // A line control value of 0x43 becomes 0x43 & 0xB0 = 0x00, and the later BreakOn makes it
        // 0x40: the word length does not come back.
        BreakOff(kBreakOff);
        BreakOff(kBreakOff);
        for (int bit = 7; bit >= 0; --bit) {
            Dtr(command & (1u << bit));
            Rts(true);
            Rts(false);
        }
        Dtr(false);
        BreakOn();
        // Break stays on during this wait, between command and reading. The circuit goes on
        // meanwhile, but c was fixed before, so the value reaches the pin of the channel that was
        // commanded.
        Wait(2.0);
        Dtr(false);
        BreakOff(kBreakOff);
        std::uint16_t bits = 0;
        for (int k = 15; k >= 0; --k) {
            Rts(true);
            Wait(-0.001);
            Rts(false);
            Wait(-0.001);
            if (!Cts())
                bits = std::uint16_t(bits | (1u << k));
        }
        BreakOn();
        Dtr(false);
        Pin(c).RawToValue(std::uint16_t(ModemAdc::Ads12Result(bits)));
        Channel = std::uint8_t(c >= 7 ? 0 : c + 1);
    }
}

// ------------------------------------------------------------------ interfaces

TUartAdcInterface::TUartAdcInterface(int span) : m_span(span)
{
    BaseAddress = 0x3F8;
}

void TUartAdcInterface::getKonfigData()
{
    TTextedInterface::getKonfigData();
    if (!Dialog)
        return;
    Dialog->PropScrollbox.AddCaptionRow(QStringLiteral("COM1=03F8 COM2=02F8 COM3=03E8 COM4=02E8"));
    Dialog->PropScrollbox.AddNumberRow(Translate(QStringLiteral("Adresse")) + QStringLiteral(" [COM]"),
                                       BaseAddressText, 4, 50, TextRule::Hex);
}

void TUartAdcInterface::setKonfigData()
{
    TTextedInterface::setKonfigData();
    // The text has to be converted before UpdateSubPorts, so that the update works with the new
    // address.
    BaseAddress = DialogHexWord(BaseAddressText);
    UpdateSubPorts();
}

int TUartAdcInterface::RequestPortAccess()
{
    if (BaseAddress < kFirstCardAddress)
        return 0;
    // The upper bound is the base plus the span: TADS12 passes 8, so at 0x3F8 the bounds are 0x3F8
    // and 0x400.
    return int(NT40().SetPortRange(BaseAddress, quint16(BaseAddress + m_span), true));
}

TSerai812::TSerai812()
{
    AddSubPort(std::make_unique<TSerai812AInPort>());
    Finish(ModemAdc::Serai812Texts(), 0);
}

TSerai610::TSerai610()
{
    AddSubPort(std::make_unique<TSerai610AInPort>());
    Finish(ModemAdc::Serai610Texts(), 0);
}

TSerai18::TSerai18()
{
    AddSubPort(std::make_unique<TSerai18AInPort>());
    Finish(ModemAdc::Serai18Texts(), 0);
}

T8KanalInterface::T8KanalInterface()
{
    AddSubPort(std::make_unique<T8KanalInterfaceAInPort>());
    Finish({Lang3("Conrad 8-Kanal-Interface", "Conrad 8-Channel-Interface", "Interface Conrad 8 Canaux"),
            QStringLiteral("C8K"), Lang3("CONRAD\r8-Kanal", "CONRAD\r8-Channel", "CONRAD\r8 Canaux"),
            QStringLiteral("Conrad-8")},
           0);
}

TADS12::TADS12() : TUartAdcInterface(8)
{
    AddSubPort(std::make_unique<TADS12AInPort>());
    Finish(ModemAdc::Ads12Texts(), 0);
}
