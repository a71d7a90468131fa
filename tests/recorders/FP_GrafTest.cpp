// The Y(t) recorder element: its stream, its state keys, commands, hotkeys,
// menu, dialog and the recorder file through the element.

#include "core/IniFile.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"
#include "recorders/FP_Graf.h"
#include "recorders/GrfFile.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>

using namespace recorder;

namespace {

// Every streamed field away from its default.
void fillAll(TFPGraf& e)
{
    e.resize(400, 250);
    e.SetHint(QStringLiteral("Kessel"));
    e.Model().yRangeLow = -2.5;
    e.Model().yRangeHigh = 7.25;
    e.Model().yRangeUnit = QStringLiteral("bar");
    // The index alone leaves the sample period as it was. ApplyTimebase turns index 9 into a
    // period of 1 s, so the call has to follow the assignment.
    e.Model().TimebaseIndex = 9;
    e.ApplyTimebase();
    e.Graf->SoftScroll = false;
    e.SetAutoZoom(true);
    e.Graf->Curves[2]->Color = TColor(0x123456);
    e.Graf->Curves[3]->PenWidth = 4;
    e.Graf->Raster->GridLineColour = TColor(0x00AA00);
    e.Graf->Raster->ZeroColour = TColor(0x0000AA);
    e.SetTextColour(TColor(0x808000));
    e.FilePrefixText = QStringLiteral("Kessel");
    e.ImportFileName = QStringLiteral("start.GRF");
    e.Overwrite = true;
    e.SetBedienteilSichtbar(false);
    e.Graf->SetTimeMode(tmUhrzeit);
    e.Graf->PrintSettings.Headline = QStringLiteral("Druck");
    e.Graf->PrintSettings.Remarks = {QStringLiteral("eins"), QStringLiteral("zwei")};
    // The time window is the last field of a version 41 stream, and a reader of version 40 stops
    // before it. A value other than 0 lets the tests tell a window that was read from one that was
    // left out.
    e.Model().TimeWindow = 12.5;
    e.Hotkeys[3]->Key = 'R';
    e.Hotkeys[3]->Action = TFPGraf::Rec;
}

// A version-2 stream: the short element part, then the recorder's fields
// up to the time-base index.
QByteArray version2Stream(std::int16_t index)
{
    // A stream carries no field names, so these writes must stay in the order in which the reader
    // takes version 2 apart. The caller passes the version number to the reader separately.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeBoolean(false);
    WriteClientSize(w, QSize(330, 200));
    w.writeRawReal48(0.5);
    w.writeRawReal48(-1);
    w.writeRawReal48(1);
    // A short string of capacity 10 takes 11 bytes whatever its text: a length byte and ten places
    // for characters.
    w.writeShortString(QStringLiteral("V"), 10);
    w.writeRawByte(1);
    w.writeRawInt16(index);
    return s.data();
}

void addSamples(TFPGraf& e, int n, double y)
{
    // Samples go to channel 0 at the default period of 0.1 s, starting at time 0, so five samples
    // end at 0.4 s.
    for (int i = 0; i < n; ++i)
        e.AddSample(0, i * 0.1, y);
}

} // namespace

TEST(YtRecorderElement, Version41StreamRoundTripsByteForByte)
{
    TFPGraf source;
    fillAll(source);
    // Comparing the bytes of the copy with those of the source covers all streamed fields at once,
    // including those without a check of their own below. It works only because fillAll moves the
    // fields off their defaults: a field that the reader dropped would otherwise be written back
    // unchanged and go unnoticed.
    const QByteArray bytes = ElementBytes(source);
    TFPGraf copy;
    ReadElementBytes(copy, bytes, 41);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.size(), QSize(400, 250));
    EXPECT_EQ(copy.Model().TimebaseIndex, 9);
    // Reading must also carry the stored values into what depends on them: index 9 becomes a
    // period of 1 s and the matching entry in the box, and the unit reaches the label at the y
    // axis.
    EXPECT_EQ(copy.SamplePeriod(), 1.0);
    EXPECT_EQ(copy.ButtonBar->TB_Combo->currentText(), QStringLiteral("1 s"));
    EXPECT_EQ(copy.Graf->YUnitLabel->text(), QStringLiteral("bar"));
    EXPECT_FALSE(copy.BedienteilSichtbar());
    EXPECT_EQ(copy.Graf->TimeMode(), tmUhrzeit);
    EXPECT_EQ(copy.Graf->XScale->AxisColour, TColor(0x808000));
    EXPECT_EQ(copy.ImportFileName, QStringLiteral("start.GRF"));
    EXPECT_EQ(copy.DataFiles(), QStringList{QStringLiteral("start.GRF")});
    // The time window from 0 with the configured y range.
    EXPECT_EQ(copy.Model().View, (chart::TView{0, 12.5, -2.5, 7.25}));

    // Version 40 has no time window; the stream up to it is the same.
    TFPGraf v40;
    // The time window fills the last 11 bytes, so cutting them off gives a valid version 40
    // stream. The reader must not ask for the missing bytes and leaves the window at 0.
    const QByteArray without = bytes.left(bytes.size() - 11);
    ReadElementBytes(v40, without, 40);
    EXPECT_EQ(v40.Model().TimeWindow, 0.0);
}

TEST(YtRecorderElement, ANewRecorderKeepsItsPeriodThroughSaveAndLoad)
{
    // The time base shown is the period sampled, so reading the stream
    // again (which applies the stored index) keeps the period.
    TFPGraf fresh;
    // An index that disagreed with the period would show up only after a save and load, when the
    // stored index is applied. Index, period and box text are therefore compared before the stream
    // is written.
    EXPECT_EQ(fresh.Model().TimebaseIndex, kDefaultTimebase);
    EXPECT_EQ(fresh.SamplePeriod(), 0.1);
    EXPECT_EQ(fresh.ButtonBar->TB_Combo->currentText(), QStringLiteral("100 ms"));
    const QByteArray bytes = ElementBytes(fresh);
    TFPGraf copy;
    ReadElementBytes(copy, bytes, 41);
    EXPECT_EQ(copy.SamplePeriod(), 0.1);
    EXPECT_EQ(ElementBytes(copy), bytes);
}

TEST(YtRecorderElement, Version2IndexCountsFrom100ms)
{
    TFPGraf e;
    // Version 2 numbered its time bases from 100 ms, which is entry 6 of the present table, so the
    // reader adds 6 to the stored index: 0 becomes 6.
    ReadElementBytes(e, version2Stream(0), 2);
    EXPECT_EQ(e.Model().TimebaseIndex, 6);
    EXPECT_EQ(e.SamplePeriod(), 0.1);
    EXPECT_EQ(e.ButtonBar->TB_Combo->currentText(), QStringLiteral("100 ms"));
    EXPECT_EQ(e.Model().yRangeUnit, QStringLiteral("V"));
    EXPECT_EQ(e.size(), QSize(330, 200));
    TFPGraf beyond;
    // 14 + 6 = 20 is the first index past the table, whose last entry is 19. The range must be
    // checked after the shift, since 14 by itself would be a valid index.
    EXPECT_THROW(ReadElementBytes(beyond, version2Stream(14), 2), StreamError);
}

TEST(YtRecorderElement, DamagedStreamsRaiseStreamError)
{
    TFPGraf source;
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    // Each shorter prefix of the stream has to fail, from the empty one up to the one that lacks a
    // single byte. A new element for each cut keeps fields from a half-finished read out of the
    // next attempt.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TFPGraf e;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 41), StreamError) << cut;
    }
    // A time-base index of 99 is damage, not a period: it follows the
    // unit's 11 bytes and the soft-scroll byte.
    QByteArray bad = bytes;
    // The unit is found by its length byte 3 and the text "bar". Its field is 11 bytes long and
    // the soft-scroll byte follows, so the index begins 12 bytes after the match.
    const int at = int(bad.indexOf(QByteArray("\x03" "bar", 4))) + 11 + 1;
    // The index is stored low byte first, so 9 reads as 09 00. If the layout ever moves, the test
    // stops here instead of damaging some other field and passing for the wrong reason.
    ASSERT_EQ(bad.mid(at, 2), QByteArray("\x09\x00", 2));
    bad[at] = char(99);
    TFPGraf e;
    ByteStream s(bad, false);
    StreamReader r(s);
    EXPECT_THROW(e.ReadFromStream(r, 41), StreamError);
}

TEST(YtRecorderElement, StateKeysInOrderAndCheckOnlyNeedsAllSeven)
{
    const QStringList keys = {"yRangeLow", "yRangeHigh", "yRangeUnit", "TimebaseIndex",
                              "Softscroll", "Autozoom", "Controls"};
    TFPGraf source;
    // The section name is made of the parent section and the element's name, here MAIN.YT1. The
    // elements that load the state further down need the same name to find their keys.
    source.SetElementName(QStringLiteral("YT1"));
    fillAll(source);
    IniFile ini;
    source.SaveState(ini, QStringLiteral("MAIN"));
    // The list is compared as a whole, so a key that is added, renamed or written in another order
    // fails here.
    EXPECT_EQ(ini.readSection(QStringLiteral("MAIN.YT1")), keys);

    TFPGraf e;
    e.SetElementName(QStringLiteral("YT1"));
    EXPECT_TRUE(e.LoadState(ini, QStringLiteral("MAIN"), true));
    EXPECT_EQ(e.Model().yRangeUnit, QStringLiteral("mV"));  // check-only changes nothing
    for (const QString& key : keys) {
        // The state is written afresh in each pass, so exactly one key is missing at a time and
        // every one of the seven is shown to be required.
        IniFile partial;
        source.SaveState(partial, QStringLiteral("MAIN"));
        partial.deleteKey(QStringLiteral("MAIN.YT1"), key);
        EXPECT_FALSE(e.LoadState(partial, QStringLiteral("MAIN"), true)) << key.toStdString();
    }

    EXPECT_TRUE(e.LoadState(ini, QStringLiteral("MAIN"), false));
    EXPECT_EQ(e.Model().yRangeUnit, QStringLiteral("bar"));
    EXPECT_EQ(e.Model().TimebaseIndex, 9);
    EXPECT_EQ(e.SamplePeriod(), 1.0);
    EXPECT_FALSE(e.BedienteilSichtbar());
    EXPECT_TRUE(e.Graf->AutoZoomOn);
    // The lower limit has to reach the visible view and not just the configured range, or the
    // chart would show the old scale until the next zoom.
    EXPECT_EQ(e.Model().View.YLow, -2.5);

    // An imported recording's settings win once.
    TFPGraf imported;
    imported.SetElementName(QStringLiteral("YT1"));
    imported.SetImportLoaded(true);
    // The call reports success although it takes nothing from the file: the unit stays at its
    // default mV. It also clears the flag, so the import no longer holds back a later load.
    EXPECT_TRUE(imported.LoadState(ini, QStringLiteral("MAIN"), false));
    EXPECT_FALSE(imported.ImportLoaded());
    EXPECT_EQ(imported.Model().yRangeUnit, QStringLiteral("mV"));
}

TEST(YtRecorderElement, AutoZoomClearAndTimebaseHotkeysAtTheEnds)
{
    TFPGraf e;
    addSamples(e, 5, 3);
    e.Command(5);  // "Zoom alles"
    // All samples are 3, which gives the y axis no height. Auto-Zoom then widens the range by
    // 100000 to each side: 3 - 100000 = -99997 and 3 + 100000 = 100003.
    EXPECT_DOUBLE_EQ(e.Graf->YScale->YLow, -99997);
    EXPECT_DOUBLE_EQ(e.Graf->YScale->YHigh, 100003);
    EXPECT_DOUBLE_EQ(e.Graf->XScale->XHigh, 0.4);
    EXPECT_EQ(e.Graf->Curves[0]->CurvePoints.size(), 5u);

    e.Clear();
    EXPECT_TRUE(e.Graf->Curves[0]->CurvePoints.empty());
    EXPECT_EQ(e.SampleCount(0), 0u);
    const double period = e.SamplePeriod();
    // Without a time window, an emptied chart ends one period before zero, so the first sample at
    // time 0 comes in at the right edge.
    EXPECT_NEAR(e.Graf->XScale->XHigh, -period, 1e-9);

    e.Hotkeys[0]->Key = 'U';
    e.Hotkeys[0]->Action = TFPGraf::TbUp;
    e.Hotkeys[1]->Key = 'D';
    e.Hotkeys[1]->Action = TFPGraf::TbDown;
    struct Case {
        int start;
        std::uint16_t key;
        int expected;
    };
    // The first two cases press against the ends of the table, 19 and 0, where the index must stay
    // put and not wrap around. The other two move one step from the middle.
    for (const Case c : {Case{19, 'U', 19}, Case{0, 'D', 0}, Case{5, 'U', 6}, Case{5, 'D', 4}}) {
        // Box and model are put on the same start index, so the checks below see nothing but the
        // step made by the key.
        e.ButtonBar->TB_Combo->setCurrentIndex(c.start);
        e.Model().TimebaseIndex = c.start;
        e.HandleKeyDown(c.key, 0);
        // The key is released in each pass, so that the next press counts as a new one.
        e.HandleKeyUp(c.key, 0);
        EXPECT_EQ(e.Model().TimebaseIndex, c.expected) << c.start;
        EXPECT_EQ(e.ButtonBar->TB_Combo->currentIndex(), c.expected);
    }
    // The new time base waits for the next start.
    EXPECT_EQ(e.SamplePeriod(), period);
}

TEST(YtRecorderElement, CommandsFireTheComponentsEvents)
{
    TFPGraf e;
    QStringList fired;
    e.SetRecorderEvents([&] { fired << "rate"; }, [&] { fired << "rec"; }, [&] { fired << "play"; },
                        [&] { fired << "stop"; });
    addSamples(e, 3, 1);
    e.Command(1);
    // Record throws away the previous samples before the new run delivers its own. The numbers 1,
    // 13 and 2 stand for record, play and stop, as the list of fired events shows.
    EXPECT_EQ(e.SampleCount(0), 0u);
    e.Command(13);
    e.Command(2);
    EXPECT_EQ(fired, (QStringList{"rec", "play", "stop"}));

    // Record during a run: the run is stopped before the samples go.
    fired.clear();
    e.SetRunning(true);
    e.Command(1);
    // The order matters here: a run that was still going could add samples to channels that are
    // just being emptied.
    EXPECT_EQ(fired, (QStringList{"stop", "rec"}));

    // A full channel asks to stop.
    fired.clear();
    // Only the sample that fills the channel may fire the event. A single entry in the list shows
    // that the earlier ones stayed silent.
    for (std::size_t i = 0; i < kSampleLimit; ++i)
        e.AddSample(1, double(i), 0);
    EXPECT_EQ(fired, QStringList{"stop"});
}

TEST(YtRecorderElement, RunningLocksTheChartAndTheMenu)
{
    // The menu texts follow the program's language, so it is fixed before the element and its menu
    // are built.
    ScopedLanguage english(1);
    TFPGraf e;
    QStringList texts;
    // Separators are listed as "-" because they take up positions too. The numbers used below
    // count them: 1 is Play, 7 is Zoom reset and 9 is Load.
    for (QAction* a : e.PopupMenu().actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{"Record", "Play", "Stop", "-", "Settings...", "-", "Zoom all", "Zoom reset",
                                  "-", "Load...", "Save...", "Print...", "Clipboard"}));
    e.SetRunning(true);
    // The menu entries are brought up to date when the menu is prepared for showing, so
    // PreparePopup is called after each change of the running state and before the entries are
    // checked.
    e.PreparePopup();
    EXPECT_FALSE(e.PopupMenu().actions()[7]->isEnabled());
    EXPECT_FALSE(e.PopupMenu().actions()[9]->isEnabled());
    EXPECT_FALSE(e.ButtonBar->TB_Combo->isEnabled());
    EXPECT_TRUE(e.Graf->Locked);
    e.SetRunning(false);
    e.PreparePopup();
    EXPECT_TRUE(e.PopupMenu().actions()[7]->isEnabled());
    e.ShowPlayControls(false);
    EXPECT_FALSE(e.PopupMenu().actions()[1]->isVisible());
    // The element is never shown in this test, so isVisible would be false for any button.
    // isHidden tells whether the button itself was hidden.
    EXPECT_TRUE(e.ButtonBar->Button(13)->isHidden());
    EXPECT_EQ(e.ButtonBar->Button(1)->toolTip(), QStringLiteral("Record"));
}

TEST(YtRecorderElement, DialogAppliesRangeWindowAndTimebase)
{
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    TFPGraf e;
    // The presenter takes the user's place: the edits go into the rows' pending values, and the
    // element takes them over only when the dialog ends with OK.
    presenter.edit = [](TDefault_Dlg& d) {
        TPropScrollbox& rows = d.PropScrollbox;
        // The range row is found by its kind and takes both limits as texts, lower one first. The
        // other rows are looked up by their German captions, which is why the language is fixed
        // above.
        for (const auto& r : rows.Rows())
            if (r->Kind == PropKind::Range)
                r->Pending = QStringList{"-1", "4"};
        rows.FindRow(QStringLiteral("Einheit"))->Pending = QStringLiteral("Grad Celsius");
        // Rows with a list of choices take the position of the entry: 10 is the time base of 2 s,
        // and 1 in the display row selects clock time.
        rows.FindRow(QStringLiteral("Abtastrate"))->Pending = 10;
        rows.FindRow(QStringLiteral("Anzeige"))->Pending = 1;
        rows.FindRow(QStringLiteral("Zeitfenster [s]"))->Pending = QStringLiteral("30");
        rows.FindRow(QStringLiteral("Dateipräfix"))->Pending = QStringLiteral("Ofen");
    };
    EXPECT_EQ(e.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Y(t)-Schreiber"));
    // The rows add up to 42. A property added to or taken out of the dialog changes this number,
    // so the sum has to be kept in step with it.
    EXPECT_EQ(presenter.rows.size(), 3 + 4 + 5 + 5 + 5 + 3 + 2 + 11 + 4);
    // The unit is cut to ten characters, the most its field in the stream can hold: "Grad Celsius"
    // has twelve and loses the last two.
    EXPECT_EQ(e.Model().yRangeUnit, QStringLiteral("Grad Celsi"));
    EXPECT_EQ(e.Model().TimebaseIndex, 10);
    EXPECT_EQ(e.SamplePeriod(), 2.0);
    EXPECT_EQ(e.Graf->TimeMode(), tmUhrzeit);
    EXPECT_EQ(e.FilePrefix(), QStringLiteral("Ofen"));
    EXPECT_EQ(e.Model().View, (chart::TView{0, 30, -1, 4}));

    // On cancel the pending text must be dropped, so the unit from the first round remains.
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Einheit"))->Pending = QStringLiteral("x"); };
    EXPECT_EQ(e.EditProperties(), mrCancel);
    EXPECT_EQ(e.Model().yRangeUnit, QStringLiteral("Grad Celsi"));
}

TEST(YtRecorderElement, RecordingSavedAndLoadedThroughTheElement)
{
    TempExeFolder folder;
    TFPGraf source;
    addSamples(source, 20, 2);
    // A second channel with other values shows that the file keeps the channels apart. The sample
    // at position 19 is -19, while channel 0 holds 2 throughout.
    for (int i = 0; i < 20; ++i)
        source.AddSample(3, i * 0.1, -i);
    source.Graf->PrintSettings.Headline = QStringLiteral("Versuch");
    source.Graf->PrintSettings.Remarks = {QStringLiteral("Zeile")};
    TKommentar& c = source.Graf->Raster->AddComment(10, 10);
    c.SetText(QStringLiteral("Spitze"));
    source.Model().yRangeUnit = QStringLiteral("V");
    const QString file = folder.file(QStringLiteral("a.GRF"));
    ASSERT_TRUE(source.SaveGraph(file));

    TFPGraf copy;
    QString error;
    ASSERT_TRUE(copy.LoadGraph(file, &error)) << error.toStdString();
    EXPECT_EQ(copy.SampleCount(0), 20u);
    EXPECT_EQ(copy.SampleValue(3, 19), -19.0);
    EXPECT_EQ(copy.Graf->PrintSettings.Headline, QStringLiteral("Versuch"));
    ASSERT_EQ(copy.Graf->Raster->Comments.size(), 1u);
    EXPECT_EQ(copy.Graf->Raster->Comments[0]->text(), QStringLiteral("Spitze"));
    EXPECT_EQ(copy.Model().yRangeUnit, QStringLiteral("mV"));  // the configured unit stays
    // The bytes match although one element is set to V and the other to mV, so the configured unit
    // is not part of what is recorded.
    EXPECT_EQ(copy.RecordingBytes(), source.RecordingBytes());

    // A damaged file leaves the element empty and says why.
    ASSERT_TRUE(writeTestFile(folder.file(QStringLiteral("bad.GRF")), "6\r\nt\r\nmV\r\nx\r\n"));
    // The element still holds the recording loaded above. The empty channel, curve and comment
    // list below therefore show that the failed load cleared them, and not that they were empty
    // from the start.
    EXPECT_FALSE(copy.LoadGraph(folder.file(QStringLiteral("bad.GRF")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(copy.SampleCount(0), 0u);
    EXPECT_TRUE(copy.Graf->Curves[0]->CurvePoints.empty());
    EXPECT_TRUE(copy.Graf->Raster->Comments.empty());
}

// "Save..." from the recorder's menu: the file dialog starts where the user
// can write (the user's copy of a program folder that cannot be written),
// and a disk that fills up part way leaves the old file and says why.
TEST(YtRecorderElement, TheSaveDialogStartsWhereTheUserCanWriteAndAFullDiskKeepsTheOldFile)
{
    ScopedLanguage german(0);
    TempExeFolder folder;
    RecordingMessages messages;
    TFPGraf e;
    // 200 samples make the recording far larger than the limit set below, so the write breaks off
    // part way.
    addSamples(e, 200, 2);
    QAction* save = e.PopupMenu().actions()[10];
    ASSERT_EQ(save->text(), QStringLiteral("Speichern..."));
    const QString file = folder.file(QStringLiteral("alt.GRF"));
    ASSERT_TRUE(writeTestFile(file, "alt"));
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the test ends.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        // The folder is locked for this block only. The second save must get as far as writing
        // there and fail for lack of room, not for lack of permission.
        const ReadOnlyFolder locked(folder.path());
        QString start;
        // The handler has to be in place before the action is triggered, because the trigger
        // returns only after the modal dialog has closed.
        whenModalShows<QFileDialog>([&start](QFileDialog& d) {
            start = d.directory().absolutePath();
            d.reject();
        });
        save->trigger();
        EXPECT_TRUE(start.startsWith(folder.dataHome())) << start.toStdString();
    }
    whenModalShows<QFileDialog>([&file](QFileDialog& d) {
        d.setOption(QFileDialog::DontConfirmOverwrite);  // the user's "Yes" to replacing it
        d.selectFile(file);
        // QFileDialog declares accept as protected, while QDialog has it public. Calling it
        // through the base class still runs the file dialog's own version.
        static_cast<QDialog&>(d).accept();
    });
    {
        // The limit covers nothing but the save. It is lifted at the end of the block, before the
        // checks go on.
        const FileSizeLimit nearlyFull(16);
        save->trigger();
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(readTestFile(file), QByteArray("alt"));
    // One message in all: the failed write is reported, and the dialog cancelled before it is not.
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.texts().constFirst().contains(SystemErrorText(EFBIG))) << messages.texts().constFirst().toStdString();
}

namespace {

// A file before version 40 holds no time mode and no start time: loading
// it through the element keeps the chart's own, whatever they are.
TEST(YtRecorderElement, AnOldFileKeepsTheChartsTimeModeAndStartTime)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 30));
    // Each mode is tried, so a loader that set some fixed mode would fail for at least two of the
    // three.
    for (TTimeMode mode : {tmNone, tmZeit, tmUhrzeit}) {
        TFPGraf e;
        e.Graf->SetTimeMode(mode);
        e.Graf->SetStartZeit(start);
        QString error;
        ASSERT_TRUE(e.LoadGraph(testDataFile(QStringLiteral("recorders/old-layout.GRF")), &error))
            << error.toStdString();
        // The sample count shows that the file was really read. Without it, the two checks below
        // would also hold for a load that did nothing.
        EXPECT_EQ(e.SampleCount(0), 2u);
        EXPECT_EQ(e.Graf->TimeMode(), mode);
        EXPECT_EQ(e.Graf->StartZeit(), start);
    }
}

} // namespace

namespace {

// The time-base box shows every time base whole ("100 ms", "30 min") and
// leaves the read-out beside it free.
TEST(YtRecorderElement, TheTimeBaseBoxShowsItsTextsWhole)
{
    TFPGraf e;
    // Widths and positions are settled only once Qt has laid out the shown element, so it must be
    // visible before they are measured.
    e.show();
    const QComboBox* box = e.ButtonBar->TB_Combo;
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_LE(box->geometry().right(), e.ButtonBar->StatusLabel->geometry().left());
}


// In clock-time mode every tick has its time and, below it, its date; at
// the default size, on the screen and on paper, no label runs into the
// one beside it in its row, on desktops with long and short dates.
// Counts the events of one type a widget receives.
class EventCounter : public QObject {
public:
    // The count is kept by reference, so the caller's variable has to outlive the counter. Qt
    // drops the event filter by itself when the counter is destroyed.
    EventCounter(QObject& watched, QEvent::Type type, int& count) : m_type(type), m_count(count)
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_count;
        // Returning false passes the event on, so the watched widget still handles it as usual.
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

// The clock-time axis labels only the ticks from the recording's start
// on, on the screen and on paper; a new start time shows at once.
TEST(YtRecorderElement, ClockTimeLabelsBeginAtTheRecordingsStart)
{
    TFPGraf e;
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.Graf->SetTimeMode(tmUhrzeit);
    e.Graf->SetStartZeit(QDateTime(QDate(2026, 12, 17), QTime(12, 0, 0)));
    TXScale& axis = *e.Graf->XScale;
    // The recording starts at 0 on this axis, so the 40 seconds to the left of it lie before the
    // start and must stay without labels.
    axis.SetRange(-40, 20);
    const auto times = [](const RecordingDevice& device) {
        QStringList found;
        // Only clock times contain a colon. The dates drawn below them are left out this way.
        for (const DrawOp& t : device.texts())
            if (t.text.contains(QLatin1Char(':')))
                found << t.text;
        return found;
    };
    RecordingDevice screen(axis.width(), axis.height());
    axis.render(&screen);
    RecordingDevice paper;
    {
        // The inner block ends the painter before the recorded operations are read.
        QPainter p(&paper);
        axis.PlotTo(p, 1, false, false, Qt::white);
    }
    for (const QStringList& shown : {times(screen), times(paper)}) {
        ASSERT_FALSE(shown.isEmpty());
        // The first label is the start time itself, so none such as 11:59:50 comes before it. The
        // count of 1 rules out a second label with the same time.
        EXPECT_EQ(shown.first(), QStringLiteral("12:00:00"));
        EXPECT_EQ(shown.count(QStringLiteral("12:00:00")), 1) << shown.join(QLatin1Char(' ')).toStdString();
    }

    // The next start: the axis paints again with the new time.
    QApplication::processEvents();
    int paints = 0;
    EventCounter counter(axis, QEvent::Paint, paints);
    e.SetStartTime(QDateTime(QDate(2026, 12, 17), QTime(13, 0, 0)));
    QApplication::processEvents();
    EXPECT_GT(paints, 0);
}

TEST(YtRecorderElement, ClockTimeLabelsDoNotRunIntoEachOther)
{
    // The desktop locale is shared by the whole program, so the old one is kept here and set again
    // at the end.
    const QLocale saved = DesktopLocale();
    const auto overlaps = [](const RecordingDevice& device) {
        // Times and dates stand on different baselines. Grouping by the rounded baseline compares
        // a label only with its neighbours in the same row.
        std::map<int, std::vector<std::pair<double, double>>> rows;  // baseline -> [left, right)
        for (const DrawOp& t : device.texts()) {
            const double left = t.points[0].x();
            rows[qRound(t.points[0].y())].push_back({left, left + QFontMetricsF(t.font).horizontalAdvance(t.text)});
        }
        QStringList found;
        for (auto& [row, spans] : rows) {
            // Sorted by left edge, each label needs to be compared only with the one before it.
            std::sort(spans.begin(), spans.end());
            for (std::size_t i = 1; i < spans.size(); ++i)
                if (spans[i].first < spans[i - 1].second + 2)
                    found << QStringLiteral("row %1 at %2").arg(row).arg(spans[i].first);
        }
        return found;
    };
    for (const QLocale& desktop : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SetDesktopLocale(desktop);
        TFPGraf e;
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        e.Graf->SetTimeMode(tmUhrzeit);
        // Starting two minutes before midnight lets the spans from 300 seconds upwards run across
        // a change of date.
        e.Graf->SetStartZeit(QDateTime(QDate(2026, 12, 17), QTime(23, 58, 0)));
        TXScale& axis = *e.Graf->XScale;
        for (const double span : {10.0, 60.0, 300.0, 3600.0, 86400.0, 7 * 86400.0}) {
            SCOPED_TRACE(desktop.name().toStdString() + " span " + std::to_string(span));
            axis.SetRange(0, span);
            RecordingDevice screen(axis.width(), axis.height());
            axis.render(&screen);
            // An axis without labels would pass the overlap check for nothing, so at least two
            // texts are required.
            EXPECT_GT(screen.texts().size(), 1u);
            EXPECT_EQ(overlaps(screen), QStringList());
            for (const double scale : {1.0, 2.5}) {
                RecordingDevice paper;
                {
                    QPainter p(&paper);
                    axis.PlotTo(p, scale, false, false, Qt::white);
                }
                EXPECT_EQ(overlaps(paper), QStringList()) << "on paper at scale " << scale;
            }
        }
    }
    SetDesktopLocale(saved);
}

} // namespace
