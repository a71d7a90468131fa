// A fake "K8D.dll".

#include "FakeVendorLibrary.h"

// Logs each call and answers the two reads from the script, or 0; the channel or chip is logged
// but not part of the script name, so all of them share one value.
QX_FAKE_EXPORT std::int32_t ReadADchannel(std::int32_t channel)
{
    fakeCall("ReadADchannel", {channel});
    return std::int32_t(fakeAnswerOr("ReadADchannel", 0));
}

QX_FAKE_EXPORT void OutputDACchannel(std::int32_t channel, std::int32_t raw)
{
    fakeCall("OutputDACchannel", {channel, raw});
}

// Differs from OutputDACchannel by one letter and logs under its own name, so a test can tell
// which was called.
QX_FAKE_EXPORT void OutputDAchannel(std::int32_t channel, std::int32_t raw)
{
    fakeCall("OutputDAchannel", {channel, raw});
}

QX_FAKE_EXPORT std::int32_t ReadIOchip(std::int32_t chip)
{
    fakeCall("ReadIOchip", {chip});
    return std::int32_t(fakeAnswerOr("ReadIOchip", 0));
}

// The byte is only logged; ReadIOchip does not return it.
QX_FAKE_EXPORT void IOoutput(std::int32_t chip, std::int32_t byte)
{
    fakeCall("IOoutput", {chip, byte});
}

QX_FAKE_EXPORT void ConfigAllIOasOutput()
{
    fakeCall("ConfigAllIOasOutput");
}

QX_FAKE_EXPORT void Start_K8000()
{
    fakeCall("Start_K8000");
}

QX_FAKE_EXPORT void Stop_K8000()
{
    fakeCall("Stop_K8000");
}

QX_FAKE_EXPORT void SelectI2CprinterPort(std::int32_t port)
{
    fakeCall("SelectI2CprinterPort", {port});
}

QX_FAKE_EXPORT void ClearIOchannel(std::int32_t channel)
{
    fakeCall("ClearIOchannel", {channel});
}

QX_FAKE_EXPORT void SetIOchannel(std::int32_t channel)
{
    fakeCall("SetIOchannel", {channel});
}
