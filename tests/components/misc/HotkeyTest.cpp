// The hotkey components: receivers follow the keys the front panel window
// passes to the receiver list, a sender presses and releases its key in the
// window, stream and dialog. The panel here does what the front panel
// window does with a key in run mode after its elements' hotkeys, and
// nothing in edit mode.

#include "components/misc/HotkeyComponents.h"
#include "core/HotkeyReceivers.h"
#include "core/ProjectHeader.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"
#include "core/PanelWindow.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class KeyPanel final : public TFrontPanelWindow {
public:
    KeyPanel() { SetFrontPanelWindow(this); }
    ~KeyPanel() override { SetFrontPanelWindow(nullptr); }
    QWidget* Window() override { return &window; }
    void SetRootDesign(TDesign*) override {}
    TDesign* RootDesign() override { return nullptr; }
    TDesign* ShownDesign() override { return nullptr; }
    int PageCount() const override { return 1; }
    int ShownPage() const override { return 0; }
    void ActivatePage(int) override {}
    void CheckPages() override {}
    void KeyDown(int key, Qt::KeyboardModifiers modifiers) override
    {
        if (running)
            HotkeyReceiversDown(HotkeyKeyFromQtKey(key, modifiers), HotkeyShiftMask(modifiers));
    }
    void KeyUp(int key, Qt::KeyboardModifiers modifiers) override
    {
        if (running)
            HotkeyReceiversUp(HotkeyKeyFromQtKey(key, modifiers), HotkeyShiftMask(modifiers));
    }
    void GridSettingsChanged() override {}
    void SetupBtnClick() override {}
    void PrintBtnClick() override {}
    void CopyBtnClick() override {}
    void Lschen1Click() override {}
    void AddPageWithSelection() override {}
    TPanelWindowRecord ProjectRecord() override { return {}; }
    void ApplyProjectRecord(const TPanelWindowRecord&) override {}
    void ShowDesign(TDesign*) override {}
    void ClearPanels() override {}
    void SetRunMode(bool on) override { running = on; }
    bool AutoSave() const override { return false; }
    void SaveDefaultSettings(IniFile&) override {}
    void LoadDefaultSettings(IniFile&) override {}

    QWidget window;
    bool running = true;
};

bool high(const TIOBauteil& c)
{
    return c.Output(0).Value >= kThreshold;
}

void setKey(THotkey& h, char key, bool ctrl = false)
{
    h.Key = std::uint16_t(key);
    h.Ctrl = ctrl;
}

TEST(Hotkeys, ReceiversFollowTheirKeyWhateverModifiersAreReleasedFirst)
{
    KeyPanel panel;
    const int before = HotkeyReceiverCount();
    TBTHotkey_Empfangen a, b, none;
    EXPECT_EQ(HotkeyReceiverCount(), before + 3);
    setKey(a.Hotkey(), 'A', true);
    setKey(b.Hotkey(), 'A', true);
    none.SetOutputBool(0, false);

    panel.KeyDown(Qt::Key_A, Qt::NoModifier);  // without Ctrl: not this key
    EXPECT_FALSE(high(a));
    panel.KeyDown(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(high(a));
    EXPECT_TRUE(high(b));
    EXPECT_FALSE(high(none));
    // Ctrl released first, then A.
    panel.KeyUp(Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(high(a));
    EXPECT_FALSE(high(b));
    // Space and the other keys never reach a receiver without a key.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_0), int(Qt::Key_Z)})
        panel.KeyDown(key, Qt::NoModifier);
    EXPECT_FALSE(high(none));
    {
        TBTHotkey_Empfangen gone;
        EXPECT_EQ(HotkeyReceiverCount(), before + 4);
    }
    EXPECT_EQ(HotkeyReceiverCount(), before + 3);
}

TEST(Hotkeys, ASenderHoldsItsKeyWhileItsInputIsLowInRunModeOnly)
{
    KeyPanel panel;
    TBTHotkey_Empfangen receiver;
    receiver.SetOutputBool(0, false);
    setKey(receiver.Hotkey(), 'Q', true);
    TBTHotkey_Senden sender;
    setKey(sender.Hotkey(), 'Q', true);
    ComponentBench bench(sender);
    bench.Start();
    bench.SetInputBool(0, false);  // the last level starts low: no edge
    bench.Step();
    EXPECT_FALSE(high(receiver));
    bench.SetInputBool(0, true);
    bench.Step();
    EXPECT_FALSE(high(receiver));
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_TRUE(high(receiver));
    bench.SetInputBool(0, true);
    bench.Step();
    EXPECT_FALSE(high(receiver));

    // In edit mode the sent key reaches no receiver.
    panel.running = false;
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_FALSE(high(receiver));
}

TEST(Hotkeys, StreamAndDialog)
{
    TBTHotkey_Senden sender;
    setKey(sender.Hotkey(), '7', true);
    sender.Hotkey().Shift = true;
    TBTHotkey_Senden back;
    EXPECT_EQ(ComponentBench::Read(back, ComponentBench::Write(sender), kCurrentFileVersion), 0);
    EXPECT_EQ(back.Hotkey().Key, '7');
    EXPECT_TRUE(back.Hotkey().Shift && back.Hotkey().Ctrl && !back.Hotkey().Alt);

    TBTHotkey_Empfangen receiver;
    ScriptedPresenter presenter;
    EXPECT_EQ(receiver.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, S("Hotkey empfangen"));
    EXPECT_EQ(presenter.rows, (QStringList{S("Hotkey"), S("Optionen"), S("Name"), S("Zur Laufzeit einstellbar")}));
    EXPECT_EQ(receiver.TypePrefix(), S("HKR"));
    EXPECT_EQ(sender.Input(0).Name(), S("|SND"));
}

} // namespace
