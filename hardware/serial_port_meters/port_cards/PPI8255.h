#pragma once
// The 8255 peripheral interface chip at any address, and the ELV PIO32 card.
//
// 8255 registers from the base: +0 port A, +1 port B, +2 port C, +3 the
// control register. A control byte with bit 7 set selects the directions
// (all groups in mode 0): bit 4 makes port A an input, bit 3 port C bits
// 4-7, bit 1 port B, bit 0 port C bits 0-3. With bit 7 clear it sets or
// clears one bit of port C: bits 1-3 the bit number, bit 0 the level.

#include "hardware/serial_port_meters/port_cards/PortCard.h"

#include <QStringList>

#include <array>

// One port of an 8255 (A, B or a half of C) with the direction the user
// chose. Ports A and B read or write their register; the halves of C
// read port C and write through bit set/reset commands to the control
// register, which is their BaseAddress.
class T8255Port : public TIOPort {
    QX_CLASS(T8255Port)
public:
    enum class Part : std::uint8_t { A, B, CL, CH };
    explicit T8255Port(Part part);
    void MachEsJetzt() override;
    // The direction comes from the record; the name follows it.
    void readFromStream(StreamReader& reader) override;
    // The direction, and the port's name for it.
    virtual void SetInput();
    virtual void SetOutput();

    const Part Which;
    // The port's control word bit for an input.
    std::uint8_t InputBit() const;

protected:
    virtual void nameFor(bool input);
};

class T8255Interface : public TIOInterface {
    QX_CLASS(T8255Interface)
public:
    T8255Interface();
    // One transfer with the chip: its four ports in turn, the readings of
    // ports B and C with one stamp.
    void MachEsJetzt() override;
    // Programs the chip with ControlWord (with a card), then every pin 0.
    void ResetPins() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The interface record, then the control word.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // The base start, then ResetPins.
    void SimStart() override;
    int RequestPortAccess() override;
    // A base+0, B base+1, the halves of C the control register base+3.
    void UpdateSubPorts() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    T8255Port& Port(int i) { return static_cast<T8255Port&>(*SubPorts[size_t(i)]); }

    QStringList DirectionItems;
    // 0 input, 1 output; A, B, CL, CH.
    std::array<int, 4> Directions{};
    std::uint8_t ControlWord = 0x8A;

private:
    // The direction rows change the ports at once.
    void applyDirections(const std::array<int, 4>& directions);
};

class TPIO32DOutPort : public TDOutPort {
    QX_CLASS(TPIO32DOutPort)
public:
    TPIO32DOutPort();
    // Two words: 1A1..1A16 at base, 2A2..2A9 and 3A2..3A9 at base+2.
    void MachEsJetzt() override;
};

class TPIO32DInPort : public TDInPort {
    QX_CLASS(TPIO32DInPort)
public:
    TPIO32DInPort();
    // Four bytes at base..base+3, input 8k + j from bit j of byte k.
    void MachEsJetzt() override;
};

class TPIO32 : public TIOInterface {
    QX_CLASS(TPIO32)
public:
    TPIO32();
    void getKonfigData() override;
    void setKonfigData() override;
    // "Name: keine" without a card, else one line per register "Name: $0300".
    void UpdateInfo() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};
