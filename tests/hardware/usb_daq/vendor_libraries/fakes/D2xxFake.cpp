// A fake D2XX library ("FTD2XX.dll", "UIO88.DLL"): every entry point the
// ELV drivers call, logged with its arguments (handles as numbers, a buffer
// written or a serial number asked for as its bytes).
//
// The devices come from the script: "count" of them, each with the texts
// "description.<i>" and "serial.<i>" (a text is scripted as chunks
// "<name>.<k>" of seven characters, little-endian, ended by a chunk 0).
// FT_Open and FT_OpenEx give device i the handle 0x100 + i; FT_OpenEx finds
// it by its serial number and answers 2 (not found) without one. A call
// answers the status scripted under its name, 0 when none. FT_Read gives
// the bytes queued under "FT_Read.byte", as many as wanted and queued;
// FT_GetQueueStatus the count scripted as "FT_GetQueueStatus.0".

#include "FakeVendorLibrary.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Status = std::uint32_t;

long long handleNumber(void* handle)
{
    return (long long)(std::uintptr_t)handle;
}

Status status(const char* entry)
{
    return Status(fakeAnswerOr(entry, 0));
}

std::string scriptedText(const char* name, long long index)
{
    std::string text;
    for (int chunk = 0;; ++chunk) {
        char key[96];
        std::snprintf(key, sizeof key, "%s.%lld.%d", name, index, chunk);
        long long packed = 0;
        if (!fakeAnswer(key, packed) || packed == 0)
            return text;
        for (int i = 0; i < 7; ++i) {
            const char c = char((packed >> (8 * i)) & 0xFF);
            if (c == 0)
                return text;
            text += c;
        }
    }
}

long long deviceCount()
{
    return fakeAnswerOr("count", 0);
}

void copyText(const std::string& text, char* buffer)
{
    if (!buffer)
        return;
    std::strncpy(buffer, text.c_str(), 63);
    buffer[63] = '\0';
}

void giveHandle(long long index, void** handle)
{
    if (handle)
        *handle = (void*)(std::uintptr_t)(0x100 + index);
}

} // namespace

QX_FAKE_EXPORT Status FT_ListDevices(void* arg1, void* arg2, std::uint32_t flags)
{
    if (flags & 0x80000000u) {
        fakeCall("FT_ListDevices", {(long long)flags});
        if (arg1)
            *static_cast<std::uint32_t*>(arg1) = std::uint32_t(deviceCount());
        return status("FT_ListDevices");
    }
    const long long index = (long long)(std::uintptr_t)arg1;
    fakeCall("FT_ListDevices", {index, (long long)flags});
    if (index >= deviceCount())
        return 2;
    copyText(scriptedText((flags & 3) == 1 ? "serial" : "description", index), static_cast<char*>(arg2));
    return status("FT_ListDevices");
}

QX_FAKE_EXPORT Status FT_Open(std::int32_t index, void** handle)
{
    fakeCall("FT_Open", {index});
    const Status s = status("FT_Open");
    if (s == 0 && index >= 0 && index < deviceCount())
        giveHandle(index, handle);
    return s != 0 ? s : index < deviceCount() ? 0 : 2;
}

QX_FAKE_EXPORT Status FT_OpenEx(const char* serial, std::uint32_t flags, void** handle)
{
    fakeCallBytes("FT_OpenEx", {(long long)flags}, serial, serial ? (long long)std::strlen(serial) : 0);
    for (long long i = 0; serial && i < deviceCount(); ++i)
        if (scriptedText("serial", i) == serial) {
            giveHandle(i, handle);
            return status("FT_OpenEx");
        }
    return 2;
}

QX_FAKE_EXPORT Status FT_Close(void* handle)
{
    fakeCall("FT_Close", {handleNumber(handle)});
    return status("FT_Close");
}

QX_FAKE_EXPORT Status FT_SetBaudRate(void* handle, std::uint32_t rate)
{
    fakeCall("FT_SetBaudRate", {handleNumber(handle), rate});
    return status("FT_SetBaudRate");
}

QX_FAKE_EXPORT Status FT_SetDataCharacteristics(void* handle, std::uint8_t bits, std::uint8_t stopBits,
                                                std::uint8_t parity)
{
    fakeCall("FT_SetDataCharacteristics", {handleNumber(handle), bits, stopBits, parity});
    return status("FT_SetDataCharacteristics");
}

QX_FAKE_EXPORT Status FT_SetFlowControl(void* handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff)
{
    fakeCall("FT_SetFlowControl", {handleNumber(handle), flow, xon, xoff});
    return status("FT_SetFlowControl");
}

QX_FAKE_EXPORT Status FT_SetChars(void* handle, std::uint8_t eventChar, std::uint8_t eventOn, std::uint8_t errorChar,
                                  std::uint8_t errorOn)
{
    fakeCall("FT_SetChars", {handleNumber(handle), eventChar, eventOn, errorChar, errorOn});
    return status("FT_SetChars");
}

QX_FAKE_EXPORT Status FT_SetTimeouts(void* handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    fakeCall("FT_SetTimeouts", {handleNumber(handle), readMs, writeMs});
    return status("FT_SetTimeouts");
}

QX_FAKE_EXPORT Status FT_Purge(void* handle, std::uint32_t mask)
{
    fakeCall("FT_Purge", {handleNumber(handle), mask});
    return status("FT_Purge");
}

QX_FAKE_EXPORT Status FT_Write(void* handle, const void* bytes, std::uint32_t count, std::uint32_t* written)
{
    fakeCallBytes("FT_Write", {handleNumber(handle), count}, static_cast<const unsigned char*>(bytes), count);
    if (written)
        *written = count;
    return status("FT_Write");
}

QX_FAKE_EXPORT Status FT_Read(void* handle, void* buffer, std::uint32_t wanted, std::uint32_t* got)
{
    fakeCall("FT_Read", {handleNumber(handle), wanted});
    std::uint32_t n = 0;
    long long byte = 0;
    while (n < wanted && buffer && fakeAnswer("FT_Read.byte", byte))
        static_cast<unsigned char*>(buffer)[n++] = (unsigned char)byte;
    if (got)
        *got = n;
    return status("FT_Read");
}

QX_FAKE_EXPORT Status FT_GetQueueStatus(void* handle, std::uint32_t* waiting)
{
    fakeCall("FT_GetQueueStatus", {handleNumber(handle)});
    fakeOut("FT_GetQueueStatus.0", waiting);
    return status("FT_GetQueueStatus");
}
