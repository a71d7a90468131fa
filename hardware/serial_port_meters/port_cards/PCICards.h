#pragma once
// Kolter PCI cards: the digital card in five types, the analog card in four
// types with a jumper-set input range, and the three-channel counter card.
// The typed cards rebuild their sub-ports whenever the type changes; the
// settings rows for type and range act at once.

#include "hardware/serial_port_meters/port_cards/PortCard.h"

#include <QStringList>

// ------------------------------------------------------------ digital card

// Relay and digital outputs: the word of the pins to base+0 (the 8-relay
// type sends its byte with a high byte of 0).
class TPCIOutPort : public TDOutPort {
    QX_CLASS(TPCIOutPort)
public:
    TPCIOutPort(int pins, const QString& shortName, int firstNumber, const QString& description);
    void MachEsJetzt() override;
};

// Inputs from the bytes at base+4 and base+5; the opto inputs inverted.
class TPCIInPort : public TDInPort {
    QX_CLASS(TPCIInPort)
public:
    TPCIInPort(bool inverted, const QString& shortName, const QString& description);
    void MachEsJetzt() override;
    const bool Inverted;
};

class TPCIDigitalkarte : public TIOInterface {
    QX_CLASS(TPCIDigitalkarte)
public:
    TPCIDigitalkarte();
    void getKonfigData() override;
    void setKonfigData() override;
    // The card type, then the interface record.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The sub-ports of the type 0..4; none for any other.
    void SetCardType(int type);

    int TypeChoice = 0;
    std::uint8_t CardType = 4;
    QStringList TypeItems;
};

// ------------------------------------------------------------ analog card

// Sixteen inputs behind a multiplexer, one conversion spread over at least
// three steps: select and settle, start, read when ready.
class TPCIADInPort : public TAInPort {
    QX_CLASS(TPCIADInPort)
public:
    explicit TPCIADInPort(double settleTime);
    void MachEsJetzt() override;
    // The value range of all 16 pins by the jumper (0..5, any other ±10).
    void SetInputRange(int range);

    std::uint8_t Channel = 0;
    bool Selected = false;
    bool Started = false;
    double SettleTime = 0.05;
};

class TPCIDAOutPort : public TAOutPort {
    QX_CLASS(TPCIDAOutPort)
public:
    TPCIDAOutPort();
    // Four 12-bit channels as low and high bytes, then one read of base+29.
    void MachEsJetzt() override;
};

class TPCIDigitalOutPort : public TDOutPort {
    QX_CLASS(TPCIDigitalOutPort)
public:
    TPCIDigitalOutPort();
    void MachEsJetzt() override;
};

class TPCIDigitalInPort : public TDInPort {
    QX_CLASS(TPCIDigitalInPort)
public:
    TPCIDigitalInPort();
    void MachEsJetzt() override;
};

class TPCIAnalogkarte : public TIOInterface {
    QX_CLASS(TPCIAnalogkarte)
public:
    TPCIAnalogkarte();
    void getKonfigData() override;
    void setKonfigData() override;
    // Card type and input range, then the interface record.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    void SetCardType(int type);
    // The A/D port of the types that have one.
    TPCIADInPort* ADPort() const;

    QStringList RangeItems;
    QStringList TypeItems;
    int RangeChoice = 0;
    int TypeChoice = 0;
    std::uint8_t CardType = 1;
    std::uint8_t InputRange = 0;

private:
    void applyRange();
};

// ------------------------------------------------------------ counter card

class TCounter1CounterPort : public TDInPort {
    QX_CLASS(TCounter1CounterPort)
public:
    TCounter1CounterPort();
    // Three 24-bit counters with a sign byte each.
    void MachEsJetzt() override;
};

class TCounter1DigitalPort : public TDOutPort {
    QX_CLASS(TCounter1DigitalPort)
public:
    TCounter1DigitalPort();
    void MachEsJetzt() override;
};

class TCounter1 : public TIOInterface {
    QX_CLASS(TCounter1)
public:
    TCounter1();
    // Oscillator programmed and the counters cleared (with a card), then
    // every pin 0.
    void ResetPins() override;
    void SimStart() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The interface record, then the oscillator.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    int OscillatorChoice = 0;
    QStringList OscillatorItems;
    std::uint8_t Oscillator = 2;
};
