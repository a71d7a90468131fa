// The byte file reader and writer: transfers at clock edges, resets, name
// resolution, the Data folder and reporting of failures.

#include "components/misc/BT_FileBytes.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"
#include "tests/workbench/StepMessages.h"
#include "workbench/RunController.h"
#include "workbench/Services.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Drives the byte file reader and writer with real files in a temporary program folder, first
// alone on a ComponentBench, then on a board under a TRunController. Each fixture's cycle() makes
// one clock period out of two Steps, because both components sample /RST at one edge and move a
// byte at the other, with the two edges swapped between reader and writer. A test sets the file
// name and the idle clock level before Start, then cycles and compares pins, file content and
// messages.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    // The marker keeps an absent file apart from an empty one, which the reset test of the writer
    // relies on.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folder first, so path must contain a '/'. A failed open ends only this
// helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The reader's byte on D0..D7 (outputs 8..1).
int dataByte(const ComponentBench& bench)
{
    int byte = 0;
    // D0 sits on output 8 and D7 on output 1, so 0xA5 (bits 7, 5, 2 and 0) means outputs 1, 3, 6
    // and 8 are high.
    for (int bit = 0; bit < 8; ++bit)
        byte |= bench.OutputHigh(8 - bit) << bit;
    return byte;
}

class FileRead : public ::testing::Test {
protected:
    // Members are built in this order: the reader's default name already points into this folder
    // before any run, and the bench refers to the reader.
    TempExeFolder exe;
    TBTFileRead reader;
    ComponentBench bench{reader};

    // One full clock cycle: rising edge (samples /RST), then falling edge.
    void cycle(bool reset = true)
    {
        // /RST is active low and must be in place before the step that carries the rising edge, or
        // that edge samples the old level.
        bench.SetInputBool(1, reset);
        bench.SetInputBool(0, true);
        bench.Step();
        bench.SetInputBool(0, false);
        bench.Step();
    }
};

TEST_F(FileRead, GivesEachByteAtAFallingEdgeThenEndOfFile)
{
    EXPECT_EQ(reader.FileName, exe.file(QStringLiteral("Data/Bytes.txt")));
    writeFile(reader.FileName, QByteArray("\xA5\x01", 2));
    // Low before Start, so that the first half of cycle() is a real rising edge.
    bench.SetInputBool(0, false);
    bench.Start();
    cycle();
    EXPECT_TRUE(bench.OutputHigh(0));
    EXPECT_EQ(dataByte(bench), 0xA5);
    cycle();
    // /EOF stays high along with the last byte; it goes low only at the next falling edge, which
    // finds nothing left to read.
    EXPECT_TRUE(bench.OutputHigh(0));
    EXPECT_EQ(dataByte(bench), 0x01);
    for (int i = 0; i < 2; ++i) {
        cycle();
        EXPECT_FALSE(bench.OutputHigh(0));
        EXPECT_EQ(dataByte(bench), 0);
    }
    // Clock held high: no edge, nothing changes.
    bench.SetInputBool(0, true);
    // The last cycle left the clock low, so the first of these steps still carries a rising edge;
    // that samples /RST but moves no byte.
    bench.Step(3);
    EXPECT_EQ(reader.Position(), 2);
}

TEST_F(FileRead, ResetSeenAtARisingEdgeRestartsAtTheFirstByte)
{
    writeFile(reader.FileName, "xyz");
    bench.SetInputBool(0, false);
    bench.Start();
    cycle();
    cycle();
    EXPECT_EQ(dataByte(bench), 'y');
    cycle(false);  // reset: outputs cleared, nothing read, /EOF still updated
    EXPECT_EQ(dataByte(bench), 0);
    EXPECT_TRUE(bench.OutputHigh(0));
    // Two bytes had been read, so the position went from 2 back to 0.
    EXPECT_EQ(reader.Position(), 0);
    cycle(false);
    EXPECT_EQ(reader.Position(), 0);
    // Reset is released at this cycle's rising edge, and its falling edge already delivers the
    // first byte.
    cycle();
    EXPECT_EQ(dataByte(bench), 'x');
}

TEST_F(FileRead, AStoredWindowsNameFindsTheDataFileBesideTheProgram)
{
    writeFile(exe.file(QStringLiteral("Data/bytes.txt")), "Q");
    // Neither the drive and folder nor the letter case match the disk; only the Data folder and
    // the file name lead to the file.
    reader.FileName = QStringLiteral("C:\\Proj\\DATA\\BYTES.TXT");
    bench.SetInputBool(0, false);
    bench.Start();
    cycle();
    EXPECT_EQ(dataByte(bench), 'Q');
    EXPECT_EQ(reader.FileName, exe.file(QStringLiteral("Data/bytes.txt")));
}

// A missing file behaves like one of length zero: /EOF is low after the first cycle and the data
// pins stay low.
TEST_F(FileRead, AMissingFileReadsAsEmptyWithoutAMessage)
{
    RecordingMessages messages;
    reader.FileName = exe.file(QStringLiteral("none.bin"));
    bench.SetInputBool(0, false);
    bench.Start();
    cycle();
    EXPECT_FALSE(bench.OutputHigh(0));
    EXPECT_EQ(dataByte(bench), 0);
    EXPECT_TRUE(messages.entries().empty());
}

// Inputs 0..7 are D0..D7, 8 is the clock and 9 is /RST. The writer samples reset at the fall and
// takes the byte at the rise, the reverse of the reader.
class FileWrite : public ::testing::Test {
protected:
    TempExeFolder exe;
    TBTFileWrite writer;
    ComponentBench bench{writer};

    // One full clock cycle: falling edge (samples /RST), then rising edge
    // with the byte on D0..D7.
    void cycle(int byte, bool reset = true)
    {
        // The data is set before either edge, so it is stable when the rise takes it; 0x41, for
        // example, sets inputs 0 and 6.
        for (int bit = 0; bit < 8; ++bit)
            bench.SetInputBool(bit, (byte >> bit) & 1);
        bench.SetInputBool(9, reset);
        bench.SetInputBool(8, false);
        bench.Step();
        bench.SetInputBool(8, true);
        bench.Step();
    }
};

TEST_F(FileWrite, AppendsAtRisingEdgesInTheCreatedDataFolder)
{
    // Default "DATA\BYTES.TXT": no such folder here, so Data/ beside the
    // program, which is created.
    bench.SetInputBool(8, true);
    bench.Start();
    cycle(0x41);
    cycle(0x80);
    const QString path = exe.file(QStringLiteral("Data/BYTES.TXT"));
    EXPECT_EQ(writer.FileName, path);
    // Read while the run is still going: each byte must be in the file without waiting for Stop.
    // 0x80 shows that the top bit survives.
    EXPECT_EQ(readAll(path), QByteArray("A\x80"));
}

TEST_F(FileWrite, ResetSeenAtAFallingEdgeEmptiesTheFileAndHoldsWriting)
{
    const QString path = exe.file(QStringLiteral("out.bin"));
    writeFile(path, "old");
    writer.FileName = path;
    bench.SetInputBool(8, true);
    bench.Start();
    cycle('a');
    // A run appends to what the file already holds; starting does not empty it.
    EXPECT_EQ(readAll(path), QByteArray("olda"));
    cycle('b', false);
    cycle('c', false);
    // 'b' and 'c' had their rising edges under reset and are dropped. The file still exists,
    // otherwise readAll would give its marker.
    EXPECT_EQ(readAll(path), QByteArray());
    cycle('d');
    EXPECT_EQ(readAll(path), QByteArray("d"));
}

TEST_F(FileWrite, AFileThatCannotBeWrittenIsReportedOncePerRun)
{
    RecordingMessages messages;
    // Writing dir/x is just a way to create the folder dir, which cannot be opened as a file.
    writeFile(exe.file(QStringLiteral("dir/x")), "");
    writer.FileName = exe.file(QStringLiteral("dir"));  // a folder
    for (int run = 1; run <= 2; ++run) {
        bench.SetInputBool(8, true);
        bench.Start();
        cycle(1);
        cycle(2);
        bench.Stop();
        // The report is posted, not shown at once, so it has to be delivered before counting.
        showPostedMessages();
        // Two failed bytes give one message, and the next Start allows one more: 1 after the first
        // run, 2 after the second.
        EXPECT_EQ(messages.entries().size(), size_t(run));
    }
}

// The message is shown from the event loop after the step, once; the run
// goes on whatever floating-point flags the message box leaves.
TEST(FileWriteRun, AFileThatCannotBeWrittenLetsTheRunGoOn)
{
    TempExeFolder exe;
    registerEngineClasses();
    TPlatine board;
    board.RootBoard = &board;
    auto& clock = place<TTestConst>(board, 200, 200);
    auto& reset = place<TTestConst>(board, 200, 400);
    auto& writer = place<TBTFileWrite>(board, 500, 300);
    writeFile(exe.file(QStringLiteral("dir/x")), "");
    writer.FileName = exe.file(QStringLiteral("dir"));  // a folder
    connect(board, clock.Output(0), writer.Input(8));
    connect(board, reset.Output(0), writer.Input(9));
    TServiceList services;
    TRunController run([&] { return &board; }, services);
    FlagLeavingMessages messages(run.Loop());

    ASSERT_TRUE(run.Start(true));
    // Holds /RST high; left low, it would keep the writer from trying to write.
    reset.SetOutputValue(0, 5);
    // Each level lasts a whole batch, giving three rising edges, so a message per failed byte
    // would show up as more than one.
    for (const Extended level : {0.0L, 5.0L, 0.0L, 5.0L, 0.0L, 5.0L}) {
        clock.SetOutputValue(0, level);
        run.Loop().FastBatch();
        showPostedMessages();
    }
    // Fatal on mismatch, because the next check indexes the first text.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QDir::toNativeSeparators(writer.FileName)))
        << messages.Texts[0].toStdString();
    EXPECT_EQ(messages.InsideStep, 0);
    EXPECT_FALSE(run.Loop().Faulted());
    // A lower bound, since the run's own timer may add batches while the event loop shows
    // messages.
    EXPECT_GE(run.Loop().StepsDone(), 6u * TRunLoop::kStepsPerBatch);
    EXPECT_TRUE(run.Loop().FastTimerActive());
    run.Stop();
}

// An open clock input reads high from the start of a run: no edge, no byte,
// however often the run starts.
TEST(FileWriteRun, AnUnwiredClockWritesNothingAtAnyStart)
{
    TempExeFolder exe;
    registerEngineClasses();
    TPlatine board;
    board.RootBoard = &board;
    place<TBTFileWrite>(board, 500, 300);
    TServiceList services;
    TRunController run([&] { return &board; }, services);
    // The second start catches a clock level carried over from the first run, which could look
    // like an edge.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(run.Start(true));
        run.Loop().FastBatch();
        run.Stop();
    }
    // The first byte would have created this file, as the default name leads here.
    EXPECT_FALSE(QFile::exists(exe.file(QStringLiteral("Data/BYTES.TXT"))));
}

TEST(FileBytes, PinsHintStreamAndDialog)
{
    TBTFileRead reader;
    TBTFileWrite writer;
    EXPECT_EQ(reader.Output(0).Name(), QStringLiteral("/EOF"));
    EXPECT_EQ(reader.Output(8).Name(), QStringLiteral("D0"));
    EXPECT_EQ(writer.Input(9).Name(), QStringLiteral("/RST"));
    writer.FileName = QStringLiteral("C:\\A\\b.dat");
    EXPECT_TRUE(writer.GetHint().endsWith(QStringLiteral("\rb.dat")));

    TBTFileWrite fresh;
    // The fresh writer starts with the default name, so equality shows that the name came from the
    // stream.
    ComponentBench::Read(fresh, ComponentBench::Write(writer), 40);
    EXPECT_EQ(fresh.FileName, writer.FileName);

    ScriptedPresenter presenter;
    // The presenter stands in for the user: it fills the first row, and the OK result then stores
    // it in the reader.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = QStringLiteral("/tmp/n.bin"); };
    EXPECT_EQ(reader.EditProperties(), mrOk);
    EXPECT_EQ(presenter.rows.front(), QStringLiteral("Datei [*.*]"));
    EXPECT_EQ(reader.FileName, QStringLiteral("/tmp/n.bin"));
    EXPECT_EQ(reader.DataFiles(), QStringList{reader.FileName});
}

} // namespace
