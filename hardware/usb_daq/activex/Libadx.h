#pragma once
// BMC devices behind the LIBADX automation control: a generic interface
// whose one port performs one LIBADX function on one channel (TBMC_LIBADX),
// and the iM-AD25a network A/D module (TBMC_AD25A, 16 analog inputs and 4
// digital outputs, addressed by its IP address).
//
// Several interfaces may name the same device. The pool (TLibadxManager)
// keeps one control per exact device name with a count of its users: the
// first user creates and opens it, the last one to stop closes and frees
// it. A name whose control cannot be created keeps an entry without a
// control that is never released, so the interfaces naming it stay idle,
// without a message, until the program ends. The pool is kept with the
// program's controls (ProgramControls.h), which outlive every board; tests
// install their own.
//
// The ports are serviced on every 101st step (a countdown from 100 that
// starts at 0 on creation and is not reset at the start of a run). The
// generic port waits 5 ms after its call, the AD25a ports 25 ms after each
// call; the waits keep the circuit stepping and the interface skips a
// waiting port.
//
// Errors: a call of the generic port that raises sets its pin to 0.0; the
// AD25a's calls raise out of the step (the hardware component reports
// them). A value read that is not finite leaves the pin as it was; a value
// bound for an integer or single argument that is not finite writes
// nothing (BmcValues.h).

#include "hardware/framework/IOInterface.h"
#include "hardware/usb_daq/activex/Automation.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

class IniFile;

// The class identifier of the LIBADX control.
inline constexpr QUuid kLibadxClassId{0x85D570E9, 0x3167, 0x46DC, 0xB6, 0xDE, 0x11, 0x61, 0x50, 0xA9, 0x2B, 0x8D};

// Dispatch identifiers of the LIBADX control.
namespace libadx {
inline constexpr int kOpen = 1;
inline constexpr int kClose = 2;
inline constexpr int kAnalogIn = 15;
inline constexpr int kAnalogOut = 16;
inline constexpr int kDigitalIn = 17;
inline constexpr int kDigitalOut = 18;
inline constexpr int kDigitalInLine = 19;
inline constexpr int kDigitalOutLine = 20;
inline constexpr int kDigitalDirection = 21;
}  // namespace libadx

// One pooled device: its control (none when it could not be created), the
// name it was asked for by, and how many interfaces use it.
struct TLibadxDevice {
    std::unique_ptr<TAutomationControl> Control;
    QString Name;
    std::int32_t Count = 0;
};

class TLibadxManager {
public:
    TLibadxManager();
    // Closes and frees every control still open.
    ~TLibadxManager();
    TLibadxManager(const TLibadxManager&) = delete;
    TLibadxManager& operator=(const TLibadxManager&) = delete;

    // The entry of exactly that name (case-sensitive) counts one more user;
    // without one an entry with count 1 is appended and its control
    // created. A control is opened with the name (its answer is not
    // checked; an error it raises is dropped). Returns the entry's control,
    // null when there is none.
    TAutomationControl* Acquire(const QString& name);
    // The entry of that name counts one user less; at 0 its control is
    // closed (an error of the close call is dropped), freed and the entry
    // removed.
    void Release(const QString& name);

    const std::vector<std::unique_ptr<TLibadxDevice>>& Devices() const { return m_devices; }

private:
    std::vector<std::unique_ptr<TLibadxDevice>> m_devices;
};

// The process's pool: ProgramControls().Single<TLibadxManager>().
TLibadxManager& LibadxPool();

// One interface's use of a pooled device, from its start to its stop (or
// its end).
class TLibadxUse {
public:
    TLibadxUse() = default;
    ~TLibadxUse() { Release(); }
    TLibadxUse(const TLibadxUse&) = delete;
    TLibadxUse& operator=(const TLibadxUse&) = delete;

    // The pool's control for the name (a use still held is released
    // first); null when there is none.
    TAutomationControl* Acquire(const QString& name);
    // Gives the control back to the pool. A name without a control is not
    // given back, so it stays idle.
    void Release();

private:
    TAutomationControl* m_control = nullptr;
    QString m_name;
};

// ---------------------------------------------------------------- generic

// The function a TBMC_LIBADX port performs.
enum class LibadxFunction : std::uint8_t {
    AnalogIn = 0,
    AnalogOut = 1,
    DigitalIn = 2,
    DigitalOut = 3,
    DigitalInLine = 4,
    DigitalOutLine = 5,
    DigitalDirection = 6,
};
inline constexpr int kLibadxFunctions = 7;

class TBMC_LIBADXPort : public TIOPort {
    QX_CLASS(TBMC_LIBADXPort)
public:
    // "LibadX", function DigitalOut.
    TBMC_LIBADXPort();

    // Stores the function and makes the port's one pin anew: no
    // description, 0..5, not scalable, with the function's direction,
    // short name ("AIN", "AOUT", "DIN", "DOUT", "DIN", "DOUT", "DIR") and
    // third spare byte (0 for the analog functions, else 1).
    void SetFunction(LibadxFunction function);
    LibadxFunction Function() const { return m_function; }

    // On every 101st step with a control: the function's call with Index and
    // Range, then a 5 ms wait. Reads set the pin; writes go when the value
    // (the level for DigitalOutLine) differs from the last one written.
    void MachEsJetzt() override;
    // The next serviced step writes whatever the pin holds then (the
    // circuit sets it after the start).
    void ForgetLastWritten() { m_writeNext = true; }

    TAutomationControl* Control = nullptr;
    std::int32_t Countdown = 0;
    std::int32_t Index = 0;
    std::int32_t Range = 0;

private:
    void perform(TPin& pin);
    LibadxFunction m_function = LibadxFunction::DigitalOut;
    bool m_writeNext = true;
};

class TBMC_LIBADX : public TIOInterface {
    QX_CLASS(TBMC_LIBADX)
public:
    TBMC_LIBADX();

    void getKonfigData() override;
    // Function, index and range/line from the rows; a number text that is
    // not a whole number keeps that value (with a message).
    void setKonfigData() override;
    // After the interface record: device name, function, index, range/line.
    void writeToStream(StreamWriter& writer) override;
    // A function outside 0..6 raises StreamError.
    void readFromStream(StreamReader& reader) override;
    // The pool's control for the device name; the port writes on its first
    // serviced step.
    void SimStart() override;
    // The control goes back to the pool.
    void SimStop() override;
    // "Name" and "ADDRESS" (the device name).
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TBMC_LIBADXPort& Port() { return *m_port; }

    QString DeviceName;
    // The control taken from the pool for this run.
    TAutomationControl* Control = nullptr;

private:
    TBMC_LIBADXPort* m_port = nullptr;
    TLibadxUse m_use;
    // The dialog's rows while it is open.
    std::int32_t m_functionEdit = 0;
    QString m_indexText;
    QString m_rangeText;
};

// ---------------------------------------------------------------- AD25a

class TBMC_AD25APort : public TIOPort {
public:
    // True on every 101st call (counting down from 100).
    bool Due();
    TAutomationControl* Control = nullptr;
    std::int32_t Countdown = 0;
};

// "AIN": An1..An16 ("Anal. In" 1..16), 0..10.
class TBMC_AD25A_AInPort : public TBMC_AD25APort {
    QX_CLASS(TBMC_AD25A_AInPort)
public:
    TBMC_AD25A_AInPort();
    // Every input in turn, 25 ms apart, while the port is active.
    void MachEsJetzt() override;
    // 0 "+/-  5.12 V", 1 "+/- 10.24 V".
    std::int32_t RangeIndex = 1;
};

// "DOUT": D1..D4 ("DOUT " 1..4), 0..5; each line written when its level
// changed (the last level written is the pin's LastState).
class TBMC_AD25A_Digital1bis4 : public TBMC_AD25APort {
    QX_CLASS(TBMC_AD25A_Digital1bis4)
public:
    TBMC_AD25A_Digital1bis4();
    void MachEsJetzt() override;
};

class TBMC_AD25A : public TIOInterface {
    QX_CLASS(TBMC_AD25A)
public:
    TBMC_AD25A();

    void getKonfigData() override;
    void setKonfigData() override;
    // After the interface record: IP address, range index.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // The pool's control for "im:" and the address text as entered.
    void SimStart() override;
    void SimStop() override;
    // "Name" and "ADDRESS" (the IP address, "0.0.0.0" when missing).
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // Every sub-port takes the control.
    void UpdateSubPorts() override;

    TBMC_AD25A_AInPort& Inputs() { return *m_inputs; }
    TBMC_AD25A_Digital1bis4& Outputs() { return *m_outputs; }

    QString IpAddress = QStringLiteral("0.0.0.0");
    TAutomationControl* Control = nullptr;

private:
    TBMC_AD25A_AInPort* m_inputs = nullptr;
    TBMC_AD25A_Digital1bis4* m_outputs = nullptr;
    TLibadxUse m_use;
};
