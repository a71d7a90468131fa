// libFuzzer target for the project reader: the input is a whole project
// stream (the 5-byte header whose fourth byte is the format version, the
// board's object list with its macros, their panel designs and the
// elements of bound components, print settings, the root design's
// decorations block and the front panel window's record), read
// as TProjectReader reads a project file. A read either succeeds or raises
// StreamError; anything else (a crash, a sanitizer report, another
// exception, a hang) is a fault. A project that was read is written again
// and must read back. (Not always to the same bytes: loading normalises the
// wires of every macro's inner board, and that marks junctions before it
// splits segments, so a second load may add junction marks.) Then its
// board is prepared and stepped, so the engine runs over whatever the
// reader accepts; a start or step that raises a std::exception (the
// program shows it as a message and stops the run) is no fault.
//
// Built with -DQX_FUZZ=ON and clang (see tools/fuzz). With the environment
// variable QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed
// inputs there and ends: a project of one fresh object of every registered
// class, and projects built here; fuzz/corpus holds those that stop inside
// each part of a project.

#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "core/BT_Jump.h"
#include "core/CoreClasses.h"
#include "core/FrontPanelSeam.h"
#include "core/ProjectFile.h"
#include "core/Text.h"
#include "fuzz/FuzzSeeds.h"
#include "tests/core/EngineTestSupport.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <exception>

namespace {

QByteArray project(TPlatine& board, int version = kCurrentFileVersion)
{
    std::unique_ptr<TDesign> design = CreateDesign();
    TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    record.Pages << PanelPageName(2);
    record.HelpFile = QStringLiteral("hilfe.pdf");
    QByteArray bytes = WriteProjectStream({board, *design, record});
    bytes[3] = char(version);
    return bytes;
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
    save(QStringLiteral("empty.prj"), project(empty));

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
    save(QStringLiteral("gates.prj"), project(gates));

    TPlatine macros;
    auto& source = place<TBTVcc>(macros, 100, 100);
    TMakro& outer = AddMacro(macros, 600, 100, [](TPlatine& one) {
        auto& p1 = place<TBTPin>(one, 100, 100);
        p1.SetLabel(QStringLiteral("IN"));
        place<TBTPin>(one, 100, 400);
        TMakro& inner = AddMacro(one, 600, 100, [](TPlatine& two) {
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
    const QByteArray whole = project(macros);
    save(QStringLiteral("project.prj"), whole);
    save(QStringLiteral("macros-v40.prj"), project(macros, 40));

    // The same project stopping in the middle of each of its parts.
    ByteStream parts(true);
    StreamWriter w(parts);
    macros.WriteObjects(parts, w, false);
    const qint64 board = parts.size();
    CreateDesign()->SaveDecorations(w);
    const qint64 decorations = parts.size() - board;
    const qint64 window = whole.size() - kProjectHeaderSize - board - decorations;
    const qint64 boardAt = kProjectHeaderSize;
    const qint64 decorationsAt = boardAt + board;
    const qint64 windowAt = decorationsAt + decorations;
    save(QStringLiteral("project-stops-in-header.prj"), whole.left(kProjectHeaderSize / 2 + 1));
    save(QStringLiteral("project-stops-in-board.prj"), whole.left(boardAt + board / 2));
    save(QStringLiteral("project-stops-in-decorations.prj"), whole.left(decorationsAt + decorations / 2));
    save(QStringLiteral("project-stops-in-window.prj"), whole.left(windowAt + window / 2));

    // Version 39: only segments and labels keep the same data in every
    // version, and the decorations end after their count.
    TPlatine old;
    old.AddWire(QPoint(0, 0), QPoint(200, 0));
    old.Insert(std::make_unique<TText>());
    ByteStream memory;
    StreamWriter m(memory);
    old.WriteObjects(memory, m, false);
    m.writeInteger(0);
    TPanelWindowRecord().Write(m);
    save(QStringLiteral("v39.prj"), QByteArray("QXP", 3) + char(39) + char(0) + memory.data());

    // One project per class, holding a fresh object of it.
    ForEveryClass([&save](const QString& name, TPlatine& board) {
        try {
            save(QStringLiteral("class-%1.prj").arg(name), project(board));
        } catch (const std::exception&) {
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartReaderTarget("fuzz_board_reader", writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TProjectReader reader;
    TProjectContents read;
    try {
        read = reader.Read(bytes);
    } catch (const StreamError&) {
        return 0;
    }
    // What was read writes a project that reads.
    try {
        reader.Read(WriteProjectStream({*read.Board, *read.Design, read.Window}));
    } catch (const StreamError&) {
        std::abort();
    }

    // The run as the program runs it: a start that fails (a device or
    // server that does not answer, a setting out of range) and a step that
    // faults (a floating-point fault, a damaged record met while running)
    // raise a std::exception, which the program shows as a message before
    // it stops the board; so do they here, and end the run the same way.
    TPlatine& board = *read.Board;
    board.NormalizeAllWires();
    try {
        board.PrepareSimulation();
        for (int i = 0; i < 3; ++i)
            board.SimulationStep();
    } catch (const std::exception&) {
    }
    try {
        board.StopAll();
    } catch (const std::exception&) {
    }
    return 0;
}
