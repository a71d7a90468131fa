// A fake "LabJackUD.dll". OpenLabJack logs the device type, the connection
// and firstFound, then the address's characters, and writes the handle
// scripted as "OpenLabJack.handle" (7 when none). A result is scripted as
// "GetResult.<IO type>.<channel>"; every call answers the status scripted
// for its name (0 when none). 64-bit floats are logged and scripted in
// thousandths; -1000000000000 is a value that is not a number.

#include "FakeVendorLibrary.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr long long kNotANumber = -1000000000000LL;

long long thousandths(double value)
{
    return std::isfinite(value) ? std::llround(value * 1000.0) : kNotANumber;
}

std::int32_t status(const char* entry)
{
    return std::int32_t(fakeAnswerOr(entry, 0));
}

} // namespace

QX_FAKE_EXPORT std::int32_t OpenLabJack(std::int32_t deviceType, std::int32_t connection, const char* address,
                                        std::int32_t firstFound, std::int32_t* handle)
{
    fakeCallBytes("OpenLabJack", {deviceType, connection, firstFound}, address,
                  address ? (long long)std::strlen(address) : 0);
    if (handle)
        *handle = std::int32_t(fakeAnswerOr("OpenLabJack.handle", 7));
    return status("OpenLabJack");
}

QX_FAKE_EXPORT std::int32_t eGet(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double* value,
                                 std::int32_t x1)
{
    fakeCall("eGet", {handle, ioType, channel, value ? thousandths(*value) : 0, x1});
    return status("eGet");
}

QX_FAKE_EXPORT std::int32_t ePut(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double value,
                                 std::int32_t x1)
{
    fakeCall("ePut", {handle, ioType, channel, thousandths(value), x1});
    return status("ePut");
}

QX_FAKE_EXPORT std::int32_t AddRequest(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double value,
                                       std::int32_t x1, double userData)
{
    fakeCall("AddRequest", {handle, ioType, channel, thousandths(value), x1, thousandths(userData)});
    return status("AddRequest");
}

QX_FAKE_EXPORT std::int32_t GoOne(std::int32_t handle)
{
    fakeCall("GoOne", {handle});
    return status("GoOne");
}

QX_FAKE_EXPORT std::int32_t GetResult(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double* value)
{
    fakeCall("GetResult", {handle, ioType, channel});
    char name[64];
    std::snprintf(name, sizeof name, "GetResult.%d.%d", int(ioType), int(channel));
    long long scripted = 0;
    if (value && fakeAnswer(name, scripted))
        *value = scripted == kNotANumber ? std::numeric_limits<double>::quiet_NaN() : double(scripted) / 1000.0;
    return status("GetResult");
}
