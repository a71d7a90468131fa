// Closing a dialog untouched changes nothing, over the class registries:
// every board object, hardware interface and panel element class with a
// dialog gets stored numbers with more digits than a dialog shows, choice
// values that are no item of their lists and counts beyond the range of
// their spin boxes (set through its own
// dialog, as a file holding them would give them). Then its dialog is
// opened as the user opens it, by a double click on the board or on the
// panel's design, and closed by Cancel, by Escape and by OK without
// touching a row:
// the object's stored bytes stay as they were each time, and a panel
// element neither moves nor resizes.
//
// So too on every other path to a window on a selected object or a
// selection, closed by Escape and by an untouched OK: on two elements of
// each panel element class the popup's properties and frame and background
// and the properties with the settings copied to the other one ("Ja"); on
// two objects of each board class the dialog by a double click and with
// the settings copied; and each window the first window opens (pins,
// format rows, hotkeys, pictures). Neither object changes its bytes, place
// or size.

#include "tests/app/DialogWalk.h"

#include "app/Families.h"
#include "components/analog/forms/KorrekturtabelleDlg.h"
#include "components/digital/forms/DigitalForms.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "frontpanel/components/BT_Listen.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "tests/support/PanelTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

enum class Close { Cancel, Escape, Ok };

struct Closing {
    Close how;
    const char* name;
};
const Closing kClosings[] = {{Close::Cancel, "Cancel"}, {Close::Escape, "Escape"}, {Close::Ok, "OK untouched"}};

// A place and size as the findings give them: "x,y wxh".
QString placeText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Closes a window as the user does: its Cancel or OK button, or Escape.
void closeAs(QDialog& dialog, Close how)
{
    auto* form = qobject_cast<TDefault_DlgForm*>(&dialog);
    switch (how) {
    case Close::Cancel:
        if (form)
            QTest::mouseClick(form->CancelBtn, Qt::LeftButton);
        else
            dialog.reject();
        break;
    case Close::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Close::Ok:
        if (QAbstractButton* ok = form ? form->OKBtn : OkButtonOf(dialog))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            dialog.accept();
        break;
    }
}

// Closes every modal window that shows, the generic one and a class's own,
// as `how` says. A window that stays open after a few closings is
// rejected, and told in `stuck`.
class Closer {
public:
    Closer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeModal(); });
        m_timer.start(0);
    }

    Close how = Close::Cancel;
    QStringList stuck;
    int closings = 0;  // every close of a window shown

    // A new opening: a window shown again (the generic one is reused) is
    // not one that stayed open.
    void Forget()
    {
        m_last = nullptr;
        m_tries = 0;
    }

private:
    void closeModal()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog != m_last) {
            m_last = dialog;
            m_tries = 0;
        }
        if (++m_tries > 3) {
            stuck << dialog->windowTitle();
            dialog->reject();
            return;
        }
        ++closings;
        closeAs(*dialog, how);
    }

    QTimer m_timer;
    QPointer<QDialog> m_last;
    int m_tries = 0;
};

// A stored number with more digits than the eight a dialog shows, near the
// one shown so that a dialog's own checks take it.
QString longNumber(const QString& shown)
{
    const Extended x = DialogDecimal(shown).value_or(0);
    const Extended v = x == 0 ? 0.00123456789012L : x * (1 + 1.23456789e-9L);
    return QString::number(double(v), 'g', 15);
}

// Sets the first generic dialog's number texts to long numbers and its
// choice and spin rows to a value beyond their lists and ranges, then OK; any further dialog
// (and an OK the dialog refused) is cancelled.
class Seeder final : public PropertyDialogPresenter {
public:
    explicit Seeder(bool choices) : m_choices(choices) { TDefault_Dlg::SetPresenter(this); }
    ~Seeder() override { TDefault_Dlg::SetPresenter(nullptr); }

    int Present(TDefault_Dlg& dialog) override
    {
        if (m_presented)
            return mrCancel;
        m_presented = true;
        for (const auto& row : dialog.PropScrollbox.Rows()) {
            TProp& r = *row;
            if (!r.Visible || !r.Enabled)
                continue;
            if (r.Kind == PropKind::Edit && r.Rule == TextRule::Number)
                r.Pending = longNumber(r.Pending.toString());
            else if (r.Kind == PropKind::Range && r.Rule == TextRule::Number) {
                const QStringList ends = r.Pending.toStringList();
                r.Pending = QStringList{longNumber(ends.value(0)), longNumber(ends.value(1))};
            } else if (m_choices && (r.Kind == PropKind::Combo || r.Kind == PropKind::ImageCombo))
                r.Pending = int(r.Items.size()) + 2;
            else if (m_choices && r.Kind == PropKind::Spin)
                r.Pending = r.Max + 5;
        }
        return mrOk;
    }

private:
    bool m_choices;
    bool m_presented = false;
};

// One object of a class, made afresh for each attempt: how its dialog is
// opened from the code and by the user, its stored bytes and, for a panel
// element, its place.
struct Opened {
    std::function<int()> edit;
    std::function<void()> open;
    std::function<QByteArray()> bytes;
    std::function<QRect()> bounds;
    std::shared_ptr<void> owner;
};

class UntouchedDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramClasses(); }

    TempExeFolder exe;  // files a dialog may look for or write
    RecordingMessages messages;
    Closer closer;
    QStringList findings;  // "class, closing: what changed"
    QStringList choicesNotStored;  // classes whose lists hold every value a file can
    QSet<QString> toldInstead;     // classes that show a message in place of a dialog here
    int dialogs = 0;

    // Seeds a fresh object through its own dialog, then closes the dialog
    // the user opens in each way and compares. A choice value beyond a
    // list that the object cannot even store (its stream refuses it) is
    // no state a file gives: the class is then tried with long numbers
    // only.
    void check(const QString& name, const std::function<Opened()>& make)
    {
        ++dialogs;
        QStringList found;
        try {
            checkOne(name, make(), true, found);
        } catch (const std::exception&) {
            choicesNotStored << name;
            found.clear();
            checkOne(name, make(), false, found);
        }
        findings << found;
    }

    void checkOne(const QString& name, Opened s, bool choices, QStringList& found)
    {
        {
            closer.how = Close::Cancel;
            Seeder seeder(choices);
            s.edit();
        }
        TDefault_DlgForm form;
        TDefault_Dlg::SetPresenter(&form);
        struct Unset {
            ~Unset() { TDefault_Dlg::SetPresenter(nullptr); }
        } unset;
        // A stored value its dialog cannot show throws at the opening: here,
        // not inside the mouse's events, which no exception may cross.
        closer.how = Close::Cancel;
        closer.Forget();
        s.edit();
        for (const Closing& c : kClosings) {
            const QString where = QStringLiteral("%1, %2: ").arg(name, QLatin1String(c.name));
            const QByteArray before = s.bytes();
            const QRect place = s.bounds ? s.bounds() : QRect();
            closer.how = c.how;
            closer.stuck.clear();
            const int closings = closer.closings;
            messages.clear();
            closer.Forget();
            s.open();
            closer.how = Close::Cancel;
            // A message in place of the dialog (a card with nothing to set
            // tells its fixed data; a maker's driver that is not installed)
            // leaves nothing to close.
            if (closer.closings == closings) {
                if (messages.texts().isEmpty())
                    found << where + QStringLiteral("no dialog opened");
                else
                    toldInstead.insert(name);
                continue;
            }
            if (!closer.stuck.isEmpty())
                found << where + QStringLiteral("stayed open: ") + closer.stuck.join(QLatin1Char('|'));
            const QRect now = s.bounds ? s.bounds() : QRect();
            if (now != place)
                found << where + QStringLiteral("%1 became %2").arg(placeText(place), placeText(now));
            else if (s.bytes() != before)
                found << where + QStringLiteral("stored bytes changed");
        }
    }
};

TEST_F(UntouchedDialogs, CancelEscapeAndAnUntouchedOkChangeNoClassesStoredBytes)
{
    // Board objects and hardware components on a shown board, opened by a
    // double click on them.
    ShownBoard shown;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.box));
    TPlatine& board = shown.board;
    // The windows of their own that the program installs beside the
    // generic property window.
    const DigitalForms digitalForms;
    const TKorrekturtabellePresenter correctionTables(&shown.box);
    const HardwareForms hardwareForms(&shown.box);
    const auto onBoard = [&board, &shown](std::unique_ptr<TBauteil> fresh) {
        fresh->X = 300;
        fresh->Y = 300;
        if (auto* component = dynamic_cast<TIOBauteil*>(fresh.get()))
            component->LayoutPins();
        TBauteil* o = &board.InsertObject(std::move(fresh));
        // Gone from the board with the subject.
        std::shared_ptr<void> owner(o, [&board](void* p) {
            board.SelectAll(false);
            board.RemoveObject(static_cast<TBauteil*>(p));
        });
        return Opened{[o] { return o->EditProperties(); }, [&shown, o] { shown.DoubleClick(*o); },
                       [o] { return StoredBytes<TBauteil>(*o, &TBauteil::WriteToStream); }, {}, owner};
    };
    int boardClasses = 0, hardwareClasses = 0, elementClasses = 0;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        // A hardware component comes with its interface (below), never bare.
        if (const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(name);
            !probe || !probe->HasDialog || name == TBTHardware::StaticClassName())
            continue;
        ++boardClasses;
        check(name, [&] { return onBoard(BoardObjectClasses().Create(name)); });
    }
    for (const QString& name : HardwareInterfaceClasses().AvailableNames()) {
        ++hardwareClasses;
        check(name, [&] { return onBoard(std::make_unique<TBTHardware>(HardwareInterfaceClasses().Create(name))); });
    }
    // Panel elements on a shown design in edit mode, opened by a double
    // click.
    TPanelDesign design;
    design.resize(600, 500);
    design.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    PanelDriver driver(design);
    for (const QString& name : PanelElementClasses().AvailableNames()) {
        if (name == TPanelDesign::StaticClassName())
            continue;
        ++elementClasses;
        check(name, [&] {
            auto* e = dynamic_cast<TPanelElement*>(&design.AddElement(name));
            e->move(100, 100);
            e->userEdit = true;
            // Gone from the design with the subject.
            std::shared_ptr<void> owner(e, [&design](void* p) {
                design.ClearSelection(-1);
                design.DeleteElement(static_cast<TPanelElement*>(p));
            });
            return Opened{[e] { return e->EditProperties(); },
                           [&driver, e] { driver.DoubleClick(e->geometry().center()); },
                           [e] { return StoredBytes<TFP_Element>(*e, &TFP_Element::WriteToStream); },
                           [e] { return e->geometry(); }, owner};
        });
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(boardClasses, 0);
    EXPECT_GT(hardwareClasses, 0);
    EXPECT_GT(elementClasses, 0);
    std::cout << "classes: " << boardClasses << " board objects, " << hardwareClasses << " hardware interfaces, "
              << elementClasses << " panel elements; " << dialogs << " dialogs; choice values beyond a list not "
              << "storable in: " << choicesNotStored.join(QStringLiteral(", ")).toStdString()
              << "; a message in place of the dialog here: " << toldInstead.size() << " ("
              << QStringList(toldInstead.begin(), toldInstead.end()).join(QStringLiteral(", ")).toStdString() << ")\n";
}

// A click as the window system delivers it, with the keys held.
void clickAt(QWidget& widget, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton, held, mods);
        QApplication::sendEvent(&widget, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// While it lives: each window of the program's own that shows is closed as
// `how` says; in the first one, the button `opener` of its windowOpeners
// (none for -1) is clicked first, and the window it opens is closed the
// same way before it. Qt's own windows (file, colour and font choosers)
// are cancelled.
class PathCloser {
public:
    PathCloser(Close how, int opener) : m_how(how), m_opener(opener), m_alive(std::make_unique<QObject>())
    {
        schedule();
    }

    int closed = 0;     // windows of the program's own closed
    int openers = -1;   // the openers the first window offered
    QStringList stuck;  // windows that stayed open after three closings

private:
    void schedule()
    {
        QTimer::singleShot(0, m_alive.get(), [this] { poll(); });
    }

    void poll()
    {
        // The next turn first: a window opened from this one is seen from
        // within its own event loop.
        schedule();
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || m_inHand.contains(dialog))
            return;
        if (QByteArray(dialog->metaObject()->className()).startsWith('Q')) {
            dialog->reject();
            return;
        }
        m_inHand << dialog;
        QPointer<QDialog> window(dialog);
        settle();
        if (openers < 0) {
            const QList<QAbstractButton*> buttons = windowOpeners(*dialog);
            openers = int(buttons.size());
            if (m_opener >= 0 && m_opener < openers)
                QTest::mouseClick(buttons[m_opener], Qt::LeftButton);
        }
        for (int tries = 0; window && window->isVisible() && tries < 3; ++tries)
            closeAs(*window, m_how);
        if (window && window->isVisible()) {
            stuck << window->windowTitle();
            window->reject();
        }
        ++closed;
        m_inHand.removeAll(dialog);
    }

    Close m_how;
    int m_opener;
    QList<QDialog*> m_inHand;
    std::unique_ptr<QObject> m_alive;
};

// An object a command may touch: its stored bytes and its place and size.
struct Watched {
    QString name;
    std::function<QByteArray()> bytes;
    std::function<QRect()> bounds;
};

const Closing kUntouched[] = {{Close::Escape, "Escape"}, {Close::Ok, "OK untouched"}};

// The commands that open a window on a selected object or a selection,
// closed by Escape and by an untouched OK, on a shown board in select mode
// and a shown panel design in edit mode.
class UntouchedPaths : public DialogWalkTest {
protected:
    void SetUp() override
    {
        DialogWalkTest::SetUp();
        box.resize(900, 700);
        box.setFrameShape(QFrame::NoFrame);
        board.SetMode(TBoardMode::Select);
        view = new TPlatineView(&box);
        view->SetBoard(&board);
        board.SetZoom(15.875);  // a pixel a board unit
        box.show();
        design.resize(900, 700);
        design.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    }

    // Runs the command while a PathCloser closes what it opens, then
    // compares every watched object. `copies`: the command asks whether
    // the settings go to the selection after an OK. Returns the
    // openers the first window offered (-1 when none opened).
    int attempt(const QString& where, Close how, int opener, const std::function<void()>& command,
                const std::vector<Watched>& watched, bool copies = false)
    {
        std::vector<std::pair<QByteArray, QRect>> before;
        for (const Watched& w : watched)
            before.emplace_back(w.bytes(), w.bounds());
        // Messages are recorded; a Yes/No question is answered Yes, so the
        // settings are copied when asked.
        messages.clear();
        int openers = -1;
        {
            PathCloser closer(how, opener);
            command();
            settle();
            openers = closer.closed > 0 ? closer.openers : -1;
            if (!closer.stuck.isEmpty())
                findings << where + QStringLiteral(": stayed open: ") + closer.stuck.join(QLatin1Char('|'));
            if (closer.closed == 0 && messages.texts().isEmpty())
                findings << where + QStringLiteral(": no window opened");
        }
        ++attempts;
        if (copies && how == Close::Ok && messages.entries().empty())
            findings << where + QStringLiteral(": no question whether to copy the settings");
        for (size_t i = 0; i < watched.size(); ++i) {
            const QRect now = watched[i].bounds();
            const QRect& was = before[i].second;
            if (now != was)
                findings << where +
                                QStringLiteral(": %1 %2 became %3").arg(watched[i].name, placeText(was), placeText(now));
            else if (watched[i].bytes() != before[i].first)
                findings << where + QStringLiteral(": %1 stored bytes changed").arg(watched[i].name);
        }
        return openers;
    }

    // The command, then each window its first window opens, by each
    // untouched closing.
    void everyOpener(const QString& where, const std::function<void()>& command, const std::vector<Watched>& watched)
    {
        int openers = 0;
        for (const Closing& c : kUntouched)
            openers = std::max(openers, attempt(where + QStringLiteral(", ") + QLatin1String(c.name), c.how, -1,
                                                command, watched));
        for (int k = 0; k < openers; ++k)
            for (const Closing& c : kUntouched)
                attempt(where + QStringLiteral(" > window %1, %2").arg(k + 1).arg(QLatin1String(c.name)), c.how, k,
                        command, watched);
        innerWindows += openers;
    }

    TPlatine board;  // outlives the view that shows it
    TScrollBoxEx box;
    TPlatineView* view = nullptr;
    TPanelDesign design;
    PanelDriver driver{design};
    QStringList findings;  // "class, command, closing: what changed"
    int attempts = 0;
    int innerWindows = 0;
};

TEST_F(UntouchedPaths, EscapeAndAnUntouchedOkChangeNoObjectOnAnyPath)
{
    // The windows of their own that the program installs beside the
    // generic property window.
    const DigitalForms digitalForms;
    const TKorrekturtabellePresenter correctionTables(&box);
    const HardwareForms hardwareForms(&box);

    // Two elements of each panel element class: its properties and its
    // frame and background from the popup menu, and its properties with
    // the settings copied to the other one.
    // Each class as it is made, and a switch showing pictures of the
    // user's (its dialog then offers their buttons).
    struct ElementSubject {
        QString name, label;
        std::function<void(TPanelElement&)> prepare;
    };
    std::vector<ElementSubject> elementSubjects;
    for (const QString& name : PanelElementClasses().AvailableNames())
        if (name != TPanelDesign::StaticClassName())
            elementSubjects.push_back({name, name, {}});
    elementSubjects.push_back({TSchalter::StaticClassName(), QStringLiteral("TSchalter with pictures"),
                               [](TPanelElement& e) {
                                   auto& s = dynamic_cast<TSchalter&>(e);
                                   TBitmap picture;
                                   picture.Image = QImage(6, 4, QImage::Format_RGB32);
                                   picture.Image.fill(Qt::red);
                                   s.OnBitmap = s.OffBitmap = picture;
                                   s.SetDarstellung(dsUser);
                               }});
    int elementClasses = 0;
    for (const ElementSubject& subject : elementSubjects) {
        const QString& name = subject.label;
        ++elementClasses;
        const auto place = [&](QPoint at) {
            auto* e = dynamic_cast<TPanelElement*>(&design.AddElement(subject.name));
            e->move(at);
            e->userEdit = true;
            if (subject.prepare)
                subject.prepare(*e);
            return e;
        };
        TPanelElement* a = place({10, 10});
        TPanelElement* b = place({450, 350});
        const auto watch = [](TPanelElement* e, const QString& which) {
            return Watched{which, [e] { return StoredBytes<TFP_Element>(*e, &TFP_Element::WriteToStream); },
                           [e] { return e->geometry(); }};
        };
        const std::vector<Watched> both = {watch(a, QStringLiteral("first")), watch(b, QStringLiteral("second"))};
        const auto popup = [&](const QString& item) {
            return [&, item] {
                driver.RightClick(a->geometry().center(), item);
                design.ClearSelection(-1);
            };
        };
        everyOpener(name + QStringLiteral(", properties"), popup(QStringLiteral("Eigenschaften...")), both);
        for (const Closing& c : kUntouched)
            attempt(name + QStringLiteral(", frame and background, ") + QLatin1String(c.name), c.how, -1,
                    popup(QStringLiteral("Rahmen && Hintergrund...")), both);
        for (const Closing& c : kUntouched)
            attempt(name + QStringLiteral(", settings copied, ") + QLatin1String(c.name), c.how, -1,
                    [&] {
                        const QPoint first = a->geometry().center();
                        driver.Press(first);
                        driver.Release(first);
                        driver.RightClick(b->geometry().center(), QStringLiteral("Eigenschaften..."),
                                          Qt::ShiftModifier);
                        design.ClearSelection(-1);
                    },
                    both, true);
        design.ClearSelection(-1);
        design.DeleteElement(a);
        design.DeleteElement(b);
    }

    // Two objects of each board object class and hardware interface with
    // a dialog: its dialog by a double click, with the windows its pins
    // button and format rows open, and with the settings copied to the
    // other one.
    int boardClasses = 0;
    const auto onBoard = [&](const QString& name, std::function<std::unique_ptr<TBauteil>()> make) {
        ++boardClasses;
        const auto place = [&](int x, int y) {
            std::unique_ptr<TBauteil> fresh = make();
            fresh->X = x;
            fresh->Y = y;
            if (auto* component = dynamic_cast<TIOBauteil*>(fresh.get()))
                component->LayoutPins();
            return &board.InsertObject(std::move(fresh));
        };
        TBauteil* a = place(200, 200);
        TBauteil* b = place(600, 450);
        const auto middle = [this](TBauteil* o) {
            const auto* component = dynamic_cast<TIOBauteil*>(o);
            const TRect area = component ? component->Body() : o->GetBounds();
            return board.BoardToScreen(QPoint((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2));
        };
        const auto watch = [](TBauteil* o, const QString& which) {
            return Watched{which, [o] { return StoredBytes<TBauteil>(*o, &TBauteil::WriteToStream); },
                           [o] {
                               const TRect r = o->GetBounds();
                               return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
                           }};
        };
        const std::vector<Watched> both = {watch(a, QStringLiteral("first")), watch(b, QStringLiteral("second"))};
        everyOpener(name + QStringLiteral(", properties"),
                    [&] {
                        board.SelectAll(false);
                        DoubleClickAt(*view, middle(a));
                    },
                    both);
        for (const Closing& c : kUntouched)
            attempt(name + QStringLiteral(", settings copied, ") + QLatin1String(c.name), c.how, -1,
                    [&] {
                        board.SelectAll(false);
                        clickAt(*view, middle(a));
                        clickAt(*view, middle(b), Qt::ShiftModifier);
                        DoubleClickAt(*view, middle(a));
                    },
                    both, true);
        board.SelectAll(false);
        board.RemoveObject(a);
        board.RemoveObject(b);
    };
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        // A hardware component comes with its interface (below), never bare.
        if (const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(name);
            !probe || !probe->HasDialog || name == TBTHardware::StaticClassName())
            continue;
        onBoard(name, [name] { return BoardObjectClasses().Create(name); });
    }
    for (const QString& name : HardwareInterfaceClasses().AvailableNames())
        onBoard(name, [name] { return std::make_unique<TBTHardware>(HardwareInterfaceClasses().Create(name)); });

    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(elementClasses, 40);
    EXPECT_GT(boardClasses, 100);
    EXPECT_GT(innerWindows, 0);
    std::cout << "paths: " << elementClasses << " panel element subjects, " << boardClasses
              << " board classes; " << attempts << " closings, " << innerWindows
              << " windows opened from a first window\n";
}

// A selection list's outputs as an older project holds them (more bit
// outputs than its entries need) stay when its element's dialog on the
// panel or its component's dialog on the board is closed without a change,
// by every closing; a new list has the outputs its entries give.
TEST_F(UntouchedPaths, ASelectionListKeepsItsOutputsThroughAnUntouchedClose)
{
    auto& component = dynamic_cast<TBTAuswahlliste&>(board.InsertObject(std::make_unique<TBTAuswahlliste>()));
    auto& list = dynamic_cast<TAuswahlliste&>(design.AddElement(QStringLiteral("TAuswahlliste")));
    list.move(100, 100);
    list.userEdit = true;
    component.SetFPElement(&list);
    const auto outputs = [&component] {
        QStringList names;
        for (int i = 0; i < component.OutputCount(); ++i)
            names << component.Output(i).Name();
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(outputs(), QStringLiteral("$ D1 D0"));

    list.SetEntries({QStringLiteral("eins"), QStringLiteral("zwei")});
    component.SetOutputCount(5);
    component.X = 300;
    component.Y = 300;
    component.LayoutPins();
    const std::vector<Watched> watched = {
        {QStringLiteral("component"), [&] { return StoredBytes<TBauteil>(component, &TBauteil::WriteToStream); },
         [&] { return QRect(component.X, component.Y, component.OutputCount(), 0); }},
        {QStringLiteral("element"), [&] { return StoredBytes<TFP_Element>(list, &TFP_Element::WriteToStream); },
         [&] { return list.geometry(); }}};
    const TRect body = component.Body();
    const QPoint middle = board.BoardToScreen(QPoint((body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2));
    for (const Closing& c : kClosings) {
        attempt(QStringLiteral("element dialog, ") + QLatin1String(c.name), c.how, -1,
                [&] {
                    driver.DoubleClick(list.geometry().center());
                    design.ClearSelection(-1);
                },
                watched);
        attempt(QStringLiteral("component dialog, ") + QLatin1String(c.name), c.how, -1,
                [&] {
                    board.SelectAll(false);
                    DoubleClickAt(*view, middle);
                },
                watched);
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(outputs(), QStringLiteral("$ D3 D2 D1 D0"));
    board.SelectAll(false);
    // The component takes its element with it.
    board.RemoveObject(&component);
}

} // namespace
