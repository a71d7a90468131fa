#pragma once
// The IO-Warrior 24 and 40 through the maker's library (iowkit): four 8-bit
// output ports and four 8-bit input ports.
//
// BaseAddress is the device number (0 none, n the n-th device the library
// lists). At the start of a run the driver takes the device's handle and
// product id; every step then writes the outputs when they changed (the
// IO-Warrior 40 a report of the four output bytes, the IO-Warrior 24 of the
// first two; a device of another product id is only read), reads the
// inputs and waits 10 ms on the interface. A read that brings no new report
// keeps the input pins as they were.
//
// Without the library the driver warns when its settings are opened for the
// first time and at every run start, and then calls nothing for the run.

#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"

#include <QStringList>

#include <cstdint>

// Product ids of the two devices.
inline constexpr std::uint32_t kIoWarrior40 = 0x1500;
inline constexpr std::uint32_t kIoWarrior24 = 0x1501;

// A port of eight lines of one IO-Warrior port number; it transfers nothing
// itself (the interface does).
class TWarriorDIOPort : public TIOPort {
    QX_CLASS(TWarriorDIOPort)
public:
    // Named "Port p (Write)" or "Port p (Read)" by its direction, pins
    // Wp.k or Rp.k described "Port p Bit k", 0..5, not scalable.
    void BuildPins(int port);
};

class TWarrior : public TDeviceNumberInterface {
    QX_CLASS(TWarrior)
public:
    TWarrior();

    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    void SimStop() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // The maker's library when it lies beside the program.
    QStringList DataFiles() const override;

    // Loads the library; without it (or without an entry point the driver
    // calls) shows the driver-required warning and answers false.
    bool CheckLibrary();

    // The library's handle of the device, its product id and the output
    // value last written (-1: none yet in this run).
    void* DeviceHandle = nullptr;
    std::uint32_t ProductId = 0;
    std::int64_t LastWritten = -1;
    // The input value of the last new report.
    std::uint32_t LastRead = 0;
    // The device list of the settings dialog, built once per object.
    QStringList Devices;
    // Set at a run start that found the library; the step calls nothing
    // without it.
    bool Ready = false;
};
