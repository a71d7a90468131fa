// A fake "FTLib.dll" with every entry point, the device count and the
// distance-sensor mode under their first names. Device i's handle is the
// number 0x100 + i; opening answers "OpenFtUsbDevice" (0, success, when not
// scripted); the transfer area is a block of the fake's own.

#include "FakeVendorLibrary.h"

namespace {

// Plays an interface library whose devices are only numbers: the handle made from an index is
// logged as that number in later calls, so a test can tell which device was meant. Opening,
// starting and stopping change no state here, and no order of calls is enforced. This block is the
// one piece of shared memory. It starts zeroed, is the same for all handles, and keeps what a
// caller writes until the library is unloaded.
std::uint8_t g_area[256];

// The log takes only integers, so pointers are turned into numbers here; a null handle is logged
// as 0.
long long numberOf(void* handle)
{
    return (long long)reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

QX_FAKE_EXPORT std::uint32_t InitFtLib()
{
    fakeCall("InitFtLib");
    return 0;
}

QX_FAKE_EXPORT std::uint32_t CloseFtLib()
{
    fakeCall("CloseFtLib");
    return 0;
}

QX_FAKE_EXPORT std::uint32_t InitFtUsbDeviceList()
{
    fakeCall("InitFtUsbDeviceList");
    return 0;
}

QX_FAKE_EXPORT std::uint32_t GetAnzFtUsbDevice()
{
    fakeCall("GetAnzFtUsbDevice");
    // Two devices are reported unless the script says otherwise.
    return std::uint32_t(fakeAnswerOr("GetAnzFtUsbDevice", 2));
}

QX_FAKE_EXPORT void* GetFtUsbDeviceHandle(std::uint8_t index)
{
    fakeCall("GetFtUsbDeviceHandle", {index});
    // The index is not checked against the device count. Index 1 gives 0x101, which later calls
    // log as 257.
    return reinterpret_cast<void*>(std::uintptr_t(0x100 + index));
}

QX_FAKE_EXPORT std::uint32_t OpenFtUsbDevice(void* handle)
{
    fakeCall("OpenFtUsbDevice", {numberOf(handle)});
    return std::uint32_t(fakeAnswerOr("OpenFtUsbDevice", 0));
}

QX_FAKE_EXPORT std::uint32_t CloseFtDevice(void* handle)
{
    fakeCall("CloseFtDevice", {numberOf(handle)});
    return 0;
}

QX_FAKE_EXPORT std::uint32_t StartFtTransferArea(void* handle, void* notification)
{
    // The notification pointer is only logged, never called or signalled.
    fakeCall("StartFtTransferArea", {numberOf(handle), numberOf(notification)});
    return 0;
}

QX_FAKE_EXPORT std::uint32_t StopFtTransferArea(void* handle)
{
    fakeCall("StopFtTransferArea", {numberOf(handle)});
    return 0;
}

QX_FAKE_EXPORT std::uint8_t* GetFtTransferAreaAddress(void* handle)
{
    fakeCall("GetFtTransferAreaAddress", {numberOf(handle)});
    // Answers the same address even before the transfer is started or after it is stopped.
    return g_area;
}

QX_FAKE_EXPORT std::uint32_t SetDistanceSensorMode(void* handle, std::uint32_t mode, std::uint32_t tolerance1,
                                                   std::uint32_t tolerance2, std::uint32_t level1,
                                                   std::uint32_t level2, std::uint32_t repeat1,
                                                   std::uint32_t repeat2)
{
    fakeCall("SetDistanceSensorMode",
             {numberOf(handle), mode, tolerance1, tolerance2, level1, level2, repeat1, repeat2});
    return 0;
}

QX_FAKE_EXPORT const char* GetFtShortNameStrg(void* handle)
{
    fakeCall("GetFtShortNameStrg", {numberOf(handle)});
    return "ROBO";
}

QX_FAKE_EXPORT const char* GetFtLongNameStrg(void* handle)
{
    fakeCall("GetFtLongNameStrg", {numberOf(handle)});
    return "ROBO Interface";
}
