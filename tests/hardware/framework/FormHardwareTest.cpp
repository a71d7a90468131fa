// The supported-hardware window over a table, its report on a PDF printer
// and printed from its preview, and the help menu's entries for the list and
// the forum.

#include "hardware/framework/forms/Form_Hardware.h"

#include "app/Families.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SystemErrors.h"
#include "core/ui/PreviewDlg.h"
#include "tests/support/OtherUser.h"
#include "tests/support/PrintServiceScope.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"
#include "workbench/Commands.h"
#include "workbench/HelpCommands.h"
#include "workbench/MainWindowHost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>

#include <pwd.h>
#include <unistd.h>

namespace {

TDeviceRecord device(const char* manufact, const char* name, const char* connection, TDeviceField field,
                     const char* count)
{
    TDeviceRecord r;
    r[TDeviceField::Manufact] = QString::fromUtf8(manufact);
    r[TDeviceField::Device] = QString::fromUtf8(name);
    r[TDeviceField::Connection] = QString::fromUtf8(connection);
    // Written last, so a field naming one of the three columns above would replace its text. The
    // other count columns stay untouched, and the filter tests need them empty.
    r[field] = QString::fromUtf8(count);
    return r;
}

// The folder and table are made anew for each test, so a test may edit or overwrite the table
// without affecting the next one.
class FormHardwareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The rows are deliberately unsorted: by manufacturer the order becomes Inputs, Relays,
        // PIO only, Analog, so grid row 0 is record 1 of the file. The two X rows and the two USB
        // rows give the filters something to combine.
        const std::vector<TDeviceRecord> devices = {
            device("Y", "PIO only", "USB", TDeviceField::PIO, "24"),
            device("X", "Inputs", "USB", TDeviceField::DI, "8"),
            device("Z", "Analog", "PCI", TDeviceField::AI, "8"),
            device("X", "Relays", "COM", TDeviceField::REL, "8"),
        };
        ASSERT_TRUE(WriteDeviceTable(file(), devices));
    }
    QString file() const { return m_dir.filePath(QStringLiteral("DEVICES.DBF")); }

    // Reads the device column from top to bottom in display order, so one comparison checks both
    // which rows pass the filter and how they are sorted.
    static QStringList gridNames(const TForm_Hardware& form)
    {
        QStringList names;
        for (int row = 0; row < form.Grid->rowCount(); ++row)
            names << form.Grid->item(row, 1)->text();
        return names;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FormHardwareTest, FiltersFollowTheBoxesAndDropDowns)
{
    // The first argument is the language (0 German, 1 English, 2 French), the second switches to
    // the maintenance grid.
    TForm_Hardware form(0, false, nullptr);
    ASSERT_TRUE(form.OpenTable(file()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hardwareunterstützung von Vorlik-Software-Produkten"));
    EXPECT_EQ(form.SortCombo->currentText(), QStringLiteral("Hersteller"));
    EXPECT_EQ(gridNames(form), (QStringList{"Inputs", "Relays", "PIO only", "Analog"}));
    // Without a filter the reset button is disabled.
    EXPECT_FALSE(form.ResetBtn->isEnabled());
    EXPECT_EQ(form.Grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // "Digital IN" also lists the device with only programmable lines.
    form.FunctionBoxes[0]->setChecked(true);
    // Inputs has a DI count of 8 and PIO only a PIO count of 24; Relays and Analog have neither,
    // so they drop out.
    EXPECT_EQ(gridNames(form), (QStringList{"Inputs", "PIO only"}));
    EXPECT_TRUE(form.ResetBtn->isEnabled());

    // Connection USB and manufacturer X filter on both.
    form.AtCombo->setCurrentIndex(form.AtCombo->findText(QStringLiteral("USB")));
    form.ManuCombo->setCurrentIndex(form.ManuCombo->findText(QStringLiteral("X")));
    // The drop-downs and the function box are joined with "and", while the box itself expands to
    // an "or" over two columns. USB leaves Inputs and PIO only, and manufacturer X then removes
    // PIO only, which belongs to Y.
    EXPECT_EQ(form.List().FilterText(), QStringLiteral("Connection='USB' and Manufact='X' and (not DI='' or not PIO='')"));
    EXPECT_EQ(gridNames(form), (QStringList{"Inputs"}));

    // Index 1 sorts by connection and also changes the report's grouping, with the filter still in
    // force.
    form.SortCombo->setCurrentIndex(1);
    EXPECT_EQ(form.List().GroupExpression(), QStringLiteral("[CONNECTION]"));

    form.ResetBtn->click();
    EXPECT_FALSE(form.ResetBtn->isEnabled());
    EXPECT_FALSE(form.FunctionBoxes[0]->isChecked());
    EXPECT_EQ(form.AtCombo->currentIndex(), 0);
    EXPECT_EQ(form.ManuCombo->currentIndex(), 0);
    // Resetting clears the filters but keeps the sort order: COM, PCI, then USB. The two USB rows
    // come in file order, Y's PIO only before X's Inputs.
    EXPECT_EQ(gridNames(form), (QStringList{"Relays", "Analog", "PIO only", "Inputs"}));
}

TEST_F(FormHardwareTest, FrenchBlankFirstItemMeansNoFilter)
{
    TForm_Hardware form(2, false, nullptr);
    ASSERT_TRUE(form.OpenTable(file()));
    EXPECT_EQ(form.ResetBtn->text(), QStringLiteral("Désactiver"));
    EXPECT_EQ(form.ManuCombo->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(form.AtCombo->itemText(0), QStringLiteral(" "));
    // Going to another entry first makes the return to 0 a real change, since a combo box sends no
    // change signal when its current index is set again. Were the blank taken as a manufacturer's
    // name, no row would be left instead of four.
    form.ManuCombo->setCurrentIndex(1);
    form.ManuCombo->setCurrentIndex(0);
    EXPECT_FALSE(form.ResetBtn->isEnabled());
    EXPECT_EQ(form.Grid->rowCount(), 4);
}

TEST_F(FormHardwareTest, MissingTableSaysSoAndLeavesTheWindowEmpty)
{
    // The window gets its language as an argument, but the expected English message also needs the
    // global set. It is restored before the first ASSERT below, because a failing ASSERT leaves
    // the test at once and would pass the changed language on to later tests.
    const std::uint8_t saved = Language;
    Language = 1;
    RecordingMessages messages;
    TForm_Hardware form(1, false, nullptr);
    EXPECT_FALSE(form.OpenTable(m_dir.filePath(QStringLiteral("NONE.DBF"))));
    Language = saved;
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("is missing")));
    EXPECT_EQ(form.Grid->rowCount(), 0);
    // With no records there are no manufacturers to offer, so the entry for "no filter" stands
    // alone.
    EXPECT_EQ(form.ManuCombo->count(), 1);
    EXPECT_EQ(form.ManuCombo->itemText(0), QStringLiteral("All"));
    // The report of an empty list still prints its title.
    EXPECT_TRUE(form.ReportDocument()->toPlainText().contains(QStringLiteral("Hardware support")));
}

TEST_F(FormHardwareTest, MaintenanceGridEditsTheTable)
{
    TForm_Hardware form(1, true, nullptr);
    ASSERT_TRUE(form.OpenTable(file()));
    ASSERT_NE(form.Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Row 0 sorted by manufacturer is X's "Inputs", table record 1; column 3 is DI.
    form.Grid->item(0, 3)->setText(QStringLiteral("16"));
    // A second list reads the file from disk, which shows that the edit was written without a
    // separate save. Looking at record 1 rather than 0 checks that the sorted grid row was mapped
    // back to its place in the file.
    THardwareList reread;
    ASSERT_TRUE(reread.Open(file()));
    EXPECT_EQ(reread.Records()[1][TDeviceField::DI], QStringLiteral("16"));
}

TEST_F(FormHardwareTest, DescriptiveTextsAndTitlesFollowTheLanguage)
{
    // Replaces the fixture's table with texts that have translations: a manufacturer in brackets,
    // a device name and a remark.
    std::vector<TDeviceRecord> devices = {device("(generic)", "Printer port", "LPT", TDeviceField::DI, "5"),
                                          device("Velleman", "K8056", "COM", TDeviceField::REL, "8")};
    devices[1][TDeviceField::Other] = QStringLiteral("Up to 255 cards");
    ASSERT_TRUE(WriteDeviceTable(file(), devices));
    const struct {
        int language;
        bool maintenance;
        const char* manufact;  // row 0 sorts first: "(" before letters
        const char* device;
        const char* other;     // of row 1
        const char* titles[3];  // manufacturer, device, other
    } cases[] = {
        {0, false, "(allgemein)", "Druckerschnittstelle", "Bis zu 255 Karten", {"Hersteller", "Gerät", "Sonstiges"}},
        {1, false, "(generic)", "Printer port", "Up to 255 cards", {"Manufacturer", "Device", "Other"}},
        {2, false, "(générique)", "Port imprimante", "Jusqu´à 255 cartes", {"Fabricant", "Appareil", "Autres"}},
        // The maintenance program edits what the file holds.
        {0, true, "(generic)", "Printer port", "Up to 255 cards", {"Hersteller", "Gerät", "Sonstiges"}},
    };
    for (const auto& c : cases) {
        TForm_Hardware form(c.language, c.maintenance, nullptr);
        ASSERT_TRUE(form.OpenTable(file()));
        // The remarks are in the last column, so the index is taken from the column count rather
        // than fixed.
        const int other = form.Grid->columnCount() - 1;
        EXPECT_EQ(form.Grid->item(0, 0)->text(), QString::fromUtf8(c.manufact)) << c.language;
        EXPECT_EQ(form.Grid->item(0, 1)->text(), QString::fromUtf8(c.device)) << c.language;
        EXPECT_EQ(form.Grid->item(1, other)->text(), QString::fromUtf8(c.other)) << c.language;
        const int columns[3] = {0, 1, other};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(form.Grid->horizontalHeaderItem(columns[i])->text(), QString::fromUtf8(c.titles[i]));
        if (c.maintenance)
            continue;
        // The manufacturer drop-down shows the same word and still filters.
        form.ManuCombo->setCurrentIndex(form.ManuCombo->findText(QString::fromUtf8(c.manufact)));
        // The drop-down offers the translated word while the file holds "(generic)". A filter
        // comparing "(allgemein)" directly with the stored text would leave no row.
        EXPECT_EQ(gridNames(form), (QStringList{QString::fromUtf8(c.device)}));
        const QString report = form.List().ReportHtml(HardwareListTexts(c.language));
        EXPECT_TRUE(report.contains(QString::fromUtf8(c.device).toHtmlEscaped())) << c.language;
        EXPECT_TRUE(report.contains(QString::fromUtf8(c.titles[1]).toHtmlEscaped())) << c.language;
    }
}

TEST(DeviceTableTexts, EveryOtherFunctionOfTheShippedTableHasItsTranslations)
{
    // Words and signs that read the same in all three languages.
    const QStringList same = {QStringLiteral("Opto"), QStringLiteral("Servos"), QStringLiteral("LED"),
                              QStringLiteral("RFID"), QStringLiteral("TTL"), QStringLiteral("pH, mV"),
                              QStringLiteral("CTS, DSR, RI, DCD; DTR, RTS, TXD")};
    for (const TDeviceRecord& r : SupportedDevices(AllFamilies())) {
        for (TDeviceField f : {TDeviceField::Manufact, TDeviceField::Other}) {
            const QString& text = r[f];
            // Manufacturers are checked only when they start with a bracket, as "(generic)" does;
            // a brand such as Velleman is a name and needs no translation.
            if (text.isEmpty() || same.contains(text) || (f == TDeviceField::Manufact && !text.startsWith('(')))
                continue;
            // One differing language is enough, because a word may read the same in German or in
            // French. The check fails when both give back the stored text unchanged, as they would
            // for an entry nobody translated.
            EXPECT_TRUE(DeviceTableText(text, 0) != text || DeviceTableText(text, 2) != text)
                << "no German or French text for \"" << text.toStdString() << "\"";
        }
    }
}

TEST_F(FormHardwareTest, ReportPrintsToPdf)
{
    const QString all = m_dir.filePath(QStringLiteral("ALL.DBF"));
    // The full device list is used instead of the four fixture rows, so that the report runs over
    // more than one page.
    const std::vector<TDeviceRecord> devices = SupportedDevices(AllFamilies());
    ASSERT_TRUE(WriteDeviceTable(all, devices));
    TForm_Hardware form(0, false, nullptr);
    ASSERT_TRUE(form.OpenTable(all));
    // Setting QX_KEEP_REPORT to a path keeps the PDF for looking at; otherwise it goes away with
    // the temporary folder.
    const QString pdf = qEnvironmentVariable("QX_KEEP_REPORT", m_dir.filePath(QStringLiteral("report.pdf")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(form.PrintReport(printer));
    const QByteArray bytes = readTestFile(pdf);
    // Checked before looking for pdftotext, so that a machine without the tool still verifies that
    // a PDF was written.
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The whole table takes several pages; each group's heading is on them.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("Hardwareunterstützung von Vorlik-Software-Produkten")));
    EXPECT_TRUE(content.contains(QStringLiteral("Velleman")));
    EXPECT_TRUE(content.contains(QStringLiteral("K8055")));
    // pdftotext ends each page with a form feed, so two of them mean at least two pages.
    EXPECT_GE(content.count(QLatin1Char('\f')), 2);
}

// ---------------------------------------------------------------- printing from the preview

namespace {

// The text of a PDF file (pdftotext); empty when it cannot be read.
QString pdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf,
                                                                            QStringLiteral("-")});
    // A tool that cannot be started, or that takes longer than 30 seconds, gives the empty text.
    return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// Printing the report as the user does: the window's print button opens the
// preview, the preview's print button Qt's printer dialog; there `choose`
// picks the printer, then the dialog's own OK (and "Yes" when it asks
// whether to overwrite a file). Whether the preview closed afterwards (it
// stays open when the report was not printed, and is then closed).
class ReportPrinting : public FormHardwareTest {
protected:
    // Runs after a failed ASSERT or a skip as well, so the call is made however a test of this
    // class ends.
    void TearDown() override { SelectPrinter(-1, 0); }

    // A click that opens a modal dialog does not return until that dialog ends, so each handler is
    // registered before its click and the dialogs are worked from inside one another. The result
    // stays false if the preview never appears.
    bool printFromThePreview(TForm_Hardware& form, const std::function<void(QPrintDialog&)>& choose)
    {
        bool closed = false;
        whenModalShows<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
            // The preview dialog has no accessor for its buttons, so the print button is found by
            // its action's text. This relies on Qt's untranslated English "Print".
            QToolButton* print = nullptr;
            for (QAction* action : preview.findChild<QToolBar*>()->actions())
                if (action->text() == QLatin1String("Print"))
                    print = qobject_cast<QToolButton*>(preview.findChild<QToolBar*>()->widgetForAction(action));
            ASSERT_NE(print, nullptr);
            whenModalShows<QPrintDialog>([&](QPrintDialog& dialog) {
                choose(dialog);
                // The file name field is enabled when printing to a file. If that file exists, the
                // dialog asks before overwriting, so the answer has to be arranged before OK is
                // clicked; for a new file no question comes and no handler may be left waiting.
                const auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
                if (file && file->isEnabled() && QFileInfo::exists(file->text()))
                    whenModalShows<QMessageBox>([](QMessageBox& ask) { ask.button(QMessageBox::Yes)->click(); });
                dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            print->click();
            // By now the printer dialog has ended and printing was tried, so visibility tells the
            // outcome. A preview that stayed open must be rejected here, or the click on PrintBtn
            // below would not return.
            closed = !preview.isVisible();
            preview.reject();
        });
        form.PrintBtn->click();
        return closed;
    }
    // "Print to File (PDF)" into `pdf`.
    static std::function<void(QPrintDialog&)> toFile(const QString& pdf)
    {
        // The path is captured by value because the returned function is called after this one has
        // ended.
        return [pdf](QPrintDialog& dialog) {
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            // Qt's dialog lists printing to a PDF file last. It is chosen before the name is
            // filled in, since the file name field goes with that entry.
            printers->setCurrentIndex(printers->count() - 1);
            dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        };
    }
};

QString userNameOf(uid_t user)
{
    const passwd* entry = ::getpwuid(user);
    // A user id without an entry in the user database is shown as its number.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

} // namespace

// The PDF file chosen in the printer dialog gets the whole report; a disk
// too full for it keeps the file printed before, and a link another user
// put in its place is not written through; either is told, naming the file
// and the cause, and the preview stays open.
TEST_F(ReportPrinting, APdfFromThePreviewHoldsTheWholeReportOrWhatItHeldBefore)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RecordingMessages messages;
    TForm_Hardware form(1, false, nullptr);
    ASSERT_TRUE(form.OpenTable(file()));
    const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
    const QString secret = m_dir.filePath(QStringLiteral("private/notes.txt"));
    const QByteArray before("%PDF-1.4 the report printed before\n");
    enum class Target { New, NearlyFullDisk, OtherUsersLink };
    const struct {
        const char* what;
        Target target;
    } cases[] = {
        {"a new file", Target::New},
        {"a disk too full for the report", Target::NearlyFullDisk},
        {"another user's link to a file of the user's", Target::OtherUsersLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, not the file it points to. Without this the first case would not
        // start from a missing file, and symlink() would fail on the one left by the case before.
        QFile::remove(pdf);
        messages.clear();
        // Declared outside the switch so that the limit lasts through the printing and can be
        // lifted right after it.
        std::unique_ptr<FileSizeLimit> nearlyFull;
        QString cause;
        switch (c.target) {
        case Target::New:
            break;
        case Target::NearlyFullDisk:
            ASSERT_TRUE(writeTestFile(pdf, before));
            // The old file has 35 bytes, so writing stops at 135: enough for what was there
            // before, too little for a report. Exceeding such a limit gives EFBIG, hence the
            // expected cause.
            nearlyFull = std::make_unique<FileSizeLimit>(before.size() + 100);
            cause = SystemErrorText(EFBIG);
            break;
        case Target::OtherUsersLink:
            // Skipping leaves the whole test, so this case comes last, after the other two have
            // been checked.
            if (!OtherUser::Possible())
                GTEST_SKIP() << "a link of another user needs root to be made";
            ASSERT_TRUE(writeTestFile(secret, "private"));
            ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(pdf).constData()), 0);
            // lchown changes the owner of the link; chown would follow it and give away the user's
            // own file instead.
            ASSERT_EQ(::lchown(QFile::encodeName(pdf).constData(), OtherUser::kNobody, OtherUser::kNobody), 0);
            cause = QStringLiteral("\"%1\"").arg(userNameOf(OtherUser::kNobody));
            break;
        }
        const bool closed = printFromThePreview(form, toFile(pdf));
        nearlyFull.reset();
        switch (c.target) {
        case Target::New: {
            EXPECT_TRUE(closed);
            EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
            const QByteArray bytes = readTestFile(pdf);
            // The end marker shows that the file was written to its end; trimming allows for a
            // line break after it.
            EXPECT_TRUE(bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF"));
            const QString text = pdfText(pdf);
            for (const QString& shown : {form.Texts().Caption, QStringLiteral("Relays"), QStringLiteral("PIO only")})
                EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " not in:\n" << text.toStdString();
            break;
        }
        case Target::NearlyFullDisk:
            EXPECT_EQ(readTestFile(pdf), before);
            break;
        case Target::OtherUsersLink:
            EXPECT_EQ(readTestFile(secret), QByteArray("private"));
            EXPECT_TRUE(QFileInfo(pdf).isSymLink());
            break;
        }
        if (c.target == Target::New)
            continue;
        EXPECT_FALSE(closed);
        // Anything left beside the report under a name beginning with "report", such as a
        // half-written copy, would appear in this list and fail the comparison.
        EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("report*")}, QDir::Files | QDir::System),
                  QStringList{QStringLiteral("report.pdf")});
        EXPECT_EQ(messages.entries().size(), 1u);
        const QString text = messages.texts().join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(pdf)) && text.contains(cause)) << text.toStdString();
    }
}

// A queue of the machine's print service chosen in the printer dialog that
// refuses jobs is told with its cause. Skipped where no print service
// answers or no queue can be added.
TEST_F(ReportPrinting, AQueueThatRefusesTheReportIsToldWithItsCause)
{
    const MachinePrintService service;
    QString why;
    if (!service.Answers(&why))
        GTEST_SKIP() << "no print service answers: " << why.toStdString();
    // The process number keeps test programs running at the same time from sharing a queue.
    const QString queue = QStringLiteral("QxTestReportRefuses") + QString::number(QCoreApplication::applicationPid());
    QString output;
    if (!service.AddQueue(queue, &output))
        GTEST_SKIP() << "no queue can be added: " << output.toStdString();
    // Set up as soon as the queue exists, so that it is deleted from the print service even when
    // an ASSERT below ends the test early.
    const auto removal =
        qScopeGuard([&] { service.Administer(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); });
    // The queue keeps existing but refuses jobs, with this text as its reason. Finding the same
    // words in the message later shows that the cause came from the print service.
    ASSERT_TRUE(service.Administer(QStringLiteral("cupsreject"),
                                   {QStringLiteral("-r"), QStringLiteral("Papierstau im Fach 2"), queue}));
    RecordingMessages messages;
    TForm_Hardware form(1, false, nullptr);
    ASSERT_TRUE(form.OpenTable(file()));
    const bool closed = printFromThePreview(form, [&queue](QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->findText(queue));
        // findText gives -1 for a queue the dialog does not list; this check stops the handler
        // then instead of letting it go on with another printer.
        ASSERT_EQ(printers->currentText(), queue);
    });
    EXPECT_FALSE(closed);
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(queue)) &&
                text.contains(QStringLiteral("Papierstau im Fach 2")))
        << text.toStdString();
}

// ---------------------------------------------------------------- help menu

namespace {

class HelpHost final : public TMainWindowHost {
public:
    QWidget* DialogParent() override { return nullptr; }
    // The interface asks for a changeable table from a const method. The cast is valid because the
    // hosts in these tests are not const objects.
    TCommandTable& Commands() const override { return const_cast<TCommandTable&>(m_table); }
    QMenu* Menu(TMainMenu) const override { return nullptr; }
    // Ties each command id to the action that stands for its menu item; an unknown id has no
    // controls.
    std::vector<QObject*> Controls(const QString& id) const override
    {
        if (id == kSupportedHardwareCommand)
            return {m_hardware.get()};
        if (id == kForumCommand)
            return {m_forum.get()};
        return {};
    }
    TBibo* LibraryStrip() const override { return nullptr; }
    TIOBauteil* SelectedComponent() const override { return nullptr; }

    std::unique_ptr<QAction> m_hardware = std::make_unique<QAction>();
    std::unique_ptr<QAction> m_forum = std::make_unique<QAction>();
    TCommandTable m_table;
};

} // namespace

TEST(HelpCommandsTest, ForumOpensOnlyWebAddresses)
{
    struct Case {
        const char* setting;
        const char* opened;  // null: the item is disabled
    };
    const Case cases[] = {
        {"", nullptr},
        {"https://forum.example.org/quendrix", "https://forum.example.org/quendrix"},
        {"  http://forum.example.org/  ", "http://forum.example.org/"},
        {"HTTPS://Forum.Example.org/", "https://forum.example.org/"},
        {"ftp://forum.example.org/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:forum@example.org", nullptr},
        {"forum.example.org", nullptr},
        {"https://", nullptr},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const QString ini = dir.filePath(QStringLiteral("QXCONF.INI"));
        {
            IniFile settings(ini);
            // A neighbouring address in another section must not be picked up: with an empty forum
            // address the item stays disabled.
            settings.writeString(QStringLiteral("UPDATE"), QStringLiteral("Server"), QStringLiteral("ftp://u.example/"));
            settings.writeString(QStringLiteral("FORUM"), QStringLiteral("Address"), QString::fromLatin1(c.setting));
            ASSERT_TRUE(settings.save());
        }
        RecordingProcesses processes;
        HelpHost host;
        AddForumCommand(host, [ini] { return ReadForumAddress(IniFile(ini)); });
        // Update carries the enabled state to the actions, so it has to run before they are
        // checked or triggered.
        host.m_table.Update();
        EXPECT_EQ(host.m_forum->isEnabled(), c.opened != nullptr);
        EXPECT_EQ(host.m_table.IsEnabled(kForumCommand), c.opened != nullptr);
        // Qt ignores trigger() on a disabled action, so a refused address leaves the list of
        // opened addresses empty.
        host.m_forum->trigger();
        EXPECT_EQ(processes.Opened, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList());
    }
}

TEST(HelpCommandsTest, NeitherItemInACompiledProgram)
{
    RecordingProcesses processes;
    for (const bool runTime : {false, true}) {
        SCOPED_TRACE(runTime);
        // Set before the commands are added and updated, so that both steps see the mode under
        // test.
        RunTimeMode = runTime;
        HelpHost host;
        int shown = 0;
        AddSupportedHardwareCommand(host, [&shown] { ++shown; });
        AddForumCommand(host, [] { return QStringLiteral("https://forum.example.org/"); });
        host.m_table.Update();
        EXPECT_EQ(host.m_hardware->isEnabled(), !runTime);
        EXPECT_EQ(host.m_forum->isEnabled(), !runTime);
        host.m_hardware->trigger();
        host.m_forum->trigger();
        EXPECT_EQ(shown, runTime ? 0 : 1);
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so this line is reached
    // even after a failure.
    RunTimeMode = false;
    // The recorder spans both passes: the forum opened once with RunTimeMode off and not again
    // with it on.
    EXPECT_EQ(processes.Opened.size(), 1);
}
