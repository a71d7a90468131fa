#pragma once
// The subsystems of the program, the one place that knows them all: each
// component family with, for the front panel and the recorders, the
// registration of their element classes. The program, the library
// generator, the example projects, the fuzz target and the tests register
// their classes through RegisterProgramClasses; a new family adds one line
// to the table in Families.cpp, and its library is linked into
// program_families (app/CMakeLists.txt; a hardware family's library joins
// hardware_serial_port_meters or hardware_usb_daq instead). The families'
// descriptors live beside their classes.

#include "core/ComponentFamily.h"
#include "core/FrontPanelSeam.h"

#include <vector>

// One subsystem: its family of board object classes and, when it brings
// panel elements, the registration of their classes.
struct TSubsystem {
    const TComponentFamily* Family;
    void (*RegisterElements)(TClassRegistry<TFP_Element>& registry) = nullptr;
};

// Every subsystem, the circuit core's first; the front panel's elements
// before the recorders' (the front panel declares every element name).
const std::vector<TSubsystem>& ProgramSubsystems();

// The families of the subsystems in their order. Library files show the
// samples of one category in this order of the families.
const std::vector<const TComponentFamily*>& AllFamilies();

// Registers the board object classes of the families in a board object
// registry and their hardware interfaces in HardwareInterfaceClasses().
void RegisterFamilies(TBauteilRegistry& registry,
                      const std::vector<const TComponentFamily*>& families = AllFamilies());

// How the families' classes are registered: by default in
// BoardObjectClasses(); the workbench passes InstallFamilies
// (workbench/ClassCatalogue.h), which catalogues them as well.
using FamilyInstaller = void (*)(const std::vector<const TComponentFamily*>& families);

// Every class of the program: the board object classes and hardware
// interfaces of every family, then the element classes of the front panel
// and the recorders (with the front panel's design factory). Calling it
// again changes nothing.
void RegisterProgramClasses(FamilyInstaller installFamilies = nullptr);
