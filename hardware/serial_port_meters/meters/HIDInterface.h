#pragma once
// The base of interfaces whose device is a USB human-interface device.
//
// THIDInterface lists the HID devices present (through the HID device
// layer, HidDevice.h), remembers which one a project uses by vendor id,
// product id and occurrence number (never by path), opens it for the time
// of a run and hands the open handle to its ports (THIDPort). The reports
// themselves are read and written by the drivers built on it.
//
// The device list always starts with the "none" entry ("Kein"); with the
// HID library not loaded it holds nothing else. It is rebuilt at creation,
// while a run is prepared (PrepareDevice) and whenever the settings are
// filled, so the n-th of several identical devices is the n-th in the
// system's enumeration order at that moment.
//
// The inherited BaseAddress carries the device index in the connection
// settings and the project stream; no I/O address is used.
//
// Everything here runs in the GUI thread.

#include "hardware/framework/IOInterface.h"

#include <QString>

#include <cstdint>
#include <vector>

// One listed device, or the device a project uses.
struct TDeviceInfo {
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    // What the device layer opens; empty for the "none" entry.
    QString DevicePath;
    // Shown in the driver row.
    QString DisplayName;
    // Only in the chosen-device record: which of the devices with this
    // vendor and product id is meant, counting from 1 (0 = none).
    std::uint16_t DeviceIndex = 0;
};

// A port that receives the interface's device handle.
class THIDPort : public TIOPort {
    QX_CLASS(THIDPort)
public:
    THIDPort();
    // Stores the handle; subclasses also pass it on to their meter.
    virtual void SetHandle(int handle);

    int Handle = -1;
};

class THIDInterface : public TIOInterface {
    QX_CLASS(THIDInterface)
public:
    // Named "HID-Schnittstelle" / "HID Interface" / "Interface HID", no
    // output pins, no device chosen; lists the devices.
    THIDInterface();
    // Closes the device.
    ~THIDInterface() override;

    // Rebuilds the list: the "none" entry, then (with the HID library
    // loaded) every HID device in enumeration order, named by its maker
    // ("USB-HID" when it names none), ": " and its product (asked of the
    // device when the enumeration has none); the M-3890D (vendor 0x0925, product 0x1234) gets
    // "[n] = M-3890D USB" behind, n its position in the enumeration from 1.
    void EnumerateDevices(std::vector<TDeviceInfo>& list);
    // Opens the device when none is open; Handle stays -1 when it cannot
    // be opened.
    void OpenDevice(const QString& path);
    // Closes an open device; Handle -1.
    void CloseDevice();
    // Handle := h, and every sub-port that is a THIDPort takes it.
    virtual void SetHandle(int handle);
    // The index in Devices of the entry the record means: the DeviceIndex-th
    // entry (from entry 1 on) with its vendor and product id; 0 when there
    // are fewer, and always 0 for DeviceIndex 0.
    int FindDevice(const TDeviceInfo& record) const;
    // The product string of the device at path; empty when it cannot be
    // opened.
    QString GetProductName(const QString& path);
    // Discards every input report waiting: reads that do not wait, until
    // none is left.
    void FlushInput();

    // ---- TIOInterface operations

    // EnumerateDevices, then the inherited preparation.
    void PrepareDevice(TRunContext& run) override;
    // Opens the chosen device when it is listed with a path, then the
    // inherited start. A device that is absent or cannot be opened leaves
    // the run going without one, and no message.
    void SimStart() override;
    // The inherited stop, then CloseDevice.
    void SimStop() override;
    // "Name" and "DeviceIndex" (BaseAddress as four hex digits).
    void SaveToIni(IniFile& ini, const QString& section) override;
    // "DeviceIndex" (default "0001") into BaseAddress and the chosen
    // device's DeviceIndex, then UpdateSubPorts.
    void LoadFromIni(const IniFile& ini, const QString& section) override;

    // ---- fields

    int Handle = -1;
    // Entry 0 is always the "none" entry.
    std::vector<TDeviceInfo> Devices;
    TDeviceInfo ChosenDevice;
};
