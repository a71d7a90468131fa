// A fake EZ-USB library: the four entry points every one has, and
// PB_ReadByte and GetDeviceError (QX_FAKE_USB8IO), the I2C block calls too
// (QX_FAKE_USB8IOADD), or the block calls of the 32 In / 32 Out box
// (QX_FAKE_USB32IO). OpenDevice answers the scripted identifier of the slot
// ("OpenDevice.<slot>"), 0 when none is scripted.

#include "FakeVendorLibrary.h"

#include <cstdio>

namespace {

// Byte i of a block read comes from "<entry>.<i>"; unscripted bytes stay.
[[maybe_unused]] void readBlock(const char* entry, std::uint8_t* buffer, std::int32_t count)
{
    for (std::int32_t i = 0; buffer && i < count; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "%s.%d", entry, int(i));
        fakeOut(name, buffer + i);
    }
}

} // namespace

QX_FAKE_EXPORT std::int32_t OpenDevice(std::uint8_t slot, const char* name, std::int32_t a, std::int32_t b)
{
    fakeCall("OpenDevice", {slot, a, b});
    char entry[32];
    std::snprintf(entry, sizeof entry, "OpenDevice.%d", int(slot));
    return std::int32_t(fakeAnswerOr(entry, 0));
}

QX_FAKE_EXPORT std::int32_t CloseDevice(std::uint8_t slot)
{
    fakeCall("CloseDevice", {slot});
    return 0;
}

QX_FAKE_EXPORT std::int32_t SetDeviceEnabled(std::uint8_t slot, std::uint8_t on)
{
    fakeCall("SetDeviceEnabled", {slot, on});
    return 0;
}

QX_FAKE_EXPORT std::int32_t SetDeviceDisabled(std::uint8_t slot)
{
    fakeCall("SetDeviceDisabled", {slot});
    return 0;
}

QX_FAKE_EXPORT std::int32_t GetDeviceError(std::uint8_t slot)
{
    fakeCall("GetDeviceError", {slot});
    return std::int32_t(fakeAnswerOr("GetDeviceError", 0));
}

#if defined(QX_FAKE_USB8IO) || defined(QX_FAKE_USB8IOADD)
QX_FAKE_EXPORT std::uint8_t PB_ReadByte(std::uint8_t slot, std::uint8_t outputs)
{
    fakeCall("PB_ReadByte", {slot, outputs});
    return std::uint8_t(fakeAnswerOr("PB_ReadByte", 0));
}
#endif

#ifdef QX_FAKE_USB8IOADD
// The buffer's bytes come from "I2C_ReadBlock.<i>".
QX_FAKE_EXPORT std::int32_t I2C_ReadBlock(std::uint8_t slot, std::uint8_t bus, std::uint8_t* buffer,
                                          std::int32_t count)
{
    fakeCall("I2C_ReadBlock", {slot, bus, count});
    readBlock("I2C_ReadBlock", buffer, count);
    return 0;
}

QX_FAKE_EXPORT std::int32_t I2C_WriteBlock(std::uint8_t slot, std::uint8_t bus, std::uint8_t* buffer,
                                           std::int32_t count)
{
    fakeCallBytes("I2C_WriteBlock", {slot, bus, count}, buffer, count);
    return 0;
}
#endif

#ifdef QX_FAKE_USB32IO
QX_FAKE_EXPORT std::int32_t PB_WriteBlockInc(std::uint8_t slot, std::uint8_t address, std::uint8_t* buffer,
                                             std::int32_t count)
{
    fakeCallBytes("PB_WriteBlockInc", {slot, address, count}, buffer, count);
    return 0;
}

// The buffer's bytes come from "PB_ReadBlockInc.<i>".
QX_FAKE_EXPORT std::int32_t PB_ReadBlockInc(std::uint8_t slot, std::uint8_t address, std::uint8_t* buffer,
                                            std::int32_t count)
{
    fakeCall("PB_ReadBlockInc", {slot, address, count});
    readBlock("PB_ReadBlockInc", buffer, count);
    return 0;
}
#endif
