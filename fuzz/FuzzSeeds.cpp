#include "fuzz/FuzzSeeds.h"

#include "app/Families.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>

void ForEveryClass(const std::function<void(const QString& className, TPlatine& board)>& write)
{
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(name);
        if (!object)
            continue;
        if (auto* component = dynamic_cast<TIOBauteil*>(object.get()))
            component->LayoutPins();
        TPlatine board;
        board.InsertObject(std::move(object));
        write(name, board);
    }
}

void SaveSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void StartReaderTarget(const char* program, const std::function<void(const QString& folder)>& writeSeeds)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt Multimedia through its FFmpeg backend, as the program uses it: the
    // GStreamer backend crashes in a media player's constructor when the
    // GStreamer plugins are not installed.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    static int argc = 1;
    static QByteArray name;
    static char* argv[] = {nullptr, nullptr};
    name = program;
    argv[0] = name.data();
    new QApplication(argc, argv);
    // The program's folder, as the program knows it: the files a run writes
    // beside the program (Data/) land beside the fuzz target, never in the
    // folder it was started from.
    ExeFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    RegisterProgramClasses();
    const QString seeds = qEnvironmentVariable("QX_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
}
