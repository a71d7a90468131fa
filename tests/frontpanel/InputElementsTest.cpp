// The input elements: the hex selector (stepping and wrapping by buttons,
// wheel, keys and hotkeys), the numeric and text inputs (typing, take-over
// by Enter, the button and leaving the field, hotkeys), the keyboard field
// (codes and the held key), their streams, states and dialogs.

#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/inputs/FP_HexInput.h"
#include "frontpanel/elements/inputs/FP_Tastatur.h"
#include "frontpanel/FrontPanel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/AdjustorTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

// ---------------------------------------------------------------- hex selector

TEST(HexInput, StepsWrapAroundTheRange)
{
    enum Input { Plus, Minus, WheelUp, WheelDown, PageUp, PageDown, End, Home };
    // One row is one input on a fresh selector. Wrapping goes to the other end of the range and is
    // no modulo: decimal 15 plus one gives 0, not 16 % 10 = 6.
    struct Case {
        const char* what;
        bool decimal;
        int start;
        Input input;
        int stand;
        char shown;
    } cases[] = {
        {"+ at 15", false, 15, Plus, 0, '0'},        {"- at 0", false, 0, Minus, 15, 'F'},
        {"+ at 9 decimal", true, 9, Plus, 0, '0'},   {"- at 0 decimal", true, 0, Minus, 9, '9'},
        {"+ at 9", false, 9, Plus, 10, 'A'},         {"wheel up", false, 3, WheelUp, 4, '4'},
        {"wheel down", false, 3, WheelDown, 2, '2'}, {"Page Up", false, 3, PageUp, 4, '4'},
        {"Page Down", false, 3, PageDown, 2, '2'},   {"End", false, 3, End, 15, 'F'},
        {"End decimal", true, 3, End, 9, '9'},       {"Home", false, 12, Home, 0, '0'},
        {"+ beyond the decimal range", true, 15, Plus, 0, '0'},
    };
    for (const Case& c : cases) {
        THexInput hex;
        // The range is set before the value, so a case such as decimal with start 15 meets
        // SetStand with the decimal range already in force.
        hex.Dezimal = c.decimal;
        hex.SetStand(c.start);
        switch (c.input) {
        case Plus: QTest::mouseClick(hex.PlusButton(), Qt::LeftButton); break;
        case Minus: QTest::mouseClick(hex.MinusButton(), Qt::LeftButton); break;
        case WheelUp: SendWheel(hex, 1); break;
        case WheelDown: SendWheel(hex, -1); break;
        case PageUp: SendKey(hex, Qt::Key_PageUp); break;
        case PageDown: SendKey(hex, Qt::Key_PageDown); break;
        case End: SendKey(hex, Qt::Key_End); break;
        case Home: SendKey(hex, Qt::Key_Home); break;
        }
        // Value and character are checked apart, since the value 10 has to appear as "A".
        EXPECT_EQ(hex.Stand(), c.stand) << c.what;
        EXPECT_EQ(hex.ShownChar(), QLatin1Char(c.shown)) << c.what;
    }
}

TEST(HexInput, HotkeysSetStepAndResetWithoutChangingThePreset)
{
    // All cases start at 5 in the decimal range, so Max gives 9 and not 15, and None must leave
    // the 5.
    struct Case {
        int action, stand;
    } cases[] = {{THexInput::Min, 0}, {THexInput::Max, 9}, {THexInput::Reset, 12}, {THexInput::Inc, 6},
                 {THexInput::Dec, 4}, {THexInput::None, 5}};
    for (const Case& c : cases) {
        THexInput hex;
        hex.Dezimal = true;
        hex.Vorgabe = 12;  // beyond the decimal range: set as it stands
        hex.SetStand(5);
        // A slot in the middle is used, so handling only the first hotkey would not pass.
        hex.Hotkeys[3]->Key = 'H';
        hex.Hotkeys[3]->Action = c.action;
        hex.HandleKeyDown('H', 0);
        EXPECT_EQ(hex.Stand(), c.stand) << c.action;
        // The preset 12 is kept unclamped and shown as its hex digit even though the range is
        // decimal.
        if (c.action == THexInput::Reset) {
            EXPECT_EQ(hex.ShownChar(), QLatin1Char('C'));
        }
    }
}

TEST(HexInput, DefaultsAndButtonLayout)
{
    THexInput hex;
    EXPECT_EQ(hex.size(), QSize(27, 41));
    EXPECT_EQ(hex.Hotkeys.size(), 10u);
    EXPECT_EQ(hex.HotkeyActions.size(), 6);
    EXPECT_EQ(hex.ZeichenFarbe(), clLime);
    EXPECT_EQ(hex.HintergrundFarbe, clBlack);
    // (27 - 2) div 2 - 1 = 11 wide, side by side at the bottom.
    EXPECT_EQ(hex.MinusButton()->geometry(), QRect(2, 29, 11, 11));
    // Minus covers x = 2 to 12, one pixel stays free, and plus starts at 2 + 11 + 1 = 14. Both end
    // one pixel above the bottom edge, 29 + 11 = 40 of 41.
    EXPECT_EQ(hex.PlusButton()->geometry(), QRect(14, 29, 11, 11));
    hex.show();  // a hidden widget's resize event waits for the show
    hex.resize(60, 30);
    // The smaller of the button width (58 div 2 - 1) and the inner height.
    EXPECT_EQ(hex.PlusButton()->height(), 28);
    // Now the height decides: 20 - 2 = 18 is less than 58 div 2 - 1 = 28.
    hex.resize(60, 20);
    EXPECT_EQ(hex.PlusButton()->height(), 18);
}

TEST(HexInput, StreamRoundTripsAndDamageRaises)
{
    THexInput source;
    source.SetZeichenFarbe(clRed);
    source.HintergrundFarbe = clNavy;
    source.Vorgabe = 7;
    source.Dezimal = true;
    source.resize(40, 60);
    const QByteArray bytes = ElementBytes(source);
    // The copy starts with the defaults. Writing it again and comparing bytes shows that the
    // fields set above were both read and written back.
    THexInput copy;
    ReadElementBytes(copy, bytes, 40);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.Stand(), 7) << "a read element starts at its preset";
    EXPECT_TRUE(copy.Dezimal);
    ExpectEveryCutRaises<THexInput>(bytes);
    // The preset lies 8 bytes behind the base part. The bad values are an Int8 marker and a byte,
    // just outside 0 to 15 on either side: 0x10 is 16, 0xff is -1.
    const qsizetype presetAt = BasePartSize(source) + 8;
    ExpectBadValues<THexInput>(bytes, {{"preset 16", presetAt, QByteArray("\x02\x10", 2)},
                                       {"preset -1", presetAt, QByteArray("\x02\xff", 2)}});
}

TEST(HexInput, StateKeepsTheValueAndACheckChangesNothing)
{
    IniFile ini;
    THexInput hex;
    hex.SetElementName(QStringLiteral("HI1"));
    hex.SetStand(11);
    hex.SaveState(ini, QStringLiteral("MainModul"));
    // The section name is the module name, a dot and the element name, so an element finds its
    // state only under the same name.
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainModul.HI1"), QStringLiteral("Value"), -1), 11);
    hex.SetStand(2);
    // With true as the last argument LoadState only reports whether the state is there; the 2 set
    // just before must survive although 11 is stored.
    EXPECT_TRUE(hex.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(hex.Stand(), 2);
    EXPECT_FALSE(hex.LoadState(ini, QStringLiteral("Other"), true));
    EXPECT_TRUE(hex.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(hex.Stand(), 11);
    // The preset is made different from the current 11, so falling back to it can be told from
    // leaving the value alone.
    hex.Vorgabe = 4;
    hex.LoadState(ini, QStringLiteral("Other"), false);
    EXPECT_EQ(hex.Stand(), 4) << "missing: the preset";
}

TEST(HexInput, DialogSetsRangeAndPreset)
{
    // Rows are found and compared by their German captions, so the language has to be set before a
    // dialog is built.
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    // Stands in for the user: it runs on the dialog and fills in pending values, which reach the
    // element when the dialog ends with OK.
    presenter.edit = [](TDefault_Dlg& d) {
        // Choice 0 is the decimal range, as the check of Dezimal below shows.
        d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Pending = 0;
        d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending = 9;
    };
    THexInput hex;
    // This brings in the last row, "Zur Laufzeit einstellbar"; the entry field dialogs further
    // down leave userEdit alone and must not show it.
    hex.userEdit = true;
    EXPECT_EQ(hex.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18120);
    EXPECT_EQ(presenter.caption, QStringLiteral("Einsteller (HEX)"));
    EXPECT_EQ(presenter.rows.mid(0, 5), (QStringList{"Farbe", "Hintergrund", "Bereich", "Vorgabe", "Hotkeys"}));
    EXPECT_EQ(presenter.rows.count(QStringLiteral("Hotkey 10")), 1);
    EXPECT_EQ(presenter.rows.last(), QStringLiteral("Zur Laufzeit einstellbar"));
    EXPECT_TRUE(hex.Dezimal);
    EXPECT_EQ(hex.Vorgabe, 9);
    presenter.result = mrCancel;
    hex.EditProperties();
    EXPECT_TRUE(hex.Dezimal) << "a cancelled dialog keeps the range";
}

// ---------------------------------------------------------------- entry fields

TEST(NumEingabe, TypingAndEnterTakeTheNumberOver)
{
    TNumEingabe num;
    // Counts take-overs, not keystrokes: three typed characters and Return make one report.
    int reports = 0;
    num.SetOnSetWert([&] { ++reports; });
    QTest::keyClicks(num.Feld(), QStringLiteral("3,5"));
    num.grab();  // a paint hands the background on
    EXPECT_EQ(num.Feld()->palette().color(QPalette::Base), QColor(Qt::white)) << "typing stands out";
    QTest::keyClick(num.Feld(), Qt::Key_Return);
    // The comma is accepted as the decimal sign; the field then shows the number with a point and
    // a leading blank.
    EXPECT_EQ(num.EingabeWert(), 3.5);
    EXPECT_EQ(num.FieldText(), QStringLiteral(" 3.5"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(num.Feld()->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(num.Feld()->palette().color(QPalette::Text), QColor(0, 255, 255));
    // Typing after a take-over replaces the text.
    QTest::keyClicks(num.Feld(), QStringLiteral("7"));
    EXPECT_EQ(num.FieldText(), QStringLiteral("7"));
    // Only the first key after a take-over replaces the text. The next one appends, so 7 and 2
    // make 72.
    QTest::keyClicks(num.Feld(), QStringLiteral("2"));
    EXPECT_EQ(num.FieldText(), QStringLiteral("72"));
    QTest::mouseClick(num.EnterButton(), Qt::LeftButton);
    EXPECT_EQ(num.EingabeWert(), 72);
    EXPECT_EQ(reports, 2);
    // Not a number: whatever TextToFloat makes of it, shown reformatted.
    QTest::keyClicks(num.Feld(), QStringLiteral("abc"));
    QTest::keyClick(num.Feld(), Qt::Key_Enter);
    EXPECT_EQ(num.EingabeWert(), 0);
    EXPECT_EQ(num.FieldText(), QStringLiteral(" 0"));
}

TEST(NumEingabe, LeavingTheFieldTakesOverButTheWindowLosingFocusDoesNot)
{
    struct Case {
        Qt::FocusReason reason;
        bool takes;
    } cases[] = {{Qt::TabFocusReason, true},
                 {Qt::BacktabFocusReason, true},
                 {Qt::MouseFocusReason, true},
                 {Qt::ActiveWindowFocusReason, false},
                 {Qt::PopupFocusReason, false}};
    for (const Case& c : cases) {
        TNumEingabe num;
        QTest::keyClicks(num.Feld(), QStringLiteral("4"));
        // The event is sent straight to the field with a chosen reason, so the test needs no real
        // window focus.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(num.Feld(), &out);
        // Without a take-over the value stays at its initial 0, although the field holds the typed
        // 4.
        EXPECT_EQ(num.EingabeWert(), c.takes ? 4 : 0) << c.reason;
    }
}

TEST(NumEingabe, TabAfterATakeOverKeepsTheValue)
{
    TNumEingabe num;
    QTest::keyClicks(num.Feld(), QStringLiteral("8"));
    QTest::keyClick(num.Feld(), Qt::Key_Return);
    // Neither Tab nor Shift may count as the first key typed after a take-over, or the 8 would be
    // replaced.
    QTest::keyClick(num.Feld(), Qt::Key_Tab);
    QTest::keyClick(num.Feld(), Qt::Key_Shift);
    EXPECT_EQ(num.FieldText(), QStringLiteral(" 8"));
}

TEST(NumEingabe, HotkeysAndResetSetAndReport)
{
    struct Case {
        int action;
        double value;
    } cases[] = {{TNumEingabe::Nul, 0}, {TNumEingabe::Reset, 2.25}, {TNumEingabe::None, 6}};
    for (const Case& c : cases) {
        TNumEingabe num;
        num.Vorgabe = 2.25;
        QTest::keyClicks(num.Feld(), QStringLiteral("6"));
        QTest::keyClick(num.Feld(), Qt::Key_Return);
        // -1 is none of the expected values, so each case proves that the callback ran, None
        // included: it reports the unchanged 6.
        double reported = -1;
        // Connected only after the 6 was taken over, so the report recorded comes from the hotkey.
        num.SetOnSetWert([&] { reported = num.EingabeWert(); });
        num.Hotkeys[4]->Key = 'R';
        num.Hotkeys[4]->Action = c.action;
        num.HandleKeyDown('R', 0);
        EXPECT_EQ(num.EingabeWert(), c.value) << c.action;
        EXPECT_EQ(reported, c.value) << c.action;
    }
    TNumEingabe num;
    num.Vorgabe = -1.5;
    // Resetting without a hotkey sets value and field alike. The leading blank stands before the
    // minus sign too.
    num.ResetToDefault();
    EXPECT_EQ(num.EingabeWert(), -1.5);
    EXPECT_EQ(num.FieldText(), QStringLiteral(" -1.5"));
}

TEST(StrEdit, TextIsTakenOverAsItStandsInCodePage1252)
{
    TFP_Str_Edit edit;
    QStringList reported;
    // Keeps every text in order, so one comparison covers all three take-overs: by Return, by the
    // button and by a direct call.
    edit.SetOnSetWert([&] { reported << edit.EingabeText(); });
    QTest::keyClicks(edit.Feld(), QStringLiteral("Ab 1"));
    QTest::keyClick(edit.Feld(), Qt::Key_Return);
    // Typing continues the text shown.
    QTest::keyClicks(edit.Feld(), QStringLiteral("2"));
    QTest::mouseClick(edit.EnterButton(), Qt::LeftButton);
    // The euro sign exists in code page 1252 and survives. The Chinese character does not and
    // becomes "?" in the value.
    edit.Feld()->setText(QString::fromUtf8("5 \u20ac \u4e2d"));
    edit.TakeValue();
    EXPECT_EQ(reported, (QStringList{"Ab 1", "Ab 12", QString::fromUtf8("5 \u20ac ?")}));
    EXPECT_EQ(edit.FieldText(), QString::fromUtf8("5 \u20ac \u4e2d")) << "the field keeps what was typed";
}

TEST(StrEdit, HotkeysClearAndReset)
{
    // None has to leave "typed" in place; the other two change the value and the visible field
    // together.
    struct Case {
        int action;
        const char* text;
    } cases[] = {{TFP_Str_Edit::Clear, ""}, {TFP_Str_Edit::Reset, "preset"}, {TFP_Str_Edit::None, "typed"}};
    for (const Case& c : cases) {
        TFP_Str_Edit edit;
        edit.Vorgabe = QStringLiteral("preset");
        QTest::keyClicks(edit.Feld(), QStringLiteral("typed"));
        QTest::keyClick(edit.Feld(), Qt::Key_Return);
        edit.Hotkeys[0]->Key = 'C';
        edit.Hotkeys[0]->Action = c.action;
        edit.HandleKeyDown('C', 0);
        EXPECT_EQ(edit.EingabeText(), QString::fromLatin1(c.text));
        EXPECT_EQ(edit.FieldText(), QString::fromLatin1(c.text));
    }
}

TEST(EntryFields, DefaultsAndLayout)
{
    TNumEingabe num;
    TFP_Str_Edit edit;
    EXPECT_EQ(num.size(), QSize(96, 21));
    EXPECT_EQ(edit.size(), QSize(160, 21));
    EXPECT_EQ(num.FieldText(), QStringLiteral(" 0"));
    EXPECT_EQ(edit.FieldText(), QString());
    for (TEntryField* e : {static_cast<TEntryField*>(&num), static_cast<TEntryField*>(&edit)}) {
        // The field leaves 21 pixels of the width to the button and borders: 96 - 21 = 75 for the
        // number, 160 - 21 = 139 for the text. The button starts at width - 19 and is 17 wide,
        // leaving 2 pixels at the right.
        EXPECT_EQ(e->Feld()->size(), QSize(e->width() - 21, 15));
        EXPECT_EQ(e->EnterButton()->geometry(), QRect(e->width() - 19, 2, 17, 17));
        EXPECT_FALSE(e->EnterButton()->icon().isNull());
        EXPECT_EQ(e->Hotkeys.size(), 5u);
    }
    EXPECT_FALSE(TEntryField::ReturnGlyph().pixmap(16, 16).isNull());
}

TEST(EntryFields, StreamsRoundTripAndDamageRaises)
{
    TNumEingabe num;
    num.Vorgabe = 12.75;
    num.SchriftFarbe = clYellow;
    num.HintergrundFarbe = clNavy;
    num.resize(300, 30);  // width an Int16, height an Int8
    const QByteArray numBytes = ElementBytes(num);
    TNumEingabe numCopy;
    ReadElementBytes(numCopy, numBytes, 40);
    EXPECT_EQ(ElementBytes(numCopy), numBytes);
    EXPECT_EQ(numCopy.FieldText(), QStringLiteral(" 12.75"));
    EXPECT_EQ(numCopy.EingabeWert(), 0) << "the value is not stored; the first take-over makes it";
    ExpectEveryCutRaises<TNumEingabe>(numBytes);
    const double nan = std::nan("");
    // The width takes three bytes and the height two, so the preset begins 5 bytes behind the base
    // part; another size above could move it. The bad width is an Int16 marker with 0x7fff, 32767.
    ExpectBadValues<TNumEingabe>(numBytes, {{"preset NaN", BasePartSize(num) + 5,
                                             QByteArray(reinterpret_cast<const char*>(&nan), 8)},
                                            {"width", BasePartSize(num), QByteArray("\x03\xff\x7f", 3)}});

    TFP_Str_Edit edit;
    // The umlaut and the sharp s show that text outside ASCII survives the stream.
    edit.Vorgabe = QString::fromUtf8("Grüße");
    edit.SchriftFarbe = clRed;
    const QByteArray editBytes = ElementBytes(edit);
    TFP_Str_Edit editCopy;
    ReadElementBytes(editCopy, editBytes, 40);
    EXPECT_EQ(ElementBytes(editCopy), editBytes);
    EXPECT_EQ(editCopy.FieldText(), QString::fromUtf8("Grüße"));
    ExpectEveryCutRaises<TFP_Str_Edit>(editBytes);
}

TEST(EntryFields, StateLoadsAndReportsButACheckDoesNeither)
{
    IniFile ini;
    TNumEingabe num;
    TFP_Str_Edit edit;
    num.SetElementName(QStringLiteral("NE1"));
    edit.SetElementName(QStringLiteral("$EDT1"));
    int reports = 0;
    num.SetOnSetWert([&] { ++reports; });
    edit.SetOnSetWert([&] { ++reports; });
    QTest::keyClicks(num.Feld(), QStringLiteral("9.5"));
    // Takes the typed text over directly, without Enter or a change of focus, so that there is a
    // value to save.
    num.TakeValue();
    QTest::keyClicks(edit.Feld(), QStringLiteral("hello"));
    edit.TakeValue();
    num.SaveState(ini, QStringLiteral("M"));
    edit.SaveState(ini, QStringLiteral("M"));
    EXPECT_EQ(ini.readString(QStringLiteral("M.$EDT1"), QStringLiteral("Value")), QStringLiteral("hello"));
    // Both fields go back to their empty presets, so the stored 9.5 and "hello" differ from what
    // the elements hold when they are loaded.
    num.ResetToDefault();
    edit.ResetToDefault();
    // The take-overs above have already been counted; from here only reports made by LoadState
    // matter.
    reports = 0;
    EXPECT_TRUE(num.LoadState(ini, QStringLiteral("M"), true));
    EXPECT_TRUE(edit.LoadState(ini, QStringLiteral("M"), true));
    EXPECT_FALSE(num.LoadState(ini, QStringLiteral("X"), true));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(num.EingabeWert(), 0);
    EXPECT_EQ(edit.EingabeText(), QString());
    // A real load sets value and field and calls each callback once, which makes the 2 expected
    // below.
    EXPECT_TRUE(num.LoadState(ini, QStringLiteral("M"), false));
    EXPECT_TRUE(edit.LoadState(ini, QStringLiteral("M"), false));
    EXPECT_EQ(num.EingabeWert(), 9.5);
    EXPECT_EQ(num.FieldText(), QStringLiteral(" 9.5"));
    EXPECT_EQ(edit.EingabeText(), QStringLiteral("hello"));
    EXPECT_EQ(reports, 2);
    // A section without the key (a new project's first run) gives the
    // presets.
    num.Vorgabe = 2.5;
    edit.Vorgabe = QStringLiteral("preset");
    // The same missing section that made the check return false counts as success here: the
    // presets are set and reported, raising the count from 2 to 4.
    EXPECT_TRUE(num.LoadState(ini, QStringLiteral("X"), false));
    EXPECT_TRUE(edit.LoadState(ini, QStringLiteral("X"), false));
    EXPECT_EQ(num.EingabeWert(), 2.5);
    EXPECT_EQ(edit.EingabeText(), QStringLiteral("preset"));
    EXPECT_EQ(reports, 4);
}

TEST(EntryFields, DialogsEditPresetAndColours)
{
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        // Both dialogs get the same text. The number field converts it to 2.5, while the text
        // field keeps "2,5" as typed.
        d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending = QStringLiteral("2,5");
        d.PropScrollbox.FindRow(QStringLiteral("Farbe"))->Pending = uint(clRed);
    };
    TNumEingabe num;
    EXPECT_EQ(num.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18160);
    EXPECT_EQ(presenter.rows.mid(0, 4), (QStringList{"Farbe", "Hintergrund", "Vorgabe", "Hotkeys"}));
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Zur Laufzeit einstellbar"))) << "run mode";
    EXPECT_EQ(num.Vorgabe, 2.5);
    EXPECT_EQ(num.SchriftFarbe, clRed);
    // The new colour has to reach the inner edit field's palette, not just the property.
    EXPECT_EQ(num.Feld()->palette().color(QPalette::Text), QColor(Qt::red));

    TFP_Str_Edit edit;
    // A transparent element has no background of its own to choose, so its dialog drops that row.
    edit.SetBisteTransparent(true);
    EXPECT_EQ(edit.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18180);
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Hintergrund"))) << "transparent";
    EXPECT_EQ(edit.Vorgabe, QStringLiteral("2,5"));
}

// ---------------------------------------------------------------- keyboard field

QKeyEvent TypedKey(QEvent::Type type, int key, const QString& text, bool repeat = false)
{
    return QKeyEvent(type, key, Qt::NoModifier, text, repeat);
}

TEST(Tastatur, TypedCharactersGiveTheirCodePage1252Byte)
{
    // Several cases carry Key_unknown, so the code can come only from the event's text, not from
    // the key number. A character outside the code page still counts as typed and gives "?".
    struct Case {
        const char* what;
        int key;
        QString text;
        int code;
    } cases[] = {
        {"a", Qt::Key_A, QStringLiteral("a"), 97},
        {"Enter", Qt::Key_Return, QStringLiteral("\r"), 13},
        {"euro", Qt::Key_unknown, QString::fromUtf8("\u20ac"), 0x80},
        {"umlaut", Qt::Key_unknown, QString::fromUtf8("\u00fc"), 0xFC},
        {"outside the code page", Qt::Key_unknown, QString::fromUtf8("\u4e2d"), '?'},
        {"Shift alone types nothing", Qt::Key_Shift, QString(), 0},
    };
    for (const Case& c : cases) {
        TTastatur kb;
        QKeyEvent press = TypedKey(QEvent::KeyPress, c.key, c.text);
        QCoreApplication::sendEvent(kb.Memo(), &press);
        EXPECT_EQ(kb.Tastencode(), c.code) << c.what;
        // The key counts as held only if the press typed something; Shift alone leaves both code
        // and state untouched.
        EXPECT_EQ(kb.TasteGedrueckt(), !c.text.isEmpty()) << c.what;
    }
}

TEST(Tastatur, HeldFromATypedCharacterUntilARealRelease)
{
    TTastatur kb;
    QTest::keyPress(kb.Memo(), Qt::Key_X);
    EXPECT_TRUE(kb.TasteGedrueckt());
    EXPECT_EQ(kb.Tastencode(), 'x');
    // While a key is held down, Qt sends release and press pairs marked as auto-repeat. The
    // release must not end the held state, but the press still updates the code, here from x to y.
    QKeyEvent repeatRelease = TypedKey(QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x"), true);
    QCoreApplication::sendEvent(kb.Memo(), &repeatRelease);
    QKeyEvent repeatPress = TypedKey(QEvent::KeyPress, Qt::Key_Y, QStringLiteral("y"), true);
    QCoreApplication::sendEvent(kb.Memo(), &repeatPress);
    EXPECT_TRUE(kb.TasteGedrueckt()) << "auto-repeat";
    EXPECT_EQ(kb.Tastencode(), 'y');
    // This release is a real one and ends the held state, although the last code came from Y. The
    // code itself stays readable afterwards.
    QTest::keyRelease(kb.Memo(), Qt::Key_X);
    EXPECT_FALSE(kb.TasteGedrueckt());
    EXPECT_EQ(kb.Tastencode(), 'y');
    EXPECT_EQ(kb.Memo()->toPlainText(), QStringLiteral("xy"));
    // The hotkey empties the text that both presses left in the memo.
    kb.Hotkeys[1]->Key = 'Q';
    kb.Hotkeys[1]->Action = TTastatur::Clear;
    kb.HandleKeyDown('Q', 0);
    EXPECT_TRUE(kb.Memo()->toPlainText().isEmpty());
}

TEST(Tastatur, StreamRoundTripsAndDamageRaises)
{
    TTastatur kb;
    TFont font;
    font.Name = QStringLiteral("Courier New");
    font.Height = -16;
    font.Style = TFont::Bold | TFont::Italic;
    font.Color = clBlue;
    kb.SetMemoFont(font);
    kb.SetHintergrundFarbe(clYellow);
    kb.resize(200, 80);
    const QByteArray bytes = ElementBytes(kb);
    TTastatur copy;
    ReadElementBytes(copy, bytes, 40);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.MemoFont(), font);
    EXPECT_EQ(copy.HintergrundFarbe, clYellow);
    EXPECT_EQ(copy.Memo()->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_TRUE(copy.Memo()->font().bold());
    ExpectEveryCutRaises<TTastatur>(bytes);

    // A negative colour keeps the colour there is.
    QByteArray negative = bytes;
    // The last eight bytes hold the font colour and the background; with all bits set both read as
    // negative.
    negative.replace(negative.size() - 8, 8, QByteArray(8, '\xff'));
    TTastatur kept;
    ReadElementBytes(kept, negative, 40);
    // The font colour stays at the fresh element's black because nothing else in the stream sets
    // it, whereas the background was already read from the element part.
    EXPECT_EQ(kept.MemoFont().Color, clBlack);
    EXPECT_EQ(kept.HintergrundFarbe, clYellow) << "as the element part gave it";
    // Behind the height come one style byte and eight colour bytes, 9 in all. The height is a
    // marker and a value byte, so it starts 2 bytes before them.
    const qsizetype heightAt = bytes.size() - 9 - 2;  // Int8 before style and colours
    ExpectBadValues<TTastatur>(bytes, {{"font height 0", heightAt, QByteArray("\x02\x00", 2)}});
}

TEST(Tastatur, StateKeepsTheCodeAndTheDialogTheFont)
{
    IniFile ini;
    TTastatur kb;
    kb.SetElementName(QStringLiteral("KB1"));
    QTest::keyClick(kb.Memo(), Qt::Key_M);
    kb.SaveState(ini, QStringLiteral("S"));
    TTastatur other;
    // The same name is needed here, as the saved section is looked up by it.
    other.SetElementName(QStringLiteral("KB1"));
    // The check finds the saved state but must leave the code at 0; only the load after it brings
    // the "m".
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("S"), true));
    EXPECT_EQ(other.Tastencode(), 0);
    other.LoadState(ini, QStringLiteral("S"), false);
    EXPECT_EQ(other.Tastencode(), 'm');

    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        // The caption "Schriftart" occurs twice in this dialog, so the font row is found by its
        // kind instead.
        for (const auto& row : d.PropScrollbox.Rows())
            if (row->Kind == PropKind::FontName)
                row->Pending = QStringList{"Courier New", "12"};
    };
    kb.EditProperties();
    EXPECT_EQ(presenter.help, 0);
    EXPECT_EQ(presenter.rows.mid(0, 6), (QStringList{"Farbe", "Text", "Hintergrund", "Schriftart", "Schriftart", "Stil"}));
    EXPECT_EQ(kb.MemoFont().Name, QStringLiteral("Courier New"));
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels, kept as a negative height.
    EXPECT_EQ(kb.MemoFont().Height, -16);
}

// ---------------------------------------------------------------- all four

TEST(InputElements, ACheckOfASettingsFileChangesNothing)
{
    // Comes before AddElement, which makes the elements from their class names.
    registerFrontPanel();
    TPanelDesign design;
    // The casts are to references, so an element of the wrong class throws std::bad_cast instead
    // of giving a null pointer.
    auto& hex = dynamic_cast<THexInput&>(design.AddElement(QStringLiteral("THexInput")));
    auto& num = dynamic_cast<TNumEingabe&>(design.AddElement(QStringLiteral("TNumEingabe")));
    auto& edit = dynamic_cast<TFP_Str_Edit&>(design.AddElement(QStringLiteral("TFP_Str_Edit")));
    auto& kb = dynamic_cast<TTastatur&>(design.AddElement(QStringLiteral("TTastatur")));
    hex.SetElementName(QStringLiteral("HI1"));
    num.SetElementName(QStringLiteral("NE1"));
    edit.SetElementName(QStringLiteral("$EDT1"));
    kb.SetElementName(QStringLiteral("KB1"));
    IniFile ini;
    // Each stored value differs from what a fresh element holds, so a check that wrongly loaded
    // one would show at once.
    ini.writeInteger(QStringLiteral("MainModul.HI1"), QStringLiteral("Value"), 9);
    ini.writeFloat(QStringLiteral("MainModul.NE1"), QStringLiteral("Value"), 4.5);
    ini.writeString(QStringLiteral("MainModul.$EDT1"), QStringLiteral("Value"), QStringLiteral("x"));
    ini.writeInteger(QStringLiteral("MainModul.KB1"), QStringLiteral("Value"), 65);
    int reports = 0;
    num.SetOnSetWert([&] { ++reports; });
    edit.SetOnSetWert([&] { ++reports; });
    // One call on the design checks all four elements; it must neither change a value nor call a
    // callback.
    EXPECT_TRUE(design.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(hex.Stand(), 0);
    EXPECT_EQ(num.EingabeWert(), 0);
    EXPECT_EQ(edit.EingabeText(), QString());
    EXPECT_EQ(kb.Tastencode(), 0);
    // The same file and call without the check flag now set all four values, which shows that the
    // check passed over readable data.
    EXPECT_TRUE(design.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(hex.Stand(), 9);
    EXPECT_EQ(num.EingabeWert(), 4.5);
    EXPECT_EQ(edit.EingabeText(), QStringLiteral("x"));
    EXPECT_EQ(kb.Tastencode(), 65);
}

} // namespace
