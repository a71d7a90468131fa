// The hardware connections window: its list follows the rows, the change
// button follows the selection, OK writes the file and Cancel leaves it.

#include "hardware/framework/forms/Hardware_Dlg.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/ui/DefaultDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/hardware/links/MidiFakeBackend.h"
#include "tests/hardware/support/JoystickPipe.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Gives one PORT row and two COM rows, so selections of equal and of mixed kinds can be made.
// Prefered_SerialNo is not shown in the list and serves to check that unseen keys survive a save.
// The CR LF line ends matter to the Cancel test, which compares bytes.
constexpr const char* kFile = "[1.LPT1]\r\nName=Drucker\r\nBasisadresse=0378\r\n"
                              "[1.COM1]\r\nName=Relais\r\nCOM=2\r\n"
                              "[2.COM1]\r\nName=Waage\r\nCOM=4\r\nPrefered_SerialNo=A77\r\n";

// Turns each row into one text of its four columns, such as "1.COM1;Relais;COM;2", so a whole list
// can be compared at once.
QStringList shownLines(const QTreeWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << list.topLevelItem(i)->text(c);
        lines << cells.join(QLatin1Char(';'));
    }
    return lines;
}

// The old selection is cleared first, so exactly the given rows are selected afterwards; an empty
// vector leaves none.
void selectRows(QTreeWidget& list, const std::vector<int>& rows)
{
    list.clearSelection();
    for (const int r : rows)
        list.topLevelItem(r)->setSelected(true);
}

// Runs `act` on the dialog once it is shown modally.
void whenShown(THardware_Dlg& dialog, std::function<void()> act)
{
    // The zero timer fires once the event loop turns, which happens inside the modal Execute(). So
    // this has to be called before Execute(), and `act` must end with OK or Cancel, or Execute()
    // would not return. With the dialog as context, the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, &dialog, std::move(act));
}

} // namespace

// Records what the window shows while it is open and compares it after it has closed, then reads
// the file to see what OK stored.
TEST(HardwareDlg, TheChangeButtonFollowsTheSelectionAndOkWritesTheChangedRows)
{
    ScopedLanguage german(0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TEMP.INI"));
    ASSERT_TRUE(writeTestFile(file, kFile));
    THardware_Dlg dialog;
    // Without this mode a user could not select several rows to change them together.
    EXPECT_EQ(dialog.NewGrid->selectionMode(), QAbstractItemView::ExtendedSelection);

    QStringList lines;
    std::vector<std::pair<std::vector<int>, bool>> enabled;
    ScriptedPresenter change;
    // Plays the user's input in the change dialog. 9 is an item index: "Kein" is item 0 and COM1
    // item 1, so item 9 is COM9.
    change.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Change(9); };
    whenShown(dialog, [&] {
        lines = shownLines(*dialog.NewGrid);
        // Rows 0 and 1 are of different kinds, PORT and COM, and cannot share one new value, so
        // the button is off. Two COM rows or a single row turn it on; no selection turns it off.
        for (const std::vector<int>& rows : {std::vector<int>{}, {0, 1}, {1, 2}, {0}}) {
            selectRows(*dialog.NewGrid, rows);
            enabled.emplace_back(rows, dialog.ChangeBtn->isEnabled());
        }
        selectRows(*dialog.NewGrid, {1, 2});
        // One change covers both selected rows, so COM 2 and COM 4 both become 9. A click on a
        // disabled button would do nothing, so this step also needs the button to be enabled.
        dialog.ChangeBtn->click();
        // Appended to the first snapshot: entries 0 to 2 show the list before the change, 3 to 5
        // after it.
        lines << shownLines(*dialog.NewGrid);
        dialog.OK_Btn->click();
    });
    EXPECT_TRUE(dialog.Execute(file));
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("1.LPT1;Drucker;PORT;0378"),
                         QStringLiteral("1.COM1;Relais;COM;2"),
                         QStringLiteral("2.COM1;Waage;COM;4"),
                         QStringLiteral("1.LPT1;Drucker;PORT;0378"),
                         QStringLiteral("1.COM1;Relais;COM;9"),
                         QStringLiteral("2.COM1;Waage;COM;9"),
                     }));
    const std::vector<std::pair<std::vector<int>, bool>> expected = {
        {{}, false}, {{0, 1}, false}, {{1, 2}, true}, {{0}, true}};
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(change.caption, QStringLiteral("COM"));
    // Read with a new object after Execute() has returned, so the values come from the file and
    // not from the window.
    const IniFile written(file);
    EXPECT_EQ(written.readString(QStringLiteral("1.COM1"), QStringLiteral("COM")), QStringLiteral("9"));
    EXPECT_EQ(written.readString(QStringLiteral("2.COM1"), QStringLiteral("COM")), QStringLiteral("9"));
    EXPECT_EQ(written.readString(QStringLiteral("2.COM1"), QStringLiteral("Prefered_SerialNo")), QStringLiteral("A77"));
}

// A value is really changed in the window before Cancel, so the test shows that changes wait for
// OK and are not written at once.
TEST(HardwareDlg, CancelLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TEMP.INI"));
    ASSERT_TRUE(writeTestFile(file, kFile));
    THardware_Dlg dialog;
    ScriptedPresenter change;
    // Row 0 is a port address, which is entered as text and not chosen by index.
    change.edit = [](TDefault_Dlg& d) { d.PropScrollbox.Rows()[0]->Change(QStringLiteral("2f8")); };
    whenShown(dialog, [&] {
        selectRows(*dialog.NewGrid, {0});
        dialog.ChangeSelected();
        dialog.CancelBtn->click();
    });
    EXPECT_FALSE(dialog.Execute(file));
    // Compares the raw bytes, so even a rewrite with the same values but other line ends or key
    // order would be noticed.
    EXPECT_EQ(readTestFile(file), QByteArray(kFile));
}

// Runs the same dialog three times, so the texts have to be set anew on each Execute() and not
// just once in the constructor.
TEST(HardwareDlg, SpeaksEachLanguageAndHidesHelpInACompiledProgram)
{
    const struct {
        std::uint8_t language;
        bool runTime;
        const char* headers;
        const char* change;
        const char* cancel;
    } cases[] = {
        {0, false, "Bezeichnung;Name;Verbindung;Wert", "&Ändern...", "&Abbrechen"},
        {1, true, "Designation;Name;Connection;Value", "&Modify...", "&Cancel"},
        {2, false, "Désignation;Nom;Connexion;Valeur", "&Modifier...", "&Annuler"},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TEMP.INI"));
    ASSERT_TRUE(writeTestFile(file, ""));
    THardware_Dlg dialog;
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        // Set before Execute(), as it decides whether the help button is shown. It is global and
        // is reset right after the dialog closes.
        RunTimeMode = c.runTime;
        QStringList headers;
        // changeEnabled starts with the opposite of the expected value, so the check fails if the
        // action never ran.
        bool help = false, changeEnabled = true;
        whenShown(dialog, [&] {
            for (int i = 0; i < 4; ++i)
                headers << dialog.NewGrid->headerItem()->text(i);
            // isVisible() is true only while the window itself is shown, so it has to be asked
            // before Cancel is clicked.
            help = dialog.HelpBtn->isVisible();
            selectRows(*dialog.NewGrid, {0});
            changeEnabled = dialog.ChangeBtn->isEnabled();
            dialog.CancelBtn->click();
        });
        dialog.Execute(file);
        RunTimeMode = false;
        EXPECT_EQ(headers.join(QLatin1Char(';')), QString::fromUtf8(c.headers));
        EXPECT_EQ(dialog.ChangeBtn->text(), QString::fromUtf8(c.change));
        EXPECT_EQ(dialog.CancelBtn->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(help, !c.runTime);
        EXPECT_FALSE(changeEnabled);  // the message row of a project without hardware
    }
}

// Checks how stored numbers turn into names and back. The MIDI section yields two rows, one for
// the input and one for the output; MIDIIN=2 is the second input, "Drum pad", so the numbers count
// from 1.
TEST(HardwareDlg, MidiRowsShowTheDevicesNamesAndJoysticksOfferTheReadableOnes)
{
    ScopedLanguage german(0);
    // MIDI inputs "Keyboard" and "Drum pad", outputs "Synth" and "Sampler";
    // three joysticks, the second of which cannot be read.
    ScopedFakeMidi midi;
    PipeJoysticks sticks(3);
    // At() counts from 0, so this is the joystick that would be offered as "Joystick #2".
    sticks.At(1).Broken = true;
    ScopedJoysticks useSticks(sticks);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TEMP.INI"));
    ASSERT_TRUE(writeTestFile(file, "[1.JOY1]\r\nName=Stick\r\nJoystick#=1\r\n"
                                    "[1.MID1]\r\nName=Thru\r\nMIDIIN=2\r\nMIDIOUT=5\r\n"));
    THardware_Dlg dialog;
    QStringList lines;
    ScriptedPresenter change;
    QStringList offered;
    change.edit = [&](TDefault_Dlg& d) {
        offered = d.PropScrollbox.Rows()[0]->Items;
        // The unreadable joystick leaves a gap: the items are "Kein", "Joystick #1" and "Joystick
        // #3". Item 2 is therefore joystick 3, and the file must get 3, the joystick's number, not
        // the item's index.
        d.PropScrollbox.Rows()[0]->Change(2);
    };
    whenShown(dialog, [&] {
        lines = shownLines(*dialog.NewGrid);
        selectRows(*dialog.NewGrid, {0});
        dialog.ChangeSelected();
        lines << shownLines(*dialog.NewGrid).first();
        dialog.OK_Btn->click();
    });
    ASSERT_TRUE(dialog.Execute(file));
    // An index beyond the list shows as it is stored.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1.JOY1;Stick;JOYST;1"), QStringLiteral("1.MID1;Thru;MIDI IN;Drum pad"),
                                  QStringLiteral("1.MID1;Thru;MIDI OUT;5"), QStringLiteral("1.JOY1;Stick;JOYST;3")}));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Kein"), QStringLiteral("Joystick #1"), QStringLiteral("Joystick #3")}));
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("1.JOY1"), QStringLiteral("Joystick#")), QStringLiteral("3"));
}

// Opens the real change dialog for each row and confirms it without touching anything. A stored
// value that matches no item must not be replaced by an empty or first choice.
TEST(HardwareDlg, AnUntouchedChangeKeepsAValueThatIsNoItemAndComReachesEveryPort)
{
    ScopedLanguage german(0);
    // MIDI outputs "Synth" and "Sampler", inputs "Keyboard" and "Drum pad";
    // two joysticks, the second of which cannot be read now.
    ScopedFakeMidi midi;
    PipeJoysticks sticks(2);
    sticks.At(1).Broken = true;
    ScopedJoysticks useSticks(sticks);
    // COM=25 is within the offered ports, COM=40 is above the last one, joystick 2 is unreadable,
    // and the MIDI numbers 7 and 5 exceed the two devices of each kind.
    constexpr const char* kNoItems = "[1.COM1]\r\nName=Relais\r\nCOM=25\r\n"
                                     "[1.COM2]\r\nName=Waage\r\nCOM=40\r\n"
                                     "[1.JOY1]\r\nName=Stick\r\nJoystick#=2\r\n"
                                     "[1.MID1]\r\nName=Thru\r\nMIDIIN=7\r\nMIDIOUT=5\r\n";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TEMP.INI"));
    ASSERT_TRUE(writeTestFile(file, kNoItems));
    TDefault_DlgForm form;
    // The form is a local object, so the presenter is set back to null before the test ends.
    TDefault_Dlg::SetPresenter(&form);
    THardware_Dlg dialog;
    QStringList shown;  // the drop-down's text as each change dialog opened
    QStringList comItems;
    whenShown(dialog, [&] {
        for (int row = 0; row < dialog.NewGrid->topLevelItemCount(); ++row) {
            selectRows(*dialog.NewGrid, {row});
            // Has to be prepared before the click below, because that click does not return until
            // the change dialog is closed.
            whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
                auto* combo = f.findChild<QComboBox*>();
                // "?" stands for a form without a drop-down, so that case cannot be mistaken for a
                // drop-down with no item chosen, whose text is empty.
                shown << (combo ? combo->currentText() : QStringLiteral("?"));
                if (combo && row == 0)
                    for (int i = 0; i < combo->count(); ++i)
                        comItems << combo->itemText(i);
                QTest::mouseClick(f.OKBtn, Qt::LeftButton);
            });
            dialog.ChangeBtn->click();
        }
        dialog.OK_Btn->click();
    });
    EXPECT_TRUE(dialog.Execute(file));
    TDefault_Dlg::SetPresenter(nullptr);
    // COM25 is an item now; none of the others is: no item is shown, and
    // each value stays.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("COM25"), QString(), QString(), QString(), QString()}));
    const IniFile written(file);
    const auto value = [&written](const char* section, const char* key) {
        return written.readString(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    EXPECT_EQ(value("1.COM1", "COM"), QStringLiteral("25"));
    EXPECT_EQ(value("1.COM2", "COM"), QStringLiteral("40"));
    EXPECT_EQ(value("1.JOY1", "Joystick#"), QStringLiteral("2"));
    EXPECT_EQ(value("1.MID1", "MIDIIN"), QStringLiteral("7"));
    EXPECT_EQ(value("1.MID1", "MIDIOUT"), QStringLiteral("5"));
    // "Kein", then every port the serial lines take.
    ASSERT_EQ(comItems.size(), 32);
    EXPECT_EQ(comItems.first(), QStringLiteral("Kein"));
    EXPECT_EQ(comItems.last(), QStringLiteral("COM31"));
}
