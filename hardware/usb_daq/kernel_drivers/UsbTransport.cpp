/*
 * Keeps the two installed bus pointers and turns EZ-USB memory accesses into vendor control
 * transfers with the address as the value. The pointers are not owned, so a bus must outlive its
 * use or be replaced by null.
 */
#include "hardware/usb_daq/kernel_drivers/UsbTransport.h"

#include <algorithm>

namespace {
TEzUsbBus* g_ezUsbBus = nullptr;
TCompulabBus* g_compulabBus = nullptr;
}  // namespace

void InstallEzUsbBus(TEzUsbBus* bus)
{
    g_ezUsbBus = bus;
}

TEzUsbBus* EzUsbBus()
{
    return g_ezUsbBus;
}

void InstallCompulabBus(TCompulabBus* bus)
{
    g_compulabBus = bus;
}

TCompulabBus* CompulabBus()
{
    return g_compulabBus;
}

int EzUsbReadMemory(TEzUsbTransport& usb, std::uint16_t address, std::span<std::uint8_t> buffer)
{
    return usb.ControlTransfer(kVendorIn, kEzUsbMemoryRequest, address, 0, buffer);
}

int EzUsbWriteMemory(TEzUsbTransport& usb, std::uint16_t address, std::uint8_t value)
{
    // The transfer takes a writable span, so the value needs a variable whose address can be
    // passed.
    std::uint8_t byte = value;
    return usb.ControlTransfer(kVendorOut, kEzUsbMemoryRequest, address, 0, std::span<std::uint8_t>(&byte, 1));
}

void EzUsbDownload(TEzUsbTransport& usb, const QByteArray& image)
{
    // The copy provides the writable bytes the span needs and leaves the caller's image untouched.
    QByteArray copy = image;
    auto* bytes = reinterpret_cast<std::uint8_t*>(copy.data());
    for (qsizetype at = 0; at < copy.size(); at += kEzUsbChunk) {
        // The last piece may be shorter: 150 bytes go out as 64, 64 and 22, at addresses 0, 64 and
        // 128.
        const auto length = std::min<qsizetype>(kEzUsbChunk, copy.size() - at);
        usb.ControlTransfer(kVendorOut, kEzUsbMemoryRequest, std::uint16_t(at), 0,
                            std::span<std::uint8_t>(bytes + at, size_t(length)));
    }
}
