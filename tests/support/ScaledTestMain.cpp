// The main of a test program for a scaled desktop: Qt draws every window at
// a device pixel ratio of 2 (unless QT_SCALE_FACTOR names another).

#include "tests/support/TestMain.h"

#include <QtGlobal>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    return RunTestMain(argc, argv);
}
