#pragma once
// The pin and port model every device driver is built from.
//
// TPin is one signal of a device: its value, the range the value is scaled
// to and from raw device values, and the per-pin settings a driver keeps.
// TIOPort is an ordered set of pins with a direction, a base address and a
// name; it performs one transfer with its device per simulation step
// (MachEsJetzt). The generic ports TDOutPort, TDInPort, TAOutPort and
// TAInPort are the ready-made sub-ports most drivers use; an interface
// (IOInterface.h) owns ports and presents their pins to the hardware
// component.
//
// Stream records: every port and pin record carries its own data version
// behind a "^" in its first string, so no file version is passed in. A
// count, a version or a field that its type cannot hold raises StreamError.
//
// Time: every value a pin is given is stamped with the performance counter
// of Clock::instance(), the values of one transfer (TTransferStamp) with one
// reading; Wait measures on the same clock.
//
// Everything here runs in the GUI thread.

#include "core/Bauteil.h"
#include "core/Extended.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class StreamReader;
class StreamWriter;
class TDefault_Dlg;
class TRunContext;

// The pins one port may hold in a stream.
inline constexpr int kMaxPortPins = 256;
// Settings words of a pin.
inline constexpr int kPinConfigWords = 11;

// One transfer with a device. Values that arrive in one transfer arrived at
// one time: while a transfer is open, every value a pin is given (SetValue,
// RawToValue, SetBits16/32) carries one performance-counter reading, taken
// when the first of them arrives, so the stamp lies within the transfer. A
// Wait inside the transfer lets the values after it take a new reading.
// Transfers nest (a positive Wait runs the circuit and with it other
// devices' transfers); each keeps its own reading. Outside any transfer
// every value takes a reading of its own. Open transfers are per thread.
class TTransferStamp {
public:
    TTransferStamp();
    ~TTransferStamp();
    TTransferStamp(const TTransferStamp&) = delete;
    TTransferStamp& operator=(const TTransferStamp&) = delete;

    // The stamp of a value arriving now: the reading of the innermost open
    // transfer, else a fresh reading.
    static std::int64_t Now();
    // The next value of the innermost open transfer takes a new reading.
    static void Renew();

private:
    TTransferStamp* m_outer;
    std::int64_t m_stamp = 0;
    bool m_taken = false;
};

class TPin {
public:
    TPin() = default;

    // Stamp := performance counter (the transfer's reading inside a
    // transfer), then Value := value.
    void SetValue(Extended value);
    // 5.0 or 0.0.
    void SetBool(bool high) { SetValue(high ? kHigh : kLow); }
    // Above 2.5 (2.5 itself is low).
    bool IsHigh() const { return Value > kThreshold; }
    // (Max - Min) / (RawMax - RawMin).
    Extended RawStep() const;
    // (Value - Min) / RawStep + RawMin in 80-bit arithmetic, limited to
    // RawMin..RawMax, rounded to the nearest integer (halves to even). A
    // pin whose raw or value range is empty or whose value is not a number
    // gives RawMin.
    std::uint16_t ValueToRaw() const;
    // Stamp, then Value := RawStep x (raw - RawMin) + Min (Min alone for an
    // empty raw range).
    void RawToValue(std::uint16_t raw);
    // Copies description, short name, range, scalability, raw range, gain,
    // offset, direction, spare bytes and settings words; never the value,
    // text, stamp, indexes or version.
    void Assign(const TPin& other);

    // The pin record: 27 values, the first the description and the
    // record version joined by "^" (a "^" inside the description becomes a
    // blank first, in the pin itself).
    void WriteToStream(StreamWriter& writer);
    // Reads a record of any version. Without readNames the description and
    // short name stored are dropped and the pin keeps its own. A record
    // without "^" is version 0: gain 1.0, offset 0, not an output, spare
    // bytes and settings words 0. A version that is no decimal number, and
    // a raw value, spare byte or index its field cannot hold, raise
    // StreamError(BadValue).
    void ReadFromStream(StreamReader& reader, bool readNames);

    // ---- fields, in record order

    std::int32_t Version = 1;
    // Shown in the pin editor ("Bit 3"); the user may edit it.
    QString Description;
    // The label at the hardware component's pin; a leading "$" makes a
    // string pin.
    QString ShortName;
    // The current text of a string pin; not stored.
    QString StringValue;
    // In an interface's merged list: the sub-port and its own pin this copy
    // stands for.
    std::int32_t PortIndex = 0;
    std::int32_t PinIndex = 0;
    Extended Min = 0.0L;
    Extended Max = 0.0L;
    // The user may change Min and Max in the pin editor.
    bool Scalable = false;
    Extended Value = 0.0L;
    // Free for drivers: the last value sent (preset to an impossible value
    // at start, so only changes go out) and the last state of an enable
    // pin. Neither stored nor copied.
    Extended LastValue = 0.0L;
    std::uint8_t LastState = 0;
    std::uint16_t RawMin = 0;
    std::uint16_t RawMax = 0;
    // Stored and copied; no operation of the framework uses them.
    Extended Gain = 1.0L;
    Extended Offset = 0.0L;
    // A device output: the circuit drives it (a hardware component's input).
    bool IsOutput = false;
    std::uint8_t Spare1 = 0;
    std::uint8_t Spare2 = 0;
    std::uint8_t Spare3 = 0;
    // Per-pin settings words of drivers (channel modes, ranges).
    std::array<std::int32_t, kPinConfigWords> Config{};
    // Performance-counter reading of the last SetValue; not stored.
    std::int64_t Stamp = 0;

private:
    // RawStep's last quotient and the ranges it was divided from; it is
    // divided afresh only when one of them changed. An empty raw range is
    // never kept.
    mutable Extended m_stepMin = 0.0L;
    mutable Extended m_stepMax = 0.0L;
    mutable std::uint16_t m_stepRawMin = 0;
    mutable std::uint16_t m_stepRawMax = 0;
    mutable Extended m_step = 0.0L;
};

class TIOPort {
public:
    static QString StaticClassName() { return QStringLiteral("TIOPort"); }
    // The name an interface is stored and registered under.
    virtual QString ClassName() const { return StaticClassName(); }

    // Pin list and info lines, data version 1, inactive, output direction.
    TIOPort();
    virtual ~TIOPort();
    TIOPort(const TIOPort&) = delete;
    TIOPort& operator=(const TIOPort&) = delete;

    // ---- virtual operations

    virtual int PinCount() const;
    // One transfer with the device; nothing in the base.
    virtual void MachEsJetzt();
    // Index outside the list: std::out_of_range.
    virtual void SetPinValue(int i, Extended value);
    virtual void SetPinString(int i, const QString& text);
    virtual Extended GetPinValue(int i) const;
    // Index outside the list: 0, empty, 0.
    virtual Extended GetInputValue(int i) const;
    virtual QString GetInputString(int i) const;
    virtual std::int64_t GetInputTime(int i) const;
    // SetPinValue(i, 0) for every pin.
    virtual void ResetPins();
    // The dialog's OK: UpdateInfo.
    virtual void setKonfigData();
    // Before the dialog shows; nothing in the base.
    virtual void getKonfigData();
    // The port record: name and data version joined by "^" (a "^" in the
    // name becomes a blank, in the port itself), base address, direction,
    // pin count, the pin records.
    virtual void writeToStream(StreamWriter& writer);
    // The port record. The stored name is taken only by the classes that
    // keep a name of the user's (TakesStoredName); every other port keeps
    // the name its constructor gave it. While a library file is read and
    // the stored pin count equals the port's, the pins keep the names their
    // constructor gave them. Data without a version set every pin's
    // direction from the port's.
    virtual void readFromStream(StreamReader& reader);
    // Frees every pin.
    virtual void ClearPins();
    // Active from SimStart to SimStop.
    virtual void SimStart();
    virtual void SimStop();
    // While the board prepares a run (after OnIdle is set): a driver takes
    // the run's shared resources by key; nothing in the base.
    virtual void PrepareDevice(TRunContext& run);
    // InfoLines := "Name: 0378" (four hex digits from 255 on), else
    // "Name: keine".
    virtual void UpdateInfo();
    virtual void Trigger();
    // Asks the port-I/O layer for the ports a driver needs; 0 (granted) in
    // the base.
    virtual int RequestPortAccess();

    // ---- operations

    // Appends a pin with those fields, value 0 (stamped), raw range 0..255,
    // not an output; the constructor calls SetIsInput after its pins.
    TPin& AddPin(const QString& description, const QString& shortName, Extended min, Extended max, bool scalable);
    // IsInput := input, every pin's IsOutput := not input.
    void SetIsInput(bool input);
    // Waits |milliseconds| on the performance counter (the millisecond tick
    // count when the counter has no frequency). A positive time calls
    // OnIdle and processes pending events in every round, so the circuit
    // and the window keep running; a negative time lets nothing else run.
    // Ends early when the port is deactivated (SimStop). Busy meanwhile.
    // Inside a transfer, the values after the wait take a new reading.
    void Wait(double milliseconds);
    // Pin i := 5.0 when bit (i mod 32) of the word is set, else 0.0, all
    // with one stamp (pins 16..31 get 0.0 from a 16-bit word); inside a
    // transfer, the transfer's.
    void SetBits16(std::uint16_t word);
    void SetBits32(std::uint32_t word);
    // Bit i set when pin i is above 2.5, for the first 16 (32) pins.
    std::uint16_t GetBits16() const;
    std::uint32_t GetBits32() const;

    TPin& Pin(int i) { return *Pins.at(size_t(i)); }
    const TPin& Pin(int i) const { return *Pins.at(size_t(i)); }

    // ---- fields

    // Carries device readings into the circuit.
    bool IsInput = false;
    // Copies of the run-time-mode and running flags, taken by the hardware
    // component before it opens the settings dialog.
    bool RunTimeMode = false;
    bool Running = false;
    // Summary lines rebuilt by UpdateInfo.
    QStringList InfoLines;
    std::vector<std::unique_ptr<TPin>> Pins;
    // Base I/O address or device address.
    std::uint16_t BaseAddress = 0;
    QString Name;
    // The settings dialog while it is open (the hardware component's).
    TDefault_Dlg* Dialog = nullptr;
    // From SimStart to SimStop; clearing it ends a running Wait.
    bool Active = false;
    // Inside Wait.
    bool Busy = false;
    // Called in every round of a positive Wait: the root board's step.
    std::function<void()> OnIdle;
    // Written behind the name.
    std::int32_t DataVersion = 1;
    // The data version found when the port was read (0: none).
    std::int32_t StreamVersion = 0;

protected:
    // The port's name is the user's and is read back from the stream: a
    // class whose name the user sets (the meters and scales, the MIDI
    // interfaces) answers true, its descendants with it; false here.
    virtual bool TakesStoredName() const { return false; }
};

// Eight digital outputs DO0..DO7 ("Bit 0".."Bit 7"), 0..5, not scalable.
class TDOutPort : public TIOPort {
    QX_CLASS(TDOutPort)
public:
    TDOutPort();
};

// Eight digital inputs DI0..DI7 ("Bit 0".."Bit 7"), 0..5, not scalable.
class TDInPort : public TIOPort {
    QX_CLASS(TDInPort)
public:
    TDInPort();
};

// Analogue outputs; the driver adds the pins.
class TAOutPort : public TIOPort {
    QX_CLASS(TAOutPort)
public:
    TAOutPort();
};

// Analogue inputs; the driver adds the pins.
class TAInPort : public TIOPort {
    QX_CLASS(TAInPort)
public:
    TAInPort();
};

// The base address as four upper-case hexadecimal digits ("0378").
QString HexWord(std::uint16_t value);
