#pragma once
// The bindings of the makers' libraries (VendorLibrary.h), one class per
// library file with its entry points in lookup order, and one module-level
// binding per file, made on first use by its accessor (K8055DLibrary() ...).
// The binding's Load is the file's loader and Unload its unloader. Drivers
// load through LoadWith or CheckLibrary, naming the entry points they call,
// and call the binding's members.
//
// Argument widths: integers are 32 bits unless a binding says otherwise;
// device and card handles that the Linux libraries keep as pointers are
// pointers; slot numbers and byte values of the EZ-USB libraries are 8 bits.
// A value a library returns through an address is written by the library;
// a driver hands it storage that keeps the pins' previous values when the
// library writes nothing.

#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include <cstdint>

// ---- "K8055D.dll": the Velleman USB board K8055.
class TK8055DLibrary final : public TVendorBinding {
public:
    TK8055DLibrary() : TVendorBinding(VendorFile::K8055D) {}

    TEntry<std::int32_t(std::int32_t address)> OpenDevice{*this, "OpenDevice"};
    TEntry<void()> CloseDevice{*this, "CloseDevice"};
    TEntry<void(std::int32_t* value1, std::int32_t* value2)> ReadAllAnalog{*this, "ReadAllAnalog"};
    TEntry<std::int32_t()> ReadAllDigital{*this, "ReadAllDigital"};
    TEntry<void(std::int32_t raw1, std::int32_t raw2)> OutputAllAnalog{*this, "OutputAllAnalog"};
    TEntry<void(std::int32_t mask)> WriteAllDigital{*this, "WriteAllDigital"};
    TEntry<std::int32_t(std::int32_t counter)> ReadCounter{*this, "ReadCounter"};
    TEntry<void(std::int32_t counter)> ResetCounter{*this, "ResetCounter"};
    TEntry<void(std::int32_t counter, std::int32_t milliseconds)> SetCounterDebounceTime{*this,
                                                                                         "SetCounterDebounceTime"};
};
TK8055DLibrary& K8055DLibrary();

// ---- "K8D.dll": the Velleman printer-port board K8000.
class TK8DLibrary final : public TVendorBinding {
public:
    TK8DLibrary() : TVendorBinding(VendorFile::K8D) {}

    TEntry<std::int32_t(std::int32_t channel)> ReadADchannel{*this, "ReadADchannel"};
    TEntry<void(std::int32_t channel, std::int32_t raw)> OutputDACchannel{*this, "OutputDACchannel"};
    TEntry<void(std::int32_t channel, std::int32_t raw)> OutputDAchannel{*this, "OutputDAchannel"};
    TEntry<std::int32_t(std::int32_t chip)> ReadIOchip{*this, "ReadIOchip"};
    TEntry<void(std::int32_t chip, std::int32_t byte)> IOoutput{*this, "IOoutput"};
    TEntry<void()> ConfigAllIOasOutput{*this, "ConfigAllIOasOutput"};
    TEntry<void()> Start_K8000{*this, "Start_K8000"};
    TEntry<void()> Stop_K8000{*this, "Stop_K8000"};
    TEntry<void(std::int32_t port)> SelectI2CprinterPort{*this, "SelectI2CprinterPort"};
    TEntry<void(std::int32_t channel)> ClearIOchannel{*this, "ClearIOchannel"};
    TEntry<void(std::int32_t channel)> SetIOchannel{*this, "SetIOchannel"};
};
TK8DLibrary& K8DLibrary();

// ---- "iowkit.dll": the IO-Warrior. Loading opens the devices and keeps the
// handle IowKitOpenDevice answers (Device); unloading closes it first.
class TIowKitLibrary final : public TVendorBinding {
public:
    TIowKitLibrary() : TVendorBinding(VendorFile::IowKit) {}

    // The library's ULONG and DWORD are unsigned long (64 bits on 64-bit
    // Linux) and its BOOL an int.
    TEntry<void*()> IowKitOpenDevice{*this, "IowKitOpenDevice"};
    TEntry<unsigned long()> IowKitGetNumDevs{*this, "IowKitGetNumDevs"};
    TEntry<void(void* handle)> IowKitCloseDevice{*this, "IowKitCloseDevice"};
    TEntry<void*(unsigned long number)> IowKitGetDeviceHandle{*this, "IowKitGetDeviceHandle"};
    TEntry<unsigned long(void* handle)> IowKitGetProductId{*this, "IowKitGetProductId"};
    TEntry<unsigned long(void* handle, unsigned long pipe, char* report, unsigned long length)> IowKitWrite{
        *this, "IowKitWrite"};
    TEntry<std::int32_t(void* handle, unsigned long* value)> IowKitReadImmediate{*this, "IowKitReadImmediate"};

    // The handle IowKitOpenDevice gave at load; none while not loaded.
    void* Device = nullptr;

protected:
    void AfterLoad() override;
    void BeforeUnload() override;
};
TIowKitLibrary& IowKitLibrary();

// ---- "QLIB32.dll": the Quancom relay card.
class TQLibLibrary final : public TVendorBinding {
public:
    TQLibLibrary() : TVendorBinding(VendorFile::QLib32) {}

    TEntry<std::uint32_t(std::uint32_t cardId, std::uint32_t cardNumber)> QAPIExtOpenCard{*this, "QAPIExtOpenCard"};
    TEntry<void(std::uint32_t handle)> QAPIExtCloseCard{*this, "QAPIExtCloseCard"};
    TEntry<void(std::uint32_t handle, std::uint32_t channel, std::uint32_t value, std::uint32_t mode)>
        QAPIExtWriteDO8{*this, "QAPIExtWriteDO8"};
};
TQLibLibrary& QLibLibrary();

// ---- "FTLib.dll": the fischertechnik ROBO Interface. The device count and
// the distance-sensor mode take either of two names.
class TFTLibLibrary final : public TVendorBinding {
public:
    TFTLibLibrary() : TVendorBinding(VendorFile::FTLib) {}

    TEntry<std::uint32_t()> InitFtLib{*this, "InitFtLib"};
    TEntry<std::uint32_t()> CloseFtLib{*this, "CloseFtLib"};
    TEntry<std::uint32_t()> InitFtUsbDeviceList{*this, "InitFtUsbDeviceList"};
    TEntry<std::uint32_t()> GetNumFtUsbDevice{*this, "GetAnzFtUsbDevice", "GetNumFtUsbDevice"};
    TEntry<void*(std::uint8_t index)> GetFtUsbDeviceHandle{*this, "GetFtUsbDeviceHandle"};
    TEntry<std::uint32_t(void* handle)> OpenFtUsbDevice{*this, "OpenFtUsbDevice"};
    TEntry<std::uint32_t(void* handle)> CloseFtDevice{*this, "CloseFtDevice"};
    TEntry<std::uint32_t(void* handle, void* notification)> StartFtTransferArea{*this, "StartFtTransferArea"};
    TEntry<std::uint32_t(void* handle)> StopFtTransferArea{*this, "StopFtTransferArea"};
    TEntry<std::uint8_t*(void* handle)> GetFtTransferAreaAddress{*this, "GetFtTransferAreaAddress"};
    TEntry<std::uint32_t(void* handle, std::uint32_t mode, std::uint32_t tolerance1, std::uint32_t tolerance2,
                         std::uint32_t level1, std::uint32_t level2, std::uint32_t repeat1, std::uint32_t repeat2)>
        SetDistanceSensorMode{*this, "SetDistanceSensorMode", "SetFtDistanceSensorMode"};
    TEntry<const char*(void* handle)> GetFtShortNameStrg{*this, "GetFtShortNameStrg"};
    TEntry<const char*(void* handle)> GetFtLongNameStrg{*this, "GetFtLongNameStrg"};
};
TFTLibLibrary& FTLibLibrary();

// ---- The EZ-USB libraries of the HYGROSENS boxes (program folder). The
// four entry points every one has come first.
class TEzUsbLibrary : public TVendorBinding {
public:
    explicit TEzUsbLibrary(VendorFile file) : TVendorBinding(file) {}

    TEntry<std::int32_t(std::uint8_t slot, const char* name, std::int32_t, std::int32_t)> OpenDevice{*this,
                                                                                                      "OpenDevice"};
    TEntry<std::int32_t(std::uint8_t slot)> CloseDevice{*this, "CloseDevice"};
    TEntry<std::int32_t(std::uint8_t slot, std::uint8_t on)> SetDeviceEnabled{*this, "SetDeviceEnabled"};
    TEntry<std::int32_t(std::uint8_t slot)> SetDeviceDisabled{*this, "SetDeviceDisabled"};
};

// "USB8IOADD.DLL": the box 8841.
class TUSB8IOADDLibrary final : public TEzUsbLibrary {
public:
    TUSB8IOADDLibrary() : TEzUsbLibrary(VendorFile::USB8IOADD) {}

    TEntry<std::uint8_t(std::uint8_t slot, std::uint8_t outputs)> PB_ReadByte{*this, "PB_ReadByte"};
    TEntry<std::int32_t(std::uint8_t slot)> GetDeviceError{*this, "GetDeviceError"};
    TEntry<std::int32_t(std::uint8_t slot, std::uint8_t busAddress, std::uint8_t* buffer, std::int32_t count)>
        I2C_ReadBlock{*this, "I2C_ReadBlock"};
    TEntry<std::int32_t(std::uint8_t slot, std::uint8_t busAddress, std::uint8_t* buffer, std::int32_t count)>
        I2C_WriteBlock{*this, "I2C_WriteBlock"};
};
TUSB8IOADDLibrary& USB8IOADDLibrary();

// "USB32IO.DLL": the box 32 In / 32 Out.
class TUSB32IOLibrary final : public TEzUsbLibrary {
public:
    TUSB32IOLibrary() : TEzUsbLibrary(VendorFile::USB32IO) {}

    TEntry<std::int32_t(std::uint8_t slot, std::uint8_t address, std::uint8_t* buffer, std::int32_t count)>
        PB_WriteBlockInc{*this, "PB_WriteBlockInc"};
    TEntry<std::int32_t(std::uint8_t slot, std::uint8_t address, std::uint8_t* buffer, std::int32_t count)>
        PB_ReadBlockInc{*this, "PB_ReadBlockInc"};
    TEntry<std::int32_t(std::uint8_t slot)> GetDeviceError{*this, "GetDeviceError"};
};
TUSB32IOLibrary& USB32IOLibrary();

// "USB8IO.DLL": the relay card.
class TUSB8IOLibrary final : public TEzUsbLibrary {
public:
    TUSB8IOLibrary() : TEzUsbLibrary(VendorFile::USB8IO) {}

    TEntry<std::uint8_t(std::uint8_t slot, std::uint8_t outputs)> PB_ReadByte{*this, "PB_ReadByte"};
    TEntry<std::int32_t(std::uint8_t slot)> GetDeviceError{*this, "GetDeviceError"};
};
TUSB8IOLibrary& USB8IOLibrary();

// ---- "FTD2XX.dll": the FTDI D2XX library of the UAD8 box. Handles are
// pointers; FT_ListDevices takes its first two arguments as addresses or,
// by index, the index in the first.
class TFTD2XXLibrary final : public TVendorBinding {
public:
    TFTD2XXLibrary() : TVendorBinding(VendorFile::FTD2XX) {}

    TEntry<std::uint32_t(std::int32_t index, void** handle)> FT_Open{*this, "FT_Open"};
    TEntry<std::uint32_t(void* handle)> FT_Close{*this, "FT_Close"};
    TEntry<std::uint32_t(void* handle, std::uint32_t rate)> FT_SetBaudRate{*this, "FT_SetBaudRate"};
    TEntry<std::uint32_t(void* handle, std::uint8_t bits, std::uint8_t stopBits, std::uint8_t parity)>
        FT_SetDataCharacteristics{*this, "FT_SetDataCharacteristics"};
    TEntry<std::uint32_t(void* handle, void* bytes, std::uint32_t count, std::uint32_t* written)> FT_Write{
        *this, "FT_Write"};
    TEntry<std::uint32_t(void* handle, void* buffer, std::uint32_t wanted, std::uint32_t* read)> FT_Read{*this,
                                                                                                         "FT_Read"};
    TEntry<std::uint32_t(void* handle, std::uint32_t* waiting)> FT_GetQueueStatus{*this, "FT_GetQueueStatus"};
    TEntry<std::uint32_t(void* first, void* second, std::uint32_t flags)> FT_ListDevices{*this, "FT_ListDevices"};
};
TFTD2XXLibrary& FTD2XXLibrary();

// ---- "UIO88.DLL" (program folder): the D2XX library of the ELV UIO88. No
// flag: the library is opened while the handle is none and its entry
// points are looked up again at every load; its driver frees it at every
// run stop. FT_ListDevices is bound twice: for the device count (an
// address first) and by index (the index first).
class TUIO88Library final : public TVendorBinding {
public:
    TUIO88Library() : TVendorBinding(VendorFile::UIO88, Kind::NoFlag) {}

    TEntry<std::uint32_t(const char* serial, std::uint32_t flags, void** handle)> FT_OpenEx{*this, "FT_OpenEx"};
    TEntry<std::uint32_t(void* handle)> FT_Close{*this, "FT_Close"};
    TEntry<std::uint32_t(void* handle, std::uint32_t rate)> FT_SetBaudRate{*this, "FT_SetBaudRate"};
    TEntry<std::uint32_t(void* handle, std::uint8_t bits, std::uint8_t stopBits, std::uint8_t parity)>
        FT_SetDataCharacteristics{*this, "FT_SetDataCharacteristics"};
    TEntry<std::uint32_t(void* handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff)>
        FT_SetFlowControl{*this, "FT_SetFlowControl"};
    TEntry<std::uint32_t(void* handle, std::uint32_t readMs, std::uint32_t writeMs)> FT_SetTimeouts{
        *this, "FT_SetTimeouts"};
    TEntry<std::uint32_t(void* handle, void* bytes, std::uint32_t count, std::uint32_t* written)> FT_Write{
        *this, "FT_Write"};
    TEntry<std::uint32_t(void* handle, void* buffer, std::uint32_t wanted, std::uint32_t* read)> FT_Read{*this,
                                                                                                         "FT_Read"};
    TEntry<std::uint32_t(void* handle, std::uint32_t mask)> FT_Purge{*this, "FT_Purge"};
    TEntry<std::uint32_t(std::uint32_t* count, void* unused, std::uint32_t flags)> FT_ListDevices{*this,
                                                                                                  "FT_ListDevices"};
    TEntry<std::uint32_t(std::uintptr_t index, char* buffer, std::uint32_t flags)> FT_ListDevicesByIndex{
        *this, "FT_ListDevices"};
    TEntry<std::uint32_t(void* handle, std::uint8_t eventChar, std::uint8_t eventOn, std::uint8_t errorChar,
                         std::uint8_t errorOn)>
        FT_SetChars{*this, "FT_SetChars"};
};
TUIO88Library& UIO88Library();

// ---- "LabJackUD.dll": the LabJack U3 and UE9. Values are 64-bit floats.
class TLabJackUDLibrary final : public TVendorBinding {
public:
    TLabJackUDLibrary() : TVendorBinding(VendorFile::LabJackUD) {}

    TEntry<std::int32_t(std::int32_t deviceType, std::int32_t connection, const char* address,
                        std::int32_t firstFound, std::int32_t* handle)>
        OpenLabJack{*this, "OpenLabJack"};
    TEntry<std::int32_t(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double* value,
                        std::int32_t x1)>
        eGet{*this, "eGet"};
    TEntry<std::int32_t(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double value,
                        std::int32_t x1)>
        ePut{*this, "ePut"};
    TEntry<std::int32_t(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double value,
                        std::int32_t x1, double userData)>
        AddRequest{*this, "AddRequest"};
    TEntry<std::int32_t(std::int32_t handle)> GoOne{*this, "GoOne"};
    TEntry<std::int32_t(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double* value)> GetResult{
        *this, "GetResult"};
};
TLabJackUDLibrary& LabJackUDLibrary();

// ---- "phidget20.dll" (C convention), on Linux libphidget21: the Phidgets
// modules, with the names and types of libphidget21's phidget21.h (int is
// 32 bits). Handles are pointers. A module's handle is made by the create
// call of its kind, opened with CPhidget_open(handle, serial), and ready once
// the library reports it attached; CPhidget_close and CPhidget_delete free
// it. Every call answers a status, 0 for success. The library keeps the
// module's readings current itself, so there is no read call.
class TPhidgetsLibrary final : public TVendorBinding {
public:
    TPhidgetsLibrary() : TVendorBinding(VendorFile::Phidget20) {}

    using Create = std::int32_t(void** handle);
    using Handle = std::int32_t(void* handle);
    using GetInt = std::int32_t(void* handle, std::int32_t* value);
    using GetIndexedInt = std::int32_t(void* handle, std::int32_t index, std::int32_t* value);
    using SetIndexedInt = std::int32_t(void* handle, std::int32_t index, std::int32_t value);
    using GetIndexedDouble = std::int32_t(void* handle, std::int32_t index, double* value);
    using SetIndexedDouble = std::int32_t(void* handle, std::int32_t index, double value);

    TEntry<std::int32_t(void* handle, std::int32_t serial)> CPhidget_open{*this, "CPhidget_open"};
    TEntry<std::int32_t(void* handle, std::int32_t milliseconds)> CPhidget_waitForAttachment{
        *this, "CPhidget_waitForAttachment"};
    TEntry<Handle> CPhidget_close{*this, "CPhidget_close"};
    TEntry<Handle> CPhidget_delete{*this, "CPhidget_delete"};
    TEntry<Create> CPhidgetInterfaceKit_create{*this, "CPhidgetInterfaceKit_create"};
    TEntry<GetInt> CPhidgetInterfaceKit_getOutputCount{*this, "CPhidgetInterfaceKit_getOutputCount"};
    TEntry<GetInt> CPhidgetInterfaceKit_getInputCount{*this, "CPhidgetInterfaceKit_getInputCount"};
    TEntry<GetInt> CPhidgetInterfaceKit_getSensorCount{*this, "CPhidgetInterfaceKit_getSensorCount"};
    TEntry<GetIndexedInt> CPhidgetInterfaceKit_getInputState{*this, "CPhidgetInterfaceKit_getInputState"};
    TEntry<SetIndexedInt> CPhidgetInterfaceKit_setOutputState{*this, "CPhidgetInterfaceKit_setOutputState"};
    TEntry<GetIndexedInt> CPhidgetInterfaceKit_getSensorRawValue{*this, "CPhidgetInterfaceKit_getSensorRawValue"};
    TEntry<Create> CPhidgetAccelerometer_create{*this, "CPhidgetAccelerometer_create"};
    TEntry<GetIndexedDouble> CPhidgetAccelerometer_getAcceleration{*this, "CPhidgetAccelerometer_getAcceleration"};
    TEntry<Create> CPhidgetTemperatureSensor_create{*this, "CPhidgetTemperatureSensor_create"};
    TEntry<GetIndexedDouble> CPhidgetTemperatureSensor_getTemperature{*this,
                                                                       "CPhidgetTemperatureSensor_getTemperature"};
    TEntry<Create> CPhidgetRFID_create{*this, "CPhidgetRFID_create"};
    TEntry<SetIndexedInt> CPhidgetRFID_setOutputState{*this, "CPhidgetRFID_setOutputState"};
    TEntry<Create> CPhidgetServo_create{*this, "CPhidgetServo_create"};
    TEntry<GetIndexedDouble> CPhidgetServo_getPosition{*this, "CPhidgetServo_getPosition"};
    TEntry<SetIndexedDouble> CPhidgetServo_setPosition{*this, "CPhidgetServo_setPosition"};
    TEntry<Create> CPhidgetEncoder_create{*this, "CPhidgetEncoder_create"};
    TEntry<GetIndexedInt> CPhidgetEncoder_getPosition{*this, "CPhidgetEncoder_getPosition"};
};
TPhidgetsLibrary& PhidgetsLibrary();
