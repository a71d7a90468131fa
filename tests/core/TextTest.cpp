// The text label and the XOR drawing aids.

#include "core/BoardPaint.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "core/XorAids.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/RecordingPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// ------------------------------------------------------------------ TText

TEST(TextLabel, NewLabelPaintsAndMeasuresItsText)
{
    TText label;
    EXPECT_EQ(label.Text(), QStringLiteral("Text"));
    EXPECT_EQ(label.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(label.Font.Color, clBlack);
    EXPECT_TRUE(label.HasDialog);
    EXPECT_EQ(label.HelpContext, 9000);
    // Only a starting value: Paint measures the text and replaces Width and Height, so the bounds
    // fit the text only after the first painting.
    EXPECT_EQ(label.Width, 200);
    label.X = 400;
    label.Y = 600;

    RecordingDevice dev;
    {
        QPainter p(&dev);
        label.Paint(p);
    }
    const QFont font = BoardFont(label.Font);
    EXPECT_EQ(label.Width, TextWidth(font, QStringLiteral("Text")) + 30);
    EXPECT_EQ(label.Height, TextHeight(font));
    EXPECT_EQ(label.GetBounds(), (TRect{400, 600, 400 + label.Width, 600 + label.Height}));
    const DrawOp* t = dev.findText(QStringLiteral("Text"));
    ASSERT_NE(t, nullptr);
    // The text starts 10 units right of X, so 400 gives 410; the measured width allows 30 units
    // beyond the text itself.
    EXPECT_EQ(t->points[0].x(), 410);
    EXPECT_EQ(t->pen.color(), toQColor(clBlack));
    EXPECT_TRUE(dev.ofKind(DrawOp::Rect).empty());

    // Selected: red text in a red frame.
    label.SetSelected(true);
    // Drops the first painting's operations, so that the lookups below see only the selected state
    // and not the earlier black text.
    dev.clear();
    {
        QPainter p(&dev);
        label.Paint(p);
    }
    EXPECT_EQ(dev.findText(QStringLiteral("Text"))->pen.color(), toQColor(clRed));
    const auto frames = dev.ofKind(DrawOp::Rect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pen.color(), toQColor(clRed));
    // The frame lies 2 units inside the label's corner at 400, 600.
    EXPECT_EQ(frames[0].rect.topLeft(), QPointF(402, 602));

    label.MoveBy(-20, 40);
    EXPECT_EQ(label.X, 380);
    EXPECT_EQ(label.Y, 640);
    // Even the label's own corner is no wire end.
    EXPECT_FALSE(label.HitWireEnd(QPoint(380, 640)).has_value());
}

TEST(TextLabel, StreamIsA94ByteBlockAfterTheDataVersion)
{
    TText label;
    label.X = 19000;
    label.Y = 12345;
    label.Font.Name = QStringLiteral("Courier New");
    label.Font.Height = 40;
    label.Font.Style = TFont::Bold | TFont::Underline;
    label.Font.Color = RGB(10, 20, 30);
    label.SetText(QStringLiteral("Pumpe Süd"));
    const QByteArray bytes = ComponentBench::Write(label);
    ASSERT_EQ(bytes.size(), 2 + kLabelBlockSize);  // Int8 data version, then the block
    // Offsets are written as 2 plus the place in the block, the 2 being the tagged version. The
    // font name is a length byte (11) and its characters; the literal is split because the C of
    // Courier is a hex digit and would otherwise join the escape.
    EXPECT_EQ(bytes.mid(2, 12), QByteArray("\x0b" "Courier New"));
    // The name field takes 32 bytes, a length byte and 31 characters, so the height follows at
    // offset 32 and the style byte at 34, where Bold and Underline together give 5.
    EXPECT_EQ(bytes.at(2 + 32), 40);
    EXPECT_EQ(bytes.at(2 + 34), 5);
    EXPECT_EQ(bytes.mid(2 + 39, 2), QByteArray("\x38\x4a"));  // 19000 little-endian

    // The block's layout does not depend on the data version: low, middle and highest values must
    // all give the same bytes and fields.
    for (int version : {2, 41, 255}) {
        TText fresh;
        EXPECT_EQ(ComponentBench::RoundTrip(label, fresh, version), bytes);
        EXPECT_EQ(fresh.X, 19000);
        EXPECT_EQ(fresh.Text(), QStringLiteral("Pumpe Süd"));
        EXPECT_EQ(fresh.Font, label.Font);
    }

    // Lengths beyond the capacity are clamped; bytes after the used length
    // are ignored.
    QByteArray damaged = bytes;
    // The limits follow from the field sizes: 31 characters for the name, and for the text the 50
    // bytes left after its length byte at offset 43 of the 94.
    damaged[2] = char(200);               // font name length
    damaged[2 + 43] = char(255);          // text length
    damaged[2 + 43 + 12] = 'X';           // beyond the text's length
    TText fresh;
    EXPECT_EQ(ComponentBench::Read(fresh, damaged, 41), 0);
    EXPECT_EQ(fresh.Font.Name.size(), 31);
    EXPECT_EQ(fresh.Text().size(), kMaxLabelTextLength);
    TText clean;
    // The length byte and six letters replace offsets 43 to 49, so the block keeps its size. Of
    // "ABCDEF" only the three characters counted by the length may come back.
    ComponentBench::Read(clean, bytes.left(2 + 43) + char(3) + QByteArray("ABCDEF") + bytes.mid(2 + 50), 41);
    EXPECT_EQ(clean.Text(), QStringLiteral("ABC"));

    // A block one byte short is refused with an error, not filled up.
    EXPECT_THROW(ComponentBench::Read(fresh, bytes.left(2 + 93), 41), StreamError);
}

TEST(TextLabel, TextIsLimitedTo50Characters)
{
    TText label;
    label.SetText(QString(80, QLatin1Char('x')));
    EXPECT_EQ(label.Text().size(), 50);
    const QByteArray bytes = ComponentBench::Write(label);
    EXPECT_EQ(bytes.size(), 2 + kLabelBlockSize);
}

TEST(TextLabel, HintNamesTheText)
{
    TText label;
    // The hint is the kind of element, a carriage return and the quoted text; with an empty text
    // the second part is left out altogether.
    EXPECT_EQ(label.GetHint(), QStringLiteral("Text\r\"Text\""));
    label.SetText({});
    EXPECT_EQ(label.GetHint(), QStringLiteral("Text"));
}

// Plays the user of the property dialog. The constructor registers the object as presenter and the
// destructor clears the registration, so it must outlive the EditProperties calls. Present records
// what the dialog shows, enters new values as Pending and returns the result set by the test.
class Presenter final : public PropertyDialogPresenter {
public:
    Presenter() { TDefault_Dlg::SetPresenter(this); }
    ~Presenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& d) override
    {
        caption = d.Caption;
        help = d.HelpContext;
        for (const auto& row : d.PropScrollbox.Rows())
            captions << row->Caption;
        // The size is the second entry of the row's string list. A missing entry would turn into 0
        // and fail the comparison with 27.
        sizeShown = d.PropScrollbox.FindRow(QStringLiteral("Name"))->Pending.toStringList().value(1).toInt();
        // Longer than the 50 characters a label holds, so the dialog's way into the label must cut
        // it too.
        d.PropScrollbox.FindRow(QStringLiteral("Text"))->Pending = QString(70, QLatin1Char('y'));
        d.PropScrollbox.FindRow(QStringLiteral("Farbe"))->Pending = QVariant::fromValue(uint(clBlue));
        return result;
    }
    int result = mrOk;
    QString caption;
    // Starts at -1 so that the expected 0 can only come from Present.
    int help = -1;
    int sizeShown = 0;
    QStringList captions;
};

TEST(TextLabel, DialogEditsTextFontAndColour)
{
    Presenter presenter;
    TText label;
    int redraws = 0;
    label.OnNeuZeichnen = [&] { ++redraws; };
    EXPECT_EQ(label.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Text"));
    EXPECT_EQ(presenter.help, 0);
    EXPECT_EQ(presenter.captions,
              (QStringList{"Text", "Schriftart", "Name", "Stil", "Farbe"}));
    EXPECT_EQ(presenter.sizeShown, 27);  // the height, as a size
    EXPECT_EQ(label.Text(), QString(50, QLatin1Char('y')));
    EXPECT_EQ(label.Font.Color, clBlue);
    EXPECT_EQ(label.Font.Height, -27);  // the size left as it was: the height keeps its sign
    EXPECT_EQ(redraws, 1);

    presenter.result = mrCancel;
    EXPECT_EQ(label.EditProperties(), mrCancel);
    EXPECT_EQ(label.Text(), QString(50, QLatin1Char('y')));
    // Cancelling also ends in a redraw, which takes the count from 1 to 2.
    EXPECT_EQ(redraws, 2);
}

// ------------------------------------------------------------- XOR aids

QImage sampleImage()
{
    // Neighbouring pixels differ, so an aid erased at a slightly wrong place leaves a visible
    // difference. The mask wraps the ramps: at x = 40 red is 280 & 255 = 24.
    QImage img(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, ((x + y) * 5) & 255));
    }
    return img;
}

TEST(XorAids, EveryFigureDrawnTwiceLeavesTheImage)
{
    QImage img = sampleImage();
    // The copy shares its pixels with img only until the first write to img, so it keeps the
    // untouched state.
    const QImage before = img;
    QTransform board;
    // Halves coordinates: the cross wanted at 100, 80 appears at pixel 50, 40, which is why column
    // 50 and row 40 are probed below.
    board.scale(0.5, 0.5);  // board units to pixels

    TSelector sel;
    sel.Canvas = &img;
    sel.Mapping = board;
    sel.StartAt(QPoint(20, 30));
    sel.MoveTo(QPoint(200, 150));
    EXPECT_NE(img, before);
    sel.MoveTo(QPoint(300, 90));  // erases the old frame, draws the new one
    sel.Finish();
    EXPECT_EQ(img, before);

    TTempline line;
    line.Canvas = &img;
    line.Mapping = board;
    line.Palette = {clBlack, clWhite, RGB(192, 192, 192)};
    line.PenWidth = 5;
    line.From = QPoint(10, 10);
    line.To = QPoint(400, 10);
    line.Show();
    EXPECT_NE(img, before);
    // A second XOR here would erase the line, and the Hide after it would draw it again.
    line.Show();  // already shown: nothing
    line.Hide();
    EXPECT_EQ(img, before);

    TFadenKreuz cross;
    cross.Canvas = &img;
    cross.Mapping = board;
    cross.Wanted = QPoint(100, 80);
    cross.Show();
    const QImage shown = img;
    EXPECT_NE(shown, before);
    EXPECT_NE(img.pixel(0, 40), before.pixel(0, 40));      // across the whole width
    EXPECT_NE(img.pixel(239, 40), before.pixel(239, 40));
    EXPECT_NE(img.pixel(50, 159), before.pixel(50, 159));  // and the whole height
    cross.Wanted = QPoint(300, 200);
    // Setting Wanted alone draws nothing; Update takes the cross from its drawn place to the
    // wanted one.
    cross.Update();
    EXPECT_EQ(cross.Drawn(), QPoint(300, 200));
    cross.Hide();
    EXPECT_EQ(img, before);
}

TEST(XorAids, SelectorSquareAndCentredModes)
{
    struct Case {
        bool square, centred;
        QPoint to;
        TRect rect;
    } cases[] = {
        {false, false, {10, 4}, {0, 0, 10, 4}},
        {true, false, {10, 4}, {0, 0, 10, 10}},
        {true, true, {10, 4}, {-10, -10, 10, 10}},
        {false, true, {10, 4}, {-10, -4, 10, 4}},
        {false, false, {-5, -8}, {0, 0, -5, -8}},  // unordered
    };
    // Square mode uses the larger extent for both sides, so 10, 4 gives 10 by 10. Centred mode
    // mirrors the end point about the start, giving -10, -4 to 10, 4.
    for (const Case& c : cases) {
        TSelector sel;  // no canvas: computes without drawing
        sel.StartAt(QPoint(0, 0));
        sel.SquareMode = c.square;
        sel.CentredMode = c.centred;
        sel.MoveTo(c.to);
        EXPECT_EQ(sel.Rect(), c.rect);
        EXPECT_EQ(sel.LastDrawn(), c.rect);
    }
    TSelector idle;
    // Without StartAt a move is ignored, and LastDrawn keeps its "nothing drawn" value of four
    // times -1.
    idle.MoveTo(QPoint(5, 5));
    EXPECT_EQ(idle.LastDrawn(), (TRect{-1, -1, -1, -1}));
    EXPECT_TRUE(PointsEqual(QPoint(3, 4), QPoint(3, 4)));
    EXPECT_FALSE(PointsEqual(QPoint(3, 4), QPoint(4, 3)));
}

} // namespace
