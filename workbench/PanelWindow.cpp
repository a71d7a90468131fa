/*
 * Holds the panel grid settings and the single front panel window pointer, null until set.
 */
#include "workbench/PanelWindow.h"

int GridSize = 16;
bool GridVisible = false;
TColor GridColour = 8421504;

namespace {

TFrontPanelWindow* g_frontPanelWindow = nullptr;

} // namespace

TFrontPanelWindow* FrontPanelWindow()
{
    return g_frontPanelWindow;
}

void SetFrontPanelWindow(TFrontPanelWindow* window)
{
    g_frontPanelWindow = window;
}
