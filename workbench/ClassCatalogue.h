#pragma once
// Every class name a project, macro or library file may hold: the four base
// classes, the components, the other board objects and the hardware
// interfaces. The main window declares them all in the class registries
// before the subsystems register their classes, so that a stored name whose
// subsystem this build lacks is reported as not available rather than unknown.

#include <QStringList>

// TBauteil, TIOBauteil, TSegment, TGrundBT.
const QStringList& BaseClassNames();
// The 333 classes in four families: front-panel-bound components (45),
// ordinary components (148), other board objects (5: TText, TMakro, TBTPin,
// TBTJump, TBTJumpTarget) and hardware interfaces (135).
const QStringList& PanelComponentClassNames();
const QStringList& ComponentClassNames();
const QStringList& OtherBoardObjectClassNames();
const QStringList& InterfaceClassNames();

// Declares the base classes, then the 333 classes: the hardware interfaces
// in HardwareInterfaceClasses(), everything else in BoardObjectClasses().
void DeclareStoredClasses();

// The names the maintenance command "Create" offers: every one of the 333
// classes except TLTC2400, sorted.
QStringList CreatableClassNames();
