#include "core/ui/WindowSupport.h"

#include "core/Globals.h"
#include "core/Helpers.h"

#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QWhatsThis>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace {

// The property of a window that holds its frame's margins in its normal
// state.
constexpr char kNormalMargin[] = "quendrixNormalMargin";

} // namespace

namespace {

// The title bar's help button asks for the "What's This?" mode; the dialog
// shows its help page instead.
class ContextHelpFilter : public QObject {
public:
    ContextHelpFilter(QDialog& dialog, std::function<int()> context)
        : QObject(&dialog), m_context(std::move(context))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::EnterWhatsThisMode)
            return false;
        QWhatsThis::leaveWhatsThisMode();
        ShowHelpContext(m_context());
        return true;
    }

private:
    std::function<int()> m_context;
};

// A window the window manager stacks among the program's windows: shown,
// not minimised, and no popup, tooltip or splash.
bool isStacked(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized() || !w->windowHandle())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// Whether `upper` covers `lower` where the two overlap.
bool covers(const QWidget& upper, const QWidget& lower, const WindowAtPoint& windowAt)
{
    const QRect both = upper.frameGeometry() & lower.frameGeometry();
    return !both.isEmpty() && windowAt(both.center()) == upper.windowHandle();
}

} // namespace

namespace {

// Shown by the window system, and framed by the window manager unless it
// has no frame: a window manager maps a window, and tells its frame, some
// event-loop turns after the window was shown.
bool shownBySystem(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
        return false;
    return w->windowFlags().testFlag(Qt::FramelessWindowHint) || w->frameGeometry() != w->geometry();
}

// The one filter of its kind on the application's events: made with the
// application (at the first call) and gone with it.
template <class Filter>
Filter& applicationFilter()
{
    static QPointer<Filter> filter;
    if (!filter) {
        filter = new Filter(qApp);
        qApp->installEventFilter(filter);
    }
    return *filter;
}

// The actions waiting for their windows, in the order they were asked for.
// One filter on the application sees every window's exposure; a timer
// looks again while actions wait, so that none waits beyond its patience.
class ShownWaiter final : public QObject {
public:
    using QObject::QObject;
    static ShownWaiter& Instance() { return applicationFilter<ShownWaiter>(); }

    bool Idle() const { return m_waiting.empty(); }

    void Add(const QList<QWidget*>& windows, std::function<void()> action)
    {
        Waiting entry;
        for (QWidget* w : windows)
            entry.windows << QPointer<QWidget>(w);
        entry.action = std::move(action);
        entry.since.start();
        m_waiting.push_back(std::move(entry));
        if (!m_timer.isActive())
            m_timer.start(kLookAgain, this);
    }

    // Runs the actions whose windows are shown, in order: an action waits
    // while an earlier one does.
    void RunReady()
    {
        while (!m_waiting.empty()) {
            Waiting& first = m_waiting.front();
            bool gone = false;
            bool ready = true;
            for (const QPointer<QWidget>& w : first.windows) {
                gone = gone || !w;
                ready = ready && shownBySystem(w);
            }
            if (!gone && !ready && !first.since.hasExpired(kPatience))
                break;
            std::function<void()> action = std::move(first.action);
            m_waiting.pop_front();
            if (!gone)
                action();
        }
        if (m_waiting.empty())
            m_timer.stop();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_waiting.empty() && qobject_cast<QWindow*>(watched))
            QMetaObject::invokeMethod(this, &ShownWaiter::RunReady, Qt::QueuedConnection);
        return false;
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_timer.timerId())
            RunReady();
    }

private:
    // A window manager maps a window within a few turns of the event loop.
    static constexpr int kLookAgain = 50;
    static constexpr int kPatience = 1000;

    struct Waiting {
        QList<QPointer<QWidget>> windows;
        std::function<void()> action;
        QElapsedTimer since;
    };
    std::deque<Waiting> m_waiting;
    QBasicTimer m_timer;
};

} // namespace

namespace {

// The window the program raised last, until the window manager shows it in
// front (from then on its stacking tells the truth, also after the user
// brought another window forward by the window manager's keys) or the user
// works a window.
class RaisedWindow final : public QObject {
public:
    using QObject::QObject;
    static RaisedWindow& Instance() { return applicationFilter<RaisedWindow>(); }

    void Mark(QWidget& window, const WindowAtPoint& windowAt)
    {
        m_window = &window;
        m_windowAt = windowAt;
        m_look.start(kLookAgain, this);
    }
    QWidget* Window() const { return m_window; }
    // The window asked to take the keys, until the window manager gives them
    // to it or the user works a window.
    void MarkActivating(QWidget& window)
    {
        m_activating = &window;
        m_look.start(kLookAgain, this);
    }
    QWidget* Activating() const { return m_activating; }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_look.timerId())
            return;
        if (m_window && shownInFront(*m_window, m_windowAt))
            m_window = nullptr;
        if (m_activating && m_activating->isActiveWindow())
            m_activating = nullptr;
        if (!m_window && !m_activating)
            m_look.stop();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            m_window = nullptr;
            m_activating = nullptr;
            m_look.stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Whether the window manager shows the window on top in the middle of
    // its part on the screen.
    static bool shownInFront(const QWidget& w, const WindowAtPoint& windowAt)
    {
        const QScreen* screen = w.screen();
        if (!screen || !w.isVisible() || !w.windowHandle())
            return false;
        const QRect seen = w.frameGeometry() & screen->geometry();
        return !seen.isEmpty() && windowAt(seen.center()) == w.windowHandle();
    }

    static constexpr int kLookAgain = 50;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_activating;
    WindowAtPoint m_windowAt;
    QBasicTimer m_look;
};

} // namespace

bool LiesOver(const QWidget& upper, const QWidget& lower)
{
    return covers(upper, lower, &QGuiApplication::topLevelAt);
}

void RaiseWindow(QWidget& window, const WindowAtPoint& windowAt)
{
    window.raise();
    RaisedWindow::Instance().Mark(window, windowAt);
}

void ActivateWindow(QWidget& window)
{
    window.activateWindow();
    RaisedWindow::Instance().MarkActivating(window);
}

WindowOrder::WindowOrder(const WindowAtPoint& windowAt, bool waitForShown) : m_windowAt(windowAt)
{
    // The arrangements asked for before the box: a window still to be
    // mapped, raised and activated is taken as it will be.
    if (ShownWaiter& waiter = ShownWaiter::Instance(); waitForShown && !waiter.Idle()) {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (waiter.Idle())
                loop.quit();
        });
        look.start(10);
        loop.exec();
    }
    // A window asked to take the keys has them, whatever the window manager
    // reports yet.
    QWidget* const activating = RaisedWindow::Instance().Activating();
    QWidget* active = isStacked(activating) ? activating : QApplication::activeWindow();
    if (isStacked(active))
        m_active = active;
    QWidget* front = m_active;
    // Taking the keys brings a window in front of the others.
    if (!front || front != activating)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != front && isStacked(w) && (!front || covers(*w, *front, windowAt)))
                front = w;
    // A window raised since the user last worked one lies over the active
    // one, whatever the window manager reports yet.
    QWidget* raised = RaisedWindow::Instance().Window();
    if (raised && raised != front && isStacked(raised) && front == m_active)
        front = raised;
    m_front = front;
}

void WindowOrder::Restore() const
{
    if (m_active)
        ActivateWindow(*m_active);
    if (m_front && m_front != m_active)
        RaiseWindow(*m_front, m_windowAt);
}

void WhenWindowsShown(const QList<QWidget*>& windows, std::function<void()> action)
{
    ShownWaiter& waiter = ShownWaiter::Instance();
    if (waiter.Idle() && std::all_of(windows.begin(), windows.end(), shownBySystem)) {
        action();
        return;
    }
    waiter.Add(windows, std::move(action));
    waiter.RunReady();
}

namespace {

const QScreen* screenOf(const QWidget& window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// Neither maximised, minimised nor full screen, and framed by the window
// manager unless it has no frame.
bool normalState(const QWidget& w)
{
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           !w.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Moves the window so that its frame lies inside the area, the title bar
// first where it does not fit.
void moveFrameInto(QWidget& window, const QRect& room)
{
    const QRect frame = window.frameGeometry();
    const QPoint at(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())),
                    std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        window.move(at);
}

// Lives while a window's stored bounds wait for its frame, and tells
// whether the window changed its state meanwhile.
class PlacementWatch final : public QObject {
public:
    static constexpr const char* kName = "placement watch";
    explicit PlacementWatch(QWidget& window) : QObject(&window)
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
    }
    bool StateChanged = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            StateChanged = true;
        return false;
    }
};

} // namespace

namespace {

// A window placed before the window manager has framed it: Qt takes the
// place for its client area's corner, and the frame would come to lie a
// title bar higher than where a placing after the framing puts it. The
// window manager is told to put the frame there. Nothing for a window not
// placed by the program, nor for a framed one.
void placeFrameAtItsPlace(QWidget& w)
{
    QWindow* handle = w.windowHandle();
    if (!w.isWindow() || !handle || !w.testAttribute(Qt::WA_Moved) || w.frameGeometry() != w.geometry() ||
        !normalState(w))
        return;
    handle->setFramePosition(w.pos());
}

class WindowPlaceRule final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Move && type != QEvent::Resize && type != QEvent::WindowStateChange) ||
            !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (type == QEvent::WindowStateChange) {
            // Restored from maximised by the user: the window manager puts
            // the window back where it was before, which may not be on this
            // screen. (The program restoring a window places it itself.)
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if (event->spontaneous() && change->oldState().testFlag(Qt::WindowMaximized) && normalState(*w) &&
                w->isVisible())
                awaitNormalGeometry(*w);
            return false;
        }
        if (m_restoring.contains(w) && w->isVisible() && normalState(*w) && w->size() != m_restoring.value(w))
            settleRestored(*w);
        // Placed while hidden, the window is moved as it is shown.
        if (event->type() == QEvent::Move && w->windowHandle() && !w->windowHandle()->isVisible())
            placeFrameAtItsPlace(*w);
        // Framed in its normal state: the frame's margins there, which a
        // maximised window's normal place is taken with.
        if (w->isVisible() && normalState(*w) && w->frameGeometry() != w->geometry())
            w->setProperty(kNormalMargin, w->geometry().topLeft() - w->frameGeometry().topLeft());
        return false;
    }

private:
    // Until the window manager has given the window its normal geometry
    // (its size differs from the maximised size), for a while at most.
    void awaitNormalGeometry(QWidget& w)
    {
        m_restoring.insert(&w, w.size());
        QTimer::singleShot(kRestorePatience, this, [this, key = &w] { m_restoring.remove(key); });
    }
    // The normal geometry is coming in (its size differs from the maximised
    // one), in several moves and resizes that may be taken at any point in
    // between: once they have settled, a frame not wholly on the screen
    // goes there.
    void settleRestored(QWidget& w)
    {
        auto* settle = w.findChild<QTimer*>(QLatin1String(kSettleName), Qt::FindDirectChildrenOnly);
        if (!settle) {
            settle = new QTimer(&w);
            settle->setObjectName(QLatin1String(kSettleName));
            settle->setSingleShot(true);
            settle->setInterval(kSettleTime);
            connect(settle, &QTimer::timeout, this, [this, settle, key = &w] {
                QWidget& window = *static_cast<QWidget*>(settle->parent());
                settle->deleteLater();
                m_restoring.remove(key);
                bringOnScreen(window);
                // The frame's margins of the normal state may come later
                // still, with no move of the window: looked at again.
                for (const int later : {kMarginsLate, 2 * kMarginsLate})
                    QTimer::singleShot(later, &window, [w = QPointer<QWidget>(&window)] {
                        if (w)
                            bringOnScreen(*w);
                    });
            });
        }
        settle->start();
    }
    static void bringOnScreen(QWidget& window)
    {
        const QScreen* screen = screenOf(window);
        if (screen && window.isVisible() && normalState(window) &&
            !screen->availableGeometry().contains(window.frameGeometry()))
            MoveFrameOntoScreen(window);
    }
    static constexpr const char* kSettleName = "restore settle";
    static constexpr int kMarginsLate = 400;
    static constexpr int kSettleTime = 150;
    static constexpr int kRestorePatience = 2000;
    QHash<QWidget*, QSize> m_restoring;
};

} // namespace

void InstallWindowPlaceRule(QApplication& app)
{
    for (QObject* child : app.children())
        if (dynamic_cast<WindowPlaceRule*>(child))
            return;
    app.installEventFilter(new WindowPlaceRule(&app));
}

QSize SizeOnScreen(const QSize& size, const QPoint& at)
{
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? size.boundedTo(screen->availableGeometry().size()) : size;
}

void MoveFrameOntoScreen(QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize margins = window.frameGeometry().size() - window.size();
    const QSize fits = window.size().boundedTo(room.size() - margins).expandedTo(window.minimumSize());
    if (fits != window.size())
        window.resize(fits);
    moveFrameInto(window, room);
}

void SetStoredWindowBounds(QWidget& window, const QRect& bounds)
{
    const QRect placed(bounds.topLeft(), SizeOnScreen(bounds.size(), bounds.topLeft()));
    SetWindowBounds(window, placed);
    // Bounds set anew replace those still waiting for the frame.
    delete window.findChild<QObject*>(QLatin1String(PlacementWatch::kName), Qt::FindDirectChildrenOnly);
    const QPointer<PlacementWatch> watch = new PlacementWatch(window);
    WhenWindowsShown({&window}, [w = QPointer<QWidget>(&window), placed, watch] {
        // A window maximised, minimised or resized meanwhile (by the user,
        // or restored on the way) is left as it is now.
        const bool waited = watch && !watch->StateChanged;
        delete watch.data();
        // (A size below the window's minimum is taken as that minimum.)
        if (!waited || !w || !w->isVisible() || !normalState(*w) ||
            w->size() != placed.size().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()))
            return;
        // Framed with its client area at the corner: the frame goes there.
        if (w->pos() != placed.topLeft() && w->geometry().topLeft() == placed.topLeft())
            w->move(placed.topLeft());
        MoveFrameOntoScreen(*w);
    });
}

int ScreenRoomWidth(const QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return QWIDGETSIZE_MAX;
    return screen->availableGeometry().width() - (window.frameGeometry().width() - window.width());
}

int TitleWidth(const QWidget& window)
{
    if (window.windowTitle().isEmpty())
        return 0;
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The frame's three buttons with their gaps and edge take about four
    // times as wide as a line of the title is high; a frame that centres
    // the title over the whole window keeps that room free on both sides.
    constexpr int kButtonsRoom = 4;
    return std::min(metrics.horizontalAdvance(window.windowTitle()) + 2 * kButtonsRoom * metrics.height(),
                    ScreenRoomWidth(window));
}

void KeepOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!window.isVisible() || !screen)
        return;
    moveFrameInto(window, screen->availableGeometry());
}

QRect WindowBounds(const QWidget& window)
{
    return {window.pos(), window.size()};
}

QRect NormalWindowBounds(const QWidget& window)
{
    const QRect normal = window.normalGeometry();
    if (!window.isMaximized() || !normal.isValid())
        return WindowBounds(window);
    // A window never framed in its normal state keeps the place it was
    // given (its frame's corner) as its normal geometry.
    const QPoint margin = window.property(kNormalMargin).toPoint();
    return {normal.topLeft() - margin, normal.size()};
}

void SetWindowBounds(QWidget& window, const QRect& bounds)
{
    window.move(bounds.topLeft());
    window.resize(bounds.size());
    // Also on a window shown and not framed yet.
    placeFrameAtItsPlace(window);
}

namespace {

// The stacking of the program's windows when the last popup menu opened,
// held until the event loop turns after it closed: a command the menu runs
// finds the windows as the user saw them, though the window manager may
// raise the menu's window as the menu hands the keyboard back.
class StackingAtMenu final : public QObject {
public:
    using QObject::QObject;
    static StackingAtMenu& Instance()
    {
        static QPointer<StackingAtMenu> held;
        if (!held) {
            held = new StackingAtMenu(qApp);
            qApp->installEventFilter(held);
        }
        return *held;
    }
    const std::optional<WindowOrder>& Order() const { return m_order; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || w->windowType() != Qt::Popup)
            return false;
        if (type == QEvent::Show) {
            ++m_open;
            if (!m_order)
                m_order.emplace(&QGuiApplication::topLevelAt, false);
        } else if (m_open > 0 && --m_open == 0) {
            QTimer::singleShot(0, this, [this] {
                if (m_open == 0)
                    m_order.reset();
            });
        }
        return false;
    }

private:
    int m_open = 0;
    std::optional<WindowOrder> m_order;
};

} // namespace

void WatchStackingAtMenus()
{
    StackingAtMenu::Instance();
}

WindowOrder CurrentWindowOrder(const WindowAtPoint& windowAt, bool waitForShown)
{
    const std::optional<WindowOrder>& atMenu = StackingAtMenu::Instance().Order();
    return atMenu ? *atMenu : WindowOrder(windowAt, waitForShown);
}

int ExecOverActiveWindow(QDialog& dialog, const std::function<int()>& exec)
{
    QPointer<QWidget> owner = QApplication::activeWindow();
    if (owner && (owner == &dialog || dialog.isAncestorOf(owner)))
        owner = nullptr;
    // The window manager raises the owner with the dialog: afterwards the
    // window that lay in front of it comes back in front.
    // Taken without running events: the dialog's caller may have asked for
    // something to happen once the dialog is open.
    const WindowOrder order = CurrentWindowOrder(&QGuiApplication::topLevelAt, false);
    const QPointer<QWidget> former = dialog.parentWidget();
    const bool moved = owner && owner != former;
    if (moved)
        dialog.setParent(owner, dialog.windowFlags());
    const int result = exec();
    // The parent may have gone while the dialog was open; the dialog then
    // stands alone, as it would have without a parent.
    if (moved)
        dialog.setParent(former, dialog.windowFlags());
    if (owner)
        order.Restore();
    return result;
}

void InstallContextHelp(QDialog& dialog, std::function<int()> context)
{
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, !RunTimeMode);
    if (RunTimeMode)
        return;
    auto* filter = new ContextHelpFilter(dialog, context);
    dialog.installEventFilter(filter);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, &dialog, [context] { ShowHelpContext(context()); });
}

QIcon HelpIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 190));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont f;
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pm);
}

namespace {

class LayoutHolder final : public QObject {
public:
    LayoutHolder(QDialog& dialog, QSize size) : QObject(&dialog), m_dialog(dialog), m_size(size) {}

    void fit()
    {
        QSize size = m_size;
        if (const QLayout* layout = m_dialog.layout())
            size = size.expandedTo(layout->sizeHint());
        if (m_dialog.minimumSize() != size || m_dialog.maximumSize() != size)
            m_dialog.setFixedSize(size);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_dialog && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    QDialog& m_dialog;
    QSize m_size;
};

} // namespace

void SetFixedSizeHoldingLayout(QDialog& dialog, QSize size)
{
    auto* holder = new LayoutHolder(dialog, size);
    dialog.installEventFilter(holder);
    holder->fit();
}

QString LiteralCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
