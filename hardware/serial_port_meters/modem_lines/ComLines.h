#pragma once
// COM lines as digital I/O: DTR, RTS and TXD (through the break state) as
// three outputs set on every step, CTS, DSR, RI and DCD as four inputs read
// on every step, on a COM device of the driver's own (ComLine.h). The line
// settings are left as they are. A port that cannot be opened changes no
// line and reads all inputs as 0.
//
// Older projects: a base address that is a UART address loads as its COM
// number (0x3F8 COM 1, 0x2F8 COM 2, 0x3E8 COM 3, 0x2E8 COM 4), any other
// above 19 as none; an output port with fewer than three pins gains TXD.

#include "hardware/serial_port_meters/modem_lines/ComLine.h"

class TCOM_DOutPort : public TDOutPort {
    QX_CLASS(TCOM_DOutPort)
public:
    // DTR, RTS, TXD.
    TCOM_DOutPort();
    // COM 0: nothing; else DTR, RTS and break by the three pins.
    void MachEsJetzt() override;

    TComLine* Line = nullptr;
};

class TCOM_DInPort : public TDInPort {
    QX_CLASS(TCOM_DInPort)
public:
    // CTS, DSR, RI, DCD.
    TCOM_DInPort();
    // COM 0: nothing; else the four pins from one status reading.
    void MachEsJetzt() override;

    TComLine* Line = nullptr;
};

class TCOM_D : public TOwnComInterface {
    QX_CLASS(TCOM_D)
public:
    // "COM-Port", help context 18755, base address (COM) 0.
    TCOM_D();

    // Nothing while a port waits; else the outputs, then the inputs.
    void MachEsJetzt() override;
    // The line reopened (RestartAndResetPins).
    void ResetPins() override;
    // COM := the COM row, inherited, UpdateSubPorts, ResetPins.
    void setKonfigData() override;
    // The interface's record, then the conversions of older projects.
    void readFromStream(StreamReader& reader) override;
    // Inherited, then the line opened unless COM 0.
    void SimStart() override;
    void UpdateSubPorts() override;

    TCOM_DOutPort& OutPort() { return static_cast<TCOM_DOutPort&>(SubPort(0)); }
    TCOM_DInPort& InPort() { return static_cast<TCOM_DInPort&>(SubPort(1)); }
};
