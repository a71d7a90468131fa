// example_projects <folder>: writes the example projects that the
// Examples command offers into <folder>/Beispiele, <folder>/Examples and
// <folder>/Exemples, each in its folder's language (app/examples). The
// build runs it, so the examples lie beside the program.

#include "app/examples/Examples.h"
#include "app/Families.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // The panel elements are widgets; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: example_projects <folder>\n");
        return 2;
    }
    RegisterProgramClasses();

    for (int language = 0; language < 3; ++language) {
        const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(kExampleFolders[language]);
        QDir().mkpath(folder);
        for (const ExampleProject& example : ExampleProjects()) {
            ExampleBuilder builder{ExampleLanguage(language)};
            example.Build(builder);
            const QString file = folder + QLatin1Char('/') + QString::fromUtf8(example.FileName[language]);
            if (!builder.Save(file)) {
                std::fprintf(stderr, "example_projects: %s not written\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
