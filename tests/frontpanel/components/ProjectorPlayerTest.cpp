// The slide projector and media player components driving their elements:
// the picture the input chooses, and a WAV file the test writes itself
// played, stopped and sought by edges and "POS". The player loads its
// medium in the background; the tests wait for its signals, a few seconds
// at most.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "frontpanel/elements/media/FP_MediPlayer.h"
#include "frontpanel/elements/media/FP_Projektor.h"
#include "frontpanel/components/BT_MediaPlayer.h"
#include "frontpanel/components/BT_Projektor.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/FrontPanel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kWait = 4000;  // ms, the longest wait for the medium

TEST(ProjectorPlayerComponents, Identity)
{
    // The names expected below are the French ones, so the language is set before either component
    // is made.
    ScopedLanguage french(2);
    TBTProjektor projector;
    EXPECT_EQ(projector.FPElementClass(), QStringLiteral("TProjektor"));
    EXPECT_EQ(projector.TypePrefix(), QStringLiteral("PJ"));
    EXPECT_EQ(projector.HelpContext, 18085);
    EXPECT_EQ(projector.GetTypeName(), QStringLiteral("Projecteur\rSlide-Show"));
    // An ASSERT, because the next check reads input 0, which must exist.
    ASSERT_EQ(projector.InputCount(), 1);
    EXPECT_EQ(projector.Input(0).Name(), QString());
    EXPECT_EQ(projector.OutputCount(), 0);

    TBTMediaPlayer player;
    EXPECT_EQ(player.FPElementClass(), QStringLiteral("TMediPlayer"));
    EXPECT_EQ(player.TypePrefix(), QStringLiteral("MPL"));
    EXPECT_EQ(player.HelpContext, 18087);
    EXPECT_EQ(player.GetTypeName(), QStringLiteral("Lecteur Media"));
    ASSERT_EQ(player.InputCount(), 4);
    ASSERT_EQ(player.OutputCount(), 1);
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names << player.Input(i).Name();
    // These indices match the order in which the fixture below addresses the inputs: 0 to 2 are
    // the edge inputs, 3 is "POS".
    EXPECT_EQ(names, (QStringList{"|RUN", "|STP", "|RST", "POS"}));
    EXPECT_EQ(player.Output(0).Name(), QStringLiteral("POS"));
    EXPECT_EQ(player.GetMediaFile(), QString());
}

TEST(ProjectorPlayerComponents, ProjectorInputChoosesThePicture)
{
    QTemporaryDir dir;
    QStringList files;
    // The pictures are numbered from 1, like the index the element reports; index 0 means that no
    // picture is shown.
    for (int i = 1; i <= 3; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        files << dir.filePath(QStringLiteral("%1.bmp").arg(i));
        ASSERT_TRUE(image.save(files.back()));
    }
    TProjektor element;
    element.SetPictures(files);
    TBTProjektor projector;
    projector.SetFPElement(&element);
    ComponentBench bench(projector);
    // Sets an index other than 0 before the start, so the 0 read afterwards must come from the
    // start and not from the element's initial state.
    element.SetPictureIndex(2);
    bench.Start();
    EXPECT_EQ(element.PictureIndex(), 0) << "a run starts without a picture";
    // The fraction is cut off, not rounded (2.9 gives 2), and the result is held between 0 and the
    // number of pictures: -3 gives 0, 7 gives 3. NaN has no whole part and counts as no picture.
    // The order matters as well, since the last case leaves picture 1 showing for the check after
    // the loop.
    const struct {
        Extended input;
        int shown;
    } cases[] = {{2.9L, 2}, {0, 0}, {1, 1}, {-3, 0}, {7, 3}, {1000.5L, 3},
                 {std::numeric_limits<Extended>::quiet_NaN(), 0}, {1.2L, 1}};
    for (const auto& c : cases) {
        bench.SetInput(0, c.input);
        bench.Step();
        EXPECT_EQ(element.PictureIndex(), c.shown) << double(c.input);
    }
    // The same value again leaves a picture the element was given alone.
    element.SetPictureIndex(3);
    // The input still holds 1.2, which chose picture 1. That 3 survives the step shows that the
    // component acts on a changed input and does not write its choice again at each step.
    bench.Step();
    EXPECT_EQ(element.PictureIndex(), 3);
    // An open input reads 5: the last of three pictures.
    bench.Disconnect(0);
    bench.Step();
    EXPECT_EQ(element.PictureIndex(), 3);
    EXPECT_TRUE(element.ShowsPicture());
}

// ------------------------------------------------------------ media player

// A 4-second 8 kHz mono 16-bit WAV file.
void writeWav(const QString& path)
{
    // 4 * 8000 = 32000 samples of two bytes make 64000 bytes of sound lasting 4000 ms. The tests
    // count on that length: one percent of "POS" is 40 ms.
    const int rate = 8000, samples = 4 * rate;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // A tone of about 382 Hz (0.3 * 8000 / 2π); the amplitude of 3000 stays well inside the
        // 16-bit range.
        const auto v = std::int16_t(3000 * std::sin(i * 0.3));
        // WAV samples are stored low byte first. Taking the bytes out by shifts gives that order
        // whatever the byte order of the machine.
        data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray file;
    const auto u32 = [&file](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&file](std::uint16_t v) { file.append(char(v & 0xff)).append(char(v >> 8)); };
    file.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the head of the data chunk, then the sound itself. Here that is 36 + 64000 = 64036.
    u32(36 + std::uint32_t(data.size()));
    file.append("WAVEfmt ");
    // Length of the format chunk's body, the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    // It has to change if a field is added.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: 8000 samples of 2 bytes are 16000.
    u32(rate * 2);
    // Bytes per sample frame, one channel of 2 bytes; the next field gives the same sample size in
    // bits.
    u16(2);
    u16(16);
    file.append("data");
    u32(std::uint32_t(data.size()));
    file.append(data);
    // A failure returns from writeWav alone, but since SetUp calls it, the test framework then
    // leaves out the test body.
    ASSERT_TRUE(writeTestFile(path, file));
}

// Gives each test its own sound file, player element and component, already bound together. The
// medium is not opened here: most tests call open(), while others set a file themselves to look at
// loading, missing or damaged media.
class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wav = dir.filePath(QStringLiteral("klang.wav"));
        writeWav(wav);
        component.SetFPElement(&element);
    }

    // Opens the medium and waits until it has loaded.
    void open()
    {
        // wait() runs the event loop and counts just the signals that arrive during it, so this
        // relies on mediumLoaded coming after SetMediaFile has returned.
        QSignalSpy loaded(&element, &TMediPlayer::mediumLoaded);
        element.SetMediaFile(wav);
        ASSERT_TRUE(loaded.wait(kWait));
        // 32000 samples at 8000 per second, in milliseconds. The positions expected in the tests
        // are worked out from this length.
        ASSERT_EQ(element.Length(), 4000);
    }
    qint64 position() const { return element.Player().position(); }
    bool playing() const { return element.Player().playbackState() == QMediaPlayer::PlayingState; }
    // The three edge inputs high, "POS" at pos.
    void idle(Extended pos)
    {
        // High is the resting level, because the component acts on falling edges. A test pulls an
        // input low to trigger it and must raise it again before the next edge.
        for (int i = 0; i < 3; ++i)
            bench.SetInputBool(i, true);
        bench.SetInput(TBTMediaPlayer::InPos, pos);
    }

    // The members are destroyed in reverse order: the bench goes before the component it drives,
    // the component before its element, and the directory last, when the player no longer exists.
    QTemporaryDir dir;
    QString wav;
    TMediPlayer element;
    TBTMediaPlayer component;
    ComponentBench bench{component};
};

TEST_F(MediaPlayerTest, AnOpenedMediumStandsAtItsMiddle)
{
    open();
    // No step has run yet, so it is the opening itself that puts the medium at half of its 4000
    // ms.
    EXPECT_EQ(position(), 2000);
    EXPECT_EQ(element.PositionPercent(), 50);
    EXPECT_EQ(element.DataFiles(), QStringList{wav});
    EXPECT_EQ(component.GetMediaFile(), wav);
}

TEST_F(MediaPlayerTest, PosSeeksWithinTheMedium)
{
    open();
    idle(0);
    bench.Start();
    // "POS" is a percentage of the length: 12.5 gives 0.125 * 4000 = 500 ms, so fractions count.
    // Values outside 0 to 100 are held at the ends: 150 goes to 4000 and -10 to 0.
    const struct {
        Extended pos;
        qint64 at;
    } cases[] = {{50, 2000}, {25, 1000}, {150, 4000}, {-10, 0}, {12.5L, 500}, {100, 4000}};
    for (const auto& c : cases) {
        bench.SetInput(TBTMediaPlayer::InPos, c.pos);
        bench.Step();
        EXPECT_EQ(position(), c.at) << double(c.pos);
    }
    // One more step with "POS" unchanged before the output is read; it then reports the end
    // reached by the last seek, 4000 of 4000 ms.
    bench.Step();
    EXPECT_EQ(bench.Output(0), 100);
}

TEST_F(MediaPlayerTest, ResetStopsAtPosAndRunPlaysFromThere)
{
    open();
    idle(25);
    bench.Start();
    bench.Step();
    bench.SetInputBool(TBTMediaPlayer::InRun, false);  // falling: plays
    bench.Step();
    EXPECT_TRUE(playing());
    // "POS" keeps the value it had, so no change of it can cause a seek here. The return to
    // exactly 1000 ms, a quarter of the medium, is the work of the reset edge.
    bench.SetInput(TBTMediaPlayer::InPos, 25);
    bench.SetInputBool(TBTMediaPlayer::InReset, false);  // falling: stops at "POS"
    bench.Step();
    EXPECT_FALSE(playing());
    EXPECT_EQ(position(), 1000);
    // "|RUN" has to be high for a step before it can fall again. "|RST" stays low meanwhile and
    // does not hold up the next run, since its edge counts and not its level.
    bench.SetInputBool(TBTMediaPlayer::InRun, true);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 25);
    bench.SetInputBool(TBTMediaPlayer::InRun, false);
    bench.Step();
    EXPECT_TRUE(playing());
    // A lower bound only, because the medium may already have moved on from 1000 ms.
    EXPECT_GE(position(), 1000);
    bench.SetInputBool(TBTMediaPlayer::InStop, false);  // falling: stops where it is
    bench.Step();
    EXPECT_FALSE(playing());
    // Stopping by "|STP" keeps the place reached; it goes neither to the beginning nor to another
    // position.
    EXPECT_GE(position(), 1000);
}

TEST_F(MediaPlayerTest, RunHeldLowFromTheStartPlaysAndTheOutputRises)
{
    open();
    idle(10);
    // Pulled low before the start, so the input has no high step in this run from which it could
    // fall.
    bench.SetInputBool(TBTMediaPlayer::InRun, false);
    bench.Start();
    bench.Step();
    EXPECT_TRUE(playing()) << "a new component's low input is a falling edge at the first step";
    // The first step also seeks to "POS": 10 percent of 4000 ms.
    EXPECT_EQ(position(), 400);
    bench.Step();
    const Extended first = bench.Output(0);
    EXPECT_GE(first, 10);
    // An unchanged "POS" does not seek: the output rises as the medium plays.
    QSignalSpy moved(&element.Player(), &QMediaPlayer::positionChanged);
    // Waits for the player to report progress instead of sleeping for a fixed time. The wait also
    // runs the event loop that delivers the report.
    ASSERT_TRUE(moved.wait(kWait));
    bench.Step(2);
    // Had the steps sought to "POS" again, the output would have fallen back to 10 instead of
    // rising.
    EXPECT_GT(bench.Output(0), first);
    EXPECT_TRUE(playing());

    // The next run: the input low at the end of this one and at the first
    // step plays again; "POS" unchanged seeks once more.
    bench.Stop();
    // Stops the medium by hand, so that playing after the next start can only come from that run's
    // first step.
    element.StopMedium();
    bench.Start();
    bench.Step();
    EXPECT_TRUE(playing());
}

// The medium plays at the wall clock's pace, with an audio device or
// silently without one: "POS" follows the time played, and so does the
// player (a video's picture).
TEST_F(MediaPlayerTest, TheMediumPlaysAtRealSpeed)
{
    open();
    // Starting from 0 makes the position equal to the time played, which is what the comparison
    // with the wall clock needs.
    idle(0);
    bench.SetInputBool(TBTMediaPlayer::InRun, false);
    bench.Start();
    bench.Step();  // seeks to "POS" and plays
    ASSERT_TRUE(playing());
    QElapsedTimer wall;
    wall.start();
    // qWaitFor keeps handling events while the time passes; a plain sleep would hold up the
    // player's signals.
    ASSERT_TRUE(QTest::qWaitFor([&wall] { return wall.elapsed() >= 1200; }, kWait));
    // Reads the clock again, as a busy machine may have waited well beyond 1200 ms.
    const double elapsed = double(wall.elapsed());
    bench.Step();
    // Turns percent back into milliseconds: an output of 30 is 1200 ms.
    const double played = double(bench.Output(0)) / 100 * 4000;
    // Half the elapsed time is enough, which leaves room for a slow start: after 1200 ms at least
    // 600 must have played. The cap of 3000 takes over beyond 6000 ms, as the medium ends at 4000
    // and cannot follow the clock any further.
    EXPECT_GE(played, std::min(elapsed / 2, 3000.0)) << "ms after " << elapsed << " ms";
    EXPECT_LE(played, 4000);
    // Polled, because the player's own position may be reported later than the output.
    EXPECT_TRUE(QTest::qWaitFor([this] { return position() >= 600; }, kWait)) << position();
}

TEST_F(MediaPlayerTest, ASeekAskedWhileTheMediumLoadsIsDoneOnceItHasLoaded)
{
    QSignalSpy loaded(&element, &TMediPlayer::mediumLoaded);
    element.SetMediaFile(wav);
    // There is no wait between setting the file and the step, so both the seek to 75 and the
    // falling "|RUN" reach an element whose medium is still loading.
    idle(75);
    bench.SetInputBool(TBTMediaPlayer::InRun, false);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0) << "no length yet";
    ASSERT_TRUE(loaded.wait(kWait));
    // 75 percent of 4000 ms, or a little more since it already plays. The seek asked for earlier
    // wins over the middle, 2000 ms, where an opened medium would otherwise stand.
    EXPECT_GE(position(), 3000);
    EXPECT_TRUE(playing());
}

TEST_F(MediaPlayerTest, AMissingFileOpensNothingAndTheRunGoesOn)
{
    // Covers a path where no file exists and an empty name. The second round reuses the same
    // component and element, so idle() has to raise the inputs that the first one left low.
    for (const QString& file : {dir.filePath(QStringLiteral("fehlt.wav")), QString()}) {
        element.SetMediaFile(file);
        EXPECT_FALSE(element.MediumLoaded());
        idle(50);
        bench.SetInputBool(TBTMediaPlayer::InRun, false);
        bench.Start();
        bench.Step(3);
        // After the run edge, a changed "POS" and a reset edge are tried as well; without a medium
        // neither may move the output from 0.
        bench.SetInput(TBTMediaPlayer::InPos, 80);
        bench.SetInputBool(TBTMediaPlayer::InReset, false);
        bench.Step();
        EXPECT_EQ(bench.Output(0), 0);
        EXPECT_FALSE(playing());
        EXPECT_EQ(element.Length(), 0);
        bench.Stop();
    }
}

TEST_F(MediaPlayerTest, AFileThatIsNoMediumHasNoLength)
{
    const QString junk = dir.filePath(QStringLiteral("junk.wav"));
    ASSERT_TRUE(writeTestFile(junk, QByteArray(64, 'x')));
    QSignalSpy loaded(&element, &TMediPlayer::mediumLoaded);
    QSignalSpy failed(&element.Player(), &QMediaPlayer::errorOccurred);
    element.SetMediaFile(junk);
    // Either signal ends the attempt to load. The count is looked at before the second wait
    // because an error that arrived during the first one would not end a new wait.
    ASSERT_TRUE(loaded.wait(kWait) || failed.count() > 0 || failed.wait(kWait));
    idle(50);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0);
    EXPECT_EQ(element.Length(), 0);
}

TEST_F(MediaPlayerTest, HotkeysPlayStopAndResetToPos)
{
    open();
    idle(25);
    bench.Start();
    // This step brings "POS" 25 to the element; from here on the keys act without any further
    // step.
    bench.Step();
    const struct {
        std::uint16_t key;
        int action;
    } keys[] = {{'P', TMediPlayer::ActionRun}, {'S', TMediPlayer::ActionStop}, {'R', TMediPlayer::ActionReset}};
    for (int i = 0; i < 3; ++i) {
        element.Hotkeys[size_t(i)]->Key = keys[i].key;
        element.Hotkeys[size_t(i)]->Action = keys[i].action;
    }
    element.HandleKeyDown('P', 0);
    EXPECT_TRUE(playing());
    element.HandleKeyDown('S', 0);
    EXPECT_FALSE(playing());
    // The reset hotkey takes "POS" as it stands, beyond 100 too.
    bench.SourceOf(TBTMediaPlayer::InPos).Value = 250;
    element.HandleKeyDown('R', 0);
    EXPECT_EQ(position(), 4000);
    // Released in between, so that the next key-down is a new press and not a held key.
    element.HandleKeyUp('R', 0);
    bench.SourceOf(TBTMediaPlayer::InPos).Value = 50;
    element.HandleKeyDown('R', 0);
    EXPECT_EQ(position(), 2000);
}

TEST_F(MediaPlayerTest, StreamDialogAndLook)
{
    ScopedLanguage german(0);
    element.SetMediaFile(wav);
    const QByteArray bytes = ElementBytes(element);
    TMediPlayer copy;
    ReadElementBytes(copy, bytes, 255);
    EXPECT_EQ(copy.MediaFile(), wav);
    // Writing the copy again must give the same bytes, which shows that reading lost none of the
    // stored settings.
    EXPECT_EQ(ElementBytes(copy), bytes);
    TMediPlayer e;
    // Cuts the data at each length from 0 to one byte short; each cut must be reported as an
    // error. The same element takes all these reads, so a failed one must leave it fit for the
    // next.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 255), StreamError) << cut;
    }

    ScriptedPresenter dialog;
    const QString other = dir.filePath(QStringLiteral("anders.wav"));
    // Runs while the dialog is open and enters the new file as a pending value. The row is found
    // by its German caption, which is why the language is fixed above.
    dialog.edit = [&](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Datei [*.*]"));
        ASSERT_NE(row, nullptr);
        row->Pending = other;
    };
    dialog.result = mrCancel;
    element.userEdit = true;
    // The edit is made in this round too, so the old file name afterwards shows that Cancel drops
    // pending values.
    EXPECT_EQ(element.EditProperties(), mrCancel);
    EXPECT_EQ(element.MediaFile(), wav);
    EXPECT_EQ(dialog.help, 18087);
    QStringList rows{"Media", "Datei [*.*]", "Hotkeys"};
    for (int n = 1; n <= 10; ++n)
        rows << QStringLiteral("Hotkey %1").arg(n);
    rows << "Optionen" << "Hinweistext" << "Zur Laufzeit einstellbar";
    EXPECT_EQ(dialog.rows, rows);
    dialog.result = mrOk;
    EXPECT_EQ(element.EditProperties(), mrOk);
    EXPECT_EQ(element.MediaFile(), other);

    // Edit mode shows the dotted frame (no video in a sound file).
    const QImage look = element.grab().toImage();
    // Counts the black pixels in the top row, where the frame's upper edge runs.
    int dots = 0;
    for (int x = 0; x < look.width(); ++x)
        dots += look.pixelColor(x, 0) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(dots, 20);
    EXPECT_NE(look.pixelColor(60, 40), QColor(Qt::black));
}

TEST_F(MediaPlayerTest, WithoutAnAudioDeviceTheFirstPlayOfEachRunSaysSo)
{
    // The message appears only when there is nothing to play the sound on, so a machine with an
    // audio device has nothing to check.
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio device";
    QCoreApplication::processEvents();  // what earlier plays posted
    RecordingMessages messages;
    open();
    // The counts are running totals. The first play of a run adds one message and later plays add
    // none, so the second new run takes the total from 1 to 2.
    const struct {
        bool newRun;
        size_t messages;
    } plays[] = {{true, 1}, {false, 1}, {false, 1}, {true, 2}, {false, 2}};
    for (const auto& play : plays) {
        if (play.newRun)
            component.SimStart();
        element.PlayMedium();
        QCoreApplication::processEvents();  // said after the step that played
        EXPECT_EQ(messages.entries().size(), play.messages);
    }
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("klang.wav")));
}

TEST(MediaPlayerLook, AtRunTimeTheElementsBeneathThePlayerShowAndTakeTheMouse)
{
    registerFrontPanel();
    TPanelDesign design;
    design.resize(300, 200);
    // The lamp is added first, so the player, added later, lies above it. The lamp's rectangle
    // encloses the player's, which puts the player's centre over both.
    auto& below = dynamic_cast<TPanelElement&>(design.AddElement(QStringLiteral("TPLampe")));
    below.setGeometry(10, 10, 200, 150);
    auto& player = dynamic_cast<TMediPlayer&>(design.AddElement(QStringLiteral("TMediPlayer")));
    player.setGeometry(20, 20, 128, 96);
    design.show();
    // Goes through both modes twice, so that a change back is checked as well as the first one.
    for (bool editing : {true, false, true, false}) {
        design.SetEditing(editing);
        QCoreApplication::processEvents();
        EXPECT_TRUE(player.testAttribute(Qt::WA_TransparentForMouseEvents)) << editing;
        const QPoint inside = player.geometry().center();
        // childAt passes over widgets that are transparent for the mouse. The player is so in both
        // modes; nothing is found while editing, and at run time the lamp beneath is.
        EXPECT_EQ(design.childAt(inside), editing ? nullptr : &below) << editing;
        const QImage look = design.grab().toImage();
        const QImage alone = below.grab().toImage();
        if (!editing) {
            // The same spot in the lamp's own coordinates: the centre (83, 67) less the lamp's
            // corner (10, 10) is (73, 57).
            EXPECT_EQ(look.pixelColor(inside), alone.pixelColor(inside - below.pos()));
        }
    }
}

} // namespace
