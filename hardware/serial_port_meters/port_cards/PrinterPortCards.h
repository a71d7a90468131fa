#pragma once
// Devices on the PC printer port: the bare port (11 outputs, 5 inputs), the
// ELV-CSI 7001 relay and opto board, the ELV analyser board with its latches
// and input multiplexer, the HYGROSENS relay card with a watchdog, and an
// 8-relay card written through the printer device of the operating system.
//
// Printer-port registers from the base: +0 data (D0..D7 on pins 2-9),
// +1 status (bit 3 ERROR, 4 SELECT, 5 PAPER END, 6 ACK, 7 BUSY, the last
// the inverse of its pin), +2 control (bit 0 STROBE, 1 AUTOFEED, 2 INIT,
// 3 SELECT IN; the port inverts bits 0, 1 and 3 on their pins).

#include "hardware/serial_port_meters/port_cards/PortCard.h"

#include <QStringList>

class IniFile;

// ------------------------------------------------------------ the bare port

class TLPTInterfaceDOutPort : public TDOutPort {
    QX_CLASS(TLPTInterfaceDOutPort)
public:
    enum : int { kAF = 8, kIT = 9, kSLI = 10 };
    TLPTInterfaceDOutPort();
    // D0..D7 to the data register; AF, IT and SLI to control bits 1-3 so
    // that the connector shows their levels; STROBE written 0, bits 4-7
    // kept as read.
    void MachEsJetzt() override;
    // Drops the strobe pin ("STR") of older files.
    void readFromStream(StreamReader& reader) override;
};

class TLPTInterfaceDInPort : public TDInPort {
    QX_CLASS(TLPTInterfaceDInPort)
public:
    TLPTInterfaceDInPort();
    // ERR, SLT, PE, ACK from status bits 3-6; BSY high when bit 7 is clear.
    void MachEsJetzt() override;
};

class TLPTInterface : public TIOInterface {
    QX_CLASS(TLPTInterface)
public:
    TLPTInterface();
    void getKonfigData() override;
    void setKonfigData() override;
    // "Name: keine" below 0x00FF, "Name: LPT n" at the three usual
    // addresses, no line elsewhere.
    void UpdateInfo() override;
    int RequestPortAccess() override;
    // The merged list is rebuilt from the sub-ports as read, so a record
    // whose output port still holds a strobe pin loads without it.
    void readFromStream(StreamReader& reader) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

protected:
    // The shared end of the constructors.
    void finish(int outputs, int helpContext);
};

// ------------------------------------------------------------ ELV-CSI 7001

class TCSI7001DOutPort : public TDOutPort {
    QX_CLASS(TCSI7001DOutPort)
public:
    TCSI7001DOutPort();
    void MachEsJetzt() override;
    void readFromStream(StreamReader& reader) override;
};

// The eight opto inputs arrive one bit at a time behind a load pulse on
// AUTOFEED, each clocked by STROBE; ACK low is a 1. The first bit read is
// IN8.
class TCSI7001DInPort : public TDInPort {
    QX_CLASS(TCSI7001DInPort)
public:
    TCSI7001DInPort();
    void MachEsJetzt() override;
};

class TCSI7001 : public TLPTInterface {
    QX_CLASS(TCSI7001)
public:
    TCSI7001();
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

// ------------------------------------------------------------ ELV analyser

class TELVAnalyserDOutPort : public TDOutPort {
    QX_CLASS(TELVAnalyserDOutPort)
public:
    TELVAnalyserDOutPort();
    void MachEsJetzt() override;
    // The latch sequence for the twelve outputs of word.
    void WriteOutputs(std::uint16_t word);
};

class TELVAnalyserDInPort : public TDInPort {
    QX_CLASS(TELVAnalyserDInPort)
public:
    TELVAnalyserDInPort();
    // Scans the twelve inputs through the multiplexer, channel 11 first.
    void MachEsJetzt() override;
};

// Serves one of its two ports per step, the inputs first; a port inside
// its wait keeps the turn.
class TELVAnalyser : public TLPTInterface {
    QX_CLASS(TELVAnalyser)
public:
    TELVAnalyser();
    void MachEsJetzt() override;
    // Started when it was not (which clears the outputs), pins reset,
    // stopped again.
    void ResetPins() override;
    // Clears the outputs after the base start.
    void SimStart() override;
    // Control := 4 after the base stop.
    void SimStop() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    bool OutputTurn = false;
};

// ------------------------------------------------------------ watchdog relays

class TWatchdogRelOutPort : public TDOutPort {
    QX_CLASS(TWatchdogRelOutPort)
public:
    TWatchdogRelOutPort();
    // At most once in 5 ms by the tick count: the relays' byte, then a 2 ms
    // strobe pulse.
    void MachEsJetzt() override;
    void SimStart() override;

    std::uint32_t LastWrite = 0;
};

class TWatchdogRelInPort : public TDInPort {
    QX_CLASS(TWatchdogRelInPort)
public:
    TWatchdogRelInPort();
    void MachEsJetzt() override;
};

class TWatchdogRel : public TIOInterface {
    QX_CLASS(TWatchdogRel)
public:
    TWatchdogRel();
    void getKonfigData() override;
    void setKonfigData() override;
    int RequestPortAccess() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
};

// ------------------------------------------------------------ relay card (LPT)

// Writes its byte through the printer device, only when it changed; a byte
// counts as written once the device took it, so a failed write is tried
// again in the next step.
class TRelaiskarteOutPort : public TDOutPort {
    QX_CLASS(TRelaiskarteOutPort)
public:
    TRelaiskarteOutPort();
    void MachEsJetzt() override;
    // Pins 0 and no byte written yet.
    void ResetPins() override;

    // 1..3; 0: none.
    int Lpt = 0;
    std::int32_t LastByte = -1;
};

// BaseAddress holds the LPT number 0..3 (0: none).
class TRelaiskarte : public TIOInterface {
    QX_CLASS(TRelaiskarte)
public:
    TRelaiskarte();
    // Restarted, so the next step writes the byte again.
    void ResetPins() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void UpdateInfo() override;
    void UpdateSubPorts() override;
    // No port I/O.
    int RequestPortAccess() override { return 0; }
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    QStringList LptItems;
};
