// Printing the board: the print command through the preview into a PDF
// file, centring and offsets, the scale's relation to the board's zoom, and
// black-and-white printing.

#include "tests/workbench/WorkbenchFixture.h"

#include "core/Geometry.h"
#include "core/Gradient_Fill.h"
#include "core/Schaltung.h"
#include "core/ui/PreviewDlg.h"
#include "workbench/BoardPrint.h"
#include "tests/support/DemoCircuit.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Each test gets a fresh main window whose board holds the demo circuit, with PDF output sent to
// board.pdf in the test's own folder. The window tests go through the print command and the
// preview dialog; the others call sheet() and measure the pixels of the returned image.
class MainPrint : public WorkbenchTest {
protected:
    void SetUp() override
    {
        form = start();
        board = form->RootBoard();
        ASSERT_NE(board, nullptr);
        BuildDemoCircuit(*board);
        board->SelectAll(false);
        SetPdfOutputFile(exe.file(QStringLiteral("board.pdf")));
    }
    // An answer is queued only when the board holds objects, and before closeWindow(), because the
    // question about saving comes up while the window closes. The PDF path is cleared so that it
    // doesn't reach the next test.
    void TearDown() override
    {
        // The circuit is not saved.
        if (form->RootBoard()->ObjectCount() > 0)
            messages.queueAnswer(Msg::No);
        SetPdfOutputFile(QString());
        closeWindow(*form);
        form.reset();
    }

    // The board drawn as the preview draws it on a sheet of `size` pixels.
    QImage sheet(TPrintSettings& s, QSize size = QSize(420, 594))
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        PrintBoard(*board, painter, size, true, s);
        return image;
    }
    // The bounds of everything that is not white.
    static QRect inked(const QImage& image)
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    static int colouredPixels(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The comparison adds 0 or 1. A pixel of (200, 190, 180) has a spread of 20 and
                // counts as grey, one of (200, 100, 100) has 100 and counts as coloured.
                n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24;
            }
        return n;
    }

    // Owns the window; board points into it and is no longer valid once form is reset.
    std::unique_ptr<TForm1> form;
    TPlatine* board = nullptr;
};

TEST_F(MainPrint, PrintCommandPrintsTheBoardOnOnePdfPage)
{
    form->UpdateTools();
    ASSERT_TRUE(windowControl<QAction>(*form, "Drucken1")->isEnabled());
    // Everything is selected first so that the check after printing proves that the command clears
    // the selection.
    board->SelectAll(true);
    // The handler has to be registered before the action is triggered, since trigger() returns
    // only after the modal preview has closed.
    whenModalShows<TPreviewDlg>([](TPreviewDlg& d) {
        QApplication::processEvents();
        // The board printout offers neither background nor inscription.
        EXPECT_TRUE(d.cb_Hintergrund->isHidden());
        EXPECT_TRUE(d.TextBtn->isHidden());
        EXPECT_FALSE(d.CB_SW->isHidden());
        if (const QByteArray shots = qgetenv("QX_SHOTS"); !shots.isEmpty())
            d.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("print-preview.png")));
        d.OK->click();
    });
    windowControl<QAction>(*form, "Drucken1")->trigger();
    EXPECT_FALSE(board->HasSelection());

    QFile pdf(PdfOutputFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    EXPECT_TRUE(data.contains("/Count 1"));
    EXPECT_GT(data.size(), 2000);
    if (const QByteArray shots = qgetenv("QX_SHOTS"); !shots.isEmpty())
        QFile::copy(PdfOutputFile(), QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("board.pdf")));
}

TEST_F(MainPrint, CancelKeepsTheBoardsSettings)
{
    const TPrintSettings before = board->PrintSettings;
    whenModalShows<TPreviewDlg>([](TPreviewDlg& d) {
        d.ZoomScroller->setValue(20);
        d.DragStart(QPoint(5, 5));
        d.DragMove(QPoint(50, 80));
        // Grabbing paints the dialog with the changed zoom and offset, so values written during a
        // paint are also covered by the comparison after Cancel.
        d.grab();
        d.CancelBtn->click();
    });
    form->Drucken1Click();
    EXPECT_EQ(board->PrintSettings, before);
    EXPECT_FALSE(QFileInfo::exists(PdfOutputFile()));
}

TEST_F(MainPrint, CentringPutsTheObjectsInTheMiddleAndRemembersThePosition)
{
    TPrintSettings s;
    s.Centred = true;
    s.Scale = PrintScaleFor(60);
    const QImage image = sheet(s);
    const QRect ink = inked(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), image.width() / 2, 3);
    EXPECT_NEAR(ink.center().y(), image.height() / 2, 3);

    // The preview offsets are the centred position in sheet pixels, and the
    // printer takes the same position in board units.
    const double fit = std::min(420.0 / board->PaintBoxSize().width(), 594.0 / board->PaintBoxSize().height());
    const double scale = fit * double(s.Scale);
    EXPECT_EQ(s.PreviewX, roundEven(scale * s.OriginX));
    EXPECT_EQ(s.PreviewY, roundEven(scale * s.OriginY));

    // Moved by preview offsets instead: the drawing moves by them.
    TPrintSettings moved = s;
    // With centring off, the preview offsets become the input and the origin is worked out from
    // them, the reverse of the first call.
    moved.Centred = false;
    moved.PreviewX += 40;
    moved.PreviewY -= 30;
    const QRect movedInk = inked(sheet(moved));
    EXPECT_NEAR(movedInk.left() - ink.left(), 40, 2);
    EXPECT_NEAR(movedInk.top() - ink.top(), -30, 2);
    EXPECT_EQ(moved.OriginX, roundEven((s.PreviewX + 40) / scale));
}

TEST_F(MainPrint, DoublingTheBoardZoomHalvesThePrintout)
{
    TPrintSettings s;
    s.Centred = true;
    s.Scale = PrintScaleFor(100);
    board->SetZoom(4);
    const QRect large = inked(sheet(s));
    board->SetZoom(8);
    const QRect small = inked(sheet(s));
    // The minimum width keeps one pixel of rounding small against the tolerance: 200 pixels may
    // shrink to between 90 and 110.
    ASSERT_GT(large.width(), 100);
    EXPECT_NEAR(double(small.width()) / large.width(), 0.5, 0.05);
}

TEST_F(MainPrint, BlackAndWhiteDrawsNoColour)
{
    TPrintSettings s;
    s.Scale = PrintScaleFor(40);
    s.BlackWhite = false;
    // Colour has to be found first, otherwise a count of zero in black and white would prove
    // nothing.
    EXPECT_GT(colouredPixels(sheet(s)), 0);
    s.BlackWhite = true;
    EXPECT_EQ(colouredPixels(sheet(s)), 0);
    // The screen draws in colour again afterwards.
    EXPECT_TRUE(GradientBodies);
    EXPECT_FALSE(board->BlackWhite);
}

} // namespace
