// The X/Y recorder element: one slot per plot column, its stream, its state
// in settings files, its dialog and hotkeys.

#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PropEditors.h"
#include "recorders/FP_XY.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TestSupport.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An element shown, its plot 200 pixels wide for x from 0 to 200: one
// column per unit.
struct XYRig {
    // The ranges are plain fields, so Clear() comes last: it puts the new x range into the view.
    // Without it the curve would still work with the old range.
    XYRig()
    {
        e.resize(kWidthFor200, 192);
        e.show();
        e.xRangeLow = 0;
        e.xRangeHigh = 200;
        e.Clear();
    }
    // The element's width that leaves a plot of 200 pixels: the bevel on
    // both sides and the y scale.
    static constexpr int kWidthFor200 = 200 + 30 + 2;
    // The x of every point the curve shows, in drawing order.
    std::vector<double> curveXs() const
    {
        std::vector<double> xs;
        // The points carry their x in t. The values are taken as stored, so a test sees the exact
        // x that was added and not the rounded column.
        for (const TCurvePoint* p : e.Graf().Curves.at(0)->CurvePoints)
            xs.push_back(p->t);
        return xs;
    }
    TFPXY e;
};

} // namespace

TEST(XYRecorder, ColumnsRoundHalvesToEvenAndEndAtTheRange)
{
    XYRig r;
    ASSERT_EQ(r.e.PlotWidth(), 200);
    // With one column per unit, x rounds straight to its column, and halves go to the even
    // neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. A value outside the range gives -1,
    // even by 0.01. The range end itself gives 200, one more than the last slot, 199.
    const struct {
        double x;
        int column;
    } cases[] = {{0, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {199.4, 199}, {200, 200}, {-0.01, -1}, {200.01, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(r.e.ColumnOf(c.x), c.column) << c.x;
}

TEST(XYRecorder, ThePointAtTheRangeEndIsDroppedAndTheStartIsKept)
{
    XYRig r;
    // ColumnOf(200) is 200, but the slots run from 0 to 199, so the point is dropped without an
    // error. The start of the range has column 0 and is kept.
    r.e.AddPoint(200, 1);
    EXPECT_TRUE(r.curveXs().empty());
    r.e.AddPoint(0, 1);
    EXPECT_TRUE(r.e.Filled(0));
    EXPECT_EQ(r.curveXs(), std::vector<double>{0});
}

TEST(XYRecorder, ALaterPointReplacesTheColumnAndTheCurveRunsInColumnOrder)
{
    XYRig r;
    r.e.AddPoint(50, 1);
    // 20.2 and 19.8 both round to column 20. The later point replaces the x of the earlier one as
    // well as its y, so the curve holds 19.8. The point at 50 was added first but comes last,
    // because the curve follows the columns and not the order of arrival.
    r.e.AddPoint(20.2, 2);
    r.e.AddPoint(19.8, 3);
    EXPECT_EQ(r.curveXs(), (std::vector<double>{19.8, 50}));
    EXPECT_EQ(r.e.Slot(20).y, 3);
    // An untouched slot holds its column's x and 0.
    EXPECT_EQ(r.e.Slot(7).t, 7);
    EXPECT_EQ(r.e.Slot(7).y, 0);
}

TEST(XYRecorder, AResizeClearsBeforeTheNextPoint)
{
    XYRig r;
    r.e.AddPoint(10, 1);
    r.e.resize(XYRig::kWidthFor200 + 100, 192);
    EXPECT_EQ(r.curveXs().size(), 1u);  // nothing lost until a point comes
    // This is the call that notices the new width: it clears, makes 300 slots and then stores the
    // point. With 300 columns for the range from 0 to 200, x = 30 now belongs to column 45; the
    // point at 10, placed for the old width, is gone.
    r.e.AddPoint(30, 2);
    EXPECT_EQ(r.e.SlotCount(), 300);
    EXPECT_EQ(r.curveXs(), std::vector<double>{30});
}

TEST(XYRecorder, ReversedAndEmptyRangesStoreNothing)
{
    XYRig r;
    // The first range runs backwards, the second has no width. The x values below include both
    // ends of each, so a point that lies exactly on a limit must not get in either.
    for (const auto& range : {std::pair{10.0, -10.0}, std::pair{5.0, 5.0}}) {
        r.e.xRangeLow = range.first;
        r.e.xRangeHigh = range.second;
        r.e.Clear();
        for (double x : {-10.0, 0.0, 5.0, 10.0})
            r.e.AddPoint(x, 1);
        EXPECT_TRUE(r.curveXs().empty()) << range.first;
    }
}

TEST(XYRecorder, ClearEmptiesCurveAndCommentsAndSetsTheView)
{
    XYRig r;
    r.e.AddPoint(10, 1);
    r.e.Graf().Raster->AddComment(10, 10);
    // Moves the view away from the ranges, so that the checks below can tell whether Clear()
    // really sets it back.
    r.e.Graf().SetZoom(50, 60, -1, 1);
    r.e.Clear();
    EXPECT_TRUE(r.curveXs().empty());
    EXPECT_TRUE(r.e.Graf().Raster->Comments.empty());
    EXPECT_EQ(r.e.Graf().Raster->XLow, 0);
    EXPECT_EQ(r.e.Graf().Raster->XHigh, 200);
    // The rig does not touch the y range, so this is its default lower end.
    EXPECT_EQ(r.e.Graf().Raster->YLow, -10);
}

TEST(XYRecorder, TheMarkerCentresOnThePointsPixel)
{
    XYRig r;
    r.e.MoveMarker(100, 5);
    const TRaster& raster = *r.e.Graf().Raster;
    EXPECT_EQ(r.e.Marker().pos(), QPoint(raster.XToPixel(100) - 2, raster.YToPixel(5) - 2));
    EXPECT_EQ(r.e.Marker().size(), QSize(8, 8));
}

TEST(XYRecorder, HotkeysClearAndAskForAPoint)
{
    XYRig r;
    r.e.Hotkeys[0]->Key = 'R';
    r.e.Hotkeys[0]->Action = TFPXY::Reset;
    r.e.Hotkeys[1]->Key = 'A';
    r.e.Hotkeys[1]->Action = TFPXY::Add;
    int asked = 0;
    r.e.SetOnAdd([&] { ++asked; });
    r.e.AddPoint(10, 1);
    // Both actions run on the press; no release is sent in this test.
    r.e.HandleKeyDown('R', 0);
    EXPECT_TRUE(r.curveXs().empty());
    r.e.HandleKeyDown('A', 0);
    EXPECT_EQ(asked, 1);
    // The menu: Reset, -, Properties..., -, Print..., Clipboard.
    EXPECT_EQ(r.e.ContextMenu()->actions().size(), 6);
}

// ---------------------------------------------------------------- files

namespace {

void fillAll(TFPXY& e)
{
    e.resize(400, 250);
    e.SetHint(QStringLiteral("Kennlinie"));
    e.yRangeLow = -2.5;
    e.yRangeHigh = 7.25;
    e.yRangeUnit = QStringLiteral("A");
    e.xRangeLow = 1e-3;
    e.xRangeHigh = 12345.678;
    // Ten characters, the longest unit the element keeps. A round trip that cut it one short would
    // show here.
    e.xRangeUnit = QStringLiteral("0123456789");
    e.Graf().Raster->GridLineColour = clBlue;
    e.Graf().Raster->ZeroColour = clRed;
    e.SetUnitColour(clGreen);
    e.Graf().PrintSettings.Headline = QStringLiteral("Kopf");
    e.Graf().PrintSettings.Remarks = QStringList{QStringLiteral("a"), QStringLiteral("b")};
}

} // namespace

TEST(XYRecorderStream, RoundTripsByteForByte)
{
    TFPXY source;
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    TFPXY copy;
    ReadElementBytes(copy, bytes, 41);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.size(), QSize(400, 250));
    EXPECT_EQ(copy.xRangeUnit, QStringLiteral("0123456789"));
    EXPECT_EQ(copy.yRangeHigh, 7.25);
    EXPECT_EQ(copy.UnitColour(), clGreen);
    // The label is what the user sees, and it has to be set from the stream along with the field
    // behind it.
    EXPECT_EQ(copy.Graf().YUnitLabel->text(), QStringLiteral("A"));
    EXPECT_EQ(copy.Graf().PrintSettings, source.Graf().PrintSettings);
}

TEST(XYRecorderStream, ShortStreamsRaiseStreamError)
{
    TFPXY source;
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    // Runs from the empty stream to the one that lacks just its last byte. None of these may pass
    // as complete.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        // A new element for each cut, since a read that breaks off may leave the element partly
        // filled.
        TFPXY e;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 41), StreamError) << cut;
    }
}

TEST(XYRecorderState, SixKeysGoAndComeBackWithoutClearing)
{
    XYRig r;
    // The name has to be set before saving: together with the parent's path it makes the section,
    // here MainModul.Panel.XY1.
    r.e.SetElementName(QStringLiteral("XY1"));
    r.e.xRangeUnit = QStringLiteral("s");
    IniFile ini;
    r.e.SaveState(ini, QStringLiteral("MainModul.Panel"));
    EXPECT_EQ(ini.readSection(QStringLiteral("MainModul.Panel.XY1")),
              (QStringList{"yRangeLow", "yRangeHigh", "yRangeUnit", "xRangeLow", "xRangeHigh", "xRangeUnit"}));
    r.e.AddPoint(10, 1);
    // Three values are changed in the file: a text where a number belongs, a unit of fourteen
    // characters where ten are kept, and a number with a decimal comma, which has to be read as
    // 150.5.
    ini.writeString(QStringLiteral("MainModul.Panel.XY1"), QStringLiteral("yRangeHigh"), QStringLiteral("viel"));
    ini.writeString(QStringLiteral("MainModul.Panel.XY1"), QStringLiteral("yRangeUnit"),
                    QStringLiteral("abcdefghijklmn"));
    ini.writeString(QStringLiteral("MainModul.Panel.XY1"), QStringLiteral("xRangeHigh"), QStringLiteral("150,5"));
    // Changed after saving, so that the 3 found later must be the current value, kept because the
    // stored text is not a number.
    r.e.yRangeHigh = 3;
    EXPECT_TRUE(r.e.LoadState(ini, QStringLiteral("MainModul.Panel"), true));
    EXPECT_TRUE(r.e.LoadState(ini, QStringLiteral("MainModul.Panel"), false));
    EXPECT_EQ(r.e.yRangeHigh, 3);  // not a number: kept
    EXPECT_EQ(r.e.yRangeUnit, QStringLiteral("abcdefghij"));
    EXPECT_EQ(r.e.xRangeHigh, 150.5);
    // The view takes over the loaded range, yet the point at 10 is still there: loading a state
    // does not go through Clear().
    EXPECT_EQ(r.e.Graf().Raster->XHigh, 150.5);
    EXPECT_EQ(r.curveXs().size(), 1u);
    // One missing key is enough for a false result. An unreadable value is not: the calls above
    // returned true in spite of "viel".
    ini.deleteKey(QStringLiteral("MainModul.Panel.XY1"), QStringLiteral("xRangeUnit"));
    EXPECT_FALSE(r.e.LoadState(ini, QStringLiteral("MainModul.Panel"), true));
}

TEST(XYRecorderDialog, OkTakesRangesWithACommaAndClears)
{
    XYRig r;
    r.e.AddPoint(10, 1);
    ScriptedPresenter dialog;
    dialog.edit = [](TDefault_Dlg& d) {
        // Row 1 is the x range and row 2 its unit; row 4 is the y range. A range row holds its low
        // and high end as two texts, a unit row a single one.
        auto& rows = d.PropScrollbox.Rows();
        rows[1]->Pending = QStringList{QStringLiteral("-1,5"), QStringLiteral("2.5")};
        rows[2]->Pending = QStringLiteral("Volt und mehr");
        rows[4]->Pending = QStringList{QStringLiteral("0"), QStringLiteral("1")};
    };
    EXPECT_EQ(r.e.EditProperties(), 1);
    EXPECT_EQ(dialog.caption, r.e.HintText());
    EXPECT_EQ(dialog.rows.size(), 2 * 3 + 5 + 11 + 2);
    // Decimal comma and point are both accepted, even within one range: "-1,5" and "2.5" were
    // typed.
    EXPECT_EQ(r.e.xRangeLow, -1.5);
    EXPECT_EQ(r.e.xRangeHigh, 2.5);
    // The typed unit has thirteen characters and is cut after ten. The label shows the shortened
    // text as well.
    EXPECT_EQ(r.e.xRangeUnit, QStringLiteral("Volt und m"));
    EXPECT_EQ(r.e.yRangeHigh, 1);
    EXPECT_EQ(r.e.Graf().XUnitLabel->text(), QStringLiteral("Volt und m"));
    // The x range went from 0 .. 200 to -1.5 .. 2.5, so the stored points no longer match their
    // columns.
    EXPECT_TRUE(r.curveXs().empty());
}

TEST(XYRecorderDialog, CancelKeepsEverything)
{
    XYRig r;
    r.e.AddPoint(10, 1);
    ScriptedPresenter dialog;
    dialog.result = 2;
    dialog.edit = [](TDefault_Dlg& d) {
        // The changed text is in the dialog when it closes, so an unchanged range shows that
        // Cancel drops it.
        d.PropScrollbox.Rows()[1]->Pending = QStringList{QStringLiteral("-1"), QStringLiteral("1")};
    };
    EXPECT_EQ(r.e.EditProperties(), 2);
    EXPECT_EQ(r.e.xRangeLow, 0);
    EXPECT_EQ(r.curveXs().size(), 1u);
}

// The dialog opened from the recorder's own popup, on the real window:
// what leaves the points where they are keeps them; a moved range clears.
TEST(XYRecorderDialog, OnlyAChangedRangeClearsThePoints)
{
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    // The points are cleared when a range has a new value, not when its field was edited: retyping
    // 200 over 200 keeps them, while 150 clears them. A new unit does not move any point and keeps
    // them too.
    const struct {
        const char* name;
        const char* row;   // the row retyped; none: OK untouched
        bool high;         // its high end (a range row)
        const char* text;
        bool clears;
    } cases[] = {
        {"OK untouched", nullptr, false, nullptr, false},
        {"unit retyped", "Einheit", false, "Volt", false},
        {"range end retyped as it was", "Bereich", true, "200", false},
        {"range end moved", "Bereich", true, "150", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XYRig r;
        r.e.AddPoint(10, 1);
        r.e.AddPoint(20, 2);
        bool shown = false;
        // Registered before the menu entry is triggered, because trigger() does not return until
        // the modal dialog is closed.
        whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
            shown = true;
            if (c.row) {
                TPropEditor* editor = f.PropScrollbox->Editor(QString::fromLatin1(c.row));
                QLineEdit* edit = nullptr;
                // A range row has two input fields and a unit row has one, so the kind of editor
                // decides which field is typed into. With neither kind, edit stays null and the
                // case is reported as failed.
                if (auto* range = dynamic_cast<TRangePropEditor*>(editor))
                    edit = c.high ? range->HighEdit : range->LowEdit;
                else if (auto* line = dynamic_cast<TEditPropEditor*>(editor))
                    edit = line->LineEdit;
                if (edit) {
                    // Selecting the text first makes the typed characters replace it; otherwise
                    // 150 would be added to the 200 already there.
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::fromLatin1(c.text));
                } else {
                    ADD_FAILURE() << "no row " << c.row;
                }
            }
            // OK is clicked even when the row was not found, since an open dialog would block the
            // test.
            QTest::mouseClick(f.OKBtn, Qt::LeftButton);
        });
        QAction* properties = nullptr;
        for (QAction* a : r.e.ContextMenu()->actions())
            if (a->text().startsWith(QStringLiteral("Eigenschaften")))
                properties = a;
        ASSERT_NE(properties, nullptr);
        properties->trigger();
        // Without this check, the cases that keep the points would also pass when no dialog had
        // come up at all.
        EXPECT_TRUE(shown);
        EXPECT_EQ(r.curveXs(), c.clears ? std::vector<double>{} : (std::vector<double>{10, 20}));
    }
    // The presenter is shared by all dialogs, and the form is a local variable, so the pointer has
    // to be taken back before the form goes away.
    TDefault_Dlg::SetPresenter(nullptr);
}

// A range changed in the dialog (and a new size) moves the marker to its
// point's pixel in the new range.
TEST(XYRecorderDialog, TheMarkerFollowsANewRange)
{
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    XYRig r;
    r.e.MoveMarker(100, 5);
    const TRaster& raster = *r.e.Graf().Raster;
    // Worked out anew at each call, because the raster is held by reference: the same point, x =
    // 100 and y = 5, gives another pixel once the range or the size has changed.
    const auto onItsPoint = [&] { return QPoint(raster.XToPixel(100) - 2, raster.YToPixel(5) - 2); };
    const QPoint before = r.e.Marker().pos();
    whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
        auto* range = dynamic_cast<TRangePropEditor*>(f.PropScrollbox->Editor(QStringLiteral("Bereich")));
        ASSERT_NE(range, nullptr);
        range->HighEdit->selectAll();
        QTest::keyClicks(range->HighEdit, QStringLiteral("400"));
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    });
    QAction* properties = nullptr;
    for (QAction* a : r.e.ContextMenu()->actions())
        if (a->text().startsWith(QStringLiteral("Eigenschaften")))
            properties = a;
    ASSERT_NE(properties, nullptr);
    properties->trigger();
    TDefault_Dlg::SetPresenter(nullptr);
    ASSERT_EQ(r.e.xRangeHigh, 400);
    // Makes sure the marker really moved: x = 100 is the middle of the range 0 .. 200 but a
    // quarter of the way into 0 .. 400. The next check alone would also pass if neither the view
    // nor the marker had changed.
    EXPECT_NE(r.e.Marker().pos(), before);
    EXPECT_EQ(r.e.Marker().pos(), onItsPoint());
    // The marker has to follow a new size as well, with no further call of MoveMarker().
    r.e.resize(r.e.width() + 100, r.e.height() + 40);
    EXPECT_EQ(r.e.Marker().pos(), onItsPoint());
}

// At its default size, in edit mode and in a run, the x axis shows its
// last label "10" whole, on the screen and on paper.
TEST(XYRecorderAxis, TheLastLabelFitsOnTheScreenAndOnPaper)
{
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "edit mode" : "run");
        TFPXY e;
        e.userEdit = editing;
        e.show();
        // The layout has to be settled first, since the width of the axis is the measure for the
        // checks below.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        TXScale& axis = *e.Graf().XScale;
        // The recording device is as large as the axis and keeps the drawing operations, so the
        // label can be found by its text and measured in the font it was drawn with.
        RecordingDevice screen(axis.width(), axis.height());
        axis.render(&screen);
        const DrawOp* ten = screen.findText(QStringLiteral("10"));
        ASSERT_NE(ten, nullptr) << "no label 10 on the screen";
        // Its right end within the last column (the advance in whole
        // pixels, as the axis measures it).
        EXPECT_LT(ten->points[0].x() + QFontMetricsF(ten->font).horizontalAdvance(ten->text), axis.width() + 1);
        for (const double scale : {1.0, 2.5}) {
            RecordingDevice paper;
            {
                // The inner block ends the painter before the recorded operations are examined.
                QPainter p(&paper);
                axis.PlotTo(p, scale, false, false, Qt::white);
            }
            const DrawOp* printed = paper.findText(QStringLiteral("10"));
            ASSERT_NE(printed, nullptr) << "no label 10 on paper at scale " << scale;
            // On paper the limit grows with the scale. The extra pixel leaves room for rounding,
            // as an odd width times 2.5 is not a whole number.
            EXPECT_LE(printed->points[0].x() + QFontMetricsF(printed->font).horizontalAdvance(printed->text),
                      axis.width() * scale + 1);
        }
    }
}
