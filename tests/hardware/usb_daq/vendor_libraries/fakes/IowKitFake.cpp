// A fake "iowkit.dll" (libiowkit) with the Linux library's names and widths:
// ULONG and DWORD are unsigned long, BOOL an int. Handles are the numbers
// 0x1000 + n: the open call answers device 1, IowKitGetDeviceHandle(n)
// device n.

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

QX_FAKE_EXPORT unsigned long IowKitGetNumDevs()
{
    fakeCall("IowKitGetNumDevs");
    return (unsigned long)(fakeAnswerOr("IowKitGetNumDevs", 1));
}

QX_FAKE_EXPORT void IowKitCloseDevice(void* handle)
{
    fakeCall("IowKitCloseDevice", {numberOf(handle)});
}

QX_FAKE_EXPORT void* IowKitGetDeviceHandle(unsigned long number)
{
    fakeCall("IowKitGetDeviceHandle", {(long long)number});
    return handleOf(fakeAnswerOr("IowKitGetDeviceHandle", (long long)number));
}

QX_FAKE_EXPORT unsigned long IowKitGetProductId(void* handle)
{
    fakeCall("IowKitGetProductId", {numberOf(handle)});
    return (unsigned long)(fakeAnswerOr("IowKitGetProductId", 0x1500));
}

// Logs the handle's number, the pipe and the report's bytes.
QX_FAKE_EXPORT unsigned long IowKitWrite(void* handle, unsigned long pipe, char* report, unsigned long length)
{
    fakeCallBytes("IowKitWrite", {numberOf(handle), (long long)pipe, (long long)length}, report, length);
    return (unsigned long)(fakeAnswerOr("IowKitWrite", (long long)length));
}

// Writes a whole DWORD, as the library does.
QX_FAKE_EXPORT int IowKitReadImmediate(void* handle, unsigned long* value)
{
    fakeCall("IowKitReadImmediate", {numberOf(handle)});
    fakeOut("IowKitReadImmediate.1", value);
    return int(fakeAnswerOr("IowKitReadImmediate", 1));
}
