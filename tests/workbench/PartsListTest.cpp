// The parts list: counting through the library samples, gates split by
// their inputs, macros counted by name and listed with their contents,
// headings, and the list as a text file.

#include "tests/workbench/LibraryFixture.h"

#include "core/ClassRegistry.h"
#include "core/HardwareSeam.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "workbench/Bibo.h"
#include "core/ProjectFile.h"
#include "workbench/LibraryCategories.h"
#include "workbench/PartsList.h"
#include "core/ui/PasteGuard.h"
#include "tests/support/hardware/TestInterface.h"
#include "workbench/LibraryPanel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPrinter>

namespace {

// Two more interfaces, with library names of their own.
class TOtherTestInterface : public TTestInterface {
    QX_CLASS(TOtherTestInterface)
public:
    QString BiboName() const override { return QStringLiteral("Zweitgerät"); }
};

class TUnsampledTestInterface : public TTestInterface {
    QX_CLASS(TUnsampledTestInterface)
public:
    QString BiboName() const override { return QStringLiteral("Drittgerät"); }
};

class PartsListTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form = startWithLibrary();
        board = form->RootBoard();
    }
    void TearDown() override
    {
        closeWithoutSaving(*form);
        form.reset();
    }
    TIOBauteil& add(const QString& className, int inputs = -1)
    {
        auto& c = dynamic_cast<TIOBauteil&>(board->InsertObject(BoardObjectClasses().Create(className)));
        if (inputs > 0)
            c.SetInputCount(inputs);
        return c;
    }
    TMakro& AddMacro(const QString& name)
    {
        auto macro = std::make_unique<TMakro>();
        macro->SetMacroName(name);
        macro->Owner = board;
        TPlatine& inner = macro->CreateInnerBoard(*board);
        inner.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTVcc")));
        return board->Insert(std::move(macro));
    }
    QString typeName(const QString& className) const
    {
        auto c = BoardObjectClasses().Create(className);
        return TextOnOneLine(dynamic_cast<TIOBauteil&>(*c).GetTypeName());
    }
    QStringList build()
    {
        form->PartsList().Show();
        return form->PartsList().Window().Lines();
    }

    std::unique_ptr<TForm1> form;
    TPlatine* board = nullptr;
};

TEST_F(PartsListTest, GatesAreSplitByTheirInputCount)
{
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("TBTAnd"), 2);
    add(QStringLiteral("TBTAnd"), 4);
    add(QStringLiteral("TBTAnd"), 4);
    add(QStringLiteral("TBTCNT4"));
    add(QStringLiteral("TBTCNT4"));
    const QString andName = typeName(QStringLiteral("TBTAnd"));
    EXPECT_EQ(build(), (QStringList{QStringLiteral("Stückliste"), QString(),
                                    QStringLiteral("3x %1, 2 Eingänge").arg(andName),
                                    QStringLiteral("2x %1, 4 Eingänge").arg(andName),
                                    QStringLiteral("2x %1").arg(typeName(QStringLiteral("TBTCNT4")))}));
    // The library shown before is shown again.
    EXPECT_EQ(form->Library().Strip().FileName(), libraryFile(CategoryFile(kFirstCategory)));
    EXPECT_TRUE(form->Library().Strip().isVisible());
    EXPECT_FALSE(form->Library().Strip().Busy);
}

TEST_F(PartsListTest, MacrosOfOneNameAreCountedTogetherAndTheFirstIsDetailed)
{
    AddMacro(QStringLiteral("FILTER"));
    add(QStringLiteral("TBTVcc"));
    AddMacro(QStringLiteral("FILTER"));
    AddMacro(QStringLiteral("MIX"));
    const QString vcc = typeName(QStringLiteral("TBTVcc"));
    EXPECT_EQ(build(), (QStringList{QStringLiteral("Stückliste"), QString(), QStringLiteral("1x %1").arg(vcc),
                                    QStringLiteral("2x FILTER"), QStringLiteral("1x MIX")}));

    form->PartsList().Window().CB_Makros->click();  // rebuilds at once
    EXPECT_EQ(form->PartsList().Window().Lines(),
              (QStringList{QStringLiteral("Stückliste"), QString(), QStringLiteral("1x %1").arg(vcc),
                           QStringLiteral("2x FILTER"), QStringLiteral("   1x %1").arg(vcc), QString(),
                           QStringLiteral("1x MIX"), QStringLiteral("   1x %1").arg(vcc), QString()}));
}

TEST_F(PartsListTest, GroupHeadingsAndNoEmptyMacroHeading)
{
    add(QStringLiteral("TBTVcc"));
    add(QStringLiteral("TBTRSFF"));
    form->PartsList().Window().CB_Gruppen->setChecked(true);
    EXPECT_EQ(build(), (QStringList{QStringLiteral("Stückliste"), QString(), QString(),
                                    QStringLiteral("--- Flipflops ---"),
                                    QStringLiteral("1x %1").arg(typeName(QStringLiteral("TBTRSFF"))), QString(),
                                    QStringLiteral("--- Plus,Masse,Test ---"),
                                    QStringLiteral("1x %1").arg(typeName(QStringLiteral("TBTVcc")))}));
    AddMacro(QStringLiteral("M"));
    const QStringList withMacro = build();
    EXPECT_EQ(withMacro.mid(withMacro.size() - 3),
              (QStringList{QString(), QStringLiteral("--- Makros ---"), QStringLiteral("1x M")}));
}

TEST_F(PartsListTest, CategoriesSharingAFileAreListedOnce)
{
    // Categories 17 and 27 both name digital.bib.
    ASSERT_EQ(CategoryFile(17), CategoryFile(27));
    TPlatine samples;
    samples.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTMasse")));
    ASSERT_TRUE(WriteLibraryFile(libraryFile(CategoryFile(17)), samples));
    add(QStringLiteral("TBTMasse"));
    const QString line = QStringLiteral("1x %1").arg(typeName(QStringLiteral("TBTMasse")));
    // Once from digital.bib, once from Masse.bib: a class with samples in
    // two different files is listed under both.
    EXPECT_EQ(build().count(line), 2);
}

TEST_F(PartsListTest, HardwareComponentsAreCountedByTheirInterfaceClass)
{
    HardwareInterfaceClasses().Register<TTestInterface>();
    HardwareInterfaceClasses().Register<TOtherTestInterface>();
    HardwareInterfaceClasses().Register<TUnsampledTestInterface>();
    writeHardwareLibrary(libraryFile(CategoryFile(LibraryCategory::Multimeters)),
                         {QStringLiteral("TTestInterface"), QStringLiteral("TOtherTestInterface")});
    // All of one class, TBTHardware; the one without a sample is not listed.
    for (const char* name : {"TTestInterface", "TOtherTestInterface", "TTestInterface", "TUnsampledTestInterface"})
        board->InsertObject(CreateHardwareComponent(QString::fromLatin1(name)));
    EXPECT_EQ(build(), (QStringList{QStringLiteral("Stückliste"), QString(), QStringLiteral("2x Testgerät"),
                                    QStringLiteral("1x Zweitgerät")}));
}

TEST_F(PartsListTest, TheListIsSavedAndLoadedAsText)
{
    add(QStringLiteral("TBTVcc"));
    const QStringList lines = build();
    const QString file = exe.file(QStringLiteral("list.txt"));
    ASSERT_TRUE(form->PartsList().Window().SaveToFile(file));
    EXPECT_TRUE(readTestFile(file).startsWith(QByteArray("St\xFC" "ckliste\r\n\r\n1x ")));
    form->PartsList().Window().Memo->clear();
    ASSERT_TRUE(form->PartsList().Window().LoadFromFile(file));
    EXPECT_EQ(form->PartsList().Window().Lines(), lines);
    messages.clear();
    EXPECT_FALSE(form->PartsList().Window().LoadFromFile(exe.file(QStringLiteral("none.txt"))));
    EXPECT_EQ(messages.entries().size(), 1u);

    // Its help page.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("help/12000.html")), "<html></html>"));
    HelpPages pages;
    form->PartsList().Window().HelpBtn->click();
    EXPECT_EQ(pages.opened, QStringList{QStringLiteral("12000.html")});

    // Printed: here into a PDF file.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(exe.file(QStringLiteral("list.pdf")));
    form->PartsList().Window().Print(printer);
    EXPECT_TRUE(readTestFile(exe.file(QStringLiteral("list.pdf"))).startsWith("%PDF"));
}

// A list of 150 lines, the fourth longer than a page is wide.
QStringList longList()
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Zeile %1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("Wort%1").arg(i);
    lines[3] = QStringLiteral("Anfang ") + words.join(QLatin1Char(' ')) + QStringLiteral(" ENDE");
    return lines;
}

// The text of a PDF file, a page each (pdftotext).
QStringList pdfPages(const QString& pdf)
{
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf,
                                                                            QStringLiteral("-")});
    if (!text.waitForFinished(30000))
        return {};
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The number of the first "Zeile" on each page.
std::vector<int> firstLines(const QStringList& pages)
{
    static const QRegularExpression line(QStringLiteral("Zeile (\\d+)"));
    std::vector<int> first;
    for (const QString& page : pages)
        first.push_back(line.match(page).captured(1).toInt());
    return first;
}

// The list printed through its print button into a PDF file; `choose`
// sets the printer dialog before its own OK.
void printThroughTheDialog(TSList& window, const QString& pdf, const std::function<void(QPrintDialog&)>& choose)
{
    whenModalShows<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        choose(dialog);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    window.SB_Print->click();
}

// The long list printed whole into `pdf` through the print button: its pages.
QStringList printLongListWhole(TSList& window, const QString& pdf)
{
    window.SetLines(longList());
    printThroughTheDialog(window, pdf, [](QPrintDialog&) {});
    return pdfPages(pdf);
}

// A printed list takes the pages the printer dialog chose (from .. to, or
// a typed list), on a list of three pages; a line longer than the page
// goes on in the next line instead of being cut at the paper's edge.
TEST_F(PartsListTest, APrintedListTakesThePagesChosenAndWrapsALongLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TSList& window = form->PartsList().Window();
    const QStringList all = printLongListWhole(window, exe.file(QStringLiteral("all.pdf")));
    ASSERT_EQ(all.size(), 3);
    const std::vector<int> starts = firstLines(all);
    // The long line, whole, over several lines at the list's tab.
    QStringList pieces;
    for (const QString& line : all[0].split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Wort")))
            pieces << line;
    EXPECT_GE(pieces.size(), 2);
    EXPECT_TRUE(pieces.first().contains(QStringLiteral("Anfang")) && pieces.last().contains(QStringLiteral("ENDE")));
    EXPECT_TRUE(all[0].contains(QStringLiteral("Wort59")));

    const auto fromTo = [](int from, int to) {
        return [from, to](QPrintDialog& dialog) {
            dialog.findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
            dialog.findChild<QSpinBox*>(QStringLiteral("from"))->setValue(from);
            dialog.findChild<QSpinBox*>(QStringLiteral("to"))->setValue(to);
        };
    };
    const struct {
        const char* range;
        std::function<void(QPrintDialog&)> choose;
        std::vector<int> pages;
    } cases[] = {
        {"1-2", fromTo(1, 2), {1, 2}},
        {"2", fromTo(2, 2), {2}},
        {"2-3", fromTo(2, 3), {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const QString pdf = exe.file(QStringLiteral("pages %1.pdf").arg(QLatin1String(c.range)));
        printThroughTheDialog(window, pdf, c.choose);
        std::vector<int> expected;
        for (int page : c.pages)
            expected.push_back(starts[std::size_t(page - 1)]);
        EXPECT_EQ(firstLines(pdfPages(pdf)), expected);
    }
}

// A typed page list ("1,3") is taken as typed: Qt's dialog alone checks it
// against the pages the printer held before and refuses every list. (The
// field serves printers of the print service; its check is the dialog's.)
TEST_F(PartsListTest, ATypedPageListIsTakenAsTyped)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TSList& window = form->PartsList().Window();
    const std::vector<int> starts = firstLines(printLongListWhole(window, exe.file(QStringLiteral("all.pdf"))));
    ASSERT_EQ(starts.size(), 3u);

    QString refused;
    const QString pdf = exe.file(QStringLiteral("typed.pdf"));
    printThroughTheDialog(window, pdf, [&](QPrintDialog& dialog) {
        auto* typed = dialog.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        ASSERT_NE(typed, nullptr);
        typed->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"))->setText(QStringLiteral("1,3"));
        // A refusal would come as a box of its own.
        driveModalWidget([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (message) {
                refused = message->windowTitle();
                message->reject();
            }
            return message != nullptr;
        }, 20);
    });
    EXPECT_EQ(refused, QString());
    EXPECT_EQ(firstLines(pdfPages(pdf)), (std::vector<int>{starts[0], starts[2]}));
}

} // namespace

// Options > parts list, a click into the list, Ctrl+V with a clipboard
// that holds data without a format: the list stays as it was.
TEST_F(PartsListTest, PastingDataWithoutAFormatIntoTheListChangesNothing)
{
    PasteGuard guard;
    add(QStringLiteral("TBTAnd"), 2);
    const QStringList built = build();
    form->PartsList().Window().show();
    form->PartsList().Window().Memo->setFocus();
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(form->PartsList().Window().Memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->PartsList().Window().Lines(), built);
    QGuiApplication::clipboard()->clear();
}
