// What a user changes in a dialog reaches the object by OK alone, and what
// OK set survives a save and a load. Over the class registries: every board
// object, hardware interface and panel element class with a dialog opens it
// as the user does, by a double click on the board or on the panel's
// design, and every control the user types into or chooses with (line
// edits, spin boxes, check boxes, drop-downs, radio buttons, text areas) is
// changed with the keys. Then
//  - closed by Cancel, by Escape and by the title bar's close, the object's
//    stored record is byte for byte what it was, and its dialog opened
//    again shows what it showed before;
//  - closed by OK, the record changed; read back as opening a project reads
//    it, into a fresh object of the class, it writes the same record again,
//    and the fresh object's dialog shows what the changed one shows. What a
//    class's record keeps otherwise (a view it does not store, a setting
//    another record holds, a file name resolved when read) is named with
//    its reason.

#include "tests/app/DialogWalk.h"

#include "components/analog/BT_Glieder.h"
#include "components/analog/forms/KorrekturtabelleDlg.h"
#include "components/digital/forms/DigitalForms.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/NumberConventions.h"
#include "core/ProjectHeader.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/DefaultDlg.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "tests/support/PanelTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace {

// What is done in the first window of a class's own that shows.
enum class Act { Look, Cancel, Escape, TitleBarClose, Ok };

struct CancelWay {
    Act act;
    const char* name;
};
const CancelWay kCancellings[] = {
    {Act::Cancel, "Cancel"}, {Act::Escape, "Escape"}, {Act::TitleBarClose, "the title bar's close"}};

// The controls of a window a user types into or chooses with, shown and
// enabled, in the order they were made. A spin box's and a drop-down's own
// line edit belong to them.
QList<QWidget*> userControls(QWidget& window)
{
    QList<QWidget*> found;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || !w->isEnabled())
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (line->isReadOnly() || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            found << w;
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly())
                found << w;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() || combo->count() > 1)
                found << w;
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (!memo->isReadOnly())
                found << w;
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            found << w;
        }
    }
    return found;
}

// What a window shows: its caption and each control's value.
QStringList shownValues(QWidget& window)
{
    QStringList shown{window.windowTitle()};
    for (QWidget* w : userControls(window)) {
        QString value;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            value = line->text();
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            value = spin->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            value = combo->currentText();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            value = memo->toPlainText();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            value = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        shown << widgetName(*w) + QStringLiteral(": ") + value;
    }
    return shown;
}

// One control of a window as shownValues names it: its name and which of
// that name it is (0 for the first).
struct ControlRef {
    const char* name;
    int nth;
};

// Where a control stands in what shownValues gave, or -1.
int shownIndexOf(const QStringList& shown, const ControlRef& c)
{
    const QString prefix = QLatin1String(c.name) + QStringLiteral(": ");
    for (int i = 1, seen = 0; i < shown.size(); ++i)
        if (shown[i].startsWith(prefix) && seen++ == c.nth)
            return i;
    return -1;
}

QString shownValueAt(const QStringList& shown, int i)
{
    return shown[i].mid(shown[i].indexOf(QStringLiteral(": ")) + 2);
}

// Sets a radio button or drop-down to what it showed, with the keys as a
// user does.
void chooseShown(QWidget& w, const QString& value)
{
    w.setFocus(Qt::TabFocusReason);
    if (auto* radio = qobject_cast<QRadioButton*>(&w)) {
        if (value == QStringLiteral("on") && !radio->isChecked())
            QTest::keyClick(radio, Qt::Key_Space);
    } else if (auto* combo = qobject_cast<QComboBox*>(&w)) {
        const int target = combo->findText(value);
        for (int n = combo->count(); target >= 0 && combo->currentIndex() != target && n > 0; --n)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
}

// What a class's record keeps other than its dialog shows, and why: a
// read-back object's dialog is compared with that in mind.
struct RecordRule {
    QString className;
    const char* reason;
    // Views the record does not keep: the read-back dialog is set to what
    // the changed one showed before the two are compared.
    QList<ControlRef> views{};
    // Settings another record keeps (or none): not compared.
    QList<ControlRef> elsewhere{};
    // File names resolved when read: shown as resolved, and the record
    // written again holds the resolved name.
    QList<ControlRef> resolvedFiles{};
    // Its record reads only inside a circuit: not read back alone.
    bool notAlone = false;
    // The read-back dialog is not compared at all.
    bool forgets = false;
};

const RecordRule* ruleOf(const QString& className)
{
    static const QList<ControlRef> hexView = {{"QRadioButton", 0}, {"QRadioButton", 1}, {"QRadioButton", 2}};
    static const QList<ControlRef> firstFile = {{"QLineEdit#LineEdit", 0}};
    static const QList<ControlRef> channelNames = [] {
        QList<ControlRef> names;
        for (int n = 0; n < 8; ++n)
            names << ControlRef{"QLineEdit#LineEdit", n};
        return names;
    }();
    static const QList<RecordRule> rules = {
        {.className = TBTDT1::StaticClassName(),
         .reason = "its record holds no filter: read back, the filter is off at 10 Hz",
         .forgets = true},
        {.className = QStringLiteral("TBTRAM"),
         .reason = "the view is not stored: a loaded memory opens in the hexadecimal view",
         .views = hexView},
        {.className = QStringLiteral("TBTROM"),
         .reason = "the view is not stored: a loaded memory opens in the hexadecimal view",
         .views = hexView},
        {.className = QStringLiteral("TLCD"),
         .reason = "the screen chosen in the dialog is not stored: a loaded LCD shows screen 0",
         .views = {{"QComboBox", 1}}},
        {.className = QStringLiteral("TFP_Scope"),
         .reason = "the display colour is stored by the oscilloscope component",
         .elsewhere = {{"QComboBox#ComboBox", 0}}},
        {.className = QStringLiteral("TFP_Analyser"),
         .reason = "the channel names are stored by the logic analyser component",
         .elsewhere = channelNames},
        {.className = QStringLiteral("TBTEmailSenden"),
         .reason = "the recipients are not stored: those that must stay come through $TO",
         .elsewhere = {{"QPlainTextEdit#Memo", 0}}},
        {.className = QStringLiteral("TBTSound"),
         .reason = "the wave file's name is resolved to the data file when read",
         .resolvedFiles = firstFile},
        {.className = QStringLiteral("TBTEXE"),
         .reason = "the program's file name is resolved to the data file when read",
         .resolvedFiles = firstFile},
        {.className = QStringLiteral("TMediPlayer"),
         .reason = "the media file name is resolved to the data file when read",
         .resolvedFiles = firstFile},
        {.className = TMakro::StaticClassName(),
         .reason = "a macro's record reads only inside a circuit",
         .notAlone = true},
    };
    for (const RecordRule& r : rules)
        if (r.className == className)
            return &r;
    return nullptr;
}

// What the read-back dialog shows that the changed one did not, with
// the class's rule in mind; empty when it shows the same.
QStringList unexpectedDifferences(const QStringList& now, const QStringList& shown, const RecordRule* rule)
{
    if (now.size() != shown.size())
        return {now.join(QLatin1Char('|')) + QStringLiteral(" in place of ") + shown.join(QLatin1Char('|'))};
    QSet<int> skipped;
    QSet<int> resolved;
    if (rule) {
        for (const ControlRef& c : rule->elsewhere)
            skipped.insert(shownIndexOf(shown, c));
        for (const ControlRef& c : rule->resolvedFiles)
            resolved.insert(shownIndexOf(shown, c));
    }
    QStringList differences;
    for (int i = 0; i < now.size(); ++i) {
        if (skipped.contains(i))
            continue;
        QString expected = shown[i];
        if (resolved.contains(i)) {
            const QString file = shownValueAt(shown, i);
            expected = shown[i].left(shown[i].size() - file.size()) + ResolveDataFile(file);
        }
        if (now[i] != expected)
            differences << now[i] + QStringLiteral(" in place of ") + expected;
    }
    return differences;
}

// Types another text of the same kind over a line edit's: a number
// doubled (1 for 0), a hexadecimal word with its lowest bit flipped; any
// other text gets an "x" at its end.
void typeOver(QLineEdit& line)
{
    line.setFocus(Qt::TabFocusReason);
    const QString t = line.text().trimmed();
    QString number;
    if (const std::optional<Extended> x = DialogDecimal(t))
        number = NumberToText(*x == 0 ? 1 : *x * 2);
    else if (const std::optional<std::uint16_t> hex = ReadHexWord(t))
        number = QString::number(*hex ^ 1, 16).toUpper();
    if (number.isEmpty()) {
        QTest::keyClick(&line, Qt::Key_End);
        QTest::keyClicks(&line, QStringLiteral("x"));
    } else {
        QTest::keyClick(&line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&line, number);
    }
}

// Changes one control with the keys as a user does; returns whether it
// shows another value afterwards.
bool change(QWidget& w)
{
    w.setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(&w)) {
        const QString before = line->text();
        typeOver(*line);
        return line->text() != before;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&w)) {
        const QString before = spin->text();
        QTest::keyClick(spin, Qt::Key_Up);
        if (spin->text() == before)
            QTest::keyClick(spin, Qt::Key_Down);
        return spin->text() != before;
    }
    if (auto* combo = qobject_cast<QComboBox*>(&w)) {
        if (combo->isEditable() && combo->lineEdit()) {
            const QString before = combo->currentText();
            typeOver(*combo->lineEdit());
            return combo->currentText() != before;
        }
        const int before = combo->currentIndex();
        QTest::keyClick(combo, Qt::Key_Down);
        if (combo->currentIndex() == before)
            QTest::keyClick(combo, Qt::Key_Up);
        return combo->currentIndex() != before;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&w)) {
        const QString before = memo->toPlainText();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("x"));
        return memo->toPlainText() != before;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        const bool before = button->isChecked();
        QTest::keyClick(button, Qt::Key_Space);
        return button->isChecked() != before;
    }
    return false;
}

// Changes every control of the window once: each check box is ticked or
// cleared, one radio button of each group chosen. A change may show
// further rows; they are changed too.
int changeEveryControl(QWidget& window)
{
    QSet<QWidget*> done;
    QSet<QWidget*> groups;  // the parents of the radio buttons chosen
    int changed = 0;
    for (int pass = 0; pass < 3; ++pass) {
        QList<QPointer<QWidget>> controls;
        for (QWidget* w : userControls(window))
            if (!done.contains(w))
                controls << w;
        if (controls.isEmpty())
            break;
        for (const QPointer<QWidget>& w : controls) {
            if (!w || !w->isVisibleTo(&window) || !w->isEnabled())
                continue;
            done.insert(w);
            if (auto* radio = qobject_cast<QRadioButton*>(w.data())) {
                if (radio->isChecked() || groups.contains(radio->parentWidget()))
                    continue;
                groups.insert(radio->parentWidget());
            }
            if (change(*w))
                ++changed;
        }
    }
    return changed;
}

// While it lives: in the first modal window of the program's own that shows
// after Forget, every control is changed (unless only looked at), and the
// window is closed as `act` says. Any further window is cancelled and
// told in `others`; the first window staying open after it was closed
// (an OK it refused) is cancelled and told in `stayedOpen`.
class DialogHand {
public:
    DialogHand()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(0);
    }

    Act act = Act::Look;
    // Done in the window before it is read (a view chosen as the user does).
    std::function<void(QDialog&)> prepare;
    QStringList before;  // what the window showed when it opened (prepared)
    QStringList after;   // what it showed when it was closed
    QStringList others;
    bool stayedOpen = false;
    bool opened = false;
    int changed = 0;

    void Forget()
    {
        m_first = nullptr;
        m_closed = false;
        before.clear();
        after.clear();
        others.clear();
        stayedOpen = opened = false;
        changed = 0;
        prepare = nullptr;
    }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (m_busy || (m_first && dialog != m_first) || QByteArray(dialog->metaObject()->className()).startsWith('Q')) {
            if (dialog != m_first) {
                others << dialog->windowTitle();
                dialog->reject();
            }
            return;
        }
        if (m_closed) {
            stayedOpen = true;
            dialog->reject();
            return;
        }
        m_busy = true;
        m_first = dialog;
        opened = true;
        settle();
        if (prepare)
            prepare(*dialog);
        before = shownValues(*dialog);
        if (act != Act::Look)
            changed = changeEveryControl(*dialog);
        after = shownValues(*dialog);
        m_closed = true;
        close(*dialog);
        m_busy = false;
    }

    void close(QDialog& dialog)
    {
        auto* form = qobject_cast<TDefault_DlgForm*>(&dialog);
        switch (act) {
        case Act::Look:
        case Act::Cancel:
            if (QAbstractButton* cancel = form ? form->CancelBtn : CancelButtonOf(dialog))
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                dialog.reject();
            break;
        case Act::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Act::TitleBarClose:
            dialog.close();
            break;
        case Act::Ok:
            if (QAbstractButton* ok = form ? form->OKBtn : OkButtonOf(dialog))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                dialog.accept();
            break;
        }
    }

    QTimer m_timer;
    QPointer<QDialog> m_first;
    bool m_closed = false;
    bool m_busy = false;
};

// One object of a class on the shown board or design: its dialog opened by
// the user, its stored record, and a fresh object of its class made from a
// record as opening a project makes it.
struct Placed {
    std::function<void()> open;
    std::function<QByteArray()> record;
    std::shared_ptr<void> owner;
};
struct ChangedSubject {
    QString name;
    std::function<Placed()> make;
    std::function<Placed(const QByteArray&)> read;
};

// The record read back at the current file version into a fresh object.
template <class T>
void readRecord(T& object, const QByteArray& record)
{
    ByteStream stream(record, true);
    StreamReader reader(stream);
    object.ReadFromStream(reader, kCurrentFileVersion);
}

class ChangedDialogs : public DialogWalkTest {
protected:
    DialogHand hand;
    QStringList findings;  // "class, closing: what went wrong"
    QStringList refused;   // classes whose dialog kept the changed values from OK
    QStringList unchanged; // classes whose dialog has no control to change

    // Opens the subject's dialog with the hand doing `act`; false with a
    // finding when no window opened.
    bool openWith(const QString& where, Placed& p, Act act, std::function<void(QDialog&)> prepare = {})
    {
        hand.act = act;
        hand.Forget();
        hand.prepare = std::move(prepare);
        messages.clear();
        p.open();
        settle();
        if (!hand.opened) {
            // A message in place of the dialog (a card with nothing to set
            // tells its fixed data) leaves nothing to change.
            if (messages.texts().isEmpty())
                findings << where + QStringLiteral(": no dialog opened");
            return false;
        }
        if (!hand.others.isEmpty())
            findings << where + QStringLiteral(": further windows opened: ") + hand.others.join(QLatin1Char('|'));
        return true;
    }

    void check(const ChangedSubject& s)
    {
        for (const CancelWay& c : kCancellings) {
            const QString where = s.name + QStringLiteral(", ") + QLatin1String(c.name);
            Placed p = s.make();
            const QByteArray before = p.record();
            if (!openWith(where, p, c.act))
                return;
            if (hand.changed == 0) {
                unchanged << s.name;
                return;
            }
            if (hand.stayedOpen)
                findings << where + QStringLiteral(": stayed open");
            const QStringList shownBefore = hand.before;
            if (p.record() != before)
                findings << where + QStringLiteral(": stored record changed");
            if (openWith(where + QStringLiteral(", opened again"), p, Act::Look) && hand.before != shownBefore)
                findings << where + QStringLiteral(": the dialog shows ") + hand.before.join(QLatin1Char('|')) +
                                QStringLiteral(" in place of ") + shownBefore.join(QLatin1Char('|'));
        }
        const QString where = s.name + QStringLiteral(", OK");
        QByteArray written;
        QStringList shown;
        {
            Placed p = s.make();
            const QByteArray before = p.record();
            if (!openWith(where, p, Act::Ok))
                return;
            if (hand.stayedOpen) {
                refused << s.name + QStringLiteral(" (") + messages.texts().join(QLatin1Char('|')) +
                               QLatin1Char(')');
                return;
            }
            written = p.record();
            if (written == before)
                findings << where + QStringLiteral(": the stored record did not change");
            if (!openWith(where + QStringLiteral(", opened again"), p, Act::Look))
                return;
            shown = hand.before;
        }
        const RecordRule* rule = ruleOf(s.name);
        if (rule && rule->notAlone)
            return;
        Placed reloaded;
        try {
            reloaded = s.read(written);
        } catch (const std::exception& e) {
            findings << where + QStringLiteral(": its record does not read back: ") + QString::fromUtf8(e.what());
            return;
        }
        if (const QByteArray again = reloaded.record(); again != written) {
            // A resolved file name is written resolved; read once more, it
            // stays.
            if (!rule || rule->resolvedFiles.isEmpty() || s.read(again).record() != again)
                findings << where + QStringLiteral(": read back, it writes another record");
        }
        const auto sameViews = [rule, &shown](QDialog& dialog) {
            if (!rule)
                return;
            const QList<QWidget*> controls = userControls(dialog);
            for (const ControlRef& c : rule->views)
                if (const int i = shownIndexOf(shown, c); i > 0 && i - 1 < controls.size())
                    chooseShown(*controls[i - 1], shownValueAt(shown, i));
            settle();
        };
        if (!openWith(where + QStringLiteral(", read back"), reloaded, Act::Look, sameViews) ||
            (rule && rule->forgets))
            return;
        if (const QStringList d = unexpectedDifferences(hand.before, shown, rule); !d.isEmpty())
            findings << where + QStringLiteral(": read back, the dialog shows ") + d.join(QStringLiteral("; "));
    }
};

TEST_F(ChangedDialogs, CancelKeepsTheObjectAndWhatOkSetIsSavedAndLoaded)
{
    // Board objects and hardware components on a shown board, opened by a
    // double click on them.
    ShownBoard shown;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.box));
    TPlatine& board = shown.board;
    const DigitalForms digitalForms;
    const TKorrekturtabellePresenter correctionTables(&shown.box);
    const HardwareForms hardwareForms(&shown.box);
    const auto onBoard = [&shown](std::unique_ptr<TBauteil> fresh, bool placeIt) {
        if (placeIt) {
            fresh->X = 300;
            fresh->Y = 300;
        }
        if (auto* component = dynamic_cast<TIOBauteil*>(fresh.get()))
            component->LayoutPins();
        TBauteil* o = &shown.board.InsertObject(std::move(fresh));
        std::shared_ptr<void> owner(o, [&shown](void* p) {
            shown.board.SelectAll(false);
            shown.board.RemoveObject(static_cast<TBauteil*>(p));
        });
        return Placed{[&shown, o] { shown.DoubleClick(*o); },
                      [o] { return StoredBytes<TBauteil>(*o, &TBauteil::WriteToStream); }, owner};
    };
    // As opening a project reads a board object: made by its stored class
    // name, then its record read.
    const auto readOnBoard = [&onBoard, &board](const QString& className, const QByteArray& record) {
        std::unique_ptr<TBauteil> fresh = BoardObjectClasses().Create(className);
        fresh->Owner = &board;  // as the board reading it sets it first
        readRecord<TBauteil>(*fresh, record);
        return onBoard(std::move(fresh), false);
    };
    std::vector<ChangedSubject> subjects;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        if (const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(name);
            !probe || !probe->HasDialog || name == TBTHardware::StaticClassName())
            continue;
        subjects.push_back({name, [&onBoard, name] { return onBoard(BoardObjectClasses().Create(name), true); },
                            [&readOnBoard, name](const QByteArray& r) { return readOnBoard(name, r); }});
    }
    for (const QString& name : HardwareInterfaceClasses().AvailableNames())
        subjects.push_back(
            {name,
             [&onBoard, name] {
                 return onBoard(std::make_unique<TBTHardware>(HardwareInterfaceClasses().Create(name)), true);
             },
             [&readOnBoard](const QByteArray& r) { return readOnBoard(TBTHardware::StaticClassName(), r); }});
    // Panel elements on a shown design in edit mode, opened by a double
    // click.
    TPanelDesign design;
    design.resize(600, 500);
    design.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    PanelDriver driver(design);
    const auto onDesign = [&design, &driver](const QString& name, const QByteArray* record) {
        auto* e = dynamic_cast<TPanelElement*>(&design.AddElement(name));
        if (record)
            readRecord<TFP_Element>(*e, *record);
        else
            e->move(100, 100);
        e->userEdit = true;
        std::shared_ptr<void> owner(e, [&design](void* p) {
            design.ClearSelection(-1);
            design.DeleteElement(static_cast<TPanelElement*>(p));
        });
        return Placed{[&driver, e] { driver.DoubleClick(e->geometry().center()); },
                      [e] { return StoredBytes<TFP_Element>(*e, &TFP_Element::WriteToStream); }, owner};
    };
    for (const QString& name : PanelElementClasses().AvailableNames())
        if (name != TPanelDesign::StaticClassName())
            subjects.push_back({name, [&onDesign, name] { return onDesign(name, nullptr); },
                                [&onDesign, name](const QByteArray& r) { return onDesign(name, &r); }});

    // Every class is held to it; what a class's record keeps otherwise is
    // named with its reason in ruleOf.
    for (const ChangedSubject& s : subjects) {
        findings.clear();
        check(s);
        EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(subjects.size(), 100u);
    std::cout << subjects.size() << " classes; OK refused the changed values in " << refused.size() << ": "
              << refused.join(QStringLiteral("; ")).toStdString() << "\nnothing to change in " << unchanged.size()
              << ": " << unchanged.join(QStringLiteral(", ")).toStdString() << "\n";
}

} // namespace
