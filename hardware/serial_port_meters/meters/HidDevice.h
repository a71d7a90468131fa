#pragma once
// The HID device layer: what the HID drivers ask of the system's USB
// human-interface devices, one call each, over hidapi (hidraw back end).
//
// Reports are exchanged as the drivers count their bytes: byte 0 is the
// report ID, 0 for a device without numbered reports. hidapi hands an
// unnumbered input report over without that byte, so Read puts it back in
// front of every report it returns; writes and feature reports already
// start with it and go out as they are. (hidapi cannot tell a numbered
// device from another here, so every device is taken as unnumbered, which
// the meters this layer serves are.)
//
// Handles are small non-negative numbers; -1 is no device. A read never
// waits: with no report pending it returns 0 at once.
//
// The layer is replaceable: InstallHidDevices() puts another in place
// (tests: a list of fake devices); nullptr brings back the system one.
// Every call comes from the GUI thread.

#include <QString>

#include <cstdint>
#include <vector>

// One HID interface found by Enumerate, in the system's enumeration order.
struct HidDeviceEntry {
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
    // What Open takes.
    QString Path;
    QString Manufacturer;
    QString Product;
    // The USB interface of the device this entry stands for (-1 unknown).
    int InterfaceNumber = -1;
};

class HidDevices {
public:
    HidDevices() = default;
    virtual ~HidDevices() = default;
    HidDevices(const HidDevices&) = delete;
    HidDevices& operator=(const HidDevices&) = delete;

    // Every HID interface present, in enumeration order.
    virtual std::vector<HidDeviceEntry> Enumerate() = 0;
    // Opens the device for reading and writing; its handle, or -1 when it
    // is missing or cannot be opened (held, no permission).
    virtual int Open(const QString& path) = 0;
    // Closes an open handle; nothing for -1 or a handle that is not open.
    virtual void Close(int handle) = 0;

    // One input report into buffer, report ID first: its length (at most
    // size), 0 when no report is pending, -1 on failure (no such handle,
    // device removed). A report longer than the buffer is cut; a buffer
    // with room for the report ID alone takes none.
    int Read(int handle, std::uint8_t* buffer, int size);
    // Sends an output report (report ID first): the bytes sent or -1.
    virtual int Write(int handle, const std::uint8_t* data, int size) = 0;
    // Sends a feature report (report ID first): the bytes sent or -1.
    virtual int SendFeatureReport(int handle, const std::uint8_t* data, int size) = 0;
    // The product string of an open device; empty when it has none or the
    // handle is not open.
    virtual QString ProductString(int handle) = 0;

protected:
    // One input report as hidapi delivers it (an unnumbered report without
    // its report ID): its length, 0 when none is pending, -1 on failure.
    virtual int ReadReport(int handle, std::uint8_t* buffer, int size) = 0;
};

// The process-wide HID device layer.
HidDevices& HidDeviceLayer();
void InstallHidDevices(HidDevices* devices);
