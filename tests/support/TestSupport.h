#pragma once
// Helpers every test program shares.

#include "core/Messages.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <ostream>
#include <vector>

// Shows the messages posted for the event loop (showMessageLater), as the
// event loop would after a step.
void showPostedMessages();

// Records every message instead of showing it; answers with a queued result
// (or the first button when none is queued). Installed for its lifetime.
class RecordingMessages final : public MessageService {
public:
    struct Entry {
        QString caption, text;
        Msg::Icon icon;
        Msg::Buttons buttons;
    };

    RecordingMessages() { MessageService::install(this); }
    ~RecordingMessages() override { MessageService::install(nullptr); }

    int show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons) override;

    void queueAnswer(int result) { m_answers.push_back(result); }
    const std::vector<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    std::vector<int> m_answers;
};

// Stands in for the help window for its lifetime: records each help
// request by the page it names, "<context>.html" ("index.html" for the
// contents), and the class a request names beside its context; answers as
// a help that holds just the pages ExeFolder/help/<page> that exist (a
// missing one is reported naming that file).
class HelpRequests {
public:
    HelpRequests();
    ~HelpRequests();
    QStringList opened;   // the pages shown
    QStringList asked;    // every page asked for
    QStringList classes;  // the class named with each request (empty: none)
};

// A temporary folder that also serves as ExeFolder for the test's lifetime
// (restoring the previous value afterwards). The user's data home
// (XDG_DATA_HOME) is another temporary folder for that time, so that the
// user's copies of files the program cannot write beside itself never
// reach the home folder of whoever runs the test. With
// QX_KEEP_TEST_PROJECTS set, the project files written in it are kept
// (see keepProjectFiles).
class TempExeFolder {
public:
    TempExeFolder();
    ~TempExeFolder();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return path() + name; }
    // The user's data home of the test, with a trailing '/'.
    QString dataHome() const { return m_dataHome.path() + QLatin1Char('/'); }
    // Moves the user's data home below a file, where nothing can be
    // written, whoever runs the test: for files that can be written nowhere.
    void blockDataHome() const;
    // A stand-in for the running program ("quendrix40", an executable that
    // ends at once) and a German SPRACHE.INI beside it, as a compile needs
    // them; the program's path, or "" when a file could not be written.
    QString writeProgram() const;

private:
    void keepProjectFiles() const;
    QTemporaryDir m_dir;
    QString m_previous;
    QTemporaryDir m_dataHome;
    QByteArray m_previousDataHome;
};

// Takes the write permission of a folder and the folders below it away for
// the test's lifetime (and gives it back). Where that does not stop writes (a test run as
// root), the program's write check is told that nothing below the folder
// can be written, so that the program takes it for read-only all the same.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString m_folder;
    bool m_refused = false;
};

// Lets no file the process writes grow beyond `bytes` for the test's
// lifetime, as a nearly full disk does, whoever runs the test: a write
// beyond fails ("File too large") instead of ending the process (SIGXFSZ
// is ignored meanwhile). Files already larger stay as they are.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long long m_previous = -1;
    void (*m_previousHandler)(int) = nullptr;
};

// Drives a modal dialog a test has to open: as soon as a modal widget of
// type T is active, `act` runs on it (and should close it). A dialog that
// `act` leaves open, or a dialog of another type, is rejected after a number
// of turns of the event loop, so a test can fail but never hang.
void driveModalWidget(std::function<bool(QWidget*)> act, int turns = 100);

// A double click on a widget, ended by the release a real one ends with.
// QTest's own double click on a widget leaves the button down in QTest's
// record of the mouse, so that every later QTest mouse move in the process
// is a drag.
void doubleClick(QWidget* widget, Qt::MouseButton button, QPoint pos = {});

// Notches of the mouse wheel (positive: away from the user) with the
// pointer at the middle of a widget, as the desktop sends them to the widget
// under the pointer (and Qt passes them on to the parents while none takes
// them).
void turnWheel(QWidget& widget, int notches);
template <class T>
void whenModalShows(std::function<void(T&)> act)
{
    driveModalWidget([act = std::move(act)](QWidget* w) {
        T* dialog = qobject_cast<T*>(w);
        if (dialog)
            act(*dialog);
        return dialog != nullptr;
    });
}

// Writes bytes to a file, creating its folder; false when that fails.
bool writeTestFile(const QString& path, const QByteArray& data);
// The bytes of a file; empty when it is missing.
QByteArray readTestFile(const QString& path);

// A text written in UTF-8 in the source, as a QString.
inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Path of a file under tests/data.
QString testDataFile(const QString& relative);

// Lets GoogleTest print texts readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
