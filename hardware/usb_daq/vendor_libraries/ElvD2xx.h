#pragma once
// The ELV USB boxes on an FTDI USB-serial chip, driven through the chip
// maker's D2XX interface: the eight-channel A/D converter UAD 8 through
// "FTD2XX.dll" and the UIO88 (eight digital outputs, eight digital inputs)
// through "UIO88.DLL" in the program folder. On Linux both are FTDI's
// libftd2xx when installed, else the program's own stand-in over libftdi1
// (libqx_d2xx.so beside the program).
//
// Both boxes speak framed bytes over the chip's serial channel: STX (0x02),
// a command letter, data, ETX (0x03). Every call is synchronous and made in
// the GUI thread during the step.

#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

class StreamReader;
class StreamWriter;
class TEntryBase;

// ------------------------------------------------------------ ELV-UAD 8

// Eight analog inputs AD0..AD7 ("AD 0".."AD 7"), 0..2.5 V, not scalable.
class TUAD8AINPort final : public TAInPort {
    QX_CLASS(TUAD8AINPort)
public:
    TUAD8AINPort();
};

// BaseAddress chooses the box: 0 none, n the n-th D2XX device described as
// "ELV USB-AD-Wandler". Without the library the settings, every run start
// and every run stop warn, and the run makes no call.
//
// A step either asks for the current channel (STX, 0x30 + channel, ETX) or
// collects the reply, STX, four decimal digits (millivolts), ETX: so a
// cycle over the eight channels takes sixteen steps. A reply that has come
// in part is kept and the request is sent again; a complete reply whose
// four characters are not decimal digits is dropped, and the channel moves
// on either way.
class TUAD8 final : public TDeviceNumberInterface {
    QX_CLASS(TUAD8)
public:
    TUAD8();

    // Nothing while the library is not loaded or the box is not open; else
    // ReceiveReply while a reply is awaited, RequestChannel otherwise.
    void MachEsJetzt() override;
    // The warning when the library is missing (each time), then the device
    // row: "Kein" and one "ELV-UAD 8 #" + position among all D2XX devices
    // per box found (the list is built once per object).
    void getKonfigData() override;
    void setKonfigData() override;
    // Opens the box, channel 1; 38400 baud, 8 data bits, even parity, one
    // stop bit, and the start command.
    void SimStart() override;
    // Closes the box (the warning again without the library).
    void SimStop() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // The D2XX library beside the program, when it lies there.
    QStringList DataFiles() const override;

    // The library check with the warning (DriverRequiredMessage).
    bool CheckLibrary() const;
    void OpenConverter();
    void RequestChannel();
    void ReceiveReply();
    void StoreReading();

    void* DeviceHandle = nullptr;
    bool Opened = false;
    bool WaitingForReply = false;
    QByteArray Reply;
    // 1..8.
    int Channel = 1;
    QStringList Devices;

private:
    TUAD8AINPort* m_input;
    bool m_devicesListed = false;
};

// ------------------------------------------------------------ ELV-UIO88

class TUIO88;

// DO0..DO7 ("Ausgang 0".."Ausgang 7"). A step writes the output byte when
// it differs from the byte written last (kept across runs), then waits
// 10 ms.
class TUIO88DOutPort final : public TDOutPort {
    QX_CLASS(TUIO88DOutPort)
public:
    explicit TUIO88DOutPort(const TUIO88& owner);
    void MachEsJetzt() override;

    std::uint8_t LastWritten = 0;
    void* DeviceHandle = nullptr;

private:
    const TUIO88& m_owner;
};

// DI0..DI7 ("Eingang 0".."Eingang 7"). A step either asks for the inputs
// (after emptying the receive buffer) and waits 10 ms, or reads one byte of
// the reply; the reply's ETX ends it.
class TUIO88DInPort final : public TDInPort {
    QX_CLASS(TUIO88DInPort)
public:
    explicit TUIO88DInPort(const TUIO88& owner);
    // Not waiting for a reply, and no reply text.
    void SimStart() override;
    void MachEsJetzt() override;
    // STX, 0x49, the input byte (0x05 and byte + 0x10 for 0x02, 0x03 and
    // 0x05), ETX: the inputs, and no longer waiting. The text is emptied in
    // every case; a malformed frame too ends the request (the next step
    // asks again) and leaves the inputs.
    void ParseReply();

    bool Waiting = false;
    QByteArray Reply;
    void* DeviceHandle = nullptr;

private:
    const TUIO88& m_owner;
};

// BaseAddress chooses the box (0 none, n the n-th found); the box is opened
// by its serial number (PreferredSerial), so the same box is found again
// when the device order changes. "UIO88.DLL" is loaded at the first
// enumeration (settings or run start) and freed at every run stop, which
// clears its entry points; without it nothing is reported and the run
// makes no call. Every call checks first that the library is loaded with
// that entry point, and every call on the box that the box was opened in
// this run: a handle that a stop closed or that never opened is never used.
// A step runs one port, the input port and the output port in turn.
class TUIO88 final : public TDeviceNumberInterface {
    QX_CLASS(TUIO88)
public:
    TUIO88();

    // Nothing when BaseAddress is 0, when a port is waiting, when inactive
    // or when the box is not open.
    void MachEsJetzt() override;
    // The device row: "Kein" and "ELV - UIO88 #" + n per box found (the
    // list is built once per object).
    void getKonfigData() override;
    // Enumerates again; the chosen box's serial number becomes
    // PreferredSerial.
    void setKonfigData() override;
    // The base record, then PreferredSerial.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // Enumerates, opens by PreferredSerial (else by the chosen box's serial
    // number); 9600 baud, 8 data bits, even parity, one stop bit, no flow
    // control, read time-out 1 ms.
    void SimStart() override;
    // Closes the box and frees the library.
    void SimStop() override;
    // "Name", "Device" and "Prefered_SerialNo".
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // The library under its Linux name beside the program.
    QStringList DataFiles() const override;

    // Loads the library when none is held, empties the open box's buffers
    // and lists the serial numbers of the boxes described as
    // "ELV USB-I/O-Interface".
    void EnumerateDevices();
    // The library is loaded with that entry point.
    bool CanCall(const TEntryBase& entry) const;
    // ... and the box is open.
    bool CanCallBox(const TEntryBase& entry) const;
    bool IsOpen() const { return m_open; }

    QString PreferredSerial;
    void* DeviceHandle = nullptr;
    QStringList Serials;
    QStringList Devices;

private:
    TUIO88DOutPort* m_outputs;
    TUIO88DInPort* m_inputs;
    bool m_devicesListed = false;
    bool m_open = false;
    // The port the next step runs: false the inputs, true the outputs (not
    // reset at run start).
    bool m_outputsNext = false;
};
