// DDE server and client components: item names on boards and in macros,
// renaming after a deletion, the dialog's input count, and links across two
// processes (the peer tool DdePeer) with shared conversations and retries;
// a second instance of a service serves nothing, and neither end talks to
// a peer of another user.

#include "components/misc/DdeComponents.h"
#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using misc::dde::Server;

QStringList names(const char* stem, int count)
{
    QStringList n;
    for (int i = 0; i < count; ++i)
        n << S(stem) + QString::number(i);
    return n;
}

class Dde : public testing::Test {
protected:
    Dde() { registerEngineClasses(); }
    ~Dde() override
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.write("quit\n");
            if (!peer.waitForFinished(5000))
                peer.kill();
        }
        SimulationRunning = false;
    }
    // Starts the peer serving under `service` and waits until it serves.
    void startPeer()
    {
        peer.start(QStringLiteral(QX_DDE_PEER), {service});
        ASSERT_TRUE(peer.waitForReadyRead(10000));
        ASSERT_EQ(peer.readLine().trimmed(), "ready");
    }
    void peerSet(const char* value)
    {
        peer.write(QByteArray("set ") + value + '\n');
        ASSERT_TRUE(peer.waitForReadyRead(5000));
        ASSERT_EQ(peer.readLine().trimmed(), "ok");
    }
    TBT_DDE_Client& client(TPlatine& board, int y, const QString& topic, const char* item)
    {
        auto& c = place<TBT_DDE_Client>(board, 100, y);
        c.Service = service;
        c.Topic = topic;
        c.Item = S(item);
        return c;
    }
    // Steps the board and lets the sockets work until done() holds (at most
    // ten seconds, a bound only for a broken peer).
    template <class Done>
    bool runUntil(TPlatine& board, Done&& done)
    {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            board.SimulationStep();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    QString service = QStringLiteral("qxtest-") + QUuid::createUuid().toString(QUuid::Id128);
    QProcess peer;
};

TEST_F(Dde, ItemsFollowBoardNamesNumbersAndTheDialog)
{
    TPlatine board;
    auto& one = place<TBT_DDE_Server>(board, 100, 100);
    TBT_DDE_Server* inner = nullptr;
    AddMacro(board, 600, 100, [&](TPlatine& b) {
        place<TBT_DDE_Server>(b, 100, 100);
        inner = &place<TBT_DDE_Server>(b, 100, 400);
    });
    auto& two = place<TBT_DDE_Server>(board, 100, 600);
    EXPECT_EQ(one.ItemNames(), names("MAIN_DDES1_S", 4));
    EXPECT_EQ(inner->ItemNames(), names("MAIN_MCR1_DDES2_S", 4));
    EXPECT_EQ(two.ItemNames(), names("MAIN_DDES2_S", 4));
    EXPECT_EQ(Server::Instance().ItemText(S("MAIN_DDES2_S3")), S("0"));

    // A numeric input publishes its text with a decimal comma.
    TBauteilPin source;
    source.Value = 2.5;
    one.Input(1).Source = &source;
    one.Calculate();
    EXPECT_EQ(Server::Instance().ItemText(S("MAIN_DDES1_S1")), S("2,5"));
    one.Input(1).Source = nullptr;

    // Deleting server 1 renames server 2's items; the old ones are gone.
    board.RemoveObject(&one);
    EXPECT_EQ(two.ItemNames(), names("MAIN_DDES1_S", 4));
    EXPECT_EQ(Server::Instance().ItemText(S("MAIN_DDES2_S0")), QString());
    EXPECT_FALSE(Server::Instance().ItemNames().contains(S("MAIN_DDES2_S0")));

    // The dialog's input count gives the items at once.
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(S("Eingänge"));
        ASSERT_EQ(row->Items.size(), 16);
        row->Pending = 5;
    };
    two.EditProperties();
    EXPECT_EQ(presenter.caption, S("DDE Server"));
    EXPECT_EQ(presenter.rows, QStringList{S("Eingänge")});
    EXPECT_EQ(two.InputCount(), 6);
    EXPECT_EQ(two.Input(5).Name(), S("S5"));
    EXPECT_EQ(two.ItemNames(), names("MAIN_DDES1_S", 6));

    // Without a number nothing is published.
    TBT_DDE_Server loose;
    loose.CreateItems();
    EXPECT_TRUE(loose.ItemNames().isEmpty());
}

TEST_F(Dde, ClientsInAnotherProcessFollowTheServerAndShareConversations)
{
    startPeer();
    TPlatine board;
    auto& a = client(board, 100, S("DDE"), "MAIN_DDES1_S2");
    auto& b = client(board, 400, S("DDE"), "MAIN_MCR1_DDES2_S0");
    auto& c = client(board, 700, S("OTHER"), "MAIN_DDES1_S2");
    board.PrepareSimulation();
    SimulationRunning = true;
    EXPECT_EQ(a.Conversation(), b.Conversation());
    EXPECT_NE(a.Conversation(), c.Conversation());
    EXPECT_TRUE(a.Connected());
    EXPECT_FALSE(c.Connected());  // the server has no such topic
    ASSERT_TRUE(runUntil(board, [&] { return a.Output(0).StringValue == S("0"); }));
    EXPECT_TRUE(runUntil(board, [&] { return b.Output(0).StringValue == S("0"); }));

    peerSet("2.5");
    EXPECT_TRUE(runUntil(board, [&] { return a.Output(0).StringValue == S("2,5"); }));
    EXPECT_EQ(c.Output(0).StringValue, QString());
    board.StopAll();
    SimulationRunning = false;
    EXPECT_EQ(a.Conversation(), nullptr);
    EXPECT_EQ(a.Output(0).StringValue, S("2,5"));
}

TEST_F(Dde, AClientStartedBeforeItsServerLinksAtTheNextRetry)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    clock.advanceMilliseconds(1000);
    TPlatine board;
    auto& a = client(board, 100, S("DDE"), "MAIN_DDES1_S2");
    board.PrepareSimulation();
    SimulationRunning = true;
    EXPECT_FALSE(a.Connected());
    startPeer();
    peerSet("2.5");
    // Before the tick count reaches 3000 ms the client does not try again.
    clock.advanceMilliseconds(1999);
    for (int i = 0; i < 5; ++i) {
        board.SimulationStep();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(a.Connected());
    EXPECT_EQ(a.Output(0).StringValue, QString());
    clock.advanceMilliseconds(1);
    EXPECT_TRUE(runUntil(board, [&] { return a.Output(0).StringValue == S("2,5"); }));
    EXPECT_TRUE(a.Connected());
}

// A second program with the same service serves nothing and says so once;
// the first keeps the name, also after the second has ended.
TEST_F(Dde, ASecondInstanceServesNothingAndTheFirstKeepsTheName)
{
    startPeer();
    QProcess second;
    second.start(QStringLiteral(QX_DDE_PEER), {service});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "not serving");
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(said.count(QStringLiteral("wird schon von einem anderen laufenden Programm angeboten")), 1) << said.toStdString();
    EXPECT_EQ(said.count(service), 1) << said.toStdString();

    misc::dde::ClientConversation conversation;
    EXPECT_TRUE(conversation.Link(service, S("DDE")));
    EXPECT_TRUE(misc::dde::SocketName(service).startsWith(misc::dde::SocketFolder() + QLatin1Char('/')));
    EXPECT_EQ(QFile::permissions(misc::dde::SocketFolder()).toInt() & 0x0077, 0) << "the folder is the user's alone";
}

// Without XDG_RUNTIME_DIR the runtime folder is "runtime-<user>" in the
// temporary folder; when another user made it there first, the box says so
// (in every language) rather than that the user has none.
TEST_F(Dde, ARuntimeFolderOfAnotherUserIsNamedInTheBox)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << OtherUser::kWhyNot;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString taken = temp.filePath(QStringLiteral("runtime-root"));
    ASSERT_TRUE(QDir().mkdir(taken));
    ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), OtherUser::kNobody, OtherUser::kNobody), 0);
    const struct {
        const char* language;
        const char* said;
    } cases[] = {
        {"0", "der Laufzeitordner \"%1\" gehört einem anderen Benutzer (nobody)."},
        {"1", "the runtime folder \"%1\" belongs to another user (nobody)."},
        {"2", "le dossier d'exécution « %1 » appartient à un autre utilisateur (nobody)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QProcess lonely;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        env.insert(QStringLiteral("QX_DDE_PEER_LANGUAGE"), QString::fromLatin1(c.language));
        lonely.setProcessEnvironment(env);
        lonely.start(QStringLiteral(QX_DDE_PEER), {service});
        ASSERT_TRUE(lonely.waitForFinished(10000));
        EXPECT_EQ(lonely.exitCode(), 3);
        const QString said = QString::fromUtf8(lonely.readAllStandardError());
        EXPECT_TRUE(said.contains(S(c.said).arg(taken))) << said.toStdString();
        EXPECT_TRUE(said.contains(service)) << said.toStdString();
    }
}

QByteArray wireMessage(const QStringList& message)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << message;
    return bytes;
}

// Whatever reaches a socket another user placed, or comes from one, stays
// out: a folder every user can enter stands for one where another user got
// in, and the sockets there are open to all.
TEST_F(Dde, NeitherEndTalksToAPeerOfAnotherUser)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << OtherUser::kWhyNot;
    const FolderForAll open;
    ASSERT_TRUE(open.ok());
    misc::dde::SetSocketFolder(open.path());
    const auto restore = qScopeGuard([] { misc::dde::SetSocketFolder({}); });

    // A server of another user under the service's name answers every
    // request with a link: the client does not link.
    const std::string theirs = misc::dde::SocketName(S("theirs")).toStdString();
    const QByteArray linked = wireMessage({S("linked"), S("1")});
    OtherUser server([&](const std::function<void()>& ready) {
        const int s = ListenForAll(theirs);
        if (s < 0)
            return 91;
        ready();
        for (;;) {
            const int c = ::accept(s, nullptr, nullptr);
            char buffer[256];
            if (c >= 0 && ::read(c, buffer, sizeof buffer) > 0)
                (void)!::send(c, linked.constData(), size_t(linked.size()), MSG_NOSIGNAL);
        }
    });
    ASSERT_TRUE(server.waitReady());
    misc::dde::ClientConversation conversation;
    EXPECT_FALSE(conversation.Link(S("theirs"), S("DDE")));

    // This user's server drops a client of another user unanswered.
    peer.start(QStringLiteral(QX_DDE_PEER), {service, open.path()});
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");
    const std::string ours = misc::dde::SocketName(service).toStdString();
    const QByteArray link = wireMessage({S("link"), S("DDE")});
    OtherUser client([&](const std::function<void()>& ready) {
        ready();
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = LocalAddress(ours);
        if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;  // not even reached
        // A server that dropped the link at once would end the writer
        // by SIGPIPE otherwise.
        (void)!::send(s, link.constData(), size_t(link.size()), MSG_NOSIGNAL);
        pollfd p{s, POLLIN, 0};
        char buffer[256];
        if (::poll(&p, 1, 2000) == 1 && ::read(s, buffer, sizeof buffer) > 0)
            return 0;  // answered
        return 1;
    });
    ASSERT_TRUE(client.waitReady());
    EXPECT_EQ(client.exitCode(), 1);
    // This user still links.
    misc::dde::ClientConversation mine;
    EXPECT_TRUE(mine.Link(service, S("DDE")));
}

TEST_F(Dde, ClientSettingsTravelInTheStreamAndTheDialog)
{
    TBT_DDE_Client c;
    c.Service = S("quendrix40");
    c.Topic = S("DDE");
    c.Item = S("MAIN_DDES1_S0");
    TBT_DDE_Client back;
    EXPECT_EQ(ComponentBench::Read(back, ComponentBench::Write(c), kCurrentFileVersion), 0);
    EXPECT_EQ(back.Service, c.Service);
    EXPECT_EQ(back.Topic, c.Topic);
    EXPECT_EQ(back.Item, c.Item);

    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(S("Objekt"))->Pending = S("MAIN_DDES2_S1"); };
    EXPECT_EQ(c.EditProperties(), mrOk);
    EXPECT_EQ(presenter.rows,
              (QStringList{S("Server"), S("Thema"), S("Objekt"), S("Optionen"), S("Name"), S("Zur Laufzeit einstellbar")}));
    EXPECT_EQ(c.Item, S("MAIN_DDES2_S1"));
}

} // namespace
