// Every text row of every properties dialog, over the class registries:
// each board object, hardware interface and panel element class that has
// a dialog on the generic property window gets a text that is no number
// typed into each of its edit, edit-combo and range texts in turn, then
// OK. A number row (one with a rule) must refuse it with the rule's
// message, keep the window open with what was typed and write nothing
// back; any other text row must keep the text as typed (an OK that a row
// refuses with a message of its own is fine too). A number row that
// forgot its rule shows up as a text row that turned "xyz" into "0".
//
// And every text a number or hex row's check takes, its block takes too:
// the same reading of the text, no word after the dialog closed and the
// value shown again when the dialog opens anew.

#include "tests/app/DialogWalk.h"

#include "app/Families.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PropEditors.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

const QString kBad = QStringLiteral("xyz");

using Subject = DialogSubject;
using SubjectMaker = DialogSubjectMaker;

// A text of a row the user can type into.
struct TextPlace {
    int row = 0;
    int part = 0;  // 1: a range's high text
    QString caption;
    PropKind kind = PropKind::Edit;
    TextRule rule = TextRule::Text;
    QString shown;  // the text when the dialog opened
};

std::vector<TextPlace> textPlacesOf(const TDefault_Dlg& dialog)
{
    std::vector<TextPlace> places;
    const auto& rows = dialog.PropScrollbox.Rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const TProp& r = *rows[size_t(i)];
        const bool text = r.Kind == PropKind::Edit || r.Kind == PropKind::EditCombo || r.Kind == PropKind::Range;
        if (!text || !r.Visible || !r.Enabled)
            continue;
        const QStringList texts = r.Kind == PropKind::Range ? r.Pending.toStringList() : QStringList{r.Pending.toString()};
        for (int part = 0; part < texts.size(); ++part)
            places.push_back({i, part, r.Caption, r.Kind, r.Rule, texts[part]});
    }
    return places;
}

QLineEdit* lineEditOf(const TPropEditor& editor, int part)
{
    if (const auto* range = dynamic_cast<const TRangePropEditor*>(&editor))
        return part == 0 ? range->LowEdit : range->HighEdit;
    if (const auto* edit = dynamic_cast<const TEditPropEditor*>(&editor))
        return edit->LineEdit;
    if (const auto* combo = dynamic_cast<const TEditComboPropEditor*>(&editor))
        return combo->ComboBox->lineEdit();
    return nullptr;
}

// The first dialog an attempt opens: on the real window, a text typed into
// one place (and another into the other end of a range, when asked for) and
// OK pressed; what followed is kept, and a window the OK left open is
// cancelled. Any further dialog is cancelled at once.
class Typist final : public PropertyDialogPresenter {
public:
    Typist() { TDefault_Dlg::SetPresenter(this); }
    ~Typist() override { TDefault_Dlg::SetPresenter(nullptr); }

    // Without a place: only the places of the first dialog are read.
    std::optional<TextPlace> place;
    QString text = kBad;
    // Typed into a range's other end first, when not empty.
    QString otherEnd;
    // Emptied just before OK (a driver may have spoken when it opened).
    RecordingMessages* messages = nullptr;
    std::vector<TextPlace> places;
    QString typed;
    bool presented = false;
    bool stayedOpen = false;
    QString textAfterOk;

    int Present(TDefault_Dlg& dialog) override
    {
        if (presented)
            return mrCancel;
        presented = true;
        places = textPlacesOf(dialog);
        if (!place)
            return mrCancel;
        TDefault_DlgForm form;
        form.Prepare(dialog);
        form.show();
        const TPropEditor& editor = *form.PropScrollbox->Editor(*dialog.PropScrollbox.Rows()[size_t(place->row)]);
        QLineEdit* edit = lineEditOf(editor, place->part);
        if (!edit)
            return mrCancel;
        if (QLineEdit* other = lineEditOf(editor, 1 - place->part); other && other != edit && !otherEnd.isEmpty()) {
            QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(other, otherEnd);
        }
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        typed = edit->text();
        if (messages)
            messages->clear();
        QTest::mouseClick(form.OKBtn, Qt::LeftButton);
        stayedOpen = form.isVisible();
        if (!stayedOpen)
            return form.result();
        textAfterOk = edit->text();
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        return mrCancel;
    }
};

// The places of the first dialog a fresh object of the class opens.
std::vector<TextPlace> placesOf(const SubjectMaker& make)
{
    Subject s = make();
    Typist survey;
    s.edit();
    return survey.places;
}

// The text a place shows when the object's dialog opens again; none when
// the place is gone.
std::optional<QString> shownAgain(Subject& s, const TextPlace& place)
{
    Typist look;
    s.edit();
    const auto again = std::find_if(look.places.begin(), look.places.end(), [&](const TextPlace& p) {
        return p.row == place.row && p.part == place.part && p.caption == place.caption;
    });
    if (again == look.places.end())
        return std::nullopt;
    return again->shown;
}

// A dialog window of a class's own (not the generic one) is closed.
class OwnWindowCloser {
public:
    OwnWindowCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && !qobject_cast<TDefault_DlgForm*>(dialog))
                dialog->reject();
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};


class PropertyRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramClasses(); }

    TempExeFolder exe;  // files a dialog may look for or write
    RecordingMessages messages;
    OwnWindowCloser closer;
};

TEST_F(PropertyRows, ATextThatIsNoNumberIsRefusedByEveryNumberRowAndKeptByEveryOther)
{
    QStringList findings;  // "class: caption [part]: what went wrong"
    std::set<QString> refusedByRule;  // "class: caption"
    int numberTexts = 0;
    for (const SubjectMaker& make : everyClassWithADialog()) {
        const std::vector<TextPlace> places = placesOf(make);
        for (const TextPlace& place : places) {
            Subject s = make();
            const QString where = QStringLiteral("%1: %2 [%3]").arg(s.name, place.caption).arg(place.part);
            auto fail = [&](const QString& what) { findings << where + QStringLiteral(": ") + what; };
            const QByteArray before = s.bytes();
            Typist typist;
            typist.place = place;
            typist.messages = &messages;
            s.edit();
            if (typist.typed.isEmpty()) {
                fail(QStringLiteral("not typed into"));
                continue;
            }
            if (place.rule != TextRule::Text) {
                ++numberTexts;
                if (!typist.stayedOpen) {
                    fail(QStringLiteral("number row took \"%1\"").arg(typist.typed));
                    continue;
                }
                refusedByRule.insert(s.name + QStringLiteral(": ") + place.caption);
                if (messages.texts() != QStringList{RefusalMessage(place.rule, typist.typed)})
                    fail(QStringLiteral("messages: ") + messages.texts().join(QLatin1Char('|')));
                if (typist.textAfterOk != typist.typed)
                    fail(QStringLiteral("window shows \"%1\" after OK").arg(typist.textAfterOk));
                if (s.bytes() != before)
                    fail(QStringLiteral("written back after the refused OK"));
                continue;
            }
            if (typist.stayedOpen) {
                // Refused by a check of the dialog's own: said, and nothing taken.
                if (messages.texts().isEmpty())
                    fail(QStringLiteral("refused without a word"));
                if (s.bytes() != before)
                    fail(QStringLiteral("written back after the refused OK"));
                continue;
            }
            // Taken: the dialog shows it again as typed.
            const std::optional<QString> again = shownAgain(s, place);
            if (!again)
                fail(QStringLiteral("row gone after OK"));
            else if (again->compare(typist.typed, Qt::CaseInsensitive) != 0)  // a formula folds its case
                fail(QStringLiteral("\"%1\" taken as \"%2\"").arg(typist.typed, *again));
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(numberTexts, 0);
    // The two that took a text as 0 without a word.
    EXPECT_TRUE(refusedByRule.count(QStringLiteral("TrPort: Adresse [hex]")));
    EXPECT_TRUE(refusedByRule.count(QStringLiteral("TFPGraf: Bereich")));
}

// Texts typed into the number and hex rows: whether the row's check takes
// them. A block of doubles holds a number tinier than a double can as 0 and
// a double denormal as itself; a block of extended values holds both.
struct TypedNumber {
    TextRule rule;
    const char* text;
    bool taken;
};
const TypedNumber kTypedNumbers[] = {
    {TextRule::Number, "1e-400", true},    {TextRule::Number, "1e-4940", true},
    {TextRule::Number, "4.9e-324", true},  {TextRule::Number, "2.2e-310", true},
    {TextRule::Number, "-0", true},        {TextRule::Number, "+1", true},
    {TextRule::Number, "1E3", true},       {TextRule::Number, "2,5", true},
    {TextRule::Number, "2.5", true},       {TextRule::Number, " 2.5 ", true},
    {TextRule::Number, "1e400", false},    {TextRule::Number, "1e5000", false},
    {TextRule::Hex, "$1F", true},          {TextRule::Hex, "0x2A", true},
    {TextRule::Hex, "0X2a", true},         {TextRule::Hex, " 3f8 ", true},
    {TextRule::Hex, "$03F8", true},        {TextRule::Hex, "0x0378", true},
};

// The value a row shows stands for the value typed, within the eight
// digits shown, held as an extended value or as a double.
bool sameNumber(Extended shown, Extended typed)
{
    const auto near = [shown](Extended want) {
        return shown == want || std::fabs(shown - want) <= std::fabs(want) * 1e-7L;
    };
    return near(typed) || near(Extended(double(typed)));
}

// The desktop's locale for numbers, set for a test and put back.
class DesktopLocaleScope {
public:
    explicit DesktopLocaleScope(const QLocale& locale) : m_saved(DesktopLocale()) { SetDesktopLocale(locale); }
    ~DesktopLocaleScope() { SetDesktopLocale(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(PropertyRows, EveryTextANumberOrHexRowTakesItsBlockTakesAsTheSameValue)
{
    const DesktopLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    QStringList findings;  // "class: caption [part] "text": what went wrong"
    std::set<QString> tried;  // "class: caption"
    for (const SubjectMaker& make : everyClassWithADialog()) {
        const std::vector<TextPlace> places = placesOf(make);
        for (const TextPlace& place : places) {
            if (place.rule != TextRule::Number && place.rule != TextRule::Hex)
                continue;
            for (const TypedNumber& t : kTypedNumbers) {
                if (t.rule != place.rule)
                    continue;
                Subject s = make();
                const QString text = QString::fromLatin1(t.text);
                const QString where =
                    QStringLiteral("%1: %2 [%3] \"%4\"").arg(s.name, place.caption).arg(place.part).arg(text);
                auto fail = [&](const QString& what) { findings << where + QStringLiteral(": ") + what; };
                tried.insert(s.name + QStringLiteral(": ") + place.caption);
                const QByteArray before = s.bytes();
                Typist typist;
                typist.place = place;
                typist.text = text;
                // The range's other end far enough out to keep the range whole.
                const bool hex = place.rule == TextRule::Hex;
                if (place.kind == PropKind::Range)
                    typist.otherEnd = place.part == 0 ? (hex ? QStringLiteral("FFFF") : QStringLiteral("1E6"))
                                                      : (hex ? QStringLiteral("0") : QStringLiteral("-1E6"));
                typist.messages = &messages;
                s.edit();
                if (typist.typed != text) {
                    fail(QStringLiteral("typed as \"%1\"").arg(typist.typed));
                    continue;
                }
                if (!t.taken) {
                    if (!typist.stayedOpen)
                        fail(QStringLiteral("taken"));
                    else if (messages.texts() != QStringList{RefusalMessage(place.rule, text)})
                        fail(QStringLiteral("messages: ") + messages.texts().join(QLatin1Char('|')));
                    if (s.bytes() != before)
                        fail(QStringLiteral("written back after the refused OK"));
                    continue;
                }
                if (typist.stayedOpen || !messages.texts().isEmpty()) {
                    fail(QStringLiteral("%1 with: %2")
                             .arg(typist.stayedOpen ? QStringLiteral("refused") : QStringLiteral("closed"),
                                  messages.texts().join(QLatin1Char('|'))));
                    continue;
                }
                const std::optional<QString> again = shownAgain(s, place);
                if (!again) {
                    fail(QStringLiteral("row gone after OK"));
                    continue;
                }
                if (hex) {
                    if (ReadHexWord(*again) != ReadHexWord(text))
                        fail(QStringLiteral("shown as \"%1\"").arg(*again));
                    continue;
                }
                const std::optional<Extended> shown = DialogDecimal(*again);
                if (!shown || !sameNumber(*shown, *DialogDecimal(text)))
                    fail(QStringLiteral("shown as \"%1\"").arg(*again));
            }
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.join(QLatin1Char('\n')).toStdString();
    // The rows the fault showed in.
    EXPECT_TRUE(tried.count(QStringLiteral("TMeter: Bereich")));
    EXPECT_TRUE(tried.count(QStringLiteral("TrPort: Adresse [hex]")));
}

} // namespace
