#pragma once
// The content of the component library: which samples each category's
// library file holds, in strip order, with the settings each sample is
// stored with. make_library writes the library files from this one table,
// creating every sample through the class registry, so the library always
// matches the classes of the build.
//
// A component family adds its classes here when it is built: one entry per
// sample, its category number (workbench/LibraryCategories.h) and, when its
// defaults are not what the strip should show, its settings. Categories
// without entries get library files without samples.

#include <QString>

#include <functional>
#include <vector>

class TIOBauteil;

struct TLibraryEntry {
    int Category = 0;
    QString ClassName;
    // Applied to the freshly created sample; none keeps the class defaults.
    std::function<void(TIOBauteil&)> Settings;
};

// Every sample, category by category, in strip order.
const std::vector<TLibraryEntry>& LibraryContent();

// Registers every class the table names (the same registration calls as
// the program).
void RegisterLibraryClasses();

// Writes the library file of every category into the folder (created when
// missing). Categories that share a file name share one file. False with a
// message when a class cannot be created or a file cannot be written.
bool MakeLibrary(const QString& folder, QString* error);
