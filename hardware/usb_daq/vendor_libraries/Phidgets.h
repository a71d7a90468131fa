#pragma once
// The Phidgets USB modules through the maker's library "phidget20.dll"
// (libphidget21 on Linux): one interface, TPhidgets, for six kinds of
// module, each a class that only chooses its kind. A module is found by its
// serial number (BaseAddress, 16 bits; 0 = any module).
//
// A module is opened (at every run start, and briefly to probe it) with
// libphidget21's create call of its kind, CPhidget_open and a wait of at
// most a second for it to attach; it is closed and freed at run stop.
//
// The library counts as present only when it exports every entry point the
// driver calls. Without it the settings warn and show no dialog, every run
// start and stop warns, and the run makes no library call.
//
// The pin counts come from the module (ProbeDevice): after the settings
// dialog, after reading a project and after reading the INI. A new
// interface of any kind starts with the Interface Kit's pin names, eight
// per port, until then.
//
// Results: a read or get call that fails (a status other than 0), or that
// answers a number that is not finite, leaves its pin at its previous value.

#include "hardware/framework/IOInterface.h"

#include <cstdint>

class IniFile;
class TPhidgets;

// The kinds of module, in the order of their numbers.
enum class PhidgetKind : std::uint8_t { InterfaceKit, Accelerometer, Temperature, Rfid, Servo, Encoder };

// The sub-ports: each keeps the kind and the handle of its interface.
class TPhidgets_Port : public TIOPort {
public:
    explicit TPhidgets_Port(const TPhidgets& owner) : m_owner(owner) {}
    // n pins numbered from 0, named by Kind.
    virtual void SetPinCount(int n) = 0;
    // The wait of the kind before the port takes the module's readings
    // (the library keeps them current): 10 ms accelerometer, 200 ms
    // temperature sensor, 50 ms else.
    void ReadDevice();

    PhidgetKind Kind = PhidgetKind::InterfaceKit;
    void* DeviceHandle = nullptr;

protected:
    // The run found the library with every entry point.
    bool Ready() const;

private:
    const TPhidgets& m_owner;
};

// Digital outputs, or the servo motors' positions (written in every step).
class TPhidgets_DOutPort final : public TPhidgets_Port {
    QX_CLASS(TPhidgets_DOutPort)
public:
    explicit TPhidgets_DOutPort(const TPhidgets& owner);
    void SetPinCount(int n) override;
    void MachEsJetzt() override;
    // LastState of every pin := the opposite of its level, so the first step
    // writes every output.
    void SimStart() override;
};

class TPhidgets_DInPort final : public TPhidgets_Port {
    QX_CLASS(TPhidgets_DInPort)
public:
    explicit TPhidgets_DInPort(const TPhidgets& owner);
    void SetPinCount(int n) override;
    void MachEsJetzt() override;
};

// The analog sensors, accelerations, temperatures, servo positions or the
// encoder's position, unscaled. The RFID reader reads nothing into it.
class TPhidgets_Sensors final : public TPhidgets_Port {
    QX_CLASS(TPhidgets_Sensors)
public:
    explicit TPhidgets_Sensors(const TPhidgets& owner);
    void SetPinCount(int n) override;
    void MachEsJetzt() override;
};

class TPhidgets : public TIOInterface {
    QX_CLASS(TPhidgets)
public:
    // An Interface Kit.
    TPhidgets() : TPhidgets(PhidgetKind::InterfaceKit) {}

    // Inherited rows, then the serial number ("Seriennummer").
    void getKonfigData() override;
    // Takes the serial-number text: a text that is not a decimal number
    // 0..65535 is refused with a warning and BaseAddress keeps its value.
    // Then ProbeDevice.
    void setKonfigData() override;
    // Without the library: the warning, no dialog, and 2 (cancel).
    int Configure() override;
    // Then ProbeDevice.
    void readFromStream(StreamReader& reader) override;
    // Opens the module (serial -1 for any module when BaseAddress is 0).
    void SimStart() override;
    // Closes the module.
    void SimStop() override;
    // "Name" and "Device" (BaseAddress as four hex digits); reading probes.
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The library check of the driver: with the warning when missing.
    bool CheckLibrary() const;
    // Opens the module briefly and sets the pin counts from it; nothing
    // without the library.
    void ProbeDevice();

    PhidgetKind Kind() const { return m_kind; }
    bool Ready() const { return m_ready; }
    void* DeviceHandle = nullptr;
    // The dialog's serial-number text.
    QString SerialText;

protected:
    explicit TPhidgets(PhidgetKind kind);

private:
    TPhidgets_DOutPort* m_outputs = nullptr;
    TPhidgets_DInPort* m_inputs = nullptr;
    TPhidgets_Sensors* m_sensors = nullptr;
    PhidgetKind m_kind;
    bool m_ready = false;
};

class TPhidgets_IFK final : public TPhidgets {
    QX_CLASS(TPhidgets_IFK)
public:
    TPhidgets_IFK() : TPhidgets(PhidgetKind::InterfaceKit) {}
};

class TPhidgets_ACCEL final : public TPhidgets {
    QX_CLASS(TPhidgets_ACCEL)
public:
    TPhidgets_ACCEL() : TPhidgets(PhidgetKind::Accelerometer) {}
};

class TPhidgets_TEMP final : public TPhidgets {
    QX_CLASS(TPhidgets_TEMP)
public:
    TPhidgets_TEMP() : TPhidgets(PhidgetKind::Temperature) {}
};

class TPhidgets_RFID final : public TPhidgets {
    QX_CLASS(TPhidgets_RFID)
public:
    TPhidgets_RFID() : TPhidgets(PhidgetKind::Rfid) {}
};

class TPhidgets_Servo final : public TPhidgets {
    QX_CLASS(TPhidgets_Servo)
public:
    TPhidgets_Servo() : TPhidgets(PhidgetKind::Servo) {}
};

class TPhidgets_Encoder final : public TPhidgets {
    QX_CLASS(TPhidgets_Encoder)
public:
    TPhidgets_Encoder() : TPhidgets(PhidgetKind::Encoder) {}
};
