#pragma once
// Every dialog the user can open from the program's classes, shown for a
// look: each board object, hardware interface and panel element class that
// has a dialog opens it on a fresh object, on the real property window; each
// window it shows (and each one that window opens through its pins button or
// a format row's change button) is handed to a look-at function and then
// cancelled.

#include "app/Families.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ui/DefaultDlg.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QList>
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

// While it lives: each modal window of this program's own (not one of Qt's
// file, colour or font choosers) that opens is shown to `look` with the path
// of windows that led to it ("TFoo", "TFoo > TFormatDlg"); then the windows
// it opens through its pins button and its format rows' change buttons are
// looked at in turn, and it is cancelled. Qt's own windows are cancelled at
// once.
class DialogTour {
public:
    using Look = std::function<void(QWidget& window, const QString& path)>;
    DialogTour(QString start, Look look);
    ~DialogTour();

    // The number of windows looked at.
    int looked() const { return m_looked; }

private:
    void poll();
    void visit(QWidget& window);

    QString m_start;
    Look m_look;
    QStringList m_path;
    std::unique_ptr<QObject> m_alive;
    int m_looked = 0;
};

// Turns of the event loop until pending layouts and moves are done.
void settle();

// The buttons of a window that open a further window: of the generic
// property window its pins button and its format rows' change buttons, of
// a class's own window every button whose caption ends in "...".
QList<QAbstractButton*> windowOpeners(QWidget& window);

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
