// The print preview: scale rule, sheet layout, the owner protocol (what OK,
// Cancel and Drucken keep), dragging, the inscription dialog and printing
// into a PDF file where no printer is installed.

#include "core/Globals.h"
#include "core/SystemErrors.h"
#include "core/Translation.h"
#include "core/ui/PreviewDlg.h"
#include "tests/support/PrintServiceScope.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The expected values lie on scale = 10^((100 - position) / 100): position 100 gives 1, and 120
// gives 10^-0.2, about 0.63096, which is within the tolerance of 0.631.
TEST(PrintScale, FollowsTheSizeScroller)
{
    struct Case {
        int position;
        double scale;
    };
    for (const Case c : {Case{0, 10.0}, Case{100, 1.0}, Case{120, 0.631}, Case{200, 0.1}})
        EXPECT_NEAR(PrintScaleFor(c.position), c.scale, 0.0005) << c.position;
}

// Runs previews against settings, a paint job and a message recorder owned by the test. Printouts
// go into a PDF file in a temporary folder that is new for each test, so a test can check just
// what was written there.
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
        // Start position for the drag tests; the two values differ so that mixed-up axes would
        // show.
        stored.PreviewX = 7;
        stored.PreviewY = 9;
        job.DocumentTitle = QStringLiteral("Test");
        // Counts screen and printer paints apart, which lets a test prove that nothing was
        // printed. The settings come by reference: the preview branch copies them into `seen` and
        // writes OriginX back, so a test can follow a value derived while painting into the stored
        // settings.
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
    // The output file is global and would otherwise still name a path in this test's deleted
    // folder when the next test runs.
    void TearDown() override { SetPdfOutputFile(QString()); }

    // Shows the preview modally, lets `act` work on it, returns the result.
    int run(std::function<void(TPreviewDlg&)> act)
    {
        // The action has to be registered before RunPreview, which comes back only when the modal
        // dialog has closed. So `act` must close the dialog on every path.
        whenModalShows<TPreviewDlg>([&](TPreviewDlg& d) {
            // Lets pending show and layout events run, so that `act` finds the dialog in its
            // settled state.
            QApplication::processEvents();
            act(d);
        });
        return RunPreview(dialog, stored, job);
    }

    // In a preview: the set-up's printer dialog, changed by `choose`, then
    // its own OK; then the preview's OK.
    void setUpInAPreview(std::function<void(QPrintDialog&)> choose)
    {
        run([&](TPreviewDlg& d) {
            // Registered before the click on BitBtn1, because that click opens the printer dialog
            // modally and returns only after it has closed.
            whenModalShows<QPrintDialog>([&](QPrintDialog& setup) {
                choose(setup);
                setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            d.BitBtn1->click();
            // Ends the preview without printing, so only the printer's set-up carries over.
            d.BitBtn2->click();
        });
    }
    // The caption of the next preview, of another owner.
    QString captionOfAnotherPreview()
    {
        // A second dialog with its own copy of the settings: a change that shows in its caption
        // must have come through the printer both dialogs share or through `stored`, not through
        // the first dialog.
        TPreviewDlg other;
        QString caption;
        whenModalShows<TPreviewDlg>([&](TPreviewDlg& d) {
            caption = d.windowTitle();
            d.CancelBtn->click();
        });
        TPrintSettings settings = stored;
        RunPreview(other, settings, job);
        return caption;
    }

    QTemporaryDir dir;
    // Collects the messages shown to the user, so tests can check their number, text and icon.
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
        // Without a printer (PDF output) the dialog's caption and the
        // output, then the paper.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Schreiber-Druckvorschau - PDF (A4)"));
        // Renders the dialog at once. Without it the preview might close before its first paint,
        // and previewPaints and `seen` would prove nothing.
        d.grab();
        d.CancelBtn->click();
    });
    EXPECT_GT(previewPaints, 0);
    EXPECT_EQ(printerPaints, 0);
    // Zoom position 100 gives scale 1, worked out before the job's painter is called.
    EXPECT_DOUBLE_EQ(double(seen.Scale), 1.0);
    EXPECT_EQ(seen.PreviewX, 7);
}

TEST_F(Preview, CancelKeepsEverySettingOkKeepsThemWithoutPrinting)
{
    // Drags by (20, 5), from (10, 10) to (30, 15). The closing grab() makes the painter run with
    // the final position, so that OriginX is derived from it.
    const auto change = [](TPreviewDlg& d) {
        d.ZoomScroller->setValue(150);
        d.CB_SW->setChecked(true);
        d.DragStart(QPoint(10, 10));
        d.DragMove(QPoint(30, 15));
        d.DragEnd();
        d.grab();
    };
    // Compared as a whole after Cancel, so it also covers OriginX, which the painter changes while
    // the preview is open.
    const TPrintSettings before = stored;
    EXPECT_EQ(run([&](TPreviewDlg& d) {
                  change(d);
                  d.CancelBtn->click();
              }),
              TPreviewDlg::ResultCancel);
    EXPECT_EQ(stored, before);

    // The same changes again, starting from the untouched 7 and 9. Had Cancel let the first drag
    // through, PreviewX would end at 47 instead of 27.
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
    // PreviewX is 7 + 20 = 27 after the drag and the painter doubles it, so 54 shows that values
    // set while painting are kept on OK.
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
        // The inscription has its own confirmation: its texts are stored when its OKBtn is
        // clicked, and the preview's Cancel afterwards does not take them back.
        whenModalShows<TprTextDlg>([](TprTextDlg& t) {
            t.HeadlineEdit->setText(QStringLiteral("Neue Überschrift"));
            // The line break at the end must not become a third, empty remark; two are expected
            // below.
            t.Memo1->setPlainText(QStringLiteral("a\nb\n"));
            t.OKBtn->click();
        });
        d.TextBtn->click();
        d.CancelBtn->click();
    });
    EXPECT_EQ(stored.Headline, QStringLiteral("Neue Überschrift"));
    EXPECT_EQ(stored.Remarks, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The zoom is still the stored one, so confirming the inscription did not save the preview's
    // other settings.
    EXPECT_EQ(stored.ZoomPosition, 100);
}

TEST_F(Preview, InscriptionClosedOtherwiseChangesNothing)
{
    run([&](TPreviewDlg& d) {
        whenModalShows<TprTextDlg>([](TprTextDlg& t) {
            t.HeadlineEdit->setText(QStringLiteral("verworfen"));
            // Closing the window without OKBtn discards the new headline.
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
    // Typed key by key, as a user would; the last ten of the 50 characters are refused.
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
    // The page tree of a PDF gives its number of pages as /Count, so this checks for a single
    // page.
    EXPECT_TRUE(data.contains("/Count 1"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});
}

TEST_F(Preview, PrintingIntoAnUnwritableFolderIsReportedAndLeavesNothing)
{
    // The reason is the errno value whose system text the message must contain: ENOENT for the
    // missing folder, EISDIR where a folder already has the file's name.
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
        // Both cases share one recorder, so it is emptied to let each count exactly one message.
        messages.clear();
        const QString file = dir.filePath(c.file);
        SetPdfOutputFile(file);
        EXPECT_FALSE(PrintPage(stored, job));
        ASSERT_EQ(messages.entries().size(), 1u);
        // The file and the system's reason are named.
        const QString text = messages.entries()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(file)))) << text.toStdString();
        EXPECT_TRUE(text.contains(SystemErrorText(c.reason))) << text.toStdString();
        // isFile() rather than exists(), because in the second case the folder of that name is
        // still there. QDir::Files leaves that folder out of the listing below for the same
        // reason.
        EXPECT_FALSE(QFileInfo(file).isFile());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

TEST_F(Preview, ATypedPdfNameWithoutItsEndingGetsIt)
{
    // Only a pdf ending counts, in either case: "Bericht.v2" has a suffix but still gets .pdf
    // added, while "Bericht.PDF" stays as typed.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"Bericht", "Bericht.pdf"},
        {"Bericht.v2", "Bericht.v2.pdf"},
        {"Bericht.PDF", "Bericht.PDF"},
    };
    // With no output file set, PrintPage asks for the name in a file dialog.
    SetPdfOutputFile(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = dir.filePath(QString::fromUtf8(c.typed));
        whenModalShows<QFileDialog>([&typed](QFileDialog& d) {
            d.selectFile(typed);
            // QFileDialog::accept() is protected, but the same virtual function is public in
            // QDialog. The call through the base class still runs the file dialog's override.
            static_cast<QDialog&>(d).accept();  // the file dialog's own accept
        });
        EXPECT_TRUE(PrintPage(stored, job));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.written)});
        // Removed so that the next case's listing holds its own file alone.
        QFile::remove(dir.filePath(QString::fromUtf8(c.written)));
    }
    // Only the notice why no printer takes the printouts.
    for (const auto& entry : messages.entries())
        EXPECT_EQ(entry.icon, Msg::Icon::Information) << entry.text.toStdString();
}

// The tests run without a print service (the test main points it at a
// socket that is not there), as a desktop whose CUPS is gone: before the
// PDF file is asked for, the user learns why, with the system's reason.
TEST_F(Preview, WithoutAPrintServiceTheUserLearnsWhyBeforeChoosingAFile)
{
    SetPdfOutputFile(QString());
    // Read while the file dialog is open, which proves the order: the notice was there before the
    // user had to choose.
    std::size_t toldBefore = 0;
    whenModalShows<QFileDialog>([&](QFileDialog& d) {
        toldBefore = messages.entries().size();
        d.reject();
    });
    // The result names the button that was clicked, not the outcome: it is ResultPrint although
    // rejecting the file dialog means nothing gets printed.
    EXPECT_EQ(run([](TPreviewDlg& d) { d.OK->click(); }), TPreviewDlg::ResultPrint);
    EXPECT_EQ(toldBefore, 1u);
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    // ENOENT is the reason for a socket that does not exist. The message must name the service,
    // that reason and the PDF offered in its place.
    EXPECT_TRUE(text.contains(QStringLiteral("CUPS")) && text.contains(SystemErrorText(ENOENT)) &&
                text.contains(QStringLiteral("PDF")))
        << text.toStdString() << " / " << SystemErrorText(ENOENT).toStdString();
    EXPECT_EQ(printerPaints, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The paper the printer keeps from one printout to the next shows in the
// caption of every later preview.
TEST_F(Preview, ThePaperThatCarriesOverShowsInTheCaption)
{
    setUpInAPreview([&](QPrintDialog& setup) {
        // What the paper chosen in the dialog's properties sets.
        setup.printer()->setPageSize(QPageSize(QPageSize::A5));
        // The field is found by its object name inside Qt's own print dialog, so a change of that
        // name would break the test here.
        setup.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(dir.filePath(QStringLiteral("a5.pdf")));
    });
    const QString caption = captionOfAnotherPreview();
    // The printer object is shared by the whole test program, so A4 is put back before the check
    // for the tests that expect it in their captions.
    Printer().setPageSize(QPageSize(QPageSize::A4));
    EXPECT_EQ(caption, QStringLiteral("Schreiber-Druckvorschau - PDF (A5)"));
}

// A PDF is written whole or not at all: a disk too full for it keeps the
// file printed before, says why, and leaves nothing beside it.
TEST_F(Preview, APdfThatDoesNotFitKeepsTheFileBeforeAndSaysWhy)
{
    // Stands for the earlier printout. Its mode is 0640, which differs from the 0644 of a new file
    // under the usual umask 022, so a replaced file would be noticed by its mode too.
    const QString file = PdfOutputFile();
    const QByteArray before("%PDF-1.4 the printout before\n");
    ASSERT_TRUE(writeTestFile(file, before));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    {
        // Leaves 100 bytes more than the old file, too few for the new PDF, so writing fails with
        // EFBIG. The inner scope lifts the limit again before the checks.
        const FileSizeLimit nearlyFull(before.size() + 100);
        EXPECT_FALSE(PrintPage(stored, job));
    }
    EXPECT_EQ(readTestFile(file), before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask 07777 drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(int(st.st_mode & 07777), 0640);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file)) && text.contains(SystemErrorText(EFBIG)))
        << text.toStdString();
}

// A new PDF takes the mode the umask leaves; one printed over keeps its own,
// never a wider one.
TEST_F(Preview, APdfTakesTheUmasksModeOrKeepsTheModeOfTheFileItReplaces)
{
    // A new file gets 0666 less the umask's bits: 022 gives 0644, 077 gives 0600, 007 gives 0660.
    // For a replaced file the umask plays no part: 0600 is not widened to 0644, and 0664 is not
    // narrowed to 0600.
    const struct {
        const char* what;
        mode_t umask;
        int existing;  // -1: no file before
        int expected;
    } cases[] = {
        {"new, umask 022", 022, -1, 0644},
        {"new, umask 077", 077, -1, 0600},
        {"new, umask 007", 007, -1, 0660},
        {"private file, umask 022", 022, 0600, 0600},
        {"group file, umask 077", 077, 0664, 0664},
    };
    const QByteArray path = QFile::encodeName(PdfOutputFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the printout of the case before; otherwise a "new" case would replace a file and
        // take over its mode.
        QFile::remove(PdfOutputFile());
        if (c.existing >= 0) {
            ASSERT_TRUE(writeTestFile(PdfOutputFile(), "old"));
            // Set explicitly, since the mode a file is created with depends on the umask in force.
            ASSERT_EQ(::chmod(path.constData(), mode_t(c.existing)), 0);
        }
        // The umask belongs to the whole process, so it is put back right after printing, before
        // an assertion can leave the test.
        const mode_t previous = ::umask(c.umask);
        const bool printed = PrintPage(stored, job);
        ::umask(previous);
        EXPECT_TRUE(printed);
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 07777), c.expected);
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST(PrinterChoice, AnIndexBeyondTheInstalledPrintersTakesTheDefault)
{
    // Index -1 selects the default printer; its name is what the index out of range has to lead
    // to.
    SelectPrinter(-1, 1);
    const QString defaultPrinter = SelectedPrinterName();
    // Lies past the end of the list even when no printer is installed: with 0 printers the index
    // is 3.
    SelectPrinter(int(InstalledPrinters().size()) + 3, 1);
    EXPECT_EQ(SelectedPrinterName(), defaultPrinter);
    EXPECT_EQ(SelectedOrientation(), 1);
    // Puts orientation 0 back for the tests that follow, and checks that it is taken as well.
    SelectPrinter(-1, 0);
    EXPECT_EQ(SelectedOrientation(), 0);
}

TEST(PreviewSheet, HasThePageAspectAndFitsThePanel)
{
    TPreviewDlg dialog;
    // A maximised window would ignore the size set next, so the window state is cleared first.
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(700, 500);
    for (int orientation : {0, 1}) {
        SelectPrinter(-1, orientation);
        // Called directly, since the orientation was changed behind the dialog's back and the
        // sheet has to be laid out anew.
        dialog.LayoutSheet();
        const QSize page = PrinterPageSize();
        const QRect paper = dialog.Paper->geometry();
        const QRect panel = dialog.pvPanel->rect();
        // The paper's size is in whole pixels, so its ratio can only come near the page's; 0.02
        // allows for the rounding.
        EXPECT_NEAR(double(paper.width()) / paper.height(), double(page.width()) / page.height(), 0.02) << orientation;
        EXPECT_TRUE(panel.contains(paper)) << orientation;
        // One dimension takes the panel less 10 pixels.
        EXPECT_TRUE(paper.height() == panel.height() - 10 || paper.width() == panel.width() - 10) << orientation;
        EXPECT_EQ(dialog.pvPaintBox->size(), paper.size());
    }
    // The orientation is global and is put back for later tests.
    SelectPrinter(-1, 0);
}

// Every text of the right-hand column shows whole in each language: the
// column is as wide as its widest control needs, at least 97 pixels.
TEST(PreviewCaptions, TheRightHandColumnShowsEveryTextWhole)
{
    // The tables have to exist before the first dialog is built, as the dialog takes its texts
    // when constructed. They are freed again only after Language is back at 0.
    BuildTranslations();
    for (std::uint8_t language : {0, 1, 2}) {
        Language = language;
        TPreviewDlg dialog;
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(700, 500);
        // The widths are final only once the dialog has been shown and laid out.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QWidget* column = dialog.CB_SW->parentWidget();
        EXPECT_GE(column->width(), 97) << int(language);
        // sizeHint() is the width a control needs for its current text, so a narrower control
        // would cut its caption off.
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
    // Set before the dialog is built, so these texts come from the constructor; the doubled && in
    // a button text stands for one visible ampersand. The inscription dialog it owns is translated
    // along with it.
    Language = 1;
    TPreviewDlg dialog;
    EXPECT_EQ(dialog.CB_SW->text(), QStringLiteral("&Black&&White"));
    EXPECT_EQ(dialog.cb_Hintergrund->text(), QStringLiteral("&Background"));
    EXPECT_EQ(dialog.TextDlg->OKBtn->text(), QStringLiteral("&Finished"));
    Language = 2;
    // An open dialog does not follow a change of Language by itself; TranslateForm() fetches its
    // texts again.
    dialog.TranslateForm();
    EXPECT_EQ(dialog.OK->text(), QStringLiteral("&Imprimer"));
    EXPECT_EQ(dialog.GroupBox1->title(), QStringLiteral("Dimensions"));
    Language = 0;
    FreeTranslations();
}

// ---------------------------------------------------------------- real print queues

// Printing onto queues of the machine's print service (CUPS): two queues
// that print into nothing, one taking jobs and one refusing them with a
// cause. Skipped where no print service answers or no queue can be added.
class PrintQueues : public Preview {
protected:
    void SetUp() override
    {
        Preview::SetUp();
        QString why;
        // GTEST_SKIP returns from SetUp and skips the test's body, but TearDown still runs and has
        // to cope with a set-up that is half done.
        if (!service.Answers(&why))
            GTEST_SKIP() << "no print service answers: " << why.toStdString();
        // The process number keeps test runs at the same time from using each other's queues.
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        takes = QStringLiteral("QxTestTakes") + suffix;
        refuses = QStringLiteral("QxTestRefuses") + suffix;
        for (const QString& queue : {takes, refuses}) {
            QString output;
            if (!service.AddQueue(queue, &output))
                GTEST_SKIP() << "no queue can be added: " << output.toStdString();
            // Noted only once the queue exists, so TearDown removes exactly those that were
            // created, even if the second could not be added.
            added << queue;
        }
        // Makes the queue refuse jobs and gives it the cause that the message to the user must
        // repeat.
        ASSERT_TRUE(service.Administer(QStringLiteral("cupsreject"),
                                       {QStringLiteral("-r"), QStringLiteral("Papierstau im Fach 2"), refuses}));
        // Undoes the PDF file set by the base class, which would otherwise take the printouts
        // instead of the queues.
        SetPdfOutputFile(QString());
    }
    void TearDown() override
    {
        // These queues belong to the machine's print service and would outlast the test program if
        // they were not deleted here.
        for (const QString& queue : added)
            service.Administer(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        // The copies set in a printer dialog stay with the shared printer, so they are put back to
        // 1.
        Printer().setCopyCount(1);
        Preview::TearDown();
    }
    // Gives -1 for a queue that is not listed, and as a printer index -1 means the default
    // printer.
    int indexOf(const QString& queue) const { return int(InstalledPrinters().indexOf(queue)); }
    // The jobs the queue got, done or not.
    int jobsAt(const QString& queue) const
    {
        // lpstat prints one line for each job, and "-W all" includes the finished ones. A job
        // already done by the time of the check still counts; empty lines do not.
        QString output;
        service.Administer(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                      QStringLiteral("-o"), queue}, &output);
        return int(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    MachinePrintService service;
    QString takes, refuses;
    QStringList added;
};

TEST_F(PrintQueues, AQueueThatRefusesJobsIsToldWithItsCause)
{
    stored.PrinterIndex = indexOf(refuses);
    // Without this, a queue missing from the list would send the printout to the machine's default
    // printer.
    ASSERT_GE(stored.PrinterIndex, 0);
    EXPECT_EQ(run([](TPreviewDlg& d) { d.OK->click(); }), TPreviewDlg::ResultPrint);
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(refuses)) &&
                text.contains(QStringLiteral("Papierstau im Fach 2")))
        << text.toStdString();
    // The refusal is noticed before the page is painted.
    EXPECT_EQ(printerPaints, 0);
}

// "Print to File (PDF)" chosen in one preview's set-up writes that printout
// into the file; the next printout goes to the queue its caption names.
TEST_F(PrintQueues, AfterAPdfChosenInTheSetUpTheNextPrintoutReachesItsQueue)
{
    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    stored.PrinterIndex = indexOf(takes);
    run([&](TPreviewDlg& d) {
        whenModalShows<QPrintDialog>([&](QPrintDialog& setup) {
            // Relies on the PDF entry being the last in the list of Qt's print dialog; the caption
            // checked below confirms the choice.
            auto* printers = setup.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
            setup.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(chosen);
            setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        d.BitBtn1->click();
        EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("PDF"))) << d.windowTitle().toStdString();
        d.OK->click();
    });
    EXPECT_TRUE(readTestFile(chosen).startsWith("%PDF"));
    // Removed so that the check at the end can tell whether the next printout was wrongly written
    // to the same file.
    ASSERT_TRUE(QFile::remove(chosen));

    // Counted after the PDF printout, so the difference of one belongs to the second preview
    // alone.
    const int before = jobsAt(takes);
    // Fresh settings and a fresh dialog, so that only the shared printer could still remember the
    // PDF file.
    TPrintSettings other;
    other.PrinterIndex = indexOf(takes);
    TPreviewDlg next;
    QString caption;
    whenModalShows<TPreviewDlg>([&](TPreviewDlg& d) {
        caption = d.windowTitle();
        d.OK->click();
    });
    RunPreview(next, other, job);
    EXPECT_TRUE(caption.startsWith(takes)) << caption.toStdString();
    EXPECT_EQ(jobsAt(takes), before + 1);
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_TRUE(messages.entries().empty());
}

// Copies chosen in one preview's set-up stay with the printer, and show in
// the caption of the next preview.
TEST_F(PrintQueues, CopiesThatCarryOverShowInTheCaption)
{
    stored.PrinterIndex = indexOf(takes);
    setUpInAPreview([](QPrintDialog& setup) {
        auto* copies = setup.findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_NE(copies, nullptr);
        copies->setValue(2);
    });
    // The paper and the two copies both appear; the word is German because Language is 0 here.
    EXPECT_EQ(captionOfAnotherPreview(), takes + QStringLiteral(" (A4, 2 Kopien)"));
}

} // namespace
