#pragma once
// Every class name a project, macro or library file may hold: the four base
// classes, the components, the other board objects and the hardware
// interfaces. The main window declares them all in the class registries
// before the subsystems register their classes, so that a stored name whose
// subsystem this build lacks is reported as not available rather than unknown.

#include <QStringList>

#include <vector>

struct TComponentFamily;

// TBauteil, TIOBauteil, TSegment, TGrundBT.
const QStringList& BaseClassNames();
// TBTHardware, the hardware component that hosts an interface: stored with
// every hardware component, made with its interface (never on its own, so
// "Create" does not offer it).
const QStringList& HardwareComponentClassNames();
// The 333 classes in four families: front-panel-bound components (45),
// ordinary components (148), other board objects (5: TText, TMakro, TBTPin,
// TBTJump, TBTJumpTarget) and hardware interfaces (135).
const QStringList& PanelComponentClassNames();
const QStringList& ComponentClassNames();
const QStringList& OtherBoardObjectClassNames();
const QStringList& InterfaceClassNames();

// Declares the base classes, the hardware component, then the 333 classes:
// the hardware interfaces in HardwareInterfaceClasses(), everything else in
// BoardObjectClasses(); then the classes catalogued from families.
void DeclareStoredClasses();

// Registers the classes of the families in BoardObjectClasses() and their
// interfaces in HardwareInterfaceClasses(), and adds those the stored names
// lack (a family with classes of its own, a test's family) to the
// catalogue: they are then known and offered by "Create" like the others. What the program hands the main window as its class
// registration.
void InstallFamilies(const std::vector<const TComponentFamily*>& families);

// The name is in the catalogue (letter case ignored): a stored name or one
// catalogued from a family.
bool IsCatalogued(const QString& name);

// The names the maintenance command "Create" offers: every one of the 333
// classes except TLTC2400, and the classes catalogued from families, sorted.
QStringList CreatableClassNames();
