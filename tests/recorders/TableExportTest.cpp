// The value table's exports: the line rules of the ";" text and the tab
// text with the decimal separator, the text file and its failure, the
// clipboard, and the layer that hands the table to an outside program
// (what it would start, with which template and file).

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/SystemErrors.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/TableExport.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include <cerrno>
#include <optional>

namespace {

// Sets the decimal separator for a scope.
class ScopedDecimalSeparator {
public:
    // The separator is a global setting. The scope keeps it from leaking into later tests, which
    // may read it through TableDecimalSeparator().
    explicit ScopedDecimalSeparator(const QString& separator) { SetTableDecimalSeparator(separator); }
    // Does not bring back the value that was set before, so these scopes must not be nested: the
    // end of the inner one would also end the setting of the outer one.
    ~ScopedDecimalSeparator() { SetTableDecimalSeparator({}); }
};

// Two channels, two rows with points in every kind of cell.
void fillTwoRows(TTabelle& t)
{
    // The rows below have four cells, two channels plus time and date, so the channel count has to
    // be set before they are appended.
    t.SetKanal(2);
    t.SetHeader(0, QStringLiteral("U.1"));
    t.SetHeader(1, QStringLiteral("Text"));
    t.AppendTableRow({"1.50", "a.b", "10:00:00.5", "12.12.2026"});
    // This value already has a comma and must come through unchanged with either decimal
    // separator. The empty second cell must still get its place, which shows as two separators in
    // a row.
    t.AppendTableRow({"2,00", "", "10:00:01", "13.12.2026"});
}

TEST(TableText, EmptyTableGivesTheHeaderAndALineOfSeparators)
{
    ScopedLanguage english(1);
    TTabelle t;
    // The blank row of an empty table is exported like any other: three empty cells give two
    // separators. The last line ends with CR LF too.
    EXPECT_EQ(TableText(t.Model(), ";", "."), QStringLiteral(";Time;Date\r\n;;\r\n"));
    // The table was built under English, yet its header comes out in French: the time and date
    // words are looked up when the text is made, not when the table is created.
    ScopedLanguage french(2);
    EXPECT_EQ(TableText(t.Model(), "\t", ","), QStringLiteral("\tHeure\tDate\r\n\t\t\r\n"));
}

TEST(TableText, DecimalSeparatorReplacesPointsExceptInTheDateAndHeader)
{
    ScopedLanguage german(0);
    TTabelle t;
    fillTwoRows(t);
    // With "." as decimal separator the cells stay as they are. With "," 1.50 becomes 1,50, the
    // text a.b becomes a,b and the time 10:00:00.5 becomes 10:00:00,5, while the header U.1 and
    // the date 12.12.2026 keep their points.
    struct Case {
        const char* separator;
        const char* decimal;
        const char* text;
    } cases[] = {
        {";", ".",
         "U.1;Text;Zeit;Datum\r\n1.50;a.b;10:00:00.5;12.12.2026\r\n2,00;;10:00:01;13.12.2026\r\n"},
        {";", ",",
         "U.1;Text;Zeit;Datum\r\n1,50;a,b;10:00:00,5;12.12.2026\r\n2,00;;10:00:01;13.12.2026\r\n"},
        {"\t", ",",
         "U.1\tText\tZeit\tDatum\r\n1,50\ta,b\t10:00:00,5\t12.12.2026\r\n2,00\t\t10:00:01\t13.12.2026\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableText(t.Model(), c.separator, c.decimal), QString::fromUtf8(c.text))
            << c.separator << c.decimal;
}

// A field that holds the separator, a double quote or a line end is quoted
// as spreadsheet programs read it, so no later column moves; the other
// separator needs no quotes.
TEST(TableText, FieldsWithTheSeparatorAQuoteOrALineEndAreQuoted)
{
    ScopedLanguage german(0);
    TTabelle t;
    t.SetKanal(3);
    t.SetHeader(0, QStringLiteral("U;1"));
    t.SetHeader(1, QStringLiteral("Zoll \"x\""));
    t.SetHeader(2, QStringLiteral("a\tb"));
    t.AppendTableRow({"1;5", "zwei\r\nZeilen", "ok", "10:00:00", "12.12.2026"});
    // Zoll "x" is put in quotes and its own quotes are doubled, giving "Zoll ""x""". U;1 and 1;5
    // are quoted because of the semicolon, while the header with the tab stays bare. The line end
    // inside a cell is kept as it is between the quotes.
    EXPECT_EQ(TableText(t.Model(), ";", "."),
              QStringLiteral("\"U;1\";\"Zoll \"\"x\"\"\";a\tb;Zeit;Datum\r\n"
                             "\"1;5\";\"zwei\r\nZeilen\";ok;10:00:00;12.12.2026\r\n"));
    // With the tab as separator the roles change: U;1 and 1;5 stay bare and the header with the
    // tab is quoted. Cells with a quote or a line end are quoted in both forms.
    EXPECT_EQ(TableText(t.Model(), "\t", "."),
              QStringLiteral("U;1\t\"Zoll \"\"x\"\"\"\t\"a\tb\"\tZeit\tDatum\r\n"
                             "1;5\t\"zwei\r\nZeilen\"\tok\t10:00:00\t12.12.2026\r\n"));
}

TEST(TableTextFile, IsWrittenInCodePage1252AndAFailureIsReported)
{
    ScopedLanguage german(0);
    ScopedDecimalSeparator comma(QStringLiteral(","));
    // Stands in for the disk while it lives: what the table writes lands in Files under its path,
    // so /data need not exist.
    MemoryFileSystem files;
    RecordingMessages messages;
    TTabelle t;
    t.SetHeader(0, QStringLiteral("Größe"));
    t.AppendTableRow({"0.5", "08:00:00", "01.02.2026"});
    EXPECT_TRUE(t.WriteTextFile(QStringLiteral("/data/a.txt")));
    // Three rules meet here: semicolons between the cells, the point in 0.5 turned into the comma
    // set above, and ö and ß stored as one byte each, where UTF-8 would take two.
    EXPECT_EQ(files.Files.value(QStringLiteral("/data/a.txt")),
              toCp1252(QStringLiteral("Größe;Zeit;Datum\r\n0,5;08:00:00;01.02.2026\r\n")));
    EXPECT_TRUE(messages.entries().empty());

    // A path listed in Failing refuses the write. The export must then return false, leave no
    // entry for the file and give exactly one message that names it.
    files.Failing << QStringLiteral("/locked/a.txt");
    EXPECT_FALSE(t.WriteTextFile(QStringLiteral("/locked/a.txt")));
    EXPECT_FALSE(files.Files.contains(QStringLiteral("/locked/a.txt")));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.texts().constFirst().contains(QStringLiteral("a.txt")));
}

TEST(TableTextFile, TheSaveDialogWritesTheChosenFileAndCancelWritesNothing)
{
    MemoryFileSystem files;
    TempExeFolder folder;
    TTabelle t;
    // The reaction has to be registered before the export starts, because the modal dialog does
    // not return control until it is closed.
    whenModalShows<QFileDialog>([](QFileDialog& d) { d.reject(); });
    t.ExportToTextFile();
    EXPECT_TRUE(files.Files.isEmpty());
    const QString path = folder.file(QStringLiteral("Werte.TXT"));
    whenModalShows<QFileDialog>([&path](QFileDialog& d) {
        d.selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class is virtual, so it still runs the file dialog's version.
        static_cast<QDialog&>(d).accept();  // the file dialog's own accept
    });
    t.ExportToTextFile();
    EXPECT_EQ(files.Files.keys(), QStringList{path});
}

// "Export" from the table's context menu into a file that cannot take it
// leaves what was there and names the cause: a disk that fills up part way,
// a folder that is a file.
TEST(TableTextFile, AnExportThatFailsKeepsTheOldFileAndSaysWhy)
{
    ScopedLanguage german(0);
    // No MemoryFileSystem in this test: the files are real, so that the errors and their texts
    // come from the operating system.
    TempExeFolder folder;
    RecordingMessages messages;
    TTabelle t;
    // Each row takes 26 bytes with its separators and line end, so twenty rows give 520 bytes, far
    // more than the 16 bytes allowed in the first case. The write therefore has to break off part
    // way.
    for (int i = 0; i < 20; ++i)
        t.AppendTableRow({"1.50", "10:00:00", "12.12.2026"});
    const QString old = folder.file(QStringLiteral("Werte.TXT"));
    ASSERT_TRUE(writeTestFile(old, "alte Werte\r\n"));
    ASSERT_TRUE(writeTestFile(folder.file(QStringLiteral("Datei")), "x"));
    const struct {
        const char* name;
        QString path;
        long long limit;  // the largest file the disk takes, -1: no limit
        int error;
        QString where;  // the folder named as what stops it
    } cases[] = {
        {"full disk", old, 16, EFBIG, {}},
        {"folder that is a file", folder.file(QStringLiteral("Datei/Werte.TXT")), -1, ENOTDIR,
         folder.file(QStringLiteral("Datei"))},
    };
    // The entry is found by its German text, which is why the language is set above. The assertion
    // after the loop stops the test before a null action could be triggered.
    QAction* exportAction = nullptr;
    for (QAction* a : t.PopupMenu().actions())
        if (a->text() == QStringLiteral("Exportieren"))
            exportAction = a;
    ASSERT_NE(exportAction, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        whenModalShows<QFileDialog>([&c](QFileDialog& d) {
            d.setOption(QFileDialog::DontConfirmOverwrite);  // the user's "Yes" to replacing it
            d.selectFile(c.path);
            static_cast<QDialog&>(d).accept();
        });
        {
            // The limit holds for this inner block alone. It is lifted before the old file is read
            // back and before the next case starts.
            std::optional<FileSizeLimit> limit;
            if (c.limit >= 0)
                limit.emplace(c.limit);
            exportAction->trigger();
        }
        // Checked in both cases, though the second one aims at another path: the old file has to
        // survive each failed export with its 12 bytes.
        EXPECT_EQ(readTestFile(old), QByteArray("alte Werte\r\n"));
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_TRUE(messages.texts().constFirst().contains(QStringLiteral("Werte.TXT")));
        EXPECT_TRUE(messages.texts().constFirst().contains(SystemErrorText(c.error))) << messages.texts().constFirst().toStdString();
        // Just the second case has a folder to name. The folder is compared in native notation, as
        // the message shows it.
        if (!c.where.isEmpty())
            EXPECT_TRUE(messages.texts().constFirst().contains(
                QStringLiteral("Ordner \"%1\": ").arg(QDir::toNativeSeparators(c.where))))
                << messages.texts().constFirst().toStdString();
    }
}

TEST(TableClipboard, HoldsTheTabText)
{
    ScopedLanguage english(1);
    ScopedDecimalSeparator point(QStringLiteral("."));
    TTabelle t;
    fillTwoRows(t);
    t.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), TableText(t.Model(), "\t", "."));
}

// ---- the outside programs

class TableAppTest : public ::testing::Test {
protected:
    // The program's temporary folder for the exported files lies in the
    // test's folder and goes with it; the system's temporary folder gets
    // nothing.
    void SetUp() override
    {
        // Templates are looked up in Data, and tmp becomes the temporary folder. Both have to
        // exist before a test exports anything.
        QDir(exe.path()).mkpath(QStringLiteral("Data"));
        QDir(exe.path()).mkpath(QStringLiteral("tmp"));
        // qgetenv() returns an empty array for a variable that is not set as well as for an empty
        // one. The flag keeps the two apart, so that TearDown() can unset the variable where it
        // was not there before.
        m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        m_savedTemp = qgetenv("TMPDIR");
        // Has to come before TMPDIR is changed, because QDir::tempPath() follows that variable.
        // TearDown() restores it first and lists again, so both lists describe the system's
        // folder.
        m_outside = ownFolders();
        qputenv("TMPDIR", exe.file(QStringLiteral("tmp")).toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_hadTemp)
            qputenv("TMPDIR", m_savedTemp);
        else
            qunsetenv("TMPDIR");
        EXPECT_EQ(ownFolders(), m_outside);
    }
    // The program's folders in the system's temporary folder.
    static QStringList ownFolders()
    {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("quendrix-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    bool m_hadTemp = false;
    QByteArray m_savedTemp;
    QStringList m_outside;
    void configure(const QString& key, const QString& command)
    {
        // Writes the whole settings file with this one key. A failed ASSERT leaves configure() but
        // not the test that called it, which then goes on without the setting.
        ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Settings/QXCONF.INI")),
                                  QStringLiteral("[TABLEEXPORT]\r\n%1=%2\r\n").arg(key, command).toUtf8()));
    }
    TempExeFolder exe;
    // Exported files land here in memory, while the settings and the templates are real files
    // below exe. The tests therefore look up exported text in Files.
    MemoryFileSystem files;
    RecordingProcesses processes;
    RecordingMessages messages;
};

TEST_F(TableAppTest, SpreadsheetGetsTheConfiguredProgramTheResolvedTemplateAndTheFile)
{
    ScopedDecimalSeparator comma(QStringLiteral(","));
    // The command is split as a shell would do it: the program, then --calc, then a b as one
    // argument without its quotes. Template and exported file are added behind them, which makes
    // four arguments.
    configure(QStringLiteral("Spreadsheet"), QStringLiteral("/opt/calc --calc \"a b\""));
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/Mappe.xlt")), "template"));
    TTabelle t;
    // The file name is what counts, not the stored folder, and its case does not matter: MAPPE.XLT
    // finds Data/Mappe.xlt. The path that was found is also written back into ExcelVorlage.
    t.ExcelVorlage = QStringLiteral("C:\\Vorlagen\\MAPPE.XLT");
    t.AppendTableRow({"1.5", "t", "1.1.2026"});
    t.ExportToExcel();
    const QString resolved = exe.file(QStringLiteral("Data/Mappe.xlt"));
    EXPECT_EQ(t.ExcelVorlage, resolved);
    ASSERT_EQ(processes.Started.size(), 1u);
    const auto& start = processes.Started.front();
    EXPECT_EQ(start.Program, QStringLiteral("/opt/calc"));
    ASSERT_EQ(start.Arguments.size(), 4);
    EXPECT_EQ(start.Arguments.mid(0, 3), (QStringList{"--calc", "a b", resolved}));
    const QString file = start.Arguments[3];
    EXPECT_TRUE(file.endsWith(QStringLiteral(".csv")));
    EXPECT_EQ(files.Files.value(file), TableText(t.Model(), ";", ",").toUtf8());
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(TableAppTest, EmptyOrMissingTemplatesAreNotPassed)
{
    configure(QStringLiteral("WordProcessor"), QStringLiteral("writer"));
    TTabelle t;
    t.ExportToWord();
    // An empty name stays empty.
    EXPECT_TRUE(t.WordVorlage.isEmpty());
    // A template that does not exist is still resolved to its place in Data and stored that way,
    // but not handed over: the exported file remains the one argument.
    t.WordVorlage = QStringLiteral("Fehlt.dot");
    t.ExportToWord();
    EXPECT_EQ(t.WordVorlage, exe.file(QStringLiteral("Data/Fehlt.dot")));
    ASSERT_EQ(processes.Started.size(), 2u);
    for (const auto& start : processes.Started) {
        EXPECT_EQ(start.Program, QStringLiteral("writer"));
        ASSERT_EQ(start.Arguments.size(), 1);
        EXPECT_TRUE(start.Arguments[0].endsWith(QStringLiteral(".rtf")));
        EXPECT_TRUE(files.Files.value(start.Arguments[0]).startsWith("{\\rtf1"));
    }
    // Each export writes to a file of its own, so a second export does not overwrite one that a
    // program may still have open.
    EXPECT_NE(processes.Started[0].Arguments[0], processes.Started[1].Arguments[0]);
}

TEST_F(TableAppTest, WithoutAProgramTheDesktopOpensTheFile)
{
    // No program is configured here, so the file goes to the desktop's opener and shows up in
    // Opened, not in Started.
    TTabelle t;
    t.ExportToNotepad();
    EXPECT_TRUE(processes.Started.empty());
    ASSERT_EQ(processes.Opened.size(), 1);
    EXPECT_TRUE(processes.Opened[0].endsWith(QStringLiteral(".txt")));
    // The decimal separator is not set in this test; asking for the one in force keeps the check
    // free of the machine's settings.
    EXPECT_EQ(files.Files.value(processes.Opened[0]), TableText(t.Model(), "\t", TableDecimalSeparator()).toUtf8());
}

TEST_F(TableAppTest, HotkeysCopyOnReleaseBeforeTheyStartAProgram)
{
    TTabelle t;
    t.Hotkeys[0]->Key = 'X';
    t.Hotkeys[0]->Action = TTabelle::Spreadsheet;
    t.AppendTableRow({"1", "t", "d"});
    // Emptied first, so that the text found after the release can come from nowhere but this
    // hotkey.
    QApplication::clipboard()->clear();
    t.HandleKeyDown('X', 0);
    EXPECT_TRUE(processes.Opened.isEmpty());
    t.HandleKeyUp('X', 0);
    EXPECT_EQ(QApplication::clipboard()->text(), TableText(t.Model(), "\t", TableDecimalSeparator()));
    ASSERT_EQ(processes.Opened.size(), 1);
    EXPECT_TRUE(processes.Opened[0].endsWith(QStringLiteral(".csv")));
}

TEST_F(TableAppTest, ProgramsThatDoNotStartAndFilesThatCannotBeWrittenAreReported)
{
    configure(QStringLiteral("TextEditor"), QStringLiteral("/no/such/editor"));
    // The start is still recorded when it fails, and the folder is taken from that record further
    // down.
    processes.Succeed = false;
    TTabelle t;
    t.ExportToNotepad();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.texts().constFirst().contains(QStringLiteral("/no/such/editor")));

    processes.Succeed = true;
    messages.clear();
    QString error;
    // The test does not know the folder the program chose for its exports, so it takes it from the
    // file that was handed to the failed start.
    const QString folder = QFileInfo(processes.Started.front().Arguments.back()).path();
    // Each export takes a new name, so the test cannot tell which number comes next. It blocks
    // Table1.txt to Table499.txt, and whichever is tried cannot be written.
    for (int n = 1; n < 500; ++n)
        files.Failing << folder + QStringLiteral("/Table%1.txt").arg(n);
    // Without a written file no program may be started: the returned text is empty, the reason
    // arrives through the pointer, and Started keeps the one entry from before.
    EXPECT_TRUE(StartTableApp(TableApp::TextEditor, "x", {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(processes.Started.size(), 1u);
}

TEST(TableRichText, HoldsOneTableRowPerGridRowInTheGridFont)
{
    ScopedLanguage english(1);
    TTabelle t;
    t.SetHeader(0, QStringLiteral("{Ü}"));
    t.AppendTableRow({"1", "t", "d"});
    const QString rtf = QString::fromLatin1(TableRichText(t.Model(), QStringLiteral("Arial"), 8));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\f0 Arial;}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs16")));
    // The header counts as a table row like the data row, hence two.
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 2);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\{\\u220?\\}\\cell")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Time\\cell")));
}

} // namespace
