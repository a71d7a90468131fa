/*
 * Maps hidapi devices to small integer handles and shifts input reports to the drivers' byte
 * numbering. A path found by Enumerate goes to Open, which files the device under a new handle;
 * reads, writes and Close look that handle up again, so one that is not open never reaches hidapi.
 * Read belongs to the base class, so a replacement layer delivers plain reports and gets the same
 * shift. Callers reach the installed layer, or else a system one built on first use.
 */
#include "hardware/serial_port_meters/meters/HidDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cstring>
#include <map>

int HidDevices::Read(int handle, std::uint8_t* buffer, int size)
{
    // Room for the report ID alone takes no report.
    if (size <= 1)
        return 0;
    // Reading one byte further on leaves byte 0 free for the ID: with size 9 at most 8 bytes are
    // requested, and 8 received give a result of 9.
    const int n = ReadReport(handle, buffer + 1, size - 1);
    if (n <= 0)
        return n;
    buffer[0] = 0;
    // Caps the result at size even if a ReadReport override returns the report's full length.
    return std::min(n, size - 1) + 1;
}

namespace {

QString wideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// The system's devices through hidapi; the handles map to hidapi's devices.
class SystemHidDevices final : public HidDevices {
public:
    ~SystemHidDevices() override
    {
        for (const auto& [handle, device] : m_open)
            hid_close(device);
    }

    std::vector<HidDeviceEntry> Enumerate() override
    {
        std::vector<HidDeviceEntry> list;
        // Zero for both ids matches any device. With none found the list is null and the loop does
        // not run.
        hid_device_info* const all = hid_enumerate(0, 0);
        for (const hid_device_info* d = all; d; d = d->next) {
            HidDeviceEntry e;
            e.VendorId = d->vendor_id;
            e.ProductId = d->product_id;
            e.Path = QString::fromUtf8(d->path ? d->path : "");
            e.Manufacturer = wideText(d->manufacturer_string);
            e.Product = wideText(d->product_string);
            e.InterfaceNumber = d->interface_number;
            list.push_back(std::move(e));
        }
        hid_free_enumeration(all);
        return list;
    }

    int Open(const QString& path) override
    {
        if (path.isEmpty())
            return -1;
        hid_device* const device = hid_open_path(path.toUtf8().constData());
        if (!device)
            return -1;
        // Without this hid_read would wait for a report and stall the GUI thread that polls.
        hid_set_nonblocking(device, 1);
        // Numbers are not reused after Close, so a stale handle finds nothing instead of a newer
        // device.
        const int handle = m_next++;
        m_open.emplace(handle, device);
        return handle;
    }

    void Close(int handle) override
    {
        const auto it = m_open.find(handle);
        if (it == m_open.end())
            return;
        hid_close(it->second);
        m_open.erase(it);
    }

    int Write(int handle, const std::uint8_t* data, int size) override
    {
        hid_device* const device = find(handle);
        return device && size > 0 ? hid_write(device, data, size_t(size)) : -1;
    }

    int SendFeatureReport(int handle, const std::uint8_t* data, int size) override
    {
        hid_device* const device = find(handle);
        return device && size > 0 ? hid_send_feature_report(device, data, size_t(size)) : -1;
    }

    QString ProductString(int handle) override
    {
        hid_device* const device = find(handle);
        wchar_t text[256] = {};
        // Asking for 255 of the 256 zeroed characters keeps a terminator at the end.
        if (!device || hid_get_product_string(device, text, 255) != 0)
            return {};
        return wideText(text);
    }

protected:
    int ReadReport(int handle, std::uint8_t* buffer, int size) override
    {
        hid_device* const device = find(handle);
        if (!device)
            return -1;
        return size > 0 ? hid_read(device, buffer, size_t(size)) : 0;
    }

private:
    hid_device* find(int handle) const
    {
        const auto it = m_open.find(handle);
        return it == m_open.end() ? nullptr : it->second;
    }

    std::map<int, hid_device*> m_open;
    int m_next = 0;
};

HidDevices*& installed()
{
    static HidDevices* devices = nullptr;
    return devices;
}

}  // namespace

HidDevices& HidDeviceLayer()
{
    if (HidDevices* d = installed())
        return *d;
    static SystemHidDevices system;
    return system;
}

void InstallHidDevices(HidDevices* devices)
{
    installed() = devices;
}
