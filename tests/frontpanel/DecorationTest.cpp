// The decorations: what the scale draws, the picture and its placeholder,
// the dialogs (which rows count after Cancel), the streams, and the design
// creating, duplicating and storing them.

#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
#include "frontpanel/FrontPanel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void readInto(TFP_Element& e, const QByteArray& bytes, int version = 255)
{
    ByteStream s(bytes, false);
    StreamReader r(s);
    e.ReadFromStream(r, version);
    // Leftover bytes count as a failure even if all values look right: in a longer stream the next
    // reader would start at the wrong place.
    EXPECT_TRUE(s.atEnd()) << e.ClassName().toStdString();
}

// Sets the pending value of the row with that caption.
void setRow(TDefault_Dlg& d, const QString& caption, const QVariant& value)
{
    // A missing row makes the assertion return from this helper only. The calling edit script
    // carries on with its next row, so one wrong caption does not hide another.
    TProp* row = d.PropScrollbox.FindRow(caption);
    ASSERT_NE(row, nullptr) << caption.toStdString();
    // Only the pending value changes here. Whether it reaches the element depends on the result
    // with which the dialog closes, which the Cancel tests rely on.
    row->Pending = value;
}

class DecorationTest : public ::testing::Test {
protected:
    // The classes are registered once, ahead of the first test, because the tests create elements
    // by class name through the design and the class registry.
    static void SetUpTestSuite() { registerFrontPanel(); }
    void SetUp() override { design.resize(400, 300); }

    template <class T>
    T& add()
    {
        // The cast is to a reference, so a name that yields an element of another class throws
        // std::bad_cast instead of handing back a null pointer.
        return dynamic_cast<T&>(design.AddElement(T::StaticClassName()));
    }

    // Members are built in this order and destroyed in reverse, so the guard and the language are
    // in force for the whole life of the design. The captions expected below are the German ones.
    PanelGlobalsGuard globals;
    ScopedLanguage german{0};
    TPanelDesign design;
};

TEST_F(DecorationTest, ScaleTicksAlongTheBottomWithLongOnesEveryFifth)
{
    TSkale scale;
    ASSERT_EQ(scale.size(), QSize(200, 30));
    const auto lines = TSkale::TickLines(scale.size(), scale.BevelExtent(), scale.SKTeile(),
                                         scale.SKGrossSchritt(), scale.SKGrossStart(), scale.SKOrientierung());
    std::vector<QLine> shortTicks, longTicks;
    // The end point tells the two kinds apart: a short tick stops at half the height, 15 of 30,
    // while a long one spans it all. A long position also has its short tick, hence 21 short ticks
    // for 20 divisions and 5 more lines for the long ones.
    for (const QLine& l : lines)
        (l.y2() == 15 ? shortTicks : longTicks).push_back(l);
    ASSERT_EQ(shortTicks.size(), 21u);
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(shortTicks[size_t(i - 1)], QLine((i - 1) * 199 / 20, 30, (i - 1) * 199 / 20, 15)) << i;
    ASSERT_EQ(longTicks.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // Integer division puts the long ticks at x = 0, 49, 99, 149 and 199, so the last one
        // lands on the final pixel column.
        const int x = (5 * k) * 199 / 20;  // i = 1, 6, 11, 16, 21
        EXPECT_EQ(longTicks[size_t(k)], QLine(x, 0, x, 30)) << k;
    }

    // Vertical scales run down the height; the bevel insets every tick.
    const auto right = TSkale::TickLines({30, 200}, 2, 4, 2, 2, TSkale::rechts);
    EXPECT_EQ(right.front(), QLine(2, 2, 15, 2));          // i = 1: short only
    EXPECT_EQ(right[1], QLine(2, 2 + 195 / 4, 28, 2 + 195 / 4));  // i = 2: long
    // For this orientation the ticks start at the right edge and run left to the middle. Every
    // position is long here, yet the last line is a short one, which again shows the order within
    // a position.
    EXPECT_EQ(TSkale::TickLines({30, 200}, 0, 1, 1, 1, TSkale::links).back(), QLine(30, 199, 15, 199));

    // The setters clamp instead of rejecting: 0 divisions become 1, which keeps the tick spacing
    // from dividing by zero, and a start of 500 becomes 100.
    scale.SetSKTeile(0);
    scale.SetSKGrossStart(500);
    EXPECT_EQ(scale.SKTeile(), 1);
    EXPECT_EQ(scale.SKGrossStart(), 100);
}

TEST_F(DecorationTest, ScaleDialogTurnedToRechtsSwapsTheSize)
{
    auto& scale = add<TSkale>();
    ScriptedPresenter dialog;
    dialog.edit = [](TDefault_Dlg& d) {
        // The pending value of a combo row is the index of the choice, not its text. Going from
        // the horizontal default to a vertical orientation turns 200 x 30 into 30 x 200.
        setRow(d, QStringLiteral("Orientierung"), 0);  // "Rechts"
        setRow(d, QStringLiteral("Teilungen"), 10);
    };
    EXPECT_EQ(scale.EditProperties(), mrOk);
    EXPECT_EQ(dialog.caption, QStringLiteral("Skale"));
    EXPECT_EQ(dialog.rows, (QStringList{"Orientierung", "Teilungen", "Abstand", "Start", "Farbe", "Hintergrund",
                                        "Zur Laufzeit einstellbar"}));
    EXPECT_EQ(scale.SKOrientierung(), TSkale::rechts);
    EXPECT_EQ(scale.SKTeile(), 10);
    EXPECT_EQ(scale.size(), QSize(30, 200));
    // Within the vertical pair the size stays.
    dialog.edit = [](TDefault_Dlg& d) { setRow(d, QStringLiteral("Orientierung"), 1); };
    scale.EditProperties();
    EXPECT_EQ(scale.size(), QSize(30, 200));
    // At run time there is no run-time row; a background that follows the
    // panel has no row.
    scale.userEdit = false;
    // Without an edit script the dialog changes nothing but its rows are still recorded, so the
    // last caption shows which row has dropped out.
    dialog.edit = nullptr;
    scale.EditProperties();
    EXPECT_EQ(dialog.rows.back(), QStringLiteral("Hintergrund"));
    scale.BackgroundFollowsPanel = true;
    scale.EditProperties();
    EXPECT_EQ(dialog.rows.back(), QStringLiteral("Farbe"));
}

TEST_F(DecorationTest, MissingLogoShowsTheCrossedPlaceholder)
{
    TLogo logo;
    logo.BorderWidth = 2;
    logo.resize(300, 100);
    logo.LoadPicture(QStringLiteral("C:\\Bilder\\NOSUCH.BMP"));
    EXPECT_TRUE(logo.ShowsPlaceholder());
    // The logo gives up its 300 x 100 and takes the size of the placeholder plus the bevel on both
    // sides: 40 + 2 * 2 = 44.
    EXPECT_EQ(logo.size(), QSize(44, 44));
    const QImage& p = logo.Picture();
    ASSERT_EQ(p.size(), QSize(40, 40));
    EXPECT_EQ(p.pixelColor(0, 20), QColor(Qt::black));   // the frame
    EXPECT_EQ(p.pixelColor(20, 20), QColor(Qt::black));  // a diagonal
    // This diagonal runs from top right to bottom left, where x + y = 39 in a 40 x 40 picture. The
    // white sample after it lies inside the frame and off both diagonals.
    EXPECT_EQ(p.pixelColor(30, 9), QColor(Qt::black));   // the other
    EXPECT_EQ(p.pixelColor(20, 5), QColor(Qt::white));
    EXPECT_EQ(logo.HintText(), QStringLiteral("Bitmap"));
}

TEST_F(DecorationTest, LogoReadsBmpGifAndJpegAndNamesItsFile)
{
    QTemporaryDir dir;
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = dir.filePath(QStringLiteral("a.bmp")), jpg = dir.filePath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(image.save(bmp));
    ASSERT_TRUE(image.save(jpg));
    // A 1 x 1 GIF (Qt writes no GIF).
    const QString gif = dir.filePath(QStringLiteral("c.gif"));
    QFile f(gif);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    // Closing flushes the buffered bytes to disk; the logo opens the file by its name and would
    // otherwise risk finding it empty.
    f.close();
    const struct {
        QString file;
        QSize picture;
    } cases[] = {{bmp, {12, 8}}, {jpg, {12, 8}}, {gif, {1, 1}}};
    for (const auto& c : cases) {
        TLogo logo;
        logo.resize(100, 50);
        logo.LoadPicture(c.file);
        EXPECT_FALSE(logo.ShowsPlaceholder()) << c.file.toStdString();
        EXPECT_EQ(logo.Picture().size(), c.picture);
        // Loading a real picture leaves the element's size alone, unlike the placeholder, which
        // resizes it. Only SizeOneToOne below adopts the size of the picture.
        EXPECT_EQ(logo.size(), QSize(100, 50));  // stretched
        EXPECT_EQ(logo.DataFiles(), QStringList{c.file});
        logo.SizeOneToOne();
        EXPECT_EQ(logo.size(), c.picture);
    }

    // The dialog: the file on OK, 1:1 when ticked.
    auto& logo = add<TLogo>();
    ScriptedPresenter dialog;
    dialog.edit = [&](TDefault_Dlg& d) {
        setRow(d, QStringLiteral("Bitmap"), bmp);
        setRow(d, QStringLiteral("Grösse 1:1"), true);
    };
    // Cancel comes first, while the logo still has no file. The same script then runs with OK, so
    // the result alone decides whether the path and the 1:1 size are taken.
    dialog.result = mrCancel;
    logo.EditProperties();
    EXPECT_TRUE(logo.PictureFile().isEmpty());
    dialog.result = mrOk;
    logo.EditProperties();
    EXPECT_EQ(dialog.caption, QStringLiteral("Bitmap"));
    EXPECT_EQ(logo.PictureFile(), bmp);
    EXPECT_EQ(logo.size(), QSize(12, 8));
    EXPECT_EQ(design.DataFiles(), QStringList{bmp});
}

TEST_F(DecorationTest, LabelDialogKeepsSixtyCharactersAndTheAlignment)
{
    auto& label = add<TBeschriftung>();
    EXPECT_EQ(label.size(), QSize(60, 20));
    EXPECT_EQ(label.LabelText(), QStringLiteral("Text"));
    ScriptedPresenter dialog;
    const QString seventy(70, QLatin1Char('x'));
    dialog.edit = [&](TDefault_Dlg& d) {
        setRow(d, QStringLiteral("Text"), seventy);
        setRow(d, QStringLiteral("Ausrichtung"), 1);  // "Mitte"
        setRow(d, QStringLiteral("Schriftart"), QStringList{"Courier", "12"});
    };
    label.EditProperties();
    EXPECT_EQ(dialog.rows, (QStringList{"Text", "Schriftart", "Stil", "Farbe", "Ausrichtung",
                                        "Zur Laufzeit einstellbar"}));
    EXPECT_EQ(label.LabelText(), seventy.left(60));
    EXPECT_EQ(label.Alignment, TBeschriftung::taCenter);
    EXPECT_EQ(label.Font.Name, QStringLiteral("Courier"));
    // The row passes the size as text in points. 12 points give 12 * 96 / 72 = 16 pixels at 96
    // dots per inch, held as a negative height.
    EXPECT_EQ(label.Font.Height, -16);

    // Left, centre and right in a 60 x 20 label with a bevel of 2.
    label.BorderWidth = 2;
    // For a text of 20 x 10 the left edge is 2 (the bevel), (60 - 20) / 2 = 20 or 60 - 2 - 20 =
    // 38. The top is (20 - 10) / 2 = 5 in each case.
    const QSize text(20, 10);
    const struct {
        TBeschriftung::TAlignment alignment;
        QPoint at;
    } cases[] = {{TBeschriftung::taLeftJustify, {2, 5}}, {TBeschriftung::taCenter, {20, 5}},
                 {TBeschriftung::taRightJustify, {38, 5}}};
    for (const auto& c : cases) {
        label.Alignment = c.alignment;
        EXPECT_EQ(label.TextRect(text).topLeft(), c.at) << int(c.alignment);
    }
}

TEST_F(DecorationTest, FrameCancelChangesNothingAndShapeCancelKeepsTheOld)
{
    auto& frame = add<TRahmen>();
    auto& shape = add<TFlaeche>();
    ScriptedPresenter dialog;
    dialog.edit = [](TDefault_Dlg& d) {
        for (const auto& row : d.PropScrollbox.Rows())
            if (row->Kind == PropKind::Combo)
                row->Pending = 0;  // "Rahmen", "Erhöhung"; "Kreis"
        // One script serves both dialogs, so the row is looked up directly and may be absent;
        // setRow would report that as a failure.
        if (TProp* width = d.PropScrollbox.FindRow(QStringLiteral("Stiftbreite")))
            width->Pending = 5;
    };
    // Cancel must run before OK, since its expected values are the defaults and OK overwrites
    // them.
    for (int result : {mrCancel, mrOk}) {
        dialog.result = result;
        frame.EditProperties();
        shape.EditProperties();
        const bool ok = result == mrOk;
        EXPECT_EQ(frame.Shape, ok ? TRahmen::bsFrame : TRahmen::bsBox);
        EXPECT_EQ(frame.Style, ok ? TRahmen::bsRaised : TRahmen::bsLowered);
        EXPECT_EQ(shape.Shape, ok ? TFlaeche::stCircle : TFlaeche::stRectangle);
        EXPECT_EQ(shape.PenWidth, ok ? 5 : 1);
    }
    // The shape is edited after the frame, so the presenter holds the caption of the shape's
    // dialog last.
    EXPECT_EQ(dialog.caption, QStringLiteral("Fläche"));
}

TEST_F(DecorationTest, ShapeRectFollowsThePenAndSquaresUp)
{
    TFlaeche shape;
    // The rectangle is inset by half the pen, and each side shrinks by the pen less one: for a pen
    // of 4 the origin is 2 and the width 100 - 4 + 1 = 97. A pen of 0 counts as 1. The circle
    // takes the shorter side, 40, and is centred at (100 - 40) / 2 = 30.
    const struct {
        TFlaeche::TShapeType type;
        int pen;
        QRect rect;
    } cases[] = {
        {TFlaeche::stRectangle, 1, {0, 0, 100, 40}},
        {TFlaeche::stRectangle, 0, {0, 0, 100, 40}},
        {TFlaeche::stEllipse, 4, {2, 2, 97, 37}},
        {TFlaeche::stCircle, 1, {30, 0, 40, 40}},
    };
    for (const auto& c : cases) {
        shape.Shape = c.type;
        shape.PenWidth = c.pen;
        EXPECT_EQ(shape.ShapeRect({100, 40}), c.rect) << int(c.type);
    }
}

// One decoration of each class with its own fields away from the defaults.
struct Decorated {
    // The order of creation fixes the indices: scale 0, label 1, frame 2, logo 3, shape 4. The
    // block test below picks the label and the shape by these numbers, so a new decoration belongs
    // at the end.
    explicit Decorated(TPanelDesign& design)
    {
        auto& scale = dynamic_cast<TSkale&>(design.AddElement(QStringLiteral("TSkale")));
        scale.SetSKTeile(7);
        scale.SetSKGrossStart(2);
        scale.SetSKGrossSchritt(3);
        scale.SetSKOrientierung(TSkale::links);
        scale.TickColor = clBlue;
        scale.setGeometry(10, 10, 30, 150);
        auto& label = dynamic_cast<TBeschriftung&>(design.AddElement(QStringLiteral("TBeschriftung")));
        label.SetLabelText(QStringLiteral("Drehzahl"));
        label.Font.Name = QStringLiteral("Courier New");
        label.Font.Height = -16;
        label.Font.Style = TFont::Bold | TFont::Italic;
        label.Font.Color = clMaroon;
        label.Alignment = TBeschriftung::taRightJustify;
        label.setGeometry(50, 10, 90, 24);
        label.SetHint(QStringLiteral("Motor"));
        auto& frame = dynamic_cast<TRahmen&>(design.AddElement(QStringLiteral("TRahmen")));
        frame.Shape = TRahmen::bsBottomLine;
        frame.Style = TRahmen::bsRaised;
        frame.setGeometry(50, 50, 120, 8);
        auto& logo = dynamic_cast<TLogo&>(design.AddElement(QStringLiteral("TLogo")));
        // The logo is only moved and gets no picture, so these tests need no file on disk.
        logo.move(200, 10);
        auto& shape = dynamic_cast<TFlaeche&>(design.AddElement(QStringLiteral("TFlaeche")));
        shape.Shape = TFlaeche::stRoundSquare;
        shape.PenWidth = 3;
        shape.PenColor = clGreen;
        shape.BrushColor = clYellow;
        shape.setGeometry(200, 100, 70, 50);
        shape.SetFrontplattenNR(1);
    }
};

TEST_F(DecorationTest, EachStreamRoundTripsAndAShortOneRaises)
{
    Decorated all(design);
    for (int i = 0; i < design.ElementCount(); ++i) {
        TFP_Element& e = design.Element(i);
        const QByteArray bytes = ElementBytes(e);
        std::unique_ptr<TFP_Element> copy = PanelElementClasses().CreateOrThrow(e.ClassName(), 0);
        readInto(*copy, bytes);
        // Comparing the bytes written again covers each stored field at once. A field that was
        // written but not taken over on reading would come out with its default, and the settings
        // above differ from the defaults to make that visible.
        EXPECT_EQ(ElementBytes(*copy), bytes) << e.ClassName().toStdString();
        // Each proper prefix is tried, from no bytes up to one short of the whole; the full length
        // is left out because it must read. Every cut gets a new element, as a failed read may
        // leave one partly filled.
        for (int cut = 0; cut < bytes.size(); ++cut) {
            std::unique_ptr<TFP_Element> part = PanelElementClasses().CreateOrThrow(e.ClassName(), 0);
            ByteStream s(bytes.left(cut), false);
            StreamReader r(s);
            EXPECT_THROW(part->ReadFromStream(r, 255), StreamError) << e.ClassName().toStdString() << " " << cut;
        }
    }
}

TEST_F(DecorationTest, CodesOutsideTheirFieldsRaiseBadValue)
{
    // Each code byte counted from the end of a default element's stream.
    const struct {
        const char* cls;
        int fromEnd;
    } cases[] = {
        {"TSkale", 1 + 4 + 2},  // orientation; size, black as a 2-byte Int
        {"TRahmen", 2},         // bevel shape
        {"TRahmen", 1},         // bevel style
        {"TFlaeche", 1 + 4 + 4 + 2 + 4},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TFP_Element> e = PanelElementClasses().CreateOrThrow(QString::fromLatin1(c.cls), 0);
        QByteArray bytes = ElementBytes(*e);
        const int at = int(bytes.size()) - c.fromEnd;
        // 9 lies outside the codes that these fields accept. The length stays the same, so the
        // reader cannot fail merely for lack of data.
        bytes[at] = char(9);
        ByteStream s(bytes, false);
        StreamReader r(s);
        // EXPECT_THROW would check the type alone. Catching the error by hand also checks its
        // kind, which tells a bad value from other stream errors.
        try {
            e->ReadFromStream(r, 255);
            ADD_FAILURE() << c.cls << " read";
        } catch (const StreamError& error) {
            EXPECT_EQ(error.kind(), StreamError::Kind::BadValue) << c.cls;
        }
    }
}

TEST_F(DecorationTest, DecorationsBlockWithAllFiveRoundTrips)
{
    Decorated all(design);
    ByteStream s;
    StreamWriter w(s);
    design.SaveDecorations(w);
    const QByteArray block = s.data();

    TPanelDesign read;
    ByteStream in(block, false);
    StreamReader r(in);
    read.LoadDecorations(r, 41);
    EXPECT_TRUE(in.atEnd());
    // This has to be an assertion that stops the test, because the lines below index elements up
    // to 4.
    ASSERT_EQ(read.ElementCount(), 5);
    EXPECT_EQ(read.Element(4).ElementBounds(), QRect(200, 100, 70, 50));
    EXPECT_EQ(dynamic_cast<TBeschriftung&>(read.Element(1)).LabelText(), QStringLiteral("Drehzahl"));
    ByteStream again;
    StreamWriter w2(again);
    read.SaveDecorations(w2);
    // Saving the loaded design must give the same block again, which also covers the order of the
    // elements and the fields not checked one by one.
    EXPECT_EQ(again.data(), block);

    read.DeleteDecorations();
    EXPECT_EQ(read.ElementCount(), 0);
}

TEST_F(DecorationTest, DuplicatingALabelCopiesItsSettings)
{
    // The page is chosen before the label is added, so the label lands on page 1. The copy is
    // expected there too.
    design.ShowPage(1);
    auto& label = add<TBeschriftung>();
    label.SetLabelText(QStringLiteral("Pumpe"));
    label.Font.Name = QStringLiteral("Courier New");
    label.Font.Height = -20;
    // Height and size are set as a matching pair, 15 * 96 / 72 = 20, since the whole fonts are
    // compared below.
    label.Font.Size = 15;
    label.Alignment = TBeschriftung::taCenter;
    label.SetHint(QStringLiteral("Hinweis"));
    label.setGeometry(40, 50, 90, 30);
    design.SelectElement(0);
    ASSERT_TRUE(design.SelectionIsDecorations());
    design.DuplicateSelection();
    ASSERT_EQ(design.ElementCount(), 2);
    auto& copy = dynamic_cast<TBeschriftung&>(design.Element(1));
    // The copy keeps its size but is shifted by 4 pixels each way, from (40, 50) to (44, 54), so
    // that it does not hide the original.
    EXPECT_EQ(copy.ElementBounds(), QRect(44, 54, 90, 30));
    EXPECT_EQ(copy.FrontplattenNR(), 1);
    EXPECT_EQ(copy.LabelText(), QStringLiteral("Pumpe"));
    EXPECT_EQ(copy.Font, label.Font);
    EXPECT_EQ(copy.Alignment, TBeschriftung::taCenter);
    EXPECT_EQ(copy.HintText(), QStringLiteral("Hinweis"));
    EXPECT_FALSE(design.IsSelected(&copy));
}

TEST_F(DecorationTest, TheMenuAddsEachDecorationWithoutHoverHint)
{
    const struct {
        const char* caption;
        const char* cls;
    } cases[] = {{"Neuer Text", "TBeschriftung"}, {"Neue Fläche", "TFlaeche"}, {"Neuer Rahmen", "TRahmen"},
                 {"Neue Bitmap", "TLogo"},       {"Neue Skale", "TSkale"}};
    for (const auto& c : cases) {
        // A new menu is made for each pass and owns its actions, so the pointer found in it is
        // good only until the pass ends.
        std::unique_ptr<QMenu> menu = design.CreatePopupMenu();
        QAction* found = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(c.caption))
                found = a;
        ASSERT_NE(found, nullptr) << c.caption;
        EXPECT_TRUE(found->isEnabled());
        found->trigger();
        // A new element goes to the end of the list, so the last index is the one that the action
        // has just added.
        TFP_Element& e = design.Element(design.ElementCount() - 1);
        EXPECT_EQ(e.ClassName(), QLatin1String(c.cls));
        EXPECT_TRUE(dynamic_cast<QWidget&>(e).toolTip().isEmpty()) << c.cls;
    }
}

} // namespace
