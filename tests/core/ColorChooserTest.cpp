/*
 * Checks how sixteen custom colours travel between Settings/Colors.dat, a CustomColors array and
 * the slots of QColorDialog. CreateColorDialog loads the file into the slots, and
 * ApplyColorDialogResult writes them back on OK only; ChooseColor does both around a modal dialog.
 * The slots are static in Qt, so they carry over from one dialog, and one test, to the next.
 */
#include "core/ui/ColorChooser.h"

#include "tests/support/TestSupport.h"

#include <QColorDialog>
#include <QFile>

#include <gtest/gtest.h>


TEST(ColorChooser, FileLinesHoldBlueGreenRed)
{
    CustomColors colors;
    colors.fill(clWhite);
    colors[0] = clRed;
    colors[1] = RGB(0x12, 0x34, 0x56);
    colors[15] = clNavy;
    const QByteArray text = CustomColorsText(colors);
    // A TColor has red in its lowest byte, so as a hex number it reads blue, green, red: RGB(0x12,
    // 0x34, 0x56) becomes 563412.
    EXPECT_TRUE(text.startsWith("ColorA=0000FF\r\nColorB=563412\r\nColorC=FFFFFF\r\n"));
    EXPECT_TRUE(text.endsWith("ColorP=800000\r\n"));
    EXPECT_EQ(text.count('\n'), 16);
    EXPECT_EQ(ParseCustomColors(text), colors);
}

TEST(ColorChooser, MissingAndDamagedLinesReadAsWhite)
{
    QStringList problems;
    const CustomColors colors =
        ParseCustomColors("colorb=00ff00\n[junk]\nColorD=xyz\r\nColorB=0000FF\nColorE = 123456 \n", &problems);
    EXPECT_EQ(colors[0], clWhite);         // no line
    EXPECT_EQ(colors[1], RGB(0, 255, 0));  // any letter case; the first line of a key counts
    EXPECT_EQ(colors[3], clWhite);         // damaged
    EXPECT_EQ(colors[4], TColor(0x123456));
    // Only a known key with an unreadable value is a problem; the junk line and the second ColorB
    // are passed over silently.
    EXPECT_EQ(problems, QStringList{QStringLiteral("ColorD=xyz")});
}

TEST(ColorChooser, DialogStartsWithTheFilesColoursAndOkWritesThemBack)
{
    TempExeFolder exe;
    RecordingMessages messages;
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Settings/Colors.dat")),
                              "ColorA=0000FF\r\nColorI=FF0000\r\nColorC=zz\r\n"));

    // A colour left from an earlier dialog must not survive: every slot is cleared.
    QColorDialog::setCustomColor(5, Qt::black);
    auto dialog = CreateColorDialog(clLime);
    EXPECT_EQ(dialog->currentColor(), QColor(0, 255, 0));
    // The file counts along rows of eight, Qt down columns of two. ColorI, index 8, is row 1,
    // column 0 and so slot 0 * 2 + 1 = 1; ColorB, index 1, is slot 1 * 2 + 0 = 2.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 0, 0));  // ColorA: top left
    EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 0, 255));  // ColorI: first of the second row
    EXPECT_EQ(QColorDialog::customColor(5), QColor(Qt::white));
    EXPECT_EQ(messages.entries().size(), 1u);  // the damaged ColorC is reported

    QColorDialog::setCustomColor(2, QColor(1, 2, 3));  // second column, top row: ColorB
    dialog->setCurrentColor(QColor(10, 20, 30));
    EXPECT_EQ(ApplyColorDialogResult(*dialog, true, clLime), RGB(10, 20, 30));
    const QByteArray saved = readTestFile(exe.file(QStringLiteral("Settings/Colors.dat")));
    EXPECT_TRUE(saved.startsWith("ColorA=0000FF\r\nColorB=030201\r\nColorC=FFFFFF\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("ColorI=FF0000\r\n"));
}

TEST(ColorChooser, CancelReturnsTheGivenColourAndLeavesTheFile)
{
    TempExeFolder exe;
    const QString path = exe.file(QStringLiteral("Settings/Colors.dat"));
    ASSERT_TRUE(writeTestFile(path, "ColorA=123456\n"));
    auto dialog = CreateColorDialog(clBtnFace);
    QColorDialog::setCustomColor(0, Qt::black);
    dialog->setCurrentColor(Qt::red);
    EXPECT_EQ(ApplyColorDialogResult(*dialog, false, clBtnFace), clBtnFace);
    // The file keeps its single line; a save would have written all sixteen.
    EXPECT_EQ(readTestFile(path), QByteArray("ColorA=123456\n"));

    // Without a file Cancel creates none.
    QFile::remove(path);
    auto second = CreateColorDialog(clRed);
    EXPECT_EQ(ApplyColorDialogResult(*second, false, clRed), clRed);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ColorChooser, ChooseColorShowsTheDialogModally)
{
    TempExeFolder exe;
    // The handler has to be set first, because ChooseColor does not return until the dialog is
    // closed.
    whenModalShows<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0, 0, 128));
        d.accept();
    });
    EXPECT_EQ(ChooseColor(clRed), clNavy);
    EXPECT_TRUE(QFile::exists(exe.file(QStringLiteral("Settings/Colors.dat"))));  // created on OK

    whenModalShows<QColorDialog>([](QColorDialog& d) { d.reject(); });
    EXPECT_EQ(ChooseColor(clRed), clRed);
}
