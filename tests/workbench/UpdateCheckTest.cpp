// The update check: the listing parser, the search and download against a
// local FTP server (python3-pyftpdlib, started by the test on loopback), an
// unreachable server, and the automatic check at start.

#include "tests/workbench/WorkbenchFixture.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/NumberConventions.h"
#include "workbench/UpdateCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both spellings of the name count as the file, so the match ignores case, and the 2007 line wins
// because it comes first, not because of its date. 03-15-07 is read as month, day and two-digit
// year, giving 15 March 2007.
TEST(UpdateListing, ReadsDateAndSizeOfTheFirstLineNamingTheFile)
{
    const QStringList lines{
        QStringLiteral("01-02-06  09:00AM                 1234 readme.txt"),
        QStringLiteral("03-15-07  10:22AM              2048000 quendrix40(update).EXE"),
        QStringLiteral("04-20-09  11:00AM                  999 Quendrix40(Update).exe"),
    };
    const auto found = FindInListing(lines, QString::fromLatin1(kUpdateFileName));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Date, QDate(2007, 3, 15));
    EXPECT_EQ(found->Size, 2048000);
    // mid(0, 1) keeps just the readme line. A file that is not listed gives an empty result rather
    // than an exception, and so does an empty listing.
    EXPECT_FALSE(FindInListing(lines.mid(0, 1), QString::fromLatin1(kUpdateFileName)));
    EXPECT_FALSE(FindInListing({}, QString::fromLatin1(kUpdateFileName)));
}

// A line that names the file but cannot be read throws, which keeps "not there" apart from "there
// but unreadable". The four lines break one thing at a time: a month that is no number, month 13
// with day 45, a letter inside the size, and a name with no columns before it.
TEST(UpdateListing, AGarbledLineIsAnError)
{
    for (const char* line : {"xx-15-07  10:22AM              2048000 Quendrix40(Update).exe",
                             "13-45-07  10:22AM              2048000 Quendrix40(Update).exe",
                             "03-15-07  10:22AM              2048k00 Quendrix40(Update).exe",
                             "Quendrix40(Update).exe"})
        EXPECT_THROW(FindInListing({QString::fromLatin1(line)}, QString::fromLatin1(kUpdateFileName)), ListingError)
            << line;
}

// An FTP server on loopback serving a folder, listing in the MM-DD-YY layout.
class LocalFtpServer {
public:
    // `mode`: "plain" lists the folder; "slow" sends one byte a second
    // without end; "endless" sends lines without end, printing the bytes
    // sent so far.
    explicit LocalFtpServer(const QString& root, const QString& mode = QStringLiteral("plain"))
    {
        // The script lies beside the served folder, not in it, so it does not turn up in a
        // listing. A second server on the same root rewrites the file; that does not disturb the
        // first, which has printed its port by then and so has long been read by Python.
        const QString script = root + QStringLiteral("/../ftpserver.py");
        QFile f(script);
        // On failure the port stays 0, which the tests check before they use the server.
        if (!f.open(QIODevice::WriteOnly))
            return;
        // Arguments are the folder to serve and the mode. The server binds port 0, so the system
        // picks a free port, and prints the number as its first line; the flush is needed because
        // Python buffers output that goes to a pipe. format_list is replaced to write the MM-DD-YY
        // layout that FindInListing parses, or to feed the slow and endless modes.
        f.write(R"(import os, sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.disable(logging.CRITICAL)

mode = sys.argv[2] if len(sys.argv) > 2 else "plain"

class DosListing(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        if mode == "slow":
            # One byte a second, for as long as the client takes it.
            while True:
                time.sleep(1)
                yield b"0"
        if mode == "endless":
            # Lines without end (up to 64 MB), each piece counted on stdout.
            piece = b"01-01-01  00:00AM                    1 x\r\n" * 1500
            sent = 0
            while sent < 64 * 1024 * 1024:
                sent += len(piece)
                print(sent, flush=True)
                yield piece
            return
        for name in listing:
            st = os.stat(os.path.join(basedir, name))
            t = time.localtime(st.st_mtime)
            line = "%s  %s %20d %s\r\n" % (time.strftime("%m-%d-%y", t), time.strftime("%I:%M%p", t), st.st_size, name)
            yield line.encode("utf8")

authorizer = DummyAuthorizer()
authorizer.add_anonymous(sys.argv[1])
FTPHandler.authorizer = authorizer
FTPHandler.abstracted_fs = DosListing
if mode == "slow":
    # Every byte on its own, and one session waiting holds up no other.
    import pyftpdlib.handlers
    from pyftpdlib.servers import ThreadedFTPServer
    pyftpdlib.handlers.BufferedIteratorProducer.loops = 1
    server = ThreadedFTPServer(("127.0.0.1", 0), FTPHandler)
else:
    server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)");
        // Closing writes the buffered text to disk before Python opens the script.
        f.close();
        m_process.setWorkingDirectory(root);
        m_process.start(QStringLiteral("/usr/bin/python3"), {script, root, mode});
        // The first line of output is the port, and it is printed once the socket is bound, so a
        // client can connect as soon as the constructor returns. After 20 seconds without output
        // the port stays 0.
        if (m_process.waitForReadyRead(20000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~LocalFtpServer()
    {
        // serve_forever does not return by itself, so the process is killed; waiting for its end
        // keeps QProcess from being destroyed while the process still runs.
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }
    // The last count of bytes an endless listing printed.
    qint64 sent()
    {
        // Gives output still on its way up to 200 ms to arrive, then takes what has gathered. The
        // counts are running totals, so the last line is enough.
        m_process.waitForReadyRead(200);
        const QList<QByteArray> lines = m_process.readAllStandardOutput().trimmed().split('\n');
        // Splitting an empty array yields one empty entry, not an empty list, hence the second
        // test. With nothing new to read, the earlier count stands.
        if (!lines.isEmpty() && !lines.last().isEmpty())
            m_sent = lines.last().trimmed().toLongLong();
        return m_sent;
    }

private:
    qint64 m_sent = 0;
    QProcess m_process;
    int m_port = 0;
};

// Tries the import in the same interpreter the server uses. A missing interpreter, a timeout, a
// crash and a failed import all give false.
bool pyftpdlibInstalled()
{
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A port on loopback where nothing listens.
int closedPort()
{
    // Binding to port 0 lets the system choose a free port, and getsockname reads back which one
    // it took. The socket is closed without ever listening, so a connection to that port finds no
    // server. The result is 0 when either call fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

void setFileDate(const QString& path, const QDateTime& when)
{
    // ReadWrite keeps the content, where WriteOnly would truncate the file; setFileTime needs the
    // file open. A failed ASSERT leaves this function but not the test that called it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Serves ftp/UPDATE_DE inside the temporary program folder, with downloads beside ftp as the
// target. The program file is dated 16 March 2007, 9:30, and tests place the update's date around
// that. The server is a member here, so it is stopped before the base class removes the folder.
class UpdateCheck : public WorkbenchTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp and the test body is not run, so tests here may rely on a
        // running server.
        if (!pyftpdlibInstalled())
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        root = exe.file(QStringLiteral("ftp"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/UPDATE_DE")));
        ASSERT_TRUE(QDir().mkpath(exe.file(QStringLiteral("downloads"))));
        payload = QByteArray(300000, 'u');
        update = root + QStringLiteral("/UPDATE_DE/") + QString::fromLatin1(kUpdateFileName);
        ASSERT_TRUE(writeTestFile(update, payload));
        program = exe.file(QStringLiteral("quendrix40"));
        ASSERT_TRUE(writeTestFile(program, "program"));
        setFileDate(program, QDateTime(QDate(2007, 3, 16), QTime(9, 30)));
        server = std::make_unique<LocalFtpServer>(root);
        ASSERT_GT(server->port(), 0) << "the FTP server did not start";
    }
    // The port is known after SetUp, so the address is built on each call. The other two fields
    // stay empty; the server admits anonymous users.
    TUpdateServer endpoint() const { return {QStringLiteral("ftp://127.0.0.1:%1").arg(server->port()), {}, {}}; }

    QString root, update, program;
    QByteArray payload;
    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(UpdateCheck, FindsANewerUpdateAndDownloadsItWithoutRunningIt)
{
    setFileDate(update, QDateTime(QDate(2007, 3, 17), QTime(8, 0)));
    TIUpdater updater(endpoint(), program);
    updater.DownloadFolder = exe.file(QStringLiteral("downloads"));
    EXPECT_TRUE(updater.UpdateAvailable());
    updater.B_SucheUpdatesClick();
    EXPECT_EQ(updater.UpdateDate(), QDate(2007, 3, 17));
    EXPECT_EQ(updater.UpdateSize(), payload.size());
    // 300000 / 1024 = 292.97, shown rounded; with units of 1000 it would read 300.
    EXPECT_EQ(updater.L_UpdateGroesse->text(), QStringLiteral("293 kB"));
    EXPECT_EQ(updater.L_Status->text(), QStringLiteral("Aktualisierung empfohlen!"));
    EXPECT_TRUE(updater.B_Download->isEnabled());
    // With QX_SHOTS set to a folder, a picture of the dialog is saved there; no expectation
    // depends on it.
    if (const QByteArray shots = qgetenv("QX_SHOTS"); !shots.isEmpty())
        updater.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("updater.png")));

    updater.B_DownloadClick();
    const QString saved = exe.file(QStringLiteral("downloads/")) + QString::fromLatin1(kUpdateFileName);
    EXPECT_EQ(updater.DownloadedFile(), saved);
    EXPECT_EQ(readTestFile(saved), payload);
    // One box for the whole test: the check and the search report nothing, and the finished
    // download names the saved path.
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QDir::toNativeSeparators(saved)));
    EXPECT_FALSE(QFileInfo(saved).isExecutable());
    EXPECT_TRUE(updater.B_SucheUpdates->isEnabled());
    EXPECT_FALSE(updater.B_DownloadAbbruch->isEnabled());
}

TEST_F(UpdateCheck, AnUpdateOfTheProgramsOwnDayIsCurrent)
{
    // 23:00 is later than the program's 9:30 on the same day, so this fails if times are compared
    // and not just dates.
    setFileDate(update, QDateTime(QDate(2007, 3, 16), QTime(23, 0)));
    TIUpdater updater(endpoint(), program);
    EXPECT_FALSE(updater.UpdateAvailable());
    updater.B_SucheUpdatesClick();
    EXPECT_EQ(updater.L_Status->text(), QStringLiteral("+++ aktuell +++"));
    EXPECT_TRUE(updater.B_Download->isEnabled());
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(UpdateCheck, CancellingTheDownloadKeepsNoFile)
{
    TIUpdater updater(endpoint(), program);
    updater.DownloadFolder = exe.file(QStringLiteral("downloads"));
    updater.B_SucheUpdatesClick();
    // Cancelled as soon as the progress bar moves.
    QObject::connect(updater.ProgressBar, &QProgressBar::valueChanged, &updater,
                     [&] { updater.B_DownloadAbbruchClick(); });
    updater.B_DownloadClick();
    EXPECT_TRUE(updater.DownloadedFile().isEmpty());
    // An empty folder also rules out a partial file under another name.
    EXPECT_TRUE(QDir(exe.file(QStringLiteral("downloads"))).isEmpty());
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_TRUE(updater.B_Download->isEnabled());
    EXPECT_TRUE(updater.B_Beenden->isEnabled());
}

TEST_F(UpdateCheck, TheLanguageChoosesTheFolder)
{
    // SetUp creates UPDATE_DE alone, so language 1 leads to a missing folder. The fixture's
    // destructor sets Language back to 0.
    Language = 1;
    TIUpdater updater(endpoint(), program);
    updater.B_SucheUpdatesClick();  // UPDATE_UK does not exist
    EXPECT_EQ(updater.L_UpdateDatum->text(), QStringLiteral("???"));
    EXPECT_FALSE(updater.B_Download->isEnabled());
    EXPECT_EQ(messages.entries().size(), 1u);  // it cannot be entered
}

TEST(UpdateServer, AnUnreachableServerGivesOneErrorBox)
{
    // This test uses no fixture, so it also runs without pyftpdlib and needs its own recorder for
    // the boxes.
    RecordingMessages messages;
    TIUpdater updater({QStringLiteral("ftp://127.0.0.1:%1/").arg(closedPort()), {}, {}}, QString());
    updater.B_SucheUpdatesClick();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Update"));
    EXPECT_TRUE(messages.entries()[0].text.startsWith(QStringLiteral("Es kann keine Verbindung zum Server aufgebaut werden.")));
    EXPECT_EQ(updater.L_UpdateDatum->text(), QStringLiteral("???"));
    EXPECT_EQ(updater.L_UpdateGroesse->text(), QStringLiteral("???"));
    EXPECT_FALSE(updater.B_Download->isEnabled());

    // Without a server set, the box says which setting is missing.
    messages.clear();
    TIUpdater unset({}, QString());
    EXPECT_FALSE(unset.UpdateAvailable());
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("UPDATE")));
}

// The program's date in the desktop's short date format, with its year
// in four digits, whatever language the program speaks.
TEST(UpdateDates, FollowTheDesktopsShortDateFormat)
{
    TempExeFolder exe;
    RecordingMessages messages;
    const std::uint8_t saved = Language;
    const QLocale desktop = DesktopLocale();
    // No fixture resets these globals here; the guard does so even when an ASSERT leaves the test
    // early.
    const auto restore = qScopeGuard([saved, desktop] {
        Language = saved;
        SetDesktopLocale(desktop);
    });
    const QString program = exe.file(QStringLiteral("quendrix40"));
    ASSERT_TRUE(writeTestFile(program, "program"));
    setFileDate(program, QDateTime(QDate(2007, 3, 16), QTime(9, 30)));
    // The US short format is M/d/yy, which alone would give 3/16/07; the expected 3/16/2007 shows
    // the year being widened. Three desktops times three languages make nine dialogs.
    const struct {
        const char* desktop;
        const char* shown;
    } cases[] = {{"de_DE", "16.03.2007"}, {"en_US", "3/16/2007"}, {"fr_FR", "16/03/2007"}};
    for (const auto& c : cases) {
        SetDesktopLocale(QLocale(QString::fromLatin1(c.desktop)));
        for (std::uint8_t language : {0, 1, 2}) {
            Language = language;
            EXPECT_EQ(TIUpdater({}, program).L_ProgrammDatum->text(), QString::fromLatin1(c.shown))
                << c.desktop << ", language " << int(language);
        }
    }
    EXPECT_TRUE(messages.entries().empty());
}

// A fixture of its own, without the FTP server, so its test is not skipped where pyftpdlib is
// missing.
class UpdateAtStart : public WorkbenchTest {};

// The check at start asks the server in a thread of its own: what it shows
// comes some turns of the event loop after the start, also inside the
// loops of other dialogs. While it lives, `act` gets every modal widget,
// which it should close.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget&)> act) : m_act(std::move(act))
    {
        // A modal dialog started by the test blocks the test's own code, but timers still fire in
        // the dialog's event loop, so act can close it from there. It is called again at each tick
        // while a modal widget stays open.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget())
                m_act(*modal);
        });
        m_timer.start(20);
    }

private:
    std::function<void(QWidget&)> m_act;
    QTimer m_timer;
};

TEST_F(UpdateAtStart, AnUnreachableServerGivesOneBoxAndNoDialog)
{
    // Written before start(), since the window takes the option and the server from this file as
    // it starts.
    ASSERT_TRUE(writeTestFile(settingsFile(), QStringLiteral("[OPTIONS]\r\nUpdateInfo=1\r\n[UPDATE]\r\nServer=ftp://"
                                                             "127.0.0.1:%1\r\n")
                                                  .arg(closedPort())
                                                  .toLatin1()));
    bool dialogShown = false;
    // Message boxes go to the recorder and open no widget, so a modal widget here would be the
    // update dialog. It is closed all the same, so that a failure does not hang the test.
    const ModalWatch watch([&](QWidget& w) {
        dialogShown = true;
        static_cast<QDialog&>(w).done(2);
    });
    auto form = start();
    // qWaitFor turns the event loop, which the result from the check's thread needs in order to be
    // shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !UpdateCheckAtStartRunning(form.get()); }, 30000));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(messages.entries().size(), 1u);
    closeWindow(*form);
}

TEST_F(UpdateCheck, AtStartANewerUpdateOpensTheDialogAndItsBoxIsTheOption)
{
    setFileDate(update, QDateTime(QDate(2007, 4, 1), QTime(8, 0)));
    ASSERT_TRUE(writeTestFile(settingsFile(),
                              QStringLiteral("[OPTIONS]\r\nUpdateInfo=1\r\n[UPDATE]\r\nServer=%1\r\n")
                                  .arg(endpoint().Url)
                                  .toLatin1()));
    QString status;
    const ModalWatch watch([&](QWidget& w) {
        auto* d = qobject_cast<TIUpdater*>(&w);
        // ASSERT leaves just this lambda; the test goes on, and the empty status then fails the
        // comparison below.
        ASSERT_NE(d, nullptr);
        status = d->L_Status->text();
        EXPECT_TRUE(d->cb_Auto->isVisible());
        d->cb_Auto->setChecked(false);
        d->B_Beenden->click();
    });
    auto form = start(QStringLiteral("quendrix40"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !UpdateCheckAtStartRunning(form.get()); }, 30000));
    EXPECT_EQ(status, QStringLiteral("Aktualisierung empfohlen!"));
    closeWindow(*form);
    // The default is true, so false can come only from a value stored after the box was unchecked.
    IniFile ini(settingsFile());
    EXPECT_FALSE(ini.readBool(QStringLiteral("OPTIONS"), QStringLiteral("UpdateInfo"), true));
}

// A server that answers the listing with one byte a second does not hold
// up the program's start: the main window comes and takes the user's keys
// while the check waits, and closing it ends the check.
TEST_F(UpdateCheck, AtStartASlowServerHoldsNothingUp)
{
    LocalFtpServer slow(root, QStringLiteral("slow"));
    ASSERT_GT(slow.port(), 0);
    ASSERT_TRUE(writeTestFile(settingsFile(),
                              QStringLiteral("[OPTIONS]\r\nUpdateInfo=1\r\n[UPDATE]\r\nServer=ftp://127.0.0.1:%1\r\n")
                                  .arg(slow.port())
                                  .toLatin1()));
    auto form = start(QStringLiteral("quendrix40"));
    EXPECT_TRUE(UpdateCheckAtStartRunning(form.get()));
    startAsUser(*form);
    EXPECT_TRUE(SimulationRunning);
    stopAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
    // Running before and after the run shows that start and stop were handled while the check was
    // still waiting.
    EXPECT_TRUE(UpdateCheckAtStartRunning(form.get()));
    closeWindow(*form);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(u'|').toStdString();
}

// The search of the dialog waits for a slow server while the dialog answers
// the user: its cancel button and Escape end the search, with no box and
// nothing found.
TEST_F(UpdateCheck, TheSearchCanBeCancelledWhileTheServerIsSlow)
{
    LocalFtpServer slow(root, QStringLiteral("slow"));
    ASSERT_GT(slow.port(), 0);
    const struct {
        const char* name;
        std::function<void(TIUpdater&)> cancel;
    } cases[] = {
        {"the cancel button", [](TIUpdater& d) { d.B_DownloadAbbruch->click(); }},
        {"Escape", [](TIUpdater& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIUpdater updater({QStringLiteral("ftp://127.0.0.1:%1").arg(slow.port()), {}, {}}, program);
        updater.show();
        QTimer user;
        // B_SucheUpdatesClick returns when the search is over, so the user's action has to come
        // from a timer during it. It waits for the state a search should show: busy, cancel
        // enabled, close disabled.
        QObject::connect(&user, &QTimer::timeout, &updater, [&] {
            if (updater.Busy() && updater.B_DownloadAbbruch->isEnabled() && !updater.B_Beenden->isEnabled())
                c.cancel(updater);
        });
        user.start(100);
        updater.B_SucheUpdatesClick();
        user.stop();
        EXPECT_FALSE(updater.Busy());
        EXPECT_EQ(updater.L_UpdateDatum->text(), QStringLiteral("???"));
        EXPECT_FALSE(updater.B_Download->isEnabled());
        EXPECT_TRUE(updater.B_SucheUpdates->isEnabled());
        EXPECT_TRUE(updater.B_Beenden->isEnabled());
        EXPECT_FALSE(updater.B_DownloadAbbruch->isEnabled());
        // Escape normally closes a QDialog; during a search it must end the search and leave the
        // dialog open.
        EXPECT_TRUE(updater.isVisible());
        EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(u'|').toStdString();
    }
}

// A listing without end is cut at its bound: the search ends, finds
// nothing and takes no more than the bound from the server.
TEST_F(UpdateCheck, AnEndlessListingIsCutAtItsBound)
{
    LocalFtpServer endless(root, QStringLiteral("endless"));
    ASSERT_GT(endless.port(), 0);
    TIUpdater updater({QStringLiteral("ftp://127.0.0.1:%1").arg(endless.port()), {}, {}}, program);
    updater.B_SucheUpdatesClick();
    EXPECT_EQ(updater.L_UpdateDatum->text(), QStringLiteral("???"));
    EXPECT_FALSE(updater.B_Download->isEnabled());
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(u'|').toStdString();
    // What the server could put into the system's buffers beyond the bound
    // is not taken; far less than the whole listing is sent.
    EXPECT_LT(endless.sent(), 16 * 1024 * 1024);
}

} // namespace
