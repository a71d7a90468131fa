// The e-mail component against a local SMTP server (python3-aiosmtpd on
// loopback, started by the test), which reports every mail it takes as one
// line of JSON.

#include "components/misc/BT_Email.h"
#include "components/misc/SmtpMail.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ui/PropEditors.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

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

class LocalSmtpServer {
public:
    explicit LocalSmtpServer(const QString& folder)
    {
        const QString script = folder + QStringLiteral("/smtpserver.py");
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(kServer);
        f.close();
        m_process.start(QStringLiteral("/usr/bin/python3"), {script});
        while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
        }
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~LocalSmtpServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }
    // The next report of the server, or an empty object when none comes.
    QJsonObject next()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }
    // Whether a report is waiting after the server had a moment.
    bool quiet()
    {
        m_process.waitForReadyRead(200);
        return !m_process.canReadLine();
    }

private:
    QProcess m_process;
    int m_port = 0;
};

bool aiosmtpdInstalled()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A port on loopback where nothing listens.
int closedPort()
{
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

// Every Qt message of a scope.
class CapturedLog {
public:
    CapturedLog() { s_lines = &lines; m_old = qInstallMessageHandler(handler); }
    ~CapturedLog()
    {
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

class Email : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!aiosmtpdInstalled())
            GTEST_SKIP() << "python3-aiosmtpd is not installed";
        server = std::make_unique<LocalSmtpServer>(folder.path());
        ASSERT_GT(server->port(), 0) << "the SMTP server did not start";
        mail.Account.Host = S("127.0.0.1");
        mail.Account.Port = server->port();
        mail.Account.Sender = S("anlage@example.org");
        mail.SetName(S("Kessel 1"));
    }

    // A falling edge of "|SND" (after a high step).
    void send(ComponentBench& bench)
    {
        bench.SetInputBool(0, true);
        bench.Step();
        bench.SetInputBool(0, false);
        bench.Step();
    }

    QTemporaryDir folder;
    std::unique_ptr<LocalSmtpServer> server;
    TBTEmailSenden mail;
    RecordingMessages messages;
};

TEST_F(Email, RecipientsPlaceholdersAndAttachments)
{
    const QString file = folder.filePath(S("werte.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;2;3\n");
    f.close();
    mail.Recipients = {S("  a@example.org "), S(""), S("   "), S("b@example.org")};
    mail.Body = {S("Temp: $P1 °C"), S("Ende")};
    mail.Attachments = {file, folder.filePath(S("fehlt.txt"))};
    ComponentBench bench(mail);
    bench.SetInputText(1, S(" c@example.org "));
    bench.SetInputText(2, S("Messwerte"));
    bench.SetInput(3, 21.5L);
    bench.Disconnect(0);  // an open input never sends
    bench.Start();
    bench.Step(3);
    EXPECT_TRUE(server->quiet());
    send(bench);

    const QJsonObject got = server->next();
    EXPECT_EQ(got[S("from")].toString(), S("anlage@example.org"));
    EXPECT_EQ(strings(got[S("to")]), (QStringList{S("a@example.org"), S("b@example.org"), S("c@example.org")}));
    EXPECT_EQ(strings(got[S("subjects")]), QStringList{S("Messwerte")});
    EXPECT_TRUE(got[S("sender")].toString().contains(S("Kessel 1"))) << qPrintable(got[S("sender")].toString());
    EXPECT_EQ(got[S("body")].toString(), S("Temp: 21,5 °C\r\nEnde\r\n"));
    const QJsonObject files = got[S("files")].toObject();
    EXPECT_EQ(files.keys(), QStringList{S("werte.csv")});
    EXPECT_EQ(files[S("werte.csv")].toString(), S("1;2;3\n"));
    EXPECT_TRUE(server->quiet());
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(Email, TheHighestParameterIsReplacedFirst)
{
    mail.SetInputCount(3 + 10);
    mail.Body = {S("$P10|$P1|$P2$P3|$p1")};
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    for (int n = 1; n <= 10; ++n)
        bench.SetInputText(2 + n, S("v") + QString::number(n));
    bench.Start();
    send(bench);
    EXPECT_EQ(server->next()[S("body")].toString(), S("v10|v1|v2v3|$p1\r\n"));
}

TEST_F(Email, TextsFromTheCircuitCannotAddHeaders)
{
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    bench.SetInputText(2, S("a\r\nBcc: x@y"));
    bench.Start();
    send(bench);
    const QJsonObject got = server->next();
    EXPECT_EQ(strings(got[S("subjects")]), QStringList{S("aBcc: x@y")});
    EXPECT_EQ(strings(got[S("to")]), QStringList{S("a@example.org")});
    EXPECT_EQ(smtp::HeaderText(S("Grüße\n")), QByteArray("=?UTF-8?B?") + S("Grüße").toUtf8().toBase64() + "?=");
}

TEST_F(Email, FailuresAreSilentAndTheNextEdgeSends)
{
    const int live = mail.Account.Port;
    mail.Account.Port = closedPort();
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    bench.Start();
    send(bench);  // no server
    mail.Account.Port = live;
    bench.SetInputText(1, S(""));
    send(bench);  // no recipient: nothing can go
    EXPECT_TRUE(server->quiet());
    bench.SetInputText(1, S("a@example.org"));
    send(bench);
    EXPECT_EQ(strings(server->next()[S("to")]), QStringList{S("a@example.org")});
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(Email, LogsInWithoutShowingThePassword)
{
    mail.Account.User = S("ich");
    mail.Account.Password = S("geheim");
    ComponentBench bench(mail);
    bench.SetInputText(1, S("a@example.org"));
    bench.Start();
    CapturedLog log;
    send(bench);
    const QJsonObject login = server->next();
    EXPECT_EQ(login[S("login")].toString(), S("ich"));
    EXPECT_TRUE(login[S("ok")].toBool());
    EXPECT_EQ(strings(server->next()[S("to")]), QStringList{S("a@example.org")});
    EXPECT_FALSE(log.lines.join(QLatin1Char('\n')).contains(S("geheim")));
    EXPECT_TRUE(messages.entries().empty());
    // A wrong password: nothing goes, nothing is shown.
    mail.Account.Password = S("falsch");
    send(bench);
    EXPECT_FALSE(server->next()[S("ok")].toBool());
    EXPECT_TRUE(server->quiet());
    EXPECT_TRUE(messages.entries().empty());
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
    EXPECT_EQ(ComponentBench::RoundTrip(mail, back, 41), data);
    EXPECT_EQ(back.ParameterCount(), 4);
    EXPECT_EQ(back.Account.Password, S("geheim"));  // kept in clear, as stored files have it
    EXPECT_EQ(back.Body, mail.Body);
    EXPECT_TRUE(back.Recipients.isEmpty());  // the stream has no place for them
    // A damaged line count.
    TBTEmailSenden broken;
    EXPECT_THROW(ComponentBench::Read(broken, data.left(data.size() - 6), 41), StreamError);

    RecordingMessages messages;
    ScriptedPresenter presenter;
    bool masked = false;
    presenter.edit = [&](TDefault_Dlg& d) {
        masked = d.PropScrollbox.FindRow(S("Password"))->Masked;
        d.PropScrollbox.FindRow(S("Eingänge"))->Pending = 10;
        d.PropScrollbox.FindRow(S("Port"))->Pending = S("25x");
        d.PropScrollbox.FindRow(S("Server"))->Pending = S("mail.example.org");
    };
    EXPECT_EQ(mail.EditProperties(), mrOk);
    EXPECT_TRUE(masked);
    EXPECT_EQ(presenter.caption, mail.GetName());
    EXPECT_EQ(presenter.rows.mid(0, 11),
              (QStringList{S("Eingänge"), S("SMTP"), S("Server"), S("Login name"), S("Password"), S("Port"),
                           S("Email address"), S("Message"), S("Empfänger"), S("Text"), S("Attachments")}));
    EXPECT_EQ(mail.ParameterCount(), 10);
    EXPECT_EQ(mail.Account.Host, S("mail.example.org"));
    EXPECT_EQ(mail.Account.Port, 587);  // not a number: kept, and said
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(S("25x")));
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(S("Port"))->Pending = S(" 2525 "); };
    EXPECT_EQ(mail.EditProperties(), mrOk);
    EXPECT_EQ(mail.Account.Port, 2525);
}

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
