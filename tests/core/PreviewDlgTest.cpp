// The print preview: scale rule, sheet layout, the owner protocol (what OK,
// Cancel and Drucken keep), dragging, the inscription dialog and printing
// into a PDF file where no printer is installed.

#include "core/Globals.h"
#include "core/SystemErrors.h"
#include "core/Translation.h"
#include "core/ui/PreviewDlg.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(PrintScale, FollowsTheSizeScroller)
{
    struct Case {
        int position;
        double scale;
    };
    for (const Case c : {Case{0, 10.0}, Case{100, 1.0}, Case{120, 0.631}, Case{200, 0.1}})
        EXPECT_NEAR(PrintScaleFor(c.position), c.scale, 0.0005) << c.position;
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetPdfOutputFile(dir.filePath(QStringLiteral("out.pdf")));
        stored.Headline = QStringLiteral("Kopf");
        stored.Remarks = {QStringLiteral("eins"), QStringLiteral("zwei")};
        stored.ZoomPosition = 100;
        stored.Centred = true;
        stored.BlackWhite = false;
        stored.PreviewX = 7;
        stored.PreviewY = 9;
        job.DocumentTitle = QStringLiteral("Test");
        job.Paint = [this](QPainter& painter, QSize area, bool preview, TPrintSettings& s) {
            ++(preview ? previewPaints : printerPaints);
            painter.fillRect(QRect(QPoint(0, 0), area), Qt::white);
            painter.fillRect(QRect(area.width() / 4, area.height() / 4, area.width() / 2, area.height() / 2), Qt::black);
            if (preview) {
                seen = s;
                s.OriginX = s.PreviewX * 2;  // what an owner's painter may derive
            }
        };
    }
    void TearDown() override { SetPdfOutputFile(QString()); }

    // Shows the preview modally, lets `act` work on it, returns the result.
    int run(std::function<void(TPreviewDlg&)> act)
    {
        whenModalShows<TPreviewDlg>([&](TPreviewDlg& d) {
            QApplication::processEvents();
            act(d);
        });
        return RunPreview(dialog, stored, job);
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    TPreviewDlg dialog;
    TPrintSettings stored;
    TPrintJob job;
    TPrintSettings seen;
    int previewPaints = 0;
    int printerPaints = 0;
};

TEST_F(Preview, LoadsTheStoredSettingsAndPaintsWithThem)
{
    run([&](TPreviewDlg& d) {
        EXPECT_EQ(d.TextDlg->HeadlineEdit->text(), QStringLiteral("Kopf"));
        EXPECT_EQ(d.TextDlg->Lines(), stored.Remarks);
        EXPECT_EQ(d.ZoomScroller->value(), 100);
        EXPECT_TRUE(d.CB_Mitte->isChecked());
        EXPECT_FALSE(d.CB_SW->isChecked());
        // The printer's name; without a printer (PDF output) the dialog's
        // caption and the output.
        EXPECT_EQ(d.windowTitle(), SelectedPrinterName() == QStringLiteral("PDF")
                                       ? QStringLiteral("Schreiber-Druckvorschau - PDF")
                                       : SelectedPrinterName());
        d.grab();
        d.CancelBtn->click();
    });
    EXPECT_GT(previewPaints, 0);
    EXPECT_EQ(printerPaints, 0);
    EXPECT_DOUBLE_EQ(double(seen.Scale), 1.0);
    EXPECT_EQ(seen.PreviewX, 7);
}

TEST_F(Preview, CancelKeepsEverySettingOkKeepsThemWithoutPrinting)
{
    const auto change = [](TPreviewDlg& d) {
        d.ZoomScroller->setValue(150);
        d.CB_SW->setChecked(true);
        d.DragStart(QPoint(10, 10));
        d.DragMove(QPoint(30, 15));
        d.DragEnd();
        d.grab();
    };
    const TPrintSettings before = stored;
    EXPECT_EQ(run([&](TPreviewDlg& d) {
                  change(d);
                  d.CancelBtn->click();
              }),
              TPreviewDlg::ResultCancel);
    EXPECT_EQ(stored, before);

    EXPECT_EQ(run([&](TPreviewDlg& d) {
                  change(d);
                  d.BitBtn2->click();
              }),
              TPreviewDlg::ResultOk);
    EXPECT_EQ(stored.ZoomPosition, 150);
    EXPECT_NEAR(double(stored.Scale), PrintScaleFor(150), 1e-12);
    EXPECT_TRUE(stored.BlackWhite);
    EXPECT_FALSE(stored.Centred);  // dragging leaves the centre
    EXPECT_EQ(stored.PreviewX, 7 + 20);
    EXPECT_EQ(stored.PreviewY, 9 + 5);
    EXPECT_EQ(stored.OriginX, 2 * 27);  // the painter's last position
    EXPECT_EQ(printerPaints, 0);
    EXPECT_FALSE(QFileInfo::exists(PdfOutputFile()));
}

TEST_F(Preview, EscapeCancels)
{
    EXPECT_EQ(run([](TPreviewDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }), TPreviewDlg::ResultCancel);
}

TEST_F(Preview, InscriptionConfirmedDuringAPreviewStaysAfterCancel)
{
    run([&](TPreviewDlg& d) {
        whenModalShows<TprTextDlg>([](TprTextDlg& t) {
            t.HeadlineEdit->setText(QStringLiteral("Neue Überschrift"));
            t.Memo1->setPlainText(QStringLiteral("a\nb\n"));
            t.OKBtn->click();
        });
        d.TextBtn->click();
        d.CancelBtn->click();
    });
    EXPECT_EQ(stored.Headline, QStringLiteral("Neue Überschrift"));
    EXPECT_EQ(stored.Remarks, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(stored.ZoomPosition, 100);
}

TEST_F(Preview, InscriptionClosedOtherwiseChangesNothing)
{
    run([&](TPreviewDlg& d) {
        whenModalShows<TprTextDlg>([](TprTextDlg& t) {
            t.HeadlineEdit->setText(QStringLiteral("verworfen"));
            t.close();
        });
        d.TextBtn->click();
        d.CancelBtn->click();
    });
    EXPECT_EQ(stored.Headline, QStringLiteral("Kopf"));
}

TEST(InscriptionDialog, HeadlineHoldsFortyCharacters)
{
    TprTextDlg dialog;
    QTest::keyClicks(dialog.HeadlineEdit, QString(50, QLatin1Char('x')));
    EXPECT_EQ(dialog.HeadlineEdit->text().size(), 40);
}

TEST_F(Preview, PrintWritesOnePdfPageWithTheStoredSettings)
{
    EXPECT_EQ(run([](TPreviewDlg& d) { d.OK->click(); }), TPreviewDlg::ResultPrint);
    EXPECT_EQ(printerPaints, 1);
    QFile pdf(PdfOutputFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    EXPECT_TRUE(data.contains("/Count 1"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});
}

TEST_F(Preview, PrintingIntoAnUnwritableFolderIsReportedAndLeavesNothing)
{
    const struct {
        const char* what;
        QString file;
        int reason;
    } cases[] = {
        {"a missing folder", QStringLiteral("missing/out.pdf"), ENOENT},
        {"a folder in the file's place", QStringLiteral("folder.pdf"), EISDIR},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QString file = dir.filePath(c.file);
        SetPdfOutputFile(file);
        EXPECT_FALSE(PrintPage(stored, job));
        ASSERT_EQ(messages.entries().size(), 1u);
        // The file and the system's reason are named.
        const QString text = messages.entries()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(file)))) << text.toStdString();
        EXPECT_TRUE(text.contains(SystemErrorText(c.reason))) << text.toStdString();
        EXPECT_FALSE(QFileInfo(file).isFile());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

TEST_F(Preview, ATypedPdfNameWithoutItsEndingGetsIt)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"Bericht", "Bericht.pdf"},
        {"Bericht.v2", "Bericht.v2.pdf"},
        {"Bericht.PDF", "Bericht.PDF"},
    };
    SetPdfOutputFile(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = dir.filePath(QString::fromUtf8(c.typed));
        whenModalShows<QFileDialog>([&typed](QFileDialog& d) {
            d.selectFile(typed);
            static_cast<QDialog&>(d).accept();  // the file dialog's own accept
        });
        EXPECT_TRUE(PrintPage(stored, job));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.written)});
        QFile::remove(dir.filePath(QString::fromUtf8(c.written)));
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST(PrinterChoice, AnIndexBeyondTheInstalledPrintersTakesTheDefault)
{
    SelectPrinter(-1, 1);
    const QString defaultPrinter = SelectedPrinterName();
    SelectPrinter(int(InstalledPrinters().size()) + 3, 1);
    EXPECT_EQ(SelectedPrinterName(), defaultPrinter);
    EXPECT_EQ(SelectedOrientation(), 1);
    SelectPrinter(-1, 0);
    EXPECT_EQ(SelectedOrientation(), 0);
}

TEST(PreviewSheet, HasThePageAspectAndFitsThePanel)
{
    TPreviewDlg dialog;
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(700, 500);
    for (int orientation : {0, 1}) {
        SelectPrinter(-1, orientation);
        dialog.LayoutSheet();
        const QSize page = PrinterPageSize();
        const QRect paper = dialog.Paper->geometry();
        const QRect panel = dialog.pvPanel->rect();
        EXPECT_NEAR(double(paper.width()) / paper.height(), double(page.width()) / page.height(), 0.02) << orientation;
        EXPECT_TRUE(panel.contains(paper)) << orientation;
        // One dimension takes the panel less 10 pixels.
        EXPECT_TRUE(paper.height() == panel.height() - 10 || paper.width() == panel.width() - 10) << orientation;
        EXPECT_EQ(dialog.pvPaintBox->size(), paper.size());
    }
    SelectPrinter(-1, 0);
}

// Every text of the right-hand column shows whole in each language: the
// column is as wide as its widest control needs, at least 97 pixels.
TEST(PreviewCaptions, TheRightHandColumnShowsEveryTextWhole)
{
    BuildTranslations();
    for (std::uint8_t language : {0, 1, 2}) {
        Language = language;
        TPreviewDlg dialog;
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(700, 500);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QWidget* column = dialog.CB_SW->parentWidget();
        EXPECT_GE(column->width(), 97) << int(language);
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 dialog.BitBtn1, dialog.TextBtn, dialog.CB_SW, dialog.CB_Mitte, dialog.cb_Hintergrund,
                 dialog.CancelBtn, dialog.BitBtn2, dialog.OK})
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString() << " " << int(language);
    }
    Language = 0;
    FreeTranslations();
}

TEST(PreviewCaptions, FollowTheLanguage)
{
    BuildTranslations();
    Language = 1;
    TPreviewDlg dialog;
    EXPECT_EQ(dialog.CB_SW->text(), QStringLiteral("&Black&&White"));
    EXPECT_EQ(dialog.cb_Hintergrund->text(), QStringLiteral("&Background"));
    EXPECT_EQ(dialog.TextDlg->OKBtn->text(), QStringLiteral("&Finished"));
    Language = 2;
    dialog.TranslateForm();
    EXPECT_EQ(dialog.OK->text(), QStringLiteral("&Imprimer"));
    EXPECT_EQ(dialog.GroupBox1->title(), QStringLiteral("Dimensions"));
    Language = 0;
    FreeTranslations();
}

} // namespace
