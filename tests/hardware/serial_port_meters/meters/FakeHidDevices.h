#pragma once
// A list of fake HID devices in place of the system's, for the tests of the
// HID drivers. Installs itself as the HID device layer and marks the HID
// library loaded for its lifetime (unloaded when asked).
//
// Each device answers as hidapi does: input reports are queued without the
// report ID of an unnumbered report, reads never wait, and whatever is
// written or sent as a feature report is recorded as it came (report ID
// first). A device can refuse to open, fail its writes or vanish.

#include "hardware/serial_port_meters/meters/HidDevice.h"

#include <QByteArray>

#include <deque>
#include <memory>
#include <map>
#include <vector>

class FakeHidDevices final : public HidDevices {
public:
    struct Device {
        // What the enumeration shows.
        HidDeviceEntry Entry;
        // What the open device answers when asked for its product string.
        QString ProductAnswer;
        // Input reports still to be read, as hidapi hands them over.
        std::deque<QByteArray> Reports;
        std::vector<QByteArray> Written;
        std::vector<QByteArray> Features;
        bool Openable = true;
        bool FailWrites = false;
        // Gone: its open handle fails every call.
        bool Removed = false;
        int Opens = 0;
    };

    explicit FakeHidDevices(bool libraryLoaded = true);
    ~FakeHidDevices() override;

    // Appends a device to the enumeration, its path "/dev/hidrawN" (N its
    // position); the reference stays valid for the fake's lifetime.
    Device& Add(std::uint16_t vendor, std::uint16_t product, const QString& productName = {},
                const QString& manufacturer = {});
    Device& At(int i) { return *m_devices.at(size_t(i)); }
    // Handles open now.
    int OpenCount() const { return int(m_open.size()); }
    // Reads made on an open handle, answered or not.
    int Reads = 0;

    std::vector<HidDeviceEntry> Enumerate() override;
    int Open(const QString& path) override;
    void Close(int handle) override;
    int Write(int handle, const std::uint8_t* data, int size) override;
    int SendFeatureReport(int handle, const std::uint8_t* data, int size) override;
    QString ProductString(int handle) override;

protected:
    int ReadReport(int handle, std::uint8_t* buffer, int size) override;

private:
    Device* open(int handle);

    std::vector<std::unique_ptr<Device>> m_devices;
    std::map<int, Device*> m_open;
    int m_next = 0;
    bool m_savedLoaded;
};
