#pragma once
// The USB measurement boxes of the Universal Library (UniversalLibrary.h):
// the analog/digital boxes PMD-1208LS, PMD-1208FS and PMD-1008, the 16-bit
// analog box PMD-1608, the digital box PMD-1024 and the thermocouple box
// RedLab TEMP. A box is addressed by its board number (0..99), kept in
// BaseAddress and stored in the INI as "Device" (four hex digits).
//
// Every call passes the board number first. The library is loaded when a
// box is made (silently), when its settings are opened and at every run
// start; without it the settings warn and show no dialog, every run start
// warns, and no port makes a call. Most transfers are followed by a wait
// of 2 ms that keeps the circuit running; a box skips its step while one of
// its ports waits, and a PMD-1008 while any PMD-1008 step is in progress.
//
// Configuration (ApplyConfig) reaches the box when it is made (board 0), on
// OK of its settings, on a mode change in the open dialog, when a stored
// PMD-1208LS/FS or PMD-1008 is read and at every run start.
//
// Results: a digital, bit or counter read starts from the pin's present
// value, so a call that writes nothing leaves the pin as it was; the analog
// inputs start each step from a raw value of 0; a temperature that is not a
// finite number leaves its pin as it was.
//
// Per-pin fields: Spare1 1 marks a differential input; Spare3 chooses the
// per-pin dialog (0 range, unit and filter; 1 direction); Config[1] is the
// range index or the temperature scale, Config[2] the temperature options
// (1024 filtered); LastState the level last written to an output bit.

#include "hardware/framework/IOInterface.h"
#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class IniFile;

// ---- sub-ports

// A port of a box: the board number is its BaseAddress.
class TULPort : public TIOPort {
public:
    // The 2 ms wait after a call.
    void WaitCall();

protected:
    std::int32_t Board() const { return std::int32_t(BaseAddress); }
};

// The analog inputs of the PMD-1208LS/FS and PMD-1008: eight single-ended
// or four differential inputs CH0.., -10..10 V over raw 0..4095.
class TPMD1208LS_AInPort final : public TULPort {
    QX_CLASS(TPMD1208LS_AInPort)
public:
    TPMD1208LS_AInPort();
    // 4 differential (scalable, Spare1 1) or 8 single-ended pins, each at
    // +/-10 V; nothing when the port holds that many already.
    void SetDiffInputs(bool differential);
    void MachEsJetzt() override;
};

// DA0, DA1: 0..5 V over raw 0..1023, written with range code 101 in every
// step.
class TPMD1208LS_AOutPort : public TULPort {
    QX_CLASS(TPMD1208LS_AOutPort)
public:
    TPMD1208LS_AOutPort();
    void MachEsJetzt() override;

protected:
    std::int32_t m_rangeCode = 101;
};

// The PMD-1208FS's: 0..4.095 V over raw 0..4095, range code 114.
class TPMD1208FS_AOutPort final : public TPMD1208LS_AOutPort {
    QX_CLASS(TPMD1208FS_AOutPort)
public:
    TPMD1208FS_AOutPort();
};

// Port A (10) or B (11): eight bits, inputs until the dialog makes it an
// output; an output is written only when its word changes, and in the first
// step of every run.
class TULDigitalPort final : public TULPort {
    QX_CLASS(TULDigitalPort)
public:
    TULDigitalPort(char letter, std::int32_t portNumber);
    std::int32_t PortNumber() const { return m_port; }
    void MachEsJetzt() override;
    void SimStart() override;

private:
    std::int32_t m_port;
    // The word last written; -1: none this run.
    std::int32_t m_last = -1;
};

// Port C: its halves are the ports 12 (bits 0-3) and 13 (bits 4-7), each
// written when it changes.
class TULPortC final : public TULPort {
    QX_CLASS(TULPortC)
public:
    TULPortC();
    void MachEsJetzt() override;
    void SimStart() override;

private:
    std::int32_t m_lastHigh = -1;
    std::int32_t m_lastLow = -1;
};

// "/RES": its fall from high to low clears the counter; low at run start
// clears nothing.
class TULControl final : public TULPort {
    QX_CLASS(TULControl)
public:
    TULControl();
    void MachEsJetzt() override;
    void SimStart() override;

    bool ResetLow = true;
};

// "CNT": the counter as an unsigned 32-bit number, read in every step.
class TULCounter final : public TULPort {
    QX_CLASS(TULCounter)
public:
    TULCounter();
    void MachEsJetzt() override;
};

// PMD-1008: DI0..DI3, read bit by bit with one stamp.
class TPMD1008_IO_IN0bis3 final : public TULPort {
    QX_CLASS(TPMD1008_IO_IN0bis3)
public:
    TPMD1008_IO_IN0bis3();
    void MachEsJetzt() override;
};

// PMD-1008: DO0..DO3, written in every step.
class TPMD1008_IO_OUT0bis3 final : public TULPort {
    QX_CLASS(TPMD1008_IO_OUT0bis3)
public:
    TPMD1008_IO_OUT0bis3();
    void MachEsJetzt() override;
};

// PMD-1008: DR0..DR3, the directions of bits 0..3 (high input, low output),
// sent only when a level changes; kept across runs.
class TPMD1008_DIR0bis3 final : public TULPort {
    QX_CLASS(TPMD1008_DIR0bis3)
public:
    TPMD1008_DIR0bis3();
    void MachEsJetzt() override;

    // Bit i set when DRi was high; -1 until the first step.
    std::int32_t Summary = -1;
    // The direction last configured per bit (true input).
    std::array<bool, 4> Input{true, true, true, true};
};

// PMD-1608: CH0..CH7, -10..10 V over raw 0..65535, four ranges.
class TPMD1608_AInPort final : public TULPort {
    QX_CLASS(TPMD1608_AInPort)
public:
    TPMD1608_AInPort();
    void MachEsJetzt() override;
};

// PMD-1608 "DIO0..7" and RedLab TEMP "IO0..7": bits with their own
// directions (IsOutput, set in the per-pin dialog). The PMD-1608 writes its
// output bits in every step and waits after each bit; the RedLab TEMP only
// when a level changes (and in the first step of a run), with one wait
// after all bits.
class TULBitPort final : public TULPort {
    QX_CLASS(TULBitPort)
public:
    enum class Kind { PMD1608, RedLabTemp };
    explicit TULBitPort(Kind kind);
    // cbDConfigBit of each bit: 1 output, 2 input.
    void SetConfig();
    void MachEsJetzt() override;
    void SimStart() override;

private:
    Kind m_kind;
};

// RedLab TEMP: T0..T7 and CJC0, CJC1, read at most once a second.
class TPMD_Temp_Temp final : public TULPort {
    QX_CLASS(TPMD_Temp_Temp)
public:
    TPMD_Temp_Temp();
    void MachEsJetzt() override;
    void SimStart() override;

    // Tick count of the last reading.
    std::uint32_t LastTick = 0;
};

// ---- the boxes

class TULBox : public TDeviceNumberInterface {
public:
    // Drops the pin editor's events and ports when they are this box's.
    ~TULBox() override;
    // Without the library: the warning, no dialog, and 2 (cancel).
    int Configure() override;
    // The library loaded, ApplyConfig, the ports' start, then the library
    // check.
    void SimStart() override;
    // The record, then the board number into every port.
    void readFromStream(StreamReader& reader) override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // LoadCbw32; without the library the warning captioned with Name.
    bool CheckLibrary() const;
    // Sends the configuration to the box (when the library is loaded) and
    // rebuilds the pin list.
    virtual void ApplyConfig() = 0;
    // The per-pin dialog of the pin the pins-and-ports editor shows.
    void EditPin();

protected:
    TULBox();
    // Nothing while a port waits; else MachEsJetzt of the ports in order.
    void StepPorts(std::initializer_list<int> order);
    // The board number row and the pin editor: its ports and EditPin.
    void AddBoardRow(bool hookPins);
    // The port rows ("Port A" ...) under the "Digital" caption, bound to
    // m_direction (0 input, 1 output).
    void AddPortRows(const std::vector<int>& ports);
    // Ports from their rows.
    void TakePortRows(const std::vector<int>& ports);
    // cbDConfigPort of ports A, B (and both halves of C).
    void ConfigurePorts(const std::vector<int>& ports);
    void HookPinEditor();
    std::array<int, 10> m_direction{};
};

// The boxes with the analog mode row (PMD-1208LS/FS, PMD-1008): analog
// inputs in port 0, single-ended or differential.
class TPMDAnalogBox : public TULBox {
public:
    void getKonfigData() override;
    void setKonfigData() override;
    // Differential, then the interface record.
    void writeToStream(StreamWriter& writer) override;
    // Differential first, the analog inputs set up before the port records
    // are read; the box is configured after the record.
    void readFromStream(StreamReader& reader) override;

    // The analog inputs' mode; ApplyConfig.
    void SetDifferential(bool differential);
    // The mode row changed in the open dialog: the new inputs at once, and
    // the pin editor shows them.
    void ModeChanged(int index);

    bool Differential = false;

protected:
    TPMDAnalogBox() = default;
    // Sub-ports 0 and 1: the analog inputs and outputs.
    void AddAnalogPorts();
    // The ports the dialog's port rows set.
    virtual std::vector<int> PortRows() const = 0;
    TPMD1208LS_AInPort& AnalogIn();

    int m_mode = 0;
};

// Analog inputs, analog outputs, ports A and B, control, counter.
class TPMD1208LS : public TPMDAnalogBox {
    QX_CLASS(TPMD1208LS)
public:
    TPMD1208LS();
    void MachEsJetzt() override;
    // "1208LS-" for this class, "1208FS-" for the PMD-1208FS.
    QString Praefix() const override;
    void ApplyConfig() override;

protected:
    std::vector<int> PortRows() const override;
};

class TPMD1208FS final : public TPMD1208LS {
    QX_CLASS(TPMD1208FS)
public:
    TPMD1208FS();
};

// As the PMD-1208LS, with DI0..DI3, DO0..DO3, DR0..DR3 and port C; its
// configuration calls run under an exception guard, its step under a flag
// shared by every PMD-1008.
class TPMD1008 final : public TPMDAnalogBox {
    QX_CLASS(TPMD1008)
public:
    TPMD1008();
    void MachEsJetzt() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    void ApplyConfig() override;

    // Set while a PMD-1008 steps.
    static bool Stepping;

protected:
    std::vector<int> PortRows() const override;
};

// Eight 16-bit analog inputs, control, counter and a bit port.
class TPMD1608 final : public TULBox {
    QX_CLASS(TPMD1608)
public:
    TPMD1608();
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    QString Praefix() const override;
    void ApplyConfig() override;
};

// Ports A, B, C, control, counter.
class TPMD1024 final : public TULBox {
    QX_CLASS(TPMD1024)
public:
    TPMD1024();
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    QString Praefix() const override;
    void ApplyConfig() override;
};

// Ten temperatures and a bit port; the plain step of the interface.
class TPMD_Temp final : public TULBox {
    QX_CLASS(TPMD_Temp)
public:
    TPMD_Temp();
    void getKonfigData() override;
    void setKonfigData() override;
    QString Praefix() const override;
    void ApplyConfig() override;
};
