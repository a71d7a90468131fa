#pragma once
// The converter boxes of ModemAdc.h driven through the registers of the
// COM port's UART (8250/16550 register set) by port I/O (PortIo.h), beside
// the system's serial driver: SERAI 8-12, SERAI 6-10, SERAI 1-8, the Conrad
// 8-channel converter and the ELV ADS12. The base address is entered in
// hexadecimal; one below 0x00FF means no card: nothing asks for, reads or
// writes a port then (at base 0 the registers would be the DMA
// controller's).
//
// Registers (offsets from the base): +0 receive buffer (read only as a
// delay; divisor low byte while bit 7 of the line control is set), +1
// interrupt enable (divisor high byte), +3 line control (bit 6: break,
// TXD held at space), +4 modem control (bit 0 DTR, bit 1 RTS), +6 modem
// status (bit 4 CTS, bit 5 DSR). The clocks are paced by register accesses
// (delay reads, repeated writes); only the ADS12 waits, 2 ms a channel.
// The UART is never set back; the break stays on after a run.

#include "hardware/serial_port_meters/modem_lines/ComLine.h"

#include <cstdint>

class TUartAdcPort : public TAInPort {
public:
    std::uint8_t Channel = 0;
    // Tick count of the last transfer (SERAI 6-10, Conrad).
    std::int32_t LastTick = 0;

    // A base address of 0x00FF or more.
    bool HasCard() const;

protected:
    TUartAdcPort();

    std::uint8_t In(int offset) const;
    void Out(int offset, std::uint8_t value) const;
    // One read of the receive buffer, discarded.
    void DelayReads(int count) const;
    void SetModemControl(std::uint8_t value) const { Out(4, value); }
    // Read-modify-write of one modem control bit, the write made `repeat`
    // times.
    void SetModemBit(std::uint8_t bit, bool on, int repeat = 1) const;
    void Dtr(bool on, int repeat = 1) const { SetModemBit(0x01, on, repeat); }
    void Rts(bool on, int repeat = 1) const { SetModemBit(0x02, on, repeat); }
    // Break on: line control bit 6 set; off: line control and offMask.
    void BreakOn() const;
    void BreakOff(std::uint8_t offMask) const;
    bool Cts() const { return In(6) & 0x10; }
    bool Dsr() const { return In(6) & 0x20; }
};

class TSerai812AInPort : public TUartAdcPort {
    QX_CLASS(TSerai812AInPort)
public:
    TSerai812AInPort();
    void MachEsJetzt() override;
    // Inherited; modem control 0, line control 0x40 (break on: supply).
    void SimStart() override;
    // The command byte and a byte 0 exchanged: b1 x 16 + (b2 >> 4).
    int Conversion(int channel);
    // 8 bits most significant first: RTS the bit, a DTR pulse, each level
    // held for two delay reads, then CTS read; modem control 0 after.
    std::uint8_t Exchange(std::uint8_t out);
};

class TSerai610AInPort : public TUartAdcPort {
    QX_CLASS(TSerai610AInPort)
public:
    TSerai610AInPort();
    // At most every 3 ms and only while DSR is on: the 10-bit transfer,
    // whose value goes to the previous channel's pin.
    void MachEsJetzt() override;
    // Inherited; 9600 baud 8N1, interrupts off, modem control 0, three
    // delay reads, RTS and DTR off, break on.
    void SimStart() override;
};

class TSerai18AInPort : public TUartAdcPort {
    QX_CLASS(TSerai18AInPort)
public:
    TSerai18AInPort();
    void MachEsJetzt() override;
    // Inherited; line control 0x40 (break on).
    void SimStart() override;
};

class T8KanalInterfaceAInPort : public TUartAdcPort {
    QX_CLASS(T8KanalInterfaceAInPort)
public:
    T8KanalInterfaceAInPort();
    // At most every 3 ms: the 12-bit transfer (every modem control write
    // made 10 times), its value to the previous channel.
    void MachEsJetzt() override;
};

class TADS12AInPort : public TUartAdcPort {
    QX_CLASS(TADS12AInPort)
public:
    TADS12AInPort();
    // All eight channels: command, wait 2 ms, reading.
    void MachEsJetzt() override;
};

// The interfaces: base address 0x3F8, no outputs.
class TUartAdcInterface : public TTextedInterface<TIOInterface> {
public:
    // The caption row "COM1=03F8 COM2=02F8 COM3=03E8 COM4=02E8" and the row
    // Translate("Adresse") + " [COM]" (4 characters, width 50) on
    // BaseAddressText.
    void getKonfigData() override;
    // Inherited, BaseAddress := DialogHexWord(BaseAddressText), UpdateSubPorts.
    void setKonfigData() override;
    // base .. base + span granted; nothing asked without a card.
    int RequestPortAccess() override;

protected:
    explicit TUartAdcInterface(int span = 6);

private:
    int m_span;
};

class TSerai812 : public TUartAdcInterface {
    QX_CLASS(TSerai812)
public:
    TSerai812();
};

class TSerai610 : public TUartAdcInterface {
    QX_CLASS(TSerai610)
public:
    TSerai610();
};

class TSerai18 : public TUartAdcInterface {
    QX_CLASS(TSerai18)
public:
    TSerai18();
};

class T8KanalInterface : public TUartAdcInterface {
    QX_CLASS(T8KanalInterface)
public:
    T8KanalInterface();
};

class TADS12 : public TUartAdcInterface {
    QX_CLASS(TADS12)
public:
    TADS12();
};
