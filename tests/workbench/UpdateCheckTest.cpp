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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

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
    EXPECT_FALSE(FindInListing(lines.mid(0, 1), QString::fromLatin1(kUpdateFileName)));
    EXPECT_FALSE(FindInListing({}, QString::fromLatin1(kUpdateFileName)));
}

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
    explicit LocalFtpServer(const QString& root)
    {
        const QString script = root + QStringLiteral("/../ftpserver.py");
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(R"(import os, sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.disable(logging.CRITICAL)

class DosListing(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        for name in listing:
            st = os.stat(os.path.join(basedir, name))
            t = time.localtime(st.st_mtime)
            line = "%s  %s %20d %s\r\n" % (time.strftime("%m-%d-%y", t), time.strftime("%I:%M%p", t), st.st_size, name)
            yield line.encode("utf8")

authorizer = DummyAuthorizer()
authorizer.add_anonymous(sys.argv[1])
FTPHandler.authorizer = authorizer
FTPHandler.abstracted_fs = DosListing
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)");
        f.close();
        m_process.setWorkingDirectory(root);
        m_process.start(QStringLiteral("/usr/bin/python3"), {script, root});
        if (m_process.waitForReadyRead(20000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~LocalFtpServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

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
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class UpdateCheck : public WorkbenchTest {
protected:
    void SetUp() override
    {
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
    EXPECT_EQ(updater.L_UpdateGroesse->text(), QStringLiteral("293 kB"));
    EXPECT_EQ(updater.L_Status->text(), QStringLiteral("Aktualisierung empfohlen!"));
    EXPECT_TRUE(updater.B_Download->isEnabled());
    if (const QByteArray shots = qgetenv("QX_SHOTS"); !shots.isEmpty())
        updater.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("updater.png")));

    updater.B_DownloadClick();
    const QString saved = exe.file(QStringLiteral("downloads/")) + QString::fromLatin1(kUpdateFileName);
    EXPECT_EQ(updater.DownloadedFile(), saved);
    EXPECT_EQ(readTestFile(saved), payload);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QDir::toNativeSeparators(saved)));
    EXPECT_FALSE(QFileInfo(saved).isExecutable());
    EXPECT_TRUE(updater.B_SucheUpdates->isEnabled());
    EXPECT_FALSE(updater.B_DownloadAbbruch->isEnabled());
}

TEST_F(UpdateCheck, AnUpdateOfTheProgramsOwnDayIsCurrent)
{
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
    EXPECT_TRUE(QDir(exe.file(QStringLiteral("downloads"))).isEmpty());
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_TRUE(updater.B_Download->isEnabled());
    EXPECT_TRUE(updater.B_Beenden->isEnabled());
}

TEST_F(UpdateCheck, TheLanguageChoosesTheFolder)
{
    Language = 1;
    TIUpdater updater(endpoint(), program);
    updater.B_SucheUpdatesClick();  // UPDATE_UK does not exist
    EXPECT_EQ(updater.L_UpdateDatum->text(), QStringLiteral("???"));
    EXPECT_FALSE(updater.B_Download->isEnabled());
    EXPECT_EQ(messages.entries().size(), 1u);  // it cannot be entered
}

TEST(UpdateServer, AnUnreachableServerGivesOneErrorBox)
{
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
    const auto restore = qScopeGuard([saved, desktop] {
        Language = saved;
        SetDesktopLocale(desktop);
    });
    const QString program = exe.file(QStringLiteral("quendrix40"));
    ASSERT_TRUE(writeTestFile(program, "program"));
    setFileDate(program, QDateTime(QDate(2007, 3, 16), QTime(9, 30)));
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

class UpdateAtStart : public WorkbenchTest {};

TEST_F(UpdateAtStart, AnUnreachableServerGivesOneBoxAndNoDialog)
{
    ASSERT_TRUE(writeTestFile(settingsFile(), QStringLiteral("[OPTIONS]\r\nUpdateInfo=1\r\n[UPDATE]\r\nServer=ftp://"
                                                             "127.0.0.1:%1\r\n")
                                                  .arg(closedPort())
                                                  .toLatin1()));
    bool dialogShown = false;
    driveModalWidget(
        [&](QWidget* w) {
            dialogShown = true;
            static_cast<QDialog*>(w)->done(2);
            return true;
        },
        3);
    auto form = start();
    // The watcher above is done before the next test.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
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
    whenModalShows<TIUpdater>([&](TIUpdater& d) {
        status = d.L_Status->text();
        EXPECT_TRUE(d.cb_Auto->isVisible());
        d.cb_Auto->setChecked(false);
        d.B_Beenden->click();
    });
    auto form = start(QStringLiteral("quendrix40"));
    EXPECT_EQ(status, QStringLiteral("Aktualisierung empfohlen!"));
    closeWindow(*form);
    IniFile ini(settingsFile());
    EXPECT_FALSE(ini.readBool(QStringLiteral("OPTIONS"), QStringLiteral("UpdateInfo"), true));
}

} // namespace
