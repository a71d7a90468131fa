// A fake "iowkit.dll" (libiowkit). Handles are the numbers 0x1000 + n: the
// open call answers device 1, IowKitGetDeviceHandle(n) device n.

#include "FakeVendorLibrary.h"

namespace {

void* handleOf(long long number)
{
    return number ? reinterpret_cast<void*>(std::uintptr_t(0x1000 + number)) : nullptr;
}

long long numberOf(void* handle)
{
    return handle ? (long long)(reinterpret_cast<std::uintptr_t>(handle) - 0x1000) : 0;
}

} // namespace

QX_FAKE_EXPORT void* IowKitOpenDevice()
{
    fakeCall("IowKitOpenDevice");
    return handleOf(fakeAnswerOr("IowKitOpenDevice", 1));
}

QX_FAKE_EXPORT std::uint32_t IowKitGetNumDevs()
{
    fakeCall("IowKitGetNumDevs");
    return std::uint32_t(fakeAnswerOr("IowKitGetNumDevs", 1));
}

QX_FAKE_EXPORT void IowKitCloseDevice(void* handle)
{
    fakeCall("IowKitCloseDevice", {numberOf(handle)});
}

QX_FAKE_EXPORT void* IowKitGetDeviceHandle(std::uint32_t number)
{
    fakeCall("IowKitGetDeviceHandle", {number});
    return handleOf(fakeAnswerOr("IowKitGetDeviceHandle", number));
}

QX_FAKE_EXPORT std::uint32_t IowKitGetProductId(void* handle)
{
    fakeCall("IowKitGetProductId", {numberOf(handle)});
    return std::uint32_t(fakeAnswerOr("IowKitGetProductId", 0x1500));
}

// Logs the handle's number, the pipe and the report's bytes.
QX_FAKE_EXPORT std::uint32_t IowKitWrite(void* handle, std::uint32_t pipe, char* report, std::uint32_t length)
{
    fakeCallBytes("IowKitWrite", {numberOf(handle), pipe, length}, report, length);
    return std::uint32_t(fakeAnswerOr("IowKitWrite", length));
}

QX_FAKE_EXPORT std::int32_t IowKitReadImmediate(void* handle, std::uint32_t* value)
{
    fakeCall("IowKitReadImmediate", {numberOf(handle)});
    fakeOut("IowKitReadImmediate.1", value);
    return std::int32_t(fakeAnswerOr("IowKitReadImmediate", 1));
}
