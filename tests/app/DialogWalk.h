#pragma once
// Every dialog the user can open from the program's classes, shown for a
// look: each board object, hardware interface and panel element class that
// has a dialog opens it on a fresh object; each window it shows, and each
// one that window opens through its buttons, is handed to a look-at
// function and then cancelled (WindowTour).

#include "app/Families.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/Schaltung.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/ScrollBoxEx.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QPoint>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

// One object of a class, made afresh: opening its dialog, and its stored
// bytes.
struct DialogSubject {
    QString name;
    std::function<int()> edit;
    std::function<QByteArray()> bytes;
    std::shared_ptr<void> owner;
};

using DialogSubjectMaker = std::function<DialogSubject()>;

// The classes of the three registries that have a dialog (the registries
// must be filled).
std::vector<DialogSubjectMaker> everyClassWithADialog();

// The bytes an object writes to a stream.
template <class T>
QByteArray StoredBytes(T& object, void (T::*write)(StreamWriter&))
{
    ByteStream stream;
    StreamWriter writer(stream);
    (object.*write)(writer);
    return stream.data();
}

// While it lives: every window the program shows (every top-level widget
// that is shown: dialogs, editors, message boxes, the main, panel and
// instrument windows; not menus, tool tips and drop-down lists) is shown to
// `look` once, with the path of windows that led to it ("TFoo",
// "TFoo > TFormatDlg"). A modal window of the program's own is then
// explored: each button in it that may open a further window (every push
// and tool button but those that close it, apply, answer or ask for help)
// is pressed in turn, and the window is cancelled. Qt's own file, colour,
// font and print choosers are cancelled at once. A window hidden again is
// looked at again when it is shown again.
class WindowTour {
public:
    using Look = std::function<void(QWidget& window, const QString& path)>;
    explicit WindowTour(Look look, QString start = {});
    ~WindowTour();

    // The root of the path of the windows that open from now on: the class
    // or the command that opens them.
    void from(QString start) { m_start = std::move(start); }

    // The number of windows looked at, and their classes.
    int looked() const { return m_looked; }
    const QSet<QString>& kinds() const { return m_kinds; }

private:
    void poll();
    void look(QWidget& window);
    void explore(QWidget& window);

    Look m_look;
    QString m_start;
    QStringList m_path;
    std::unique_ptr<QObject> m_alive;
    int m_looked = 0;
    QSet<QString> m_kinds;
};

// Turns of the event loop until pending layouts and moves are done, and
// under a window manager until each window has the size it asked for and
// the modal one the keys.
void settle();

// Under a window manager: until the window has the keys and they are on its
// own focus control (the keys come some turns after a window is shown, and
// may leave and come back while it is framed). At once elsewhere.
void awaitKeys(QWidget& window);

// The buttons of a window that open a further window: of the generic
// property window its pins button and its format rows' change buttons, of
// a class's own window every button whose caption ends in "...".
QList<QAbstractButton*> windowOpeners(QWidget& window);

// The OK button of a window of a class's own: the one named OK, else the
// default button (which a button clicked before may have become).
QAbstractButton* OkButtonOf(QDialog& dialog);

// The Cancel button of a window: the button box's, else the button named
// "Abbrechen", "Cancel" or "Annuler"; none when it has none.
QAbstractButton* CancelButtonOf(QDialog& dialog);

// A double click as the window system delivers it: press, release, the
// second press as a double click, release.
void DoubleClickAt(QWidget& widget, QPoint at);

class TPlatineView;

// A board shown in select mode, a pixel a board unit, in a box of 900 x
// 700 without a frame (check that it is exposed).
struct ShownBoard {
    ShownBoard();
    // A double click on the middle of the object as it is now (its body
    // for a component: settings may have changed its pins and its size).
    void DoubleClick(const TBauteil& object);

    TPlatine board;  // outlives the view that shows it
    TScrollBoxEx box;
    TPlatineView* view = nullptr;
};

// A widget's name in findings: its class and object name.
QString widgetName(const QWidget& w);

// What does not fit in a window (DialogFitTest.cpp): each shown control
// that is not wholly inside its parent, each caption, item, cell or header
// text wider than the room its control draws it in; one line each, led by
// `path`.
QStringList widgetMisfits(QWidget& window, const QString& path);

// The fixture of the walks: the program's classes registered, the real
// property window as the presenter of the generic dialog, files and
// messages kept apart, and the language as it was afterwards.
class DialogWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramClasses(); }
    void SetUp() override { TDefault_Dlg::SetPresenter(&form); }
    void TearDown() override
    {
        TDefault_Dlg::SetPresenter(nullptr);
        Language = m_language;
    }

    TempExeFolder exe;
    RecordingMessages messages;
    TDefault_DlgForm form;

private:
    std::uint8_t m_language = Language;
};
