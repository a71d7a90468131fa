// A fake "phidget20.dll" (libphidget21): every entry point the Phidgets
// driver calls, under libphidget21's names with the types of phidget21.h
// (int as std::int32_t). A create call writes the handle scripted as
// "<create call>.handle" (0x5000 when none) and answers the status scripted
// for the call (0 when none); so do the other calls. Out-values are scripted as "<entry>.<index>"
// (the counts as "<entry>.0"); 64-bit floats in thousandths, and
// -1000000000000 for a value that is not a number. Floats in the log are in
// thousandths too, rounded.

#include "FakeVendorLibrary.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Serves both the log and the script, so a scripted value can never mean the number -1000000000
// itself.
constexpr long long kNotANumber = -1000000000000LL;

// The log takes integers, so a handle is logged by its address value: 0x5000 appears as 20480, a
// null handle as 0.
long long handleNumber(void* handle)
{
    return (long long)(std::uintptr_t)handle;
}

// llround rounds halves away from zero: 12.3456 is logged as 12346. Infinities and NaN are caught
// first, because llround has no defined result for them; both are logged as kNotANumber.
long long thousandths(double value)
{
    return std::isfinite(value) ? std::llround(value * 1000.0) : kNotANumber;
}

std::int32_t status(const char* entry)
{
    return std::int32_t(fakeAnswerOr(entry, 0));
}

// The handle is written whatever status is scripted, so a test can have a create call fail and
// still hand out a handle. A null address is skipped, but the call is logged and answered all the
// same.
std::int32_t create(const char* entry, void** handle)
{
    fakeCall(entry);
    char name[96];
    std::snprintf(name, sizeof name, "%s.handle", entry);
    if (handle)
        *handle = (void*)(std::uintptr_t)fakeAnswerOr(name, 0x5000);
    return status(entry);
}

std::int32_t plain(const char* entry, void* handle)
{
    fakeCall(entry, {handleNumber(handle)});
    return status(entry);
}

// Fills the count from "<entry>.0" independently of the status, so a scripted error does not hold
// back a scripted count.
std::int32_t count(const char* entry, void* handle, std::int32_t* value)
{
    fakeCall(entry, {handleNumber(handle)});
    char name[96];
    std::snprintf(name, sizeof name, "%s.0", entry);
    fakeOut(name, value);
    return status(entry);
}

// The index is part of the script entry, so each channel has its own value: index 3 of
// CPhidgetInterfaceKit_getInputState reads "CPhidgetInterfaceKit_getInputState.3".
std::int32_t indexedInt(const char* entry, void* handle, std::int32_t index, std::int32_t* value)
{
    fakeCall(entry, {handleNumber(handle), index});
    char name[96];
    std::snprintf(name, sizeof name, "%s.%d", entry, int(index));
    fakeOut(name, value);
    return status(entry);
}

// Scripted values are integers in thousandths, so this scales them itself instead of using
// fakeOut: 21500 becomes 21.5. Without a script entry the caller's value stays as it was.
std::int32_t indexedDouble(const char* entry, void* handle, std::int32_t index, double* value)
{
    fakeCall(entry, {handleNumber(handle), index});
    char name[96];
    std::snprintf(name, sizeof name, "%s.%d", entry, int(index));
    long long scripted = 0;
    if (value && fakeAnswer(name, scripted))
        *value = scripted == kNotANumber ? std::numeric_limits<double>::quiet_NaN() : double(scripted) / 1000.0;
    return status(entry);
}

} // namespace

// Pastes the kind into both the function name and the entry string: RFID gives
// CPhidgetRFID_create, whose handle is scripted as "CPhidgetRFID_create.handle".
#define QX_FAKE_CREATE(kind)                                                                      \
    QX_FAKE_EXPORT std::int32_t CPhidget##kind##_create(void** handle)                            \
    {                                                                                             \
        return create("CPhidget" #kind "_create", handle);                                        \
    }
#define QX_FAKE_PLAIN(name)                                                                       \
    QX_FAKE_EXPORT std::int32_t name(void* handle) { return plain(#name, handle); }
#define QX_FAKE_COUNT(name)                                                                       \
    QX_FAKE_EXPORT std::int32_t name(void* handle, std::int32_t* value) { return count(#name, handle, value); }
#define QX_FAKE_INDEXED_INT(name)                                                                 \
    QX_FAKE_EXPORT std::int32_t name(void* handle, std::int32_t index, std::int32_t* value)        \
    {                                                                                             \
        return indexedInt(#name, handle, index, value);                                           \
    }
#define QX_FAKE_INDEXED_DOUBLE(name)                                                              \
    QX_FAKE_EXPORT std::int32_t name(void* handle, std::int32_t index, double* value)              \
    {                                                                                             \
        return indexedDouble(#name, handle, index, value);                                        \
    }

// Unscripted, these kinds all hand out 0x5000. A test that must tell two devices apart in the log
// has to script different handles.
QX_FAKE_CREATE(InterfaceKit)
QX_FAKE_CREATE(Accelerometer)
QX_FAKE_CREATE(TemperatureSensor)
QX_FAKE_CREATE(RFID)
QX_FAKE_CREATE(Servo)
QX_FAKE_CREATE(Encoder)

QX_FAKE_EXPORT std::int32_t CPhidget_open(void* handle, std::int32_t serial)
{
    fakeCall("CPhidget_open", {handleNumber(handle), serial});
    return status("CPhidget_open");
}

// Returns at once: the time is only logged. A test plays a device that does not attach by
// scripting a nonzero status.
QX_FAKE_EXPORT std::int32_t CPhidget_waitForAttachment(void* handle, std::int32_t milliseconds)
{
    fakeCall("CPhidget_waitForAttachment", {handleNumber(handle), milliseconds});
    return status("CPhidget_waitForAttachment");
}

// No handle state is kept, so closing or deleting changes nothing for later calls; their order can
// be checked only in the log.
QX_FAKE_PLAIN(CPhidget_close)
QX_FAKE_PLAIN(CPhidget_delete)

QX_FAKE_COUNT(CPhidgetInterfaceKit_getOutputCount)
QX_FAKE_COUNT(CPhidgetInterfaceKit_getInputCount)
QX_FAKE_COUNT(CPhidgetInterfaceKit_getSensorCount)

QX_FAKE_INDEXED_INT(CPhidgetInterfaceKit_getInputState)
QX_FAKE_INDEXED_INT(CPhidgetInterfaceKit_getSensorRawValue)
QX_FAKE_INDEXED_INT(CPhidgetEncoder_getPosition)
QX_FAKE_INDEXED_DOUBLE(CPhidgetAccelerometer_getAcceleration)
QX_FAKE_INDEXED_DOUBLE(CPhidgetTemperatureSensor_getTemperature)
QX_FAKE_INDEXED_DOUBLE(CPhidgetServo_getPosition)

QX_FAKE_EXPORT std::int32_t CPhidgetInterfaceKit_setOutputState(void* handle, std::int32_t index, std::int32_t state)
{
    // The state is logged but not stored; the input reads go on answering from the script.
    fakeCall("CPhidgetInterfaceKit_setOutputState", {handleNumber(handle), index, state});
    return status("CPhidgetInterfaceKit_setOutputState");
}

QX_FAKE_EXPORT std::int32_t CPhidgetRFID_setOutputState(void* handle, std::int32_t index, std::int32_t state)
{
    fakeCall("CPhidgetRFID_setOutputState", {handleNumber(handle), index, state});
    return status("CPhidgetRFID_setOutputState");
}

#ifndef QX_FAKE_PHIDGETS_WITHOUT_SERVO_WRITE
// With the macro defined the library lacks this entry, while CPhidgetServo_getPosition stays
// exported, so a lookup by name finds only the read.
QX_FAKE_EXPORT std::int32_t CPhidgetServo_setPosition(void* handle, std::int32_t index, double position)
{
    // A position of 90.5 is logged as 90500. It does not feed CPhidgetServo_getPosition, which
    // answers what is scripted.
    fakeCall("CPhidgetServo_setPosition", {handleNumber(handle), index, thousandths(position)});
    return status("CPhidgetServo_setPosition");
}
#endif
