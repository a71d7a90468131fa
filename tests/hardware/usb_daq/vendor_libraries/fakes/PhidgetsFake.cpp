// A fake "phidget20.dll" (libphidget21): every entry point the Phidgets
// driver calls. An open writes the handle scripted as "<open call>.handle"
// (0x5000 when none) and answers the status scripted for the call (0 when
// none); so do the other calls. Out-values are scripted as "<entry>.<index>"
// (the counts as "<entry>.0"); 64-bit floats in thousandths, and
// -1000000000000 for a value that is not a number. Floats in the log are in
// thousandths too, rounded.

#include "FakeVendorLibrary.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr long long kNotANumber = -1000000000000LL;

long long handleNumber(void* handle)
{
    return (long long)(std::uintptr_t)handle;
}

long long thousandths(double value)
{
    return std::isfinite(value) ? std::llround(value * 1000.0) : kNotANumber;
}

std::int32_t status(const char* entry)
{
    return std::int32_t(fakeAnswerOr(entry, 0));
}

std::int32_t open(const char* entry, void** handle, std::int32_t flags, std::int32_t serial)
{
    fakeCall(entry, {flags, serial});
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

std::int32_t count(const char* entry, void* handle, std::int32_t* value)
{
    fakeCall(entry, {handleNumber(handle)});
    char name[96];
    std::snprintf(name, sizeof name, "%s.0", entry);
    fakeOut(name, value);
    return status(entry);
}

std::int32_t indexedInt(const char* entry, void* handle, std::int32_t index, std::int32_t* value)
{
    fakeCall(entry, {handleNumber(handle), index});
    char name[96];
    std::snprintf(name, sizeof name, "%s.%d", entry, int(index));
    fakeOut(name, value);
    return status(entry);
}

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

#define QX_FAKE_OPEN(kind)                                                                        \
    QX_FAKE_EXPORT std::int32_t CPhidget##kind##_open(void** handle, std::int32_t flags, std::int32_t serial) \
    {                                                                                             \
        return open("CPhidget" #kind "_open", handle, flags, serial);                             \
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

QX_FAKE_OPEN(InterfaceKit)
QX_FAKE_OPEN(Accelerometer)
QX_FAKE_OPEN(TemperatureSensor)
QX_FAKE_OPEN(RFID)
QX_FAKE_OPEN(Servo)
QX_FAKE_OPEN(Encoder)

QX_FAKE_PLAIN(CPhidgetInterfaceKit_close)
QX_FAKE_PLAIN(CPhidgetInterfaceKit_read)
QX_FAKE_PLAIN(CPhidgetAccelerometer_read)
QX_FAKE_PLAIN(CPhidgetTemperatureSensor_read)
QX_FAKE_PLAIN(CPhidgetRFID_read)

QX_FAKE_COUNT(CPhidgetInterfaceKit_getNumOutputs)
QX_FAKE_COUNT(CPhidgetInterfaceKit_getNumInputs)
QX_FAKE_COUNT(CPhidgetInterfaceKit_getNumSensors)

QX_FAKE_INDEXED_INT(CPhidgetInterfaceKit_getInputState)
QX_FAKE_INDEXED_INT(CPhidgetInterfaceKit_getSensorRawValue)
QX_FAKE_INDEXED_INT(CPhidgetEncoder_getEncoderPosition)
QX_FAKE_INDEXED_DOUBLE(CPhidgetAccelerometer_getAcceleration)
QX_FAKE_INDEXED_DOUBLE(CPhidgetTemperatureSensor_getTemperature)
QX_FAKE_INDEXED_DOUBLE(CPhidgetServo_getMotorPosition)

QX_FAKE_EXPORT std::int32_t CPhidgetInterfaceKit_setOutputState(void* handle, std::int32_t index, std::int32_t state)
{
    fakeCall("CPhidgetInterfaceKit_setOutputState", {handleNumber(handle), index, state});
    return status("CPhidgetInterfaceKit_setOutputState");
}

QX_FAKE_EXPORT std::int32_t CPhidgetRFID_setOutputState(void* handle, std::int32_t index, std::int32_t state)
{
    fakeCall("CPhidgetRFID_setOutputState", {handleNumber(handle), index, state});
    return status("CPhidgetRFID_setOutputState");
}

#ifndef QX_FAKE_PHIDGETS_WITHOUT_SERVO_WRITE
QX_FAKE_EXPORT std::int32_t CPhidgetServo_setMotorPosition(void* handle, std::int32_t index, double position)
{
    fakeCall("CPhidgetServo_setMotorPosition", {handleNumber(handle), index, thousandths(position)});
    return status("CPhidgetServo_setMotorPosition");
}
#endif
