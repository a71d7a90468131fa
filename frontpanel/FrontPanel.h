#pragma once
// The front panel's registration: every element class the program has ever
// stored is known by name, those this build holds can be created, and every
// design is the front panel's.

#include "core/FrontPanelSeam.h"

#include <QStringList>

// The stored names of all 45 element classes.
const QStringList& PanelElementClassNames();

// Makes every element class name known in the registry, registers the
// classes this build can create and installs TPanelDesign as the design
// factory (core/FrontPanelSeam.h). Calling it again changes nothing.
void registerFrontPanel(TClassRegistry<TFP_Element>& registry = PanelElementClasses());
