/*
 * Opens EZ-USB devices through libusb and wraps each handle in a transport that closes it on
 * destruction. The bus owns the context, so transports must be destroyed before the bus that
 * opened them.
 */
#include "hardware/usb_daq/kernel_drivers/LibUsbBus.h"

#include <libusb.h>

namespace {

// A control transfer waits at most this long for the device.
constexpr unsigned kTimeoutMs = 1000;

class TLibUsbDevice final : public TEzUsbTransport {
public:
    explicit TLibUsbDevice(libusb_device_handle* handle) : m_handle(handle) {}
    ~TLibUsbDevice() override { libusb_close(m_handle); }
    TLibUsbDevice(const TLibUsbDevice&) = delete;
    TLibUsbDevice& operator=(const TLibUsbDevice&) = delete;

    int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                        std::span<std::uint8_t> data) override
    {
        return libusb_control_transfer(m_handle, requestType, request, value, index, data.data(),
                                       std::uint16_t(data.size()), kTimeoutMs);
    }

private:
    libusb_device_handle* m_handle;
};

}  // namespace

TLibUsbBus::TLibUsbBus()
{
    // On failure the pointer is kept null, which makes Open return null and the destructor skip
    // libusb_exit.
    if (libusb_init(&m_context) != 0)
        m_context = nullptr;
}

TLibUsbBus::~TLibUsbBus()
{
    if (m_context)
        libusb_exit(m_context);
}

std::unique_ptr<TEzUsbTransport> TLibUsbBus::Open(std::uint16_t vendorId, std::uint16_t productId, int number)
{
    if (!m_context || number < 1)
        return nullptr;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &list);
    libusb_device_handle* handle = nullptr;
    int seen = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        // A device whose descriptor cannot be read is passed over and does not count towards the
        // number.
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0 || descriptor.idVendor != vendorId
            || descriptor.idProduct != productId)
            continue;
        // With number 2 the first match only raises the count and the second is opened. If opening
        // fails, the search ends and no later device takes its place.
        if (++seen == number) {
            if (libusb_open(list[i], &handle) != 0)
                handle = nullptr;
            break;
        }
    }
    // The 1 also drops the list's references to the devices; an opened handle holds its own
    // reference, so it stays valid.
    if (count >= 0)
        libusb_free_device_list(list, 1);
    return handle ? std::make_unique<TLibUsbDevice>(handle) : nullptr;
}
