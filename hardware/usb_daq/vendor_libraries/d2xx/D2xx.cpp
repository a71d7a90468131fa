// The D2XX programming interface of FTDI's USB-serial chips, over libftdi1:
// the entry points the ELV boxes' drivers call, with D2XX's C signatures,
// statuses and flag values. The program binds it as "FTD2XX.dll" (when
// FTDI's own libftd2xx is not installed) and as "UIO88.DLL".
//
// Devices: every USB device of FTDI's vendor number 0x0403, in the order
// libusb lists them. A handle is one open device with its own receive
// buffer; a call on a handle that is not open answers FT_INVALID_HANDLE
// and touches nothing. Without a device, or without access to the USB
// devices, the count is 0 and every open answers FT_DEVICE_NOT_FOUND.
//
// libftdi1 has no count of the bytes waiting: FT_GetQueueStatus reads what
// has arrived into the handle's buffer and counts that, and FT_Read takes
// from that buffer first.

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#define QX_D2XX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using FT_STATUS = std::uint32_t;
using DWORD = std::uint32_t;
using FT_HANDLE = void*;

constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_IO_ERROR = 4;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
constexpr FT_STATUS FT_INVALID_BAUD_RATE = 7;

constexpr DWORD kListNumberOnly = 0x80000000;
constexpr DWORD kListByIndex = 0x40000000;
constexpr DWORD kListAll = 0x20000000;
constexpr DWORD kBySerialNumber = 1;
constexpr DWORD kByDescription = 2;
constexpr DWORD kPurgeRx = 1;
constexpr DWORD kPurgeTx = 2;
constexpr std::uint16_t kFlowXonXoff = 0x0400;
constexpr std::uint16_t kFtdiVendor = 0x0403;
// D2XX's text buffers hold 64 characters with the terminating zero.
constexpr int kTextSize = 64;

struct Box {
    ftdi_context* ftdi;
    std::vector<unsigned char> arrived;
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::vector<Box*>& openBoxes()
{
    static std::vector<Box*> boxes;
    return boxes;
}

Box* boxOf(FT_HANDLE handle)
{
    for (Box* b : openBoxes())
        if (b == handle)
            return b;
    return nullptr;
}

// Runs call on the open box of handle, under the lock; a handle that is
// not open answers FT_INVALID_HANDLE.
template <class Call>
FT_STATUS onBox(FT_HANDLE handle, Call call)
{
    std::lock_guard<std::mutex> guard(lock());
    Box* box = boxOf(handle);
    return box ? call(*box) : FT_INVALID_HANDLE;
}

// The FTDI devices on the bus, listed in a context of their own; the
// context goes to the handle a device is opened into.
class Listing {
public:
    Listing() : m_ftdi(ftdi_new())
    {
        if (!m_ftdi || libusb_get_device_list(m_ftdi->usb_ctx, &m_all) < 0)
            return;
        for (libusb_device** d = m_all; *d; ++d) {
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(*d, &descriptor) == 0 && descriptor.idVendor == kFtdiVendor)
                m_devices.push_back(*d);
        }
    }
    ~Listing()
    {
        if (m_all)
            libusb_free_device_list(m_all, 1);
        if (m_ftdi)
            ftdi_free(m_ftdi);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    DWORD Count() const { return DWORD(m_devices.size()); }
    // The serial number (kBySerialNumber) or description (kByDescription)
    // of device index; empty when the device does not say.
    std::string Text(DWORD index, DWORD which) const
    {
        char description[kTextSize] = {};
        char serial[kTextSize] = {};
        if (ftdi_usb_get_strings(m_ftdi, m_devices[index], nullptr, 0, description, kTextSize, serial, kTextSize) < 0)
            return {};
        return which == kBySerialNumber ? serial : description;
    }
    // Opens device index into a new handle.
    FT_STATUS Open(DWORD index, FT_HANDLE* handle)
    {
        if (!handle)
            return FT_INVALID_PARAMETER;
        if (index >= Count())
            return FT_DEVICE_NOT_FOUND;
        if (ftdi_usb_open_dev(m_ftdi, m_devices[index]) < 0)
            return FT_DEVICE_NOT_FOUND;
        // The chip answers a read at the latest after its latency time
        // (16 ms as delivered); at 1 ms a queue-status call, which reads,
        // holds up a step for a millisecond at most.
        ftdi_set_latency_timer(m_ftdi, 1);
        Box* box = new Box{m_ftdi, {}};
        m_ftdi = nullptr;
        openBoxes().push_back(box);
        *handle = box;
        return FT_OK;
    }

private:
    ftdi_context* m_ftdi;
    libusb_device** m_all = nullptr;
    std::vector<libusb_device*> m_devices;
};

void copyText(const std::string& text, char* buffer)
{
    std::strncpy(buffer, text.c_str(), kTextSize - 1);
    buffer[kTextSize - 1] = '\0';
}

FT_STATUS result(int libftdiResult)
{
    return libftdiResult < 0 ? FT_IO_ERROR : FT_OK;
}

void closeBox(Box* box)
{
    ftdi_usb_close(box->ftdi);
    ftdi_free(box->ftdi);
    delete box;
}

// Every handle still open when the library is freed is closed.
__attribute__((destructor)) void closeAll()
{
    std::lock_guard<std::mutex> guard(lock());
    for (Box* box : openBoxes())
        closeBox(box);
    openBoxes().clear();
}

} // namespace

QX_D2XX_EXPORT FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags)
{
    std::lock_guard<std::mutex> guard(lock());
    Listing listing;
    if (flags & kListNumberOnly) {
        if (!arg1)
            return FT_INVALID_PARAMETER;
        *static_cast<DWORD*>(arg1) = listing.Count();
        return FT_OK;
    }
    const DWORD which = flags & (kBySerialNumber | kByDescription);
    if (which != kBySerialNumber && which != kByDescription)
        return FT_INVALID_PARAMETER;
    if (flags & kListByIndex) {
        const auto index = DWORD(reinterpret_cast<std::uintptr_t>(arg1));
        if (!arg2)
            return FT_INVALID_PARAMETER;
        if (index >= listing.Count())
            return FT_DEVICE_NOT_FOUND;
        copyText(listing.Text(index, which), static_cast<char*>(arg2));
        return FT_OK;
    }
    if (flags & kListAll) {
        // arg1: an array of buffers, one per device and a null after the
        // last; arg2: the count.
        auto** buffers = static_cast<char**>(arg1);
        if (!buffers || !arg2)
            return FT_INVALID_PARAMETER;
        for (DWORD i = 0; i < listing.Count() && buffers[i]; ++i)
            copyText(listing.Text(i, which), buffers[i]);
        *static_cast<DWORD*>(arg2) = listing.Count();
        return FT_OK;
    }
    return FT_INVALID_PARAMETER;
}

QX_D2XX_EXPORT FT_STATUS FT_Open(int index, FT_HANDLE* handle)
{
    std::lock_guard<std::mutex> guard(lock());
    if (index < 0)
        return FT_DEVICE_NOT_FOUND;
    Listing listing;
    return listing.Open(DWORD(index), handle);
}

QX_D2XX_EXPORT FT_STATUS FT_OpenEx(void* arg, DWORD flags, FT_HANDLE* handle)
{
    std::lock_guard<std::mutex> guard(lock());
    if (!arg || (flags != kBySerialNumber && flags != kByDescription))
        return FT_INVALID_PARAMETER;
    const std::string wanted = static_cast<const char*>(arg);
    Listing listing;
    for (DWORD i = 0; i < listing.Count(); ++i)
        if (listing.Text(i, flags) == wanted)
            return listing.Open(i, handle);
    return FT_DEVICE_NOT_FOUND;
}

QX_D2XX_EXPORT FT_STATUS FT_Close(FT_HANDLE handle)
{
    std::lock_guard<std::mutex> guard(lock());
    Box* box = boxOf(handle);
    if (!box)
        return FT_INVALID_HANDLE;
    openBoxes().erase(std::find(openBoxes().begin(), openBoxes().end(), box));
    closeBox(box);
    return FT_OK;
}

QX_D2XX_EXPORT FT_STATUS FT_SetBaudRate(FT_HANDLE handle, DWORD rate)
{
    return onBox(handle, [&](Box& box) {
        return ftdi_set_baudrate(box.ftdi, int(rate)) < 0 ? FT_INVALID_BAUD_RATE : FT_OK;
    });
}

// Word length 7 or 8, stop bits 0 (one) or 2 (two), parity 0..4 (none,
// odd, even, mark, space): libftdi1's numbers are D2XX's.
QX_D2XX_EXPORT FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t bits, std::uint8_t stopBits,
                                                   std::uint8_t parity)
{
    return onBox(handle, [&](Box& box) {
        if ((bits != 7 && bits != 8) || (stopBits != 0 && stopBits != 2) || parity > 4)
            return FT_INVALID_PARAMETER;
        return result(ftdi_set_line_property(box.ftdi, ftdi_bits_type(bits), ftdi_stopbits_type(stopBits),
                                             ftdi_parity_type(parity)));
    });
}

// Flow 0 (none), 0x0100 (RTS/CTS), 0x0200 (DTR/DSR): libftdi1's numbers
// are D2XX's; 0x0400 (XON/XOFF) with the two characters.
QX_D2XX_EXPORT FT_STATUS FT_SetFlowControl(FT_HANDLE handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff)
{
    return onBox(handle, [&](Box& box) {
        if (flow == kFlowXonXoff)
            return result(ftdi_setflowctrl_xonxoff(box.ftdi, xon, xoff));
        return result(ftdi_setflowctrl(box.ftdi, flow));
    });
}

QX_D2XX_EXPORT FT_STATUS FT_SetChars(FT_HANDLE handle, std::uint8_t eventChar, std::uint8_t eventOn,
                                     std::uint8_t errorChar, std::uint8_t errorOn)
{
    return onBox(handle, [&](Box& box) {
        if (ftdi_set_event_char(box.ftdi, eventChar, eventOn) < 0)
            return FT_IO_ERROR;
        return result(ftdi_set_error_char(box.ftdi, errorChar, errorOn));
    });
}

// Milliseconds; 0 waits without a limit.
QX_D2XX_EXPORT FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs)
{
    return onBox(handle, [&](Box& box) {
        box.ftdi->usb_read_timeout = int(std::min<DWORD>(readMs, 0x7FFFFFFF));
        box.ftdi->usb_write_timeout = int(std::min<DWORD>(writeMs, 0x7FFFFFFF));
        return FT_OK;
    });
}

// Mask 1 empties what was received (the handle's buffer too), mask 2 what
// waits to be sent.
QX_D2XX_EXPORT FT_STATUS FT_Purge(FT_HANDLE handle, DWORD mask)
{
    return onBox(handle, [&](Box& box) {
        int r = 0;
        if (mask & kPurgeRx) {
            box.arrived.clear();
            r = ftdi_tciflush(box.ftdi);
        }
        if ((mask & kPurgeTx) && r >= 0)
            r = ftdi_tcoflush(box.ftdi);
        return result(r);
    });
}

QX_D2XX_EXPORT FT_STATUS FT_Write(FT_HANDLE handle, void* bytes, DWORD count, DWORD* written)
{
    if (written)
        *written = 0;
    return onBox(handle, [&](Box& box) {
        if (!bytes && count > 0)
            return FT_INVALID_PARAMETER;
        const int n = ftdi_write_data(box.ftdi, static_cast<const unsigned char*>(bytes), int(count));
        if (n < 0)
            return FT_IO_ERROR;
        if (written)
            *written = DWORD(n);
        return FT_OK;
    });
}

// Takes from the bytes already counted first, then reads once for the rest.
QX_D2XX_EXPORT FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD wanted, DWORD* got)
{
    if (got)
        *got = 0;
    return onBox(handle, [&](Box& box) {
        if (!buffer && wanted > 0)
            return FT_INVALID_PARAMETER;
        auto* out = static_cast<unsigned char*>(buffer);
        const DWORD taken = std::min<DWORD>(wanted, DWORD(box.arrived.size()));
        std::copy_n(box.arrived.begin(), taken, out);
        box.arrived.erase(box.arrived.begin(), box.arrived.begin() + taken);
        DWORD total = taken;
        if (total < wanted) {
            const int n = ftdi_read_data(box.ftdi, out + total, int(wanted - total));
            if (n < 0)
                return FT_IO_ERROR;
            total += DWORD(n);
        }
        if (got)
            *got = total;
        return FT_OK;
    });
}

QX_D2XX_EXPORT FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* waiting)
{
    return onBox(handle, [&](Box& box) {
        if (!waiting)
            return FT_INVALID_PARAMETER;
        unsigned char chunk[512];
        const int n = ftdi_read_data(box.ftdi, chunk, int(sizeof chunk));
        if (n > 0)
            box.arrived.insert(box.arrived.end(), chunk, chunk + n);
        *waiting = DWORD(box.arrived.size());
        return n < 0 ? FT_IO_ERROR : FT_OK;
    });
}
