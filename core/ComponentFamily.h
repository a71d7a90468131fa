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
#include <vector>

class TIOBauteil;

// One sample of the component library: its category, its class and, when
// the class defaults are not what the strip should show, its settings.
struct TLibrarySample {
    LibraryCategory Category = LibraryCategory::DigitalControls;
    QString ClassName;
    // Applied to the freshly created sample; none keeps the class defaults.
    std::function<void(TIOBauteil&)> Settings;
};

// A sample of a class with its defaults.
TLibrarySample LibrarySample(LibraryCategory category, const char* className);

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
    // Registers every class of the family in a board object registry.
    void (*Register)(TBauteilRegistry& registry);
    // The family's samples, category by category in strip order. A library
    // file shows the samples of the families in the order of the list of
    // families.
    std::vector<TLibrarySample> (*Samples)();
};
