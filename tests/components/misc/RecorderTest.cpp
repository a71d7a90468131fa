// The text data recorder: file choice, lines, resets, the prefix kept inside
// Data/, reporting, stream and dialog.

#include "components/misc/BT_Recorder.h"
#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/SystemErrors.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A file's or folder's permission bits.
unsigned modeOf(const QString& path)
{
    // A path that stat cannot read gives 0, so a missing file fails a comparison with 0600 or 0700
    // instead of passing it. The mask drops the file type and keeps the permission, set-id and
    // sticky bits.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Reads back what the recorder left on disk. A file that cannot be opened gives the text
// "<missing>", so the tests can tell it from a file that exists and is empty.
QByteArray readRecording(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Members are built in this order and destroyed in reverse, so the bench goes before the recorder
// it drives and the scoped clock before the clock it points to. The language must be set before
// `rec`, because the default prefix is chosen when a recorder is constructed. The fixed clock is
// the source of 14:07:09 and 05.03.2024 in the expected lines.
class Recorder : public ::testing::Test {
protected:
    TempExeFolder exe;
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    ScopedClock scoped{clock};
    ScopedLanguage english{1};
    TBTMesswertRecorder rec;
    ComponentBench bench{rec};

    // An empty name gives the Data folder itself, with a trailing slash.
    QString data(const QString& name) const { return exe.file(QStringLiteral("Data/") + name); }

    // A falling edge of |Add (input `add`).
    void record(int add)
    {
        // The high level needs a step of its own, since without it the next step would see no
        // change to low. The index of |Add equals the number of channels: it is 1 for a new
        // recorder and 2 after SetChannels(2).
        bench.SetInputBool(add, true);
        bench.Step();
        bench.SetInputBool(add, false);
        bench.Step();
    }
};

TEST_F(Recorder, WritesFormattedLinesWithTimeAndDateIntoDataFolder)
{
    const ScopedDesktopLocale german(QLocale(QLocale::German, QLocale::Germany));
    rec.SetChannels(2);
    rec.RecordDate = true;
    // Two digits are kept after the comma and four places before it, with a leading place for the
    // sign: 1.5 becomes " 0001,50" and -12.345 becomes "-0012,35".
    bench.SetInput(0, 1.5L);
    bench.SetInput(1, -12.345L);
    bench.Start();  // the Data folder is created
    record(2);
    // Only channel 0 changes here. The second line still carries both channels, so a line is a
    // snapshot of the inputs and not a list of changes.
    bench.SetInput(0, 3);
    record(2);
    EXPECT_EQ(rec.FilePath(), data(QStringLiteral("File.TXT")));
    EXPECT_EQ(readRecording(rec.FilePath()), QByteArray(" 0001,50;-0012,35;14:07:09;05.03.2024\r\n"
                                                  " 0003,00;-0012,35;14:07:09;05.03.2024\r\n"));
    // A new run overwrites the file.
    bench.Stop();
    // Overwrite is left at its default here, so the same name is used again and the file is
    // already empty before any line is recorded.
    bench.Start();
    EXPECT_EQ(readRecording(rec.FilePath()), QByteArray());
}

TEST_F(Recorder, TimeAndDateFollowTheDesktopNotTheLanguage)
{
    // The language stays the same in the whole loop and only the desktop locale changes. The
    // number keeps its decimal comma even under the American locale, so only time and date follow
    // the desktop.
    rec.RecordDate = true;
    bench.SetInput(0, 2);
    const struct {
        QLocale desktop;
        const char* line;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), " 0002,00;2:07:09 PM;3/5/2024\r\n"},
        {QLocale(QLocale::French, QLocale::France), " 0002,00;14:07:09;05/03/2024\r\n"},
        {QLocale::c(), " 0002,00;14:07:09;05.03.2024\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.desktop.name()));
        // The locale has to be in place before the line is written and lasts until the end of the
        // pass. Each Start() empties the file, so each case finds its own single line and nothing
        // from the case before.
        ScopedDesktopLocale desktop(c.desktop);
        bench.Start();
        record(1);
        EXPECT_EQ(readRecording(rec.FilePath()), QByteArray(c.line));
        bench.Stop();
    }
}

TEST_F(Recorder, NumberedFilesTakeTheNextFreeNumberAtStartAndReset)
{
    // The recorder creates the folder only at the start of a run, but the two files that occupy
    // the numbers 1 and 2 must be there before that.
    QDir().mkpath(data({}));
    for (const char* n : {"File1.TXT", "File2.TXT"}) {
        QFile f(data(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With Overwrite off a number is added to the prefix. File1 and File2 are taken, so the run
    // begins with File3.
    rec.Overwrite = false;
    rec.RecordTime = false;
    bench.Start();
    EXPECT_EQ(rec.FilePath(), data(QStringLiteral("File3.TXT")));
    record(1);
    // Input 0 was never set and reads 0, and with the time switched off the value is the whole
    // line.
    EXPECT_EQ(readRecording(data(QStringLiteral("File3.TXT"))), QByteArray(" 0000,00\r\n"));
    // /RST low: no lines; its falling edge starts the next number.
    bench.SetInputBool(2, false);
    // The first step sees /RST fall and opens File4. The falling edge of |Add comes in the second
    // step, while /RST is still low, and writes nothing. The empty result also shows that File4
    // exists, since a missing file would read as "<missing>".
    record(1);
    EXPECT_EQ(rec.FilePath(), data(QStringLiteral("File4.TXT")));
    EXPECT_EQ(readRecording(rec.FilePath()), QByteArray());
}

TEST_F(Recorder, ResetFallingEmptiesTheFileWhenOverwriting)
{
    rec.RecordTime = false;
    bench.Start();
    record(1);
    EXPECT_FALSE(readRecording(rec.FilePath()).isEmpty());
    bench.SetInputBool(2, false);
    // One step is enough, because the earlier steps saw /RST high and this one sees it low. No
    // edge of |Add is needed for the reset.
    bench.Step();
    EXPECT_EQ(readRecording(rec.FilePath()), QByteArray());
}

TEST_F(Recorder, AnUnformattedChannelRecordsAStringComponentsText)
{
    // Without this flag the channel would be written as a formatted number. With it the text goes
    // into the line as it stands, and the semicolon inside it is neither quoted nor replaced.
    rec.Formats[0].Flags = TFormatOptions::Unformatted;
    rec.RecordTime = false;
    bench.SetInputText(0, QStringLiteral("abc;d"));
    bench.Start();
    record(1);
    EXPECT_EQ(readRecording(rec.FilePath()), QByteArray("abc;d\r\n"));
}

TEST_F(Recorder, APrefixStaysInsideTheDataFolder)
{
    // The slash becomes an underscore, so "../x" gives the plain file name ".._x.TXT". The last
    // check looks at the place the untouched prefix would have reached, one folder above Data.
    rec.Prefix = QStringLiteral("../x");
    bench.Start();
    EXPECT_EQ(rec.FilePath(), data(QStringLiteral(".._x.TXT")));
    EXPECT_TRUE(QFile::exists(rec.FilePath()));
    EXPECT_FALSE(QFile::exists(exe.file(QStringLiteral("x.TXT"))));
}

TEST_F(Recorder, AFileThatCannotBeCreatedIsReportedOncePerRun)
{
    RecordingMessages messages;
    // A folder cannot be opened as a file for writing, whatever rights the user running the test
    // has.
    QDir().mkpath(data(QStringLiteral("File.TXT")));  // a folder in the way
    exe.blockDataHome();  // and no user's copy to take its place
    bench.Start();
    record(1);
    record(1);
    // The boxes are posted and not shown at once, so they have to be brought up before they are
    // counted. Two lines failed in this run, yet one box is expected.
    showPostedMessages();
    EXPECT_EQ(messages.entries().size(), 1u);
    bench.Stop();
    // A new run may report again. The list was not cleared, so the count goes from 1 to 2.
    bench.Start();
    showPostedMessages();
    EXPECT_EQ(messages.entries().size(), 2u) << messages.texts().join(QStringLiteral("|")).toStdString();
}

TEST_F(Recorder, ALineThatMeetsAFullDiskIsLostWholeAndRecordingGoesOnWhenSpaceReturns)
{
    RecordingMessages messages;
    const ScopedDesktopLocale german(QLocale(QLocale::German, QLocale::Germany));
    rec.SetChannels(2);
    bench.SetInput(0, -4.86L);
    bench.SetInput(1, 19);
    bench.Start();
    record(2);
    // The first line is written while there is still space. It serves below as the measure for
    // what must remain and for what must be added.
    const QByteArray line = readRecording(rec.FilePath());
    ASSERT_EQ(line, QByteArray("-0004,86; 0019,00;14:07:09\r\n"));
    {
        // The disk fills in the middle of a line, and one more line comes.
        FullDisk disk(8);
        record(2);
        record(2);
        EXPECT_EQ(readRecording(rec.FilePath()), line);
    }
    // The limit ended with the block above. The file must now hold the first line and this one,
    // with neither of the two lost lines written later.
    record(2);
    EXPECT_EQ(readRecording(rec.FilePath()), line + line);
    showPostedMessages();
    // One box says what was lost and that recording goes on.
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.texts().constFirst();
    EXPECT_TRUE(text.contains(QStringLiteral("a line cannot be written into the file and is lost"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Recording goes on as soon as"))) << text.toStdString();
    EXPECT_TRUE(text.contains(SystemErrorText(ENOSPC))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(rec.FilePath()))) << text.toStdString();
}

// A program installed where the user cannot write (a compiled program
// installed by root) records into the user's copy of its Data folder, as
// its other files go there; where that cannot be written either, the box
// names the file, the cause and why the Data folder was not used.
TEST_F(Recorder, WithTheProgramFolderReadOnlyTheFileGoesToTheUsersCopy)
{
    RecordingMessages messages;
    rec.RecordTime = false;
    QDir().mkpath(data({}));
    // This has to happen before the folder is locked. The file takes number 1, so the run with
    // numbered files is expected to choose File2.TXT although its own file goes to another folder.
    ASSERT_TRUE(writeTestFile(data(QStringLiteral("File1.TXT")), "old"));
    const ReadOnlyFolder locked(exe.path());
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        rec.Overwrite = overwrite;
        bench.Start();
        record(1);
        bench.Stop();
        const QString name = overwrite ? QStringLiteral("File.TXT") : QStringLiteral("File2.TXT");
        EXPECT_TRUE(rec.FilePath().startsWith(exe.dataHome())) << rec.FilePath().toStdString();
        EXPECT_TRUE(rec.FilePath().endsWith(QStringLiteral("/Data/") + name)) << rec.FilePath().toStdString();
        EXPECT_EQ(readRecording(rec.FilePath()), QByteArray(" 0000,00\r\n"));
        EXPECT_FALSE(QFile::exists(data(name)));
        // The user's alone, as every folder and copy the program makes there.
        EXPECT_EQ(modeOf(rec.FilePath()), 0600);
        // Climbs from the folder of the recording up to and including the data home, and stops at
        // the first path outside it. Each folder on the way must be open to its owner only.
        for (QString f = QFileInfo(rec.FilePath()).absolutePath(); f.startsWith(exe.dataHome());
             f = QFileInfo(f).absolutePath())
            EXPECT_EQ(modeOf(f), 0700) << f.toStdString();
    }
    EXPECT_EQ(readRecording(data(QStringLiteral("File1.TXT"))), QByteArray("old"));
    showPostedMessages();
    // Each run says once where its recordings went, and why.
    ASSERT_EQ(messages.entries().size(), 2u) << messages.texts().join(QStringLiteral("|")).toStdString();
    // The box names the folder and not the file. Both runs used the same folder, so the path of
    // the last recording serves to check both texts.
    for (const auto& told : messages.entries()) {
        EXPECT_EQ(told.icon, Msg::Icon::Information);
        EXPECT_TRUE(told.text.contains(QStringLiteral("The recordings are written into your data folder:\n") +
                                       QDir::toNativeSeparators(QFileInfo(rec.FilePath()).absolutePath())))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(SystemErrorText(EACCES))) << told.text.toStdString();
    }
    // The two boxes of the runs above must not count in the check for exactly one box below.
    messages.clear();

    // Now neither place can be written. ENOTDIR is the system's answer when a part of the path is
    // not a folder, and it stands in the box beside the EACCES of the locked program folder.
    exe.blockDataHome();
    rec.Overwrite = true;
    bench.Start();
    showPostedMessages();
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.texts().constFirst();
    // FilePath() still names the file that was wanted, even though it could not be created.
    EXPECT_TRUE(text.contains(rec.FilePath())) << text.toStdString();
    EXPECT_TRUE(text.contains(SystemErrorText(ENOTDIR))) << text.toStdString();
    // Both places with their causes; the file went to neither.
    EXPECT_TRUE(text.contains(QStringLiteral("folder \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(QDir::cleanPath(data({}))), SystemErrorText(EACCES))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("so the file goes"))) << text.toStdString();
}

TEST_F(Recorder, StreamDialogAndDefaults)
{
    {
        // A recorder built while language 0 is in force gets the German prefix. The fixture's own
        // recorder was built under language 1 and has "File".
        ScopedLanguage german{0};
        EXPECT_EQ(TBTMesswertRecorder().Prefix, QStringLiteral("Datei"));
    }
    EXPECT_EQ(rec.Prefix, QStringLiteral("File"));
    EXPECT_TRUE(rec.GetHint().endsWith(QStringLiteral("\r\"File\"")));
    rec.SetChannels(3);
    rec.Formats[2].Digits = 7;
    rec.Overwrite = false;
    TBTMesswertRecorder back;
    // Writing the recorder that was read back must give the same bytes as the first one. The
    // checks after it show that the pins were rebuilt too: with three channels on 0 to 2, |Add is
    // input 3.
    EXPECT_EQ(ComponentBench::RoundTrip(rec, back, 40), ComponentBench::Write(rec));
    EXPECT_EQ(back.Channels(), 3);
    EXPECT_EQ(back.Input(3).Name(), QStringLiteral("|Add"));
    EXPECT_EQ(back.Formats[2].Digits, 7);

    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    // Row 0 is "Channels". The same edit is used twice: with Cancel the pending 5 must be dropped,
    // with OK it must be taken over.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Pending = 5; };
    rec.EditProperties();
    EXPECT_EQ(rec.Channels(), 3);
    presenter.result = mrOk;
    rec.EditProperties();
    EXPECT_EQ(rec.Channels(), 5);
    // Five channels, |Add and /RST.
    EXPECT_EQ(rec.InputCount(), 7);
    EXPECT_EQ(presenter.rows.mid(0, 7),
              (QStringList{QStringLiteral("Channels"), QStringLiteral("File prefix"), QStringLiteral("Overwrite file"),
                           QStringLiteral("Record time"), QStringLiteral("Record date"), QStringLiteral("Format"),
                           QStringLiteral("Channel 1")}));
}

} // namespace
