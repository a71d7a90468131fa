// libFuzzer target for the macro reader: the input is a macro file (.mak)
// as "Makro importieren" and the macro library read it
// (TProjectReader::ReadMacro: the header, the inner board's object list,
// its panel design's decorations and the window part, into a new macro on
// a board). A read either succeeds or raises StreamError; anything else
// (a crash, a sanitizer report, another exception, a hang) is a fault. A
// macro that was read takes its pins from its inner board as the program
// does, and the board holding it is run for a few steps (a start or step
// that raises a std::exception is no fault: the program shows it and stops).
//
// Built with -DQX_FUZZ=ON and clang (see tools/fuzz). With the environment
// variable QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed
// inputs there and ends: a macro of one fresh object of every registered
// class beside a macro pin component.

#include "core/CoreClasses.h"
#include "core/FrontPanelSeam.h"
#include "core/Makro.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "fuzz/FuzzSeeds.h"


#include <cstdint>
#include <exception>

namespace {

void writeSeeds(const QString& folder)
{
    ForEveryClass([&folder](const QString& name, TPlatine& board) {
        auto pin = std::make_unique<TBTPin>();
        pin->X = 100;
        pin->Y = 2000;
        pin->SetLabel(QStringLiteral("IN"));
        pin->LayoutPins();
        board.Insert(std::move(pin));
        try {
            const std::unique_ptr<TDesign> design = CreateDesign();
            const TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
            SaveSeed(folder, QStringLiteral("class-%1.mak").arg(name),
                     WriteProjectStream({board, *design, record}));
        } catch (const std::exception&) {
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartReaderTarget("fuzz_macro_reader", writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TPlatine board;
    board.SetBoardName(QStringLiteral("MAIN"));
    TMakro* macro = nullptr;
    try {
        macro = &TProjectReader::ReadMacro(bytes, QStringLiteral("fuzz.mak"), board);
    } catch (const StreamError&) {
        return 0;
    }
    // The pins follow the inner board's pin components.
    const TPlatine& inner = *macro->InnerBoard();
    const int pins = inner.CountMacroPins();
    macro->SetPinCount(pins);
    for (int j = 1; j <= pins; ++j)
        macro->SetPinName(j, inner.GetMacroPinLabel(j));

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
