// The slide projector element: which picture it shows for a number, the
// width it takes from the picture, missing and unreadable files, its
// stream, and the slide dialog.

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "frontpanel/elements/media/FP_Projektor.h"
#include "frontpanel/dialogs/ProjektorDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Three pictures of the sizes and colours given, written by the test.
class ProjektorTest : public ::testing::Test {
protected:
    // Each test starts with three files on disk and a full tray but no number set, so a test that
    // needs a picture on show has to choose one itself.
    void SetUp() override
    {
        // ProjectFolder is a global. Clearing it keeps a folder set elsewhere out of these tests,
        // which name their files by full path.
        ProjectFolder.clear();
        // Shape and colour both differ, so the width as well as the pixels tell which picture is
        // shown. The capital in Dia2.png matters to the dialog test, where the grid lists that
        // file as dia2.png.
        files = {save("dia1.bmp", {400, 300}, Qt::red), save("Dia2.png", {300, 400}, Qt::green),
                 save("dia3.jpg", {200, 200}, Qt::blue)};
        projector.resize(128, 96);
        projector.SetPictures(files);
    }

    // Qt picks the file format from the suffix of the name. Saving under a name already used
    // replaces that file, which the reload test relies on. A failed save is recorded, but the path
    // is still returned.
    QString save(const char* name, QSize size, Qt::GlobalColor colour)
    {
        // A new QImage holds uninitialised pixels, so the fill has to follow before anything is
        // saved.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The colour of the picture shown, each channel full or none (JPEG
    // shifts a colour a little).
    QColor shownColour() const
    {
        // The test pictures have one colour throughout, so a single pixel is enough. Call this
        // while a picture is shown, because an empty image has no pixel at (5, 5).
        const QColor c = projector.ShownPicture().pixelColor(5, 5);
        // Splits at the middle of the range: a blue of (2, 1, 253) becomes (0, 0, 255), which
        // compares equal to Qt::blue.
        const auto full = [](int v) { return v > 127 ? 255 : 0; };
        return QColor(full(c.red()), full(c.green()), full(c.blue()));
    }

    // Members are destroyed in reverse order, so the projector goes before the folder with its
    // files, and this guard goes last of all.
    PanelGlobalsGuard globals;
    ScopedLanguage german{0};
    QTemporaryDir dir;
    QStringList files;
    TProjektor projector;
};

TEST_F(ProjektorTest, NewProjectorIsEmptyAndFollowsThePanel)
{
    // A separate element is needed, because SetUp has already resized the fixture's projector and
    // filled its tray.
    TProjektor fresh;
    EXPECT_EQ(fresh.size(), QSize(128, 96));
    EXPECT_EQ(fresh.minimumSize(), QSize(16, 16));
    EXPECT_TRUE(fresh.BackgroundFollowsPanel);
    EXPECT_EQ(fresh.PictureIndex(), 0);
    EXPECT_TRUE(fresh.Pictures().isEmpty());
    EXPECT_TRUE(fresh.Hotkeys.empty());
    EXPECT_EQ(fresh.HintText(), QStringLiteral("Projektor"));
}

TEST_F(ProjektorTest, NumbersChooseThePictureAndItsAspectGivesTheWidth)
{
    // The order of the rows matters, since each starts from what the row before left. The width 96
    // for number 0 comes from the square picture, and the 128 for -2 comes from picture 1 shown
    // again.
    const struct {
        int number, shown, width;
        QColor colour;
    } cases[] = {
        {1, 1, 128, Qt::red},     // 400 x 300 at height 96
        {2, 2, 72, Qt::green},    // 300 x 400
        {7, 3, 96, Qt::blue},     // beyond the tray: the last, square
        {0, 0, 96, QColor()},     // none; the width stays
        {1, 1, 128, Qt::red},
        {-2, -2, 128, QColor()},
    };
    for (const auto& c : cases) {
        // The height stays at 96 and the width follows the picture: 96 * 300 / 400 = 72 for the
        // second. A number beyond the tray is reported as the last one, 7 as 3, while -2 is
        // reported back unchanged.
        projector.SetPictureIndex(c.number);
        EXPECT_EQ(projector.PictureIndex(), c.shown) << c.number;
        // An invalid QColor in the row stands for no picture. The colour check below is then
        // skipped, as there would be no pixel to read.
        EXPECT_EQ(projector.ShowsPicture(), c.colour.isValid()) << c.number;
        EXPECT_EQ(projector.size(), QSize(c.width, 96)) << c.number;
        if (c.colour.isValid()) {
            EXPECT_EQ(shownColour(), c.colour) << c.number;
        }
    }
}

TEST_F(ProjektorTest, TheSameNumberAgainDoesNotLoadTheFileAnew)
{
    projector.SetPictureIndex(1);
    // Replaces the file behind the projector's back. Setting 1 again does not read it; going to
    // another number and back does, which is why yellow is expected below.
    save("dia1.bmp", {400, 300}, Qt::yellow);
    projector.SetPictureIndex(1);
    projector.SetPictureIndex(9);  // the last is not the one shown: loads
    projector.SetPictureIndex(1);
    EXPECT_EQ(shownColour(), QColor(Qt::yellow));
    // Picture 1 is still the current number here, so the cyan file on disk goes unnoticed and
    // yellow stays.
    save("dia1.bmp", {400, 300}, Qt::cyan);
    projector.SetPictureIndex(1);
    EXPECT_EQ(shownColour(), QColor(Qt::yellow));
}

TEST_F(ProjektorTest, MissingAndUnreadableFilesShowNoPictureAndKeepTheNumber)
{
    ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("text.bmp")), "no picture"));
    // One good file, one path that was not written, and one file whose suffix promises a picture
    // but which holds text. The last two fail for different reasons and must look the same from
    // outside.
    projector.SetPictures({files[0], dir.filePath(QStringLiteral("gone.bmp")), dir.filePath(QStringLiteral("text.bmp"))});
    projector.SetPictureIndex(1);
    for (int number : {2, 3}) {
        projector.SetPictureIndex(number);
        EXPECT_FALSE(projector.ShowsPicture()) << number;
        EXPECT_EQ(projector.PictureIndex(), number);
        EXPECT_EQ(projector.size(), QSize(128, 96)) << "the width of the last picture stays";
    }
}

TEST_F(ProjektorTest, ShowsThePictureOverItsFrameAndADottedFrameWhileDesigned)
{
    projector.userEdit = true;
    // With a border of 2, row 2 is the first row of the inside. That is where the dots are looked
    // for, and row 1 must have none.
    projector.BorderWidth = 2;
    // Dots along the top of the inside, nothing further in.
    const QImage empty = projector.grab().toImage();
    // Counts the black pixels of row y from x = from up to, but not including, x = to.
    const auto blackIn = [&](int y, int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += empty.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        return n;
    };
    EXPECT_GT(blackIn(2, 0, 128), 20);
    EXPECT_EQ(blackIn(1, 0, 128), 0);
    // The range 4 to 123 leaves out both ends of the row, so the frame's dots down the left and
    // right sides are not counted.
    EXPECT_EQ(blackIn(48, 4, 124), 0);
    projector.SetPictureIndex(2);
    const QImage shown = projector.grab().toImage();
    // Picture 2 makes the element 72 wide and 96 high, so (36, 48) is its middle.
    EXPECT_EQ(shown.pixelColor(36, 48), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::green));   // the picture lies over the frame line
    EXPECT_NE(shown.pixelColor(0, 0), QColor(Qt::green));   // not over the border
    // The whole tray is reported, not just the picture on show.
    EXPECT_EQ(projector.DataFiles(), files);
}

TEST_F(ProjektorTest, StreamKeepsTheTrayAndResolvesItsNames)
{
    projector.SetPictures({files[0]});
    // A size other than the 128 x 96 of a new projector, so that a size lost in the stream cannot
    // pass unnoticed.
    projector.resize(64, 48);
    const QByteArray one = ElementBytes(projector);
    // After the base part: Int width, Int height, Int count - 1, the names.
    {
        ByteStream s(one, false);
        StreamReader r(s);
        // The plain test element reads the base part and leaves the reader at the projector's
        // first own field.
        TTestElement base;
        base.ReadFromStream(r, 255);
        EXPECT_EQ(r.readInteger(), 64);
        EXPECT_EQ(r.readInteger(), 48);
        // The count is stored less one: one name gives 0, and an empty tray gives -1.
        EXPECT_EQ(r.readInteger(), 0);
        EXPECT_EQ(r.readString(), files[0]);
        EXPECT_TRUE(s.atEnd());
    }
    // Runs the empty tray and the full one. Equal bytes alone would not show a field that is lost
    // both in writing and in reading, so the tray and the size are compared too.
    for (const QStringList& tray : {QStringList(), files}) {
        projector.SetPictures(tray);
        const QByteArray bytes = ElementBytes(projector);
        TProjektor copy;
        ReadElementBytes(copy, bytes, 255);
        EXPECT_EQ(ElementBytes(copy), bytes);
        EXPECT_EQ(copy.Pictures(), tray);
        EXPECT_EQ(copy.size(), QSize(64, 48));
    }

    // Names from another machine are looked for as data files.
    projector.SetPictures({QStringLiteral("C:\\Dias\\DIA1.BMP")});
    // The expected name comes from the same helper, so the result does not depend on where the
    // search for the file ends.
    TProjektor moved;
    ReadElementBytes(moved, ElementBytes(projector), 255);
    EXPECT_EQ(moved.Pictures(), QStringList{ResolveDataFile(QStringLiteral("C:\\Dias\\DIA1.BMP"))});
}

TEST_F(ProjektorTest, DamagedStreamsRaiseStreamError)
{
    const QByteArray bytes = ElementBytes(projector);
    // Tries every length from 0 to one byte short of the whole, each with a new element so that a
    // failed read cannot affect the next.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        TProjektor e;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 255), StreamError) << cut;
    }
    // The fields after the base part, spoiled.
    TTestElement plain;
    // The third number is the count less one. The first two rows use -1, a valid empty tray, so
    // that only the size is wrong. The last row promises 1000001 names with none following.
    const struct {
        int width, height, last;
        StreamError::Kind kind;
    } cases[] = {
        {-1, 96, -1, StreamError::Kind::BadValue},
        {128, 100000, -1, StreamError::Kind::BadValue},
        {128, 96, -2, StreamError::Kind::BadLength},
        {128, 96, 1000000, StreamError::Kind::BadLength},
    };
    for (const auto& c : cases) {
        ByteStream s;
        StreamWriter w(s);
        plain.WriteToStream(w);
        w.writeInteger(c.width);
        w.writeInteger(c.height);
        w.writeInteger(c.last);
        TProjektor e;
        ByteStream in(s.data(), false);
        StreamReader r(in);
        // EXPECT_THROW would check the type but not the kind, so the error is caught here. The
        // failure line is reached only if the read accepts the damaged values.
        try {
            e.ReadFromStream(r, 255);
            ADD_FAILURE() << c.width << " " << c.height << " " << c.last;
        } catch (const StreamError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.width << " " << c.height << " " << c.last;
        }
    }
}

// ------------------------------------------------------------ the dialog

QStringList gridTexts(const TProjektor_Dlg& d)
{
    QStringList texts;
    // Every row needs an item in both columns, because item() returns null for a cell without one.
    for (int row = 0; row < d.Grid->rowCount(); ++row)
        texts << d.Grid->item(row, 0)->text() + QLatin1Char('|') + d.Grid->item(row, 1)->text();
    return texts;
}

TEST_F(ProjektorTest, DialogEditsACopyOfTheTray)
{
    projector.userEdit = true;
    projector.SetPictures({files[0]});
    projector.SetPictureIndex(1);
    // The script has to be in place before EditProperties is called, since the modal dialog does
    // not return until something closes it.
    whenModalShows<TProjektor_Dlg>([&](TProjektor_Dlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Projektor"));
        EXPECT_TRUE(d.cb_Editierbar->isVisibleTo(&d));
        EXPECT_EQ(gridTexts(d), QStringList{QStringLiteral("1|dia1.bmp")});
        EXPECT_FALSE(d.UpBtn->isEnabled());
        EXPECT_FALSE(d.DownBtn->isEnabled());
        // Stands in for the file chooser, so clicking Add brings the second picture without
        // opening another window.
        d.ChooseFile = [&] { return files[1]; };
        d.AddBtn->click();
        d.AddFile(files[2]);
        EXPECT_EQ(d.CurrentRow(), 3);
        EXPECT_FALSE(d.DownBtn->isEnabled());
        EXPECT_TRUE(d.UpBtn->isEnabled());
        // Moves dia3.jpg from row 3 to row 2, and the selection goes with it. Rows are counted
        // from 1.
        d.UpBtn->click();
        EXPECT_EQ(d.CurrentRow(), 2);
        EXPECT_EQ(gridTexts(d), (QStringList{"1|dia1.bmp", "2|dia3.jpg", "3|dia2.png"}));
        // From dia1, dia3, dia2, moving row 1 down gives dia3, dia1, dia2. Deleting row 3 leaves
        // dia3, dia1, and the selection falls back to row 2.
        d.SelectRow(1);
        d.DownBtn->click();
        d.SelectRow(3);
        d.DelBtn->click();
        EXPECT_EQ(d.Files, (QStringList{files[2], files[0]}));
        EXPECT_EQ(d.CurrentRow(), 2);
        d.HintEdit->setText(QStringLiteral("Dias"));
        d.cb_Editierbar->setChecked(true);
        d.OKBtn->click();
    });
    EXPECT_EQ(projector.EditProperties(), mrOk);
    EXPECT_EQ(projector.Pictures(), (QStringList{files[2], files[0]}));
    EXPECT_EQ(projector.HintText(), QStringLiteral("Dias"));
    EXPECT_TRUE(projector.LaufzeitEinstellbar);
    // The number is still 1, but its file is now dia3.jpg, so the same number must load again once
    // the tray has changed.
    EXPECT_EQ(shownColour(), QColor(Qt::blue)) << "picture 1 loaded anew";

    // Cancel keeps everything; at run time there is no run-time box.
    projector.userEdit = false;
    whenModalShows<TProjektor_Dlg>([](TProjektor_Dlg& d) {
        EXPECT_FALSE(d.cb_Editierbar->isVisibleTo(&d));
        // Deletes a row of the dialog's copy. The tray must still have two files after Cancel.
        d.DelBtn->click();
        d.CancelBtn->click();
    });
    EXPECT_EQ(projector.EditProperties(), mrCancel);
    EXPECT_EQ(projector.Pictures().size(), 2);
}

TEST_F(ProjektorTest, DeletingEverySlideHidesThePicture)
{
    projector.SetPictureIndex(2);
    whenModalShows<TProjektor_Dlg>([](TProjektor_Dlg& d) {
        // One click for each slide. This works without selecting a row in between because the
        // dialog keeps a row current after a deletion.
        for (int i = 0; i < 3; ++i)
            d.DelBtn->click();
        EXPECT_FALSE(d.DelBtn->isEnabled());
        EXPECT_FALSE(d.Image1->isVisibleTo(&d));
        EXPECT_EQ(gridTexts(d), QStringList{QStringLiteral("|keine Bilder geladen")});
        d.OKBtn->click();
    });
    EXPECT_EQ(projector.EditProperties(), mrOk);
    EXPECT_TRUE(projector.Pictures().isEmpty());
    EXPECT_FALSE(projector.ShowsPicture());
    // The number goes back to 0 with an empty tray, unlike a file that cannot be loaded, which
    // keeps its number.
    EXPECT_EQ(projector.PictureIndex(), 0);
}

TEST_F(ProjektorTest, PreviewReportsAFileThatIsNoPicture)
{
    ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("text.gif")), "no picture"));
    RecordingMessages messages;
    // Overrides the fixture's German and has to come before the dialog is made, whose title is
    // checked straight after construction.
    ScopedLanguage english(1);
    TProjektor_Dlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Slide projector"));
    d.Files = files;
    EXPECT_TRUE(d.Preview(files[0]));
    EXPECT_FALSE(d.Image1->pixmap().isNull());
    for (const QString& bad : {dir.filePath(QStringLiteral("text.gif")), dir.filePath(QStringLiteral("gone.png"))}) {
        messages.clear();
        EXPECT_FALSE(d.Preview(bad));
        // Stops the test if there is no message, because the next line reads the first entry.
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_TRUE(messages.entries()[0].text.startsWith(QStringLiteral("The picture cannot be loaded:")));
        EXPECT_TRUE(d.Image1->pixmap().isNull());
    }
    // A preview leaves the tray alone, whether it succeeds or fails.
    EXPECT_EQ(d.Files, files);
}

} // namespace
