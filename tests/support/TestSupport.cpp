/*
 * Replaces parts of a test's surroundings for a while and drives widgets as a user would. Message
 * boxes, the help viewer, the program and data folders, folder permissions and the file size limit
 * are switched by objects that put things back in their destructors. These settings are
 * process-wide, so nested objects of one kind must end in reverse order. The remaining functions
 * read and write test files, or send mouse and wheel input and handle modal dialogs through the Qt
 * event loop.
 */
#include "tests/support/TestSupport.h"
#include "tests/support/ScrollBars.h"

#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/HelpSeam.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

void showPostedMessages()
{
    QCoreApplication::processEvents();
}

int RecordingMessages::show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons)
{
    m_entries.push_back({caption, text, icon, buttons});
    // Queued answers are used up in order, one per message, whatever buttons the message offers.
    // clear() empties only the record, so unused answers stay queued.
    if (!m_answers.empty()) {
        const int r = m_answers.front();
        m_answers.erase(m_answers.begin());
        return r;
    }
    switch (buttons) {
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::YesNoCancel:
    case Msg::YesNo: return Msg::Yes;
    case Msg::RetryCancel: return Msg::Retry;
    default: return Msg::Ok;
    }
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.text;
    return out;
}

// The initialisers save the old values before the body overwrites them.
TempExeFolder::TempExeFolder() : m_previous(ExeFolder), m_previousDataHome(qgetenv("XDG_DATA_HOME"))
{
    ExeFolder = path();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
}

void TempExeFolder::blockDataHome() const
{
    const QString file = dataHome() + QStringLiteral("no folder");
    writeTestFile(file, "no folder");
    // The path leads through a regular file, so no folder can be created there, even by root, whom
    // permission bits would not stop.
    qputenv("XDG_DATA_HOME", QFile::encodeName(file + QStringLiteral("/home")));
}

QString TempExeFolder::writeProgram() const
{
    const QString program = file(QStringLiteral("quendrix40"));
    if (!writeTestFile(program, "#!/bin/sh\nexit 0\n")
        || !QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner)
        || !writeTestFile(file(QStringLiteral("SPRACHE.INI")), "[Sprache]\r\nSprache=0\r\n"))
        return {};
    return program;
}

TempExeFolder::~TempExeFolder()
{
    ExeFolder = m_previous;
    if (m_previousDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    // This must run in the destructor's body: the temporary folders are deleted with their members
    // right after it.
    keepProjectFiles();
}

void TempExeFolder::keepProjectFiles() const
{
    // With QX_KEEP_TEST_PROJECTS set to a folder, every project, macro,
    // library and compiled project file the test wrote is kept there under
    // the test's name, so that the files two builds write can be compared.
    const QString keep = qEnvironmentVariable("QX_KEEP_TEST_PROJECTS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (keep.isEmpty() || !test)
        return;
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QString target = keep + QLatin1Char('/') + name;
    // Finds the first free name: a second folder kept for test A.B goes to A.B.2, a third to
    // A.B.3. The target is created only when a file is copied, so a folder without project files
    // takes up no number.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = keep + QLatin1Char('/') + name + QLatin1Char('.') + QString::number(n);
    const QDir source(m_dir.path());
    QDirIterator it(m_dir.path(), {QStringLiteral("*.prj"), QStringLiteral("*.mak"), QStringLiteral("*.bib"),
                                   QStringLiteral("*.mod")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The relative path keeps subfolders apart, so sub/x.prj and x.prj do not collide.
        const QString copy = target + QLatin1Char('/') + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(file, copy);
    }
}

namespace {

// The folder and every folder below it.
QStringList foldersFrom(const QString& folder)
{
    QStringList folders{folder};
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    return folders;
}

constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    // Only folders lose the permission, not the files in them: creating, deleting and renaming
    // entries fails, while an existing file keeps its own write bits.
    for (const QString& f : foldersFrom(m_folder))
        QFile::setPermissions(f, QFile::permissions(f) & ~kWrite);
    // A probe file tells whether the folder refuses writes now.
    QFile probe(m_folder + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return;
    probe.remove();
    m_refused = true;
    // The trailing slash keeps neighbours out: for /tmp/a, the path /tmp/a/x is refused but
    // /tmp/ab/x is not.
    const QString below = m_folder + QLatin1Char('/');
    SetWriteRefusal([below](const QString& path) { return QFileInfo(path).absoluteFilePath().startsWith(below); });
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_refused)
        SetWriteRefusal({});
    for (const QString& f : foldersFrom(m_folder))
        QFile::setPermissions(f, QFile::permissions(f) | QFile::WriteOwner | QFile::WriteUser);
}

bool writeTestFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    // The signal is ignored before the limit drops and restored after the limit is lifted, so no
    // write in between can end the process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // An unlimited size, all bits set on Linux, becomes -1 here and converts back to the same
    // value in the destructor.
    m_previous = static_cast<long long>(limit.rlim_cur);
    // Only the soft limit changes. The hard limit stays, because a process without privileges
    // could not raise it again.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}

QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString testDataFile(const QString& relative)
{
    QString folder = qEnvironmentVariable("QX_TEST_DATA");
    // The environment variable takes precedence over the folder compiled in.
    if (folder.isEmpty())
        folder = QStringLiteral(QX_TEST_DATA_DIR);
    return folder + QLatin1Char('/') + relative;
}

void doubleClick(QWidget* widget, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseDClick(widget, button, {}, pos);
    QTest::mouseRelease(widget, button, {}, pos);
}

void turnWheel(QWidget& widget, int notches)
{
    const QPoint middle = widget.rect().center();
    QWidget* target = widget.childAt(middle);
    if (!target)
        target = &widget;
    // The event goes to the deepest child under the middle, so the point is converted to that
    // child's coordinates. One notch is an angle delta of 120: two notches give 240, one towards
    // the user -120.
    const QPoint at = target->mapFrom(&widget, middle);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Not sendEvent, which makes every event one the program sent itself.
    qApp->notify(target, &wheel);
}

QPoint scrollBarPartCentre(const QScrollBar& bar, QStyle::SubControl part)
{
    // The option is filled by hand because QScrollBar::initStyleOption is protected. The style
    // places the parts from these values, and the result is in the bar's own coordinates.
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar).center();
}

void clickScrollBarToItsEnd(QScrollBar& bar)
{
    // Starting one below the value forces a first click; the loop ends when a click changes
    // nothing. From 0 with maximum 2 and step 1 the values are 1, 2, 2, so three clicks.
    for (int last = bar.value() - 1; last != bar.value();) {
        last = bar.value();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPartCentre(bar, QStyle::SC_ScrollBarAddLine));
    }
}

void driveModalWidget(std::function<bool(QWidget*)> act, int turns)
{
    // Returns at once; the work runs from the event loop, including the nested one of a dialog's
    // exec(). It therefore has to be called before the dialog is opened.
    QTimer::singleShot(0, qApp, [act = std::move(act), turns]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && act) {
            if (act(modal))
                act = nullptr;  // done; keep watching that it closed
        }
        // Asked again because act may have closed or deleted the widget. Watching ends early only
        // when act has returned true and no modal widget is left.
        modal = QApplication::activeModalWidget();
        if (!modal && !act)
            return;
        // With turns at 100 the lambda runs at most 101 times, for 100 down to 0. The last run
        // closes only the active modal widget and schedules nothing more.
        if (turns <= 0) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
            return;
        }
        driveModalWidget(std::move(act), turns - 1);
    });
}

HelpRequests::HelpRequests()
{
    // The viewer captures this, so the destructor must remove it before the lists are gone.
    SetHelpViewer([this](int context, const QString& className, QString* sought) {
        const QString page =
            context == kHelpContents ? QStringLiteral("index.html") : QString::number(context) + QStringLiteral(".html");
        asked << page;
        classes << className;
        // ExeFolder is read at each request, so a TempExeFolder created later still counts. A
        // missing page is in asked and classes but not in opened.
        const QString path = ExeFolder + QStringLiteral("help/") + page;
        if (!QFileInfo(path).isFile()) {
            *sought = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
            return THelpAnswer::NoPage;
        }
        opened << page;
        return THelpAnswer::Shown;
    });
}

HelpRequests::~HelpRequests()
{
    SetHelpViewer({});
}
