// A fake "K8055D.dll" (libk8055). Without QX_FAKE_K8055_FULL it lacks
// ResetCounter, for a library that misses an entry point a driver calls.

#include "FakeVendorLibrary.h"

// Answers the open call with the address it was given unless scripted otherwise, so opening
// address 2 yields 2; the other calls carry no address, and written outputs are logged without
// affecting what later reads return.
QX_FAKE_EXPORT std::int32_t OpenDevice(std::int32_t address)
{
    fakeCall("OpenDevice", {address});
    return std::int32_t(fakeAnswerOr("OpenDevice", address));
}

QX_FAKE_EXPORT void CloseDevice()
{
    fakeCall("CloseDevice");
}

QX_FAKE_EXPORT void ReadAllAnalog(std::int32_t* value1, std::int32_t* value2)
{
    fakeCall("ReadAllAnalog");
    // Each value is scripted separately, and one without a script leaves the caller's variable as
    // it was.
    fakeOut("ReadAllAnalog.1", value1);
    fakeOut("ReadAllAnalog.2", value2);
}

QX_FAKE_EXPORT std::int32_t ReadAllDigital()
{
    fakeCall("ReadAllDigital");
    return std::int32_t(fakeAnswerOr("ReadAllDigital", 0));
}

QX_FAKE_EXPORT void OutputAllAnalog(std::int32_t raw1, std::int32_t raw2)
{
    fakeCall("OutputAllAnalog", {raw1, raw2});
}

QX_FAKE_EXPORT void WriteAllDigital(std::int32_t mask)
{
    fakeCall("WriteAllDigital", {mask});
}

QX_FAKE_EXPORT std::int32_t ReadCounter(std::int32_t counter)
{
    fakeCall("ReadCounter", {counter});
    // Any counter number other than 1 reads the script of counter 2, while the log keeps the
    // number passed.
    return std::int32_t(fakeAnswerOr(counter == 1 ? "ReadCounter.1" : "ReadCounter.2", 0));
}

#ifdef QX_FAKE_K8055_FULL
QX_FAKE_EXPORT void ResetCounter(std::int32_t counter)
{
    fakeCall("ResetCounter", {counter});
}
#endif

QX_FAKE_EXPORT void SetCounterDebounceTime(std::int32_t counter, std::int32_t milliseconds)
{
    fakeCall("SetCounterDebounceTime", {counter, milliseconds});
}
