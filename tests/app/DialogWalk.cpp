#include "tests/app/DialogWalk.h"

#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PlatineView.h"
#include "core/ui/PropEditors.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

std::vector<DialogSubjectMaker> everyClassWithADialog()
{
    std::vector<DialogSubjectMaker> makers;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(name);
        if (!probe || !probe->HasDialog)
            continue;
        makers.push_back([name] {
            std::shared_ptr<TBauteil> object = BoardObjectClasses().Create(name);
            TBauteil* o = object.get();
            return DialogSubject{name, [o] { return o->EditProperties(); },
                                 [o] { return StoredBytes<TBauteil>(*o, &TBauteil::WriteToStream); }, object};
        });
    }
    for (const QString& name : HardwareInterfaceClasses().AvailableNames())
        makers.push_back([name] {
            auto component = std::make_shared<TBTHardware>(HardwareInterfaceClasses().Create(name));
            TBTHardware* c = component.get();
            return DialogSubject{name, [c] { return c->EditProperties(); },
                                 [c] { return StoredBytes<TBauteil>(*c, &TBauteil::WriteToStream); }, component};
        });
    for (const QString& name : PanelElementClasses().AvailableNames()) {
        if (!dynamic_cast<TPanelElement*>(PanelElementClasses().Create(name).get()))
            continue;
        makers.push_back([name] {
            std::shared_ptr<TFP_Element> element = PanelElementClasses().Create(name);
            auto* e = dynamic_cast<TPanelElement*>(element.get());
            e->userEdit = true;
            return DialogSubject{name, [e] { return e->EditProperties(); },
                                 [e] { return StoredBytes<TFP_Element>(*e, &TFP_Element::WriteToStream); }, element};
        });
    }
    return makers;
}

namespace {

bool isAWindow(const QWidget& w);

// The window system gives a shown window the keys (the offscreen platform
// gives them only as it is told).
bool windowSystemActivates()
{
    static const bool activates = QGuiApplication::platformName() != QStringLiteral("offscreen");
    return activates;
}

// A window whose size or keys the window system has still to give it: a
// shown window whose size lies outside what it asks for (a fixed size set
// after it was shown, as a message box sets it once it has measured its
// texts), or the modal window that the window manager has not given the
// keys yet.
bool awaitsTheWindowSystem(const QWidget& w)
{
    const QSize size = w.size();
    if (size != size.expandedTo(w.minimumSize()).boundedTo(w.maximumSize()))
        return true;
    return windowSystemActivates() && &w == QApplication::activeModalWidget() && !w.isActiveWindow();
}

const char* const kGaveUp = "windowTourGaveUp";

} // namespace

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Under a window manager a window is framed, sized and given the keys
    // some turns of the event loop after it asked: until then its controls
    // stand where they stood and the keys are elsewhere. (A window the
    // window manager does not give what it asks for is waited for once.)
    QList<QPointer<QWidget>> waiting;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && isAWindow(*w) && !w->property(kGaveUp).toBool() && awaitsTheWindowSystem(*w))
            waiting << w;
    if (waiting.isEmpty())
        return;
    const bool done = QTest::qWaitFor(
        [&] {
            for (const QPointer<QWidget>& w : waiting)
                if (w && w->isVisible() && awaitsTheWindowSystem(*w))
                    return false;
            return true;
        },
        3000);
    if (!done)
        for (const QPointer<QWidget>& w : waiting)
            if (w)
                w->setProperty(kGaveUp, true);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void awaitKeys(QWidget& window)
{
    if (!windowSystemActivates() || !window.isVisible())
        return;
    QTest::qWaitFor(
        [&] {
            return window.isActiveWindow() &&
                   (!window.focusWidget() || QApplication::focusWidget() == window.focusWidget());
        },
        3000);
    settle();
}

QString widgetName(const QWidget& w)
{
    const QString cls = QString::fromLatin1(w.metaObject()->className());
    return w.objectName().isEmpty() ? cls : cls + QLatin1Char('#') + w.objectName();
}

namespace {

// Qt's own choosers, which the tour does not look into.
bool qtsChooser(const QWidget& w)
{
    if (qobject_cast<const QFileDialog*>(&w) || qobject_cast<const QColorDialog*>(&w) ||
        qobject_cast<const QFontDialog*>(&w))
        return true;
    const QByteArray cls(w.metaObject()->className());
    return cls.startsWith("QPrint") || cls.startsWith("QPageSetup") || cls.startsWith("QUnixPrint");
}

// A window the user sees as one: not a menu, tool tip or drop-down list.
bool isAWindow(const QWidget& w)
{
    const Qt::WindowType type = w.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop &&
           !qobject_cast<const QMenu*>(&w);
}

QString shownText(const QAbstractButton& b)
{
    QString text = b.text();
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char('.'));
    text.remove(QChar(0x2026));
    return text.trimmed().toLower();
}

// A button that closes its window, applies, answers or asks for help, in
// any of the program's languages; the others may open a window.
bool closesOrApplies(const QAbstractButton& b)
{
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(b.parentWidget()))
        return box->buttonRole(const_cast<QAbstractButton*>(&b)) != QDialogButtonBox::ActionRole;
    if (const auto* push = qobject_cast<const QPushButton*>(&b); push && push->isDefault())
        return true;
    static const QSet<QString> words = {
        QStringLiteral("ok"),        QStringLiteral("abbrechen"),  QStringLiteral("cancel"),
        QStringLiteral("annuler"),   QStringLiteral("schließen"),  QStringLiteral("schliessen"),
        QStringLiteral("close"),     QStringLiteral("fermer"),     QStringLiteral("übernehmen"),
        QStringLiteral("apply"),     QStringLiteral("appliquer"),  QStringLiteral("hilfe"),
        QStringLiteral("help"),      QStringLiteral("aide"),       QStringLiteral("ja"),
        QStringLiteral("nein"),      QStringLiteral("yes"),        QStringLiteral("no"),
        QStringLiteral("oui"),       QStringLiteral("non"),        QStringLiteral("ende"),
        QStringLiteral("beenden"),   QStringLiteral("exit"),       QStringLiteral("quitter"),
        QStringLiteral("fertig"),    QStringLiteral("done"),       QStringLiteral("terminé"),
    };
    return words.contains(shownText(b));
}

// The buttons of a window that may open another one, in their order.
QList<QAbstractButton*> openers(QWidget& window)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))
            continue;
        // A tab bar's, a spin box's or a drop-down's own arrows.
        const QWidget* holder = b->parentWidget();
        if (qobject_cast<const QTabBar*>(holder) || qobject_cast<const QAbstractSpinBox*>(holder) ||
            qobject_cast<const QComboBox*>(holder) || b->isCheckable())
            continue;
        if (b->isVisibleTo(&window) && b->isEnabled() && !closesOrApplies(*b))
            found << b;
    }
    return found;
}

void cancel(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

const char* const kSeen = "windowTourSeen";

} // namespace

namespace {

// A button whose caption ends in "..." opens a window.
bool opensAWindow(const QAbstractButton& b)
{
    QString text = b.text();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    return text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026));
}

} // namespace

QList<QAbstractButton*> windowOpeners(QWidget& window)
{
    QList<QAbstractButton*> openers;
    if (auto* form = qobject_cast<TDefault_DlgForm*>(&window)) {
        if (!form->PinBtn->isHidden())
            openers << form->PinBtn;
        for (TPropEditor* editor : form->PropScrollbox->Editors())
            if (editor->Prop.Kind == PropKind::Format && editor->isVisibleTo(form))
                openers << editor->ChangeBtn;
    } else {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&window) && b->isEnabled() && opensAWindow(*b))
                openers << b;
    }
    return openers;
}

WindowTour::WindowTour(Look look, QString start)
    : m_look(std::move(look)), m_start(std::move(start)), m_alive(std::make_unique<QObject>())
{
    QTimer::singleShot(0, m_alive.get(), [this] { poll(); });
}

WindowTour::~WindowTour()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->setProperty(kSeen, QVariant());
}

void WindowTour::poll()
{
    // The next turn first: a window opened from this one is seen from
    // within its own event loop.
    QTimer::singleShot(0, m_alive.get(), [this] { poll(); });
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) {
            w->setProperty(kSeen, QVariant());
            continue;
        }
        if (!isAWindow(*w) || w->property(kSeen).toBool())
            continue;
        if (qtsChooser(*w)) {
            if (w == QApplication::activeModalWidget())
                cancel(*w);
            continue;
        }
        w->setProperty(kSeen, true);
        if (w->isModal() && w == QApplication::activeModalWidget())
            explore(*w);
        else
            look(*w);
        // The list may have changed.
        return;
    }
}

void WindowTour::look(QWidget& window)
{
    const QString cls = QString::fromLatin1(window.metaObject()->className());
    const QString path = m_path.isEmpty() ? (m_start.isEmpty() ? cls : m_start + QStringLiteral(" > ") + cls)
                                          : m_path.join(QStringLiteral(" > ")) + QStringLiteral(" > ") + cls;
    settle();
    ++m_looked;
    m_kinds.insert(cls);
    m_look(window, path);
}

void WindowTour::explore(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    const QString cls = QString::fromLatin1(window.metaObject()->className());
    m_path << (m_path.isEmpty() && !m_start.isEmpty() ? m_start + QStringLiteral(" > ") + cls : cls);
    settle();
    ++m_looked;
    m_kinds.insert(cls);
    m_look(window, m_path.join(QStringLiteral(" > ")));
    // The windows it opens.
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : openers(window))
        buttons << b;
    for (const QPointer<QAbstractButton>& b : buttons) {
        if (!guard || !guard->isVisible())
            break;
        if (b && b->isVisibleTo(guard) && b->isEnabled())
            b->click();
        settle();
    }
    m_path.removeLast();
    if (guard && guard->isVisible())
        cancel(*guard);
    // A window that serves the next dialog again is looked at again.
    if (guard)
        guard->setProperty(kSeen, QVariant());
}

QAbstractButton* OkButtonOf(QDialog& dialog)
{
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok))
            return ok;
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        if (b->text().remove(QLatin1Char('&')).trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
            return b;
    for (QPushButton* b : buttons)
        if (b->isDefault() && b->isVisible())
            return b;
    return nullptr;
}

QAbstractButton* CancelButtonOf(QDialog& dialog)
{
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel))
            return cancel;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        const QString caption = b->text().remove(QLatin1Char('&')).trimmed();
        for (const char* name : {"Abbrechen", "Cancel", "Annuler"})
            if (caption.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && b->isVisible())
                return b;
    }
    return nullptr;
}

void DoubleClickAt(QWidget& widget, QPoint at)
{
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

ShownBoard::ShownBoard()
{
    box.resize(900, 700);
    box.setFrameShape(QFrame::NoFrame);
    board.SetMode(TBoardMode::Select);
    view = new TPlatineView(&box);
    view->SetBoard(&board);
    board.SetZoom(15.875);
    box.show();
}

void ShownBoard::DoubleClick(const TBauteil& object)
{
    const auto* component = dynamic_cast<const TIOBauteil*>(&object);
    const TRect area = component ? component->Body() : const_cast<TBauteil&>(object).GetBounds();
    board.SelectAll(false);
    DoubleClickAt(*view, board.BoardToScreen(QPoint((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2)));
}
