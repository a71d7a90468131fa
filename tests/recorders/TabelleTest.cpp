// The value table element: its defaults, the channel layout, the rows a
// clear leaves and the cap, the stream of every version with its fixtures,
// damaged streams, the hotkeys and the dialog.

#include "core/Format.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/FP_Tabelle.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/AdjustorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace {

// A file that cannot be opened comes back as an empty array, the same as an empty file. Callers
// therefore assert that the bytes are not empty before they read them; otherwise a missing fixture
// would look like a stream error.
QByteArray fixture(const QString& name)
{
    QFile f(testDataFile(QStringLiteral("recorders/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the row number as the model counts it, with the header as row 0 and the data from row 1.
// The list is as long as the model has columns, so a comparison with a literal list checks the
// channel layout too: one channel gives three cells, the channel, the time and the date.
QStringList row(const TTabelle& t, int r)
{
    QStringList cells;
    for (int c = 0; c < t.Model().ColumnCount(); ++c)
        cells << t.Model().Cell(c, r);
    return cells;
}

TEST(Tabelle, StartsAsOneChannelWithAnEmptyRow)
{
    // The time and date headers and the hint follow the language in force, so the test sets it
    // instead of relying on what an earlier test left.
    ScopedLanguage english(1);
    TTabelle t;
    EXPECT_EQ(t.size(), QSize(160, 192));
    EXPECT_EQ(t.HintText(), QStringLiteral("Table"));
    EXPECT_EQ(t.Kanal(), 1);
    // The count includes the header, so an empty table has two rows: the header and a blank row
    // that the first append fills.
    EXPECT_EQ(t.Model().RowCountWithHeader(), 2);
    EXPECT_EQ(row(t, 0), (QStringList{"", "Time", "Date"}));
    EXPECT_EQ(row(t, 1), (QStringList{"", "", ""}));
    EXPECT_EQ(t.Hotkeys.size(), size_t(TTabelle::kHotkeys));
    EXPECT_EQ(t.HotkeyActions,
              (QStringList{" ---", "= ADD", "= RST", "= CPY", "= XLS", "= DOC", "= TXT"}));
    EXPECT_EQ(t.ColumnFormat(0).Flags, TFormatOptions::Fixed);
    EXPECT_EQ(t.ColumnFormat(0).Digits, 4);
    EXPECT_EQ(t.ColumnFormat(0).Decimals, 2);
    EXPECT_EQ(t.RowHeight(), t.Grid().verticalHeader()->defaultSectionSize());
    // The grid fills the inside of the lowered bevel.
    EXPECT_EQ(t.Grid().geometry(), QRect(2, 2, 156, 188));
}

TEST(Tabelle, MoreChannelsKeepTheFirstHeaderAndMoveTimeAndDate)
{
    ScopedLanguage german(0);
    TTabelle t;
    t.SetHeader(0, QStringLiteral("U"));
    t.SetColumnWidth(0, 90);
    // Time and date take the last two columns. With four channels they move from columns 1 and 2
    // to columns 4 and 5, and the channels in between start with blank headers.
    t.SetKanal(4);
    EXPECT_EQ(row(t, 0), (QStringList{"U", "", "", "", "Zeit", "Datum"}));
    EXPECT_EQ(t.ColumnWidth(0), 90);
    // Column 5 did not exist before the count grew, so it has the default width, while column 0
    // keeps the 90 set above.
    EXPECT_EQ(t.ColumnWidth(5), TTabelle::kDefaultColumnWidth);
    // Shrinking cuts channels from the right: channel 0 keeps its header, and time and date move
    // back to columns 2 and 3.
    t.SetKanal(2);
    EXPECT_EQ(row(t, 0), (QStringList{"U", "", "Zeit", "Datum"}));
    // Counts outside 1 .. 16 are held into it.
    t.SetKanal(0);
    EXPECT_EQ(t.Kanal(), 1);
    t.SetKanal(40);
    EXPECT_EQ(t.Kanal(), 16);
}

TEST(Tabelle, FirstRowIsFilledThenRowsAppendUpToTheCap)
{
    TTabelle t;
    // The blank row is filled, not followed by a new one, so the count stays at 2. The second
    // append is the first to add a row.
    EXPECT_TRUE(t.AppendTableRow({"1", "10:00:00", "01.01.2026"}));
    EXPECT_EQ(t.Model().RowCountWithHeader(), 2);
    EXPECT_TRUE(t.AppendTableRow({"2", "10:00:01", "01.01.2026"}));
    EXPECT_EQ(t.Model().RowCountWithHeader(), 3);
    EXPECT_EQ(row(t, 2), (QStringList{"2", "10:00:01", "01.01.2026"}));
    t.Clear();
    EXPECT_EQ(t.Model().RowCountWithHeader(), 2);
    EXPECT_EQ(row(t, 1), (QStringList{"", "", ""}));
    // A first row whose first cell is empty counts as empty: the next row
    // takes its place.
    EXPECT_TRUE(t.AppendTableRow({"", "10:00:02", "01.01.2026"}));
    EXPECT_TRUE(t.AppendTableRow({"x", "10:00:03", "01.01.2026"}));
    EXPECT_EQ(t.Model().RowCountWithHeader(), 2);
    EXPECT_EQ(row(t, 1), (QStringList{"x", "10:00:03", "01.01.2026"}));
    // The count includes the header, so the cap leaves room for kMaxRows - 1 data rows. The
    // assertion ends the test when an append is refused too early; without it the loop would never
    // reach its limit.
    while (t.Model().RowCountWithHeader() < ITableElement::kMaxRows)
        ASSERT_TRUE(t.AppendTableRow({"v", "t", "d"}));
    // A full table refuses the new row and does not push out an old one: the count stays at the
    // cap and the last row still holds "v".
    EXPECT_FALSE(t.AppendTableRow({"late", "t", "d"}));
    EXPECT_EQ(t.Model().RowCountWithHeader(), ITableElement::kMaxRows);
    EXPECT_EQ(t.Model().Cell(0, ITableElement::kMaxRows - 1), QStringLiteral("v"));
}

TEST(Tabelle, TheViewHearsOfNewRowsOncePerTurnOfTheEventLoop)
{
    TTabelle t;
    int inserts = 0;
    QObject::connect(&t.Model(), &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
    for (int i = 0; i < 5; ++i)
        t.AppendTableRow({QString::number(i), "t", "d"});
    // The model has two counts. RowCountWithHeader() grows at once, while rowCount(), which the
    // view uses, lags behind: the first of the five rows filled the blank row, and the other four
    // are not announced yet.
    EXPECT_EQ(t.Model().rowCount(), 1);
    // One turn of the event loop announces the four waiting rows in a single rowsInserted signal,
    // so the counter goes to 1 and rowCount() from 1 to 5.
    QCoreApplication::processEvents();
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(t.Model().rowCount(), 5);
    EXPECT_EQ(t.Grid().model()->index(4, 0).data().toString(), QStringLiteral("4"));
    // A clear before the turn leaves nothing to tell.
    t.AppendTableRow({"5", "t", "d"});
    // The row "5" is still waiting here. Clear() has to drop it from the pending announcement as
    // well, or the view would be told of a row that is gone.
    t.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(t.Model().rowCount(), 1);
}

TEST(Tabelle, HotkeysAddOnlyOnceConnectedClearAndCopy)
{
    TTabelle t;
    t.Hotkeys[0]->Key = 'A';
    t.Hotkeys[0]->Action = TTabelle::Add;
    t.Hotkeys[1]->Key = 'R';
    t.Hotkeys[1]->Action = TTabelle::Reset;
    // "= ADD" before a run: nothing is connected, nothing happens.
    t.HandleKeyDown('A', 0);
    t.HandleKeyUp('A', 0);
    int adds = 0;
    // From here on the same key reaches a handler. A press and its release together count as one
    // action, so the handler runs once.
    t.SetOnAdd([&adds] { ++adds; });
    t.HandleKeyDown('A', 0);
    t.HandleKeyUp('A', 0);
    EXPECT_EQ(adds, 1);
    t.AppendTableRow({"1", "t", "d"});
    t.AppendTableRow({"2", "t", "d"});
    // Reset acts on the press alone; no release is sent. It leaves what Clear() leaves, the header
    // and a blank row.
    t.HandleKeyDown('R', 0);
    EXPECT_EQ(t.Model().RowCountWithHeader(), 2);
    EXPECT_EQ(t.Model().Cell(0, 1), QString());
}

TEST(Tabelle, ContextMenuOffersTheExports)
{
    ScopedLanguage english(1);
    TTabelle t;
    QStringList texts;
    // Goes one level deep and puts the entries of a submenu right after the entry that opens it,
    // so the expected list is the menu read from top to bottom.
    for (QAction* a : t.PopupMenu().actions()) {
        texts << a->text();
        if (a->menu())
            for (QAction* inner : a->menu()->actions())
                texts << inner->text();
    }
    EXPECT_EQ(texts, (QStringList{"Export", "Copy", Translate(QStringLiteral("Erzeugen")) + "...", "Excel", "Word",
                                  "Notepad"}));
}

// ---- stream

void fillAll(TTabelle& t)
{
    t.resize(220, 140);
    t.SetHint(QStringLiteral("Messung"));
    // Three channels make five columns, 0 to 4. The count is set before the headers, formats and
    // widths because those address columns that a table with one channel does not have.
    t.SetKanal(3);
    t.SetHeader(0, QStringLiteral("U"));
    t.SetHeader(2, QStringLiteral("Zustand"));
    t.Spaltenformate[1].Flags = TFormatOptions::Float;
    t.Spaltenformate[1].Suffix = QStringLiteral(" A");
    t.Spaltenformate[2].Flags = TFormatOptions::Unformatted;
    // Gives the widths 40, 50, 60, 70 and 80. No two are equal, so a column read into the wrong
    // place shows; the round trip expects the 80 in column 4.
    for (int c = 0; c < 5; ++c)
        t.SetColumnWidth(c, 40 + 10 * c);
    t.GridFont.Name = QStringLiteral("Courier New");
    t.GridFont.Height = -16;
    t.GridFont.Color = clNavy;
    t.TitleColour = clYellow;
    t.SetHintergrundFarbe(clAqua);
    t.WordVorlage = QStringLiteral("Bericht.dot");
    t.ExcelVorlage = QStringLiteral("Mappe.xlt");
    t.Hotkeys[3]->Key = 'X';
    t.Hotkeys[3]->Action = TTabelle::Spreadsheet;
}

TEST(TabelleStream, RoundTripsByteForByte)
{
    TTabelle source;
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    // The same bytes are read once as version 40 and once as 255, so a version number above 40
    // must not change the layout that is read.
    for (int version : {40, 255}) {
        TTabelle copy;
        ReadElementBytes(copy, bytes, version);
        // Writing the copy again shows a field that the reader loses or misplaces. A field that
        // writer and reader both left out would pass, which is why some values are checked one by
        // one below.
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.Kanal(), 3);
        EXPECT_EQ(copy.Model().Cell(2, 0), QStringLiteral("Zustand"));
        EXPECT_EQ(copy.ColumnWidth(4), 80);
        // The size is derived from the height of -16 set in fillAll(): at 96 dots per inch, 16 *
        // 72 / 96 = 12 points.
        EXPECT_EQ(copy.GridFont.Size, 12);
        EXPECT_EQ(copy.GridColour(), clAqua);
        EXPECT_EQ(copy.ExcelVorlage, QStringLiteral("Mappe.xlt"));
    }
    ExpectEveryCutRaises<TTabelle>(bytes);
}

TEST(TabelleStream, FixturesOfVersions1And2TakeTheirHeadersAndKeepTheRest)
{
    ScopedLanguage english(1);
    struct Case {
        const char* file;
        int version;
        int height;
        TColor font;
        // The length of the list gives the channel count as well: four headers mean two channels
        // plus time and date, five mean three channels.
        QStringList header;
    } cases[] = {
        {"table-v1.bin", 1, 150, clRed, {"U1", "I1", "Time", "Date"}},
        {"table-v2.bin", 2, 120, clBlack, {"A", "BB", "CCCC", "Time", "Date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(QString::fromLatin1(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        TTabelle t;
        ReadElementBytes(t, bytes, c.version);
        EXPECT_EQ(row(t, 0), c.header);
        EXPECT_EQ(t.height(), c.height);
        EXPECT_EQ(t.GridFont.Color, c.font);
        EXPECT_EQ(t.GridFont.Name, QStringLiteral("ARIAL"));
        // A new table supplies the expected value, so the check still holds when the default
        // format is changed. Column width and template are likewise expected at their defaults
        // after such a load.
        EXPECT_EQ(t.ColumnFormat(0), TTabelle().ColumnFormat(0));
        EXPECT_EQ(t.ColumnWidth(0), TTabelle::kDefaultColumnWidth);
        EXPECT_TRUE(t.WordVorlage.isEmpty());
    }
}

TEST(TabelleStream, FixtureOfVersion40LoadsAndWritesBackTheSameBytes)
{
    const QByteArray bytes = fixture(QStringLiteral("table-v40.bin"));
    ASSERT_FALSE(bytes.isEmpty());
    TTabelle t;
    ReadElementBytes(t, bytes, 40);
    EXPECT_EQ(t.HintText(), QStringLiteral("Messwerte"));
    EXPECT_EQ(t.size(), QSize(200, 150));
    // Takes just the two channel headers. The time and date headers depend on the language, which
    // this test does not set.
    EXPECT_EQ(row(t, 0).mid(0, 2), (QStringList{"Spannung", "Strom"}));
    EXPECT_EQ(t.ColumnFormat(0).Suffix, QStringLiteral(" V"));
    EXPECT_EQ(t.ColumnFormat(1).Flags, TFormatOptions::Unformatted);
    EXPECT_EQ(t.ColumnWidth(3), 90);
    EXPECT_EQ(t.GridFont.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(t.GridFont.Height, -13);
    EXPECT_EQ(t.TitleColour, TColor(0x00FFFF));
    EXPECT_EQ(t.WordVorlage, QStringLiteral("C:\\Vorlagen\\Bericht.dot"));
    EXPECT_EQ(t.Hotkeys[1]->Key, 'R');
    EXPECT_TRUE(t.Hotkeys[1]->Ctrl);
    // The template names are listed as they were stored, one with its path and one without.
    // Loading does not resolve them; that happens at an export.
    EXPECT_EQ(t.DataFiles(), (QStringList{"C:\\Vorlagen\\Bericht.dot", "Tabelle.xlt"}));
    // Loading and saving an existing file must not change a byte of it, so this fixture pins the
    // writer as well as the reader.
    EXPECT_EQ(ElementBytes(t), bytes);
}

TEST(TabelleStream, StoredChannelCountsOutsideTheRangeAreHeld)
{
    // The table part of a version-2 stream with a count of n and n headers.
    auto stream = [](std::int16_t n) {
        ByteStream s;
        StreamWriter w(s);
        w.writeInteger(1);
        w.writeBoolean(false);
        w.writeRawInt16(100);
        w.writeRawInt32(0);
        w.writeRawInt32(0xFFFFFF);
        // The count goes into the stream as it is, so it can hold values that SetKanal() would
        // have held into the range.
        w.writeRawInt16(n);
        // With a count of 0 or -3 no header follows, though the table ends up with one channel.
        // With 20, twenty headers follow and sixteen channels are kept.
        for (int i = 0; i < n; ++i)
            w.writeShortString(QString::number(i), 4);
        return s.data();
    };
    for (auto [stored, channels] : {std::pair{0, 1}, {-3, 1}, {20, 16}}) {
        TTabelle t;
        ReadElementBytes(t, stream(std::int16_t(stored)), 2);
        EXPECT_EQ(t.Kanal(), channels) << stored;
    }
    TTabelle t;
    ReadElementBytes(t, stream(20), 2);
    // Header i holds the text of i, so "15" in column 15 shows that the first sixteen headers were
    // kept in order.
    EXPECT_EQ(t.Model().Cell(15, 0), QStringLiteral("15"));
}

TEST(TabelleStream, SizesBeyondAnyScreenRaiseBadValue)
{
    TTabelle source;
    QByteArray bytes = ElementBytes(source);
    // The table's own part starts right after the part common to the elements, so this offset
    // stays right when the common part grows.
    const qsizetype at = BasePartSize(source);
    // FF 7F, read as a little-endian 16-bit number, is 32767, the largest positive value.
    bytes[at] = char(0xFF);
    bytes[at + 1] = char(0x7F);
    TTabelle t;
    ByteStream s(bytes, false);
    StreamReader r(s);
    // EXPECT_THROW would check no more than the type of the exception. Catching it lets the test
    // look at its kind, and ADD_FAILURE covers a read that ends without an error.
    try {
        t.ReadFromStream(r, 40);
        ADD_FAILURE() << "no error";
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::BadValue);
    }
}

// ---- dialog

TEST(TabelleDialog, EditsHeadersWidthsAndFontAndCancelKeepsThem)
{
    ScopedLanguage english(1);
    TTabelle t;
    t.SetKanal(2);
    t.SetHeader(0, QStringLiteral("old"));
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    EXPECT_EQ(t.EditProperties(), mrCancel);
    EXPECT_EQ(presenter.help, 18060);
    QStringList expected;
    for (const char* german : {"Farbe", "Text", "Hintergrund", "Titel", "Überschrift"})
        expected << Translate(QString::fromUtf8(german));
    expected << "Column 1" << "Column 2";
    // The first seven rows are the five general captions and one header row for each of the two
    // channels.
    EXPECT_EQ(presenter.rows.mid(0, 7), expected);
    EXPECT_TRUE(presenter.rows.contains(QStringLiteral("MS-Excel")));
    EXPECT_EQ(t.Model().Cell(0, 0), QStringLiteral("old"));

    presenter.result = mrOk;
    // Runs on the filled dialog before the result is returned. It sets Pending as typing would;
    // the table takes the values over when the result is mrOk.
    presenter.edit = [](TDefault_Dlg& d) {
        auto& rows = d.PropScrollbox.Rows();
        // The caption "Column 1" belongs to more than one row: the first holds the header text,
        // the second the width. Counting the matches tells them apart.
        int columnRows = 0;
        for (const auto& r : rows) {
            if (r->Kind == PropKind::FontName)
                r->Pending = QStringList{"Courier New", "12"};
            if (r->Caption != QStringLiteral("Column 1"))
                continue;
            if (++columnRows == 1)
                r->Pending = QStringLiteral("U in V");
            else if (columnRows == 2)
                r->Pending = 120;
        }
    };
    EXPECT_EQ(t.EditProperties(), mrOk);
    EXPECT_EQ(t.Model().Cell(0, 0), QStringLiteral("U in V"));
    EXPECT_EQ(t.ColumnWidth(0), 120);
    EXPECT_EQ(t.GridFont.Name, QStringLiteral("Courier New"));
    // The size of 12 points from the dialog becomes a height again: 12 * 96 / 72 = 16, stored as a
    // negative number.
    EXPECT_EQ(t.GridFont.Height, -16);
    EXPECT_EQ(t.RowHeight(), t.Grid().verticalHeader()->defaultSectionSize());
}

} // namespace
