#pragma once
// ELV analog plug-in cards at a base address that defaults to $300: the
// ADA16-2 (8 D/A outputs of 12 bits, 8 A/D inputs of 9 to 16 bits with a
// sign) and the ADA8 (8 D/A outputs and 8 A/D inputs of 8 bits behind one
// control register).
//
// The ADA8's control register cannot be read back, so the driver keeps a
// shadow of it: bits 0-2 the D/A channel, bits 3-5 the A/D channel, bit 6
// the D/A write strobe. There is one shadow per card: the run's resource
// under the card's base address, so every interface driving the same card
// shares it and two cards never mix their channel bits. Outside a run the
// interface keeps its own.

#include "hardware/serial_port_meters/port_cards/PortCard.h"

#include <QStringList>

// ------------------------------------------------------------ ADA16-2

class TADA162AOutPort : public TAOutPort {
    QX_CLASS(TADA162AOutPort)
public:
    TADA162AOutPort();
    // One channel per step: the channel and high nibble to base+2, the low
    // byte to base+1.
    void MachEsJetzt() override;
    void SimStart() override;

    std::uint8_t Channel = 0;
};

class TADA162AInPort : public TAInPort {
    QX_CLASS(TADA162AInPort)
public:
    TADA162AInPort();
    // Control byte and 2 ms settling, then the result once the status says
    // ready; over range gives full scale; the sign from status bit 2.
    void MachEsJetzt() override;
    void SimStart() override;
    // 0..7 for 16..9 bits: the raw range of the eight pins.
    void SetResolution(int resolution);
    // The port record, then the resolution.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    std::uint8_t Resolution = 0;
    std::uint8_t Channel = 0;
    bool Started = false;
    std::uint8_t LastStatus = 0;
};

class TADA162 : public TIOInterface {
    QX_CLASS(TADA162)
public:
    TADA162();
    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TADA162AInPort& InputPort() const { return static_cast<TADA162AInPort&>(*SubPorts[1]); }

    int ResolutionChoice = 0;
    QStringList ResolutionItems;
};

// ------------------------------------------------------------ ADA8

// The shadow of one ADA8 card's control register.
struct TADA8Control {
    std::uint8_t Value = 0;
};

class TADA8AOutPort : public TAOutPort {
    QX_CLASS(TADA8AOutPort)
public:
    TADA8AOutPort();
    // Alternating: the strobe and value of one channel, then the strobe
    // cleared.
    void MachEsJetzt() override;
    void SimStart() override;

    std::uint8_t Channel = 0;
    bool WritePending = false;
    TADA8Control* Control = nullptr;
};

class TADA8AInPort : public TAInPort {
    QX_CLASS(TADA8AInPort)
public:
    TADA8AInPort();
    // All eight channels, each with 0.1 ms and 0.3 ms of busy waiting.
    void MachEsJetzt() override;
    void SimStart() override;

    std::uint8_t Channel = 0;
    TADA8Control* Control = nullptr;
};

class TADA8 : public TIOInterface {
    QX_CLASS(TADA8)
public:
    TADA8();
    // The card's control shadow of this run.
    void PrepareDevice(TRunContext& run) override;
    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    // The run's shadow goes with the run: the interface's own takes its
    // value.
    void SimStop() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The shadow in use.
    TADA8Control& Control() const { return *m_control; }

private:
    void useControl(TADA8Control* control);

    TADA8Control m_own;
    TADA8Control* m_control = &m_own;
};
