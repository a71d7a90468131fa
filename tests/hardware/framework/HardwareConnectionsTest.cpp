// The hardware connections: the rows a settings file gives, the selection,
// changing rows through the property dialog, writing them back, and the
// whole edit over a board's hardware components.

#include "hardware/framework/HardwareConnections.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Makro.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/SerialInterface.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"
#include "workbench/HardwareCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Parses the text in memory, so the row tests need no file on disk. The IniFile is gone when the
// rows are returned, so they have to stand on their own after LoadFromIni; SaveToIni is handed a
// file again later.
THardwareConnections rowsOf(const char* text)
{
    IniFile ini;
    ini.loadBytes(QByteArray(text));
    THardwareConnections rows;
    rows.LoadFromIni(ini);
    return rows;
}

// A file with one section of each kind, and other keys.
constexpr const char* kEveryKind = "[1.LPT1]\r\nName=Drucker\r\nBasisadresse=0378\r\n"
                                   "[1.COM1]\r\nName=Relais\r\nCOM=2\r\nPrefered_SerialNo=A77\r\n"
                                   "[1.COM2]\r\nName=Waage\r\nCOM=4\r\n"
                                   "[2.LP1]\r\nName=Display\r\nLPT=1\r\n"
                                   "[2.K1]\r\nName=Karte\r\nDevice=0\r\n"
                                   "[2.U1]\r\nName=Box\r\nDeviceIndex=1\r\n"
                                   "[2.JOY1]\r\nName=Stick\r\nJoystick#=1\r\n"
                                   "[3.MID1]\r\nName=Thru\r\nMIDIOUT=2\r\nMIDIIN=1\r\n"
                                   "[3.TCP1]\r\nName=Netz\r\nADDRESS=127.0.0.1\r\n";

} // namespace

// The nine sections give ten rows, because 3.MID1 holds both a MIDIIN and a MIDIOUT key and each
// becomes a row of its own. Prefered_SerialNo in 1.COM1 is one of the other keys and gives no row.
TEST(HardwareConnectionRows, EachRecognisedKeyGivesARowInTheTablesOrder)
{
    ScopedLanguage german(0);
    THardwareConnections rows = rowsOf(kEveryKind);
    // The device names are set after the rows were loaded, so Lines() has to look them up when it
    // is called. With two input names MIDIIN=1 shows "Keyboard"; with a single output name
    // MIDIOUT=2 lies beyond the list and shows as "2".
    rows.MidiInputNames = [] { return QStringList{QStringLiteral("Kein"), QStringLiteral("Keyboard")}; };
    rows.MidiOutputNames = [] { return QStringList{QStringLiteral("Kein")}; };
    // MIDI IN before MIDI OUT whatever the file's order; a MIDI index within
    // the list shows the device's name, one beyond it the number.
    EXPECT_EQ(rows.Lines(), (QStringList{
                                QStringLiteral("1.LPT1;Drucker;PORT;0378"),
                                QStringLiteral("1.COM1;Relais;COM;2"),
                                QStringLiteral("1.COM2;Waage;COM;4"),
                                QStringLiteral("2.LP1;Display;LPT;1"),
                                QStringLiteral("2.K1;Karte;ID;0"),
                                QStringLiteral("2.U1;Box;ID;1"),
                                QStringLiteral("2.JOY1;Stick;JOYST;1"),
                                QStringLiteral("3.MID1;Thru;MIDI IN;Keyboard"),
                                QStringLiteral("3.MID1;Thru;MIDI OUT;2"),
                                QStringLiteral("3.TCP1;Netz;ADDRESS;127.0.0.1"),
                            }));
}

// The message row counts as a line for display only. Selecting it must not make it changeable, and
// Change has to answer mrCancel without opening a dialog.
TEST(HardwareConnectionRows, AProjectWithoutHardwareShowsOneMessageRowThatCannotChange)
{
    const struct {
        std::uint8_t language;
        const char* line;
        const char* headers;
    } cases[] = {
        {0, "-;Projekt verwendet keine Hardware;-;-", "Bezeichnung;Name;Verbindung;Wert"},
        {1, "-;No hardware devices in project;-;-", "Designation;Name;Connection;Value"},
        {2, "-;Aucun module matériel dans le projet;-;-", "Désignation;Nom;Connexion;Valeur"},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        THardwareConnections rows = rowsOf("");
        EXPECT_EQ(rows.Lines(), QStringList{QString::fromUtf8(c.line)});
        EXPECT_EQ(THardwareConnections::Headers().join(QLatin1Char(';')), QString::fromUtf8(c.headers));
        EXPECT_FALSE(rows.CanChange());
        // Row 0 exists here, so this selection is one a user can make; the second CanChange check
        // shows that the message row is refused for what it is and not merely for being
        // unselected.
        rows.Select(0, true);
        EXPECT_FALSE(rows.CanChange());
        // The presenter answers in place of a dialog window and notes the caption it was given, so
        // a caption that stays empty shows that no dialog was asked for.
        ScriptedPresenter dialog;
        EXPECT_EQ(rows.Change(), mrCancel);
        EXPECT_TRUE(dialog.caption.isEmpty());  // never shown
    }
}

// Row numbers here are positions in the table that kEveryKind gives, counted from 0. The kind
// shown in the third column decides whether rows match, not the key in the file: rows 4 and 5 come
// from different keys but are both ID.
TEST(HardwareConnectionRows, ChangeNeedsSelectedRowsOfOneKind)
{
    // Parsed once and copied for each case, so that the selection of one case does not carry over
    // into the next.
    const THardwareConnections every = rowsOf(kEveryKind);
    const struct {
        std::vector<int> selected;
        bool canChange;
        // The topmost selected row, whatever the order of selecting: {2, 0} gives 0. With nothing
        // selected it is -1.
        int current;
    } cases[] = {
        {{}, false, -1},
        {{0}, true, 0},       // PORT
        {{1, 2}, true, 1},    // two COM rows
        {{2, 0}, false, 0},   // COM and PORT
        {{4, 5}, true, 4},    // "Device" and "DeviceIndex" are both ID
        {{7, 8}, false, 7},   // MIDI IN and MIDI OUT of one section
        {{9}, true, 9},
    };
    for (const auto& c : cases) {
        THardwareConnections rows = every;
        rows.SelectOnly(c.selected);
        EXPECT_EQ(rows.CanChange(), c.canChange) << testing::PrintToString(c.selected);
        EXPECT_EQ(rows.CurrentRow(), c.current) << testing::PrintToString(c.selected);
    }
}

// What the change dialog shows for each kind and what the rows store after OK.
TEST(HardwareConnectionRows, ChangeShowsTheKindsRowAndStoresTheValueInTheKindsForm)
{
    ScopedLanguage german(0);
    // For an edit, preset and entered are texts. For a drop-down they are item positions, which
    // need not equal the number in the file: Joystick#=3 opens at item 2, and choosing item 2
    // stores "3". PORT and ID texts are stored as four upper-case hex digits without blanks or
    // prefix, so " aBc " becomes "0ABC".
    struct Case {
        const char* file;
        const char* kind;
        PropKind row;
        int width;
        QVariant preset;
        int items;   // drop-down items, or the edit's length limit
        QVariant entered;
        const char* stored;
    };
    const std::vector<Case> cases = {
        // A hex edit: four digits and room for "$" or "0x" before them.
        {"[1.A1]\r\nName=A\r\nBasisadresse=0300\r\n", "PORT", PropKind::Edit, 120, QStringLiteral("0300"), 6,
         QStringLiteral("378"), "0378"},
        {"[1.A1]\r\nName=A\r\nBasisadresse=0300\r\n", "PORT", PropKind::Edit, 120, QStringLiteral("0300"), 6,
         QStringLiteral(" aBc "), "0ABC"},
        {"[1.A1]\r\nName=A\r\nBasisadresse=0300\r\n", "PORT", PropKind::Edit, 120, QStringLiteral("0300"), 6,
         QStringLiteral("0x02f8"), "02F8"},
        {"[1.A1]\r\nName=A\r\nDevice=0\r\n", "ID", PropKind::Edit, 120, QStringLiteral("0"), 6, QStringLiteral("ab"),
         "00AB"},
        {"[1.A1]\r\nName=A\r\nDevice=0\r\n", "ID", PropKind::Edit, 120, QStringLiteral("0"), 6, QStringLiteral("$1F"),
         "001F"},
        {"[1.A1]\r\nName=A\r\nADDRESS=10.0.0.1\r\n", "ADDRESS", PropKind::Edit, 120, QStringLiteral("10.0.0.1"), 15,
         QStringLiteral("192.168.100.20"), "192.168.100.20"},
        {"[1.A1]\r\nName=A\r\nCOM=3\r\n", "COM", PropKind::Combo, 120, 3, 32, 31, "31"},
        {"[1.A1]\r\nName=A\r\nLPT=1\r\n", "LPT", PropKind::Combo, 120, 1, 4, 3, "3"},
        // The joysticks that can be read are the first and the third: their
        // numbers are 1 and 3.
        {"[1.A1]\r\nName=A\r\nJoystick#=3\r\n", "JOYST", PropKind::Combo, 200, 2, 3, 1, "1"},
        {"[1.A1]\r\nName=A\r\nJoystick#=1\r\n", "JOYST", PropKind::Combo, 200, 1, 3, 2, "3"},
        // A joystick that cannot be read now shows no item.
        {"[1.A1]\r\nName=A\r\nJoystick#=2\r\n", "JOYST", PropKind::Combo, 200, -1, 3, 0, "0"},
        {"[1.A1]\r\nName=A\r\nMIDIIN=0\r\n", "MIDI IN", PropKind::Combo, 200, 0, 2, 1, "1"},
        {"[1.A1]\r\nName=A\r\nMIDIOUT=2\r\n", "MIDI OUT", PropKind::Combo, 200, 2, 3, 1, "1"},
        // A cell that holds no number opens the drop-down at its first item.
        {"[1.A1]\r\nName=A\r\nCOM=x7\r\n", "COM", PropKind::Combo, 120, 0, 32, 0, "0"},
        {"[1.A1]\r\nName=A\r\nMIDIOUT=\r\n", "MIDI OUT", PropKind::Combo, 200, 0, 3, 2, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.file);
        THardwareConnections rows = rowsOf(c.file);
        // The function gives positions counted from 0, while the file holds numbers counted from
        // 1. Positions 0 and 2 therefore stand for joysticks 1 and 3, and with the entry for none
        // in front the drop-down has three items.
        rows.Joysticks = [] { return std::vector<int>{0, 2}; };
        rows.MidiInputNames = [] { return QStringList{QStringLiteral("Kein"), QStringLiteral("In 1")}; };
        rows.MidiOutputNames = [] {
            return QStringList{QStringLiteral("Kein"), QStringLiteral("Out 1"), QStringLiteral("Out 2")};
        };
        // Change works on the selected rows, so the single row has to be selected first.
        rows.SelectOnly({0});
        ScriptedPresenter dialog;
        dialog.edit = [&](TDefault_Dlg& d) {
            // An ASSERT inside a lambda leaves only the lambda, not the test. It is still needed
            // here, because the next line takes row 0 without a check of its own.
            ASSERT_EQ(d.PropScrollbox.Rows().size(), 1u);
            TProp& row = *d.PropScrollbox.Rows()[0];
            // The row is looked at before row.Change, because from then on Pending holds the
            // entered value and no longer the preset.
            EXPECT_EQ(row.Kind, c.row);
            EXPECT_EQ(row.Width, c.width);
            EXPECT_EQ(row.Pending, c.preset);
            if (c.row == PropKind::Combo)
                EXPECT_EQ(row.Items.size(), c.items);
            else
                EXPECT_EQ(row.MaxLength, c.items);
            row.Change(c.entered);
        };
        // The edit function above runs inside this call. The script answers mrOk unless a test
        // sets another result, and Change passes that answer on.
        ASSERT_EQ(rows.Change(), mrOk);
        EXPECT_EQ(dialog.rows, QStringList{QString::fromLatin1(c.kind)});
        // With one row selected the caption is the name from its section; with several it is their
        // kind, as the test for rows changed together shows.
        EXPECT_EQ(dialog.caption, QStringLiteral("A"));
        EXPECT_EQ(dialog.help, 0);
        EXPECT_EQ(rows.Rows()[0].Value, QString::fromLatin1(c.stored));
    }
}

// Besides texts with wrong characters, an empty text, a sign and too many digits are refused.
// "12345" consists of hex digits only, but the cell holds four.
TEST(HardwareConnectionRows, AHexTextThatIsNoNumberKeepsTheChangeDialogOpen)
{
    struct Case {
        std::uint8_t language;
        const char* file;
        const char* entered;
        const char* message;
    };
    const Case cases[] = {
        {0, "[1.A1]\r\nName=A\r\nBasisadresse=0300\r\n", "zz", "'zz' ist kein gültiger Hexadezimalwert."},
        {1, "[1.A1]\r\nName=A\r\nBasisadresse=0300\r\n", "3z8", "'3z8' is not a valid hexadecimal value."},
        {2, "[1.A1]\r\nName=A\r\nDevice=0001\r\n", "", "'' n'est pas une valeur hexadécimale valide."},
        {0, "[1.A1]\r\nName=A\r\nDeviceIndex=0001\r\n", "-1", "'-1' ist kein gültiger Hexadezimalwert."},
        {0, "[1.A1]\r\nName=A\r\nDevice=0001\r\n", "12345", "'12345' ist kein gültiger Hexadezimalwert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        ScopedLanguage language(c.language);
        RecordingMessages messages;
        THardwareConnections rows = rowsOf(c.file);
        rows.SelectOnly({0});
        ScriptedPresenter dialog;
        // One entry for each time the dialog opens, so its size counts the openings and its second
        // entry shows what the reopened row was preset with.
        std::vector<QString> shown;
        dialog.edit = [&](TDefault_Dlg& d) {
            TProp& row = *d.PropScrollbox.Rows()[0];
            shown.push_back(row.Pending.toString());
            // The wrong text is entered at the first opening only. From the second on it is "2f8",
            // which is accepted as 02F8 and lets Change come to an end.
            row.Change(shown.size() == 1 ? QString::fromUtf8(c.entered) : QStringLiteral("2f8"));
        };
        ASSERT_EQ(rows.Change(), mrOk);
        // Shown again with what was typed; OK with a number closes it.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], QString::fromUtf8(c.entered));
        // The whole text is compared with what RefusalMessage builds for the hex rule; the check
        // after it pins the wording in each language, and only its beginning, since more text may
        // follow the first sentence.
        EXPECT_EQ(messages.texts(), QStringList{RefusalMessage(TextRule::Hex, QString::fromUtf8(c.entered))});
        ASSERT_FALSE(messages.entries().empty());
        EXPECT_TRUE(messages.entries()[0].text.startsWith(QString::fromUtf8(c.message)));
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("A"));
        EXPECT_EQ(rows.Rows()[0].Value, QStringLiteral("02F8"));
    }
}

TEST(HardwareConnectionRows, TheJoystickChoiceListsTheReadableJoysticksByNumber)
{
    ScopedLanguage english(1);
    THardwareConnections rows = rowsOf("[1.A1]\r\nName=A\r\nJoystick#=0\r\n");
    // The second joystick is left out, so the items have to carry the joystick's own number: the
    // item at position 2 reads "#3", not "#2".
    rows.Joysticks = [] { return std::vector<int>{0, 2}; };
    rows.SelectOnly({0});
    ScriptedPresenter dialog;
    QStringList items;
    dialog.edit = [&](TDefault_Dlg& d) { items = d.PropScrollbox.Rows()[0]->Items; };
    // Only the list of items matters here. Cancel closes the dialog without storing, so the value
    // is still the "0" from the file.
    dialog.result = mrCancel;
    EXPECT_EQ(rows.Change(), mrCancel);
    EXPECT_EQ(items, (QStringList{QStringLiteral("None"), QStringLiteral("Joystick #1"), QStringLiteral("Joystick #3")}));
    EXPECT_EQ(rows.Rows()[0].Value, QStringLiteral("0"));
}

// Rows 1 and 2 are the two COM rows with the different values 2 and 4. After OK both hold the 7
// entered once; after Cancel each keeps its own value. Row 0 is not selected and must stay as it
// is either way.
TEST(HardwareConnectionRows, SelectedRowsChangeTogetherAndCancelKeepsThem)
{
    for (const int result : {int(mrOk), int(mrCancel)}) {
        // Loaded anew for each answer, so that the values stored by OK are not there when Cancel
        // is tried.
        THardwareConnections rows = rowsOf(kEveryKind);
        rows.SelectOnly({1, 2});
        ScriptedPresenter dialog;
        dialog.result = result;
        dialog.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Change(7); };
        EXPECT_EQ(rows.Change(), result);
        // Two rows: the dialog is captioned with their kind, preset from the
        // first one.
        EXPECT_EQ(dialog.caption, QStringLiteral("COM"));
        const bool ok = result == mrOk;
        EXPECT_EQ(rows.Rows()[1].Value, ok ? QStringLiteral("7") : QStringLiteral("2"));
        EXPECT_EQ(rows.Rows()[2].Value, ok ? QStringLiteral("7") : QStringLiteral("4"));
        EXPECT_EQ(rows.Rows()[0].Value, QStringLiteral("0378"));
    }
}

TEST(HardwareConnectionRows, WritingBackChangesOnlyTheKeysTheFileHolds)
{
    THardwareConnections rows = rowsOf(kEveryKind);
    // Row 7 is the MIDI IN row of 3.MID1. Its section also holds MIDIOUT, so a write that replaced
    // the whole section instead of one key would show in the comparison.
    rows.SelectOnly({7});
    ScriptedPresenter dialog;
    // Three names, so that the drop-down has an item at position 2 to choose.
    rows.MidiInputNames = [] { return QStringList{QStringLiteral("Kein"), QStringLiteral("A"), QStringLiteral("B")}; };
    dialog.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Change(2); };
    ASSERT_EQ(rows.Change(), mrOk);

    // Into the file the rows came from: the thru section keeps both values,
    // every other key passes through as it was.
    IniFile same, expected;
    same.loadBytes(kEveryKind);
    expected.loadBytes(kEveryKind);
    rows.SaveToIni(same);
    // The expected file differs from the loaded one by this single key. Comparing the bytes also
    // covers the order of sections and keys, which a comparison of values would miss.
    expected.writeString(QStringLiteral("3.MID1"), QStringLiteral("MIDIIN"), QStringLiteral("2"));
    EXPECT_EQ(same.toBytes(), expected.toBytes());

    // Into a file without those sections and keys: nothing is added.
    IniFile other;
    // Two ways of not matching: 1.LPT1 is there but lacks its Basisadresse key, and 9.X1 has a COM
    // key but belongs to none of the rows.
    other.loadBytes("[1.LPT1]\r\nName=Drucker\r\n[9.X1]\r\nCOM=5\r\n");
    // Taken from toBytes and not from the literal above, so that only what SaveToIni does can make
    // a difference.
    const QByteArray before = other.toBytes();
    rows.SaveToIni(other);
    EXPECT_EQ(other.toBytes(), before);
}

// ------------------------------------------------------------ the whole edit

namespace {

// A small serial interface with one output port, enough to give a COM row. The port is added
// before BuildPinList, so that its pins exist when the list is built.
class TConnectionSerial : public TSerialInterface {
    QX_CLASS(TConnectionSerial)
public:
    TConnectionSerial()
    {
        Name = QStringLiteral("Relais");
        AddSubPort(std::make_unique<TSerialDOutPort>());
        BuildPinList();
    }
};

template <class Interface>
Interface& addInterface(TPlatine& board, std::unique_ptr<Interface> made)
{
    // The reference is taken before the move, because made is empty afterwards. The interface
    // itself does not move in memory: the hardware component on the board owns it from then on,
    // and the reference is good for as long as the board keeps that component.
    Interface& iface = *made;
    board.Insert(std::make_unique<TBTHardware>(std::move(made)));
    return iface;
}

// The rows of the file as the dialog sees them, changed by `change`.
bool editRows(const QString& fileName, const std::function<void(THardwareConnections&)>& change)
{
    // Unlike rowsOf this works on a file on disk. SaveToIni changes only the IniFile in memory, so
    // save() is what brings the changes to the disk, and its result is the answer.
    IniFile ini(fileName);
    THardwareConnections rows;
    rows.LoadFromIni(ini);
    change(rows);
    rows.SaveToIni(ini);
    return ini.save();
}

} // namespace

TEST(HardwareConnectionsEdit, OkReadsEverySectionBackAndCancelLeavesEveryInterface)
{
    // The table is a local variable that the program's serial code reaches through a global
    // setting, so it has to be taken out again before the test ends.
    TSerialPortTable table;
    InstallSerialPorts(&table);
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // The root board: a printer-port interface; its second macro (the
        // first holds no macro) a serial one.
        TPlatine root;
        auto& port = addInterface(root, std::make_unique<TTestInterface>());
        port.Name = QStringLiteral("Drucker");
        port.BaseAddress = 0x278;
        TConnectionSerial* serial = nullptr;
        AddMacro(root, 0, 0, [](TPlatine&) {});
        // The pointer is taken out of the lambda and used after it, which works because the inner
        // board with its interface belongs to root.
        AddMacro(root, 0, 0, [&](TPlatine& inner) {
            serial = &addInterface(inner, std::make_unique<TConnectionSerial>());
            serial->SetCom(2);
        });
        // Stops here if the second macro was not filled, since serial is used without a further
        // check below.
        ASSERT_NE(serial, nullptr);

        // Filled inside the callback, because the file no longer exists once
        // EditHardwareConnections has returned.
        QString seen;
        QStringList lines;
        // The callback plays the part of the connections dialog: it gets the name of the settings
        // file, edits it, and its return value says whether OK or Cancel was chosen.
        const bool answer = EditHardwareConnections(root, [&](const QString& fileName) {
            seen = fileName;
            EXPECT_TRUE(QFileInfo(fileName).isFile());
            // A folder of its own, never a fixed name in the shared one.
            EXPECT_NE(QFileInfo(fileName).absolutePath(), QDir(QDir::tempPath()).absolutePath());
            // The file is changed and saved for both answers. With Cancel the new values therefore
            // stand in the file, and only not reading it back keeps the interfaces at 0x278 and
            // COM 2.
            EXPECT_TRUE(editRows(fileName, [&](THardwareConnections& rows) {
                lines = rows.Lines();
                ScriptedPresenter dialog;
                rows.SelectOnly({0});
                dialog.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Change(QStringLiteral("3bc")); };
                rows.Change();
                rows.SelectOnly({1});
                dialog.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Change(9); };
                rows.Change();
            }));
            return ok;
        });
        EXPECT_EQ(answer, ok);
        // The number before the dot counts the boards: root is 1, the empty first macro 2 and the
        // second macro 3. The base address 0x278 is written as four hex digits, "0278".
        EXPECT_EQ(lines, (QStringList{QStringLiteral("1.TST1;Drucker;PORT;0278"),
                                      QStringLiteral("3.") + serial->Praefix() + QStringLiteral("1;Relais;COM;2")}));
        EXPECT_FALSE(QFileInfo::exists(seen));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(seen).absolutePath()));
        EXPECT_EQ(port.BaseAddress, ok ? 0x3BC : 0x278);
        EXPECT_EQ(serial->COM, ok ? 9 : 2);
    }
    // Clears the setting before table is destroyed, so that later tests do not reach a table that
    // is gone.
    InstallSerialPorts(nullptr);
}
