// make_library FOLDER: writes the component library files into FOLDER
// (the build calls it for QXE_BIBO beside the program).

#include "tools/make_library/LibraryContent.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Components measure their texts with the board's fonts when they
    // tell their bounds, so the fonts must be there (offscreen is enough).
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_library FOLDER\n");
        return 2;
    }
    RegisterProgramClasses();
    QString error;
    if (!MakeLibrary(args[1], &error)) {
        std::fprintf(stderr, "make_library: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
