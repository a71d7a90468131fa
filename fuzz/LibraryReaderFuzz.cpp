// libFuzzer target for the library reader: the input is a library file
// (.bib) as the library strip reads it at start and for every category
// (TBibo::ReadObjects: the 5-byte header, then the object list in library
// mode, a macro sample with its panel design). A read either succeeds or
// raises StreamError; anything else (a crash, a sanitizer report, another
// exception, a hang) is a fault. The samples read, all of them or those
// before the damage, are then laid out and painted as the strip shows them.
//
// Built with -DQX_FUZZ=ON and clang (see tools/fuzz). With the environment
// variable QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed
// inputs there and ends: the program's own library files, and a library of
// one fresh sample of every registered class.

#include "core/ProjectHeader.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "fuzz/FuzzSeeds.h"
#include "tools/make_library/LibraryContent.h"
#include "workbench/Bibo.h"

#include <QImage>

#include <cstdint>
#include <exception>

namespace {

void writeSeeds(const QString& folder)
{
    QString error;
    MakeLibrary(folder, &error);
    ForEveryClass([&folder](const QString& name, TPlatine& board) {
        try {
            ByteStream stream(true);
            StreamWriter w(stream);
            WriteProjectHeader(w);
            board.WriteObjects(stream, w, false, true);
            SaveSeed(folder, QStringLiteral("class-%1.bib").arg(name), stream.data());
        } catch (const std::exception&) {
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartReaderTarget("fuzz_library_reader", writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), true);
    TBibo strip;
    strip.resize(240, 600);
    try {
        strip.ReadObjects(stream);
    } catch (const StreamError&) {
        // What was read before the damage stays in the strip.
        strip.LayoutItems();
    }
    QImage shown(strip.size(), QImage::Format_RGB32);
    strip.render(&shown);
    return 0;
}
