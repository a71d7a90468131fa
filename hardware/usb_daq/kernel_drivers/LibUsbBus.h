#pragma once
// The EZ-USB bus over libusb-1.0: one libusb context for the program, made
// by the libusb service at start-up and installed as the process's EZ-USB
// bus while it initialised.

#include "hardware/usb_daq/kernel_drivers/UsbTransport.h"

struct libusb_context;

class TLibUsbBus final : public TEzUsbBus {
public:
    // Initialises a context of its own; Initialised says whether it worked.
    TLibUsbBus();
    ~TLibUsbBus() override;
    TLibUsbBus(const TLibUsbBus&) = delete;
    TLibUsbBus& operator=(const TLibUsbBus&) = delete;

    bool Initialised() const { return m_context != nullptr; }
    // Counts the devices with those ids in the bus order and opens the
    // number-th; null without a context, without such a device, or when it
    // cannot be opened (no permission).
    std::unique_ptr<TEzUsbTransport> Open(std::uint16_t vendorId, std::uint16_t productId, int number) override;

private:
    libusb_context* m_context = nullptr;
};
