// The schematic symbol base: what a symbol draws, checked on a recording
// device in board units.

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/GrundBT.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TestComponents.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A register-like symbol: "/CLR", "|CK", "D", a text input; "Q" and "/Q".
class Register : public TGrundBT {
    QX_CLASS(Register)

public:
    // Counts are set before any name is asked for, since NameInputs loops over InputCount(). The
    // prefix "REG" is what the label tests expect in front of the number, as in "REG12".
    Register()
    {
        SetInputCount(4);
        SetOutputCount(2);
        SetTypePrefix(QStringLiteral("REG"));
    }
    void NameInputs() override
    {
        // One entry for each input set in the constructor. The loop runs to InputCount(), so
        // raising that count needs a further name here, or the loop would read past the array.
        const char* names[] = {"D", "|CK", "/CLR", "$TXT"};
        for (int i = 0; i < InputCount(); ++i)
            Input(i).SetName(QString::fromLatin1(names[i]));
    }
    void NameOutputs() override
    {
        Output(0).SetName(QStringLiteral("/Q"));
        Output(1).SetName(QStringLiteral("Q"));
    }
    // The base draws pins, body and label first, so the clock mark at input 1 ("|CK") and the
    // caption lie on top of the body fill. The caption is read at paint time, so a test can change
    // it between two paints.
    void Paint(QPainter& p) override
    {
        TGrundBT::Paint(p);
        DrawClockMark(p, 1);
        DrawCaption(p, caption, SymbolColor);
    }
    QString GetTypeName() const override { return QStringLiteral("Register"); }
    QString caption = QStringLiteral("D-REG");
};

// The painter lives only in this function, so painting on the device has ended before the caller
// looks at the recording. Tests that paint twice on one device clear it in between, so that they
// see the second picture alone.
void paintRecorded(TBauteil& c, RecordingDevice& dev)
{
    QPainter p(&dev);
    c.Paint(p);
}

// Recorded pens and brushes hold QColor, so expected board colours go through the same conversion
// before they are compared.
QColor colour(TColor c)
{
    return toQColor(c);
}

TEST(SymbolBase, PinNamesCarryTheirDecoration)
{
    Register reg;
    reg.Input(0).Connected = true;
    RecordingDevice dev;
    paintRecorded(reg, dev);

    // Prefixes are not drawn; "$" names are drawn as they are.
    for (const char* shown : {"D", "CK", "CLR", "$TXT", "Q"})
        EXPECT_NE(dev.findText(QString::fromLatin1(shown)), nullptr) << shown;
    EXPECT_EQ(dev.findText(QStringLiteral("/CLR")), nullptr);
    EXPECT_EQ(dev.findText(QStringLiteral("|CK")), nullptr);

    // "/CLR": an overline of width 2 just above the text, over its width.
    const DrawOp* clr = dev.findText(QStringLiteral("CLR"));
    ASSERT_NE(clr, nullptr);
    // Has to match the font used for pin names, because the ascent and the text width below are
    // measured with it.
    const QFont pinFont = BoardFont(26, TFont::Italic);
    // The recorded point is taken as the baseline of the text, so subtracting the ascent gives its
    // top edge. Rounding to a whole unit allows the exact comparisons with pin and line
    // coordinates that follow.
    const int top = int(std::lround(clr->points[0].y() - QFontMetricsF(pinFont).ascent()));
    EXPECT_EQ(top, reg.Input(2).Y - 26);
    bool overline = false;
    for (const DrawOp& l : dev.ofKind(DrawOp::Line)) {
        // Equal y at both ends makes the line horizontal, one unit above the text. It starts 3
        // units to the right of the text's own start.
        if (l.pen.widthF() == 2 && l.points[0].y() == top - 1 && l.points[1].y() == top - 1 &&
            l.points[0].x() == clr->points[0].x() + 3)
            overline = true;
    }
    EXPECT_TRUE(overline);

    // "|CK": a filled arrow between the name and the body, pointing down.
    bool arrow = false;
    for (const DrawOp& poly : dev.ofKind(DrawOp::Polygon)) {
        // Board y grows downwards, so a middle point with a larger y than the first is the tip and
        // points down. The tip must still lie above the pin line, and both outer corners left of
        // the body.
        if (poly.points.size() == 3 && poly.points[1].y() > poly.points[0].y() &&
            poly.points[0].x() < reg.Body().Left && poly.points[2].x() < reg.Body().Left &&
            poly.points[1].y() < reg.Input(1).Y)
            arrow = true;
    }
    EXPECT_TRUE(arrow);

    // Left names end 6 units before the body, right ones start 6 after it.
    const DrawOp* d = dev.findText(QStringLiteral("D"));
    // Left names are right-aligned, so their end is the start plus the measured width. The
    // tolerance of 1 takes up the fraction in that width; the right names need none, as their
    // start doesn't depend on it.
    EXPECT_NEAR(d->points[0].x() + TextWidth(pinFont, QStringLiteral("D")), reg.Body().Left - 6, 1);
    EXPECT_EQ(dev.findText(QStringLiteral("Q"))->points[0].x(), reg.Body().Right + 6);
}

TEST(SymbolBase, PinColoursFollowConnectionSelectionAndPrintMode)
{
    // Expected colours of the pin line and the pin name. An unconnected pin stays silver even when
    // the symbol is selected, and print mode overrides both: the last row is unconnected and
    // selected, yet black.
    struct Case {
        bool connected, selected, blackWhite;
        TColor line, name;
    } cases[] = {
        {true, false, false, clBlack, clMaroon},   {false, false, false, clSilver, clSilver},
        {true, true, false, clRed, clRed},         {false, true, false, clSilver, clSilver},
        {false, true, true, clBlack, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.connected << c.selected << c.blackWhite);
        Register reg;
        reg.Input(0).Connected = c.connected;
        reg.SetSelected(c.selected);
        reg.BlackWhite = c.blackWhite;
        RecordingDevice dev;
        paintRecorded(reg, dev);
        const TBauteilPin& pin = reg.Input(0);
        bool found = false;
        for (const DrawOp& l : dev.ofKind(DrawOp::Line)) {
            // The line is recognised by its place alone, from the pin 40 units to the right, so
            // colour and width can be checked separately and a wrong one is reported as such.
            if (l.points[0] == QPointF(pin.X, pin.Y) && l.points[1] == QPointF(pin.X + 40, pin.Y)) {
                EXPECT_EQ(l.pen.color(), colour(c.line));
                EXPECT_EQ(l.pen.widthF(), 3);
                found = true;
            }
        }
        // Without this check a missing pin line would pass, since the expectations in the loop
        // would not run at all.
        EXPECT_TRUE(found);
        EXPECT_EQ(dev.findText(QStringLiteral("D"))->pen.color(), colour(c.name));
    }
}

TEST(SymbolBase, LabelBodyAndInvertedMarks)
{
    Register reg;
    reg.SetNumber(12);
    reg.Output(0).Inverted = true;
    RecordingDevice dev;
    paintRecorded(reg, dev);

    // The label: prefix and number, grey, centred, its top 30 above the bottom.
    const DrawOp* label = dev.findText(QStringLiteral("REG12"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pen.color(), colour(clGray));
    EXPECT_TRUE(label->font.italic());

    // The body: gradient fill, then a grey outline of width 3.
    const TRect& b = reg.Body();
    // Fill and outline are two operations on the same rectangle, told apart by their brush: a
    // gradient for the fill, no brush for the outline.
    bool filled = false, outlined = false;
    for (const DrawOp& r : dev.ofKind(DrawOp::Rect)) {
        if (r.rect != QRectF(b.Left, b.Top, b.Width(), b.Height()))
            continue;
        if (r.brush.style() == Qt::LinearGradientPattern)
            filled = true;
        if (r.brush.style() == Qt::NoBrush && r.pen.color() == colour(clGray) && r.pen.widthF() == 3)
            outlined = true;
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(outlined);

    // The inverted output: a red circle of radius 10 on the right edge.
    const auto circles = dev.ofKind(DrawOp::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    // The circle is centred on the body's right edge at the height of the pin, so half of it
    // covers the body. Radius 10 gives the 20 by 20 rectangle.
    EXPECT_EQ(circles[0].rect, QRectF(b.Right - 10, reg.Output(0).Y - 10, 20, 20));
    EXPECT_EQ(circles[0].pen.color(), colour(clRed));
    EXPECT_EQ(circles[0].brush.color(), colour(clWhite));

    // A long prefix and number are cut to 20 characters; no prefix, no label.
    reg.SetTypePrefix(QStringLiteral("ABCDEFGHIJ"));
    // Ten letters and the eleven characters of "-1234567890" make 21, so the cut to 20 drops the
    // final 0.
    reg.SetNumber(-1234567890);
    reg.Output(0).Inverted = false;
    dev.clear();
    paintRecorded(reg, dev);
    EXPECT_NE(dev.findText(QStringLiteral("ABCDEFGHIJ-123456789")), nullptr);
    TTestConst k;  // no pin names
    // An empty prefix suppresses the number as well, so nothing at all is written for this symbol.
    k.SetTypePrefix({});
    dev.clear();
    paintRecorded(k, dev);
    EXPECT_TRUE(dev.texts().empty());
    EXPECT_TRUE(dev.ofKind(DrawOp::Ellipse).empty());
}

TEST(SymbolBase, PlainBodiesWithoutGradient)
{
    Register reg;
    reg.BlackWhite = true;
    // A global switch that other symbols read too. It is set back straight after painting and
    // before the checks, so a failing check cannot leave it off for later tests.
    GradientBodies = false;
    RecordingDevice dev;
    paintRecorded(reg, dev);
    GradientBodies = true;
    const TRect& b = reg.Body();
    bool plain = false;
    for (const DrawOp& r : dev.ofKind(DrawOp::Rect)) {
        // With gradients off the body is filled with BodyColor1 alone, also in print mode, while
        // the label turns from grey to black.
        if (r.rect == QRectF(b.Left, b.Top, b.Width(), b.Height()) && r.brush.style() == Qt::SolidPattern)
            plain = r.brush.color() == colour(reg.BodyColor1);
    }
    EXPECT_TRUE(plain);
    EXPECT_EQ(dev.findText(QStringLiteral("REG0"))->pen.color(), colour(clBlack));
}

TEST(SymbolBase, CaptionShrinksToFitOrIsLeftOut)
{
    Register reg;  // body 200 high: 125 units for the caption
    RecordingDevice dev;
    paintRecorded(reg, dev);
    // A turn by -90 degrees makes the text read upwards. Its sine, -1, is the m12 element of the
    // recorded transform.
    const DrawOp* cap = dev.findText(QStringLiteral("D-REG"));
    ASSERT_NE(cap, nullptr);
    // Turned to read upwards.
    EXPECT_NEAR(cap->transform.m12(), -1.0, 1e-9);
    EXPECT_EQ(cap->pen.color(), colour(clBlack));

    reg.caption = QString(60, QLatin1Char('W'));  // too long even at the smallest height
    dev.clear();
    paintRecorded(reg, dev);
    EXPECT_EQ(dev.findText(reg.caption), nullptr);

    reg.caption = QStringLiteral("Shrunk to fit this body");
    reg.SetSelected(true);
    dev.clear();
    paintRecorded(reg, dev);
    // Looked up afresh, because the recording that the earlier pointer came from has been cleared.
    cap = dev.findText(reg.caption);
    ASSERT_NE(cap, nullptr);
    EXPECT_LT(cap->font.pixelSize(), BoardFont(32).pixelSize());
    // 75 units of the body height are kept free of the caption, which leaves 125 of 200 here.
    EXPECT_LE(TextWidth(cap->font, reg.caption), reg.Body().Height() - 75);
    EXPECT_EQ(cap->pen.color(), colour(clRed));
}

TEST(SymbolBase, LiveLevelsAndStateArrows)
{
    TTestAnd gate;
    TBauteilPin high;
    high.Value = 5;
    TBauteilPin low;
    gate.Input(0).Source = &high;
    gate.Input(1).Source = &low;
    // Set by hand and not calculated: with one low input an AND would not be high. Painting shows
    // the stored value, which lets the test tell the output from the inputs.
    gate.Output(0).Value = 5;
    gate.ShowPinLevels = true;
    gate.ShowStates = true;

    // Paints the gate anew on each call, so it shows the state at that moment, and returns the
    // colours of the chosen operations in drawing order. Arrows are judged by their fill, lines by
    // their pen.
    auto colours = [&](DrawOp::Kind kind, const std::function<bool(const DrawOp&)>& pick) {
        RecordingDevice dev;
        paintRecorded(gate, dev);
        std::vector<QColor> out;
        for (const DrawOp& op : dev.ofKind(kind)) {
            if (pick(op))
                out.push_back(kind == DrawOp::Polygon ? op.brush.color() : op.pen.color());
        }
        return out;
    };
    // Pin lines and level lines share this width and length, so both are picked and only their
    // order tells them apart.
    auto levelLine = [](const DrawOp& l) { return l.pen.widthF() == 3 && std::abs(l.points[1].x() - l.points[0].x()) == 40; };
    auto arrow = [](const DrawOp& p) { return p.points.size() == 3; };

    // Not running: inputs low, the output shows its value; arrows unlit.
    SimulationRunning = false;
    auto lines = colours(DrawOp::Line, levelLine);
    // Three pins give three lines of each kind. The check has to stop the test, because the next
    // step skips the first three entries and would otherwise run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 6u);  // pin lines, then the level lines
    EXPECT_EQ(std::vector<QColor>(lines.begin() + 3, lines.end()),
              (std::vector<QColor>{colour(clBlack), colour(clBlack), colour(clRed)}));
    EXPECT_EQ(colours(DrawOp::Polygon, arrow),
              (std::vector<QColor>{colour(clSilver), colour(clSilver), colour(clSilver)}));

    // Now the inputs follow their sources: 5 gives a red line and a lime arrow, the low source a
    // black line and a silver arrow. The output looks the same on its line but its arrow lights up
    // too.
    SimulationRunning = true;
    lines = colours(DrawOp::Line, levelLine);
    EXPECT_EQ(std::vector<QColor>(lines.begin() + 3, lines.end()),
              (std::vector<QColor>{colour(clRed), colour(clBlack), colour(clRed)}));
    EXPECT_EQ(colours(DrawOp::Polygon, arrow),
              (std::vector<QColor>{colour(clLime), colour(clSilver), colour(clLime)}));
    // Global state, put back so that later tests start with a stopped simulation.
    SimulationRunning = false;
}

} // namespace
