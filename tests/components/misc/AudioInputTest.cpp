// The audio input component fed from a recording source of the test, with
// the clock moved by hand.

#include "components/misc/BT_Audio.h"
#include "core/Clock.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Frames recorded: n frames of one left and one right sample.
QByteArray frames(int n, qint16 left, qint16 right)
{
    // The array starts uninitialized, and the loop fills it: left sample in bytes 0 and 1 of each
    // frame, right sample in bytes 2 and 3, low byte first whatever the byte order of the machine.
    QByteArray bytes(n * kAudioFrameBytes, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        qToLittleEndian<qint16>(left, bytes.data() + i * kAudioFrameBytes);
        qToLittleEndian<qint16>(right, bytes.data() + i * kAudioFrameBytes + 2);
    }
    return bytes;
}

// Two devices; the test hands the open recording what it "recorded".
class FedAudio final : public AudioCaptureService {
public:
    struct Recording final : AudioRecording {
        // The recording enters itself in its owner and clears the entry when destroyed, so a test
        // can see through open whether the component still holds it.
        explicit Recording(FedAudio& owner) : Owner(owner) { Owner.open = this; }
        ~Recording() override { Owner.open = nullptr; }
        // The exchange empties pending, so each batch is delivered once and a further Take returns
        // nothing until the test supplies more.
        QByteArray Take() override { return std::exchange(Owner.pending, {}); }
        FedAudio& Owner;
    };

    FedAudio() { InstallAudioCapture(this); }
    ~FedAudio() override { InstallAudioCapture(nullptr); }
    QStringList Devices() override { return {S("Mikrofon"), S("Line-in")}; }
    std::unique_ptr<AudioRecording> Open(int index, QString& error) override
    {
        // The index is noted before the failure check, so refused attempts are listed too.
        opened << index;
        if (failing) {
            error = S("Gerät belegt");
            return nullptr;
        }
        return std::make_unique<Recording>(*this);
    }

    QList<int> opened;
    bool failing = false;
    // Not owned: the component holds the recording through the pointer that Open returns.
    Recording* open = nullptr;
    QByteArray pending;
};

class AudioInput : public ::testing::Test {
protected:
    AudioInput() : scoped(clock) {}

    // A new run that records all four buffers with one frame and moves
    // past the first quarter second: the step reads a recorded buffer.
    void recordAndStep(qint16 left, qint16 right)
    {
        bench.Start();
        // All buffers carry the same frame, so the expected output does not depend on which buffer
        // or frame the step picks.
        audio.pending = frames(TBTAudioTrigger::kBuffers * TBTAudioTrigger::kFrames, left, right);
        clock.advanceMilliseconds(260);
        bench.Step();
    }

    // The order of these members matters. The clock has to exist before scoped takes it, and the
    // component, declared after audio, is destroyed first, so a recording still open can clear its
    // entry in a living owner.
    ManualClock clock;
    ScopedClock scoped;
    FedAudio audio;
    RecordingMessages messages;
    TBTAudioTrigger component;
    ComponentBench bench{component};
};

TEST_F(AudioInput, OutputsInPercentOfFullScale)
{
    component.Entry = 2;
    struct Case {
        qint16 left, right;
        Extended l, r;
    };
    // Full scale is 32767, which gives 100 percent. -16384 is one more than half of that in size
    // and gives about -50.0015, not -50.
    for (const Case& c : {Case{32767, -16384, 100.0L, -16384 / 32767.0L * 100},
                          Case{-16384, 32767, -16384 / 32767.0L * 100, 100.0L}, Case{500, 0, 500 / 327.67L, 0.0L}}) {
        recordAndStep(c.left, c.right);
        // Output 1 is the left channel and output 0 the right one.
        EXPECT_NEAR(double(bench.Output(1)), double(c.l), 1e-9) << c.left;
        EXPECT_NEAR(double(bench.Output(0)), double(c.r), 1e-9) << c.right;
    }
    EXPECT_NEAR(double(-16384 / 32767.0L * 100), -50.0015, 1e-4);
    EXPECT_EQ(audio.opened, (QList<int>{1, 1, 1}));  // entry 2 is the second device
    bench.Stop();
    EXPECT_EQ(audio.open, nullptr);
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(AudioInput, ReadsTheFrameOfTheMomentAndWaitsForRecordedBuffers)
{
    component.Entry = 1;
    bench.Start();
    // Buffer 0 is recorded and current: frames follow the clock.
    QByteArray ramp;
    // Each left sample equals its frame number, so the output tells which frame was read.
    for (int i = 0; i < TBTAudioTrigger::kFrames; ++i)
        ramp += frames(1, qint16(i), 0);
    audio.pending = ramp;
    // At 44100 frames a second, 100 ms lead to frame 4410, and 4410 / 327.67 is about 13.46
    // percent.
    clock.advanceMicroseconds(100'000);  // frame 4410
    bench.Step();
    EXPECT_NEAR(double(bench.Output(1)), 4410 / 327.67, 1e-9);
    // Past the buffer's end with nothing else recorded: the last value stays.
    clock.advanceMilliseconds(200);
    bench.Step(3);
    EXPECT_NEAR(double(bench.Output(1)), 4410 / 327.67, 1e-9);
    // A recorded buffer becomes current at once.
    audio.pending = frames(TBTAudioTrigger::kFrames, 7, 3);
    bench.Step();
    EXPECT_NEAR(double(bench.Output(1)), 7 / 327.67, 1e-9);
    EXPECT_NEAR(double(bench.Output(0)), 3 / 327.67, 1e-9);
    // Frames split across takes are put together.
    clock.advanceMilliseconds(260);
    const QByteArray more = frames(TBTAudioTrigger::kFrames, -2, 9);
    // Five bytes are one whole frame and the first byte of the next, so the cut goes through a
    // sample. The component has to keep that byte until the rest arrives.
    audio.pending = more.left(5);
    bench.Step();
    audio.pending = more.mid(5);
    bench.Step();
    EXPECT_NEAR(double(bench.Output(1)), -2 / 327.67, 1e-9);
    EXPECT_NEAR(double(bench.Output(0)), 9 / 327.67, 1e-9);
}

TEST_F(AudioInput, WithoutADeviceBothOutputsStayZero)
{
    // Entry 0 is "NONE", 3 lies past the two devices and -1 is no entry at all. None of them may
    // reach Open or cause a message.
    for (int entry : {0, 3, -1}) {
        component.Entry = entry;
        bench.Start();
        for (int i = 0; i < 4; ++i) {
            clock.advanceMilliseconds(100);
            bench.Step();
            EXPECT_EQ(bench.Output(0), 0.0L);
            EXPECT_EQ(bench.Output(1), 0.0L);
        }
        bench.Stop();
    }
    EXPECT_TRUE(audio.opened.isEmpty());
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(AudioInput, ADeviceThatFailsIsReportedAtEveryRunStart)
{
    audio.failing = true;
    component.Entry = 1;
    for (int run = 1; run <= 2; ++run) {
        bench.Start();
        clock.advanceMilliseconds(300);
        bench.Step(2);
        EXPECT_EQ(bench.Output(1), 0.0L);
        bench.Stop();
        // The count has to equal the run number: one message per start, none from the two steps,
        // and a new one in the second run. Stopping here on a mismatch also keeps back() off an
        // empty list.
        ASSERT_EQ(messages.entries().size(), size_t(run));
        EXPECT_EQ(messages.entries().back().caption, S("Audio Device"));
        EXPECT_EQ(messages.entries().back().text, S("Gerät belegt"));
    }
}

TEST_F(AudioInput, StreamAndDialog)
{
    component.Entry = 2;
    TBTAudioTrigger back;
    EXPECT_EQ(ComponentBench::RoundTrip(component, back, 41), ComponentBench::Write(component));
    EXPECT_EQ(back.Entry, 2);
    EXPECT_EQ(back.OutputCount(), 2);

    ScopedLanguage english(1);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(S("Input"));
        ASSERT_NE(row, nullptr);
        // "NONE" takes place 0 ahead of the devices, so the row index and Entry are the same
        // number, and device n of the service is entry n + 1.
        EXPECT_EQ(row->Items, (QStringList{S("NONE"), S("Mikrofon"), S("Line-in")}));
        EXPECT_EQ(row->Pending.toInt(), 2);
        row->Pending = 1;
    };
    EXPECT_EQ(component.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, S("Audio input"));
    EXPECT_EQ(component.Entry, 1);
}

} // namespace
