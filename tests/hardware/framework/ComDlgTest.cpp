// The serial blocks' settings form and its sub-dialogs as widgets: filled
// from the model and read back on OK, Cancel leaving the model, a
// sub-dialog's Cancel changing nothing, in three languages; the fold
// button, the run-time box and the pin editor's edits.

#include "hardware/framework/forms/ComDlg.h"

#include "hardware/framework/Comm.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal window of class T as soon as the modal loop that
// is about to start turns (no real time passes).
template <class T>
void whenShown(std::function<void(T&)> act)
{
    // A zero timer fires once an event loop turns, so this must be called before the modal call
    // that blocks. The function is copied into the lambda because the caller's argument is gone by
    // then. What it captures by reference stays valid, since the test waits inside Execute or
    // click.
    QTimer::singleShot(0, qApp, [act] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr) << T::staticMetaObject.className() << " is not shown";
        act(*w);
    });
}

// The indexes lead to the texts checked in the first test: baud 6 is 9600, data bits 4 is 8,
// parity 2 is Even and stop bits 1 is 1,5. Callers change single fields afterwards.
TComDlgModel* filledModel(TComDlgModel& m, int mode)
{
    m.Caption = QStringLiteral("Serielle Schnittstelle - Byte senden");
    m.Mode = mode;
    m.Com = 4;
    m.BaudIndex = 6;
    m.DataBitsIndex = 4;
    m.ParityIndex = 2;
    m.StopBitsIndex = 1;
    m.Prefix = QStringLiteral("$02");
    m.Suffix = QStringLiteral("13 10");
    m.SyncText = QStringLiteral("13");
    m.Sequences[1] = QStringLiteral("\"AT\" 13");
    m.Format.Flags = 1 | 2;
    return &m;
}

TEST(ComDlg, FilledFromTheModelReadBackOnOkKeptOnCancelInThreeLanguages)
{
    struct Case {
        std::uint8_t language;
        const char* none;
        const char* cancel;
        const char* fold;
        const char* frame;
    };
    const Case cases[] = {
        {0, "KEIN", "&Abbrechen", "&erweitert >>>", "&Übertragung einrahmen..."},
        {1, "None", "&Cancel", "&Pin information >>>", "&Frame parameters..."},
        {2, "Aucun", "&Annuler", "&Information broche >>>", "&Paramètres trame..."},
    };
    for (const Case& c : cases) {
        for (const int answer : {int(mrOk), int(mrCancel)}) {
            ScopedLanguage language(c.language);
            TComDlgModel model;
            filledModel(model, 0);
            TComDlg form;
            whenShown<TComDlg>([&](TComDlg& f) {
                EXPECT_EQ(f.windowTitle(), model.Caption);
                // There is one item more than there are ports because item 0 means no port. An
                // item's index is therefore its COM number, and Com can be used as the index
                // directly.
                EXPECT_EQ(f.PortCombo->count(), kMaxComPort + 1);
                EXPECT_EQ(f.PortCombo->itemText(kMaxComPort), QStringLiteral("COM%1").arg(kMaxComPort));
                EXPECT_EQ(f.PortCombo->itemText(0), QString::fromUtf8(c.none));
                EXPECT_EQ(f.CancelBtn->text(), QString::fromUtf8(c.cancel));
                EXPECT_EQ(f.FoldBtn->text(), QString::fromUtf8(c.fold));
                EXPECT_EQ(f.FrameBtn->text(), QString::fromUtf8(c.frame));
                EXPECT_EQ(f.ExplanationMemo->toPlainText(), ComDlgText::Explanation(0));
                EXPECT_EQ(f.PortCombo->currentIndex(), 4);
                EXPECT_EQ(f.BaudCombo->currentText(), QStringLiteral("9600"));
                EXPECT_EQ(f.DataBitsCombo->currentText(), QStringLiteral("8"));
                EXPECT_EQ(f.ParityCombo->currentText(), QStringLiteral("Even"));
                EXPECT_EQ(f.StopBitsCombo->currentText(), QStringLiteral("1,5"));
                EXPECT_FALSE(f.cb_RuntimeEdit->isVisible());
                // The new choices 30, 14, 0, 4 and 2 differ from the filled 4, 6, 4, 2 and 1 in
                // every box, so a field that is not read back on OK, or is written on Cancel,
                // shows up.
                f.PortCombo->setCurrentIndex(30);
                f.BaudCombo->setCurrentIndex(14);
                f.DataBitsCombo->setCurrentIndex(0);
                f.ParityCombo->setCurrentIndex(4);
                f.StopBitsCombo->setCurrentIndex(2);
                (answer == mrOk ? f.OKBtn : f.CancelBtn)->click();
            });
            EXPECT_EQ(form.Execute(model), answer) << int(c.language);
            const bool ok = answer == mrOk;
            EXPECT_EQ(model.Com, ok ? 30 : 4);
            EXPECT_EQ(model.BaudIndex, ok ? 14 : 6);
            EXPECT_EQ(model.DataBitsIndex, ok ? 0 : 4);
            EXPECT_EQ(model.ParityIndex, ok ? 4 : 2);
            EXPECT_EQ(model.StopBitsIndex, ok ? 2 : 1);
            // What no control changed comes back unchanged.
            EXPECT_EQ(model.Prefix, QStringLiteral("$02"));
            // Entry 0 is the heading and entries 1 to 256 belong to the byte values 0 to 255,
            // which makes 257.
            EXPECT_EQ(model.Sequences.size(), 257);
        }
    }
}

// A stored value that is no item of its list shows no item; OK keeps it
// unless the user picks an item, which is taken.
TEST(ComDlg, AValueThatIsNoItemIsKeptUnlessTheUserPicksOne)
{
    // Each case pairs a box of the form with the model field behind it. The pointer to member lets
    // one loop body set and check any of the five fields.
    struct Case {
        const char* name;
        std::function<QComboBox*(TComDlg&)> combo;
        int TComDlgModel::*value;
    };
    const Case cases[] = {
        {"port", [](TComDlg& f) { return f.PortCombo; }, &TComDlgModel::Com},
        {"baud", [](TComDlg& f) { return f.BaudCombo; }, &TComDlgModel::BaudIndex},
        {"data bits", [](TComDlg& f) { return f.DataBitsCombo; }, &TComDlgModel::DataBitsIndex},
        {"parity", [](TComDlg& f) { return f.ParityCombo; }, &TComDlgModel::ParityIndex},
        {"stop bits", [](TComDlg& f) { return f.StopBitsCombo; }, &TComDlgModel::StopBitsIndex},
    };
    for (const Case& c : cases) {
        for (const bool pick : {false, true}) {
            TComDlgModel model;
            filledModel(model, 0);
            // 40 lies beyond the end of each of these lists, the ports included, so the box has to
            // show no item (index -1).
            model.*c.value = 40;
            TComDlg form;
            whenShown<TComDlg>([&](TComDlg& f) {
                QComboBox* combo = c.combo(f);
                EXPECT_EQ(combo->currentIndex(), -1) << c.name;
                if (pick)
                    combo->setCurrentIndex(1);
                f.OKBtn->click();
            });
            EXPECT_EQ(form.Execute(model), mrOk);
            // Without a pick the index is still -1 on OK. Writing that back would destroy the
            // stored value, so 40 must remain; a picked item 1 replaces it.
            EXPECT_EQ(model.*c.value, pick ? 1 : 40) << c.name;
        }
    }
}

TEST(ComDlg, EachModeShowsItsParts)
{
    for (int mode = 0; mode < 8; ++mode) {
        TComDlgModel model;
        filledModel(model, mode);
        TComDlg form;
        whenShown<TComDlg>([&](TComDlg& f) {
            // The expectation comes from ComDlgParts itself. The test ties the widgets to that
            // table for modes 0 to 7, but does not check the table's own entries.
            const TComDlgParts parts = ComDlgParts(mode);
            EXPECT_EQ(f.ExplanationMemo->isVisible(), parts.Explanation) << mode;
            EXPECT_EQ(f.SequencesBtn->isVisible(), parts.Sequences) << mode;
            EXPECT_EQ(f.FormatBtn->isVisible(), parts.Format) << mode;
            EXPECT_EQ(f.SyncBtn->isVisible(), parts.Sync) << mode;
            EXPECT_EQ(f.FrameBtn->isVisible(), parts.Framing) << mode;
            EXPECT_EQ(f.ParamGroup->isVisible(), parts.Parameters) << mode;
            // The form is closed only after the checks, because isVisible is false for the
            // children of a window that is not shown.
            f.CancelBtn->click();
        });
        EXPECT_EQ(form.Execute(model), mrCancel);
    }
}

// Each sub-dialog: what its button opens, the edit a user makes there, the
// preview that edit shows, and where the form keeps the value.
TEST(ComDlg, SubDialogsCopyBackOnlyOnOk)
{
    // The functions hide the different dialog classes from the loop. `edit` and `preview` cast the
    // QDialog without a check, so they must name the class that the button of the same case opens.
    struct Case {
        const char* what;
        int mode;
        std::function<QPushButton*(TComDlg&)> button;
        std::function<void(QDialog&)> edit;
        std::function<QString(QDialog&)> preview;
        const char* expectedPreview;
        std::function<QString(const TComDlgModel&)> value;
        const char* before;
        const char* after;
    };
    // `before` follows from filledModel, and `after` differs just in what the edit changes. For
    // the format, choosing floating point replaces flag 1 by 4 and leaves 2 alone, so 3 becomes 6.
    const Case cases[] = {
        {"framing", 0, [](TComDlg& f) { return f.FrameBtn; },
         [](QDialog& d) {
             auto& frame = static_cast<TFrame_Dlg&>(d);
             frame.PrefixEdit->setText(QString());
             frame.SuffixEdit->setText(QStringLiteral("13 10"));
         },
         [](QDialog& d) { return static_cast<TFrame_Dlg&>(d).PreviewMemo->toPlainText(); }, " <Wert> 0D 0A",
         [](const TComDlgModel& m) { return m.Prefix + u'|' + m.Suffix; }, "$02|13 10", "|13 10"},
        {"sync", 4, [](TComDlg& f) { return f.SyncBtn; },
         [](QDialog& d) { static_cast<TSync_Dlg&>(d).SyncEdit->setText(QStringLiteral("$0D $0A")); },
         [](QDialog& d) { return static_cast<TSync_Dlg&>(d).PreviewMemo->toPlainText(); }, " 0D 0A",
         [](const TComDlgModel& m) { return m.SyncText; }, "13", "$0D $0A"},
        {"sequences", 1, [](TComDlg& f) { return f.SequencesBtn; },
         [](QDialog& d) {
             auto& bytes = static_cast<TByte_Dlg&>(d);
             // The cell is made current before its text changes, because the preview belongs to
             // the current row.
             bytes.Grid->setCurrentCell(3, 1);
             bytes.Grid->item(3, 1)->setText(QStringLiteral("\"OK\" $0D"));
         },
         [](QDialog& d) { return static_cast<TByte_Dlg&>(d).PreviewMemo->toPlainText(); }, " 4F 4B 0D",
         [](const TComDlgModel& m) { return m.Sequences[1] + u'|' + m.Sequences[3]; }, "\"AT\" 13|",
         "\"AT\" 13|\"OK\" $0D"},
        {"format", 2, [](TComDlg& f) { return f.FormatBtn; },
         [](QDialog& d) { static_cast<TFormat_Dlg&>(d).FloatRadio->click(); },
         [](QDialog& d) { return static_cast<TFormat_Dlg&>(d).FromLabel->text(); }, "von  +/- 0,001",
         [](const TComDlgModel& m) { return QString::number(m.Format.Flags); }, "3", "6"},
    };
    // The expected previews contain German words (Wert, von), so the language is fixed for all
    // cases.
    ScopedLanguage german(0);
    for (const Case& c : cases) {
        for (const int subAnswer : {int(mrCancel), int(mrOk)}) {
            // All four pairs of answers are played. OK in the sub-dialog changes just the form's
            // working values; they reach the model only if the form is closed with OK as well.
            for (const int formAnswer : {int(mrCancel), int(mrOk)}) {
                TComDlgModel model;
                filledModel(model, c.mode);
                TComDlg form;
                whenShown<TComDlg>([&](TComDlg& f) {
                    // The inner function has to be queued before the button is clicked. The click
                    // opens a second modal loop and returns when the sub-dialog is closed; only
                    // then is the form itself answered.
                    whenShown<QDialog>([&](QDialog& sub) {
                        EXPECT_EQ(sub.parent(), &f) << c.what;
                        c.edit(sub);
                        EXPECT_EQ(c.preview(sub), QString::fromUtf8(c.expectedPreview)) << c.what;
                        (subAnswer == mrOk ? sub.findChild<QPushButton*>(QStringLiteral("OKBtn"))
                                           : sub.findChild<QPushButton*>(QStringLiteral("CancelBtn")))
                            ->click();
                    });
                    c.button(f)->click();
                    (formAnswer == mrOk ? f.OKBtn : f.CancelBtn)->click();
                });
                EXPECT_EQ(form.Execute(model), formAnswer);
                const bool taken = subAnswer == mrOk && formAnswer == mrOk;
                EXPECT_EQ(c.value(model), QString::fromUtf8(taken ? c.after : c.before))
                    << c.what << " sub " << subAnswer << " form " << formAnswer;
            }
        }
    }
}

TEST(ComDlg, TheFormatDialogFollowsItsFlags)
{
    ScopedLanguage english(1);
    TNumberFormatModel format;
    // Flag 8 selects the exponential form and 2 suppresses zeros. The clicks below replace 8 by 1
    // and clear 2, while 0x10, which no control here changes, must come back: the result is 0x10 |
    // 1.
    format.Flags = 0x10 | 8 | 2;
    format.Digits = 3;
    format.Decimals = 1;
    TFormat_Dlg dialog;
    whenShown<TFormat_Dlg>([](TFormat_Dlg& d) {
        EXPECT_TRUE(d.ExponentialRadio->isChecked());
        EXPECT_TRUE(d.SuppressZerosBox->isChecked());
        // In exponential form neither the digits nor the significant places apply, so both boxes
        // are disabled. Fixed form enables the digits alone.
        EXPECT_FALSE(d.DigitsSpin->isEnabled() || d.SignificantSpin->isEnabled());
        EXPECT_EQ(d.FromLabel->text(), QStringLiteral("-1.234567890E+/-99"));
        d.FixedRadio->click();
        EXPECT_TRUE(d.DigitsSpin->isEnabled() && d.SuppressZerosBox->isEnabled());
        EXPECT_FALSE(d.SignificantSpin->isEnabled());
        EXPECT_EQ(d.FromLabel->text(), QStringLiteral("from  +/- 0,1"));
        d.SuppressZerosBox->click();
        d.DigitsSpin->setValue(5);
        // With zeros no longer suppressed, the five digits before the comma are written out:
        // 00000,1 at the low end and 99999,9 at the high end, with the one decimal from the model.
        EXPECT_EQ(d.FromLabel->text(), QStringLiteral("from  +/- 00000,1"));
        EXPECT_EQ(d.ToLabel->text(), QStringLiteral("to    +/- 99999,9"));
        EXPECT_EQ(d.SignificantLabel->text(), QStringLiteral("Digits"));
        d.OKBtn->click();
    });
    EXPECT_EQ(dialog.Execute(format), mrOk);
    EXPECT_EQ(int(format.Flags), 0x10 | 1);
    EXPECT_EQ(format.Digits, 5);
    EXPECT_EQ(format.Decimals, 1);
}

TEST(ComDlg, TheSequenceTableHasAFixedRowAndColumn)
{
    QStringList sequences = TComDlgModel().Sequences;
    // Entry 256 is the last row, labelled $FF. Its definition 255 gives the preview FF, so label,
    // index and content can be checked against each other.
    sequences[256] = QStringLiteral("255");
    TByte_Dlg dialog;
    whenShown<TByte_Dlg>([](TByte_Dlg& d) {
        ASSERT_EQ(d.Grid->rowCount(), 257);
        ASSERT_EQ(d.Grid->columnCount(), 2);
        EXPECT_EQ(d.Grid->columnWidth(0), 50);
        EXPECT_EQ(d.Grid->columnWidth(1), 222);
        EXPECT_EQ(d.Grid->item(0, 0)->text(), QStringLiteral(" Nr."));
        EXPECT_EQ(d.Grid->item(0, 1)->text(), QStringLiteral(" Definition"));
        EXPECT_EQ(d.Grid->item(256, 0)->text(), QStringLiteral(" $FF"));
        // Row 0 holds the headings and column 0 the byte labels. Neither may be edited, since row
        // 0 goes back into the list with the definitions.
        EXPECT_FALSE(d.Grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(d.Grid->item(7, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(d.Grid->item(7, 1)->flags() & Qt::ItemIsEditable);
        d.Grid->setCurrentCell(256, 1);
        EXPECT_EQ(d.PreviewMemo->toPlainText(), QStringLiteral(" FF"));
        // Typing in a cell shows at once.
        d.UpdatePreview(QStringLiteral("$41"));
        EXPECT_EQ(d.PreviewMemo->toPlainText(), QStringLiteral(" 41"));
        d.OKBtn->click();
    });
    EXPECT_EQ(dialog.Execute(sequences), mrOk);
    EXPECT_EQ(sequences.size(), 257);
    // The heading comes back as the first entry. Dropping it would shift every sequence by one
    // index.
    EXPECT_EQ(sequences.first(), QStringLiteral(" Definition"));
    EXPECT_EQ(sequences.last(), QStringLiteral("255"));
}

TEST(ComDlg, FoldRunTimeBoxAndThePinEditor)
{
    for (const int answer : {int(mrCancel), int(mrOk)}) {
        TTestInterface device(2, 2);
        TComDlgModel model;
        filledModel(model, 3);
        model.RuntimeEditVisible = true;
        model.RuntimeEditChecked = false;
        // The model is given the device's ports for the pin editor. The device is declared first,
        // so it outlives the model and the form.
        model.SetPinPorts(device);
        TComDlg form;
        whenShown<TComDlg>([&](TComDlg& f) {
            const int height = TComDlgModel::ShownHeight(TComDlg::kPinEditLeft);
            EXPECT_EQ(f.size(), QSize(TComDlg::kPinEditLeft, height));
            EXPECT_TRUE(f.Folded());
            f.FoldBtn->click();
            // Unfolding changes the width alone: the pin editor's width and a margin of 10 are
            // added to the left part. Folding again must return exactly to the old width.
            EXPECT_EQ(f.size(), QSize(TComDlg::kPinEditLeft + f.PinEdit1->width() + 10, height));
            EXPECT_TRUE(f.PinEdit1->isVisible());
            EXPECT_LE(f.PinEdit1->geometry().bottom(), height);
            f.FoldBtn->click();
            EXPECT_EQ(f.width(), TComDlg::kPinEditLeft);

            EXPECT_TRUE(f.cb_RuntimeEdit->isVisible());
            EXPECT_FALSE(f.cb_RuntimeEdit->isChecked());
            f.cb_RuntimeEdit->setChecked(true);
            // The pin editor shows the block's ports; a description typed
            // into its grid is the pin's only once OK is pressed.
            ASSERT_EQ(f.PinEdit1->PortList->count(), 2);
            f.PinEdit1->Grid->setCurrentCell(0, 1);
            f.PinEdit1->Grid->item(0, 1)->setText(QStringLiteral("Neu"));
            (answer == mrOk ? f.OKBtn : f.CancelBtn)->click();
        });
        EXPECT_EQ(form.Execute(model), answer);
        const bool ok = answer == mrOk;
        EXPECT_EQ(model.RuntimeEditChecked, ok);
        // The description is held back in the editor until OK, unlike in the standard hardware
        // dialog, so after Cancel the device still has its default text Output 0.
        EXPECT_EQ(device.Out->Pin(0).Description, ok ? QStringLiteral("Neu") : QStringLiteral("Output 0"));
    }
}

TEST(ComDlg, HardwareFormsShowTheForm)
{
    TComDlgModel model;
    filledModel(model, 2);
    // No form provider exists yet, so the call returns mrCancel at once and opens nothing. No
    // whenShown is queued for it; a real form would wait here for an answer.
    EXPECT_EQ(model.ShowModal(), mrCancel);
    {
        // The forms are available for as long as this object lives. The inner block ends its life,
        // so that the last call can show the earlier behaviour again.
        HardwareForms forms;
        whenShown<TComDlg>([](TComDlg& f) {
            EXPECT_TRUE(f.windowFlags() & Qt::WindowContextHelpButtonHint);
            f.PortCombo->setCurrentIndex(2);
            f.OKBtn->click();
        });
        EXPECT_EQ(model.ShowModal(), mrOk);
        EXPECT_EQ(model.Com, 2);
    }
    // Gone with the forms.
    EXPECT_EQ(model.ShowModal(), mrCancel);
}

} // namespace
