// The sampler: recording, playback, the sample file and its .smp copies.

#include "components/analog/BT_Sampler.h"
#include "core/Clock.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/SystemErrors.h"
#include "core/ReadContext.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

// Runs a sampler on a test bench with a clock that moves only when told to, and checks what
// reaches its outputs, its own sample file and the .smp copy. Every recorded value names its
// sample and channel, so a record can be recognised in the file's bytes and again at the outputs
// during playback. A recording test starts the bench, raises both control inputs, steps once per
// period, then lowers "RUN" so the recording ends and the copy is written; playback raises "RUN"
// again with "P/R" low. Messages are posted, so they are shown before being counted. The later
// tests need no clock: pins, stream data, hint and property dialog.
constexpr int kRun = 0;
// Channel inputs follow this pin, so channel c is fed at pin kPlayRecord + c.
constexpr int kPlayRecord = 1;
// make() gives the sampler this same period, so one clock advance of kPeriodMs makes exactly one
// sample due.
constexpr int kPeriodMs = 100;

// The value channel c (1..3) gets at sample k: exact as a single.
Extended valueAt(int k, int c)
{
    // Quarters are exact in binary, so the tests compare without a tolerance. Even the largest
    // value used here, 10925.75 in the full disk test, fits a 4-byte float without rounding.
    return k + c * 0.25L;
}

// Builds the bytes a sample file should hold: each value as a 4-byte little-endian float, whatever
// the byte order of the machine. Three values make one 12-byte record of the fixture's sampler.
QByteArray singles(std::initializer_list<float> values)
{
    QByteArray data;
    for (float v : values) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        data.append(bytes, 4);
    }
    return data;
}

class Sampler : public ::testing::Test {
protected:
    TempExeFolder exe;
    ManualClock clock;
    // Declared after the clock it installs, and before the sampler, so the sampler is built and
    // destroyed while the manual clock is in force.
    ScopedClock scoped{clock};
    RecordingMessages messages;
    std::unique_ptr<TBTSampler> sampler = make();
    // The bench works on *sampler, so it is declared after it. Members are destroyed in reverse
    // order, which takes the bench away first.
    std::unique_ptr<ComponentBench> bench = std::make_unique<ComponentBench>(*sampler);

    static std::unique_ptr<TBTSampler> make()
    {
        auto s = std::make_unique<TBTSampler>();
        // Three channels of 4 bytes give the 12-byte records behind all file sizes expected below.
        s->SetChannelCount(3);
        s->SetPeriodMs(kPeriodMs);
        return s;
    }
    void set(bool run, bool record)
    {
        bench->SetInputBool(kRun, run);
        bench->SetInputBool(kPlayRecord, record);
    }
    void feed(int k)
    {
        for (int c = 1; c <= 3; ++c)
            bench->SetInput(kPlayRecord + c, valueAt(k, c));
    }
    Extended channel(int c) const { return bench->Output(sampler->ChannelOutput(c)); }
    bool playing() const { return bench->OutputHigh(sampler->PlayOutput()); }
    bool recording() const { return bench->OutputHigh(sampler->RecordOutput()); }
    // Starts a run and records `count` samples one period apart; "RUN" stays
    // high.
    void record(int count)
    {
        // Starts a new run each time, so a test that wants a second recording in the same run
        // raises the inputs with set() instead.
        bench->Start();
        set(true, true);
        for (int k = 1; k <= count; ++k) {
            // The first sample is taken in the step that sees "RUN" high, without waiting a
            // period. Ten samples therefore take nine advances, 900 ms.
            if (k > 1)
                clock.advanceMilliseconds(kPeriodMs);
            feed(k);
            bench->Step();
        }
    }
    // Only "RUN" falls. The step is needed for the sampler to see it; after that step "REC" is low
    // and the .smp copy, if one is wanted, has been written.
    void endRecording()
    {
        set(false, true);
        bench->Step();
    }
    QByteArray sampleFile() const { return readTestFile(sampler->SampleFilePath()); }
    // "RUN" high with "P/R" low: the first record is played at once.
    void startPlayback()
    {
        set(true, false);
        bench->Step();
    }
    // The next period's step.
    void nextSample()
    {
        // The clock moves before the step, since a step with no time passed finds no sample due.
        clock.advanceMilliseconds(kPeriodMs);
        bench->Step();
    }
};

TEST_F(Sampler, RecordsFourByteSinglesChannelOneFirst)
{
    EXPECT_TRUE(sampler->SampleFilePath().isEmpty());  // made on first use
    record(10);
    EXPECT_TRUE(recording());
    EXPECT_FALSE(playing());
    // While recording the outputs follow the inputs at every step, samples
    // or not.
    bench->SetInput(kPlayRecord + 2, 42);
    // 99 ms after the tenth sample the next one is not due. The step must pass the 42 through to
    // the output without adding a record to the file.
    clock.advanceMilliseconds(kPeriodMs - 1);
    bench->Step();
    EXPECT_EQ(channel(2), 42);
    EXPECT_EQ(channel(1), valueAt(10, 1));
    endRecording();
    EXPECT_FALSE(recording());
    const QByteArray data = sampleFile();
    // 10 records of 3 channels with 4 bytes each. Had the 42 been recorded too, the size would be
    // 132.
    ASSERT_EQ(data.size(), 120);
    // Sample 1 gives 1 + 0.25, 1 + 0.5 and 1 + 0.75, channel one first.
    EXPECT_EQ(data.left(12), singles({1.25f, 1.5f, 1.75f}));
    EXPECT_EQ(data.right(12), singles({10.25f, 10.5f, 10.75f}));
    showPostedMessages();
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_TRUE(QFileInfo(sampler->SampleFilePath()).fileName().startsWith(QStringLiteral("SMP")));
}

TEST_F(Sampler, LoopPlaybackRepeatsWithOnePeriodWithoutNewValues)
{
    record(10);
    endRecording();
    feed(99);  // the inputs no longer reach the outputs
    startPlayback();
    EXPECT_TRUE(playing());
    EXPECT_FALSE(recording());
    EXPECT_EQ(channel(1), valueAt(1, 1));
    EXPECT_EQ(channel(3), valueAt(1, 3));
    bench->Step();  // not due: nothing changes
    EXPECT_EQ(channel(2), valueAt(1, 2));
    // Starts at 2 because startPlayback() has already played record 1.
    for (int k = 2; k <= 10; ++k) {
        nextSample();
        EXPECT_EQ(channel(2), valueAt(k, 2)) << k;
    }
    nextSample();  // the end of the file: the outputs keep their values
    EXPECT_EQ(channel(1), valueAt(10, 1));
    EXPECT_TRUE(playing());
    // Ten records loop in eleven periods: the step that meets the end of the file plays nothing
    // new, and the one after it begins again with record 1.
    nextSample();
    EXPECT_EQ(channel(1), valueAt(1, 1));
    EXPECT_EQ(channel(3), valueAt(1, 3));
}

TEST_F(Sampler, WithoutLoopPlayEndsAfterTheLastSample)
{
    // A new sampler loops, as the test before relies on, so this has to be switched off.
    sampler->SetLoopPlayback(false);
    record(10);
    endRecording();
    startPlayback();
    for (int k = 2; k <= 10; ++k)
        nextSample();
    // The tenth record is at the outputs, but the end of the file is only noticed when the next
    // sample is due. Until then "PLY" stays high.
    EXPECT_TRUE(playing());
    EXPECT_EQ(channel(1), valueAt(10, 1));
    nextSample();
    EXPECT_FALSE(playing());
    EXPECT_FALSE(recording());
    // Idle again: the outputs follow the inputs.
    feed(5);
    bench->Step();
    EXPECT_EQ(channel(3), valueAt(5, 3));
}

TEST_F(Sampler, PlayingBeforeAnyRecordingFindsAnEmptyFile)
{
    sampler->SetLoopPlayback(false);
    bench->Start();
    startPlayback();
    // With nothing to play and no loop, playback is over within its first step. It reports nothing
    // and creates no sample file.
    EXPECT_FALSE(playing());
    showPostedMessages();
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_TRUE(sampler->SampleFilePath().isEmpty());
}

TEST_F(Sampler, RecordToFileCopiesTheRecordingByteForByte)
{
    const QString smp = exe.file(QStringLiteral("probe.smp"));
    sampler->SetRecordToFile(true);
    sampler->SetFileName(smp);
    record(10);
    endRecording();
    EXPECT_EQ(readTestFile(smp).size(), 120);
    EXPECT_EQ(readTestFile(smp), sampleFile());
    // The .smp file counts as a data file of the component only while recording to file is on; the
    // name itself stays set.
    EXPECT_EQ(sampler->DataFiles(), QStringList{smp});
    sampler->SetRecordToFile(false);
    EXPECT_TRUE(sampler->DataFiles().isEmpty());
}

TEST_F(Sampler, RunStoppedDuringARecordingStillWritesTheSmpFile)
{
    ASSERT_TRUE(QDir().mkpath(exe.file(QStringLiteral("Data"))));
    sampler->SetRecordToFile(true);  // default name: DATA\SAMPLE.SMP beside the program
    record(4);
    // "RUN" is still high here, so stopping the bench alone has to end the recording and write the
    // copy.
    bench->Stop();
    EXPECT_FALSE(recording());
    EXPECT_EQ(readTestFile(exe.file(QStringLiteral("Data/SAMPLE.SMP"))).size(), 4 * 12);
    showPostedMessages();
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(Sampler, PlaybackStartsFromTheSmpFile)
{
    // 26 bytes: two whole records of three values, then two bytes that are too few for another
    // value.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/take.smp")),
                              singles({1, 2, 3, 4, 5, 6}) + QByteArray("\x01\x02", 2)));
    sampler->SetRecordToFile(true);
    sampler->SetLoopPlayback(false);
    // The stored folder is not used. The file is looked up by its name in the Data folder beside
    // the program, and TAKE.SMP matches take.smp despite the different case.
    sampler->SetFileName(QStringLiteral("C:\\elsewhere\\TAKE.SMP"));  // found in Data
    bench->Start();
    startPlayback();
    // Starting playback has changed FileName() to the file that was found. Canonical paths are
    // compared so that the spelling of the path does not matter.
    EXPECT_EQ(QFileInfo(sampler->FileName()).canonicalFilePath(),
              QFileInfo(exe.file(QStringLiteral("Data/take.smp"))).canonicalFilePath());
    EXPECT_EQ(channel(1), 1);
    EXPECT_EQ(channel(3), 3);
    nextSample();
    // The second record is 4, 5, 6, so channel two shows 5.
    EXPECT_EQ(channel(2), 5);
    nextSample();  // two bytes are no value: the end
    EXPECT_FALSE(playing());
    EXPECT_EQ(channel(3), 6);
}

TEST_F(Sampler, FailedCopiesAreReportedOnceAndTheRunGoesOn)
{
    sampler->SetRecordToFile(true);
    // The folder does not exist, so every copy to this name fails while the sampler's own file is
    // still recorded.
    sampler->SetFileName(exe.file(QStringLiteral("missing/folder/x.smp")));
    record(2);
    endRecording();
    showPostedMessages();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.texts().front().contains(QStringLiteral("x.smp")));
    // Recording again in the same run fails again, silently.
    set(true, true);
    // A new recording takes its first sample at once, so this single step without a clock advance
    // records one. The inputs still hold the values of sample 2.
    bench->Step();
    endRecording();
    showPostedMessages();
    EXPECT_EQ(messages.entries().size(), 1u);
    // Playing from the missing file plays the last recording.
    startPlayback();
    showPostedMessages();
    EXPECT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(playing());
    // Tells the two recordings apart: the first began with sample 1, the second holds only the
    // values of sample 2.
    EXPECT_EQ(channel(1), valueAt(2, 1));
    bench->Stop();

    // The next run reports again.
    bench->Start();
    startPlayback();
    showPostedMessages();
    // One message more than before: the limit of one report holds per run, and a failed read for
    // playback counts as well as a failed copy.
    EXPECT_EQ(messages.entries().size(), 2u);
}

TEST_F(Sampler, AFullDiskLosesWholeRecordsTheRecordingGoesOnAndKeepsTheSmpFile)
{
    // The message is compared with English text further down.
    const ScopedLanguage english(1);
    const QString smp = exe.file(QStringLiteral("take.smp"));
    ASSERT_TRUE(writeTestFile(smp, "the take before"));
    sampler->SetRecordToFile(true);
    sampler->SetFileName(smp);
    // What one buffer holds: whole records of 12 bytes.
    constexpr int kPerBuffer = 65536 / 12;
    // Held by pointer so that the disk can get its space back in the middle of the recording.
    auto disk = std::make_unique<FullDisk>(0);
    // 65536 / 12 is 5461 whole records, 65532 bytes. Record 5462 no longer fits, so the buffer has
    // to be written out, which fails and loses records 1 to 5461. Record 5462 itself starts the
    // next buffer and survives.
    record(kPerBuffer + 1);  // the first buffer meets the full disk
    EXPECT_EQ(sampleFile().size(), 0);
    disk.reset();  // space again
    // Records 5463 to 10925. With record 5462 that makes 5464, three more than a buffer holds, so
    // one full buffer is written during the recording and the rest at its end.
    for (int k = kPerBuffer + 2; k <= 2 * kPerBuffer + 3; ++k) {
        feed(k);
        nextSample();
    }
    EXPECT_TRUE(recording());
    endRecording();
    // Every record written since space returned, each whole.
    const QByteArray data = sampleFile();
    // 5464 records, 65568 bytes. A record cut in two at the failed write would break this size or
    // shift the values checked next.
    ASSERT_EQ(data.size(), (kPerBuffer + 3) * 12);
    EXPECT_EQ(data.left(12), singles({float(valueAt(kPerBuffer + 1, 1)), float(valueAt(kPerBuffer + 1, 2)),
                                      float(valueAt(kPerBuffer + 1, 3))}));
    EXPECT_EQ(data.right(12), singles({float(valueAt(2 * kPerBuffer + 3, 1)), float(valueAt(2 * kPerBuffer + 3, 2)),
                                       float(valueAt(2 * kPerBuffer + 3, 3))}));
    // The cut recording does not replace the take before.
    EXPECT_EQ(readTestFile(smp), QByteArray("the take before"));
    showPostedMessages();
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.texts().constFirst();
    // The loss is given in samples, here 5461, together with the system's own text for a full disk
    // and the name of the file that was left alone.
    for (const QString& part : {QStringLiteral("%1 samples cannot be written").arg(kPerBuffer),
                                QStringLiteral("are lost"), SystemErrorText(ENOSPC),
                                QStringLiteral("Recording goes on as soon as the file can be written again"),
                                QStringLiteral("does not replace the file \"%1\"").arg(QDir::toNativeSeparators(smp))})
        EXPECT_TRUE(text.contains(part)) << text.toStdString();

    // The next recording, whole, replaces it.
    set(true, true);
    // One step without a clock advance is enough for a recording of a single 12-byte record.
    feed(1);
    bench->Step();
    endRecording();
    EXPECT_EQ(readTestFile(smp), singles({float(valueAt(1, 1)), float(valueAt(1, 2)), float(valueAt(1, 3))}));
}

// A compiled program records into its own Data folder, not where the name
// pointed when it was compiled; installed where the user cannot write, into
// the user's copy of that folder, which each run names once.
TEST_F(Sampler, ACompiledProgramRecordsIntoItsOwnDataFolder)
{
    const ScopedLanguage english(1);
    QTemporaryDir workbench;
    const QString stored = workbench.filePath(QStringLiteral("DATA/SAMPLE.SMP"));
    // The folder the name pointed to still exists with a file in it, so a write to the wrong place
    // would show as changed content.
    ASSERT_TRUE(writeTestFile(stored, "the workbench's"));
    sampler->SetRecordToFile(true);
    sampler->SetFileName(stored);
    RunTimeMode = true;
    // RunTimeMode is a global. The guard resets it even when a failing ASSERT leaves the test
    // early, so later tests do not run as a compiled program.
    const auto notCompiled = qScopeGuard([] { RunTimeMode = false; });

    record(2);
    endRecording();
    const QString own = exe.file(QStringLiteral("Data/SAMPLE.SMP"));
    EXPECT_EQ(readTestFile(own).size(), 24);
    EXPECT_EQ(readTestFile(stored), QByteArray("the workbench's"));
    // Played back from there.
    startPlayback();
    EXPECT_EQ(channel(1), valueAt(1, 1));
    bench->Stop();
    showPostedMessages();
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QStringLiteral("|")).toStdString();

    // From here on the program's folder cannot be written, so recordings go to the path
    // UserCopyOf() gives.
    const ReadOnlyFolder locked(exe.path());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Two takes in one run.
        record(3);
        endRecording();
        set(true, true);
        // A second recording in the same run, made by hand because record() would start a new run.
        for (int k = 1; k <= 3; ++k) {
            feed(k);
            nextSample();
        }
        endRecording();
        bench->Stop();
        const QString copy = UserCopyOf(own);
        // 3 records of 12 bytes: the second take has replaced the first. Appended, they would be
        // 72 bytes.
        EXPECT_EQ(readTestFile(copy).size(), 36);
        // Still the two records made before the folder was locked.
        EXPECT_EQ(readTestFile(own).size(), 24);
        showPostedMessages();
        // Two takes were written in this run, but the folder is named once.
        ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Information);
        EXPECT_TRUE(messages.texts().constFirst().contains(QDir::toNativeSeparators(QFileInfo(copy).absolutePath())))
            << messages.texts().constFirst().toStdString();
        // Emptied so that the second pass counts its own message, which shows that each run names
        // the folder again.
        messages.clear();
    }
}

TEST_F(Sampler, TheSampleFileGoesWithTheComponent)
{
    record(1);
    endRecording();
    // Kept now, because the sampler that knows the path is gone when it is checked.
    const QString path = sampler->SampleFilePath();
    EXPECT_TRUE(QFileInfo::exists(path));
    // A copy through the stream has no file of its own.
    TBTSampler copy;
    EXPECT_EQ(ComponentBench::Read(copy, ComponentBench::Write(*sampler), 41), 0);
    EXPECT_TRUE(copy.SampleFilePath().isEmpty());
    // The bench refers to the sampler and has to go first. Destroying the sampler then removes its
    // file.
    bench.reset();
    sampler.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Sampler, UnwiredControlsRecordFromTheFirstStep)
{
    // Without wires both inputs act as high, which means recording.
    bench->Disconnect(kRun);
    bench->Disconnect(kPlayRecord);
    bench->Start();
    feed(1);
    bench->Step();
    EXPECT_TRUE(recording());
    // An unwired "RUN" cannot fall, so only the stop ends this recording. One step has left one
    // 12-byte record.
    bench->Stop();
    EXPECT_FALSE(recording());
    EXPECT_EQ(sampleFile().size(), 12);
}

TEST(SamplerPins, ChannelsNameThePins)
{
    TBTSampler s;
    EXPECT_EQ(s.ChannelCount(), 4);
    s.SetChannelCount(2);
    // Two channels plus two: the inputs add "RUN" and "P/R", the outputs "PLY" and "REC".
    ASSERT_EQ(s.InputCount(), 4);
    ASSERT_EQ(s.OutputCount(), 4);
    EXPECT_EQ(s.Input(0).Name(), QStringLiteral("RUN"));
    EXPECT_EQ(s.Input(1).Name(), QStringLiteral("P/R"));
    EXPECT_EQ(s.Input(3).Name(), QStringLiteral("E2"));
    // The channel outputs run from the highest channel down, while the inputs run upwards. Tests
    // should use ChannelOutput() for the index of an output.
    EXPECT_EQ(s.Output(0).Name(), QStringLiteral("A2"));
    EXPECT_EQ(s.Output(1).Name(), QStringLiteral("A1"));
    EXPECT_EQ(s.Output(2).Name(), QStringLiteral("PLY"));
    EXPECT_EQ(s.Output(3).Name(), QStringLiteral("REC"));
    s.SetChannelCount(40);
    // 40 is held to the maximum of 16, which with the two control inputs makes 18.
    EXPECT_EQ(s.ChannelCount(), 16);
    EXPECT_EQ(s.InputCount(), 18);
}

// Stream data of a sampler with a stored channel count.
QByteArray samplerData(int pins, int channels)
{
    TBTSampler s;
    ByteStream b;
    StreamWriter w(b);
    // The order is that of the sampler's own stream fields: channel count, period, record to file,
    // loop playback, file name. The flags differ so that swapping them would be noticed.
    w.writeInteger(channels);
    w.writeInteger(250);
    w.writeBoolean(true);
    w.writeBoolean(false);
    w.writeString(QStringLiteral("C:\\Messung\\Lauf.smp"));
    return withPinCounts(s, pins, pins) + b.data();
}

TEST(SamplerStream, RoundTripsAndHoldsTheChannelCount)
{
    TBTSampler s;
    s.SetChannelCount(5);
    s.SetPeriodMs(20);
    s.SetRecordToFile(true);
    s.SetLoopPlayback(false);
    s.SetFileName(QStringLiteral("D:\\a.smp"));
    TBTSampler back;
    EXPECT_EQ(ComponentBench::RoundTrip(s, back, 41), ComponentBench::Write(s));
    EXPECT_EQ(back.ChannelCount(), 5);
    EXPECT_EQ(back.InputCount(), 7);

    const struct {
        // The pin counts fit the channel count after it has been held to 1..16, not the stored
        // one: a stored 40 becomes 16 channels with 18 pins, a stored -7 becomes 1 channel with 3.
        int pins, stored, channels;
    } cases[] = {{6, 4, 4}, {18, 40, 16}, {3, 0, 1}, {3, -7, 1}};
    for (const auto& c : cases) {
        TBTSampler read;
        EXPECT_EQ(ComponentBench::Read(read, samplerData(c.pins, c.stored), 41), 0);
        EXPECT_EQ(read.ChannelCount(), c.channels) << c.stored;
        EXPECT_EQ(read.InputCount(), c.channels + 2);
        EXPECT_EQ(read.OutputCount(), c.channels + 2);
        EXPECT_EQ(read.Input(0).Name(), QStringLiteral("RUN"));
        EXPECT_EQ(read.PeriodMs(), 250);
        EXPECT_TRUE(read.RecordToFile());
        EXPECT_FALSE(read.LoopPlayback());
    }
}

TEST(SamplerStream, LibrarySamplesKeepTheNameBesideThisProgram)
{
    TempExeFolder exe;
    TBTSampler s;
    s.SetFileName(QStringLiteral("C:\\Builder\\DATA\\SAMPLE.SMP"));
    ByteStream b(ComponentBench::Write(s), false);
    StreamReader r(b);
    TReadContext library(41, true);
    // The context marks the stream as a library's, and that alone makes the sampler replace the
    // folder in the stored name.
    r.setContext(&library);
    TBTSampler sample;
    sample.ReadFromStream(r, 41);
    // DATA\SAMPLE.SMP is kept and the folder before it, C:\Builder, gives way to this program's.
    EXPECT_EQ(sample.FileName(), exe.path() + QStringLiteral("DATA\\SAMPLE.SMP"));
    // Any other stream keeps the stored name.
    TBTSampler copy;
    EXPECT_EQ(ComponentBench::Read(copy, ComponentBench::Write(s), 41), 0);
    EXPECT_EQ(copy.FileName(), s.FileName());
}

TEST(SamplerText, HintAndIdentity)
{
    TBTSampler s;
    s.SetFileName(QStringLiteral("C:\\Messung\\Lauf.smp"));
    EXPECT_TRUE(s.GetHint().endsWith(QStringLiteral("\rT = 1000 ms")));
    // The hint names the file only while recording to file is on, and then without its folder.
    EXPECT_FALSE(s.GetHint().contains(QStringLiteral("Lauf.smp")));
    s.SetRecordToFile(true);
    EXPECT_TRUE(s.GetHint().endsWith(QStringLiteral("\rLauf.smp\rT = 1000 ms")));
    EXPECT_EQ(s.TypePrefix(), QStringLiteral("SMP"));
    EXPECT_EQ(s.HelpContext, 18575);
    ScopedLanguage french(2);
    EXPECT_EQ(s.GetTypeName(), QStringLiteral("Sampleur"));
}

TEST(SamplerDialog, ChannelsOnlyOutsideARun)
{
    TBTSampler s;
    ScriptedPresenter presenter;
    // The first row is the channel count, so accepting the dialog leaves 2 channels and 4 inputs.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = 2; };
    EXPECT_EQ(s.EditProperties(), mrOk);
    EXPECT_EQ(presenter.rows.mid(0, 5),
              (QStringList{QStringLiteral("Kanäle"), QStringLiteral("Abtastrate [ms]"),
                           QStringLiteral("Wiedergabeschleife"), QStringLiteral("Aufzeichnung in Datei"),
                           QStringLiteral("Datei [*.smp]")}));
    EXPECT_EQ(s.ChannelCount(), 2);
    EXPECT_EQ(s.InputCount(), 4);

    SimulationRunning = true;
    // The channel row is missing during a run, so the first row is now the period and takes the 7.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = 7; };
    s.EditProperties();
    // Reset before the checks, so the global does not stay set for other tests.
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows.front(), QStringLiteral("Abtastrate [ms]"));
    EXPECT_EQ(s.PeriodMs(), 7);
    EXPECT_EQ(s.ChannelCount(), 2);
}

} // namespace
