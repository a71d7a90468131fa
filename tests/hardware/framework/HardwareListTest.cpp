// The table of supported devices in its dBase file and the list over it:
// filters, sort orders, texts, the report.

#include "hardware/framework/DeviceTable.h"
#include "hardware/framework/HardwareList.h"

#include "core/AppServices.h"
#include "app/Families.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <QFile>
#include <QSet>

namespace {

// Builds one table record from UTF-8 literals, so texts with umlauts reach the record intact.
// Channel fields that are not listed keep their default value, which the filters below treat as
// empty.
TDeviceRecord device(const char* manufact, const char* name, const char* connection,
                     std::initializer_list<std::pair<TDeviceField, const char*>> channels = {})
{
    TDeviceRecord r;
    r[TDeviceField::Manufact] = QString::fromUtf8(manufact);
    r[TDeviceField::Device] = QString::fromUtf8(name);
    r[TDeviceField::Connection] = QString::fromUtf8(connection);
    // The driver class is derived from the name: "PIO only" gives "TPIOonly" and "Relays" gives
    // "TRelays". The report test relies on this, because its link is stored in the section
    // "TRelays".
    r[TDeviceField::Type] = QStringLiteral("T") + QString::fromUtf8(name).remove(QLatin1Char(' '));
    for (const auto& [field, value] : channels)
        r[field] = QString::fromUtf8(value);
    return r;
}

// A small table in an order that differs from both sort orders.
std::vector<TDeviceRecord> sampleDevices()
{
    using F = TDeviceField;
    // Later tests address these rows by index: 2 is "Analog", 3 is "Relays". Maker X stands in
    // rows 1, 3 and 4 and USB in rows 0, 1 and 4, so a sort that shuffled equal values would be
    // noticed. "PIO only" has neither DI nor DO, and "Outputs" carries "#" instead of a count,
    // which must still pass as a filled field.
    return {
        device("Y", "PIO only", "USB", {{F::PIO, "24"}}),
        device("X", "Inputs", "USB", {{F::DI, "8"}}),
        device("Z", "Analog", "PCI", {{F::AI, "8"}, {F::AO, "2"}}),
        device("X", "Relays", "COM", {{F::REL, "8"}, {F::Other, "Zähler über Relais"}}),
        device("X", "Outputs", "USB", {{F::DO, "#"}, {F::Count, "2"}}),
        device("W", "Lines", "LPT", {{F::DI, "5"}, {F::DO, "11"}}),
    };
}

// Shown() holds indexes into Records(), already filtered and sorted, so the names come out in
// display order and not in table order.
QStringList shownNames(const THardwareList& list)
{
    QStringList names;
    for (int i : list.Shown())
        names << list.Records()[size_t(i)][TDeviceField::Device];
    return names;
}

// Each test gets its own copy of the sample table in a temporary directory, so an edit in one test
// cannot reach another. The directory is declared before the list and is therefore destroyed after
// it.
class HardwareListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so the tests can index the
        // records without checking again that the table was opened.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(WriteDeviceTable(file(), sampleDevices()));
        ASSERT_TRUE(m_list.Open(file()));
    }
    QString file() const { return m_dir.filePath(QStringLiteral("DEVICES.DBF")); }

    QTemporaryDir m_dir;
    THardwareList m_list;
};

} // namespace

// Runs the real device table through a write and a read, writes it a second time to compare the
// bytes, and then checks the rules that the contents of each record must keep.
TEST(DeviceTableTest, SupportedDevicesSurviveTheDbaseFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DEVICES.DBF"));
    const std::vector<TDeviceRecord> devices = SupportedDevices(AllFamilies());
    ASSERT_TRUE(WriteDeviceTable(file, devices));
    // Kept before the second write replaces the file, as the reference for the byte comparison.
    const QByteArray written = readTestFile(file);
    std::vector<TDeviceRecord> read;
    QString error;
    ASSERT_TRUE(ReadDeviceTable(file, read, &error)) << error.toStdString();
    // Must be fatal: the loop below indexes `read` up to the size of `devices`.
    ASSERT_EQ(read.size(), devices.size());
    for (size_t i = 0; i < devices.size(); ++i)
        EXPECT_EQ(read[i].Fields, devices[i].Fields) << "record " << i;

    // Written again, the file is the same to the byte (no date, no order
    // that could change between builds), and the tool left nothing beside it.
    ASSERT_TRUE(WriteDeviceTable(file, devices));
    EXPECT_EQ(readTestFile(file), written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"DEVICES.DBF"});

    // Every record names its maker, the device, a connection and a driver
    // class, and every channel field is a count, "#" or empty.
    const TDeviceField channels[] = {TDeviceField::DI, TDeviceField::DO, TDeviceField::PIO, TDeviceField::AI,
                                     TDeviceField::AO, TDeviceField::REL, TDeviceField::Count};
    // The comparison is exact and case-sensitive, so a new kind of connection in the device table
    // has to be added here too.
    const QSet<QString> connections = {"USB", "COM", "LPT", "PCI", "ISA", "LAN"};
    for (const TDeviceRecord& r : devices) {
        SCOPED_TRACE(r[TDeviceField::Device].toStdString());
        EXPECT_FALSE(r[TDeviceField::Manufact].isEmpty());
        EXPECT_FALSE(r[TDeviceField::Device].isEmpty());
        EXPECT_TRUE(connections.contains(r[TDeviceField::Connection]));
        EXPECT_TRUE(r[TDeviceField::Type].startsWith(QLatin1Char('T')));
        for (TDeviceField f : channels) {
            const QString& value = r[f];
            // Only the success flag of toInt() matters, not the number. "24" sets it; "#" and an
            // empty text do not and are accepted by the other two conditions, while a text such as
            // "8x" fails all three.
            bool number = false;
            value.toInt(&number);
            EXPECT_TRUE(value.isEmpty() || value == QLatin1String("#") || number) << value.toStdString();
        }
        // A dBase column has a fixed width, so a longer text would not fit its field. Here all
        // fields are checked, not just the channels, and the field's name is printed on failure.
        for (size_t f = 0; f < r.Fields.size(); ++f)
            EXPECT_LE(r.Fields[f].size(), DeviceFieldWidth(TDeviceField(f))) << DeviceFieldName(TDeviceField(f));
    }
}

// Opens each bad file once per language with a fresh list. A failed Open() has to name the file,
// describe the problem in the current language and leave the list without records.
TEST(DeviceTableTest, MissingOrDamagedTableIsReportedInTheUsersLanguage)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.dbf"));
    ASSERT_TRUE(WriteDeviceTable(good, sampleDevices()));
    const QByteArray bytes = readTestFile(good);

    // A table with only some of the fields.
    const QString partial = dir.filePath(QStringLiteral("partial.dbf"));
    {
        // A well-formed dBase file whose one field is MANUFACT, so this case is about the absent
        // columns and not about a broken structure. It must be closed before the list opens it,
        // since closing completes the file on disk.
        DBFHandle dbf = DBFCreate(QFile::encodeName(partial).constData());
        ASSERT_NE(dbf, nullptr);
        DBFAddField(dbf, "MANUFACT", FTString, 20, 0);
        DBFWriteStringAttribute(dbf, 0, 0, "X");
        DBFClose(dbf);
    }
    struct Case {
        const char* name;
        // A null array differs from an empty one: QByteArray() skips the write, QByteArray("")
        // creates a file of zero bytes. "partial.dbf" is null as well, because it was already
        // created above and must not be overwritten.
        QByteArray content;  // null: no file
        const char* german;
        const char* english;
    };
    // "cut.dbf" keeps its header but loses the last 40 bytes of the file. "header.dbf" keeps just
    // 40 bytes, which ends inside the first field description, as a dBase header has 32 bytes
    // before its 32-byte field entries.
    const Case cases[] = {
        {"missing.dbf", QByteArray(), "fehlt", "is missing"},
        {"empty.dbf", QByteArray(""), "beschädigt", "damaged"},
        {"text.dbf", QByteArray("MANUFACT;DEVICE\nX;Y\n"), "beschädigt", "damaged"},
        {"cut.dbf", bytes.left(bytes.size() - 40), "beschädigt", "damaged"},
        {"header.dbf", bytes.left(40), "beschädigt", "damaged"},
        {"partial.dbf", QByteArray(), "beschädigt", "damaged"},
    };
    const std::uint8_t saved = Language;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        if (!c.content.isNull()) {
            ASSERT_TRUE(writeTestFile(file, c.content));
        }
        for (const auto& [language, word] : {std::pair{0, c.german}, std::pair{1, c.english}}) {
            // Set before Open(), since the error text is produced during that call.
            Language = std::uint8_t(language);
            THardwareList list;
            QString error;
            EXPECT_FALSE(list.Open(file, &error));
            EXPECT_TRUE(error.contains(QString::fromUtf8(word))) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.name))) << error.toStdString();
            EXPECT_TRUE(list.Records().empty());
            EXPECT_TRUE(list.Shown().empty());
            // The one remaining item is the entry that chooses no manufacturer; it is there even
            // without a table.
            EXPECT_EQ(list.ManufacturerItems().size(), 1);
        }
    }
    // Language is global, so the old value is put back for the tests that follow.
    Language = saved;
}

// The file name alone decides: case and a trailing ".exe" are ignored, and the directory does not
// count, so "/opt/MAWIDOL/quendrix40" is refused. The rest must match as a whole, which rules out
// "MAWIDOL2".
TEST(DeviceTableTest, MaintenanceNameIsComparedWithoutExe)
{
    const std::pair<const char*, bool> cases[] = {
        {"/opt/qx/MAWIDOL", true},   {"/opt/qx/mawidol", true},      {"C:/qx/MAWIDOL.EXE", true},
        {"/opt/qx/Mawidol.exe", true}, {"/opt/qx/quendrix40", false}, {"/opt/qx/MAWIDOL2", false},
        {"/opt/MAWIDOL/quendrix40", false},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(IsMaintenanceProgram(QString::fromLatin1(file)), expected) << file;
}

// Checks for each combination both the filter text and the devices it lets through, so the text
// and the actual selection cannot drift apart.
TEST_F(HardwareListTest, FiltersJoinTheirConditions)
{
    using H = THardwareFunction;
    // Items: connections in table order, manufacturers sorted.
    ASSERT_EQ(m_list.ConnectionItems(), (QStringList{"Alle", "USB", "PCI", "COM", "LPT"}));
    // Both item lists are checked fatally because the cases below choose by index: connection 1 is
    // USB and 2 is PCI, manufacturer 2 is X.
    ASSERT_EQ(m_list.ManufacturerItems(), (QStringList{"Alle", "W", "X", "Y", "Z"}));
    struct Case {
        int connection, manufacturer;
        std::vector<H> functions;
        const char* filter;
        QStringList shown;  // in manufacturer order
    };
    // The conditions are joined with "and". USB with X leaves "Inputs" and "Outputs": "Relays" is
    // from X but on COM, "PIO only" is on USB but from Y. CNT with DI finds nothing, as "Outputs"
    // is the one device with a count and has neither DI nor PIO; with DO instead, its "#" is
    // enough.
    const Case cases[] = {
        {0, 0, {}, "", {"Lines", "Inputs", "Relays", "Outputs", "PIO only", "Analog"}},
        // A device with only programmable lines counts as digital input and output.
        {0, 0, {H::DI}, "(not DI='' or not PIO='')", {"Lines", "Inputs", "PIO only"}},
        {0, 0, {H::DO}, "(not DO='' or not PIO='')", {"Lines", "Outputs", "PIO only"}},
        {0, 0, {H::PIO}, "not PIO=''", {"PIO only"}},
        {1, 2, {}, "Connection='USB' and Manufact='X'", {"Inputs", "Outputs"}},
        {1, 0, {}, "Connection='USB'", {"Inputs", "Outputs", "PIO only"}},
        {0, 2, {H::REL}, "Manufact='X' and not REL=''", {"Relays"}},
        {0, 0, {H::AI, H::AO}, "not AI='' and not AO=''", {"Analog"}},
        {0, 0, {H::CNT, H::DI}, "not COUNT='' and (not DI='' or not PIO='')", {}},
        {0, 0, {H::CNT, H::DO}, "not COUNT='' and (not DO='' or not PIO='')", {"Outputs"}},
        {2, 0, {H::REL}, "Connection='PCI' and not REL=''", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Clears the choices of the previous case, since functions add up and are not replaced by
        // the next SetFunction().
        m_list.Reset();
        m_list.SetConnection(c.connection);
        m_list.SetManufacturer(c.manufacturer);
        for (H f : c.functions)
            m_list.SetFunction(f, true);
        EXPECT_EQ(m_list.FilterText(), QString::fromLatin1(c.filter));
        EXPECT_EQ(shownNames(m_list), c.shown);
        // The reset button is enabled exactly while a condition is active.
        EXPECT_EQ(m_list.Filtered(), *c.filter != 0);
        m_list.Reset();
        EXPECT_FALSE(m_list.Filtered());
        EXPECT_EQ(m_list.Shown().size(), 6u);
    }
}

// Index 0 means no condition, whatever its text is. In language 2 the text is a single space, so
// code that compared the item's text with "Alle" would go wrong there.
TEST_F(HardwareListTest, FirstItemChoosesNothingInEveryLanguage)
{
    for (const auto& [language, all] : {std::pair{0, "Alle"}, std::pair{1, "All"}, std::pair{2, " "}}) {
        m_list.SetLanguage(language);
        EXPECT_EQ(m_list.ConnectionItems().first(), QString::fromUtf8(all));
        EXPECT_EQ(m_list.ManufacturerItems().first(), QString::fromUtf8(all));
        m_list.SetConnection(0);
        m_list.SetManufacturer(0);
        EXPECT_EQ(m_list.FilterText(), QString());
        EXPECT_FALSE(m_list.Filtered());
        EXPECT_EQ(m_list.Shown().size(), 6u);
    }
    // An item past the end chooses nothing either.
    m_list.SetManufacturer(99);
    EXPECT_FALSE(m_list.Filtered());
}

// Both orders sort by one field and leave equal values in table order. For X that gives rows 1, 3,
// 4: "Inputs", "Relays", "Outputs".
TEST_F(HardwareListTest, SortOrdersKeepTableOrderWithinAValue)
{
    // No order has been set yet, so this is the default, which the expected lists of the filter
    // test also depend on.
    EXPECT_EQ(m_list.Sort(), THardwareSort::Manufacturer);
    EXPECT_EQ(m_list.GroupExpression(), QStringLiteral("[MANUFACT]"));
    EXPECT_EQ(shownNames(m_list), (QStringList{"Lines", "Inputs", "Relays", "Outputs", "PIO only", "Analog"}));
    m_list.SetSort(THardwareSort::Connection);
    EXPECT_EQ(m_list.GroupExpression(), QStringLiteral("[CONNECTION]"));
    // The connections come alphabetically as COM, LPT, PCI, USB, and the USB devices follow as
    // rows 0, 1 and 4.
    EXPECT_EQ(shownNames(m_list), (QStringList{"Relays", "Lines", "Analog", "PIO only", "Inputs", "Outputs"}));
    // Filtering keeps the order.
    m_list.SetFunction(THardwareFunction::DO, true);
    EXPECT_EQ(shownNames(m_list), (QStringList{"Lines", "PIO only", "Outputs"}));
}

// SetField() has to change the record in memory and the file in the same call; there is no
// separate save.
TEST_F(HardwareListTest, MaintenanceEditGoesIntoTheFile)
{
    ASSERT_TRUE(m_list.SetField(2, TDeviceField::AI, QStringLiteral("16")));
    EXPECT_EQ(m_list.Records()[2][TDeviceField::AI], QStringLiteral("16"));
    // A second list knows only what is on disk, so it proves the write. Record 3 is read too, to
    // show that rewriting record 2 left its neighbour and the umlauts unchanged.
    THardwareList reread;
    ASSERT_TRUE(reread.Open(file()));
    EXPECT_EQ(reread.Records()[2][TDeviceField::AI], QStringLiteral("16"));
    EXPECT_EQ(reread.Records()[3][TDeviceField::Other], QStringLiteral("Zähler über Relais"));
    // An index past the last record is refused with false.
    EXPECT_FALSE(m_list.SetField(99, TDeviceField::AI, QStringLiteral("1")));
}

TEST_F(HardwareListTest, ReportGroupsBySortFieldWithVendorLinks)
{
    IniFile links(m_dir.filePath(QStringLiteral("HardwareLinks.ini")));
    links.writeString(QStringLiteral("TRelays"), QStringLiteral("Link2"), QStringLiteral("https://x.example/relays"));
    // The report takes its links from this global pointer. It is set to a local object, so it must
    // be put back before that object goes out of scope.
    IniFile* saved = LinksIniFile;
    LinksIniFile = &links;
    const THardwareListTexts texts = HardwareListTexts(1);
    // Leaves "Lines" on LPT and "PIO only" and "Outputs" on USB, hence two groups and no COM
    // group.
    m_list.SetFunction(THardwareFunction::DO, true);
    m_list.SetSort(THardwareSort::Connection);
    const QString html = m_list.ReportHtml(texts);
    LinksIniFile = saved;

    EXPECT_TRUE(html.contains(texts.Caption));
    EXPECT_TRUE(html.contains(QStringLiteral("CNT = Number of hardware counters")));
    // Groups in connection order, each with its headings, the devices shown only.
    const qsizetype lpt = html.indexOf(QStringLiteral("<b>LPT</b>"));
    const qsizetype usb = html.indexOf(QStringLiteral("<b>USB</b>"));
    EXPECT_GE(lpt, 0);
    EXPECT_GT(usb, lpt);
    // One CNT heading for each of the two groups.
    EXPECT_EQ(html.count(QStringLiteral(">CNT</th>")), 2);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>COM</b>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Relays")));
    EXPECT_LT(html.indexOf(QStringLiteral("PIO only")), html.indexOf(QStringLiteral("Outputs")));
    // The vendors of the shown devices; the relay card's link is not shown
    // because the card is filtered out.
    EXPECT_TRUE(html.contains(QStringLiteral("Manufacturers and suppliers")));
    EXPECT_FALSE(html.contains(QStringLiteral("x.example")));
    m_list.Reset();
    // The pointer was restored after the first report and has to be set again. With the filter
    // off, "Relays" is listed and its link appears behind its maker's name.
    LinksIniFile = &links;
    EXPECT_TRUE(m_list.ReportHtml(texts).contains(QStringLiteral("X: https://x.example/relays")));
    LinksIniFile = saved;
}

// The "&" in the button texts marks the shortcut key and belongs to the expected text.
TEST(HardwareListTextsTest, ThreeLanguages)
{
    struct Case {
        int language;
        const char *caption, *reset, *close, *all, *analogIn;
    };
    const Case cases[] = {
        {0, "Hardwareunterstützung von Vorlik-Software-Produkten", "Alle Filter AUS", "&Schliessen", "Alle",
         "Analog IN"},
        {1, "Hardware support of Vorlik software products", "All filters OFF", "&Close", "All", "Analogue IN"},
        {2, "Soutien matériel de logiciels de Vorlik", "Désactiver", "&Fermer", " ", "Entrées analog."},
    };
    for (const Case& c : cases) {
        const THardwareListTexts t = HardwareListTexts(c.language);
        EXPECT_EQ(t.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(t.ResetButton, QString::fromUtf8(c.reset));
        EXPECT_EQ(t.CloseButton, QString::fromUtf8(c.close));
        EXPECT_EQ(t.AllItem, QString::fromUtf8(c.all));
        // value() yields an empty text for an index past the end, so a list that is too short
        // fails the comparison instead of stopping the run.
        EXPECT_EQ(t.FunctionLabels.value(3), QString::fromUtf8(c.analogIn));
        EXPECT_EQ(t.FunctionLabels.size(), kHardwareFunctionCount);
        EXPECT_EQ(t.SortItems.size(), 2);
        EXPECT_EQ(t.LegendLines.size(), 2);
    }
}
