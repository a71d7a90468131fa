#pragma once
// Kolter plug-in cards on direct port I/O: the PCI-DAC 416/412 (four 16-bit
// outputs and two digital outputs), the DAC-4 at its fixed address $300,
// the ADGVT A/D card with a serial read-out, the Opto-3 card and the AD12LC
// A/D card with an 8-bit port on an 8255. The A/D cards convert one
// channel over at least three steps instead of waiting for a conversion.

#include "hardware/serial_port_meters/port_cards/PPI8255.h"

#include <QStringList>

// ------------------------------------------------------------ PCI-DAC 416

class TDAC416AOutPort : public TAOutPort {
    QX_CLASS(TDAC416AOutPort)
public:
    TDAC416AOutPort();
    // Four words at base + 4i, then 0 to base+56.
    void MachEsJetzt() override;
    // Max 2.5, 5 or 10 V by Range (other values 10), Min 0 when unipolar
    // else -Max; raw 0..65535.
    void SetRange();
    // The port record, then Range and Unipolar.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    std::uint8_t Range = 0;
    bool Unipolar = false;
};

class TDAC416DigitalOutPort : public TDOutPort {
    QX_CLASS(TDAC416DigitalOutPort)
public:
    TDAC416DigitalOutPort();
    void MachEsJetzt() override;
};

class TDAC416 : public TIOInterface {
    QX_CLASS(TDAC416)
public:
    TDAC416();
    void getKonfigData() override;
    void setKonfigData() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TDAC416AOutPort& AnalogPort() const { return static_cast<TDAC416AOutPort&>(*SubPorts[0]); }

    int RangeChoice = 0;
    int ModeChoice = 0;
    QStringList RangeItems;
    QStringList ModeItems;
};

// ------------------------------------------------------------ DAC-4

class TDAC4AOutPort : public TAOutPort {
    QX_CLASS(TDAC4AOutPort)
public:
    TDAC4AOutPort();
    void MachEsJetzt() override;
};

class TDAC4 : public TIOInterface {
    QX_CLASS(TDAC4)
public:
    TDAC4();
    // A message box with the card's fixed data instead of settings; OK.
    int Configure() override;
    void setKonfigData() override;
    void SimStart() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

// ------------------------------------------------------------ ADGVT

class TADGVTAInPort : public TAInPort {
    QX_CLASS(TADGVTAInPort)
public:
    TADGVTAInPort();
    void MachEsJetzt() override;
    // ±10/3, ±5 or ±10 V (range 0, 1, other); raw 0..65535.
    void SetRange(int range);
    // The port record, then Range (the pins keep their stored ranges).
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    std::uint8_t Range = 2;
    std::uint8_t Channel = 0;
    bool Selected = false;
    bool Started = false;

private:
    // Every register write goes six times, as a delay.
    void out(int offset, std::uint8_t value);
};

class TADGVT : public TIOInterface {
    QX_CLASS(TADGVT)
public:
    TADGVT();
    void ResetPins() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TADGVTAInPort& InputPort() const { return static_cast<TADGVTAInPort&>(*SubPorts[0]); }

    int RangeChoice = 0;
    QStringList RangeItems;
};

// ------------------------------------------------------------ Opto-3

class TOpto3DOutPort : public TDOutPort {
    QX_CLASS(TOpto3DOutPort)
public:
    TOpto3DOutPort();
    void MachEsJetzt() override;
};

class TOpto3DInPort : public TDInPort {
    QX_CLASS(TOpto3DInPort)
public:
    TOpto3DInPort();
    void MachEsJetzt() override;
};

class TOpto3 : public TIOInterface {
    QX_CLASS(TOpto3)
public:
    TOpto3();
    void getKonfigData() override;
    void setKonfigData() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

// ------------------------------------------------------------ AD12LC

class TAD12AInPort : public TAInPort {
    QX_CLASS(TAD12AInPort)
public:
    TAD12AInPort();
    void MachEsJetzt() override;
    // 0..5 V unipolar, ±2.5 V bipolar; raw 0..4095.
    void SetUnipolar(bool unipolar);
    // The port record, then Unipolar.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    bool Unipolar = true;
    std::uint8_t Channel = 0;
    bool Selected = false;
    bool Started = false;
};

// Port A of the card's 8255, named "IO-Port" in either direction.
class TAD12DigitalPort : public T8255Port {
    QX_CLASS(TAD12DigitalPort)
public:
    TAD12DigitalPort();

protected:
    void nameFor(bool input) override;
};

class TAD12LC : public TIOInterface {
    QX_CLASS(TAD12LC)
public:
    TAD12LC();
    // A running card with a base: the conversion starts over and the 8255
    // is programmed; then every pin 0.
    void ResetPins() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The interface record, then the control word.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    void SimStart() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TAD12AInPort& AnalogPort() const { return static_cast<TAD12AInPort&>(*SubPorts[0]); }
    TAD12DigitalPort& DigitalPort() const { return static_cast<TAD12DigitalPort&>(*SubPorts[1]); }

    QStringList AnalogItems;
    QStringList DigitalItems;
    int DigitalChoice = 0;
    int AnalogChoice = 0;
    std::uint8_t ControlWord = 0x98;
};
