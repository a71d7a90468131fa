// The hex editor, the I2C program dialog and their presenter; the compiler
// copying an auto-loaded hex file.

#include "components/digital/Bt_rom.h"
#include "components/digital/forms/DigitalForms.h"
#include "components/digital/forms/HexEditor.h"
#include "components/digital/forms/I2CDlg.h"
#include "components/digital/BT_I2C_Master.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/SystemErrors.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

#include <cerrno>
#include <optional>

namespace {

using hexeditor::NormaliseCell;

// Types text into the open cell editor.
void typeIntoCell(THexEditor& e, const QString& text)
{
    ASSERT_NE(e.HexGrid->OpenEditor(), nullptr);
    e.HexGrid->OpenEditor()->setText(text);
}

// The widget under a point of the grid: the open cell editor where it
// covers its cell, else the grid's viewport; and the point in it.
std::pair<QWidget*, QPoint> underMouse(HexGridView& grid, QPoint at)
{
    QWidget* target = grid.viewport()->childAt(at);
    if (!target)
        target = grid.viewport();
    return {target, target->mapFrom(grid.viewport(), at)};
}

// A click or a double click of the user on a point of the grid: press,
// release (and press, double click, release), each sent to what is under
// the mouse at that moment, with a turn of the event loop after each.
void userClick(HexGridView& grid, QPoint at, bool twice = false)
{
    for (int n = 0; n < (twice ? 2 : 1); ++n) {
        auto [target, p] = underMouse(grid, at);
        QTest::mousePress(target, Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
        if (n == 1) {
            std::tie(target, p) = underMouse(grid, at);
            QTest::mouseDClick(target, Qt::LeftButton, {}, p);
        }
        std::tie(target, p) = underMouse(grid, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
}

// A click on a button: press and release with a turn of the event loop
// between, as the user's.
void userClick(QWidget* button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseRelease(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

QStringList listLines(const TI2C_Dlg& d)
{
    QStringList lines;
    for (int i = 0; i < d.ListBox1->count(); ++i)
        lines << d.ListBox1->item(i)->text();
    return lines;
}

} // namespace

TEST(HexEditor, CellEntriesByView)
{
    struct Case {
        int mode;
        const char* text;
        const char* normalised;  // nullptr: invalid
    };
    const Case cases[] = {
        {hexeditor::Hex, "", "00"},      {hexeditor::Hex, "a", "0A"},      {hexeditor::Hex, "fe", "FE"},
        {hexeditor::Hex, "123", nullptr}, {hexeditor::Hex, "G1", nullptr},  {hexeditor::Binary, "", "0"},
        {hexeditor::Binary, "1", "1"},   {hexeditor::Binary, "2", nullptr}, {hexeditor::Decimal, "", "0"},
        {hexeditor::Decimal, "007", "7"}, {hexeditor::Decimal, "256", nullptr}, {hexeditor::Decimal, "-1", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = NormaliseCell(c.mode, QString::fromLatin1(c.text));
        if (c.normalised)
            EXPECT_EQ(got.value_or(QStringLiteral("<invalid>")), QString::fromLatin1(c.normalised)) << c.text;
        else
            EXPECT_FALSE(got) << c.text;
    }
}

TEST(HexEditor, TheGridIsAViewOverTheBuffer)
{
    THexEditor e;
    e.Buffer[9] = 0xAB;
    e.FillGrid();
    HexGridModel& m = e.Model();
    EXPECT_EQ(m.rowCount(), 128);  // 1 KB, 8 bytes a row
    EXPECT_EQ(m.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("$0008"));
    EXPECT_EQ(m.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("+7"));
    EXPECT_EQ(m.CellText(1, 1), QStringLiteral("AB"));

    e.cb_Groesse->setCurrentIndex(8);  // 64k
    e.RB_Bin->setChecked(true);
    EXPECT_EQ(m.rowCount(), 65536);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("bit 0"));
    EXPECT_EQ(m.CellText(9, 0), QStringLiteral("1"));  // AB: bit 0 set, bit 2 clear
    EXPECT_EQ(m.CellText(9, 2), QStringLiteral("0"));
    EXPECT_TRUE(e.L_Bin->isVisibleTo(&e));
    e.RB_Dez->setChecked(true);
    EXPECT_EQ(m.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("16"));
    EXPECT_EQ(m.CellText(1, 1), QStringLiteral("171"));
}

namespace {

// The ink of an image: the darkness of its dark pixels (text, not the
// light grid lines), summed, so that smoothing at other subpixel places
// weighs alike.
int ink(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int gray = qGray(image.pixel(x, y)); gray < 160)
                dark += 255 - gray;
    return dark;
}

// The ink of a text written whole in a font.
int wholeInk(const QString& text, const QFont& font)
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    p.end();
    return ink(image);
}

} // namespace

// In every view and language, each shown cell's value is drawn whole (an
// elided "2…" has far less ink than "255"), and every caption of the
// editor has the room its text needs inside its parent.
TEST(HexEditor, EveryValueAndCaptionIsWholeInEachViewAndLanguage)
{
    for (std::uint8_t language = 0; language < 3; ++language) {
        ScopedLanguage scoped(language);
        THexEditor e;
        for (int i = 0; i < 256; ++i)
            e.Buffer[std::size_t(i)] = std::uint8_t(255 - i);
        e.FillGrid();
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        for (QRadioButton* view : {e.RB_Hex, e.RB_Bin, e.RB_Dez}) {
            userClick(view);
            ASSERT_TRUE(view->isChecked());
            QCoreApplication::processEvents();
            HexGridView& grid = *e.HexGrid;
            const QString where = QStringLiteral("language %1, %2: ").arg(language).arg(view->text());
            // The cells in view, the open one aside.
            const QImage shown = grid.viewport()->grab().toImage();
            int cells = 0;
            for (int row = grid.rowAt(0); row >= 0 && row <= grid.rowAt(grid.viewport()->height() - 1); ++row)
                for (int column = 0; column < 8; ++column) {
                    const QModelIndex index = e.Model().index(row, column);
                    const QRect cell = grid.visualRect(index);
                    if (index == grid.OpenIndex() || !grid.viewport()->rect().contains(cell))
                        continue;
                    const QString text = e.Model().CellText(row, column);
                    const int drawn = ink(shown.copy(cell.adjusted(0, 0, -1, -1)));
                    // Nearer the ink of the whole text than that of the
                    // text a pixel too narrow ("2…" for "255").
                    const QFontMetrics metrics(grid.font());
                    const QString cut =
                        metrics.elidedText(text, Qt::ElideRight, metrics.horizontalAdvance(text) - 1);
                    const int whole = wholeInk(text, grid.font());
                    const int elided = wholeInk(cut, grid.font());
                    EXPECT_GT(drawn * 2, whole + elided) << (where + text + QStringLiteral(" / ") + cut).toStdString();
                    ++cells;
                }
            EXPECT_GT(cells, 8) << where.toStdString();
        }
        // Every caption whole and inside its parent.
        for (QWidget* w : e.findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                     qobject_cast<QGroupBox*>(w)))
                continue;
            const QString name = QStringLiteral("language %1: %2 \"%3\"")
                                     .arg(language)
                                     .arg(QLatin1String(w->metaObject()->className()))
                                     .arg(w->property("text").toString() + w->property("title").toString());
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name.toStdString();
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name.toStdString();
        }
    }
}

TEST(HexEditor, SwitchingTheViewKeepsTheBytesAtTheTop)
{
    THexEditor e;
    e.show();
    e.HexGrid->SetTopRow(10);  // bytes 80 ..
    ASSERT_EQ(e.HexGrid->TopRow(), 10);
    e.RB_Bin->setChecked(true);
    EXPECT_EQ(e.HexGrid->TopRow(), 80);
    e.RB_Hex->setChecked(true);
    EXPECT_EQ(e.HexGrid->TopRow(), 10);
}

TEST(HexEditor, AnInvalidCellKeepsTheCursorAndIsDroppedAtClosing)
{
    ScopedLanguage english(1);
    RecordingMessages messages;
    THexEditor e;
    e.show();
    HexGridView& grid = *e.HexGrid;
    grid.setCurrentIndex(e.Model().index(0, 1));
    typeIntoCell(e, QStringLiteral("7f"));
    grid.setCurrentIndex(e.Model().index(0, 2));  // leaves a valid cell: stored
    EXPECT_EQ(e.Buffer[1], 0x7F);
    EXPECT_TRUE(messages.entries().empty());

    typeIntoCell(e, QStringLiteral("XY"));
    grid.setCurrentIndex(e.Model().index(3, 3));  // refused
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Invalid entry"));
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Invalid HEX value"));
    EXPECT_EQ(grid.currentIndex(), e.Model().index(0, 2));
    EXPECT_EQ(e.Buffer[2], 0);

    e.accept();  // warns, closes; the byte keeps its value
    EXPECT_EQ(messages.entries().size(), 2u);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.Buffer[2], 0);
}

// The open cell editor covers the current cell: the double click reaches it.
TEST(HexEditor, DoubleClickInvertsABitOfTheBinaryView)
{
    THexEditor e;
    e.show();
    QApplication::setActiveWindow(&e);
    e.RB_Bin->setChecked(true);
    const QModelIndex cell = e.Model().index(4, 3);
    const QPoint at = e.HexGrid->visualRect(cell).center();
    userClick(*e.HexGrid, at, true);  // the first click makes the cell current
    EXPECT_EQ(e.HexGrid->currentIndex(), cell);
    EXPECT_EQ(e.Buffer[4], 0x08);
    EXPECT_EQ(e.HexGrid->OpenEditor()->text(), QStringLiteral("1"));
    userClick(*e.HexGrid, at, true);  // both clicks on the editor
    EXPECT_EQ(e.Buffer[4], 0x00);
    EXPECT_EQ(e.HexGrid->OpenEditor()->text(), QStringLiteral("0"));
}

// OK clicked while the cell holds an entry: an invalid one warns as leaving
// the cell does, and its byte keeps its value; a valid one is stored.
TEST(HexEditor, TheEntryLeftInACellIsCheckedWhenOkIsClicked)
{
    ScopedLanguage english(1);
    const struct {
        const char* typed;
        std::size_t warnings;
        int byte;
    } cases[] = {{"ZZ", 1, 0x11}, {"7f", 0, 0x7F}};
    for (const auto& c : cases) {
        RecordingMessages messages;
        THexEditor e;
        e.Buffer[2] = 0x11;
        e.FillGrid();
        e.show();
        QApplication::setActiveWindow(&e);
        userClick(*e.HexGrid, e.HexGrid->visualRect(e.Model().index(0, 2)).center());
        QLineEdit* editor = e.HexGrid->OpenEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(e.HexGrid->OpenIndex(), e.Model().index(0, 2));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        userClick(e.Button1);
        EXPECT_EQ(e.result(), QDialog::Accepted) << c.typed;
        EXPECT_FALSE(e.isVisible()) << c.typed;
        ASSERT_EQ(messages.entries().size(), c.warnings) << c.typed;
        if (c.warnings)
            EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Invalid HEX value"));
        EXPECT_EQ(e.Buffer[2], c.byte) << c.typed;
    }
}

TEST(HexEditor, FillLoadAndSave)
{
    TempExeFolder exe;
    RecordingMessages messages;
    THexEditor e;
    e.cb_Groesse->setCurrentIndex(0);  // 256
    e.SE_Fill->setValue(0x5A);
    messages.queueAnswer(Msg::Cancel);
    e.Fill();
    EXPECT_EQ(e.Buffer[0], 0);
    messages.queueAnswer(Msg::Ok);
    e.Fill();
    EXPECT_EQ(e.Buffer[255], 0x5A);
    EXPECT_EQ(e.Buffer[256], 0);

    const QString file = exe.file(QStringLiteral("m.hex"));
    ASSERT_TRUE(e.SaveFile(file));
    EXPECT_EQ(readTestFile(file).size(), 256 * 4);
    ASSERT_TRUE(writeTestFile(file, "01 02\r\n03"));
    messages.clear();
    EXPECT_EQ(e.LoadFile(file), 3);
    EXPECT_EQ(e.Buffer[1], 2);
    EXPECT_EQ(e.Buffer[2], 3);
    EXPECT_EQ(e.Buffer[3], 0);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Quendrix"));

    // Intel HEX is read at its addresses; a broken one changes nothing and
    // says why instead of a count.
    ASSERT_TRUE(writeTestFile(file, ":02000200ABCD84\n:00000001FF\n"));
    EXPECT_EQ(e.LoadFile(file), 2);
    EXPECT_EQ(e.Buffer[0], 0);
    EXPECT_EQ(e.Buffer[2], 0xAB);
    ASSERT_TRUE(writeTestFile(file, ":02000200ABCD84\n"));
    messages.clear();
    EXPECT_EQ(e.LoadFile(file), 0);
    EXPECT_EQ(e.Buffer[2], 0xAB);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
    EXPECT_TRUE(messages.entries()[0].text.contains(file));

    messages.clear();
    EXPECT_FALSE(e.SaveFile(exe.file(QStringLiteral("no/such/folder/")) ));
    EXPECT_EQ(messages.entries().size(), 1u);
}

// "Speichern..." and "Laden..." with a file that cannot be written or read
// leave the file and the memory as they were and name the cause: a disk
// that fills up part way, a folder that is a file, a file whose reading
// fails (the process's own memory at address 0, which no user can read,
// root neither).
TEST(HexEditor, AFileThatCannotBeWrittenOrReadChangesNothingAndSaysWhy)
{
    ScopedLanguage german(0);
    TempExeFolder exe;
    RecordingMessages messages;
    THexEditor e;
    e.cb_Groesse->setCurrentIndex(0);  // 256
    e.show();
    const QString saved = exe.file(QStringLiteral("speicher.hex"));
    e.Buffer[0] = 0xC8;
    e.FillGrid();
    ASSERT_TRUE(e.SaveFile(saved));
    const QByteArray before = readTestFile(saved);
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Datei")), "x"));
    e.Buffer[0] = 0x10;
    e.FillGrid();

    const struct {
        const char* name;
        QPushButton* button;
        QString path;
        long long limit;  // the largest file the disk takes, -1: no limit
        int error;
        QString where;  // the folder named as what stops it
    } cases[] = {
        {"save onto a full disk", e.Button4, saved, 16, EFBIG, {}},
        {"save into a folder that is a file", e.Button4, exe.file(QStringLiteral("Datei/speicher.hex")), -1, ENOTDIR,
         exe.file(QStringLiteral("Datei"))},
        {"load a file whose reading fails", e.Button3, QStringLiteral("/proc/self/mem"), -1, EIO, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        whenModalShows<QFileDialog>([&c](QFileDialog& d) {
            d.setOption(QFileDialog::DontConfirmOverwrite);  // the user's "Yes" to replacing it
            d.selectFile(c.path);
            static_cast<QDialog&>(d).accept();
        });
        {
            std::optional<FileSizeLimit> limit;
            if (c.limit >= 0)
                limit.emplace(c.limit);
            userClick(c.button);
        }
        EXPECT_EQ(readTestFile(saved), before);
        EXPECT_EQ(e.Buffer[0], 0x10);
        EXPECT_EQ(e.Buffer[1], 0);
        ASSERT_EQ(messages.entries().size(), 1u);
        const QString text = messages.texts().constFirst();
        EXPECT_TRUE(text.contains(QFileInfo(c.path).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(SystemErrorText(c.error))) << text.toStdString();
        if (!c.where.isEmpty())
            EXPECT_TRUE(text.contains(QStringLiteral("Ordner \"%1\": ").arg(QDir::toNativeSeparators(c.where))))
                << text.toStdString();
    }
}

// "Laden..." with a file that holds more than the memory takes reads what
// fits and says that the rest was left out, in every language; a file that
// fits says only how many bytes it gave.
TEST(HexEditor, AFileLargerThanTheMemorySaysTheRestWasLeftOut)
{
    TempExeFolder exe;
    RecordingMessages messages;
    const std::uint8_t language = Language;
    const auto restore = qScopeGuard([language] { Language = language; });
    QByteArray plain;
    for (int i = 0; i < 300; ++i)
        plain += QByteArray::number(i & 0xFF, 16).rightJustified(2, '0') + "\r\n";
    const struct {
        const char* name;
        QByteArray text;
        int read;
        bool leftOut;
    } cases[] = {
        {"a plain dump of 300 bytes", plain, 256, true},
        {"a plain dump of 256 bytes", plain.left(256 * 4), 256, false},
        // 4 bytes at 0xFE: two fit, two lie beyond.
        {"Intel HEX reaching beyond", ":0400FE00AABBCCDDF0\n:00000001FF\n", 2, true},
    };
    for (const auto& c : cases) {
        for (const std::uint8_t lang : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(lang));
            Language = lang;
            THexEditor e;
            e.cb_Groesse->setCurrentIndex(0);  // 256
            e.show();
            const QString file = exe.file(QStringLiteral("ram.hex"));
            ASSERT_TRUE(writeTestFile(file, c.text));
            messages.clear();
            whenModalShows<QFileDialog>([&file](QFileDialog& d) {
                d.selectFile(file);
                static_cast<QDialog&>(d).accept();
            });
            userClick(e.Button3);
            ASSERT_EQ(messages.entries().size(), 1u);
            const QString text = messages.texts().constFirst();
            EXPECT_TRUE(text.startsWith(Lang3("Es wurden %1 Bytes eingelesen.", "%1 bytes imported.",
                                              "%1 octets importés.")
                                            .arg(c.read)))
                << text.toStdString();
            const QString rest = Lang3("der Rest wurde ausgelassen", "the rest was left out", "le reste a été ignoré");
            EXPECT_EQ(text.contains(rest), c.leftOut) << text.toStdString();
            EXPECT_EQ(messages.entries()[0].icon, c.leftOut ? Msg::Icon::Warning : Msg::Icon::Information);
            EXPECT_EQ(e.Buffer[255], c.read == 256 ? 0xFF : 0xBB);
        }
    }
}

TEST(HexEditor, ThePresenterFillsAndTakesTheRequest)
{
    MemoryEditRequest request;
    request.Caption = QStringLiteral("ROM1");
    request.AddressBits = 12;
    request.DisplayMode = 2;
    request.FileName = QStringLiteral("a.hex");
    request.SizeEditable = false;
    request.Bytes[4095] = 9;
    THexEditor e;
    DigitalForms::Fill(e, request);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("ROM1"));
    EXPECT_EQ(e.cb_Groesse->currentText(), QStringLiteral("4k"));
    EXPECT_FALSE(e.cb_Groesse->isEnabled());
    EXPECT_TRUE(e.RB_Dez->isChecked());
    EXPECT_EQ(e.Model().rowCount(), 512);
    e.CB_AutoLoad->setChecked(true);
    e.Buffer[0] = 1;
    MemoryEditRequest back;
    DigitalForms::Take(e, back);
    EXPECT_EQ(back.AddressBits, 12);
    EXPECT_TRUE(back.AutoLoad);
    EXPECT_EQ(back.FileName, QStringLiteral("a.hex"));
    EXPECT_EQ(back.Bytes[0], 1);
    EXPECT_EQ(back.Bytes[4095], 9);
    EXPECT_EQ(back.DisplayMode, 2);
}

TEST(I2CDialog, BuildsTheExampleAndMovesLines)
{
    using M = TBT_I2C_Master;
    TI2C_Dlg d;
    d.SetProgram({});
    for (int code : {M::Start, M::SendWriteAddress, M::WaitAcknowledge, M::SendDataByte, M::WaitAcknowledge, M::Stop})
        d.ButtonClicked(code);
    EXPECT_EQ(listLines(d), (QStringList{"START", "  SEND WRITE ADDRESS", "  WAIT ACKNOWLEDGE", "  SEND DATA BYTE",
                                         "  WAIT ACKNOWLEDGE", "STOP"}));
    d.ListBox1->setCurrentRow(3);
    d.ButtonClicked(TI2C_Dlg::TagUp);
    EXPECT_EQ(d.ListBox1->currentRow(), 2);
    EXPECT_EQ(d.Program()[2], M::SendDataByte);
    d.ButtonClicked(TI2C_Dlg::TagDown);
    EXPECT_EQ(d.Program()[3], M::SendDataByte);
    d.ListBox1->setCurrentRow(0);
    d.ButtonClicked(TI2C_Dlg::TagUp);  // the first line stays
    EXPECT_EQ(d.Program()[0], M::Start);

    // Inserted before the selection; a loop mark is moved, not doubled.
    d.ListBox1->setCurrentRow(1);
    d.ButtonClicked(M::LoopStart);
    EXPECT_EQ(d.Program()[1], M::LoopStart);
    d.ListBox1->setCurrentRow(6);
    d.ButtonClicked(M::LoopStart);
    const std::vector<int> moved = d.Program();
    EXPECT_EQ(std::count(moved.begin(), moved.end(), int(M::LoopStart)), 1);
    EXPECT_EQ(d.Program()[6], M::LoopStart);
    EXPECT_EQ(d.ListBox1->item(6)->text(), QStringLiteral("----- LOOP START -----"));
    d.ButtonClicked(TI2C_Dlg::TagDelete);
    EXPECT_EQ(d.Program().size(), 6u);
    EXPECT_EQ(d.ListBox1->currentRow(), 5);

    I2CProgramRequest request;
    d.SE_Loops->setValue(7);
    d.CB_InternalClk->setChecked(false);
    DigitalForms::Take(d, request);
    EXPECT_EQ(request.Loops, 7);
    EXPECT_FALSE(request.InternalClock);
    EXPECT_EQ(request.Program, d.Program());
}

// The list makes its first line current when it gets the focus, without
// selecting it: a command clicked then goes at the end; a clicked line takes
// it before itself.
TEST(I2CDialog, ACommandGoesBeforeTheChosenLineElseAtTheEnd)
{
    using M = TBT_I2C_Master;
    TI2C_Dlg d;
    d.SetProgram({M::Start, M::SendWriteAddress, M::Stop});
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_EQ(QApplication::focusWidget(), d.ListBox1);
    userClick(d.CommandButtons[M::WaitAcknowledge]);
    EXPECT_EQ(d.Program(), (std::vector<int>{M::Start, M::SendWriteAddress, M::Stop, M::WaitAcknowledge}));
    QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, {},
                      d.ListBox1->visualItemRect(d.ListBox1->item(2)).center());
    userClick(d.CommandButtons[M::SendDataByte]);
    EXPECT_EQ(d.Program(),
              (std::vector<int>{M::Start, M::SendWriteAddress, M::SendDataByte, M::Stop, M::WaitAcknowledge}));
}

TEST(MemoryCompile, AnAutoLoadedHexFileGoesBesideTheCompiledProgram)
{
    TempExeFolder exe;
    RecordingMessages messages;
    const QString program = exe.writeProgram();
    ASSERT_FALSE(program.isEmpty());
    const QString projects = exe.file(QStringLiteral("Projekte/"));
    ASSERT_TRUE(writeTestFile(projects + QStringLiteral("Tabelle.hex"), "00\r\n01\r\n"));
    ProjectFolder = projects;
    TProject project;
    auto& rom = project.RootBoard()->Insert(std::make_unique<TBTROM>());
    rom.FileName = projects + QStringLiteral("Tabelle.hex");
    rom.AutoLoad = true;
    const QString target = projects + QStringLiteral("compilation_/");
    TProjectCompiler compiler(project, program);
    EXPECT_TRUE(compiler.Compile(target, QStringLiteral("compilation")));
    ProjectFolder.clear();
    EXPECT_EQ(readTestFile(target + QStringLiteral("Tabelle.hex")), QByteArray("00\r\n01\r\n"));
    EXPECT_TRUE(compiler.StatusLines().contains(QStringLiteral("tabelle.hex ... OK")));
}
