#pragma once
// A component family describes itself in one descriptor next to its
// classes: its name, the registration of its classes and the samples it
// puts into the component library. The list of all families
// (app/Families.h) hands the descriptors to the program, the library
// generator, the example projects, the fuzz target and the tests.

#include "core/ClassRegistry.h"
#include "core/LibraryCategory.h"

#include <QString>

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

    // Both registrations, each where the family has one.
    void RegisterAll(TBauteilRegistry& boardObjects, TClassRegistry<TIOInterface>& interfaces) const;
};
