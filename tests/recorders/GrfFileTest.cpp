// The recorder file: reals in their 23-character form, a recording saved
// byte for byte as the golden file, the old layouts, the round trip, and
// damaged or cut files refused cleanly in the user's language.

#include "core/Globals.h"
#include "recorders/GrfFile.h"
#include "tests/support/DesktopScope.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace recorder;

namespace {

// Returns empty bytes when the file can't be opened, which is also what an empty file gives.
// Comparing tests therefore assert that the result isn't empty first, so a missing data file fails
// there and not as a puzzling difference.
QByteArray golden(const QString& name)
{
    QFile f(testDataFile(QStringLiteral("recorders/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Needs bytes in which every line, the last included, ends with CR LF: "a\r\nb\r\n" splits into
// "a\r", "b\r" and an empty rest, and comes back as "a" and "b". joinLines puts the line ends
// back.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();  // after the last line end
    for (QByteArray& l : lines)
        l.chop(1);  // the CR
    return lines;
}

// The inverse of linesOf. The last line gets its CR LF too, and an empty list gives empty bytes,
// which is the cut test's first case.
QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

// The recording of recording-v40.GRF, built as a recorder builds it.
void buildRecording(TGrafModel& m)
{
    // The index has to be set before ApplyTimebase, which takes it over into the model. Index 6
    // stands for a sample period of 0.1, as the load test checks, and the points below are spaced
    // by it.
    m.TimebaseIndex = 6;
    m.ApplyTimebase();
    m.YUnit = QStringLiteral("V");
    m.View = {0, 30, -10, 10};
    m.PrintSettings.Headline = QStringLiteral("Versuch 1");
    m.PrintSettings.Remarks = {QStringLiteral("Messung A")};
    m.TimeMode = tmZeit;
    // A binary fraction (.75) that a double holds exactly, so the tests can compare it with
    // EXPECT_EQ after a round trip through decimal text.
    m.StartZeit = 46368.75;
    m.Styles[0].CurveText = QStringLiteral("Eingang 1");
    // The arguments are channel, time and value: this line gives Channel(0)[0] the time 0 and the
    // value 1.5. Channel 0 gets three points and channel 1 one, so the file holds channels of
    // different length.
    m.AddPoint(0, 0, 1.5);
    m.AddPoint(0, 0.1, -2.5);
    m.AddPoint(0, 0.2, 3);
    m.AddPoint(1, 0, 5);
    m.Comments.push_back({QStringLiteral("Spitze"), 1, 4, 0.2, 3});
}

// Gives each test a temporary folder of its own, deleted with the fixture, and puts the global
// language back afterwards.
class GrfFileTest : public ::testing::Test {
protected:
    // Language is a global that the damage test switches. Without the reset a test that stops
    // halfway would leave its language to the tests after it.
    void TearDown() override { Language = 0; }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST(GrfReal, TwentyThreeCharactersWithAPoint)
{
    // The width is made of a sign or space, one digit, the point, 14 decimals, the E, its sign and
    // four exponent digits: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23. The literal 9.9999999999999999 is
    // already 10 as a double, hence the exponent 1. Infinity and NaN have no exponent form and are
    // padded with spaces on the left to the same width.
    const std::pair<double, const char*> cases[] = {
        {0.1, " 1.00000000000000E-0001"},
        {0, " 0.00000000000000E+0000"},
        {-10, "-1.00000000000000E+0001"},
        {1.0 / 3, " 3.33333333333333E-0001"},
        {9.9999999999999999, " 1.00000000000000E+0001"},
        {-1.5e-300, "-1.50000000000000E-0300"},
        {1e33, " 1.00000000000000E+0033"},
        {46368.75, " 4.63687500000000E+0004"},
        {std::numeric_limits<double>::infinity(), "                   +Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "                    Nan"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(GrfReal(value), QByteArray(text)) << value;
        EXPECT_EQ(GrfReal(value).size(), 23);
    }
}

TEST_F(GrfFileTest, ASavedRecordingEqualsTheGoldenFile)
{
    const QByteArray expected = golden(QStringLiteral("recording-v40.GRF"));
    // Stops here if the data file could not be read, since golden reports that only by returning
    // nothing.
    ASSERT_FALSE(expected.isEmpty());
    TGrafModel m;
    buildRecording(m);
    ASSERT_TRUE(SaveGraph(m, file("a.GRF")));
    // Opened without the Text flag, so that the CR LF line ends are compared as they lie on the
    // disk.
    QFile saved(file("a.GRF"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), expected);
}

TEST_F(GrfFileTest, LoadAndSaveReproduceTheRecording)
{
    TGrafModel m;
    // Values unlike those of the recording, set before loading: the checks further down show that
    // the load leaves them alone.
    m.yRangeLow = -3;
    m.yRangeHigh = 4;
    m.yRangeUnit = QStringLiteral("bar");
    m.TimeWindow = 60;
    QString error;
    ASSERT_TRUE(LoadGraph(m, testDataFile(QStringLiteral("recorders/recording-v40.GRF")), &error)) << error.toStdString();
    EXPECT_EQ(m.TimebaseIndex, 6);
    EXPECT_DOUBLE_EQ(m.SamplePeriod, 0.1);
    EXPECT_EQ(m.XUnit, "t");
    EXPECT_EQ(m.YUnit, "V");
    EXPECT_EQ(m.View, (chart::TView{0, 30, -10, 10}));
    EXPECT_EQ(m.PrintSettings.Headline, "Versuch 1");
    EXPECT_EQ(m.PrintSettings.Remarks, QStringList{"Messung A"});
    EXPECT_EQ(m.StartZeit, 46368.75);
    // An ASSERT, because the next lines index into the channel and must not run when points are
    // missing.
    ASSERT_EQ(m.Channel(0).size(), 3u);
    EXPECT_EQ(m.Channel(0)[1].t, 0.1);
    EXPECT_EQ(m.Channel(0)[1].y, -2.5);
    EXPECT_EQ(m.Channel(1).size(), 1u);
    EXPECT_EQ(m.Styles[0].CurveText, "Eingang 1");
    // buildRecording sets no colours, so this one comes from the style a new model starts with, by
    // way of the file.
    EXPECT_EQ(m.Styles[3].Colour, 0xFF00FFu);
    ASSERT_EQ(m.Comments.size(), 1u);
    EXPECT_EQ(m.Comments[0], (TCommentData{"Spitze", 1, 4, 0.2, 3}));
    // The configured y range stays.
    EXPECT_EQ(m.yRangeLow, -3);
    EXPECT_EQ(m.yRangeHigh, 4);
    EXPECT_EQ(m.yRangeUnit, "bar");
    EXPECT_EQ(m.TimeWindow, 60);
    // The display lists follow the loaded view.
    EXPECT_EQ(m.DisplayList(0).size(), 3u);

    // The model still holds the y range, unit and time window set at the top, and yet the bytes
    // equal the golden file.
    EXPECT_EQ(GrfBytes(m), golden(QStringLiteral("recording-v40.GRF")));
}

// On German and French desktops the file keeps its decimal points, so the
// recorder loads its own files; a file written with decimal commas (as a
// comma desktop's printf writes them) loads as the same recording.
TEST_F(GrfFileTest, CommaDesktopsWriteAndReadTheSameFile)
{
    const QByteArray expected = golden(QStringLiteral("recording-v40.GRF"));
    ASSERT_FALSE(expected.isEmpty());
    // Makes the comma file from the golden one. A real is recognised by its 23 characters and its
    // E, so other lines keep their points.
    QList<QByteArray> commaLines = linesOf(expected);
    for (QByteArray& line : commaLines)
        if (line.size() == 23 && line.contains('E'))
            line.replace('.', ',');
    const QByteArray commaFile = joinLines(commaLines);
    // Proves that the loop found at least one real. Otherwise the second load below would only
    // repeat the first.
    ASSERT_NE(commaFile, expected);
    for (const char* desktop : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // Lives for one pass of the loop, so the saving, the loading and the checks all run under
        // this desktop's number format.
        const DesktopScope locale(desktop);
        ASSERT_TRUE(locale.ok()) << locale.why();
        EXPECT_EQ(GrfReal(-55.9), QByteArray("-5.59000000000000E+0001")) << desktop;
        TGrafModel m;
        buildRecording(m);
        ASSERT_TRUE(SaveGraph(m, file("de.GRF")));
        EXPECT_EQ(readTestFile(file("de.GRF")), expected) << desktop;
        for (const QByteArray& bytes : {expected, commaFile}) {
            TGrafModel back;
            QString error;
            ASSERT_TRUE(LoadGraphBytes(back, bytes, QStringLiteral("de.GRF"), &error)) << desktop << error.toStdString();
            EXPECT_EQ(back.View, (chart::TView{0, 30, -10, 10})) << desktop;
            EXPECT_EQ(back.StartZeit, 46368.75) << desktop;
            ASSERT_EQ(back.Channel(0).size(), 3u) << desktop;
            EXPECT_EQ(back.Channel(0)[1].t, 0.1) << desktop;
            EXPECT_EQ(back.Channel(0)[1].y, -2.5) << desktop;
            // Written again, the comma file too comes out with points, byte for byte the golden
            // file.
            EXPECT_EQ(GrfBytes(back), expected) << desktop;
        }
    }
}

TEST_F(GrfFileTest, OlderLayouts)
{
    TGrafModel m;
    // Both are set beforehand to recognisable values, because the first file doesn't hold them and
    // must leave them as they are.
    m.TimeMode = tmUhrzeit;
    m.StartZeit = 45000.5;
    QString error;
    ASSERT_TRUE(LoadGraph(m, testDataFile(QStringLiteral("recorders/old-layout.GRF")), &error)) << error.toStdString();
    EXPECT_EQ(m.TimebaseIndex, 6);
    EXPECT_EQ(m.XUnit, "mV");
    EXPECT_EQ(m.YUnit, "V");
    EXPECT_EQ(m.PrintSettings.Headline, "Test");
    // Version 0: time mode and start time are not in the file.
    EXPECT_EQ(m.TimeMode, tmUhrzeit);
    EXPECT_EQ(m.StartZeit, 45000.5);
    EXPECT_EQ(m.Channel(0).size(), 2u);
    EXPECT_EQ(m.Styles[0].CurveText, "Kanal");

    // Loaded into the same model on purpose: the unit "mV" left by the first file has to give way
    // to "t", and the start time 45000.5 to the one stored in this file.
    ASSERT_TRUE(LoadGraph(m, testDataFile(QStringLiteral("recorders/timebase-0.GRF")), &error)) << error.toStdString();
    EXPECT_EQ(m.TimebaseIndex, 0);
    EXPECT_DOUBLE_EQ(m.SamplePeriod, 0.001);
    EXPECT_EQ(m.XUnit, "t");
    EXPECT_EQ(m.PrintSettings.Headline, "Test");
    EXPECT_EQ(m.TimeMode, tmUhrzeit);
    EXPECT_EQ(m.StartZeit, 46368.75);
}

TEST_F(GrfFileTest, TextsStayOnTheirLines)
{
    TGrafModel m;
    // The marker's last occurrence counts, so a headline may hold it.
    m.PrintSettings.Headline = QStringLiteral("a\r\nb#FileVersion7");
    m.PrintSettings.Remarks = {QStringLiteral("c\nd\re")};
    m.Comments.push_back({QStringLiteral("x\ny"), 0, 0, 0, 0});
    // Each line break in a text is written as one space, and CR LF counts as a single break:
    // "a\r\nb" becomes "a b", "c\nd\re" becomes "c d e". A break left in would push all following
    // lines out of place.
    const QByteArray bytes = GrfBytes(m);
    TGrafModel back;
    QString error;
    ASSERT_TRUE(LoadGraphBytes(back, bytes, QStringLiteral("mem"), &error)) << error.toStdString();
    EXPECT_EQ(back.PrintSettings.Headline, "a b#FileVersion7");
    EXPECT_EQ(back.PrintSettings.Remarks, QStringList{"c d e"});
    EXPECT_EQ(back.Comments.at(0).Text, "x y");
    // The breaks are already spaces in the loaded model, so writing it again changes nothing more.
    EXPECT_EQ(GrfBytes(back), bytes);
}

// One line of the golden file to replace, and the part of the error text expected in each
// language. The strings are UTF-8, as some hold accents or umlauts.
struct DamageCase {
    const char* name;
    int line;  // from 0
    QByteArray replacement;
    const char* german;
    const char* english;
    const char* french;
};

TEST_F(GrfFileTest, DamagedFilesAreRefusedInTheUsersLanguage)
{
    const QList<QByteArray> lines = linesOf(golden(QStringLiteral("recording-v40.GRF")));
    // The cases address lines by fixed index, so a golden file of another length must stop the
    // test before an index is used.
    ASSERT_EQ(lines.size(), 47);
    const DamageCase cases[] = {
        {"five curves", 16, "5", "5 Kurven", "5 curves", "5 courbes"},
        {"a count of 2^31", 20, "2147483648", "2147483648 Einträge", "2147483648 entries", "2147483648 entrées"},
        {"a negative count", 14, "-1", "-1 Einträge", "-1 entries", "-1 entrées"},
        {"time base 99", 0, "99", "Zeitbasis 99", "time base 99", "base de temps 99"},
        {"time base -1", 0, "-1", "Zeitbasis -1", "time base -1", "base de temps -1"},
        {"no real", 4, "abc", "Zeile 5", "line 5", "ligne 5"},
        {"no version", 11, "x#FileVersionabc", "Zeile 12", "line 12", "ligne 12"},
        {"time mode 7", 12, "7", "Zeile 13", "line 13", "ligne 13"},
        {"colour beyond 32 bits", 19, "4294967296", "Zeile 20", "line 20", "ligne 20"},
    };
    // Watches for message boxes during all the loads. The check at the end wants none: the refusal
    // is given through the error string alone.
    RecordingMessages messages;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that only one line is damaged at a time.
        QList<QByteArray> damaged = lines;
        damaged[c.line] = c.replacement;
        const QByteArray bytes = joinLines(damaged);
        // In the order of the Language values: 0 German, 1 English, 2 French.
        const char* expected[] = {c.german, c.english, c.french};
        for (std::uint8_t language = 0; language < 3; ++language) {
            Language = language;
            TGrafModel m;
            QString error;
            EXPECT_FALSE(LoadGraphBytes(m, bytes, QStringLiteral("x.GRF"), &error));
            EXPECT_TRUE(error.contains(QString::fromUtf8(expected[language]))) << error.toStdString();
            EXPECT_TRUE(error.contains("x.GRF"));
            // A refused file must not leave half a recording behind, even when the damage comes
            // late in the file.
            for (int k = 0; k < kChannelCount; ++k)
                EXPECT_TRUE(m.Channel(k).empty());
        }
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(GrfFileTest, EveryCutOfTheGoldenFileIsRefused)
{
    const QList<QByteArray> lines = linesOf(golden(QStringLiteral("recording-v40.GRF")));
    // n is the number of whole lines kept, from 0 (an empty file) to one fewer than the file has.
    // The complete file isn't among the cuts.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray cut = joinLines(lines.first(n));
        TGrafModel m;
        QString error;
        EXPECT_FALSE(LoadGraphBytes(m, cut, QStringLiteral("cut"), &error)) << n;
        EXPECT_FALSE(error.isEmpty()) << n;
        // Cut inside the line as well.
        if (n > 0 && n + 1 < lines.size() && lines[n].size() > 2) {
            // Keeps two characters of the next line and no line end: a real such as "
            // 1.50000000000000E+0000" is left as " 1". Lines of two characters or fewer are
            // skipped, as nothing would be cut from them.
            EXPECT_FALSE(LoadGraphBytes(m, cut + lines[n].left(2), QStringLiteral("cut"), &error)) << n;
        }
    }
}

TEST_F(GrfFileTest, FailuresToOpenOrWrite)
{
    TGrafModel m;
    // The point is there so that the check after the failed load can see that the load emptied the
    // model.
    m.AddPoint(0, 0, 1);
    QString error;
    EXPECT_FALSE(LoadGraph(m, file("missing.GRF"), &error));
    EXPECT_TRUE(error.contains("missing.GRF"));
    EXPECT_TRUE(m.Channel(0).empty());

    // A folder in place of the file: nothing written, the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.GRF"));
    // Clears the text of the failed load, so that what is found afterwards can only come from the
    // save.
    error.clear();
    EXPECT_FALSE(SaveGraph(m, file("taken.GRF"), &error));
    EXPECT_FALSE(error.isEmpty());

    // A failed save leaves the old file as it was.
    ASSERT_TRUE(SaveGraph(m, file("old.GRF")));
    QFile old(file("old.GRF"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    // Closed before the next save, so that no open handle stands in its way; the file is opened
    // afresh for the comparison.
    old.close();
    // Takes away the right to write in the folder, so that no new file can be created there. The
    // point added next makes the new recording differ from the one on disk.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m.AddPoint(0, 1, 2);
    // Kept, not asserted: a process with administrator rights may write in spite of the
    // permissions, and then there is no failure to examine.
    const bool saved = SaveGraph(m, file("old.GRF"), &error);
    // Comes before any check that could leave the test, because the temporary folder can't be
    // cleaned up without the right to write.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!saved) {
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), before);
    }
}
