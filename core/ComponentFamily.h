#pragma once
// A component family describes itself in one descriptor next to its
// classes: its name, the registration of its classes and the samples it
// puts into the component library. The list of all families
// (app/Families.h) hands the descriptors to the program, the library
// generator, the table of supported devices, the example projects, the fuzz
// target and the tests.

#include "core/ClassRegistry.h"
#include "core/LibraryCategory.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TIOBauteil;

class TIOInterface;

// One sample of the component library: its category, its class and, when
// the class defaults are not what the strip should show, its settings.
// A hardware sample is the hardware component (ClassName "TBTHardware")
// hosting a fresh interface of InterfaceClass, made by
// CreateHardwareComponent (core/HardwareSeam.h).
struct TLibrarySample {
    LibraryCategory Category = LibraryCategory::DigitalControls;
    QString ClassName;
    // Applied to the freshly created sample; none keeps the class defaults.
    std::function<void(TIOBauteil&)> Settings;
    // The hosted interface's class of a hardware sample; empty for others.
    QString InterfaceClass = {};
};

// A sample of a class with its defaults.
TLibrarySample LibrarySample(LibraryCategory category, const char* className);
// A hardware component hosting an interface of the class, with its defaults.
TLibrarySample HardwareSample(LibraryCategory category, const char* interfaceClass);

// The sample made as the library stores it: a fresh object of its class (a
// hardware sample through CreateHardwareComponent) with its settings
// applied. None when the class cannot be created or is no component.
std::unique_ptr<TIOBauteil> CreateLibrarySample(const TLibrarySample& sample);

// A sample of class T whose settings see the sample as a T.
template <class T>
TLibrarySample LibrarySample(LibraryCategory category, std::function<void(T&)> settings)
{
    TLibrarySample s{category, T::StaticClassName(), {}};
    s.Settings = [settings = std::move(settings)](TIOBauteil& c) { settings(dynamic_cast<T&>(c)); };
    return s;
}

// The sections of the table of supported devices (DEVICES.DBF, written by
// make_device_table), in table order. The table holds the devices section by
// section; within a section, the families' devices in the order of the list
// of families, each family's in its own order.
enum class DeviceSection {
    SerialMeters,        // multimeters, scales and HYGROSENS meters on a serial line
    SerialInstruments,   // instruments, sensors and supplies on a serial line
    SerialBoxes,         // relay cards and I/O boxes on a serial line
    Fischertechnik,      // the fischertechnik interfaces
    KolterModules,       // Kolter modules clocked through the control lines
    SeraiConverters,     // the SERAI converters
    LineConverters,      // further converters and the COM port lines
    PortCards,           // the printer port and plug-in cards on direct port I/O
    MakersLibraries,     // devices reached through their makers' libraries
    LabJack,             // the LabJack boxes
    MeasurementCards,    // RedLab boxes, Meilhaus and WASCO cards
    AutomationControls,  // devices on makers' automation controls (AD-USB, BMC)
    Displays,            // displays
};

// One device of the table: MANUFACT, DEVICE, CONNECTION, DI, DO, PIO, AI,
// AO, REL, COUNT, OTHER, TYPE (hardware/framework/DeviceTable.h). A channel
// field holds the number of channels, "#" when it depends on the device
// type, empty when the function is missing; TYPE is the driver's interface
// class. An OTHER text needs its German and French in the supported-hardware
// list's texts (DeviceTableText, hardware/framework/HardwareList.h) unless
// it reads the same in all three languages.
using TDeviceFields = std::array<const char*, 12>;

// A family's devices of one section of the table.
struct TDeviceRows {
    DeviceSection Section;
    std::vector<TDeviceFields> Rows;
};

struct TComponentFamily {
    // A short name, for messages and tests ("digital").
    const char* Name;
    // Registers every board object class of the family in a board object
    // registry; none for a family of interfaces only (the meters).
    void (*Register)(TBauteilRegistry& registry);
    // The family's samples, category by category in strip order. A library
    // file shows the samples of the families in the order of the list of
    // families.
    std::vector<TLibrarySample> (*Samples)();
    // Registers the family's hardware interface classes (device drivers,
    // hosted by the hardware component) in an interface registry; none for
    // a family without interfaces.
    void (*RegisterInterfaces)(TClassRegistry<TIOInterface>& registry) = nullptr;
    // The devices the family's interfaces serve, for the table of supported
    // devices (the supported-hardware list); none for a family without
    // devices.
    std::vector<TDeviceRows> (*Devices)() = nullptr;

    // Both registrations, each where the family has one.
    void RegisterAll(TBauteilRegistry& boardObjects, TClassRegistry<TIOInterface>& interfaces) const;
};
