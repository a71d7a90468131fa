// The main of the test programs (TestRun.cpp).

#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return RunTestMain(argc, argv);
}
