#pragma once
// Blocks that read or write one processor port, 8 or 16 bits wide, once per
// falling edge of a clock input.
//
// The clock "|CK" is an input of the hardware component that belongs to no
// sub-port: a write block's inputs are its data pins and then the clock, a
// read block's only input is the clock, its outputs the data pins. The
// interface therefore counts the clock among its circuit-driven pins
// (OutputCount, PinCount) while the merged pin list holds the data pins
// alone, and a read block's readings are its data pins from the first.

#include "hardware/serial_port_meters/port_cards/PortCard.h"

class TPortBlockPort : public TIOPort {
    QX_CLASS(TPortBlockPort)
public:
    TPortBlockPort(bool writes, int bits);
    // A write block's pins to the register, or the register to a read
    // block's pins.
    void MachEsJetzt() override;

    const bool Writes;
    const int Bits;
};

class TPortBlock : public TIOInterface {
public:
    // The data pins and the clock.
    int PinCount() const override;
    // The transfer, once after each falling clock edge.
    void MachEsJetzt() override;
    // The clock index runs the edge detection; a write block passes the
    // rest to its data pins, a read block ignores them.
    void SetPinValue(int i, Extended value) override;
    // A read block's readings: data pin i.
    Extended GetInputValue(int i) const override;
    QString GetInputString(int i) const override;
    std::int64_t GetInputTime(int i) const override;
    QString GetInputPinName(int j) const override;
    QString GetInputPinDescription(int j) const override;
    // "|CK" at the clock; nothing for a read block's other indexes.
    QString GetOutputPinName(int i) const override;
    // The merged list of the data pins; OutputCount counts the clock.
    void BuildPinList() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // No edge pending, clock low, then the base start.
    void SimStart() override;
    int RequestPortAccess() override;

    // The clock's index among the component's inputs.
    int ClockIndex() const { return m_writes ? m_bits : 0; }
    TPortBlockPort& DataPort() const { return static_cast<TPortBlockPort&>(*SubPorts[0]); }

    bool LastClock = false;
    bool EdgePending = false;

protected:
    TPortBlock(bool writes, int bits);

private:
    const bool m_writes;
    const int m_bits;
};

class TwPort16 : public TPortBlock {
    QX_CLASS(TwPort16)
public:
    TwPort16();
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

class TwPort : public TPortBlock {
    QX_CLASS(TwPort)
public:
    TwPort();
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

class TrPort16 : public TPortBlock {
    QX_CLASS(TrPort16)
public:
    TrPort16();
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

class TrPort : public TPortBlock {
    QX_CLASS(TrPort)
public:
    TrPort();
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};
