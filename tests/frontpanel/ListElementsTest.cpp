// The selection list and the set list: hotkeys, the operator's choice,
// streams, state, dialogs, and the set list's files and loads through the
// front panel window.

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/lists/FP_Setliste.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/AdjustorTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"
#include "core/PanelWindow.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kFive = {"null", "eins", "zwei", "drei", "vier"};

void press(TPanelElement& e, int action)
{
    e.Hotkeys[0]->Key = 'K';
    e.Hotkeys[0]->Action = action;
    e.HandleKeyDown('K', 0);
    e.HandleKeyUp('K', 0);
}

// ---------------------------------------------------------------- selection list

TEST(Auswahlliste, HotkeysMoveTheSelection)
{
    using namespace listen;
    struct Case {
        const char* what;
        int entries, from, action, to;
    } cases[] = {
        {"MIN", 5, 3, Min, 0},        {"MAX", 5, 1, Max, 4},         {"RST", 5, 4, Reset, 2},
        {"INC", 5, 1, Inc, 2},        {"INC past the end", 5, 4, Inc, -1}, {"INC from none", 5, -1, Inc, 0},
        {"DEC", 5, 3, Dec, 2},        {"DEC on the first", 5, 0, Dec, 0},  {"MAX on none", 0, -1, Max, -1},
        {"no action", 5, 3, None, 3},
    };
    for (const Case& c : cases) {
        TAuswahlliste list;
        list.SetEntries(kFive.mid(0, c.entries));
        list.DefaultIndex = 2;
        list.Choose(c.from);
        press(list, c.action);
        EXPECT_EQ(list.SelectedIndex(), c.to) << c.what;
        EXPECT_EQ(list.ComboBox->currentIndex(), c.to) << c.what;
    }
}

TEST(Auswahlliste, ConstructionAndReset)
{
    ScopedLanguage english(1);
    TAuswahlliste list;
    EXPECT_EQ(list.width(), 96);
    EXPECT_EQ(list.HintText(), QStringLiteral("Selection"));
    EXPECT_EQ(list.HintergrundFarbe, clBlack);
    EXPECT_EQ(list.ZeichenFarbe(), clLime);
    EXPECT_EQ(list.Hotkeys.size(), 10u);
    EXPECT_EQ(list.HotkeyActions.size(), 6);
    EXPECT_EQ(list.height(), list.ComboBox->height() + 2 * list.BevelExtent()) << "the height follows the box";
    list.SetEntries(kFive);
    list.DefaultIndex = 7;
    list.ResetToDefault();
    EXPECT_EQ(list.SelectedIndex(), -1) << "a default beyond the entries selects none";
    list.DefaultIndex = 3;
    list.ResetToDefault();
    EXPECT_EQ(list.SelectedText(), QStringLiteral("drei"));
}

TEST(Auswahlliste, TheOperatorChoosesWithTheKeyboard)
{
    TAuswahlliste list;
    list.SetEntries(kFive);
    list.Choose(1);
    QTest::keyClick(list.ComboBox, Qt::Key_Down);
    EXPECT_EQ(list.SelectedIndex(), 2);
    EXPECT_EQ(list.SelectedText(), QStringLiteral("zwei"));
}

TEST(Auswahlliste, EditModeShowsSixteenRowsAgain)
{
    TAuswahlliste list;
    list.SetEntries(QStringList(20, QStringLiteral("x")));
    list.ShowAllEntries();
    EXPECT_EQ(list.VisibleEntries(), 20);
    list.setEnabled(false);
    EXPECT_EQ(list.VisibleEntries(), 16);
}

TEST(AuswahllisteStream, RoundTripsByteForByte)
{
    TAuswahlliste source;
    source.SetEntries({"a", "Ä b", ""});
    source.SetZeichenFarbe(clRed);
    source.SetHintergrundFarbe(clNavy);
    source.DefaultIndex = 2;
    source.resize(150, 40);
    const QByteArray bytes = ElementBytes(source);
    for (int version : {40, 255}) {
        TAuswahlliste copy;
        ReadElementBytes(copy, bytes, version);
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.Entries(), source.Entries());
        EXPECT_EQ(copy.SelectedIndex(), 2) << "the default is chosen";
        EXPECT_EQ(copy.width(), 150);
    }
    ExpectEveryCutRaises<TAuswahlliste>(bytes);
    const qsizetype own = BasePartSize(source);
    ExpectBadValues<TAuswahlliste>(bytes, {{"negative count", own + 1, QByteArray("\xff\xff\xff\xff", 4)}});
}

TEST(Auswahlliste, StateKeepsTheIndexAndACheckChangesNothing)
{
    IniFile ini;
    TAuswahlliste list;
    list.SetElementName(QStringLiteral("LI1"));
    list.SetEntries(kFive);
    list.Choose(3);
    list.SaveState(ini, QStringLiteral("MainModul"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainModul.LI1"), QStringLiteral("Value"), -9), 3);
    list.Choose(1);
    EXPECT_TRUE(list.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_FALSE(list.LoadState(ini, QStringLiteral("Other"), true));
    EXPECT_TRUE(list.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(list.SelectedIndex(), 3);
    list.DefaultIndex = 4;
    list.LoadState(ini, QStringLiteral("Other"), false);
    EXPECT_EQ(list.SelectedIndex(), 4) << "absent: the default";
}

TEST(AuswahllisteDialog, RowsAndOkTakesTheEntries)
{
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    TAuswahlliste list;
    list.userEdit = true;
    int changed = 0;
    list.SetSettingsChanged([&changed] { ++changed; });
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending = 1;
        // The memo follows its group header of the same caption.
        const auto& rows = d.PropScrollbox.Rows();
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (rows[i]->Caption == QStringLiteral("Text"))
                rows[i + 1]->Pending = QStringList{"rot", "grün"};
    };
    EXPECT_EQ(list.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18125);
    EXPECT_EQ(presenter.caption, QStringLiteral("Auswahlliste"));
    EXPECT_EQ(presenter.rows.mid(0, 5), (QStringList{"Farbe", "Hintergrund", "Vorgabe", "Text", "Text"}));
    EXPECT_EQ(presenter.rows.back(), QStringLiteral("Zur Laufzeit einstellbar"));
    EXPECT_EQ(list.Entries(), (QStringList{"rot", "grün"}));
    EXPECT_EQ(list.DefaultIndex, 1);
    EXPECT_EQ(changed, 1);

    presenter.result = mrCancel;
    list.BackgroundFollowsPanel = true;
    list.userEdit = false;
    EXPECT_EQ(list.EditProperties(), mrCancel);
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Hintergrund")));
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Zur Laufzeit einstellbar")));
    EXPECT_EQ(list.Entries().size(), 2);
    EXPECT_EQ(changed, 1) << "the component refits only to entries that changed";
}

// ---------------------------------------------------------------- set list

class SetlisteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerFrontPanel(); }
    SetlisteTest()
    {
        Language = 0;
        m_folder = ProjectFolder;
        ProjectFolder = dir.path() + QLatin1Char('/');
        ProjectFileName = dir.path() + QStringLiteral("/demo.prj");
        panel.SetRootDesign(&design);
        SetFrontPanelWindow(&panel);
        sets = &dynamic_cast<TSetliste&>(design.AddElement(QStringLiteral("TSetliste")));
        sets->SetElementName(QStringLiteral("SL1"));
        choice = &dynamic_cast<TAuswahlliste&>(design.AddElement(QStringLiteral("TAuswahlliste")));
        choice->SetElementName(QStringLiteral("LI1"));
        choice->SetEntries(kFive);
    }
    ~SetlisteTest() override
    {
        SetFrontPanelWindow(nullptr);
        ProjectFolder = m_folder;
        ProjectFileName.clear();
    }
    void touch(const QString& name)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A settings file of the panel with the selection list at `index`.
    void saveWith(const QString& name, int index)
    {
        choice->Choose(index);
        ASSERT_TRUE(panel.SaveSettingsFile(dir.filePath(name)));
    }
    void click(int row)
    {
        QListWidget& box = *sets->ListBox;
        const QPoint at = box.visualItemRect(box.item(row)).center();
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at);
    }

    PanelGlobalsGuard globals;
    RecordingMessages messages;
    QTemporaryDir dir;
    TPanelDesign design;
    TFrontplatte panel;
    TSetliste* sets = nullptr;
    TAuswahlliste* choice = nullptr;

private:
    QString m_folder;
};

TEST_F(SetlisteTest, ListsTheSettingsFilesOfTheProjectsFolderInAnyLetterCase)
{
    sets->RefreshFiles();
    EXPECT_TRUE(sets->Names().isEmpty());
    EXPECT_EQ(sets->ListIndex(), -1);
    EXPECT_EQ(sets->ListText(), QString());
    for (const char* name : {"Abend.EST", "morgen.est", "Mittag.Est", "notiz.txt", "EST", "alt.EST.bak"})
        touch(QLatin1String(name));
    sets->RefreshFiles();
    EXPECT_EQ(sets->Names(), (QStringList{"Abend", "Mittag", "morgen"}));
}

TEST_F(SetlisteTest, AClickLoadsTheFileKeepsTheWindowsPlaceAndTheChoice)
{
    saveWith(QStringLiteral("A.EST"), 3);
    saveWith(QStringLiteral("b.est"), 4);
    choice->Choose(1);
    sets->RefreshFiles();
    panel.setGeometry(70, 80, 450, 250);
    panel.SetRunMode(true);
    panel.show();
    QApplication::processEvents();
    const QRect place = panel.geometry();
    click(0);
    EXPECT_EQ(choice->SelectedIndex(), 3);
    EXPECT_EQ(sets->ListIndex(), 0);
    EXPECT_EQ(sets->ListText(), QStringLiteral("A"));
    click(1);
    EXPECT_EQ(choice->SelectedIndex(), 4) << "the file of its own letter case";
    EXPECT_EQ(panel.geometry(), place);
    EXPECT_FALSE(SetListLoading);
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(SetlisteTest, HotkeysChooseAndLoad)
{
    saveWith(QStringLiteral("a.EST"), 0);
    saveWith(QStringLiteral("b.EST"), 1);
    saveWith(QStringLiteral("c.EST"), 2);
    sets->RefreshFiles();
    using namespace listen;
    struct Case {
        const char* what;
        int from, action, to;
    } cases[] = {
        {"MIN", 2, Min, 0}, {"MAX", 0, Max, 2},       {"RST", 2, Reset, 1},     {"INC", 0, Inc, 1},
        {"INC at the end stays", 2, Inc, 2}, {"DEC", 2, Dec, 1}, {"DEC on the first", 0, Dec, 0},
    };
    sets->DefaultIndex = 1;
    for (const Case& c : cases) {
        sets->SetListIndex(c.from);
        choice->Choose(4);
        press(*sets, c.action);
        EXPECT_EQ(sets->ListIndex(), c.to) << c.what;
        EXPECT_EQ(choice->SelectedIndex(), c.to) << c.what << ": loaded, also when unchanged";
    }
}

TEST_F(SetlisteTest, TheLoadedIndexChoosesWithoutLoadingAndLeavingChoosesNone)
{
    saveWith(QStringLiteral("a.EST"), 0);
    saveWith(QStringLiteral("b.EST"), 2);
    sets->RefreshFiles();
    IniFile ini;
    ini.writeInteger(QStringLiteral("MainModul.SL1"), QStringLiteral("Index"), 1);
    choice->Choose(4);
    EXPECT_TRUE(sets->LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(sets->ListIndex(), -1) << "a check changes nothing";
    EXPECT_TRUE(sets->LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(sets->ListIndex(), 1);
    EXPECT_EQ(choice->SelectedIndex(), 4) << "no file was loaded";
    ini.writeInteger(QStringLiteral("MainModul.SL1"), QStringLiteral("Index"), 2);
    sets->LoadState(ini, QStringLiteral("MainModul"), false);
    EXPECT_EQ(sets->ListIndex(), 1) << "an index beyond the files keeps the choice";
    sets->SaveState(ini, QStringLiteral("MainModul"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainModul.SL1"), QStringLiteral("Index"), -9), 1);

    panel.SetRunMode(true);
    panel.show();
    sets->ListBox->setFocus();
    QApplication::processEvents();
    if (!sets->ListBox->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    choice->ComboBox->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(sets->ListIndex(), -1);
}

TEST(SetlisteStream, RoundTripsByteForByteAndTheDialogTakesTheColour)
{
    TSetliste source;
    source.SetTextColour(clYellow);
    source.DefaultIndex = 3;
    source.resize(120, 200);
    const QByteArray bytes = ElementBytes(source);
    TSetliste copy;
    ReadElementBytes(copy, bytes, 40);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.TextColour(), clYellow);
    EXPECT_EQ(copy.size(), QSize(120, 200));
    ExpectEveryCutRaises<TSetliste>(bytes);

    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Text"))->Pending = uint(clRed); };
    EXPECT_EQ(copy.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18140);
    EXPECT_EQ(presenter.rows.mid(0, 3), (QStringList{"Text", "Hintergrund", "Hotkeys"}));
    EXPECT_EQ(copy.TextColour(), clRed);
}

} // namespace
