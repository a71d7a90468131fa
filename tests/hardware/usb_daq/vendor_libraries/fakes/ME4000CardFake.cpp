// A fake "ME4000.dll" with the card functions of the ME-4600. Every call is
// logged with its arguments (volts in thousandths, rounded). Results:
// - me4000AISingle writes the raw value scripted as "me4000AISingle.<channel>"
//   (nothing when none is scripted);
// - me4000AIDigitToVolt writes the volts scripted as "me4000AIDigitToVolt.2"
//   in thousandths (-1000000000000: not a number, -2000000000000: writes
//   nothing), else the raw value in thousandths of a volt;
// - me4000AOVoltToDigit writes "me4000AOVoltToDigit.1" when scripted, else
//   the volts in thousandths;
// - me4000DIOGetByte writes "me4000DIOGetByte.<port>" when scripted.

#include "FakeVendorLibrary.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr long long kNotANumber = -1000000000000LL;
constexpr long long kWritesNothing = -2000000000000LL;

long long thousandths(double value)
{
    return std::isfinite(value) ? std::llround(value * 1000.0) : kNotANumber;
}

} // namespace

QX_FAKE_EXPORT std::int32_t me4000AISingle(std::int32_t card, std::int32_t channel, std::int32_t range,
                                           std::int32_t mode, std::int32_t trigger, std::int32_t reserved1,
                                           std::int32_t reserved2, std::int16_t* raw)
{
    fakeCall("me4000AISingle", {card, channel, range, mode, trigger, reserved1, reserved2});
    char name[64];
    std::snprintf(name, sizeof name, "me4000AISingle.%d", int(channel));
    fakeOut(name, raw);
    return 0;
}

QX_FAKE_EXPORT std::int32_t me4000AIDigitToVolt(std::int16_t raw, std::int32_t range, double* volts)
{
    fakeCall("me4000AIDigitToVolt", {raw, range});
    long long scripted = 0;
    if (!fakeAnswer("me4000AIDigitToVolt.2", scripted))
        *volts = double(raw) / 1000.0;
    else if (scripted == kNotANumber)
        *volts = std::numeric_limits<double>::quiet_NaN();
    else if (scripted != kWritesNothing)
        *volts = double(scripted) / 1000.0;
    return 0;
}

QX_FAKE_EXPORT std::int32_t me4000AOVoltToDigit(double volts, std::uint16_t* raw)
{
    fakeCall("me4000AOVoltToDigit", {thousandths(volts)});
    *raw = std::uint16_t(fakeAnswerOr("me4000AOVoltToDigit.1", thousandths(volts)));
    return 0;
}

QX_FAKE_EXPORT std::int32_t me4000AOSingle(std::int32_t card, std::int32_t channel, std::int32_t mode,
                                           std::int32_t reserved1, std::int32_t reserved2, std::uint16_t raw)
{
    fakeCall("me4000AOSingle", {card, channel, mode, reserved1, reserved2, raw});
    return 0;
}

QX_FAKE_EXPORT std::int32_t me4000DIOConfig(std::int32_t card, std::int32_t port, std::int32_t direction)
{
    fakeCall("me4000DIOConfig", {card, port, direction});
    return 0;
}

QX_FAKE_EXPORT std::int32_t me4000DIOGetByte(std::int32_t card, std::int32_t port, std::uint32_t* value)
{
    fakeCall("me4000DIOGetByte", {card, port});
    char name[64];
    std::snprintf(name, sizeof name, "me4000DIOGetByte.%d", int(port));
    fakeOut(name, value);
    return 0;
}

QX_FAKE_EXPORT std::int32_t me4000DIOSetByte(std::int32_t card, std::int32_t port, std::uint32_t value)
{
    fakeCall("me4000DIOSetByte", {card, port, value});
    return 0;
}
