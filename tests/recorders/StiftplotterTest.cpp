// The pen plotter element: lines with pen up and down, range and offset
// changes, fading, width, saving, its stream and dialog.

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "core/ui/PreviewDlg.h"
#include "core/Stream.h"
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A plotter with a drawing area of 200 x 200 pixels; with RX = RY = 1 the
// view spans -10 .. 10, so x maps to column 10 (x + 10) and y to row
// 200 - 10 (y + 10).
struct PlotRig {
    // A widget of 202 x 202 leaves the 200 x 200 drawing area because the frame takes one pixel on
    // each side. The pen-up move hands over the range before the sheet is cleared, so later moves
    // with the same range and offset don't count as a change.
    PlotRig()
    {
        p.resize(202, 202);
        p.show();
        move(0, 0, false);
        p.Clear();
    }
    // The pen to (x, y) with the range of RX = RY = 1 and offset ox.
    void move(double x, double y, bool down, double width = 0, double fade = 0, double ox = 0)
    {
        // After the offsets and ranges come pen down, width, red, green, blue, fade and whether
        // the marker shows. The colour stays 0, so lines are black.
        p.MovePen(PenStateOf(x, y, ox, 0, 1, 1, down, width, 0, 0, 0, fade, true));
    }
    // The mask drops the alpha byte, so that values compare as plain RGB.
    QRgb pixel(int x, int y) const { return p.Bitmap().pixel(x, y) & 0xFFFFFF; }
    bool blank(int x, int y) const { return pixel(x, y) == 0xFFFFFF; }
    TStiftplotter p;
};

} // namespace

TEST(PenState, InputsBecomeRangeColourWidthAndFade)
{
    const TPenState zero = PenStateOf(0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(zero.XMin, -10);  // RX = 0 counts as 1
    EXPECT_EQ(zero.XMax, 10);
    EXPECT_EQ(zero.YMax, 10);
    // The span is 10 times the range on each side, moved against the offset: OX = 3 and RX = 2
    // give -3 - 20 = -23 and -3 + 20 = 17.
    const TPenState shifted = PenStateOf(0, 0, 3, -1, 2, 0.5, false, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(shifted.XMin, -23);
    EXPECT_EQ(shifted.XMax, 17);
    EXPECT_EQ(shifted.YMin, -4);
    EXPECT_EQ(shifted.YMax, 6);
    // Colour and fade scale 0 .. 5 to 0 .. 255, so 2.5 gives 127.5, rounded to 128. Fade stops at
    // 254, width at 50. Halves of a width go to the even number: 2.5 becomes 2, 7.5 becomes 8.
    // Negative input and NaN count as 0.
    const struct {
        double v;
        int colour, fade, width;
    } cases[] = {{-1, 0, 0, 0},   {0, 0, 0, 0},         {2.5, 128, 128, 2}, {5, 255, 254, 5},
                 {80, 255, 254, 50}, {NAN, 0, 0, 0}, {7.5, 255, 254, 8}};
    for (const auto& c : cases) {
        const TPenState s = PenStateOf(0, 0, 0, 0, 1, 1, false, c.v, c.v, c.v, c.v, c.v, false);
        EXPECT_EQ(s.Red, c.colour) << c.v;
        EXPECT_EQ(s.Blue, c.colour) << c.v;
        EXPECT_EQ(s.Fade, c.fade) << c.v;
        EXPECT_EQ(s.Width, c.width) << c.v;
    }
}

TEST(PenPlotter, ThePenDrawsOnlyWhileDown)
{
    PlotRig r;
    r.move(-5, 2.5, false);
    r.move(5, 2.5, false);
    // x = -5 and 5 are columns 50 and 150, and y = 2.5 is row 75, so pixel (73, 75) lies on the
    // path between them.
    EXPECT_TRUE(r.blank(73, 75));
    // The raised pen still moves the last position; the next line starts from there.
    EXPECT_EQ(r.p.LastPixel(), QPoint(150, 75));
    r.move(-5, 2.5, true);
    EXPECT_EQ(r.pixel(73, 75), 0u);
    // The same pixel again draws nothing more.
    const QImage before = r.p.Bitmap();
    // -5.01 maps to 49.9 and so again to column 50. The width of 20 would leave a visible blot if
    // anything were drawn.
    r.move(-5.01, 2.5, true, 20);
    EXPECT_EQ(r.p.Bitmap(), before);
}

TEST(PenPlotter, NegativeRangeDrawsNothing)
{
    PlotRig r;
    const QImage before = r.p.Bitmap();
    // RX = -1 turns the limits round to 10 and -10, so no x lies between them, not even 0. The
    // fade of 1 arrives together with the new range and already decides that the sheet stays.
    for (double x : {-5.0, 0.0, 5.0})
        r.p.MovePen(PenStateOf(x, 0, 0, 0, -1, 1, true, 3, 0, 0, 0, 1, false));
    EXPECT_FALSE(r.p.LastPointValid());
    // The labels changed (-10 / 10 swapped) but fading keeps the sheet.
    EXPECT_EQ(r.p.Bitmap(), before);
}

TEST(PenPlotter, NoNumberAndInfiniteRangesLiftThePen)
{
    PlotRig r;
    r.move(1, 1, true);
    ASSERT_TRUE(r.p.LastPointValid());
    r.move(NAN, 1, true);
    EXPECT_FALSE(r.p.LastPointValid());
    // Makes the last point valid again; otherwise the check after the infinite range would pass on
    // what the NaN left behind.
    r.move(1, 1, true);
    r.p.MovePen(PenStateOf(1, 1, 0, 0, INFINITY, 1, true, 1, 0, 0, 0, 1, false));
    EXPECT_FALSE(r.p.LastPointValid());
}

TEST(PenPlotter, LeavingTheRangeLiftsThePen)
{
    PlotRig r;
    r.move(-5, 2.5, true);
    r.move(20, 2.5, true);  // outside
    EXPECT_FALSE(r.p.LastPointValid());
    // With no valid last point this move only sets a new start at column 150.
    r.move(5, 2.5, true);  // back inside: no line across
    EXPECT_TRUE(r.blank(73, 75));
    // Draws from column 150 to 170, so column 160 must be black.
    r.move(7, 2.5, true);  // from the first position back inside
    EXPECT_EQ(r.pixel(160, 75), 0u);
}

TEST(PenPlotter, AnOffsetChangeClearsOnlyWithoutFading)
{
    for (double fade : {0.0, 1.0}) {
        PlotRig r;
        r.move(-5, 2.5, false, 0, fade);
        r.move(5, 2.5, true, 0, fade);
        ASSERT_EQ(r.pixel(73, 75), 0u);
        // The offset moves the view to -10.25 .. 9.75. What was drawn no longer fits the scale, so
        // it is cleared at once, unless fading will remove it anyway.
        r.move(5, 2.5, true, 0, fade, 0.25);  // OX changed
        EXPECT_EQ(r.blank(73, 75), fade == 0) << fade;
    }
}

TEST(PenPlotter, FadingMovesEveryPixelTowardTheBackground)
{
    PlotRig r;
    const double fade = 1;  // 51 of 255
    r.move(-5, 2.5, false, 0, fade);
    r.move(5, 2.5, true, 0, fade);
    for (int tick = 0; tick < 3; ++tick) {
        const int before = qRed(r.p.Bitmap().pixel(73, 75));
        r.p.Fade();
        // A fade of 1 takes a fifth of the remaining distance to white per call: 0, 51, about 92,
        // about 124. The value is read afresh on each pass, so rounding errors don't add up; the
        // tolerance covers one step.
        EXPECT_NEAR(qRed(r.p.Bitmap().pixel(73, 75)), before + (255 - before) * 51.0 / 255, 1) << tick;
    }
    // Without fading nothing changes.
    r.move(5, 2.5, true, 0, 0);
    const QImage before = r.p.Bitmap();
    r.p.Fade();
    EXPECT_EQ(r.p.Bitmap(), before);
}

TEST(PenPlotter, PenWidthIsLimitedTo50)
{
    PlotRig r;
    // Both moves ask for 80. Column 100 is halfway along the line, away from its ends, so the
    // black pixels there count the width alone.
    r.move(-5, 2.5, false, 80);
    r.move(5, 2.5, true, 80);
    int dark = 0;
    for (int y = 0; y < r.p.Bitmap().height(); ++y)
        dark += r.pixel(100, y) == 0 ? 1 : 0;
    EXPECT_NEAR(dark, 50, 1);
}

TEST(PenPlotter, TheMarkerFollowsInThePenColour)
{
    PlotRig r;
    r.p.MovePen(PenStateOf(0, 0, 0, 0, 1, 1, false, 0, 5, 0, 0, 0, true));
    EXPECT_TRUE(r.p.Marker().isVisibleTo(&r.p));
    // The position (0, 0) is pixel (100, 100); a square of 7 pixels from 97 to 103 has it in the
    // middle.
    EXPECT_EQ(r.p.Marker().geometry(), QRect(97, 97, 7, 7));
    EXPECT_EQ(r.p.Marker().Colour(), clRed);
    r.p.MovePen(PenStateOf(0, 0, 0, 0, 1, 1, false, 0, 5, 0, 0, 0, false));
    EXPECT_FALSE(r.p.Marker().isVisibleTo(&r.p));
}

TEST(PenPlotter, HotkeyResetAndMenu)
{
    PlotRig r;
    r.move(5, 2.5, true);
    r.move(-5, 2.5, true);
    r.p.Hotkeys[0]->Key = 'R';
    r.p.Hotkeys[0]->Action = TStiftplotter::Reset;
    // The key goes straight to the handler, so the test needs neither focus nor an event loop.
    r.p.HandleKeyDown('R', 0);
    EXPECT_TRUE(r.blank(73, 75));
    // Separators count as actions too, so a new one changes this number as well.
    EXPECT_EQ(r.p.ContextMenu()->actions().size(), 4);
}

// ---------------------------------------------------------------- saving

TEST(PenPlotterSave, AutomaticNamesGoToTheDataFolder)
{
    TempExeFolder exe;
    ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(18, 3, 5, 420)));
    // The fixed clock must be in place before AutoSave, which takes date and time for the name
    // from it.
    ScopedClock scoped(clock);
    PlotRig r;
    r.p.SetHint(QStringLiteral("Plot 1"));
    const QString jpeg = r.p.AutoSave();
    // The colons of the time become underscores and the milliseconds are dropped. JPEG is the
    // format as long as none is set.
    EXPECT_EQ(jpeg, exe.file(QStringLiteral("Data/Plot 1 12.12.2026 18_03_05.JPG")));
    r.p.Format = TStiftplotter::ExportBmp;
    const QString bmp = r.p.AutoSave();
    EXPECT_TRUE(bmp.endsWith(QStringLiteral("18_03_05.BMP")));
    for (const QString& file : {jpeg, bmp}) {
        const QImage back(file);
        // An unreadable or absent file gives an image of size 0 x 0, so this also shows that both
        // files were written.
        EXPECT_EQ(back.size(), r.p.Bitmap().size()) << file.toStdString();
    }
    // A colon becomes a dot, slash and backslash become underscores, so a hint can't add folders
    // to the path.
    const struct {
        const char* hint;
        const char* start;
    } names[] = {{"A:B", "A.B 12.12.2026"}, {"../x\\y", ".._x_y "}};
    for (const auto& n : names) {
        r.p.SetHint(QString::fromUtf8(n.hint));
        EXPECT_TRUE(r.p.AutoSaveName(clock.now()).startsWith(QString::fromUtf8(n.start))) << n.hint;
    }
    // The date in the desktop's short format.
    const ScopedDesktopLocale american(QLocale(QLocale::English, QLocale::UnitedStates));
    r.p.SetHint(QStringLiteral("P"));
    // The 17th shows that the month comes first here, which 12.12. could not. The time keeps its
    // 24 hours whatever the locale.
    EXPECT_EQ(r.p.AutoSaveName(QDateTime(QDate(2026, 12, 17), QTime(18, 3, 5))),
              QStringLiteral("P 12_17_2026 18_03_05.BMP"));
}

TEST(PenPlotterSave, AFailedSaveIsReportedAndWritesNothing)
{
    TempExeFolder exe;
    QFile blocker(exe.file(QStringLiteral("Data")));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    exe.blockDataHome();  // and no user's copy to take its place
    RecordingMessages messages;
    PlotRig r;
    // An empty name is how the caller learns of the failure; the user gets exactly one message,
    // naming the folder.
    EXPECT_TRUE(r.p.AutoSave().isEmpty());
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("Data")));
}

// The plot prints as drawn: the preview shows the black-and-white and
// background boxes greyed out, with the stored values.
TEST(PenPlotterPrint, ThePreviewDisablesBlackWhiteAndBackground)
{
    PlotRig r;
    r.p.PrintSettings.BlackWhite = true;
    bool shown = false;
    // Must be set up before the preview opens, since the modal call returns only once the dialog
    // closes. The handler therefore has to end with Cancel.
    whenModalShows<TPreviewDlg>([&](TPreviewDlg& d) {
        shown = true;
        for (const QCheckBox* box : {d.CB_SW, d.cb_Hintergrund}) {
            EXPECT_FALSE(box->isHidden()) << box->text().toStdString();
            EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
        }
        EXPECT_TRUE(d.CB_SW->isChecked());
        EXPECT_TRUE(d.CB_Mitte->isEnabled());
        EXPECT_TRUE(d.TextBtn->isVisibleTo(&d));
        d.CancelBtn->click();
    });
    r.p.ShowPrintPreview();
    // Without this flag the test would pass even if no dialog had appeared, as the checks above
    // sit in the handler.
    EXPECT_TRUE(shown);
}

TEST(PenPlotterPrint, ThePreviewCentresTheDrawing)
{
    PlotRig r;
    TPrintSettings settings = r.p.PrintSettings;
    settings.Scale = 1;
    QImage sheet(404, 808, QImage::Format_RGB32);
    QPainter painter(&sheet);
    r.p.PlotTo(painter, sheet.size(), true, settings);
    // s = w / FW = 2: the drawing fills the width, its middle at the
    // sheet's middle.
    EXPECT_EQ(settings.OriginX, 0);
    // The scaled drawing is 202 * 2 = 404 high, which leaves (808 - 404) / 2 = 202 above it.
    // PreviewY holds that in sheet pixels, OriginY divided by the scale: 101. PlotTo writes both
    // back into the settings passed in.
    EXPECT_EQ(settings.OriginY, 101);
    EXPECT_EQ(settings.PreviewY, 202);
    // This point lies above the drawing. A new QImage is uninitialised, so the white must come
    // from PlotTo.
    EXPECT_EQ(sheet.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

// ---------------------------------------------------------------- files

TEST(PenPlotterStream, RoundTripsByteForByteAndClears)
{
    PlotRig source;
    source.p.resize(300, 150);
    source.p.GridInFront = true;
    source.p.CentreLineX = false;
    source.p.TextColour = clBlue;
    source.p.HintergrundFarbe = clYellow;
    source.p.GridColour = clRed;
    source.p.XUnit = QStringLiteral("mm");
    source.p.Grid = TStiftplotter::Polar;
    source.p.Format = TStiftplotter::ExportBmp;
    source.p.ShowLeft = false;
    source.p.PrintSettings.Remarks = QStringList{QStringLiteral("r")};
    const QByteArray bytes = ElementBytes(source.p);
    TStiftplotter copy;
    ReadElementBytes(copy, bytes, 41);
    // Comparing the bytes covers whatever the stream holds without naming fields, but a property
    // that is never written would go unnoticed.
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.Bitmap().size(), QSize(298, 148));
    EXPECT_EQ(copy.Bitmap().pixel(5, 20) & 0xFFFFFF, 0xFFFF00u);  // cleared to the background
}

TEST(PenPlotterStream, DamagedStreamsRaiseStreamError)
{
    TStiftplotter source;
    const QByteArray bytes = ElementBytes(source);
    // Every proper prefix, from the empty one to one byte short, has to throw. Each gets a new
    // element, so no half-read state carries over.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TStiftplotter e;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 41), StreamError) << cut;
    }
    // This stream has its full length; only the grid value is one that reading refuses.
    source.Grid = 7;
    TStiftplotter e;
    const QByteArray bad = ElementBytes(source);
    ByteStream s(bad, false);
    StreamReader r(s);
    EXPECT_THROW(e.ReadFromStream(r, 41), StreamError);
}

TEST(PenPlotterDialog, OkTakesTheSettingsAndClears)
{
    PlotRig r;
    r.move(-5, 2.5, true);
    r.move(5, 2.5, true);
    ScriptedPresenter dialog;
    dialog.edit = [](TDefault_Dlg& d) {
        // This row is found by position, so a row inserted before it shifts the index; the format
        // row below is found by its translated caption instead.
        d.PropScrollbox.Rows()[8]->Pending = int(TStiftplotter::Polar);  // after the group "Raster"
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Format")))->Pending = int(TStiftplotter::ExportBmp);
        d.PropScrollbox.Rows()[0]->Pending = QStringLiteral("mV");
    };
    EXPECT_EQ(r.p.EditProperties(), 1);
    EXPECT_EQ(dialog.help, 18081);
    EXPECT_EQ(r.p.Grid, TStiftplotter::Polar);
    EXPECT_EQ(r.p.Format, TStiftplotter::ExportBmp);
    EXPECT_EQ(r.p.XUnit, QStringLiteral("mV"));
    // The line drawn before the dialog is gone, as OK also clears the sheet.
    EXPECT_TRUE(r.blank(73, 75));
}
