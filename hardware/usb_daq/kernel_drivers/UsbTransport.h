#pragma once
// The transports of the USB boxes that have no vendor library.
//
// The SERAI 8/12 USB is an EZ-USB chip: the program reaches its 8051 memory
// with control transfers of vendor request 0xA0 (wValue the address). An
// EzUsb bus opens the n-th device with a vendor and product id; the program
// installs one over libusb (the libusb service), tests install a fake that
// records every transfer.
//
// The CompuLAB USB answers control codes of its own driver, which have no
// USB definition: the program installs no bus for it, so the box counts as
// absent and its pins keep their values; tests install a fake.
//
// Everything here runs in the GUI thread.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// One open EZ-USB device.
class TEzUsbTransport {
public:
    virtual ~TEzUsbTransport() = default;
    // One control transfer on endpoint 0. Bit 7 of requestType set reads
    // into data, clear sends data. The bytes moved, negative on failure.
    virtual int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                                std::uint16_t index, std::span<std::uint8_t> data) = 0;
};

class TEzUsbBus {
public:
    virtual ~TEzUsbBus() = default;
    // The number-th (from 1) device with those ids, opened; null when there
    // is none or it cannot be opened.
    virtual std::unique_ptr<TEzUsbTransport> Open(std::uint16_t vendorId, std::uint16_t productId, int number) = 0;
};

// The process's EZ-USB bus; null while none is installed.
void InstallEzUsbBus(TEzUsbBus* bus);
TEzUsbBus* EzUsbBus();

// EZ-USB internal memory over vendor request 0xA0.
inline constexpr std::uint8_t kEzUsbMemoryRequest = 0xA0;
inline constexpr std::uint8_t kVendorOut = 0x40;
inline constexpr std::uint8_t kVendorIn = 0xC0;
// The CPU control register: 1 holds the 8051 in reset, 0 lets it run.
inline constexpr std::uint16_t kEzUsbCpuControl = 0x7F92;
// A download goes out in pieces of this many bytes.
inline constexpr int kEzUsbChunk = 64;

// length bytes from address into buffer; the transfer's result.
int EzUsbReadMemory(TEzUsbTransport& usb, std::uint16_t address, std::span<std::uint8_t> buffer);
// One byte to address.
int EzUsbWriteMemory(TEzUsbTransport& usb, std::uint16_t address, std::uint8_t value);
// The image from address 0 in pieces of kEzUsbChunk bytes.
void EzUsbDownload(TEzUsbTransport& usb, const QByteArray& image);

// One open CompuLAB USB box: a driver call with a control code, four bytes
// in and eight bytes of answer.
class TCompulabTransport {
public:
    virtual ~TCompulabTransport() = default;
    virtual void Control(std::uint32_t code, const std::array<std::uint8_t, 4>& input,
                         std::array<std::uint8_t, 8>& answer) = 0;
};

class TCompulabBus {
public:
    virtual ~TCompulabBus() = default;
    // Box number (from 1), opened; null when there is none.
    virtual std::unique_ptr<TCompulabTransport> Open(int number) = 0;
};

// The process's CompuLAB bus; null (the program's case) while none is
// installed.
void InstallCompulabBus(TCompulabBus* bus);
TCompulabBus* CompulabBus();
