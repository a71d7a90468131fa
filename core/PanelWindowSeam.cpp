/*
 * Defines the panel designer's grid settings with their starting values.
 */
#include "core/PanelWindowSeam.h"

int GridSize = 16;
bool GridVisible = false;
TColor GridColour = 8421504;
