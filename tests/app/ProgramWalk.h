#pragma once
// The walk over every window of the program as the user reaches it: the
// program started as it starts (its main window with the windows it makes
// after it, the editors it installs), in one language; every command of the
// main window's and the panel window's menus and tool bars; every command
// of the popup menus on a board object, a panel element and a selection;
// every class's properties dialog; and, through WindowTour, every window
// each of these opens and every window those open through their buttons.

#include "tests/app/DialogWalk.h"
#include "tests/workbench/WorkbenchFixture.h"

#include <QStringList>

class ProgramWalk : public WorkbenchTest {
protected:
    static void SetUpTestSuite();

    // Starts the program in `language` (0 German, 1 English, 2 French),
    // goes everywhere with `tour` watching, and closes the program. Message
    // boxes are real ones while it walks, answered by Cancel.
    void walk(int language, WindowTour& tour);

    // The commands and classes gone through.
    QStringList steps;
};
