/*
 * Drives the pins-and-ports editor with the calls a user's clicks would make and reads back its
 * cells, captions and the pins behind them. The fixture hands an editor of its own the ports of a
 * test interface with three outputs and two inputs, while the settings tests go through the editor
 * shared by the process. Dialogs never wait for a user: installed presenters answer them through
 * callbacks, which may change the answer while the dialog is being shown. Typed descriptions stay
 * in the grid until a later click stores them, so the order of edits and clicks matters
 * throughout.
 */
#include "hardware/framework/PinEdit.h"

#include "core/Globals.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/IOInterface.h"

#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

// Answers the pins-and-ports dialog after doing what `use` does with the
// editor, as a user would.
class ScriptedPinPorts final : public PinPortPresenter {
public:
    // May stay empty; the dialog is then answered with `result` and the editor left as it was.
    std::function<void(TPinEdit&)> use;
    int result = mrOk;
    QStringList captions;
    // Installing the object for its own lifetime means a test needs just a local variable. The
    // destructor installs nullptr rather than an earlier presenter, so two of these must not be
    // nested.
    ScriptedPinPorts() { Install(this); }
    ~ScriptedPinPorts() override { Install(nullptr); }
    int ShowPinPorts(const QString& caption) override
    {
        captions << caption;
        // The editor hears that it is on screen before the script touches it, in the order a real
        // window would give.
        ThePinEdit().DialogShown();
        if (use)
            use(ThePinEdit());
        return result;
    }
};

class PinEditTest : public ::testing::Test {
protected:
    void SetUp() override { edit.SetPortliste(iface.SubPorts); }
    TPin& out(int i) { return iface.Out->Pin(i); }
    TPin& in(int i) { return iface.In->Pin(i); }

    // Declared before the editor and therefore destroyed after it: the editor's current pin points
    // into this interface.
    TTestInterface iface{3, 2};
    TPinEdit edit;
};

} // namespace

TEST_F(PinEditTest, ListsThePortsAndShowsTheFirstPortsFirstPin)
{
    EXPECT_EQ(edit.PortNames(), (QStringList{QStringLiteral("Test outputs"), QStringLiteral("Test inputs")}));
    EXPECT_EQ(edit.PortIndex(), 0);
    // One header row plus a row for each of the three outputs, so grid row r shows pin r - 1.
    // Cell(0, 2) below is pin 1, "O1".
    EXPECT_EQ(edit.RowCount(), 4);
    EXPECT_TRUE(edit.GridEnabled());
    EXPECT_EQ(edit.Cell(0, 0), QStringLiteral("Anschluss"));
    EXPECT_EQ(edit.Cell(1, 0), QStringLiteral("Beschreibung"));
    EXPECT_EQ(edit.Cell(0, 2), QStringLiteral("O1"));
    EXPECT_EQ(edit.Cell(1, 2), QStringLiteral("Output 1"));
    // SelectedRow counts the header and CurrentRow does not, so the first pin is row 1 in one and
    // 0 in the other.
    EXPECT_EQ(edit.SelectedRow(), 1);
    EXPECT_EQ(edit.CurrentRow(), 0);
    EXPECT_EQ(edit.CurrentPin(), &out(0));
    EXPECT_TRUE(edit.RangeBoxVisible());
    EXPECT_EQ(edit.RangeBoxCaption(), QStringLiteral("Output 0 [O0]"));
    EXPECT_TRUE(edit.ConfigureEnabled());

    edit.PortClick(1);
    EXPECT_EQ(edit.PortIndex(), 1);
    EXPECT_EQ(edit.RowCount(), 3);
    EXPECT_EQ(edit.Cell(0, 1), QStringLiteral("A"));
    EXPECT_EQ(edit.CurrentPin(), &in(0));
    // The input pins of the test interface are not scalable.
    EXPECT_FALSE(edit.ConfigureEnabled());
    EXPECT_EQ(edit.RangeText(), QString());

    // The first element spells out its type, which fixes the type of the list; the others are
    // plain braces converted to it.
    for (const auto& [language, connection, comment] :
         {std::tuple{0, "Anschluss", "Beschreibung"}, {1, "Connection", "Comment"}, {2, "Connexion", "Commentaire"}}) {
        ScopedLanguage scoped{std::uint8_t(language)};
        EXPECT_EQ(TPinEdit::HeaderText(0), QString::fromUtf8(connection));
        EXPECT_EQ(TPinEdit::HeaderText(1), QString::fromUtf8(comment));
    }
}

TEST_F(PinEditTest, TypedDescriptionsReachThePinsOnTheNextClick)
{
    // Grid row 2 is pin 1, the same shift by the header row as in the clicks.
    edit.EditDescription(2, QStringLiteral("Motor"));
    EXPECT_EQ(out(1).Description, QStringLiteral("Output 1"));  // still in the grid
    edit.GridClick(2);
    EXPECT_EQ(out(1).Description, QStringLiteral("Motor"));
    EXPECT_EQ(edit.CurrentPin(), &out(1));
    EXPECT_EQ(edit.RangeBoxCaption(), QStringLiteral("Motor [O1]"));

    // The port list stores too, then shows the other port.
    edit.EditDescription(3, QStringLiteral("Pumpe"));
    edit.PortClick(1);
    EXPECT_EQ(out(2).Description, QStringLiteral("Pumpe"));

    // The stored text is what the pin's record holds.
    ByteStream stream;
    StreamWriter writer(stream);
    out(1).WriteToStream(writer);
    // Looks for the description and the '^' behind it and leaves the rest of the record open.
    EXPECT_TRUE(stream.data().contains("Motor^")) << stream.data().toStdString();
}

TEST_F(PinEditTest, APortWithoutPinsShowsNoPin)
{
    TIOPort empty;
    empty.Name = QStringLiteral("leer");
    int pinChanges = 0;
    edit.OnPinChange = [&] { ++pinChanges; };
    // The port without pins comes first on purpose: the editor has to stay on it and not move on
    // to the outputs, which do have pins.
    edit.SetPortliste(std::vector<TIOPort*>{&empty, iface.Out});
    // The handler was set before the list, so the one call counted here comes from SetPortliste
    // itself, although there is no pin to show.
    EXPECT_EQ(pinChanges, 1);
    EXPECT_FALSE(edit.GridEnabled());
    EXPECT_EQ(edit.RowCount(), 1);
    EXPECT_EQ(edit.CurrentRow(), -1);
    EXPECT_FALSE(edit.RangeBoxVisible());
    EXPECT_EQ(edit.RangeBoxCaption(), QString());
    EXPECT_FALSE(edit.ConfigureEnabled());
    edit.GridClick(1);  // no such row
    EXPECT_EQ(edit.CurrentPin(), nullptr);
}

TEST(PinEditTexts, RangeLabelGivesTheRangeAndTheDirection)
{
    // The language picks the word for the direction and the locale the decimal sign, so both vary.
    // 0.5 and 2.5 are exact in binary and print without rounding digits. A pin that is not
    // scalable gives an empty label.
    struct Case {
        bool scalable, output;
        Extended min, max;
        int language;
        const char* locale;
        const char* expected;
    } cases[] = {
        {true, false, 0, 10, 0, "C", "0 ... 10 (Eingang)"},
        {true, true, -5, 5, 0, "C", "-5 ... 5 (Ausgang)"},
        {true, false, 0, 10, 1, "C", "0 ... 10 (input)"},
        {true, true, 0, 10, 1, "C", "0 ... 10 (output)"},
        {true, false, 0, 10, 2, "C", "0 ... 10 (Entrée)"},
        {true, true, 0, 10, 2, "C", "0 ... 10 (Sortie)"},
        {true, false, 0.5L, 2.5L, 0, "de_DE", "0,5 ... 2,5 (Eingang)"},
        {true, false, 0.5L, 2.5L, 1, "en_US", "0.5 ... 2.5 (input)"},
        {false, false, 0, 10, 0, "C", ""},
    };
    // The desktop locale is shared by the process. The loop uses EXPECT, which does not leave the
    // test, so the restore after it is reached even when a case fails.
    const QLocale savedDesktop = DesktopLocale();
    for (const Case& c : cases) {
        ScopedLanguage language{std::uint8_t(c.language)};
        SetDesktopLocale(QLocale(QString::fromLatin1(c.locale)));
        TPin pin;
        pin.Scalable = c.scalable;
        pin.IsOutput = c.output;
        pin.Min = c.min;
        pin.Max = c.max;
        EXPECT_EQ(TPinEdit::RangeLabel(pin), QString::fromUtf8(c.expected)) << c.expected;
    }
    SetDesktopLocale(savedDesktop);
    for (const auto& [language, caption] :
         {std::pair{0, "&Konfigurieren..."}, {1, "&Configuration..."}, {2, "&Configuration..."}}) {
        ScopedLanguage scoped{std::uint8_t(language)};
        EXPECT_EQ(TPinEdit::ButtonCaption(), QString::fromLatin1(caption));
    }
}

TEST_F(PinEditTest, TheRangeDialogTakesNumbersAndRefusesOtherTexts)
{
    // Both numbers are taken or neither: with "2" and "x" the minimum stays 0 although 2 is valid.
    // Comma and point both serve as the decimal sign. In `refused`, nullptr means no message,
    // while "" means a message that names an empty text.
    struct Case {
        const char *low, *high;
        int result;
        Extended min, max;
        const char* refused;  // the text a message names; then the dialog is cancelled
    } cases[] = {
        {"1", "20", mrOk, 1, 20, nullptr},
        {"-2,5", "2.5", mrOk, -2.5L, 2.5L, nullptr},
        {"abc", "10", mrOk, 0, 10, "abc"},
        {"2", "x", mrOk, 0, 10, "x"},
        {"", "10", mrOk, 0, 10, ""},
        {"1", "20", mrCancel, 0, 10, nullptr},
    };
    RecordingMessages messages;
    ScriptedPresenter presenter;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " / " + c.high);
        messages.clear();
        // Accepted cases change the pin, so each case starts again from 0 to 10.
        out(0).Min = 0;
        out(0).Max = 10;
        edit.GridClick(1);
        int pinChanges = 0;
        // Set after the click on the row, so that the count covers ConfigureClick alone.
        edit.OnPinChange = [&] { ++pinChanges; };
        presenter.result = c.result;
        int shown = 0;
        presenter.edit = [&](TDefault_Dlg& d) {
            EXPECT_FALSE(d.PinButtonVisible);
            TProp* range = d.PropScrollbox.FindRow(QStringLiteral("Bereich [min/max]"));
            // ASSERT leaves this lambda only, not the test; the checks after ConfigureClick still
            // run.
            ASSERT_NE(range, nullptr);
            // A second showing follows a refusal. It must still hold the texts as typed, and it is
            // cancelled because another OK would have the same text refused again.
            if (++shown == 2) {
                EXPECT_EQ(range->Pending, (QStringList{QString::fromLatin1(c.low), QString::fromLatin1(c.high)}));
                presenter.result = mrCancel;
                return;
            }
            EXPECT_EQ(range->Pending, (QStringList{QStringLiteral("0"), QStringLiteral("10")}));
            range->Pending = QStringList{QString::fromLatin1(c.low), QString::fromLatin1(c.high)};
        };
        edit.ConfigureClick();
        EXPECT_EQ(shown, c.refused ? 2 : 1);
        EXPECT_EQ(messages.texts(), c.refused ? QStringList{RefusalMessage(TextRule::Number, c.refused)}
                                              : QStringList());
        EXPECT_EQ(presenter.caption, QStringLiteral("Output 0"));
        EXPECT_EQ(presenter.help, 0);
        EXPECT_EQ(out(0).Min, c.min);
        EXPECT_EQ(out(0).Max, c.max);
        EXPECT_EQ(pinChanges, 1);  // the pin is shown again
        // The handler refers to a counter that ends with this pass of the loop, so it is removed
        // first.
        edit.OnPinChange = nullptr;
    }
}

TEST_F(PinEditTest, OnConfigurePinReplacesTheRangeDialogAndFreeingAnyDialogDropsTheEvents)
{
    ScriptedPresenter presenter;
    TPinEdit& global = ThePinEdit();
    global.SetPortliste(iface.SubPorts);
    std::vector<std::string> calls;
    global.OnConfigurePin = [&] { calls.push_back("configure"); };
    global.OnPinChange = [&] { calls.push_back("change"); };
    global.ConfigureClick();
    // The editor reports the pin change after the driver's own dialog has returned, so the display
    // can pick up what that dialog changed.
    EXPECT_EQ(calls, (std::vector<std::string>{"configure", "change"}));
    EXPECT_TRUE(presenter.rows.isEmpty());  // no range dialog

    // A driver's own per-pin dialog, freed afterwards.
    { TDefault_Dlg perPin; }
    EXPECT_FALSE(global.OnConfigurePin);
    EXPECT_FALSE(global.OnPinChange);
    // An editor of a driver's own keeps its events.
    edit.OnPinChange = [] {};
    { TDefault_Dlg other; }
    EXPECT_TRUE(edit.OnPinChange);
    // The shared editor outlives this test's interface, whose ports it was given.
    global.Detach();
}

TEST_F(PinEditTest, CancellingTheSettingsAfterARangeEditRestoresTheRange)
{
    ScriptedPresenter dialogs;
    ScriptedPinPorts pinPorts;
    // Works on output 1, which is grid row 2. The closing click on row 1 is the one that carries
    // the typed description to the pin.
    pinPorts.use = [&](TPinEdit& e) {
        e.GridClick(2);
        e.EditDescription(2, QStringLiteral("Ventil"));
        e.ConfigureClick();  // the range dialog answers OK with 1 .. 20
        e.GridClick(1);
        EXPECT_EQ(out(1).Min, 1);
        EXPECT_EQ(out(1).Max, 20);
        EXPECT_EQ(out(1).Description, QStringLiteral("Ventil"));
    };
    // Cancel has to come first: OK leaves 1 to 20 and "Ventil" in the pin, and a later cancel
    // would return to those instead of 0 to 10.
    for (int answer : {mrCancel, mrOk}) {
        SCOPED_TRACE(answer);
        iface.getKonfigData();
        auto settings = iface.CreateDialog();
        iface.Dialog = settings.get();
        dialogs.edit = [&](TDefault_Dlg& d) {
            // One callback serves both dialogs and tells them apart by address. The pin button
            // opens the range dialog inside this call, so the result is OK for that inner dialog
            // and is then set to the answer for the settings.
            if (&d == settings.get()) {
                dialogs.result = mrOk;  // the range dialog
                d.OnPinButton(d);
                dialogs.result = answer;
            } else {
                d.PropScrollbox.FindRow(QStringLiteral("Bereich [min/max]"))->Pending =
                    QStringList{QStringLiteral("1"), QStringLiteral("20")};
            }
        };
        iface.Configure();
        if (answer == mrOk)
            iface.setKonfigData();
        iface.Dialog = nullptr;
        EXPECT_EQ(pinPorts.captions.back(), QStringLiteral("Test interface"));
        // After a cancel the test makes no call to restore anything, so the old range and
        // description must be back by the time Configure returns.
        const bool kept = answer == mrOk;
        EXPECT_EQ(out(1).Min, kept ? 1 : 0);
        EXPECT_EQ(out(1).Max, kept ? 20 : 10);
        EXPECT_EQ(out(1).Description, kept ? QStringLiteral("Ventil") : QStringLiteral("Output 1"));
    }
}
