#pragma once
// Multimeters that reach the PC as USB human-interface devices: the Metex
// M-3890D with its own HID interface, and the Voltcraft VC 820/840 and
// VC 920/940/960 behind the Voltcraft 121598 cable, which packs the meter's
// serial bytes into input reports.
//
// THID_DMM is the interface a hardware component hosts: a THIDInterface
// (HIDInterface.h) whose one input port, THIDDMMInPort, owns a meter object
// of the THIDMultimeter family. The meter polls its device every 200 ms on
// the GUI thread (PollTimer), collects report bytes into telegrams and
// decodes them; the Voltcraft meters decode with DecodeVC8x0 and
// DecodeVC9x0, which the serial meters share.
//
// Report bytes are numbered from 0 with the report ID as byte 0 (the HID
// device layer puts it back on every read).
//
// Everything here runs in the GUI thread.

#include "hardware/serial_port_meters/meters/HIDInterface.h"
#include "hardware/serial_port_meters/meters/Multimeter.h"

#include "core/Extended.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// A HID meter: the channel model of TMultimeter and the poll cycle. Every
// tick of PollTimer (200 ms, GUI thread) runs Poll, then ReadReport. A new
// meter has one channel, no handle, DataValid false and PollTimer running.
class THIDMultimeter : public TMultimeter {
public:
    static constexpr int kPollInterval = 200;  // milliseconds

    THIDMultimeter();
    ~THIDMultimeter() override;

    // n channels, each 0, named "Kanal k" / "Kk" in every language.
    void SetKanalAnz(int n) override;

    // One poll tick: Poll, then ReadReport.
    void Tick();
    // Decodes RxText into the channels; the base sets channel 1 to 0.
    virtual void Parse();
    // Asks the device for data and counts the telegram's validity down.
    virtual void Poll() {}
    // Takes what the device sent; a tick that finds no report waiting ends
    // without reading.
    virtual void ReadReport() {}
    // Prepares an open device at the start of a run.
    virtual void InitDevice() {}

    // The device handle given by the port; -1 none.
    int Handle = -1;
    TWindowTimer PollTimer;
    // Bytes of the telegram being collected.
    QByteArray RxText;

protected:
    // Channel n (from 1) := value; nothing outside the channels.
    void SetValue(int channel, Extended value);
};

// Metex M-3890D: three values and an overrange channel from two 9-byte
// reports, asked for with the output report 0x00 "AA" every tick.
class TMetexHID : public THIDMultimeter {
public:
    TMetexHID();
    // Only on more than 17 bytes: channels 1..3 from their sign, digit and
    // point bits, the overrange channel 5.0 when value 1 has a digit above
    // 9, DataValid.
    void Parse() override;
    // The request; a failed write makes the data invalid and zeroes the
    // values at once.
    void Poll() override;
    // One report of 9 bytes onto RxText (cleared beyond 20 bytes); a report
    // ending in 0xFA completes the telegram.
    void ReadReport() override;
};

// The Voltcraft 121598 cable: 9-byte input reports whose byte 1 counts the
// payload bytes (low nibble) that follow it. A report that counts more than
// the seven its 9 bytes hold is dropped whole.
class THIDCableMeter : public THIDMultimeter {
public:
    // RxText never grows beyond this many bytes without ending a telegram;
    // a payload byte that finds it full clears it first.
    static constexpr int kMaxTelegram = 256;

    THIDCableMeter();
    // The feature report that switches the cable on.
    void InitDevice() override;
    // DataValid while the last telegram is current (20 ticks); afterwards
    // the values are zeroed on every tick.
    void Poll() override;
    // One input report onto ReportBuffer, then every complete report of 9
    // bytes (more than 9 must be buffered) taken apart byte by byte.
    void ReadReport() override;

    // The bytes of input reports not yet taken apart.
    QByteArray ReportBuffer;
    // Poll ticks during which the last telegram counts as current.
    std::uint8_t ValidCount = 0;

protected:
    // One payload byte appended to RxText: the meter ends its telegram.
    virtual void TakeByte(std::uint8_t byte) = 0;
    // A telegram was parsed: it counts as current for 20 ticks.
    void Decoded();
};

// VC 820 / VC 840: 14-byte segment telegrams ending in 0xE1 or 0xE8.
class TVC8x0USB : public THIDCableMeter {
public:
    TVC8x0USB();
    void Parse() override;

protected:
    void TakeByte(std::uint8_t byte) override;
};

// VC 920 / VC 940 / VC 960: digit lines starting with 0x8A, ended by a
// carriage return.
class TVC9x0USB : public THIDCableMeter {
public:
    TVC9x0USB();
    void Parse() override;

protected:
    void TakeByte(std::uint8_t byte) override;
};

// The input port of THID_DMM: one pin per meter channel, then "ERR".
class THIDDMMInPort : public THIDPort {
    QX_CLASS(THIDDMMInPort)
public:
    // "DMM-Kanäle"; one placeholder pin "Kx" until RebuildPins.
    THIDDMMInPort();
    ~THIDDMMInPort() override;

    // Inherited, then the meter's Handle.
    void SetHandle(int handle) override;
    // The meter's channels, then "Error"/"ERR", all 0..5 and scalable; a
    // reading of the meter taken.
    void RebuildPins();
    // One reading of the meter (TMeterPinValues).
    void MachEsJetzt() override;
    // Pin i of the last reading: channel pins the meter's values; "ERR" 0
    // while DataValid was true, else 5.0.
    Extended GetInputValue(int i) const override;
    // The moment of the call.
    std::int64_t GetInputTime(int i) const override;

    // Takes a new meter (the old one is freed). It has no handle until
    // the next start: a meter replaced during a run stays idle.
    void SetMeter(std::unique_ptr<THIDMultimeter> meter);
    THIDMultimeter& Meter() const { return *m_meter; }

private:
    std::unique_ptr<THIDMultimeter> m_meter;
    TMeterPinValues m_reading;
};

class THID_DMM : public THIDInterface {
    QX_CLASS(THID_DMM)
public:
    // "Multimeter M-3890D USB" (type 0), its pins K1..K3, OL and ERR,
    // HelpContext 36000.
    THID_DMM();
    ~THID_DMM() override;

    // The meter of a type (0 Metex, 1 VC 9x0, 2 VC 8x0); nothing for others.
    virtual std::unique_ptr<THIDMultimeter> CreateParser(int type) const;
    // The type of a model name; 0 for a name not in the list.
    virtual int ModelType(const QString& model) const;
    virtual void FillModelList(QStringList& list) const;
    // MeterType := t, a new meter of that type, the pins rebuilt.
    void SetType(int type);
    THIDDMMInPort& Port() const { return *m_port; }
    THIDMultimeter& Meter() const { return m_port->Meter(); }

    // ---- TIOInterface operations

    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // The meter's Handle := the interface's.
    void UpdateSubPorts() override;
    // Nothing.
    void ResetPins() override;
    // The device list afresh, caption "DMM (USB)" without the pins button,
    // the model row (only while editing) and the driver row "Treiber [HID]".
    void getKonfigData() override;
    // The chosen driver entry becomes the chosen device (its index among
    // the devices with its ids); while editing the chosen model sets the
    // type and name; a new meter either way.
    void setKonfigData() override;
    // BaseAddress := the device index, the interface record, then vendor id
    // and product id as two raw little-endian words each.
    void writeToStream(StreamWriter& writer) override;
    // The interface record, the two ids; the type follows the stored name.
    void readFromStream(StreamReader& reader) override;
    // The device opened, then the meter prepared: values zeroed,
    // InitDevice, DataValid false, a first Poll, a pause of 200 ms, the
    // input queue emptied, polling on.
    void SimStart() override;
    // Polling off, then the device closed.
    void SimStop() override;

    // ---- fields

    std::uint8_t MeterType = 0;
    QStringList Models;
    // The dialog's copy of Models; ModelIndex indexes it.
    QStringList ModelsCopy;
    std::int32_t ModelIndex = 0;
    // The display names of the device list; DriverIndex indexes them.
    QStringList DriverNames;
    std::int32_t DriverIndex = 0;

protected:
    // The meter's name is the user's.
    bool TakesStoredName() const override { return true; }

private:
    // A new meter of MeterType in the port, its pins rebuilt.
    void ReplaceMeter();

    THIDDMMInPort* m_port = nullptr;
};
