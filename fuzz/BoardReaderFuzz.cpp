// libFuzzer target for the project reader's board part: the input is a
// project stream (a 5-byte header whose fourth byte is the format version,
// then the board's object list with its macros, as a file stream). A read
// either succeeds or raises StreamError; anything else (a crash, a sanitizer
// report, another exception, a hang) is a fault. A board that was read is
// written again, prepared and stepped, so the engine runs over whatever
// the reader accepts.
//
// Built with -DQX_FUZZ=ON and clang (see tools/fuzz). With the environment
// variable QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed
// inputs there and ends.

#include "components/Families.h"
#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "core/BT_Jump.h"
#include "core/Text.h"
#include "tests/core/EngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray kHeader = QByteArray("QXP", 3);

QByteArray project(TPlatine& board, int version)
{
    ByteStream stream(true);
    StreamWriter writer(stream);
    board.WriteObjects(stream, writer, false);
    return kHeader + char(version) + char(0) + stream.data();
}

void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    auto save = [&folder](const QString& name, const QByteArray& bytes) {
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    TPlatine empty;
    save(QStringLiteral("empty.prj"), project(empty, 41));

    TPlatine gates;
    auto& vcc = place<TBTVcc>(gates, 100, 100);
    auto& gate = place<TBTAnd>(gates, 400, 100);
    auto& inv = place<TBTInverter>(gates, 800, 100);
    connect(gates, vcc.Output(0), gate.Input(0));
    connect(gates, gate.Output(0), inv.Input(0));
    place<TBTJKFF>(gates, 100, 600);
    auto label = std::make_unique<TText>();
    label->SetText(QStringLiteral("Zähler"));
    gates.Insert(std::move(label));
    gates.PrintSettings.Remarks = {QStringLiteral("a"), QStringLiteral("b")};
    save(QStringLiteral("gates.prj"), project(gates, 41));

    TPlatine macros;
    auto& source = place<TBTVcc>(macros, 100, 100);
    TMakro& outer = addMacro(macros, 600, 100, [](TPlatine& one) {
        auto& p1 = place<TBTPin>(one, 100, 100);
        p1.SetLabel(QStringLiteral("IN"));
        place<TBTPin>(one, 100, 400);
        TMakro& inner = addMacro(one, 600, 100, [](TPlatine& two) {
            auto& q = place<TBTPin>(two, 100, 100);
            auto& i = place<TBTInverter>(two, 500, 100);
            connect(two, q.Input(0), i.Input(0));
            place<TBTJump>(two, 100, 500).SetName(QStringLiteral("J"));
            place<TBTJumpTarget>(two, 500, 500).SetName(QStringLiteral("J"));
        });
        inner.SetMacroName(QStringLiteral("INNER"));
        connect(one, p1.Input(0), inner.Input(0));
    });
    outer.SetMacroName(QStringLiteral("OUTER"));
    connect(macros, source.Output(0), outer.Input(0));
    save(QStringLiteral("macros.prj"), project(macros, 41));
    save(QStringLiteral("macros-v40.prj"), project(macros, 40));

    // Version 39: only segments and labels keep the same data in every version.
    TPlatine old;
    old.AddWire(QPoint(0, 0), QPoint(200, 0));
    old.Insert(std::make_unique<TText>());
    ByteStream memory;
    StreamWriter w(memory);
    old.WriteObjects(memory, w, false);
    save(QStringLiteral("v39.prj"), kHeader + char(39) + char(0) + memory.data());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_board_reader";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    // The program's classes only (the tests' own components are not fit
    // for damaged data).
    RegisterFamilies(BoardObjectClasses());
    const QString seeds = qEnvironmentVariable("QX_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int version = std::uint8_t(bytes[3]);
    ByteStream stream(bytes.mid(5), true);
    StreamReader reader(stream);
    TPlatine board;
    try {
        board.ReadObjects(stream, reader, version);
    } catch (const StreamError&) {
        if (board.ObjectCount() != 0)
            std::abort();  // a failed read must leave the board as it was
        return 0;
    }
    ByteStream out(true);
    StreamWriter writer(out);
    board.WriteObjects(out, writer, false);
    board.NormalizeAllWires();
    board.PrepareSimulation();
    for (int i = 0; i < 3; ++i)
        board.SimulationStep();
    board.StopAll();
    return 0;
}
