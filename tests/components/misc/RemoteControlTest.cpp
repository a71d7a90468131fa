// The Velmora remote control: what reaches a listener on its socket for
// each input, the run without a listener, the command table, stream and
// dialog.

#include "components/misc/RemoteControl.h"
#include "core/ProjectHeader.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A generator stand-in: collects the (command, value) pairs it receives.
class Listener {
public:
    // The socket name is shared by all TBtSendMessage objects, so a test makes its listener before
    // the component. The destructor takes the name back so that later tests do not send to it.
    Listener()
    {
        TBtSendMessage::SetRemoteSocketName(m_name);
        m_server.listen(m_name);
    }
    // Messages are kept between calls, so the result holds all of them since construction. More
    // than `count` can come back if several arrive in the same round.
    ~Listener() { TBtSendMessage::SetRemoteSocketName({}); }
    // Everything received once `count` messages came (or after 5 s).
    std::vector<std::pair<int, int>> Received(size_t count)
    {
        const QDeadlineTimer deadline(5000);
        while (m_got.size() < count && !deadline.hasExpired()) {
            // The server and its sockets work through this thread's event loop. Without this call
            // neither a new connection nor any bytes would turn up here. The deadline ends the
            // wait when too few messages come, and the caller's comparison then fails.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The server stays the owner of the sockets it hands out, so the list holds plain
            // pointers and nothing deletes them here.
            while (QLocalSocket* s = m_server.nextPendingConnection())
                m_sockets.push_back(s);
            for (QLocalSocket* s : m_sockets) {
                m_bytes += s->readAll();
            }
            // A message is two little-endian 32-bit integers, command first. A read may end inside
            // one, so the bytes are collected and an incomplete rest waits for the next round. For
            // (33, 2) the bytes are 21 00 00 00 02 00 00 00.
            while (m_bytes.size() >= 8) {
                m_got.emplace_back(qFromLittleEndian<qint32>(m_bytes.constData()),
                                   qFromLittleEndian<qint32>(m_bytes.constData() + 4));
                m_bytes.remove(0, 8);
            }
        }
        return m_got;
    }

private:
    // A fresh UUID keeps test processes that run at the same time from using the same socket.
    QString m_name = QStringLiteral("qxtest-rcm-") + QUuid::createUuid().toString(QUuid::Id128);
    QLocalServer m_server;
    std::vector<QLocalSocket*> m_sockets;
    QByteArray m_bytes;
    std::vector<std::pair<int, int>> m_got;
};

TEST(RemoteControl, SendsEachChangeOfItsInputRoundedWithinRange)
{
    Listener listener;
    TBtSendMessage rcm;
    ComponentBench bench(rcm);
    bench.Disconnect(0);
    bench.Start();
    bench.Step(3);  // the open input reads 0: sent once
    // Halves go to the even neighbour, so 2.5 is sent as 2 and 3.5 as 4. The second 2.5 is no
    // change and 70000 lies outside the range, so neither is sent. All messages carry 33, the
    // command of a new component.
    for (const Extended v : {2.5L, 2.5L, 3.5L, 70000.0L, 100.0L}) {
        bench.SetInput(0, v);
        bench.Step();
    }
    // In order: a repeated value or 70000 sent would come before (33, 100).
    const std::vector<std::pair<int, int>> expected{{33, 0}, {33, 2}, {33, 4}, {33, 100}};
    EXPECT_EQ(listener.Received(4), expected);
}

TEST(RemoteControl, RunsOnWithoutAListener)
{
    // The random part makes sure that nothing listens on this name. The test has no expectations:
    // it passes when start, steps and stop come to their end without a partner.
    TBtSendMessage::SetRemoteSocketName(QStringLiteral("qxtest-rcm-nobody-") + QUuid::createUuid().toString(QUuid::Id128));
    TBtSendMessage rcm;
    ComponentBench bench(rcm);
    bench.Start();
    for (const Extended v : {1.0L, 2.0L, -3.0L}) {
        bench.SetInput(0, v);
        bench.Step();
    }
    bench.Stop();
    TBtSendMessage::SetRemoteSocketName({});
}

// A listener another user placed on the socket's name gets nothing.
TEST(RemoteControl, AListenerOfAnotherUserGetsNothing)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << OtherUser::kWhyNot;
    const FolderForAll open;
    ASSERT_TRUE(open.ok());
    const std::string path = (open.path() + QStringLiteral("/velmora")).toStdString();
    // The returned number becomes the exit code: 91 if the socket could not be set up, 0 if a
    // command arrived, 1 if nothing did. It is 1 both when nobody connects and when a connection
    // brings no data, since a closed connection makes read() return 0.
    OtherUser listener([&](const std::function<void()>& ready) {
        const int s = ListenForAll(path);
        if (s < 0)
            return 91;
        ready();
        pollfd waiting{s, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) != 1)
            return 1;  // nobody came
        const int c = ::accept(s, nullptr, nullptr);
        pollfd p{c, POLLIN, 0};
        char buffer[64];
        if (::poll(&p, 1, 2000) == 1 && ::read(c, buffer, sizeof buffer) > 0)
            return 0;  // a command came
        return 1;
    });
    // The listener calls ready() only once its socket exists. Without this wait the component
    // could try to connect too early, and the test would pass for the wrong reason.
    ASSERT_TRUE(listener.waitReady());
    TBtSendMessage::SetRemoteSocketName(QString::fromStdString(path));
    // Takes the shared name back however the test ends.
    const auto restore = qScopeGuard([] { TBtSendMessage::SetRemoteSocketName({}); });
    TBtSendMessage rcm;
    ComponentBench bench(rcm);
    bench.Start();
    for (const Extended v : {1.0L, 2.0L}) {
        bench.SetInput(0, v);
        bench.Step();
    }
    EXPECT_EQ(listener.exitCode(), 1);
    bench.Stop();
}

TEST(RemoteControl, CommandTableStreamAndDialog)
{
    const QStringList german = TBtSendMessage::CommandTexts();
    // Must hold before the list is indexed below, so a wrong size ends the test here. The position
    // in the list is the command's code.
    ASSERT_EQ(german.size(), TBtSendMessage::kCommands);
    const std::vector<std::pair<int, const char*>> cases{
        {0, "Freq. Links +"},     {7, "Freq. Rechts -1Hz"},   {8, "Freq. Links=Rechts"}, {13, "Vol. Links +0,1%"},
        {17, "Vol. Links=Rechts"}, {18, "Links  0dB"},         {24, "Mute Links"},        {30, "Rechts -30dB"},
        {32, "dB Links=Rechts"},  {33, "Power On/Off"},       {39, "Mod. Noise"},        {43, "Vol. Rechts"},
        {44, "Phase Links/Rechts"}, {49, "Mod. AM %"},          {51, "Freq. Mode Rechts"}, {53, "Wave Rechts"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(german[code], S(text)) << code;
    {
        ScopedLanguage english(1);
        EXPECT_EQ(TBtSendMessage::CommandTexts()[8], S("Freq. Left=Right"));
    }

    TBtSendMessage rcm;
    EXPECT_EQ(rcm.Command(), 33);
    EXPECT_TRUE(rcm.GetHint().endsWith(S("\rMSG = 33")));
    rcm.SetCommand(52);
    TBtSendMessage back;
    const QByteArray data = ComponentBench::Write(rcm);
    EXPECT_EQ(ComponentBench::Read(back, data, kCurrentFileVersion), 0);
    EXPECT_EQ(back.Command(), 52);
    // The command is the last thing in the stream, as 16 bits with the low byte first: 52 is 0x34.
    // The length is given because the second byte is zero and would otherwise end the text.
    EXPECT_EQ(data.right(2), QByteArray("\x34\x00", 2));

    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(S("Funktion [wparam]"));
        // A failed ASSERT leaves only this lambda, which therefore must return nothing. The
        // position in the list is the command, shown again as a number before its text, and so
        // Pending = 9 selects command 9.
        ASSERT_EQ(row->Items.size(), 54);
        EXPECT_EQ(row->Items[44], S("44 - Phase Links/Rechts"));
        row->Pending = 9;
    };
    EXPECT_EQ(back.EditProperties(), mrOk);
    EXPECT_EQ(back.Command(), 9);
}

} // namespace
