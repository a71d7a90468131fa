#pragma once
// The windows the program makes after its main window, each by the
// subsystem that owns it: the front panel window, the hardware connections
// dialog, the progress window, the frame dialog, the property window, and
// the editors the components call (correction table, hex editor, I2C
// program, pins and ports, manufacturer window). The program and the tests
// that walk its windows make the same ones.

#include "workbench/Program.h"

TProgramWindows ProgramWindows();
