/*
 * Holds the program-wide pointer to the front panel window, which it does not own.
 */
#include "core/PanelWindow.h"

bool SetListLoading = false;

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
