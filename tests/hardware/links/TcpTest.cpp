// The TCP data link on 127.0.0.1: packets, shared servers and clients,
// values and digital lines both ways, value requests, the enable line,
// reconnection once per clock minute, the run's switching through the TCP
// service, the settings and the record.

#include "hardware/framework/links/Tcp.h"

#include "app/HardwareServices.h"
#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Runs the event loop until done() holds or 10 s have passed; whether it
// holds.
bool waitUntil(const std::function<bool()>& done)
{
    // Asked once before any event runs, so a condition that already holds costs no waiting. With
    // stepUntil this also means that at least one step is made.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The loop is the timer's context object, so a wait that ends early takes the pending timeout
    // with it and nothing fires into a later wait.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec();
    // Asks again instead of remembering why the loop ended. The condition is therefore evaluated
    // once more after it came true and has to hold then too; under stepUntil that is one more
    // step.
    return done();
}

// A port nobody listens on.
int freePort()
{
    // Port 0 lets the system pick a free port. The probe stops listening when it goes out of
    // scope, after the number has been read.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A socket on 127.0.0.1 with the smallest receive buffer that is never
// read: connected to port, or (port 0) listening without ever accepting.
class NeverReadingPeer {
public:
    explicit NeverReadingPeer(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // The system raises this to its own minimum. It has to be set before connect or listen,
        // because the window is settled in the handshake and accepted connections inherit the
        // size.
        const int smallest = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        auto* any = reinterpret_cast<sockaddr*>(&address);
        if (port != 0) {
            // A blocking connect works here although the server runs in the same thread: the
            // system completes the handshake from the listen queue, before the server accepts.
            m_ok = ::connect(m_fd, any, sizeof address) == 0;
            return;
        }
        socklen_t size = sizeof address;
        // Binding to port 0 picks a free port, and getsockname then writes it into the address. If
        // an earlier call fails the later ones are skipped and Ok() is false.
        m_ok = ::bind(m_fd, any, sizeof address) == 0 && ::listen(m_fd, 1) == 0 &&
               ::getsockname(m_fd, any, &size) == 0;
        m_port = ntohs(address.sin_port);
    }
    ~NeverReadingPeer() { ::close(m_fd); }
    // The object owns its descriptor; a copy would close it a second time.
    NeverReadingPeer(const NeverReadingPeer&) = delete;
    NeverReadingPeer& operator=(const NeverReadingPeer&) = delete;
    bool Ok() const { return m_ok; }
    int Port() const { return m_port; }

private:
    int m_fd;
    bool m_ok = false;
    int m_port = 0;
};

TEST(TcpPacket, SixteenBytesWithTheValueIn80BitLittleEndian)
{
    // The layout in order: ten bytes of value, lowest first, then the kind, the channel (200) and
    // four reserved bytes sent as zero.
    TTcpPacket p{1.0L, TTcpPacket::kRequest, 200};
    const auto bytes = p.Encode();
    const unsigned char expected[16] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 1, 200, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<unsigned char>(bytes[size_t(i)]), expected[i]) << i;

    // Compared exactly, so a detour through double would be noticed: 5.1L and 0.1L would lose
    // digits, and the largest Extended would not fit at all.
    for (const Extended v : {5.1L, -1e300L, 0.1L, std::numeric_limits<Extended>::max()}) {
        auto raw = TTcpPacket{v, TTcpPacket::kValue, 7}.Encode();
        raw[12] = raw[15] = '\x55';  // reserved bytes are ignored
        const TTcpPacket back = TTcpPacket::Decode(raw.data());
        EXPECT_EQ(back.Value, v);
        EXPECT_EQ(back.Kind, TTcpPacket::kValue);
        EXPECT_EQ(back.Channel, 7);
    }
}

TEST(TcpPacket, DigitalLinesFromAReceivedValue)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Value;
        std::uint16_t Bits;
    };
    // The value is rounded to an integer, halves to the even neighbour (5.5 gives 6, 4.5 gives 4),
    // and its low 16 bits are the lines: 65539 leaves 3, and -1 sets all of them. What is no
    // number or does not fit 64 bits gives 0. 4503599627370497 is 2^52 + 1, still exact in a
    // double, and leaves 1.
    const Case cases[] = {
        {5.1, 5},       {5.5, 6},         {4.5, 4},     {65535.4, 0xFFFF}, {65536.0 + 3, 3}, {-1.0, 0xFFFF},
        {std::nan(""), 0}, {inf, 0},       {-inf, 0},    {1e300, 0},        {-1e300, 0},
        {9223372036854775808.0, 0},       {-9223372036854775808.0, 0}, {4503599627370497.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TcpBits(c.Value), c.Bits) << c.Value;
}

TEST(TcpPacket, PacketsComeWholeHoweverTheStreamIsCut)
{
    QByteArray stream;
    for (int channel = 0; channel < 4; ++channel) {
        // The value is derived from the channel, so a packet put together from parts of two others
        // would not pass the check below.
        const auto bytes = TTcpPacket{Extended(channel) + 0.5L, TTcpPacket::kValue, std::uint8_t(channel)}.Encode();
        stream.append(bytes.data(), kTcpPacketSize);
    }
    // Sizes on both sides of the 16 bytes of a packet: smaller ones leave a rest to be kept, 17
    // and 33 cut across packet borders, and 64 brings all four packets in one call.
    for (const int piece : {1, 3, 10, 15, 16, 17, 33, 64}) {
        // One reader for the whole stream, because it holds the incomplete packet between two
        // calls of Feed.
        TTcpPacketReader reader;
        std::vector<int> channels;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            reader.Feed(stream.mid(at, piece), [&](const TTcpPacket& p) {
                EXPECT_EQ(p.Value, Extended(p.Channel) + 0.5L);
                channels.push_back(p.Channel);
            });
        EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3})) << piece;
    }
}

// A run of TCP components: each is started, the lists are switched on as
// the TCP service does after all starts, and steps go through all of them.
class TcpRun : public ::testing::Test {
protected:
    // The manual clock is in place before the service starts, so the minutes in these tests move
    // only when a test advances them.
    TcpRun() : scopedClock(clock) { service.Start(); }
    ~TcpRun() override
    {
        // The order matters: the components stop first, then the service. Servers and clients are
        // freed through the event loop, and no loop runs here, so their deletion is carried out by
        // hand to keep them from reaching into the next test.
        stop();
        service.Stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only sets the component up; start() has to follow. The reference stays valid while more are
    // added, because the vector holds pointers and not the components themselves.
    TTCP& add(int type, int port, int channel, int signal = TTCP::kAnalog)
    {
        auto c = std::make_unique<TTCP>();
        c->Type = type;
        c->Port = port;
        c->Channel = channel;
        c->SetSignalType(signal);
        components.push_back(std::move(c));
        return *components.back();
    }
    // Starts the components not started yet, then switches the lists on.
    void start()
    {
        // May be called repeatedly in a test: components already running are passed over, so a
        // client can be added once the server's port is known.
        for (const auto& c : components)
            if (!c->Active)
                c->SimStart();
        service.RunStarting();
    }
    void stop()
    {
        // Passes over what is already stopped, so a test may stop a component, or the whole run,
        // before the destructor does so again.
        for (const auto& c : components)
            if (c->Active)
                c->SimStop();
        service.RunStopped();
    }
    void step()
    {
        for (const auto& c : components)
            c->MachEsJetzt();
    }
    // Steps until done() holds (at most 10 s).
    bool stepUntil(const std::function<bool()>& done)
    {
        // The steps are made inside the event loop's timer, so socket traffic is handled between
        // them.
        return waitUntil([&] {
            step();
            return done();
        });
    }
    static void set(TTCP& c, Extended tx, bool enabled = true)
    {
        c.Out->Pin(0).SetValue(tx);
        // The enable line is the last output in both signal types: behind one value when analog,
        // behind sixteen lines when digital.
        c.Out->Pins.back()->SetBool(enabled);
    }
    static double rx(TTCP& c, int i = 0) { return double(c.In->Pin(i).Value); }
    // The connection pin shows 5.0 while connected and 0.0 otherwise.
    static double cn(TTCP& c) { return double(c.In->Connected().Value); }
    TTcpLists& lists() { return *service.Lists(); }
    // For servers set to port 0, where the system chooses. Needs at least one started server, and
    // gives the real number only once the lists are switched on.
    int listeningPort() { return lists().Servers().front()->ListeningPort(); }

    // The order of these members is needed: they go in reverse, so the components are gone before
    // the service, and the service before the clock it ran under.
    ManualClock clock;
    ScopedClock scopedClock;
    TTcpService service;
    std::vector<std::unique_ptr<TTCP>> components;
};

TEST_F(TcpRun, TwoClientsShareOneConnectionEachOnItsOwnChannel)
{
    // Both blocks ask for port 0 and so share one server, just as two blocks with the same fixed
    // number would.
    TTCP& s1 = add(TTCP::kServer, 0, 1);
    TTCP& s2 = add(TTCP::kServer, 0, 2);
    set(s1, 4.0);
    set(s2, 0.5);
    start();
    ASSERT_EQ(lists().Servers().size(), 1u) << "one server per port";
    const int port = listeningPort();
    ASSERT_NE(port, 0);

    TTCP& c1 = add(TTCP::kClient, port, 1);
    TTCP& c2 = add(TTCP::kClient, port, 2);
    set(c1, 1.5);
    set(c2, 3.25);
    start();
    EXPECT_EQ(lists().Clients().size(), 1u) << "one connection per host and port";
    // The server keeps one requested channel: the later request (channel
    // 2) is answered.
    ASSERT_TRUE(stepUntil([&] { return rx(s1) == 1.5 && rx(s2) == 3.25 && rx(c2) == 0.5; }))
        << rx(s1) << " " << rx(s2) << " " << rx(c2);
    // One connection although two client blocks are running: the channel number in each packet
    // tells them apart.
    EXPECT_EQ(lists().Servers().front()->ConnectionCount(), 1);
    for (TTCP* c : {&s1, &s2, &c1, &c2})
        EXPECT_EQ(cn(*c), 5.0);

    // Changes go out both ways; the other channel keeps its value.
    set(c2, 2.0);
    set(s1, 4.5);
    // A changed value is sent without being asked for, while the initial 0.5 and 1.5 checked below
    // stay as they were.
    ASSERT_TRUE(stepUntil([&] { return rx(s2) == 2.0 && rx(c1) == 4.5; }));
    EXPECT_EQ(rx(s1), 1.5);
    EXPECT_EQ(rx(c2), 0.5);
}

TEST_F(TcpRun, DigitalLinesTravelAsTheirWordPlusATenth)
{
    TTCP& server = add(TTCP::kServer, 0, 9, TTCP::kDigital);
    TTCP& analog = add(TTCP::kServer, 0, 9);
    start();
    TTCP& client = add(TTCP::kClient, listeningPort(), 9, TTCP::kDigital);
    client.Out->Pin(0).SetBool(true);
    client.Out->Pin(2).SetBool(true);
    client.Out->Pins.back()->SetBool(true);
    start();
    ASSERT_TRUE(stepUntil([&] { return rx(server, 0) == 5.0; }));
    EXPECT_NEAR(rx(analog), 5.1, 1e-12);
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(rx(server, bit), bit == 0 || bit == 2 ? 5.0 : 0.0) << bit;
    // One more step after the lines have arrived, to see that writing the sixteen lines does not
    // spill into the pin behind them.
    step();
    EXPECT_EQ(cn(server), 5.0) << "the lines leave CN alone";
    EXPECT_EQ(cn(client), 5.0);
    EXPECT_EQ(server.In->PinCount(), 17);
    EXPECT_EQ(server.In->Pin(16).ShortName, QStringLiteral("CN"));
}

TEST_F(TcpRun, AValueThatIsNoIntegerClearsTheDigitalLines)
{
    TTCP& server = add(TTCP::kServer, 0, 4, TTCP::kDigital);
    start();
    // A bare socket in place of a client block can put any value on the line, not a number and
    // infinity included.
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, quint16(listeningPort()));
    ASSERT_TRUE(waitUntil([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    struct Case {
        Extended Value;
        double Bit3;
    };
    const Case cases[] = {{8.0L, 5.0}, {std::numeric_limits<Extended>::quiet_NaN(), 0.0}, {8.0L, 5.0},
                          {std::numeric_limits<Extended>::infinity(), 0.0}, {8.0L, 5.0}, {1e30L, 0.0}};
    for (const Case& c : cases) {
        const auto bytes = TTcpPacket{c.Value, TTcpPacket::kValue, 4}.Encode();
        peer.write(bytes.data(), kTcpPacketSize);
        ASSERT_TRUE(stepUntil([&] { return rx(server, 3) == c.Bit3; })) << double(c.Value);
        for (int bit = 0; bit < 16; ++bit)
            EXPECT_EQ(rx(server, bit), bit == 3 ? c.Bit3 : 0.0) << bit;
    }
}

TEST_F(TcpRun, AClientConnectingToARunningServerGetsTheRequestedChannelAgain)
{
    TTCP& server = add(TTCP::kServer, 0, 3);
    TTCP& other = add(TTCP::kServer, 0, 4);
    set(server, 7.0);
    set(other, 1.0);
    start();
    for (int i = 0; i < 3; ++i)
        step();  // sends to nobody; the value is now the last one sent
    // The 7.0 no longer counts as a change, so the client can get it only through its own request.
    TTCP& client = add(TTCP::kClient, listeningPort(), 3);
    set(client, 0.0);
    start();
    // The request went out with the first step after the connection.
    ASSERT_TRUE(stepUntil([&] { return rx(client) == 7.0; }));

    // While a peer's request for a channel no component serves is pending,
    // the changes of the other channels wait; the answer to a request lets
    // them go, after it.
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, quint16(listeningPort()));
    ASSERT_TRUE(waitUntil([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    const auto ask = TTcpPacket{0.0L, TTcpPacket::kRequest, 99}.Encode();
    peer.write(ask.data(), kTcpPacketSize);
    // Waits without stepping, so the request is known to be pending before the values change.
    ASSERT_TRUE(waitUntil([&] { return lists().Servers().front()->RequestedChannel == 99; }));
    set(other, 2.0);
    set(server, 8.0);
    for (int i = 0; i < 3; ++i)
        step();
    // Replaces the pending 99 by hand. The next step answers channel 3 and then lets the held
    // change of channel 4 go.
    lists().Servers().front()->RequestedChannel = 3;  // now someone asks for channel 3
    step();
    ASSERT_TRUE(waitUntil([&] { return peer.bytesAvailable() >= 2 * kTcpPacketSize; }));
    const QByteArray got = peer.readAll();
    // Exactly two packets, 32 bytes: had one of the three steps before sent a change, there would
    // be more.
    ASSERT_EQ(got.size(), 2 * kTcpPacketSize);
    const TTcpPacket first = TTcpPacket::Decode(got.constData());
    const TTcpPacket second = TTcpPacket::Decode(got.constData() + kTcpPacketSize);
    EXPECT_EQ(first.Channel, 3);
    EXPECT_EQ(first.Value, 8.0L);
    EXPECT_EQ(second.Channel, 4);
    EXPECT_EQ(second.Value, 2.0L);
}

TEST_F(TcpRun, WithEnLowNothingIsSentAlsoAfterAReconnection)
{
    // A peer in place of a server, which counts the packets of each channel.
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    std::map<int, int> packets;
    QTcpSocket* link = nullptr;
    QByteArray pending;
    QObject::connect(&peer, &QTcpServer::newConnection, [&] {
        link = peer.nextPendingConnection();
        // The socket is captured by value because the variable is overwritten when the client
        // connects again, while this handler has to keep reading its own socket.
        QObject::connect(link, &QTcpSocket::readyRead, [&, socket = link] {
            pending += socket->readAll();
            // Takes whole packets only; a rest of less than 16 bytes waits for the next arrival.
            while (pending.size() >= kTcpPacketSize) {
                ++packets[TTcpPacket::Decode(pending.constData()).Channel];
                pending.remove(0, kTcpPacketSize);
            }
        });
    });
    const int port = peer.serverPort();
    TTCP& quiet = add(TTCP::kClient, port, 1);
    TTCP& marker = add(TTCP::kClient, port, 2);
    set(quiet, 3.0, false);
    set(marker, 1.0);
    start();
    // Both share the connection, so the marker's packets come after
    // anything the quiet one sent before.
    ASSERT_TRUE(stepUntil([&] { return packets[2] == 2; })) << "value and request";
    set(quiet, 4.0, false);
    set(marker, 2.0);
    // Just one packet more, the new value: the request is made once per connection and not with
    // each change.
    ASSERT_TRUE(stepUntil([&] { return packets[2] == 3; }));
    EXPECT_EQ(packets[1], 0);

    // The peer drops the line: CN goes low; one reconnection in the next
    // clock minute, none before it.
    link->disconnectFromHost();
    ASSERT_TRUE(stepUntil([&] { return cn(quiet) == 0.0; }));
    TQXClient* client = lists().Clients().front();
    const int attempts = client->ConnectAttempts;
    // Five times 5 s reaches 00:00:25, still in the minute of the start, so no attempt is due. The
    // 60 s after the loop lead to 00:01:25.
    for (int i = 0; i < 5; ++i) {
        clock.advanceSeconds(5);
        step();
    }
    EXPECT_EQ(client->ConnectAttempts, attempts);
    clock.advanceSeconds(60);
    // The count goes from 3 to 5 because a new connection brings the value and the request again,
    // although the value has not changed.
    ASSERT_TRUE(stepUntil([&] { return cn(quiet) == 5.0 && packets[2] == 5; }));
    EXPECT_EQ(client->ConnectAttempts, attempts + 1) << "the two components make one attempt together";
    EXPECT_EQ(packets[1], 0);
}

TEST_F(TcpRun, AServerWithoutPeersShowsCn0AndKeepsItsLastValues)
{
    TTCP& server = add(TTCP::kServer, 0, 5);
    start();
    EXPECT_EQ(cn(server), 0.0) << "before any peer";
    step();
    EXPECT_EQ(cn(server), 0.0);
    TTCP& client = add(TTCP::kClient, listeningPort(), 5);
    set(client, 2.5);
    start();
    ASSERT_TRUE(stepUntil([&] { return rx(server) == 2.5 && cn(server) == 5.0; }));
    // This was the only block on the connection, so stopping it ends the connection and the server
    // is left without a peer.
    client.SimStop();
    ASSERT_TRUE(stepUntil([&] { return cn(server) == 0.0; }));
    EXPECT_EQ(rx(server), 2.5);
}

TEST_F(TcpRun, AServerWhosePortIsTakenSaysSoOnceARunNamingItsBlocks)
{
    RecordingMessages messages;
    // The message is compared with its German text, so the language is fixed for this test.
    const ScopedLanguage german(0);
    QTcpServer other;
    // Listens on every address of the computer, so the port is taken for the block's server as
    // well.
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    const int port = other.serverPort();
    TTCP& boiler = add(TTCP::kServer, port, 1);
    boiler.Name = QStringLiteral("Kessel");
    add(TTCP::kServer, port, 2).Name = QStringLiteral("Pumpe");
    // A server without a peer yet stays silent.
    add(TTCP::kServer, freePort(), 3);
    // The second round shows that the message is held back within one run only and comes again in
    // the next.
    for (int run = 0; run < 2; ++run) {
        start();
        step();
        // Gives a message that goes through the event loop the chance to arrive before the entries
        // are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.entries().size(), 1u) << "run " << run;
        const QString text = messages.entries()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("Kessel, Pumpe"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Port %1 ist schon belegt").arg(port))) << text.toStdString();
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
        // A server that could not listen looks like one without peers on the pins; only the
        // message tells them apart.
        EXPECT_EQ(cn(boiler), 0.0);
        // Switching on again and stepping on say nothing more.
        service.RunStarting();
        step();
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.entries().size(), 1u);
        stop();
        messages.clear();
    }
}

TEST_F(TcpRun, AfterTheStopNoServerListensAndTheListsAreEmpty)
{
    add(TTCP::kServer, 0, 0);
    start();
    const int port = listeningPort();
    TTCP& client = add(TTCP::kClient, port, 0);
    start();
    ASSERT_TRUE(stepUntil([&] { return cn(client) == 5.0; }));
    // A guarded pointer turns null when the object is deleted, which tells leaving the list from
    // being freed.
    QPointer<TQXServer> server = lists().Servers().front();
    stop();
    EXPECT_TRUE(lists().Servers().empty());
    EXPECT_TRUE(lists().Clients().empty());
    EXPECT_FALSE(server.isNull()) << "freed through the event loop";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(server.isNull());

    // The listener has to be closed at once and not only when a program ends, since the next run
    // may want the same port.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(waitUntil([&] { return probe.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(probe.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST_F(TcpRun, AClientOfAnAbsentServerNeverStallsAStep)
{
    TTCP& client = add(TTCP::kClient, freePort(), 0);
    set(client, 1.0);
    start();
    TQXClient* c = lists().Clients().front();
    // The attempt goes on in the event loop, so neither the start nor a step waits for the other
    // computer.
    EXPECT_TRUE(c->IsConnecting()) << "the start only begins the attempt";
    step();
    EXPECT_EQ(cn(client), 0.0);
    ASSERT_TRUE(waitUntil([&] { return !c->IsConnecting(); })) << "refused";
    // Twenty times 2.5 s is 50 s, so the clock stays below one minute. The 10 s after the loop
    // make it exactly 60 s, which is the next minute and makes an attempt due.
    for (int i = 0; i < 20; ++i) {
        clock.advanceSeconds(2.5);  // within the start's minute
        step();
    }
    EXPECT_EQ(c->ConnectAttempts, 1);
    clock.advanceSeconds(10);
    step();
    EXPECT_EQ(c->ConnectAttempts, 2);
    EXPECT_TRUE(c->IsConnecting());
    // No event has run since the attempt began, so it is still open and this step has to leave it
    // alone.
    step();
    EXPECT_EQ(c->ConnectAttempts, 2) << "no second attempt while one is under way";
    EXPECT_EQ(cn(client), 0.0);
}

// Enough packets to fill the system's buffers towards a peer that never
// reads many times over.
constexpr int kFloodPackets = 200000;

TEST_F(TcpRun, APeerThatTakesNoDataLosesItsConnectionAndTheOthersGetEveryPacket)
{
    RecordingMessages messages;
    TTCP& server = add(TTCP::kServer, 0, 6);
    start();
    TQXServer& s = *lists().Servers().front();
    NeverReadingPeer stalled(listeningPort());
    ASSERT_TRUE(stalled.Ok());
    QTcpSocket reader;
    reader.connectToHost(QHostAddress::LocalHost, quint16(listeningPort()));
    // Both connections have to be accepted before the flood begins, otherwise the reader would
    // miss the first packets and the check of the order would fail.
    ASSERT_TRUE(waitUntil([&] { return s.ConnectionCount() == 2; }));
    qint64 got = 0;
    bool inOrder = true;
    TTcpPacketReader packets;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] {
        packets.Feed(reader.readAll(), [&](const TTcpPacket& p) {
            // The values sent are 1, 2, 3 and so on, so the packet after the first got ones has to
            // carry got + 1. A lost, doubled or swapped packet makes this false for good.
            inOrder = inOrder && p.Channel == 6 && p.Value == Extended(got + 1);
            ++got;
        });
    });
    // Until the silent peer is gone, then 10,000 packets more.
    qint64 mostQueued = 0;
    int sent = 0;
    // The bound moves once. If the silent peer is dropped at packet n, the end becomes n + 10000,
    // and the comparison with the starting bound keeps it from moving again.
    for (int end = kFloodPackets; sent < end;) {
        set(server, Extended(++sent));
        step();
        mostQueued = std::max(mostQueued, s.QueuedBytes());
        // Without events the reader could not empty its socket and would look stalled too. At most
        // 16 packets, 256 bytes for each peer, are sent between two rounds.
        if (sent % 16 == 0)
            QCoreApplication::processEvents();
        if (s.ConnectionCount() == 1 && end == kFloodPackets)
            end = sent + 10000;
    }
    EXPECT_LT(sent, kFloodPackets) << "the silent peer was let go";
    // The limit is checked against the highest value seen after each step, so a queue that went
    // over it for a while would be noticed.
    EXPECT_LE(mostQueued, kTcpMaxQueuedBytes);
    EXPECT_EQ(s.ConnectionCount(), 1) << "the peer that reads stays";
    // The last packets are still under way when the loop ends, so their arrival is awaited before
    // the order is judged.
    ASSERT_TRUE(waitUntil([&] { return got == sent; })) << got;
    EXPECT_TRUE(inOrder);
    step();
    EXPECT_EQ(cn(server), 5.0);
    ASSERT_EQ(messages.entries().size(), 1u) << "said once";
    // The message names the side and the port, so the user can tell which connection was given up.
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("Server, Port %1").arg(s.Port())));
}

TEST_F(TcpRun, AServerThatTakesNoDataLosesTheClientsConnection)
{
    RecordingMessages messages;
    // Port 0 makes the peer listen. The system completes the handshake by itself, so the client
    // counts as connected although nobody accepts or reads.
    NeverReadingPeer stalled(0);
    ASSERT_TRUE(stalled.Ok());
    TTCP& client = add(TTCP::kClient, stalled.Port(), 2);
    start();
    TQXClient& c = *lists().Clients().front();
    ASSERT_TRUE(waitUntil([&] { return c.IsOpen(); }));
    set(client, 1.0);
    step();  // the value and the request
    qint64 mostQueued = 0;
    int sent = 0;
    // The packet limit ends the loop should the connection never be given up; the check of IsOpen
    // below then fails instead of the test hanging.
    while (c.IsOpen() && sent < kFloodPackets) {
        set(client, Extended(++sent % 2));
        step();
        mostQueued = std::max(mostQueued, c.QueuedBytes());
    }
    EXPECT_LE(mostQueued, kTcpMaxQueuedBytes);
    EXPECT_FALSE(c.IsOpen());
    // The pin follows the lost connection with the next step.
    step();
    EXPECT_EQ(cn(client), 0.0);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("Client, 127.0.0.1:%1").arg(stalled.Port())));
}

TEST_F(TcpRun, AClientWithoutAConnectionRetriesWhenTheMinuteChangesByTheMonotonicClock)
{
    // The run starts at 00:00:20; the server is absent.
    clock.advanceSeconds(20);
    // A port nobody listens on: each attempt is refused quickly, so it is over before the next
    // case begins.
    TTCP& client = add(TTCP::kClient, freePort(), 0);
    start();
    TQXClient* c = lists().Clients().front();
    ASSERT_TRUE(waitUntil([&] { return !c->IsConnecting(); })) << "refused";
    struct Case {
        double Advance;      // seconds of the monotonic clock
        std::int64_t Shift;  // the wall clock set forward (ms)
        int Attempts;
    };
    // The clock starts at 20 s. The first advance gives 59.999 s and the third completes the
    // minute. The wall clock was set 30 s forward in between, so from then on it shows the next
    // minute after 30 s more, which the fourth case misses by a millisecond and the fifth reaches.
    const Case cases[] = {
        {39.999, 0, 1},  // 00:00:59.999
        {0.0, 30000, 1},  // the user's clock jumps into the next minute: not due
        {0.001, 0, 2},  // 40 s after the start: the minute changed (00:01:30 now)
        {29.999, 0, 2},
        {0.001, 0, 3},  // 00:02:00
    };
    for (const Case& k : cases) {
        // The two clocks are moved separately: the first call lets time pass, the second only
        // changes what the wall clock shows.
        clock.advanceSeconds(k.Advance);
        clock.shiftWallClock(k.Shift);
        step();
        EXPECT_EQ(c->ConnectAttempts, k.Attempts) << k.Advance << " " << k.Shift;
        // An attempt still under way would hold back the next one, so the refusal is awaited
        // before the count is tested again.
        ASSERT_TRUE(waitUntil([&] { return !c->IsConnecting(); }));
        step();
        EXPECT_EQ(c->ConnectAttempts, k.Attempts) << "once per due time";
    }
    EXPECT_EQ(cn(client), 0.0);
}

TEST_F(TcpRun, ServersListenOnlyWhileTheListsAreActive)
{
    TTCP& server = add(TTCP::kServer, 0, 0);
    // Started directly and not through start(), which would switch the lists on as well and hide
    // the state in between.
    server.SimStart();
    TQXServer& s = *lists().Servers().front();
    EXPECT_FALSE(s.IsListening()) << "not before every component started";
    service.RunStarting();
    EXPECT_TRUE(s.IsListening());
    // A server made while the lists are active listens at once.
    EXPECT_TRUE(lists().GetServer(freePort()).IsListening());
}

// Settings changed in a run set a block up again (SimStop and SimStart while
// the run goes on): a server block that keeps its port keeps its listener
// and its peers; one that moves to another port listens there, and its old
// port closes with its peers, unless another block still serves on it.
TEST_F(TcpRun, AServerBlockSetUpAgainInARunClosesWhatItOpenedForItsOldPort)
{
    const auto setUpAgain = [](TTCP& block, int port) {
        // Has to live across both calls below: it marks the stop and the start as one change
        // within the run.
        const TIOBauteil::ResumeScope resuming;
        // The port is changed before the stop, so when the block stops, its Port already names the
        // new place and not the server it used until then.
        block.Port = port;
        block.SimStop();
        block.SimStart();
    };
    // Whether something listens on the port.
    const auto listened = [](int port) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        // Either state ends the attempt: connected when someone listens, unconnected when refused.
        // Right after connectToHost the socket is in neither, so the wait does not end too early.
        waitUntil([&] {
            return probe.state() == QAbstractSocket::ConnectedState ||
                   probe.state() == QAbstractSocket::UnconnectedState;
        });
        return probe.state() == QAbstractSocket::ConnectedState;
    };
    const int oldPort = freePort();
    TTCP& server = add(TTCP::kServer, oldPort, 1);
    TTCP& client = add(TTCP::kClient, oldPort, 1);
    set(client, 2.5);
    start();
    ASSERT_TRUE(stepUntil([&] { return cn(server) == 5.0 && rx(server) == 2.5; }));

    // Another setting, the same port: nothing is closed.
    server.Channel = 3;
    setUpAgain(server, oldPort);
    step();
    // Still connected after the first step, with no time to connect again: the peer was kept and
    // not replaced.
    EXPECT_EQ(cn(server), 5.0);
    EXPECT_EQ(lists().Servers().size(), 1u);

    // Another port: the old one closes, its peer with it.
    const int newPort = freePort();
    setUpAgain(server, newPort);
    ASSERT_TRUE(stepUntil([&] { return cn(client) == 0.0; }));
    EXPECT_FALSE(listened(oldPort));
    ASSERT_EQ(lists().Servers().size(), 1u);
    EXPECT_EQ(lists().Servers().front()->ListeningPort(), newPort);
    // The new listener starts without peers, and the client block still points to the old port.
    EXPECT_EQ(cn(server), 0.0);

    // Two blocks on one port: the one that moves leaves it open for the
    // other.
    TTCP& other = add(TTCP::kServer, newPort, 2);
    start();
    const int third = freePort();
    // Now each block has a server of its own, the moved one on the third port and the other on the
    // port both had.
    setUpAgain(server, third);
    EXPECT_TRUE(listened(newPort)) << "still served by the other block";
    EXPECT_EQ(lists().Servers().size(), 2u);
    // The last block leaves the port, so this time it closes, and both share one server again.
    setUpAgain(other, third);
    EXPECT_FALSE(listened(newPort));
    ASSERT_EQ(lists().Servers().size(), 1u);
    EXPECT_EQ(lists().Servers().front()->ListeningPort(), third);
}

TEST(TcpService, TheHardwareServicesMakeTheListsAtStartAndSwitchThemWithTheRun)
{
    // The lists that answer while no service is started. They serve as the mark for "not made yet"
    // here and for "gone again" at the end.
    TTcpLists* process = &TcpLists();
    {
        TServiceList services;
        AddHardwareServices(services);
        EXPECT_EQ(&TcpLists(), process) << "made at the start, not before";
        services.StartAll();
        TTcpLists& lists = TcpLists();
        ASSERT_NE(&lists, process);
        // Made through the lists without any block, so the test sees the effect of the service
        // calls alone. The reference must not be used after the run has stopped, when the lists
        // let the server go.
        TQXServer& server = lists.GetServer(0);
        lists.GetClient(30000, QStringLiteral("127.0.0.1"));
        EXPECT_FALSE(server.IsListening());
        services.RunStarting();
        EXPECT_TRUE(server.IsListening());
        services.RunStopped();
        EXPECT_FALSE(lists.Active());
        EXPECT_TRUE(lists.Servers().empty());
        EXPECT_TRUE(lists.Clients().empty());
        services.StopAll();
        EXPECT_EQ(&TcpLists(), process);
    }
    // The server and the client were only marked for deletion, and no event loop runs here to
    // finish it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ------------------------------------------------------------ settings

TEST(TcpSettings, RowsOutsideAndDuringARun)
{
    const auto saved = Language;
    Language = 1;
    for (const bool running : {false, true}) {
        TTCP tcp;
        // During a run the rows that change the pins, Type and Signal, are left out.
        tcp.Running = running;
        TDefault_Dlg dialog;
        tcp.Dialog = &dialog;
        tcp.getKonfigData();
        QStringList captions;
        for (const auto& row : dialog.PropScrollbox.Rows())
            captions << row->Caption;
        // Cuts off the rows in front of the block's own ones. The first own row differs: during a
        // run Type is missing and Port comes first.
        const QStringList own = captions.mid(captions.indexOf(running ? QStringLiteral("Port [TCP]")
                                                                      : QStringLiteral("Type")));
        EXPECT_EQ(own, running ? QStringList({"Port [TCP]", "Host", "Transfer", "Channel"})
                               : QStringList({"Type", "Port [TCP]", "Host", "Transfer", "Channel", "Signal"}))
            << running;
        // The dialog is declared after the block and so destroyed before it; the pointer is
        // cleared so that it does not outlive its target.
        tcp.Dialog = nullptr;
        dialog.Finish(mrCancel);
    }
    Language = saved;
}

TEST(TcpSettings, TypeAndSignalTakeEffectAtOnceOkTakesTheRest)
{
    const auto saved = Language;
    Language = 0;
    TTCP tcp;
    TDefault_Dlg dialog;
    tcp.Dialog = &dialog;
    tcp.getKonfigData();
    TPropScrollbox& rows = dialog.PropScrollbox;
    TProp* host = rows.FindRow(QStringLiteral("Host"));
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->Enabled);
    TProp* type = nullptr;
    TProp* signal = nullptr;
    // The two rows are found by their shape because their captions change with the language: one
    // holds the entries Client and Server, the other is the remaining drop-down with two entries.
    for (const auto& row : rows.Rows()) {
        if (row->Items == QStringList({"Client", "Server"}))
            type = row.get();
        if (row->Items.size() == 2 && row.get() != type && row->Kind == PropKind::Combo)
            signal = row.get();
    }
    ASSERT_NE(type, nullptr);
    ASSERT_NE(signal, nullptr);
    type->Change(TTCP::kServer);
    EXPECT_EQ(tcp.Type, TTCP::kServer);
    // A server has no host to connect to, so the row is switched off as soon as the type changes.
    EXPECT_FALSE(host->Enabled);
    signal->Change(TTCP::kDigital);
    // Sixteen lines and one enable or connection pin on each side: 2 x 17 = 34. The pins change
    // while the dialog is still open.
    EXPECT_EQ(tcp.PinCount(), 34);
    EXPECT_EQ(tcp.GetOutputPinName(16), QStringLiteral("EN"));
    EXPECT_EQ(tcp.GetInputPinName(0), QStringLiteral("RX0"));

    rows.FindRow(QStringLiteral("Port [TCP]"))->Change(QStringLiteral("4711"));
    rows.FindRow(QStringLiteral("Kanal"))->Change(12);
    dialog.Finish(mrOk);
    tcp.setKonfigData();
    EXPECT_EQ(tcp.Port, 4711);
    EXPECT_EQ(tcp.Channel, 12);
    EXPECT_EQ(tcp.Signal, TTCP::kDigital);

    // Cancel brings back what the drop-downs changed.
    tcp.getKonfigData();
    for (const auto& row : rows.Rows())
        if (row->Items == QStringList({"Client", "Server"}))
            row->Change(TTCP::kClient);
    rows.FindRow(QStringLiteral("Port [TCP]"))->Change(QStringLiteral("x1"));
    dialog.Finish(mrCancel);
    // Brings Type back to Server, which the drop-down had changed at once. The "x1" was only
    // pending in its row and never reached Port.
    tcp.RestoreConfig();
    tcp.Dialog = nullptr;
    EXPECT_EQ(tcp.PinCount(), 34);
    EXPECT_EQ(tcp.Type, TTCP::kServer);
    EXPECT_EQ(tcp.Port, 4711);
    Language = saved;
}

TEST(TcpSettings, OkTakesOnlyAPortNumberAndKeepsTheDialogOpenOtherwise)
{
    struct Case {
        std::uint8_t language;
        const char* entered;
        const char* message;  // none: taken
        int port;
    };
    // Blanks around the number are accepted. "3O000" has a letter O in it and is refused as no
    // number, while 99999, 0 and -80 are numbers outside the range and get the other message.
    const Case cases[] = {
        {0, "4711", nullptr, 4711},
        {0, " 65535 ", nullptr, 65535},
        {0, "1", nullptr, 1},
        {0, "abc", "'abc' ist kein gültiger ganzzahliger Wert.", 30001},
        {1, "3O000", "'3O000' is not a valid integer value.", 30001},
        {2, "", "'' n'est pas une valeur entière valide.", 30001},
        {0, "99999", "Der TCP-Port muss zwischen 1 und 65535 liegen.", 30001},
        {1, "0", "The TCP port must lie between 1 and 65535.", 30001},
        {2, "-80", "Le port TCP doit être compris entre 1 et 65535.", 30001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        ScopedLanguage language(c.language);
        RecordingMessages messages;
        ScriptedPresenter presenter;
        TTCP tcp;
        std::unique_ptr<TDefault_Dlg> dialog = tcp.CreateDialog();
        tcp.Dialog = dialog.get();
        tcp.getKonfigData();
        std::vector<QString> shown;
        // Called each time the dialog is shown. The first call types the case's text; a second one
        // happens only after a refusal and enters 30001, which is why the refused cases end with
        // that port.
        presenter.edit = [&](TDefault_Dlg& d) {
            TProp* port = d.PropScrollbox.FindRow(QStringLiteral("Port [TCP]"));
            ASSERT_NE(port, nullptr);
            shown.push_back(port->Pending.toString());
            // Refused: typed again.
            port->Change(shown.size() == 1 ? QString::fromUtf8(c.entered) : QStringLiteral("30001"));
        };
        // Returns only when the port has been accepted, so the result is OK in the refused cases
        // too.
        ASSERT_EQ(tcp.Configure(), mrOk);
        tcp.setKonfigData();
        tcp.Dialog = nullptr;
        EXPECT_EQ(tcp.Port, c.port);
        if (!c.message) {
            EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("30000")});
            EXPECT_TRUE(messages.entries().empty());
            continue;
        }
        EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("30000"), QString::fromUtf8(c.entered)}))
            << "shown again with what was typed";
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST(TcpSettings, TheConnectionsFileCarriesHostAndPortAsTheAddress)
{
    TTCP client;
    client.Host = QStringLiteral("10.1.2.3");
    client.Port = 31000;
    TTCP server;
    server.Type = TTCP::kServer;
    server.Port = 31001;
    IniFile ini;
    client.SaveToIni(ini, QStringLiteral("1.TCP1"));
    server.SaveToIni(ini, QStringLiteral("1.TCP2"));
    // A TCP block has no base address to write; its address entry holds the host and port instead.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("1.TCP1"), QStringLiteral("Basisadresse")));
    EXPECT_EQ(ini.readString(QStringLiteral("1.TCP1"), QStringLiteral("ADDRESS")), QStringLiteral("10.1.2.3:31000"));
    EXPECT_EQ(ini.readString(QStringLiteral("1.TCP2"), QStringLiteral("ADDRESS")), QStringLiteral("31001"));

    struct Case {
        // Optional, because a missing key and an empty one differ: the first quietly leaves the
        // defaults, the second is reported.
        std::optional<std::string_view> address;  // none: no key
        const char* host;
        int port;
        bool said;
    };
    const Case cases[] = {
        {"10.0.0.5:4711", "10.0.0.5", 4711, false},
        {" rechner.local : 4712 ", "rechner.local", 4712, false},
        {"::1:4713", "::1", 4713, false},
        {"4714", "127.0.0.1", 4714, false},
        {std::nullopt, "127.0.0.1", 30000, false},
        {"10.0.0.5:99999", "127.0.0.1", 30000, true},
        {"10.0.0.5", "127.0.0.1", 30000, true},
        {":4715", "127.0.0.1", 30000, true},
        {"", "127.0.0.1", 30000, true},
        // A NUL byte of a damaged file spoils the port after it.
        {std::string_view("10.0.0.5:4716\0", 14), "127.0.0.1", 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address.value_or("(none)")));
        RecordingMessages messages;
        QByteArray text = "[1.TCP1]\r\nName=TCP\r\n";
        // Copied with its length, so the NUL byte in the last case reaches the file; a plain C
        // string would end in front of it and leave a valid port.
        if (c.address)
            text += "ADDRESS=" + QByteArray(c.address->data(), qsizetype(c.address->size())) + "\r\n";
        IniFile file;
        file.loadBytes(text);
        TTCP tcp;
        tcp.LoadFromIni(file, QStringLiteral("1.TCP1"));
        EXPECT_EQ(tcp.Host, QString::fromUtf8(c.host));
        EXPECT_EQ(tcp.Port, c.port);
        EXPECT_EQ(messages.entries().size(), c.said ? 1u : 0u);
    }
}

TEST(TcpSettings, TheRecordKeepsTheSettingsAfterTheInterface)
{
    TTCP tcp;
    tcp.Type = TTCP::kServer;
    tcp.Host = QStringLiteral("example.invalid");
    tcp.Port = 31000;
    tcp.Channel = 200;
    // Goes through the method and not the field, because the pins have to be rebuilt for the
    // record to hold the digital interface.
    tcp.SetSignalType(TTCP::kDigital);
    ByteStream first;
    {
        StreamWriter w(first);
        tcp.writeToStream(w);
    }
    TTCP back;
    // Writing left the position at the end of the stream, so it is set back before reading.
    first.setPosition(0);
    StreamReader r(first);
    back.readFromStream(r);
    EXPECT_EQ(back.Type, TTCP::kServer);
    EXPECT_EQ(back.Host, QStringLiteral("example.invalid"));
    EXPECT_EQ(back.Port, 31000);
    EXPECT_EQ(back.Channel, 200);
    EXPECT_EQ(back.Signal, TTCP::kDigital);
    EXPECT_EQ(back.PinCount(), 34);
    ByteStream second;
    {
        StreamWriter w(second);
        back.writeToStream(w);
    }
    // Writing what was read gives the same bytes, which also covers the parts of the record that
    // no check above names.
    EXPECT_EQ(second.data(), first.data());

    TTCP fresh;
    EXPECT_EQ(fresh.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fresh.Port, 30000);
    EXPECT_EQ(fresh.BaseAddress, 3389);
    // One value and one enable or connection pin on each side, the analog form a new block starts
    // with.
    EXPECT_EQ(fresh.PinCount(), 4);
    EXPECT_EQ(fresh.Out->Name, QStringLiteral("Tranmit"));
}

}  // namespace
