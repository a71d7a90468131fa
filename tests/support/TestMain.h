#pragma once
// Runs the tests of the program headless with a QApplication, on a German
// desktop, with the program's rules of the wheel and the focus.

int RunTestMain(int argc, char** argv);
