/*
 * Drives the real windows of the hardware component: the manufacturer window with its links, the
 * pins-and-ports dialog, and the pin editor that this dialog shares with the serial block's
 * dialog. The windows are modal, so each test first hands whenModalShows a function and then makes
 * the call that opens the window; the function checks and closes it, and only then does the call
 * return. A HardwareForms object has to exist before such a call. LinksIniFile and the pin editor
 * behind ThePinEdit are shared by the whole program, so tests leave them without anything of their
 * own.
 */
#include "hardware/framework/forms/HardwareForms.h"

#include "core/AppServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/forms/ComDlg.h"
#include "hardware/framework/forms/HerstellerDlg.h"
#include "hardware/framework/forms/PinPortDlg.h"

#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/PinEditDriving.h"
#include "tests/support/hardware/TestInterface.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The links file for a test's lifetime: LinksIniFile, or none.
class ScopedLinksFile {
public:
    // With open false nothing is created: File() gives null and OnDisk must not be called, since
    // it uses m_file without a check.
    explicit ScopedLinksFile(bool open)
    {
        if (open) {
            m_file = std::make_unique<IniFile>(m_dir.filePath(QStringLiteral("HardwareLinks.ini")));
            LinksIniFile = m_file.get();
        }
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // file it points to still exists.
    ~ScopedLinksFile() { LinksIniFile = nullptr; }
    IniFile* File() const { return m_file.get(); }
    // The file as written on disk.
    QString OnDisk(const QString& section, const QString& key) const
    {
        // A second IniFile reads the file again, so a value shows here only if it was really saved
        // and not just changed in the object the window works with.
        return IniFile(m_file->fileName()).readString(section, key);
    }

private:
    // Declared before m_file, so the folder is there when the file's name is formed and is removed
    // only after the IniFile is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<IniFile> m_file;
};

} // namespace

// ---------------------------------------------------------------- links

TEST(ManufacturerLinks, OnlyHttpAndHttpsAddressesOpen)
{
    // Takes down the links that would be opened, so that no browser starts during the tests.
    RecordingProcesses processes;
    struct Case {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://www.example.com/k8056", true},
        {"http://example.com", true},
        {"  HTTPS://example.com/a?b=c  ", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"www.example.com", false},
        {"/usr/bin/xterm", false},
        {"http:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        processes.Opened.clear();
        // The answer and the record are checked together: a refused link has to answer false and
        // must not have been passed on either.
        EXPECT_EQ(OpenManufacturerLink(QString::fromLatin1(c.link)), c.opens) << c.link;
        EXPECT_EQ(processes.Opened.size(), c.opens ? 1 : 0) << c.link;
    }
}

// When the window appears it tries one link, the first of the three that is not empty. An ftp
// address standing there opens nothing, as the last case shows.
TEST(ManufacturerLinks, TheWindowOpensTheFirstLinkThatIsSetAndStoresTheEdits)
{
    RecordingMessages messages;
    RecordingProcesses processes;
    HardwareForms forms;
    struct Case {
        std::array<const char*, 3> links;
        QStringList openedOnShow;
    } cases[] = {
        {{"", "", "https://c.example/3"}, {QStringLiteral("https://c.example/3")}},
        {{"https://a.example/1", "https://b.example/2", ""}, {QStringLiteral("https://a.example/1")}},
        {{"", "", ""}, {}},
        {{"ftp://a.example/1", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links[0] + std::string("|") + c.links[1] + "|" + c.links[2]);
        ScopedLinksFile links(true);
        // The keys count from 1 and the array from 0, so links[2] is stored as Link3.
        for (int i = 0; i < 3; ++i)
            links.File()->writeString(QStringLiteral("TK8056"), QStringLiteral("Link%1").arg(i + 1),
                                      QString::fromLatin1(c.links[size_t(i)]));
        processes.Opened.clear();
        // A copy, because Opened is emptied again inside the window to look at the button alone.
        QStringList onShow;
        whenModalShows<THerstellerDlg>([&](THerstellerDlg& window) {
            onShow = processes.Opened;
            // The caption is handed over with a line break in it, "K8056\rRelaiskarte", and the
            // window's title shows a blank instead.
            EXPECT_EQ(window.windowTitle(), QStringLiteral("K8056 Relaiskarte"));
            EXPECT_EQ(window.LinkBox->title(), QStringLiteral("Internet aufrufen..."));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(window.LinkEdit[size_t(i)]->text(), QString::fromLatin1(c.links[size_t(i)]));
            // The button has to open the text now in its edit, not the link that was loaded from
            // the file; the two differ in every case here.
            window.LinkEdit[1]->setText(QStringLiteral("https://neu.example"));
            processes.Opened.clear();
            QTest::mouseClick(window.LinkBtn[1], Qt::LeftButton);
            EXPECT_EQ(processes.Opened, QStringList{QStringLiteral("https://neu.example")});
            window.close();  // closing answers OK
        });
        // Returns only after the function above has closed the window, so what follows sees the
        // stored links.
        ShowManufacturerInfo(QStringLiteral("TK8056"), QStringLiteral("K8056\rRelaiskarte"));
        EXPECT_EQ(onShow, c.openedOnShow);
        EXPECT_EQ(links.OnDisk(QStringLiteral("TK8056"), QStringLiteral("Link2")), QStringLiteral("https://neu.example"));
        EXPECT_EQ(links.OnDisk(QStringLiteral("TK8056"), QStringLiteral("Link3")), QString::fromLatin1(c.links[2]));
    }
}

// The window still opens without a links file, with empty edits. Text typed into it is dropped on
// closing, and no file is created for it.
TEST(ManufacturerLinks, WithoutTheLinksFileNothingIsShownOrStored)
{
    RecordingProcesses processes;
    HardwareForms forms;
    ScopedLinksFile none(false);
    whenModalShows<THerstellerDlg>([&](THerstellerDlg& window) {
        for (QLineEdit* edit : window.LinkEdit)
            EXPECT_TRUE(edit->text().isEmpty());
        // Something has to be typed, because with empty edits the test could not tell dropping the
        // text from having none to store.
        window.LinkEdit[0]->setText(QStringLiteral("https://a.example"));
        window.close();
    });
    ShowManufacturerInfo(QStringLiteral("TK8056"), QStringLiteral("K8056"));
    EXPECT_TRUE(processes.Opened.isEmpty());
    EXPECT_EQ(LinksIniFile, nullptr);
}

TEST(ManufacturerLinks, TheWindowsTextsFollowTheLanguage)
{
    HardwareForms forms;
    ScopedLinksFile links(true);
    // The first pair is spelled out so that the type of the list can be deduced. The languages are
    // int there and are narrowed for ScopedLanguage inside the loop.
    for (const auto& [language, title] : {std::pair{0, "Internet aufrufen..."}, {1, "Retrieve information from..."},
                                          {2, "Recherchez l´information de..."}}) {
        ScopedLanguage scoped{std::uint8_t(language)};
        // Stays empty if the window does not open, so the comparison after the call fails in that
        // case too. The same HardwareForms serves all three languages, so the title has to follow
        // the language at the time of showing.
        QString shown;
        whenModalShows<THerstellerDlg>([&](THerstellerDlg& window) {
            shown = window.LinkBox->title();
            window.close();
        });
        ShowManufacturerInfo(QStringLiteral("TK8056"), QStringLiteral("K8056"));
        EXPECT_EQ(shown, QString::fromUtf8(title));
    }
}

TEST(ManufacturerLinks, AHardwareComponentShowsItsInterfacesLinks)
{
    // Stands in for the window and keeps a copy of what it was asked to show. It installs itself
    // when made and uninstalls itself when destroyed, so no pointer to it stays behind after the
    // test.
    struct Recorder final : ManufacturerPresenter {
        std::vector<TManufacturerInfo> shown;
        Recorder() { Install(this); }
        ~Recorder() override { Install(nullptr); }
        int ShowManufacturer(TManufacturerInfo& info) override
        {
            shown.push_back(info);
            return mrOk;
        }
    } window;
    ScopedLinksFile links(true);
    // The section carries the name of the interface's class. Only Link2 is set, so the links have
    // to arrive at their own places, with empty ones before and after.
    links.File()->writeString(QStringLiteral("TTestInterface"), QStringLiteral("Link2"), QStringLiteral("https://b.example"));
    TBTHardware hardware(std::make_unique<TTestInterface>());
    ShowManufacturerInfo(hardware);
    TTestAnd gate;
    ShowManufacturerInfo(gate);  // no hardware component: nothing
    // One entry for two calls: the gate added none. The test has to stop if there is none at all,
    // since the next lines take the first.
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].Caption, QStringLiteral("Test interface"));
    EXPECT_EQ(window.shown[0].Links, (std::array<QString, 3>{QString(), QStringLiteral("https://b.example"), QString()}));
}

// ---------------------------------------------------------------- pins and ports

TEST(PinPortDlg, ShowsTheInterfacesPortsAndStoresWhatIsTyped)
{
    RecordingMessages messages;
    HardwareForms forms;
    // Three output pins and two input pins, which are the row counts the grid shows for the first
    // and the second port.
    TTestInterface iface(3, 2);
    // The first input gets a range and the second is left without one, so that both states of the
    // range box can be seen in the same port.
    iface.In->Pin(0).Scalable = true;
    iface.In->Pin(0).Max = 10;
    TDefault_Dlg settings;
    settings.Caption = QStringLiteral("Testgerät");
    // The handler a settings dialog would call from its pin button; the test calls it directly
    // further down, without showing the settings dialog.
    settings.OnPinButton = [&](TDefault_Dlg& d) { ShowPinPortDialog(iface, d); };

    TPinPortDlg& dialog = forms.PinPortDlg();
    EXPECT_EQ(dialog.size(), QSize(225, 344));
    whenModalShows<TPinPortDlg>([&](TPinPortDlg& d) {
        TPinEditView& view = *d.PinEdit1;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Testgerät"));
        EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("&Abbrechen"));
        ASSERT_EQ(view.PortList->count(), 2);
        EXPECT_EQ(view.PortList->currentRow(), 0);
        ASSERT_EQ(view.Grid->rowCount(), 3);
        EXPECT_EQ(view.Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Beschreibung"));
        EXPECT_EQ(view.Grid->item(1, 0)->text(), QStringLiteral("O1"));
        EXPECT_EQ(view.RangeBox->title(), QStringLiteral("Output 0 [O0]"));
        EXPECT_EQ(view.RangeLabel->text(), QStringLiteral("0 ... 10 (Ausgang)"));
        EXPECT_TRUE(view.ConfigureBtn->isEnabled());

        // Typing into a description, then picking another pin.
        view.Grid->item(1, 1)->setText(QStringLiteral("Motor"));
        // Text set in the cell is not in the pin yet. It is taken over when the current cell
        // changes, so the same pin is looked at before and after that step.
        EXPECT_EQ(iface.Out->Pin(1).Description, QStringLiteral("Output 1"));
        view.Grid->setCurrentCell(2, 1);
        EXPECT_EQ(iface.Out->Pin(1).Description, QStringLiteral("Motor"));
        EXPECT_EQ(view.RangeBox->title(), QStringLiteral("Output 2 [O2]"));

        // The other port: an input with a range, one without.
        view.PortList->setCurrentRow(1);
        EXPECT_EQ(view.Grid->rowCount(), 2);
        EXPECT_EQ(view.RangeLabel->text(), QStringLiteral("0 ... 10 (Eingang)"));
        view.Grid->setCurrentCell(1, 1);
        // The second input has no range: there is nothing to configure, and the label has to be
        // emptied so that it does not keep the first input's "0 ... 10".
        EXPECT_FALSE(view.ConfigureBtn->isEnabled());
        EXPECT_TRUE(view.RangeLabel->text().isEmpty());
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    settings.OnPinButton(settings);
    // The shared editor outlives iface, which ends with this test, so its port list has to be
    // empty once the dialog has closed.
    EXPECT_TRUE(ThePinEdit().Portliste().empty());  // the ports may go now
}

TEST(PinPortDlg, TheConfigureButtonEditsTheRangeInTheGenericDialog)
{
    RecordingMessages messages;
    HardwareForms forms;
    // Answers the generic dialog that the configure button opens, while the pins-and-ports dialog
    // around it is the real window.
    ScriptedPresenter rangeDialog;
    rangeDialog.edit = [](TDefault_Dlg& d) {
        // The row is found by its German label and takes both ends at once, the minimum first and
        // the maximum second.
        d.PropScrollbox.FindRow(QStringLiteral("Bereich [min/max]"))->Pending =
            QStringList{QStringLiteral("2"), QStringLiteral("20")};
    };
    TTestInterface iface(2, 1);
    // Starts the range away from 0, so that the minimum really changes, from -1 to 2.
    iface.Out->Pin(0).Min = -1;
    TDefault_Dlg settings;
    settings.Caption = iface.Name;
    QString label;
    whenModalShows<TPinPortDlg>([&](TPinPortDlg& d) {
        QTest::mouseClick(d.PinEdit1->ConfigureBtn, Qt::LeftButton);
        label = d.PinEdit1->RangeLabel->text();
        // Cancel here does not take the range back: it was stored when the range dialog was
        // answered with OK, and the pin still has 2 and 20 afterwards.
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    ShowPinPortDialog(iface, settings);
    EXPECT_EQ(rangeDialog.caption, QStringLiteral("Output 0"));
    EXPECT_EQ(iface.Out->Pin(0).Min, 2);
    EXPECT_EQ(iface.Out->Pin(0).Max, 20);
    EXPECT_EQ(label, QStringLiteral("2 ... 20 (Ausgang)"));
}

namespace {

// Each dialog that shows the pin editor, shown modally over an interface's
// pins with the editor in sight; `use` runs on it and tells whether OK (or
// else Cancel) closes it.
using UsePinEditor = std::function<bool(QDialog&, TPinEditView&)>;
struct PinEditorDialog {
    const char* dialog;
    // Returns once the dialog is closed. The function given to it runs in between, while interface
    // and window both exist, so what the dialog kept is to be checked after the return.
    std::function<void(TTestInterface&, const UsePinEditor&)> show;
};
// The three tests that follow run over this table, so a dialog entered here is covered by all of
// them.
const PinEditorDialog kPinEditorDialogs[] = {
    {"pins and ports",
     [](TTestInterface& iface, const UsePinEditor& use) {
         whenModalShows<TPinPortDlg>([&](TPinPortDlg& d) {
             // The function runs first, as part of the condition, and its answer then picks the
             // button that closes the dialog.
             QTest::mouseClick(use(d, *d.PinEdit1) ? d.OKBtn : d.CancelBtn, Qt::LeftButton);
         });
         TDefault_Dlg settings;
         settings.Caption = iface.Name;
         ShowPinPortDialog(iface, settings);
     }},
    {"serial block, unfolded",
     [](TTestInterface& iface, const UsePinEditor& use) {
         TComDlgModel model;
         model.Caption = QStringLiteral("COM Byte senden");
         model.SetPinPorts(iface);
         TComDlg form;
         whenModalShows<TComDlg>([&](TComDlg& f) {
             // The editor is in the folded part of this dialog, so it has to be unfolded before
             // the function can type or click in it.
             QTest::mouseClick(f.FoldBtn, Qt::LeftButton);
             QTest::mouseClick(use(f, *f.PinEdit1) ? f.OKBtn : f.CancelBtn, Qt::LeftButton);
         });
         form.Execute(model);
     }},
};

} // namespace

// A description typed into the pin editor's grid shows right after Return,
// in the grid and in the range box under it, in each dialog that shows the
// editor: the editor widens to it, as far as the screen has room, and the
// grid scrolls sideways to the rest.
TEST(PinEditor, ATypedDescriptionShowsWholeAndTheDialogStaysOnTheScreen)
{
    RecordingMessages messages;
    HardwareForms forms;
    const auto& cases = kPinEditorDialogs;
    using Case = PinEditorDialog;
    for (const Case& c : cases)
        for (const QString& text : longDescriptions()) {
            SCOPED_TRACE(std::string(c.dialog) + ": " + std::to_string(text.size()) + " characters");
            TTestInterface iface(3, 1);
            // The checks stand inside the function. If the dialog did not show, they would be
            // skipped without a failure, and this flag catches that.
            bool used = false;
            c.show(iface, [&](QDialog& dialog, TPinEditView& view) {
                used = true;
                EXPECT_TRUE(view.isVisible());
                // Row 2 is the last of the three output pins.
                typeDescription(view, 2, text);
                expectDescriptionShown(view, 2, text);
                expectOnTheScreen(dialog);
                // Closes with Cancel, since only the display matters here; keeping the text is
                // left to the next test.
                return false;
            });
            EXPECT_TRUE(used);
        }
}

// A description typed into the grid and taken with Return is kept by OK,
// with no other cell clicked before it, in each dialog that shows the
// editor; Cancel after it is tried by the serial block's own tests.
TEST(PinEditor, OKKeepsTheDescriptionTypedLast)
{
    RecordingMessages messages;
    HardwareForms forms;
    for (const PinEditorDialog& c : kPinEditorDialogs) {
        SCOPED_TRACE(c.dialog);
        TTestInterface iface(3, 1);
        const QString text = QStringLiteral("Ventil Kessel 2");
        c.show(iface, [&](QDialog&, TPinEditView& view) {
            typeDescription(view, 2, text);
            // Closes with OK straight after typing. No other cell was made current in between, so
            // the description must not depend on such a change to reach the pin.
            return true;
        });
        // Read from the interface after the dialog has closed, so it is the kept value and not
        // merely the text in the grid.
        EXPECT_EQ(iface.Out->Pin(2).Description, text);
    }
}

// A pin whose description is wider than the grid: each dialog opens its
// grid at its left edge with the pin names, on the row of the pin shown,
// and the range box's title fits the box with the pin's short name.
TEST(PinEditor, ALongDescriptionLeavesTheGridAtItsLeftEdge)
{
    RecordingMessages messages;
    HardwareForms forms;
    const QString text = longDescriptions().back();
    for (const PinEditorDialog& c : kPinEditorDialogs) {
        SCOPED_TRACE(c.dialog);
        TTestInterface iface(3, 1);
        // Set before the dialog opens, so that the grid meets the long text while it is being
        // filled and not through typing.
        iface.Out->Pin(0).Description = text;
        int shown = 0;
        c.show(iface, [&](QDialog&, TPinEditView& view) {
            ++shown;
            // Lets waiting events run, so that a late layout or scroll has happened before the
            // position is checked.
            QTest::qWait(20);
            EXPECT_EQ(view.Grid->item(0, 1)->text(), text);
            const QScrollBar& bar = *view.Grid->horizontalScrollBar();
            // Without room to scroll, the checks for the left edge would hold whatever the grid
            // did.
            EXPECT_GT(bar.maximum(), bar.minimum()) << "the description fits the grid";
            expectGridAtItsLeftEdge(view, 0);
            expectRangeBoxNames(view, text, view.Grid->item(0, 0)->text());
            // A click on another pin's description, and the keys down to
            // the next, leave the names in view too.
            QTableWidget& grid = *view.Grid;
            // The description column reaches beyond the visible part of the grid, so the middle of
            // the whole cell may lie outside it. Cutting the cell down to the viewport gives a
            // point that can be clicked.
            const QRect cell = grid.visualRect(grid.model()->index(1, 1)).intersected(grid.viewport()->rect());
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
            expectGridAtItsLeftEdge(view, 1);
            // The click may have opened a line edit in the cell. The key goes to it if it is there
            // and otherwise to the grid, as it would from the keyboard.
            QTest::keyClick(grid.viewport()->findChild<QLineEdit*>() ? static_cast<QWidget*>(grid.viewport()->findChild<QLineEdit*>())
                                                                      : &grid,
                            Qt::Key_Down);
            expectGridAtItsLeftEdge(view, 2);
            // Scrolled sideways by the user, the grid stays there for a
            // click on a long description, and shows a short one.
            QScrollBar& sideways = *grid.horizontalScrollBar();
            sideways.setValue(sideways.maximum());
            // Worked out only after scrolling, because the cell's place in the viewport has moved
            // with the bar.
            const QRect longCell = grid.visualRect(grid.model()->index(0, 1)).intersected(grid.viewport()->rect());
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, longCell.center());
            EXPECT_EQ(grid.currentRow(), 0);
            // The cell clicked is already in view as far as it fits, so the user's scroll position
            // has to stay.
            EXPECT_EQ(sideways.value(), sideways.maximum());
            // Puts the bar at its right end again, so that the next check does not depend on where
            // the click left it. The key then leads to row 1, whose short description brings the
            // grid back to its left edge.
            sideways.setValue(sideways.maximum());
            QTest::keyClick(grid.viewport()->findChild<QLineEdit*>() ? static_cast<QWidget*>(grid.viewport()->findChild<QLineEdit*>())
                                                                      : &grid,
                            Qt::Key_Down);
            expectGridAtItsLeftEdge(view, 1);
            return false;
        });
        EXPECT_EQ(shown, 1);
    }
}
