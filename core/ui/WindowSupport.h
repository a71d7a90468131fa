#pragma once
// What the program's windows and dialogs share: the bounds a window is
// stored with, the window that owns a modal dialog while it is shown, help
// for dialogs, and the help button's picture.

#include <QGuiApplication>
#include <QIcon>
#include <QList>
#include <QRect>

#include <QPointer>
#include <QWidget>

#include <functional>

class QApplication;
class QDialog;
class QPoint;
class QWindow;

// A window's stored bounds: the position of its frame (where the window
// manager puts its title bar) and the size of its client area. Setting and
// reading them give the same numbers, shown or hidden, under any frame.
QRect WindowBounds(const QWidget& window);
// The bounds of the window's normal state, taken as WindowBounds: those it
// has now, or, maximised, those it comes back to (its frame's corner as far
// as the frame of now tells).
QRect NormalWindowBounds(const QWidget& window);
void SetWindowBounds(QWidget& window, const QRect& bounds);

// The rule of every window's place, set for the whole application once,
// where the program starts: a window's place is the corner of its frame,
// also when the program (or Qt, centring a dialog over its owner) places
// it before the window manager has framed it: the window manager then puts
// the frame there, as it does for a window placed after framing.
void InstallWindowPlaceRule(QApplication& app);

// Runs `action` once the window system shows every window of the list:
// the window manager has framed, placed and mapped it, so that its frame
// margins are known and a raise or an activation takes effect (made before,
// the window manager would place and stack the window anew when it maps it).
// At once when all are shown already. Actions waiting for the same windows
// run in the order they were asked for. A window that does not come up (a
// minimised one, a window hidden again) holds the action back for a short
// while only; a window gone drops it.
void WhenWindowsShown(const QList<QWidget*>& windows, std::function<void()> action);

// Cuts the window, as far as its minimum size allows, so that its frame
// fits into its screen's available area, and moves it so that its frame
// lies wholly there, the title bar first where it does not fit; nothing
// when it does already.
void MoveFrameOntoScreen(QWidget& window);

// Sets a window to bounds stored earlier (WindowBounds), on whatever screen
// it opens now: the size cut to the available area of the screen, and once
// the window manager has framed the window (at once when it has), the
// frame put at the stored corner (a window framed after it was placed
// takes the corner for its client area's) and brought wholly onto the
// screen (MoveFrameOntoScreen). A window maximised, minimised or full
// screen by then is left as the window manager holds it.
void SetStoredWindowBounds(QWidget& window, const QRect& bounds);
// The size cut to the available area of the screen the point lies on (the
// primary screen where none does).
QSize SizeOnScreen(const QSize& size, const QPoint& at);

// The width a shown window's client area may take on its screen: the
// screen's available width less the window manager's frame.
int ScreenRoomWidth(const QWidget& window);
// The client width a window needs for the window manager to show its title
// (windowTitle) whole: the title in the bold face of the window's font, as
// frames set it, and room for the frame's icon and buttons; never more
// than ScreenRoomWidth.
int TitleWidth(const QWidget& window);
// Moves a shown window that grew over an edge of its screen's available
// area back inside it, as far as it fits.
void KeepOnScreen(QWidget& window);

// Runs `exec` (the dialog's modal loop) with the dialog owned by the window
// that is active when it opens: a dialog made once for the main window but
// opened from the front panel then stays above the panel, and the panel,
// not the main window, is activated again when it closes. Afterwards the
// windows are stacked as before (WindowOrder): a dialog of the main window
// while the front panel lies in front of it leaves the panel in front. The
// dialog's own parent is given back afterwards. Without an active window
// the dialog keeps its parent. Returns what `exec` returns.
int ExecOverActiveWindow(QDialog& dialog, const std::function<int()>& exec);

// The top window of the screen at a point, as the window manager stacks the
// windows (QGuiApplication::topLevelAt); nullptr where none of the
// program's windows is.
using WindowAtPoint = std::function<QWindow*(const QPoint&)>;

// Whether `upper` lies over `lower` where the two overlap, as the window
// system stacks them now (false where they do not overlap).
bool LiesOver(const QWidget& upper, const QWidget& lower);

// Raises the window. Until the window manager shows it in front, or the
// user works a window of the program (a mouse button or a key), it counts
// as lying in front of the active window when a message box comes
// (WindowOrder): the window manager stacks it some time after the request,
// and a box that took the stacking from before would bring the window it
// covered forward again. `windowAt` tells how the window manager stacks the
// windows.
void RaiseWindow(QWidget& window, const WindowAtPoint& windowAt = &QGuiApplication::topLevelAt);
// Gives the window the keys (activating a window raises it). Until the
// window manager has made it the active window, or the user works a window
// of the program, it counts as the active one when a message box comes
// (WindowOrder).
void ActivateWindow(QWidget& window);

// The program's windows as they stand before a message box: the window in
// front and the active one. A box belongs to the window in front (the
// window manager raises a box's owner with it, so a box owned by a window
// behind would bring that window forward), and after it the window that
// was in front is raised and the active one activated again: a box during
// a run, while the main window is active and the front panel lies in front
// of it, leaves the panel in front. The windows are taken once the window
// arrangements asked for before (WhenWindowsShown) are done: a box at a
// run's start comes after the panel the start brought forward.
class WindowOrder {
public:
    // With waitForShown, windows still to be mapped, raised and activated
    // are first let arrive (the event loop runs meanwhile); without it the
    // order is taken as it stands, for callers that must not run events
    // (a dialog about to open, a menu being shown).
    explicit WindowOrder(const WindowAtPoint& windowAt, bool waitForShown = true);

    // The shown window that covers the active one where they overlap (the
    // active window when none does, a shown window when none is active);
    // nullptr when the program shows no window.
    QWidget* Front() const { return m_front; }
    QWidget* Active() const { return m_active; }

    // Activates the window that was active, then raises the one that was in
    // front (activating a window raises it). Windows closed meanwhile are
    // left out.
    void Restore() const;

private:
    WindowAtPoint m_windowAt;
    QPointer<QWidget> m_front;
    QPointer<QWidget> m_active;
};

// The windows as the user sees them now (WindowOrder): while a popup menu
// is open, and in the turn of the event loop that runs the command chosen
// in it, as they stood when the menu opened (the window manager may raise
// the menu's window as the menu closes).
WindowOrder CurrentWindowOrder(const WindowAtPoint& windowAt, bool waitForShown = true);
// From now on popup menus are watched for CurrentWindowOrder (the main
// window starts it with its menus).
void WatchStackingAtMenus();

// Help for a dialog without a help button of its own: the title bar's help
// button (not in a compiled program) and F1 open the help page of the
// context `context` gives at that moment.
void InstallContextHelp(QDialog& dialog, std::function<int()> context);

// A dialog of fixed size that holds what its layout shows: `size`, or the
// layout's need where that is more (texts of another language, a wider
// list); fitted again whenever the layout's need changes (rows shown or
// hidden).
void SetFixedSizeHoldingLayout(QDialog& dialog, QSize size);

// A text from data (a file name, a category's name) as the caption of a
// button or a menu item: each '&' shows as it stands and marks no key.
QString LiteralCaption(const QString& text);

// The help button's picture: a white question mark on a blue disc.
QIcon HelpIcon();
