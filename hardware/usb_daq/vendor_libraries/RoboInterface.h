#pragma once
// The fischertechnik ROBO Interface and up to three extension modules
// through the maker's library (FTLib). The library keeps a transfer area
// that it exchanges with the device in the background; at the start of a
// run the driver opens the chosen device, starts the area and takes its
// address, and every step only reads and writes bytes of the area: no
// library call, no wait.
//
// BaseAddress is the device choice (0 none, n the n-th device the library
// lists). Without the library the driver warns when its settings are opened
// (the dialog then stays closed) and at every run start; a device that
// cannot be opened leaves the run without steps, silently.

#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"

#include <QStringList>

#include <cstdint>

// Offsets in the transfer area.
inline constexpr int kRoboIrByte = 14;
inline constexpr int kRoboAnalogFirst = 16;
inline constexpr int kRoboTimerFirst = 48;
inline constexpr int kRoboOutputFirst = 64;
inline constexpr int kRoboPwmFirst = 80;
// The bytes up to the last PWM byte.
inline constexpr int kRoboAreaBytes = kRoboPwmFirst + 32;

// A port over the transfer area; nothing while the area is not there.
class TRoboInterfacePort : public TIOPort {
public:
    std::uint8_t* TransferArea = nullptr;
};

// Eight digital inputs E(8g+1)..E(8g+8) from byte g (g = 0..3).
class TRoboInterfaceDINPort : public TRoboInterfacePort {
    QX_CLASS(TRoboInterfaceDINPort)
public:
    explicit TRoboInterfaceDINPort(int group);
    void MachEsJetzt() override;
    int Offset;
};

// Eight digital outputs O(8g+1)..O(8g+8) into byte 64 + g, every step.
class TRoboInterfaceDOUTPort : public TRoboInterfacePort {
    QX_CLASS(TRoboInterfaceDOUTPort)
public:
    explicit TRoboInterfaceDOUTPort(int group);
    void MachEsJetzt() override;
    int Offset;
};

// Sixteen 16-bit values (low byte first) from byte 16 on, raw 0..1023.
class TRoboInterfaceAINPort : public TRoboInterfacePort {
    QX_CLASS(TRoboInterfaceAINPort)
public:
    TRoboInterfaceAINPort();
    void MachEsJetzt() override;
};

// The infrared receiver: T0..T3 and C from bits 0..4 of byte 14.
class TRoboInterfaceRFPort : public TRoboInterfacePort {
    QX_CLASS(TRoboInterfaceRFPort)
public:
    TRoboInterfaceRFPort();
    void MachEsJetzt() override;
};

// 32 PWM values 0..100 as 0..7 into bytes 80..111.
class TRoboInterfacePWMPort1 : public TRoboInterfacePort {
    QX_CLASS(TRoboInterfacePWMPort1)
public:
    TRoboInterfacePWMPort1();
    void MachEsJetzt() override;
};

// Six 16-bit timer counts from byte 48 on, unscaled.
class TRoboInterfaceTimerPort : public TRoboInterfacePort {
    QX_CLASS(TRoboInterfaceTimerPort)
public:
    TRoboInterfaceTimerPort();
    void MachEsJetzt() override;
};

// The PWM byte of a value: limited to 0..100, x 7 / 100, rounded to the
// nearest integer (halves to even); not a number gives 0.
std::uint8_t RoboPwmByte(Extended value);

class TRoboInterface : public TDeviceNumberInterface {
    QX_CLASS(TRoboInterface)
public:
    TRoboInterface();

    // The sub-ports' steps, only while the device is open.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    void SimStop() override;
    // Without the library: no dialog, Cancel.
    int Configure() override;
    // Also hands the transfer area to every sub-port.
    void UpdateSubPorts() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // The maker's library when it lies beside the program.
    QStringList DataFiles() const override;

    // Loads the library; without it (or an entry point the driver calls)
    // shows the driver-required warning and answers false.
    bool CheckLibrary();

    void* DeviceHandle = nullptr;
    bool Opened = false;
    std::uint8_t* TransferArea = nullptr;
    QStringList Devices;
};
