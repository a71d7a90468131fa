/*
 * Drives the format dialog with mouse clicks, typed keys and spin box values, and checks both what
 * it shows and the format it hands back. A format goes in through SetFormat, the controls then
 * change the dialog's own Flags and its example texts, and ApplyTo or an accepted EditFormat
 * brings the result out. Shown keeps a dialog open for one scope, so ApplyTo is called before that
 * scope ends. The interface texts depend on the global Language, which is set before a dialog is
 * built.
 */
#include "core/ui/FormatDlg.h"

#include "core/Globals.h"

#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <bit>

namespace {

using F = TFormatOptions;

// Loads the format before showing the dialog, and rejects it on the way out, so a dialog left open
// by one test does not stay on screen for the next.
struct Shown {
    TFormatDlg dialog;
    explicit Shown(const TFormat& format)
    {
        dialog.SetFormat(format);
        dialog.show();
    }
    ~Shown() { dialog.reject(); }
};

// A click on the indicator: a radio button in a wide column takes no click
// in its empty right part.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

TFormat formatOf(std::uint8_t flags, int digits = 3, int decimals = 2)
{
    TFormat f;
    f.Flags = flags;
    f.Digits = digits;
    f.Decimals = decimals;
    return f;
}

} // namespace

TEST(FormatDlg, ExamplesShowTheSmallestAndLargestText)
{
    // The fixed kind takes its width from vk places before the comma and nk after it; the other
    // number kinds use digits instead. With plus set, the low example turns negative and the high
    // one gets the plus sign.
    struct Case {
        std::uint8_t flags;
        int vk, nk, digits;
        bool plus;
        const char* prefix;
        const char* suffix;
        const char* low;
        const char* high;
    } cases[] = {
        {F::Fixed, 4, 2, 4, false, "", "", "0000,01", "9999,99"},
        {F::Fixed | F::NoZero, 4, 2, 4, false, "", "", "0,01", "9999,99"},
        {F::Fixed, 3, 0, 4, false, "", "", "000", "999"},
        {F::Fixed, 2, 1, 4, true, "", "", "-00,1", "+99,9"},
        {F::Float, 4, 2, 4, false, "", "", "0,001", "9999"},
        {F::Float, 4, 2, 2, true, "", "", "-0,1", "+99"},
        {F::Expo, 4, 2, 4, false, "", "", "0,001E-99", "9,999E+99"},
        {F::Expo, 4, 2, 3, true, "", "", "-0,01E-99", "+9,99E+99"},
        {F::Hexadecimal, 4, 2, 4, true, "", "", "0000", "FFFF"},  // no sign for hexadecimal
        {F::Binary, 4, 2, 6, false, "", "", "000000", "111111"},
        {F::Unformatted, 4, 2, 4, true, "", "", "\"String\"", "\"String\""},
        {F::Float, 4, 2, 3, false, "Spannung: U=", " V", "Spannung: 0,01 V", "Spannung: 999 V"},
    };
    for (const Case& c : cases) {
        // Only the first ten characters of the prefix count: "Spannung: U=" has twelve, so the
        // examples start with "Spannung: " and lose the "U=".
        const auto [low, high] = FormatExamples(c.flags, c.vk, c.nk, c.digits, c.plus, QString::fromUtf8(c.prefix),
                                                QString::fromUtf8(c.suffix));
        EXPECT_EQ(low, QString::fromUtf8(c.low)) << c.low;
        EXPECT_EQ(high, QString::fromUtf8(c.high)) << c.high;
    }
}

TEST(FormatDlg, KindsEnableTheirControls)
{
    // A fixed format fills VK and NK from Digits and Decimals. NoZero drops the leading zeros, so
    // the low example for 5 and 1 is "0,1" instead of "00000,1".
    Shown s(formatOf(F::Fixed | F::NoZero, 5, 1));
    TFormatDlg& d = s.dialog;
    EXPECT_TRUE(d.FixedBtn->isChecked());
    EXPECT_TRUE(d.Zero->isChecked());
    EXPECT_EQ(d.VK->value(), 5);
    EXPECT_EQ(d.NK->value(), 1);
    EXPECT_EQ(d.fStellen->value(), 4);  // untouched: its initial value
    EXPECT_EQ(d.MinExample->text(), QStringLiteral("0,1"));
    EXPECT_EQ(d.MaxExample->text(), QStringLiteral("99999,9"));

    struct Case {
        QRadioButton* button;
        bool fixed, digits, plus;
    } cases[] = {
        {d.UnformattedBtn, false, false, false}, {d.HexBtn, false, true, false}, {d.BinBtn, false, true, false},
        {d.ExpBtn, false, true, true},           {d.FloatBtn, false, true, true}, {d.FixedBtn, true, false, true},
    };
    // The dialog starts as fixed, so the fixed button comes last: clicking it then is a real
    // change of kind that has to enable VK, NK and Zero again.
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_EQ(d.Zero->isEnabled(), c.fixed) << c.button->text().toStdString();
        EXPECT_EQ(d.VK->isEnabled(), c.fixed);
        EXPECT_EQ(d.NK->isEnabled(), c.fixed);
        EXPECT_EQ(d.fStellen->isEnabled(), c.digits);
        EXPECT_EQ(d.cbPlus->isEnabled(), c.plus);
        EXPECT_EQ(d.Flags & F::NoZero, F::NoZero);  // kept through every kind
        EXPECT_EQ(std::popcount(unsigned(d.Flags & F::KindMask)), 1);  // one kind bit
    }
    click(d.HexBtn);
    // NoZero stays in Flags although hexadecimal ignores it, so going back to fixed finds the old
    // setting.
    EXPECT_EQ(d.Flags, F::Hexadecimal | F::NoZero);
    // The example follows the spin box at once, without a click: six digits give six times F.
    d.fStellen->setValue(6);
    EXPECT_EQ(d.MaxExample->text(), QStringLiteral("FFFFFF"));
    click(d.FixedBtn);
    // Zero was still checked, so this click clears it and the five places before the comma are
    // filled with zeros.
    click(d.Zero);
    EXPECT_EQ(d.Flags, F::Fixed);
    EXPECT_EQ(d.MinExample->text(), QStringLiteral("00000,1"));
    click(d.cbPlus);
    // Thirteen characters are typed and the field keeps the first ten, the same limit as in the
    // examples.
    QTest::keyClicks(d.PrefixEdit, QStringLiteral("0123456789abc"));
    EXPECT_EQ(d.MaxExample->text(), QStringLiteral("0123456789+99999,9"));
}

TEST(FormatDlg, OkWritesOnlyWhatTheKindUses)
{
    TFormat format = formatOf(F::Float, 7, 3);
    format.Prefix = QStringLiteral("p");
    {
        Shown s(format);
        // A float format loads Digits into fStellen, not into VK.
        EXPECT_EQ(s.dialog.fStellen->value(), 7);
        EXPECT_EQ(s.dialog.PrefixEdit->text(), QStringLiteral("p"));
        click(s.dialog.UnformattedBtn);
        QTest::keyClicks(s.dialog.SuffixEdit, QStringLiteral("s"));
        s.dialog.ApplyTo(format);
    }
    EXPECT_EQ(format.Flags, F::Unformatted);
    EXPECT_EQ(format.Digits, 7);  // unformatted keeps the digits
    // Decimals belongs to the fixed kind alone, so the 3 from the loaded format survives.
    EXPECT_EQ(format.Decimals, 3);
    EXPECT_EQ(format.Suffix, QStringLiteral("s"));

    format = formatOf(F::Fixed, 3, 2);
    {
        Shown s(format);
        // Zero decimals is a valid choice and must be written back as 0, not taken as unset.
        s.dialog.NK->setValue(0);
        click(s.dialog.cbPlus);
        s.dialog.ApplyTo(format);
    }
    EXPECT_EQ(format.Digits, 3);
    EXPECT_EQ(format.Decimals, 0);
    EXPECT_TRUE(format.Plus);
}

TEST(FormatDlg, EditFormatChangesTheFormatOnlyOnOk)
{
    TFormat format;
    // The callback is registered first because EditFormat blocks in the modal dialog until the
    // callback closes it.
    whenModalShows<TFormatDlg>([](TFormatDlg& d) {
        click(d.BinBtn);
        d.fStellen->setValue(8);
        click(d.CancelBtn);
    });
    EXPECT_FALSE(EditFormat(format, QStringLiteral("Format")));
    EXPECT_EQ(format, TFormat());

    whenModalShows<TFormatDlg>([](TFormatDlg& d) {
        click(d.BinBtn);
        d.fStellen->setValue(8);
        // Return is sent to the dialog itself and has to act as its OK button.
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_TRUE(EditFormat(format, QStringLiteral("Format")));
    EXPECT_EQ(format.Flags, F::Binary);
    EXPECT_EQ(format.Digits, 8);
    // 5 is 101 in binary, filled with zeros to the eight digits just chosen.
    EXPECT_EQ(format.FormatValue(5), QStringLiteral("00000101"));
}

TEST(FormatDlg, TextsInEveryLanguage)
{
    struct Case {
        int language;
        const char* fixed;
        const char* cancel;
        const char* plus;
        const char* frame;
        const char* examples;
        const char* prefix;
    } cases[] = {
        {0, "Komma &fest:", "&Abbrechen", "&Pluszeichen anzeigen", "Datenrahmen", "Formatbeispiele", "Prefix:"},
        {1, "&Fixed:", "&Cancel", "Add ´+´ to positive values", "Data frame", "Format examples", "Prefix:"},
        {2, "&Fixe:", "&Annuler", "Ajouter ´+´ aux valeurs positives", "Trame", "Exemples de format", "Préfixe"},
    };
    for (const Case& c : cases) {
        // The dialog takes its texts while it is being built, so the language has to be set before
        // the next line.
        Language = std::uint8_t(c.language);
        TFormatDlg d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Format"));
        EXPECT_EQ(d.FixedBtn->text(), QString::fromUtf8(c.fixed));
        EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(d.cbPlus->text(), QString::fromUtf8(c.plus));
        EXPECT_EQ(d.FrameGroup->title(), QString::fromUtf8(c.frame));
        EXPECT_EQ(d.ExamplesGroup->title(), QString::fromUtf8(c.examples));
        EXPECT_TRUE(d.findChild<QLabel*>() != nullptr);
        bool prefixFound = false;
        // The prefix label is found by its text among the labels of the frame group.
        for (const QLabel* label : d.FrameGroup->findChildren<QLabel*>())
            prefixFound |= label->text() == QString::fromUtf8(c.prefix);
        EXPECT_TRUE(prefixFound) << c.prefix;
        EXPECT_GE(d.width(), 305);
        EXPECT_GE(d.height(), 384);
    }
    // Language is global; later tests in the same process expect German, which is 0.
    Language = 0;
}
