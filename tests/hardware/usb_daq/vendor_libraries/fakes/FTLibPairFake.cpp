// A fake "FTLib.dll" that exports only the second names of the device count
// and the distance-sensor mode.

#include "FakeVendorLibrary.h"

QX_FAKE_EXPORT std::uint32_t GetNumFtUsbDevice()
{
    fakeCall("GetNumFtUsbDevice");
    return std::uint32_t(fakeAnswerOr("GetNumFtUsbDevice", 0));
}

QX_FAKE_EXPORT std::uint32_t SetFtDistanceSensorMode(void* handle, std::uint32_t mode, std::uint32_t tolerance1,
                                                     std::uint32_t tolerance2, std::uint32_t level1,
                                                     std::uint32_t level2, std::uint32_t repeat1,
                                                     std::uint32_t repeat2)
{
    fakeCall("SetFtDistanceSensorMode", {mode, tolerance1, tolerance2, level1, level2, repeat1, repeat2});
    return 0;
}
