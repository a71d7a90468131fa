// The LabJack per-pin dialog on its own: the rows of each kind of pin, the
// rows it enables and disables, and what OK and Cancel hand back.

#include "hardware/usb_daq/forms/LabJackPinDlg.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "tests/components/common/KitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Shape = TLabJackPinSettings::Shape;

// Finds a row by its caption, or throws with the caption as text. A renamed or missing row then
// fails the test by name instead of ending in a null pointer.
TProp& row(TDefault_Dlg& dialog, const QString& caption)
{
    TProp* found = dialog.PropScrollbox.FindRow(caption);
    if (!found)
        throw std::runtime_error(caption.toStdString());
    return *found;
}

// Gives the caption as the dialog shows it in the current language. The source is read as UTF-8
// because some captions hold umlauts, and it must be called while the fixture's language is set.
QString t(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

// The presenter takes the user's place: Execute hands it the dialog, it runs the test's edit on
// the rows and returns its result. It also records the caption, help number and row captions for
// checking afterwards.
class LabJackPinDlgTest : public ::testing::Test {
protected:
    ScopedLanguage language{0};
    ScriptedPresenter presenter;
};

} // namespace

// Each case starts from given settings, edits the rows as a user would, and compares the settings
// after OK. The edits also check on the way which rows are enabled, since that depends on the
// values of other rows.
TEST_F(LabJackPinDlgTest, OkHandsBackWhatWasSet)
{
    struct Case {
        const char* what;
        TLabJackPinSettings given;
        // The captions in the order in which the dialog has to show them.
        QStringList rows;
        std::function<void(TDefault_Dlg&)> edit;
        // Fields not named in a case keep their defaults, so an unexpected change in another field
        // shows up too.
        TLabJackPinSettings expected;
    };
    // Looked up once and captured by value in the edits, which run later, from inside Execute.
    const QString off = t("Kanal deaktivieren");
    const Case cases[] = {
        {"a flexible line made an analog input against V ref",
         TLabJackPinSettings{.shape = Shape::Flexible},
         {QStringLiteral("Flexible mode"), QStringLiteral("Neg. Channel"), off},
         [](TDefault_Dlg& d) {
             // A new flexible line is digital, and a negative channel applies to analog inputs
             // alone. Choosing mode 2 below enables the row.
             EXPECT_FALSE(row(d, QStringLiteral("Neg. Channel")).Enabled);
             row(d, QStringLiteral("Flexible mode")).Change(2);
             EXPECT_TRUE(row(d, QStringLiteral("Neg. Channel")).Enabled);
             // Entry 0 is single ended, 1 to 8 are the FIO lines and 9 to 16 the EIO lines, so 17
             // is V ref.
             row(d, QStringLiteral("Neg. Channel")).Change(17);
         },
         TLabJackPinSettings{.shape = Shape::Flexible, .mode = 2, .negativeChannel = 17}},
        {"an analog line made digital drops its negative channel",
         TLabJackPinSettings{.shape = Shape::Flexible, .mode = 2, .negativeChannel = 9},
         {QStringLiteral("Flexible mode"), QStringLiteral("Neg. Channel"), off},
         [](TDefault_Dlg& d) { row(d, QStringLiteral("Flexible mode")).Change(1); },
         TLabJackPinSettings{.shape = Shape::Flexible, .mode = 1}},
        {"a flexible line disabled",
         TLabJackPinSettings{.shape = Shape::Flexible, .mode = 2, .negativeChannel = 3},
         {QStringLiteral("Flexible mode"), QStringLiteral("Neg. Channel"), off},
         [off](TDefault_Dlg& d) {
             // Disabling the pin greys out the other rows but keeps their values, so mode 2 and
             // channel 3 come back. Switching to digital, in the case before, does reset the
             // channel to 0.
             row(d, off).Change(true);
             EXPECT_FALSE(row(d, QStringLiteral("Flexible mode")).Enabled);
             EXPECT_FALSE(row(d, QStringLiteral("Neg. Channel")).Enabled);
         },
         TLabJackPinSettings{.shape = Shape::Flexible, .mode = 2, .negativeChannel = 3, .disabled = true}},
        {"a UE9 input made unipolar 0,625 V",
         TLabJackPinSettings{.shape = Shape::Analog, .polarity = 1},
         {t("Polarität"), t("Bereich"), off},
         [](TDefault_Dlg& d) {
             // The range can be chosen for unipolar inputs alone. A bipolar one is fixed to entry
             // 0, which is 5 V, and so the next case loses its range 2.
             EXPECT_FALSE(row(d, t("Bereich")).Enabled);
             row(d, t("Polarität")).Change(0);
             EXPECT_TRUE(row(d, t("Bereich")).Enabled);
             // Entry 3 is the last of the four ranges, 0,625 V.
             row(d, t("Bereich")).Change(3);
         },
         TLabJackPinSettings{.shape = Shape::Analog, .range = 3}},
        {"a UE9 input made bipolar is 5 V",
         TLabJackPinSettings{.shape = Shape::Analog, .range = 2},
         {t("Polarität"), t("Bereich"), off},
         [](TDefault_Dlg& d) { row(d, t("Polarität")).Change(1); },
         TLabJackPinSettings{.shape = Shape::Analog, .polarity = 1}},
        {"a digital line made an output and disabled",
         TLabJackPinSettings{.shape = Shape::Direction},
         {t("Richtung"), off},
         [off](TDefault_Dlg& d) {
             // The second entry is the output direction and comes back as the output flag.
             row(d, t("Richtung")).Change(1);
             row(d, off).Change(true);
         },
         TLabJackPinSettings{.shape = Shape::Direction, .output = true, .disabled = true}},
        {"a DAC enabled again",
         TLabJackPinSettings{.shape = Shape::OnlyCheck, .mode = 3, .disabled = true},
         {off},
         [off](TDefault_Dlg& d) { row(d, off).Change(false); },
         TLabJackPinSettings{.shape = Shape::OnlyCheck, .mode = 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.edit = c.edit;
        // Execute changes the settings in place, so each case works on a copy and the table stays
        // as it was.
        TLabJackPinSettings s = c.given;
        EXPECT_TRUE(TLabJackPinDlg::Execute(QStringLiteral("Flexible FIO 2"), s));
        EXPECT_EQ(presenter.caption, QStringLiteral("Flexible FIO 2"));
        EXPECT_EQ(presenter.help, 0);
        EXPECT_EQ(presenter.rows, c.rows);
        EXPECT_EQ(s.shape, c.expected.shape);
        EXPECT_EQ(s.mode, c.expected.mode);
        EXPECT_EQ(s.negativeChannel, c.expected.negativeChannel);
        EXPECT_EQ(s.polarity, c.expected.polarity);
        EXPECT_EQ(s.range, c.expected.range);
        EXPECT_EQ(s.output, c.expected.output);
        EXPECT_EQ(s.disabled, c.expected.disabled);
    }
}

// The edits are made in the rows just as before OK, but with Cancel as the result none of them may
// reach the settings.
TEST_F(LabJackPinDlgTest, CancelLeavesTheSettings)
{
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) {
        row(d, QStringLiteral("Flexible mode")).Change(2);
        row(d, QStringLiteral("Neg. Channel")).Change(4);
        row(d, t("Kanal deaktivieren")).Change(true);
    };
    TLabJackPinSettings s;
    s.shape = Shape::Flexible;
    EXPECT_FALSE(TLabJackPinDlg::Execute(QStringLiteral("Flexible EIO 0"), s));
    // The default of a new settings object, which the edit had set to 2 in its row.
    EXPECT_EQ(s.mode, int(TLabJackPinSettings::DigitalIn));
    EXPECT_EQ(s.negativeChannel, 0);
    EXPECT_FALSE(s.disabled);
}

// Pins down the combo entries and their order, because the settings store the position of an entry
// and not its text. Inserting or moving an entry would change the meaning of stored numbers.
TEST_F(LabJackPinDlgTest, TheItemsAndWidthsOfTheRows)
{
    // Built up to 19 entries: single ended, eight FIO lines, eight EIO lines and the two
    // references.
    QStringList negative = {QStringLiteral("Single ended")};
    for (const char* letter : {"FIO", "EIO"})
        for (int n = 0; n < 8; ++n)
            negative << QString::fromLatin1(letter) + QString::number(n);
    negative << QStringLiteral("V ref") << QStringLiteral("0 - 3.6");
    // Leaves out the first entry and the two references, so that the 16 line names remain.
    EXPECT_EQ(TLabJackPinDlg::LineItems(), negative.mid(1, 16));
    struct Case {
        Shape shape;
        std::vector<QStringList> items;  // of the combo rows, in order
    };
    const Case cases[] = {
        {Shape::Flexible,
         {{QStringLiteral("Digital IN"), QStringLiteral("Digital OUT"), QStringLiteral("Analog. IN")}, negative}},
        {Shape::Analog,
         {{QStringLiteral("Unipolar"), QStringLiteral("Bipolar")},
          {QStringLiteral("5,000 V"), QStringLiteral("2,500 V"), QStringLiteral("1,250 V"), QStringLiteral("0,625 V")}}},
        {Shape::Direction, {{QStringLiteral("Eingang"), QStringLiteral("Ausgang")}}},
        {Shape::OnlyCheck, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        std::vector<QStringList> items;
        // The presenter's edit is used here to look at the rows without changing them. Combo
        // entries are collected in order, and any other row has to be a check box.
        presenter.edit = [&](TDefault_Dlg& d) {
            for (const auto& r : d.PropScrollbox.Rows())
                if (r->Kind == PropKind::Combo) {
                    items.push_back(r->Items);
                    EXPECT_EQ(r->Width, 150);
                } else {
                    EXPECT_EQ(r->Kind, PropKind::Check);
                }
        };
        TLabJackPinSettings s;
        s.shape = c.shape;
        TLabJackPinDlg::Execute(QStringLiteral("Pin"), s);
        // A pin with just the check box has no combo rows, so its list stays empty.
        EXPECT_EQ(items, c.items);
    }
}
