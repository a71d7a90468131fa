// The e-mail component against a recording mail service: what a falling
// edge sends. The libcurl transport against a local SMTP server
// (python3-aiosmtpd on loopback, started by the test, which reports every
// mail it takes as one line of JSON) and against a server that never
// answers.

#include "components/misc/BT_Email.h"
#include "components/misc/SmtpMail.h"
#include "core/ComponentServices.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ui/PropEditors.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Speaks a line protocol on its standard output. The first line is the bare port number, picked by
// the system because the script binds to port 0. Each later line is one JSON report: one for a
// login attempt and one for each mail taken. Every print flushes, since the reader waits for whole
// lines. AUTH is allowed without TLS because the loopback connection is plain.
const char* const kServer = R"(import asyncio, email, json, sys
from email import policy
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
import logging
logging.disable(logging.CRITICAL)

def report(record):
    print(json.dumps(record), flush=True)

class Handler:
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.original_content or envelope.content, policy=policy.default)
        body = msg.get_body(preferencelist=("plain",))
        files = {}
        for part in msg.iter_attachments():
            files[part.get_filename()] = part.get_content().decode("latin-1")
        report({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                "subjects": [str(s) for s in msg.get_all("Subject", [])],
                "sender": str(msg["From"]), "body": body.get_content() if body else "", "files": files})
        return "250 OK"

def authenticate(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == b"ich" and data.password == b"geheim"
    report({"login": data.login.decode(), "ok": ok})
    return AuthResult(success=ok)

loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(loop.create_server(
    lambda: SMTP(Handler(), hostname="localhost", authenticator=authenticate, auth_require_tls=False),
    "127.0.0.1", 0))
print(server.sockets[0].getsockname()[1], flush=True)
loop.run_forever()
)";

// Runs the script above as a child process and reads its output in order. The constructor consumes
// the port line, so `next()` and `quiet()` only see reports.
class LocalSmtpServer {
public:
    explicit LocalSmtpServer(const QString& folder)
    {
        const QString script = folder + QStringLiteral("/smtpserver.py");
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(kServer);
        // Closing writes out QFile's buffer before the interpreter opens the script.
        f.close();
        m_process.start(QStringLiteral("/usr/bin/python3"), {script});
        // Loops because a ready read may bring less than a whole line. When nothing arrives for 20
        // seconds or the process ends, the wait fails, the line read below is empty and the port
        // becomes 0, which the test checks for.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
        }
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~LocalSmtpServer()
    {
        // The script runs its event loop forever, so it has to be killed. Waiting afterwards lets
        // the child end before QProcess is destroyed.
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }
    // The next report of the server, or an empty object when none comes.
    QJsonObject next()
    {
        // Buffered lines are checked first: two reports can arrive in one read, and waiting for
        // new data would then stall although the second is already here.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }
    // Whether a report is waiting after the server had a moment.
    bool quiet()
    {
        // True means that no complete line is buffered after up to 200 ms. The wait ends early
        // when output arrives, so only the proof of silence costs the full time.
        m_process.waitForReadyRead(200);
        return !m_process.canReadLine();
    }

private:
    QProcess m_process;
    // Stays 0 when the script could not be written or no port was printed.
    int m_port = 0;
};

// Asks the same interpreter that `LocalSmtpServer` starts, so a yes holds for the server too. A
// process that cannot start or that crashes counts as not installed.
bool aiosmtpdInstalled()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A port on loopback where nothing listens.
int closedPort()
{
    // Listening without a port number lets the system pick a free one. The listener closes when it
    // leaves scope at the return, so the number handed back belongs to a port just given up.
    QTcpServer listener;
    listener.listen(QHostAddress::LocalHost);
    return listener.serverPort();
}

QStringList strings(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& e : v.toArray())
        list << e.toString();
    return list;
}

// What the process writes to its standard error in a scope.
class CapturedStderr {
public:
    // Redirects the file descriptor and not just the C stream, so text that a C library writes
    // directly is caught as well. The flush before it sends text already buffered to the old
    // target instead of into the capture. If the temporary file cannot be opened, `m_saved` stays
    // -1 and nothing is redirected.
    CapturedStderr()
    {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { restore(); }
    QByteArray text()
    {
        // Restoring flushes the stream into the file first and ends the capture; later output goes
        // to the real standard error. The duplicated descriptor shares its offset with the file,
        // so writing has moved it to the end and reading needs the seek back to 0.
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // A second call does nothing, so the destructor may follow `text()` without closing the
        // saved descriptor twice.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// An SMTP server on loopback, in a thread of its own, that answers in the
// ordinary way until the client says `silentAt` ("greeting": before its
// greeting; "." the end of the mail; "never") and from then on says nothing.
// It keeps the text of each mail as it came, serves one connection after
// another and stops by itself after ten seconds at the latest.
class QuietSmtpServer {
public:
    explicit QuietSmtpServer(const QByteArray& silentAt) : m_silentAt(silentAt)
    {
        // The port is left at 0 in `address`, so bind picks a free one and getsockname then writes
        // the real number back into the same structure.
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // On any failure the port stays 0 and no thread starts; the destructor still closes a
        // socket that was opened.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Started last, when the socket already listens. A client may therefore connect as soon as
        // the constructor returns, even before the thread reaches its first accept.
        m_thread = std::thread([this] { serve(); });
    }
    ~QuietSmtpServer()
    {
        // The order matters: the flag ends the loops within about one 20 ms poll, the join waits
        // for that, and only then is the listener closed, so the thread never polls a closed
        // descriptor.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    // The thread holds `this`, so the object must stay where it was built.
    QuietSmtpServer(const QuietSmtpServer&) = delete;
    QuietSmtpServer& operator=(const QuietSmtpServer&) = delete;

    int port() const { return m_port; }
    // The text of the first mail (between DATA and the closing dot, lines
    // ending in CR LF), once it has come or five seconds have passed.
    QByteArray mail() const
    {
        const QDeadlineTimer patience(5000);
        while (!patience.hasExpired()) {
            {
                // The lock covers only the look at the list and is released before the sleep, so
                // the server thread can add a mail in between.
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_mails.empty())
                    return m_mails.front();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }
    // The connections taken so far, once there are `count` of them or a
    // second has passed.
    int connections(int count) const
    {
        // The server thread counts on its own time, so a client can be done with a connection
        // before it is counted. The result is the true count and may be below or above `count`;
        // callers compare it for equality to catch extra connections too.
        const QDeadlineTimer patience(1000);
        while (m_connections < count && !patience.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_connections;
    }

private:
    // Whether `socket` has something to read within 20 ms.
    static bool readable(int socket)
    {
        // poll also reports a hang-up or an error as an event, so a closed client reaches recv,
        // which then returns 0 or less.
        pollfd p{socket, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }

    void serve()
    {
        // One deadline for the whole life of the thread, handed on to `talk()`, so several
        // connections share the ten seconds.
        const QDeadlineTimer end(10000);
        while (!m_stop && !end.hasExpired()) {
            if (!readable(m_listener))
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counted before the talk, which lasts until the client leaves; a connection that
            // never gets an answer is counted at once.
            ++m_connections;
            talk(client, end);
            ::close(client);
        }
    }

    void talk(int client, const QDeadlineTimer& end)
    {
        bool silent = m_silentAt == "greeting";
        auto reply = [&](const char* line) {
            // Without MSG_NOSIGNAL, a reply to a client that has already given up could raise
            // SIGPIPE and end the whole test program.
            if (!silent)
                ::send(client, line, std::strlen(line), MSG_NOSIGNAL);
        };
        reply("220 localhost ready\r\n");
        bool inBody = false;
        QByteArray received;
        QByteArray mail;
        while (!m_stop && !end.hasExpired()) {
            if (!readable(client))
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;  // the client closed
            // TCP keeps no line borders: one read may hold several commands or half of one. Only
            // lines complete with CR LF are taken out below, and the rest waits for the next read.
            received.append(chunk, n);
            for (qsizetype eol; (eol = received.indexOf("\r\n")) >= 0;) {
                const QByteArray line = received.left(eol);
                received.remove(0, eol + 2);
                // Within the mail text each line but the lone dot is kept as sent, so "QUIT" in a
                // body is text and not a command.
                if (inBody && line != ".") {
                    mail += line + "\r\n";
                    continue;
                }
                if (inBody) {
                    // Stored before the reply is decided, so a server silent at "." still keeps
                    // the mail it never confirms. The lock is needed because the test thread reads
                    // the list in `mail()`.
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_mails.push_back(mail);
                    mail.clear();
                }
                const QByteArray verb = inBody ? line : line.left(4).toUpper();
                // Turns true on DATA and false again on the closing dot, whose verb is ".".
                inBody = verb == "DATA";
                // Set before the reply, so the matching command itself goes unanswered, and it
                // stays set for the rest of the connection.
                silent = silent || verb == m_silentAt;
                // EHLO gets a bare 250 with no extensions listed, so no login is offered; the
                // tests using this server leave user and password empty.
                reply(verb == "DATA" ? "354 go on\r\n" : verb == "QUIT" ? "221 bye\r\n" : "250 ok\r\n");
            }
        }
    }

    QByteArray m_silentAt;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    // Guards `m_mails` alone; the stop flag and the counter are atomic. It is mutable because
    // `mail()` is const and has to lock it.
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_mails;
    std::thread m_thread;
};

// Every Qt message of a scope.
class CapturedLog {
public:
    // Qt takes a plain function as its handler, so the lines are reached through a static pointer
    // and only one capture can be active at a time. The pointer is set before the handler goes in.
    // Captured messages are not passed on to the old handler.
    CapturedLog() { s_lines = &lines; m_old = qInstallMessageHandler(handler); }
    ~CapturedLog()
    {
        // The old handler returns first; only then is the pointer to the dying object cleared.
        qInstallMessageHandler(m_old);
        s_lines = nullptr;
    }
    QStringList lines;

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_lines)
            *s_lines << text;
    }
    static inline QStringList* s_lines = nullptr;
    QtMessageHandler m_old = nullptr;
};

// The mail service of these tests: records every mail and its outcome.
// It answers Succeed, or passes the mail on to another service.
class RecordingMail final : public MailService {
public:
    struct Sent {
        SmtpAccount Account;
        SmtpMail Mail;
        bool Went;
    };

    // Installs itself as the program's mail service for its lifetime, which is how a component's
    // mails arrive here. The destructor leaves no service installed rather than an earlier one, so
    // two of these should not overlap.
    explicit RecordingMail(MailService* passOn = nullptr) : m_passOn(passOn) { InstallMail(this); }
    ~RecordingMail() override { InstallMail(nullptr); }
    RecordingMail(const RecordingMail&) = delete;
    RecordingMail& operator=(const RecordingMail&) = delete;

    bool Send(const SmtpAccount& account, const SmtpMail& mail) override
    {
        // Records failed calls as well, so `Mails` counts attempts and `Went` tells the outcome of
        // each.
        const bool went = m_passOn ? m_passOn->Send(account, mail) : Succeed;
        Mails.push_back({account, mail, went});
        return went;
    }

    std::vector<Sent> Mails;
    bool Succeed = true;

private:
    // Not owned; it has to outlive this object. When null, `Succeed` decides the result.
    MailService* m_passOn;
};

// A falling edge of "|SND" (after a high step).
void sendEdge(ComponentBench& bench)
{
    // The high step comes first so that there is an edge whatever level the input had before.
    bench.SetInputBool(0, true);
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
}

// Gives each test a component with a complete account and no recipients, body or attachments.
// `sent` is declared before `mail`, so the recording service is in place before the component is
// built and goes after it.
class Email : public ::testing::Test {
protected:
    void SetUp() override
    {
        mail.Account = {S("smtp.example.org"), 587, S("ich"), S("geheim"), S("anlage@example.org")};
        mail.SetName(S("Kessel 1"));
    }

    QTemporaryDir folder;
    RecordingMail sent;
    TBTEmailSenden mail;
    RecordingMessages messages;
};

// Covers the whole way from settings and inputs to the mail. The fixed recipients come first and
// the one from input 1 last, all trimmed, with blank entries dropped. A missing file and a blank
// name are left out of the attachments without a message. Input 3 feeds $P1, and 21.5 appears with
// a decimal comma as "21,5".
TEST_F(Email, WhatAFallingEdgeSends)
{
    const QString file = folder.filePath(S("werte.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;2;3\n");
    f.close();
    mail.Recipients = {S("  a@example.org "), S(""), S("   "), S("b@example.org")};
    mail.Body = {S("Temp: $P1 °C"), S("Ende")};
    mail.Attachments = {file, folder.filePath(S("fehlt.txt")), S("  ")};
    ComponentBench bench(mail);
    bench.SetInputText(1, S(" c@example.org "));
    bench.SetInputText(2, S("Messwerte"));
    bench.SetInput(3, 21.5L);
    bench.Disconnect(0);  // an open input never sends
    bench.Start();
    bench.Step(3);
    EXPECT_TRUE(sent.Mails.empty());
    sendEdge(bench);

    ASSERT_EQ(sent.Mails.size(), 1u);
    const RecordingMail::Sent& got = sent.Mails[0];
    EXPECT_EQ(got.Account.Host, S("smtp.example.org"));
    EXPECT_EQ(got.Account.Port, 587);
    EXPECT_EQ(got.Account.User, S("ich"));
    EXPECT_EQ(got.Account.Password, S("geheim"));
    EXPECT_EQ(got.Account.Sender, S("anlage@example.org"));
    EXPECT_EQ(got.Mail.SenderName, S("Kessel 1"));
    EXPECT_EQ(got.Mail.Recipients, (QStringList{S("a@example.org"), S("b@example.org"), S("c@example.org")}));
    EXPECT_EQ(got.Mail.Subject, S("Messwerte"));
    EXPECT_EQ(got.Mail.BodyLines, (QStringList{S("Temp: 21,5 °C"), S("Ende")}));
    EXPECT_EQ(got.Mail.Attachments, QStringList{file});
    EXPECT_TRUE(messages.entries().empty());
}

// Starting low is not an edge, so step 0 sends nothing. The first mail goes at step 3, staying low
// at step 4 adds none, and the second goes at step 6 after a new rise.
TEST_F(Email, OnlyAFallingEdgeSends)
{
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    bench.Start();
    // The level of "|SND" step by step, and the mails sent after that step.
    const struct {
        bool high;
        size_t mails;
    } steps[] = {{false, 0}, {true, 0}, {true, 0}, {false, 1}, {false, 1}, {true, 1}, {false, 2}};
    for (size_t n = 0; n < std::size(steps); ++n) {
        bench.SetInputBool(0, steps[n].high);
        bench.Step();
        EXPECT_EQ(sent.Mails.size(), steps[n].mails) << "step " << n;
    }
}

TEST_F(Email, TheHighestParameterIsReplacedFirst)
{
    // Three fixed inputs come before the parameters, so $Pn reads input 2 + n: $P1 is input 3 and
    // $P10 is input 12.
    mail.SetInputCount(3 + 10);
    mail.Body = {S("$P10|$P1|$P2$P3|$p1")};
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    for (int n = 1; n <= 10; ++n)
        bench.SetInputText(2 + n, S("v") + QString::number(n));
    bench.Start();
    sendEdge(bench);
    ASSERT_EQ(sent.Mails.size(), 1u);
    EXPECT_EQ(sent.Mails[0].Mail.BodyLines, QStringList{S("v10|v1|v2v3|$p1")});
}

// Line breaks are removed, not replaced by blanks, so the text behind them joins the same value:
// "a\r\nBcc: x@y" turns into "aBcc: x@y" and cannot start a header line of its own.
TEST_F(Email, TextsFromTheCircuitCannotAddHeaders)
{
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org\r\nBcc: x@y"));
    bench.SetInputText(2, S("a\r\nBcc: x@y"));
    bench.Start();
    sendEdge(bench);
    ASSERT_EQ(sent.Mails.size(), 1u);
    EXPECT_EQ(sent.Mails[0].Mail.Subject, S("aBcc: x@y"));
    EXPECT_EQ(sent.Mails[0].Mail.Recipients, QStringList{S("a@example.orgBcc: x@y")});
}

// The first edge reaches the service and fails, which makes one entry. The blank recipient stops
// the second edge before the service is called, so the count stays at 1. The third edge goes
// through and makes it 2.
TEST_F(Email, FailuresAreSilentAndTheNextEdgeTriesAgain)
{
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    bench.Start();
    sent.Succeed = false;
    sendEdge(bench);
    EXPECT_EQ(sent.Mails.size(), 1u);
    bench.SetInputText(1, S("  "));
    sendEdge(bench);  // no recipient: nothing can go
    EXPECT_EQ(sent.Mails.size(), 1u);
    sent.Succeed = true;
    bench.SetInputText(1, S("b@example.org"));
    sendEdge(bench);
    ASSERT_EQ(sent.Mails.size(), 2u);
    EXPECT_EQ(sent.Mails[1].Mail.Recipients, QStringList{S("b@example.org")});
    EXPECT_TRUE(sent.Mails[1].Went);
    EXPECT_TRUE(messages.entries().empty());
}

TEST(SmtpTransport, DeliversToALocalServer)
{
    if (!aiosmtpdInstalled())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    QTemporaryDir folder;
    LocalSmtpServer server(folder.path());
    ASSERT_GT(server.port(), 0) << "the SMTP server did not start";
    const QString file = folder.filePath(S("werte.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;2;3\n");
    f.close();
    const QString umlauts = folder.filePath(S("Äpfel.csv"));
    QFile u(umlauts);
    ASSERT_TRUE(u.open(QIODevice::WriteOnly));
    u.write("4\n");
    u.close();
    // The blank before the sender, like the blank and line break around the second recipient
    // below, must be gone from the envelope that the server reports.
    const SmtpAccount account{S("127.0.0.1"), server.port(), S("ich"), S("geheim"), S(" anlage@example.org")};
    SmtpMail mail;
    mail.SenderName = S("Kessel \"1\"");
    mail.Recipients = {S("a@example.org"), S(" b@example.org\r\n")};
    mail.Subject = S("Grüße\r\nBcc: x@y");
    mail.BodyLines = {S("Temp: 21,5 °C"), S("Ende")};
    mail.Attachments = {file, umlauts};
    SmtpTransport transport;
    RecordingMessages messages;

    // Both captures start before the first send, so they cover the successful exchange and the
    // refused ones.
    CapturedLog log;
    CapturedStderr errors;
    EXPECT_TRUE(transport.Send(account, mail));
    // The login comes before the mail in the exchange, so its report is the first to be read.
    const QJsonObject login = server.next();
    EXPECT_EQ(login[S("login")].toString(), S("ich"));
    EXPECT_TRUE(login[S("ok")].toBool());
    const QJsonObject got = server.next();
    EXPECT_EQ(got[S("from")].toString(), S("anlage@example.org"));
    EXPECT_EQ(strings(got[S("to")]), (QStringList{S("a@example.org"), S("b@example.org")}));
    // The script lists every Subject header, so this also shows that there is exactly one.
    EXPECT_EQ(strings(got[S("subjects")]), QStringList{S("GrüßeBcc: x@y")});
    EXPECT_TRUE(got[S("sender")].toString().contains(S("Kessel"))) << qPrintable(got[S("sender")].toString());
    EXPECT_EQ(got[S("body")].toString(), S("Temp: 21,5 °C\r\nEnde\r\n"));
    const QJsonObject files = got[S("files")].toObject();
    // QJsonObject returns its keys sorted, so the plain "w" comes before "Ä" whatever the order of
    // attachment.
    EXPECT_EQ(files.keys(), (QStringList{S("werte.csv"), S("Äpfel.csv")}));
    EXPECT_EQ(files[S("werte.csv")].toString(), S("1;2;3\n"));
    EXPECT_EQ(files[S("Äpfel.csv")].toString(), S("4\n"));
    EXPECT_TRUE(server.quiet());

    // A wrong password, and a mail without recipients: nothing goes.
    EXPECT_FALSE(transport.Send({S("127.0.0.1"), server.port(), S("ich"), S("falsch"), S("anlage@example.org")}, mail));
    EXPECT_FALSE(server.next()[S("ok")].toBool());
    mail.Recipients.clear();
    EXPECT_FALSE(transport.Send(account, mail));
    // Covers both refusals: no mail followed the failed login, and the mail without recipients did
    // not even lead to a login.
    EXPECT_TRUE(server.quiet());
    // Nothing of the exchange is printed, shown or logged.
    EXPECT_EQ(errors.text(), QByteArray());
    // The password is looked for in the Qt messages, while standard error has to be entirely
    // empty.
    EXPECT_FALSE(log.lines.join(QLatin1Char('\n')).contains(S("geheim")));
    EXPECT_TRUE(messages.entries().empty());
}

// The time limits of the transport in these tests, and the longest a mail
// may take beyond its bound on a loaded machine.
const SmtpLimits kShortLimits{200, 1, 30000};
// In milliseconds, like `ConnectMs`: a missing greeting may take 200 + 5000 = 5200 ms.
// `ReplySeconds` has to be multiplied by 1000 before the two are added.
const qint64 kMargin = 5000;

TEST(SmtpTransport, AServerThatNeverAnswersFailsTheMailInTime)
{
    // The system accepts the connection, but no greeting follows. The connect limit therefore has
    // to cover the wait for the greeting too, not just the TCP handshake.
    QuietSmtpServer silent("greeting");
    ASSERT_GT(silent.port(), 0);
    SmtpTransport transport(kShortLimits);
    SmtpMail mail;
    mail.Recipients = {S("a@example.org")};
    mail.BodyLines = {S("Hallo")};

    const struct {
        const char* server;
        int port;
    } cases[] = {{"silent", silent.port()}, {"none", closedPort()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(transport.Send({S("127.0.0.1"), c.port, {}, {}, S("anlage@example.org")}, mail));
        EXPECT_LT(took.elapsed(), kShortLimits.ConnectMs + kMargin);
    }
    // Without this, a transport that failed before connecting would pass the loop above as well.
    EXPECT_EQ(silent.connections(1), 1) << "the transport never reached the silent server";

    // The component's step returns after the bound, and the run goes on:
    // the next steps calculate and the next edge tries again.
    RecordingMail sent(&transport);
    // The component sends through the recorder, which passes each mail to the real transport and
    // keeps the result.
    TBTEmailSenden component;
    component.Account = {S("127.0.0.1"), silent.port(), {}, {}, S("anlage@example.org")};
    ComponentBench bench(component);
    bench.SetInputText(1, S("a@example.org"));
    bench.Start();
    for (int edge = 1; edge <= 2; ++edge) {
        bench.SetInputBool(0, true);
        bench.Step();
        bench.SetInputBool(0, false);
        QElapsedTimer took;
        took.start();
        // Only the step with the falling edge is timed, because the send happens inside it.
        bench.Step();
        EXPECT_LT(took.elapsed(), kShortLimits.ConnectMs + kMargin) << "edge " << edge;
        // One attempt per edge: the two low steps at the end of the loop body must not have
        // retried by the time the second edge is checked.
        ASSERT_EQ(sent.Mails.size(), size_t(edge));
        EXPECT_FALSE(sent.Mails.back().Went);
        bench.Step(2);
    }
    // One connection from the direct send and one from each of the two edges.
    EXPECT_EQ(silent.connections(3), 3);
}

// What counts is whether the server confirmed the mail. Silence at MAIL or after the closing dot
// means failure, even though the text has been sent in the second case. At QUIT the 250 has
// already come, so the send succeeds although the goodbye gets no answer.
TEST(SmtpTransport, AServerFallingSilentLaterHoldsTheMailNoLonger)
{
    SmtpMail mail;
    mail.Recipients = {S("a@example.org")};
    mail.BodyLines = {S("Hallo")};
    // libcurl looks at the reply time about once a second.
    const qint64 bound = kShortLimits.ReplySeconds * 1000 + 1000;
    const struct {
        const char* silentAt;
        bool went;
    } cases[] = {{"MAIL", false}, {".", false}, {"QUIT", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silentAt);
        QuietSmtpServer server(c.silentAt);
        ASSERT_GT(server.port(), 0);
        SmtpTransport transport(kShortLimits);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(transport.Send({S("127.0.0.1"), server.port(), {}, {}, S("anlage@example.org")}, mail), c.went);
        // The bound is 1000 + 1000 + 5000 = 7000 ms, below the ten seconds after which the server
        // closes by itself, so a pass cannot come from the server hanging up.
        EXPECT_LT(took.elapsed(), bound + kMargin);
    }
}

// The header block of a mail with its folded lines joined.
QByteArray unfoldedHeaders(const QByteArray& mail)
{
    // The added 2 keeps the line end of the last header and leaves out the blank line and the
    // body.
    QByteArray headers = mail.left(mail.indexOf("\r\n\r\n") + 2);
    // A continuation line starts with a blank or a tab. Only the line break is removed and that
    // character stays, so "a\r\n b" becomes "a b".
    headers.replace("\r\n ", " ");
    headers.replace("\r\n\t", "\t");
    return headers;
}

// The value of the first header `name` in unfolded headers; empty when none.
QByteArray headerValue(const QByteArray& headers, const QByteArray& name)
{
    // Splitting at LF leaves a CR at each line end, which `trimmed()` removes. The name is
    // compared with case.
    for (const QByteArray& line : headers.split('\n'))
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).trimmed();
    return {};
}

// A header value made of UTF-8 encoded words, decoded; only blanks may
// stand between them.
QString decodedWords(const QByteArray& value)
{
    static const QRegularExpression word(S("^\\s*=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray bytes;
    QString rest = QString::fromLatin1(value);
    // Each match starts at the beginning of `rest`, so cutting off its length moves to the next
    // word. The bytes are collected first and decoded as UTF-8 together at the end.
    for (QRegularExpressionMatch m; (m = word.match(rest)).hasMatch(); rest = rest.mid(m.capturedLength()))
        bytes += QByteArray::fromBase64(m.captured(1).toLatin1());
    // Leftover text comes back with a marker, so the comparison in the test fails and shows what
    // was not encoded.
    return rest.trimmed().isEmpty() ? QString::fromUtf8(bytes) : S("not only encoded words: ") + rest;
}

// The file name of an attachment's Content-Disposition value: a quoted
// name, or the RFC 2231 sections put together and decoded.
QString dispositionFileName(const QByteArray& value)
{
    static const QRegularExpression quoted(S("filename=\"([^\"]*)\""));
    if (const QRegularExpressionMatch m = quoted.match(QString::fromLatin1(value)); m.hasMatch())
        return m.captured(1);
    // Matches both the numbered form, as in filename*0*=, and the single filename*=, whose missing
    // number reads as 0.
    static const QRegularExpression section(S("filename\\*(\\d*)\\*?=([^;\\s]+)"));
    // Sorted by number, so the sections join in the right order wherever they stand in the header,
    // and 10 comes after 9.
    std::map<int, QString> sections;
    for (QRegularExpressionMatchIterator i = section.globalMatch(QString::fromLatin1(value)); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        sections[m.captured(1).toInt()] = m.captured(2);
    }
    QString joined;
    for (const auto& [number, text] : sections)
        joined += text;
    if (!joined.startsWith(S("UTF-8''")))
        return S("no UTF-8 name: ") + joined;
    // The prefix UTF-8'' is seven characters long. Percent signs are decoded over the joined text,
    // and only the resulting bytes are read as UTF-8.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(joined.mid(7).toLatin1()));
}

TEST(SmtpTransport, HeadersAreTheOnesMailReadersExpect)
{
    QuietSmtpServer server("never");
    ASSERT_GT(server.port(), 0);
    QTemporaryDir folder;
    // Three kinds of name: plain ASCII, a short one with an umlaut, and one too long for a single
    // header line.
    const QStringList names = {S("werte.csv"), S("Äpfel.csv"),
                               S("Übersicht der Messwerte aus dem Kesselhaus für März und April 2026 (ganz).csv")};
    SmtpMail mail;
    mail.SenderName = S("Kessel Süd");
    mail.Recipients = {S("a@example.org")};
    // 300 letters of two bytes each plus ten bytes for the rest give 610 bytes, or 816 characters
    // in base64, so the subject has to be folded many times. The emoji takes two QChars and four
    // UTF-8 bytes, which tests that no character is damaged on the way.
    mail.Subject = QString(300, QChar(0xC4)) + S(" 😀 Ende");
    mail.BodyLines = {S("Hallo")};
    for (const QString& name : names) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds its own name as content. It is closed at the end of the pass, before the
        // transport reads it.
        f.write(name.toUtf8());
        mail.Attachments << f.fileName();
    }
    SmtpTransport transport(kShortLimits);
    ASSERT_TRUE(transport.Send({S("127.0.0.1"), server.port(), {}, {}, S("anlage@example.org")}, mail));
    const QByteArray text = server.mail();
    ASSERT_FALSE(text.isEmpty());

    // No line is longer than 78 characters (but libcurl's own content
    // types with their boundaries).
    for (const QByteArray& line : text.split('\n'))
        if (!line.startsWith("Content-Type:")) {
            // The CR is taken off first, since the limit of 78 does not include the line end.
            EXPECT_LE(line.chopped(line.endsWith('\r') ? 1 : 0).size(), 78) << line.constData();
        }
    const QByteArray headers = unfoldedHeaders(text);
    EXPECT_EQ(decodedWords(headerValue(headers, "Subject")), mail.Subject);
    EXPECT_TRUE(headerValue(headers, "From").startsWith("=?UTF-8?B?")) << headers.constData();
    // Demands one pair of angle brackets and the domain of the sender address after the @.
    EXPECT_TRUE(QRegularExpression(S("^<[^@<> ]+@example\\.org>$"))
                    .match(QString::fromLatin1(headerValue(headers, "Message-ID")))
                    .hasMatch())
        << headers.constData();

    // Each attachment's header names its file as it is called.
    QStringList shown;
    for (qsizetype at = 0; (at = text.indexOf("Content-Disposition: attachment", at)) >= 0;) {
        // Takes the rest of the part's header block, up to its blank line. Moving `at` past the
        // block lets the search go on to the next attachment.
        QByteArray block = text.mid(at, text.indexOf("\r\n\r\n", at) - at);
        at += block.size();
        block.replace("\r\n ", " ");
        shown << dispositionFileName(block);
    }
    // Compares the order too: the attachments come in the order in which they were added.
    EXPECT_EQ(shown, names);
    // Every mail has its own identity.
    EXPECT_NE(smtp::MessageId(S("a@example.org")), smtp::MessageId(S("a@example.org")));
    // A sender without an @ has no domain to use, so localhost takes its place.
    EXPECT_EQ(smtp::MessageId(S("kein Absender")).split('@').last(), QByteArray("localhost>"));
}

TEST(EmailSettings, StreamAndDialog)
{
    TBTEmailSenden mail;
    mail.SetInputCount(3 + 4);
    mail.Account = {S("smtp.example.org"), 587, S("ich"), S("geheim"), S("a@example.org")};
    mail.Body = {S("Zeile 1"), S("$P2")};
    mail.Attachments = {S("/tmp/a.txt")};
    mail.Recipients = {S("b@example.org")};
    TBTEmailSenden back;
    const QByteArray data = ComponentBench::Write(mail);
    // The round trip must give back the same bytes, so nothing is lost or changed between writing
    // and reading.
    EXPECT_EQ(ComponentBench::RoundTrip(mail, back, 41), data);
    EXPECT_EQ(back.ParameterCount(), 4);
    EXPECT_EQ(back.Account.Password, S("geheim"));  // kept in clear, as stored files have it
    EXPECT_EQ(back.Body, mail.Body);
    EXPECT_TRUE(back.Recipients.isEmpty());  // the stream has no place for them
    // A damaged line count.
    TBTEmailSenden broken;
    // Cutting off the last six bytes has to end in a StreamError and not in a half-filled
    // component that looks loaded.
    EXPECT_THROW(ComponentBench::Read(broken, data.left(data.size() - 6), 41), StreamError);

    RecordingMessages messages;
    ScriptedPresenter presenter;
    bool masked = false;
    QStringList ports;  // the port row each time the dialog shows
    // Called each time the dialog shows, three times here. The port row starts with 587, then
    // holds the refused "25x" and then the refused "70000"; the third entry, " 2525 ", is accepted
    // with its blanks.
    presenter.edit = [&](TDefault_Dlg& d) {
        masked = d.PropScrollbox.FindRow(S("Password"))->Masked;
        TProp& port = *d.PropScrollbox.FindRow(S("Port"));
        ports << port.Pending.toString();
        // This row counts the parameters only, without the three fixed inputs, which is why
        // `ParameterCount()` is 10 afterwards.
        d.PropScrollbox.FindRow(S("Eingänge"))->Pending = 10;
        d.PropScrollbox.FindRow(S("Server"))->Pending = S("mail.example.org");
        // Not a number, then no port: refused, typed again.
        port.Pending = ports.size() == 1 ? S("25x") : ports.size() == 2 ? S("70000") : S(" 2525 ");
    };
    EXPECT_EQ(mail.EditProperties(), mrOk);
    EXPECT_TRUE(masked);
    EXPECT_EQ(presenter.caption, mail.GetName());
    EXPECT_EQ(presenter.rows.mid(0, 11),
              (QStringList{S("Eingänge"), S("SMTP"), S("Server"), S("Login name"), S("Password"), S("Port"),
                           S("Email address"), S("Message"), S("Empfänger"), S("Text"), S("Attachments")}));
    EXPECT_EQ(ports, (QStringList{S("587"), S("25x"), S("70000")})) << "shown again with what was typed";
    // Two separate checks with messages of their own: "25x" is not a whole number, while 70000 is
    // one but lies above the highest port, 65535.
    EXPECT_EQ(messages.texts(), (QStringList{S("'25x' ist kein gültiger ganzzahliger Wert."),
                                             S("\"70000\" ist keine gültige Portnummer.")}));
    EXPECT_EQ(mail.ParameterCount(), 10);
    EXPECT_EQ(mail.Account.Host, S("mail.example.org"));
    EXPECT_EQ(mail.Account.Port, 2525);
}

// The edit holds 200 characters but keeps the 220 pixels from `Width`, so its size does not hint
// at the length of the password. Masking affects only the display: `Store()` still puts the typed
// text into `Pending`.
TEST(EmailSettings, AMaskedEditShowsNeitherTextNorLength)
{
    TProp prop;
    prop.Kind = PropKind::Edit;
    prop.Width = 220;
    prop.Masked = true;
    prop.Pending = QString(200, QLatin1Char('g'));
    QWidget parent;
    TEditPropEditor editor(prop, &parent);
    EXPECT_EQ(editor.LineEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor.LineEdit->width(), 220);
    editor.LineEdit->setText(S("neu"));
    editor.Store();
    EXPECT_EQ(prop.Pending.toString(), S("neu"));
}

} // namespace
