#pragma once
// The content of the component library: the samples each category's
// library file holds, in strip order, with the settings each sample is
// stored with. Every family brings its own samples (its descriptor,
// core/ComponentFamily.h); make_library writes the library files from them,
// creating every sample through the class registry (a hardware sample
// through CreateHardwareComponent), so the library always matches the
// classes of the build. Categories without samples get library files
// without samples.

#include "app/Families.h"

#include <QString>

#include <vector>

// The samples of the families, family by family in the order of the list.
std::vector<TLibrarySample> LibraryContent(const std::vector<const TComponentFamily*>& families = AllFamilies());

// Writes the library file of every category into the folder (created when
// missing) from the samples of the families, whose classes must be
// registered (RegisterProgramClasses, app/Families.h). Categories that
// share a file name share one file. False with a message when a class
// cannot be created or a file cannot be written.
bool MakeLibrary(const QString& folder, QString* error,
                 const std::vector<const TComponentFamily*>& families = AllFamilies());
