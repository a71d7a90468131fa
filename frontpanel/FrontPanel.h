#pragma once
// The front panel's registration: every element class the program has ever
// stored is known by name, and those this build holds can be created.

#include "core/FrontPanelSeam.h"

#include <QStringList>

// The stored names of all 45 element classes.
const QStringList& PanelElementClassNames();

// Makes every element class name known in the registry and registers the
// classes this build can create.
void registerFrontPanel(TClassRegistry<TFP_Element>& registry = PanelElementClasses());
