#pragma once
// The Voltcraft AD-USB 4 and AD-USB 3 through their maker's automation
// controls: 8 analog inputs, 2 analog outputs, 8 digital inputs, 8 digital
// outputs. The interface makes its control when it is made (none when the
// class cannot be created: the settings warn and do not open, the ports do
// nothing). At start it opens the device (its number is BaseAddress); only
// an open device runs: one port per step, each call followed by a 3 ms wait
// during which the interface skips its steps. The AD-USB 3 closes the
// device at stop.
//
// Control calls (dispatch identifier, kind, arguments; integers 16 bits):
//   1 method  open: device number -> Boolean;
//   analog (AD-USB 4: 10, AD-USB 3: 13): get device number, channel ->
//             Double; put device number, channel, value (Double);
//   digital (AD-USB 4: 8, AD-USB 3: 14): get device number -> Int16 (low 8
//             bits used); put device number, value (Int16);
//   12 method close (AD-USB 3 only).

#include "hardware/usb_daq/activex/ControlInterface.h"

#include <QUuid>

// The controls' classes.
inline constexpr QUuid kAdUsb4ClassId{0xA65DC4E4, 0xC4EE, 0x11D3, 0xB9, 0x2D, 0xF8, 0xF5, 0x1A, 0x18, 0xFC, 0x47};
inline constexpr QUuid kAdUsb3ClassId{0x3FA65AAD, 0x3DF5, 0x4D30, 0x8F, 0xA7, 0x79, 0x92, 0x05, 0xB0, 0x1C, 0x91};

// The dispatch identifiers of one model's control; Close 0: no close call.
struct TAdUsbCalls {
    std::int32_t Open;
    std::int32_t Close;
    std::int32_t Analog;
    std::int32_t Digital;
};
inline constexpr TAdUsbCalls kAdUsb4Calls{1, 0, 10, 8};
inline constexpr TAdUsbCalls kAdUsb3Calls{1, 12, 13, 14};

// The base of the four ports: the control and the model's calls; the
// device number is the port's BaseAddress.
class TAdUsbPort : public TIOPort {
public:
    TAutomationControl* Control = nullptr;
    const TAdUsbCalls* Calls = &kAdUsb4Calls;

protected:
    TVariant Device() const { return TVariant::Int16(std::int16_t(BaseAddress)); }
};

// AI0..AI7, -10..10: eight gets, each stored in its pin.
class TAdUsbAInPort final : public TAdUsbPort {
public:
    TAdUsbAInPort();
    void MachEsJetzt() override;
};

// AO0, AO1, -10..10: two puts of the pin values.
class TAdUsbAOutPort final : public TAdUsbPort {
public:
    TAdUsbAOutPort();
    void MachEsJetzt() override;
};

// DI0..DI7 from the low 8 bits of one get.
class TAdUsbDInPort final : public TAdUsbPort {
public:
    TAdUsbDInPort();
    void MachEsJetzt() override;
};

// DO0..DO7 as the bits of one put.
class TAdUsbDOutPort final : public TAdUsbPort {
public:
    TAdUsbDOutPort();
    void MachEsJetzt() override;
};

// The two boxes differ in their control, its calls, their model number in
// the texts and the close call.
class TVoltcraftAdUsb : public TControlInterface {
public:
    void UpdateSubPorts() override;
    // Without a control: the warning of a missing driver, and no dialog.
    int Configure() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void readFromStream(StreamReader& reader) override;
    // With a control: the open call; only an open device starts its ports.
    void SimStart() override;
    // An open device stops its ports, and the AD-USB 3 closes it.
    void SimStop() override;
    // The port NextPort, unless the device is not open or a port waits.
    void MachEsJetzt() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    bool Opened = false;
    std::uint8_t NextPort = 0;

protected:
    TVoltcraftAdUsb(const QUuid& classId, const TAdUsbCalls& calls, int model);

private:
    const TAdUsbCalls& m_calls;
    int m_model;
};

class TVoltcraft_AD_USB4 final : public TVoltcraftAdUsb {
    QX_CLASS(TVoltcraft_AD_USB4)
public:
    TVoltcraft_AD_USB4();
};

class TVoltcraft_AD_USB3 final : public TVoltcraftAdUsb {
    QX_CLASS(TVoltcraft_AD_USB3)
public:
    TVoltcraft_AD_USB3();
};
