/*
 * Links a transmit and a receive port with a peer over TCP, as packets of a value, a kind and a
 * channel. TTCP takes a shared server (per port) or client (per host and port) from TcpLists() at
 * the start of a run and gives it up at the stop. Socket signals fill a Table with the last value
 * of each channel, and the simulation step only reads that table, so data arrives between steps,
 * in the event loop. Sending happens in the step, mostly on a change, and is bounded: a peer that
 * stops reading loses its connection instead of blocking the run.
 */
#include "hardware/framework/links/Tcp.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

static_assert(std::endian::native == std::endian::little, "the packet's value is the host's 80-bit layout");

// ------------------------------------------------------------ packets

std::array<char, kTcpPacketSize> TTcpPacket::Encode() const
{
    std::array<char, kTcpPacketSize> bytes{};
    // Only the 10 bytes that carry the value are copied; an Extended is usually larger in memory,
    // and its padding stays out of the packet.
    std::memcpy(bytes.data(), &Value, 10);
    bytes[10] = char(Kind);
    bytes[11] = char(Channel);
    return bytes;
}

// The caller must supply a whole packet; no length is checked here.
TTcpPacket TTcpPacket::Decode(const char* bytes)
{
    TTcpPacket p;
    Extended value = 0.0L;  // the padding beyond the 10 bytes stays 0
    std::memcpy(&value, bytes, 10);
    p.Value = value;
    p.Kind = std::uint8_t(bytes[10]);
    p.Channel = std::uint8_t(bytes[11]);
    return p;
}

// Rounds to the nearest whole number and keeps the low 16 bits in two's complement: 5.1 gives 5,
// -1 gives 0xFFFF, 65536 gives 0. NaN, infinities and values outside the signed 64-bit range give
// 0, because converting them to an integer would be undefined.
std::uint16_t TcpBits(double value)
{
    // 2^63 is the first value beyond the 64-bit range.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(value);
    // The limits are not symmetric: -2^63 itself still fits, 2^63 does not.
    if (rounded >= kLimit || rounded < -kLimit)
        return 0;
    return std::uint16_t(std::uint64_t(std::int64_t(rounded)) & 0xFFFFu);
}

// ------------------------------------------------------------ sending

namespace {

// Writes the packet unless the socket's unsent bytes would pass the bound;
// false then, and nothing is written.
bool writeBounded(QTcpSocket& socket, const TTcpPacket& packet)
{
    // Counts the packet about to be written as well, so a packet is queued whole or not at all and
    // the peer never loses its place in the stream.
    if (socket.bytesToWrite() + kTcpPacketSize > kTcpMaxQueuedBytes)
        return false;
    const auto bytes = packet.Encode();
    socket.write(bytes.data(), kTcpPacketSize);
    // Hands the bytes to the system now instead of at the next round of the event loop.
    socket.flush();
    return true;
}

// Says once per server or client that a peer took no data and lost its
// connection; shown from the event loop, never from inside the step.
void reportStalledPeer(bool& reported, const QString& peer)
{
    if (reported)
        return;
    // Set before the message is shown, so that a further stall meanwhile adds no second one.
    reported = true;
    const QString text = Lang3("TCP %1: Die Gegenstelle nimmt keine Daten ab. Die Verbindung wurde getrennt.",
                               "TCP %1: the peer takes no data. The connection was closed.",
                               "TCP %1 : le correspondant ne lit pas les données. La connexion a été fermée.")
                             .arg(peer);
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to queue to, so the message is shown
    // directly.
    if (!app) {
        showMessage(text, Msg::Icon::Warning);
        return;
    }
    // The text is captured by value because the server or client may be gone when the message
    // appears.
    QMetaObject::invokeMethod(app, [text] { showMessage(text, Msg::Icon::Warning); }, Qt::QueuedConnection);
}

}  // namespace

// ------------------------------------------------------------ server

TQXServer::TQXServer(int port) : m_port(port), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TQXServer::accept);
}

TQXServer::~TQXServer() = default;

// With port 0 the system picks a free port, and this gives the one it picked; 0 here means not
// listening.
int TQXServer::ListeningPort() const
{
    return m_server->isListening() ? int(m_server->serverPort()) : 0;
}

bool TQXServer::IsListening() const
{
    return m_server->isListening();
}

void TQXServer::SetActive(bool on)
{
    if (on) {
        // Switching on twice does nothing the second time, and connections already open are kept.
        if (!m_server->isListening() && !m_server->listen(QHostAddress::Any, quint16(m_port)))
            reportNotListening();
        return;
    }
    m_server->close();
    for (const Connection& c : m_connections) {
        // Comes before abort(), which emits disconnected at once: drop() would then erase from
        // m_connections while this loop walks it.
        c.Socket->disconnect(this);
        c.Socket->abort();
        c.Socket->deleteLater();
    }
    m_connections.clear();
}

// The names serve the messages only. A block that starts again on a kept server is not listed
// twice.
void TQXServer::AddBlock(const QString& name)
{
    if (!m_blocks.contains(name))
        m_blocks << name;
}

void TQXServer::reportNotListening()
{
    if (m_bindReported)
        return;
    m_bindReported = true;
    // Read now, since the socket error may have changed by the time the queued function runs.
    const bool inUse = m_server->serverError() == QAbstractSocket::AddressInUseError;
    // Shown from the event loop, never from inside the start of the run; the
    // blocks are those of the run by then.
    QMetaObject::invokeMethod(
        this,
        [this, inUse] {
            const QString blocks = m_blocks.join(QStringLiteral(", "));
            const QString text =
                inUse ? Lang3("TCP-Server %1: Port %2 ist schon belegt (von einem anderen Programm). Der Server "
                              "nimmt keine Verbindung an, CN bleibt 0.",
                              "TCP server %1: port %2 is in use (by another program). The server takes no "
                              "connection, CN stays 0.",
                              "Serveur TCP %1 : le port %2 est déjà occupé (par un autre programme). Le serveur "
                              "n'accepte aucune connexion, CN reste à 0.")
                      : Lang3("TCP-Server %1: Port %2 lässt sich nicht öffnen. Der Server nimmt keine "
                              "Verbindung an, CN bleibt 0.",
                              "TCP server %1: port %2 cannot be opened. The server takes no connection, CN "
                              "stays 0.",
                              "Serveur TCP %1 : le port %2 ne peut pas être ouvert. Le serveur n'accepte aucune "
                              "connexion, CN reste à 0.");
            showMessage(text.arg(blocks).arg(m_port), Msg::Icon::Warning);
        },
        Qt::QueuedConnection);
}

void TQXServer::accept()
{
    // Takes all waiting connections, as more than one may be pending when the signal is handled.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections.size() >= size_t(kTcpMaxConnections)) {
            socket->abort();
            // Can be deleted at once: none of its signals has been connected yet.
            delete socket;
            reportRefused();
            continue;
        }
        socket->setParent(this);
        // A reader for each connection keeps the bytes of different peers apart.
        m_connections.push_back({socket, std::make_unique<TTcpPacketReader>()});
        // Both connections name this server as receiver, which is what lets disconnect(this)
        // remove them together before an abort.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    }
}

void TQXServer::reportRefused()
{
    if (m_refusalReported)
        return;
    m_refusalReported = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            showMessage(Lang3("TCP-Server %1, Port %2: Es sind schon %3 Verbindungen offen. Weitere Verbindungen "
                              "werden sofort wieder getrennt.",
                              "TCP server %1, port %2: %3 connections are open already. Further connections are "
                              "closed at once.",
                              "Serveur TCP %1, port %2 : %3 connexions sont déjà ouvertes. Les connexions "
                              "suivantes sont fermées aussitôt.")
                            .arg(m_blocks.join(QStringLiteral(", ")))
                            .arg(m_port)
                            .arg(kTcpMaxConnections),
                        Msg::Icon::Warning);
        },
        Qt::QueuedConnection);
}

// All connections write to the same Table, so the last packet for a channel wins, whichever peer
// sent it. RequestedChannel likewise holds just the latest request, until serverCycle answers it.
void TQXServer::read(QTcpSocket* socket)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [socket](const Connection& c) { return c.Socket == socket; });
    if (it == m_connections.end())
        return;
    it->Reader->Feed(socket->readAll(), [this](const TTcpPacket& p) {
        if (p.Kind == TTcpPacket::kValue)
            Table[p.Channel] = double(p.Value);
        else if (p.Kind == TTcpPacket::kRequest)
            RequestedChannel = p.Channel;
    });
}

// Runs inside the socket's own signal, so the socket is freed by deleteLater() and not deleted on
// the spot.
void TQXServer::drop(QTcpSocket* socket)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [socket](const Connection& c) { return c.Socket == socket; });
    if (it == m_connections.end())
        return;
    m_connections.erase(it);
    socket->disconnect(this);
    socket->deleteLater();
}

// Goes to every connection, whichever peer asked. A connection over the queue bound is closed and
// removed during the same pass, and the others still get the packet.
void TQXServer::Send(const TTcpPacket& packet)
{
    std::erase_if(m_connections, [this, &packet](const Connection& c) {
        if (writeBounded(*c.Socket, packet))
            return false;
        reportStalledPeer(m_stallReported, QStringLiteral("Server, Port %1").arg(m_port));
        // Keeps the abort() below from calling drop(), which would erase from the vector being
        // walked.
        c.Socket->disconnect(this);
        c.Socket->abort();
        c.Socket->deleteLater();
        return true;
    });
}

qint64 TQXServer::QueuedBytes() const
{
    // The fullest single queue, not the sum, because the bound applies to each connection.
    qint64 most = 0;
    for (const Connection& c : m_connections)
        most = std::max(most, c.Socket->bytesToWrite());
    return most;
}

// ------------------------------------------------------------ client

TQXClient::TQXClient(const QString& host, int port) : m_host(host), m_port(port), m_socket(new QTcpSocket(this))
{
    m_giveUp.setSingleShot(true);
    m_giveUp.setInterval(kTcpConnectTimeoutMs);
    // Ends a name lookup or connection attempt that takes too long; back in the unconnected state,
    // the socket accepts the next Connect().
    connect(&m_giveUp, &QTimer::timeout, this, [this] {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            m_socket->abort();
    });
    connect(m_socket, &QTcpSocket::connected, &m_giveUp, &QTimer::stop);
    connect(m_socket, &QTcpSocket::readyRead, this, &TQXClient::read);
}

TQXClient::~TQXClient()
{
    // Detached first, so that the abort cannot call back into a client under destruction.
    m_socket->disconnect(this);
    m_socket->abort();
}

bool TQXClient::IsOpen() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool TQXClient::IsConnecting() const
{
    const auto s = m_socket->state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

void TQXClient::Connect()
{
    // An attempt under way or an open connection is left alone, so a repeated call neither
    // restarts it nor counts.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    ++ConnectAttempts;
    // The clamp keeps a port outside the range from wrapping in the 16-bit type: 65536 would
    // become 0.
    m_socket->connectToHost(m_host, quint16(std::clamp(m_port, 0, 65535)));
    m_giveUp.start();
}

void TQXClient::Disconnect()
{
    m_giveUp.stop();
    m_socket->abort();
}

// Without a connection the packet is dropped, not kept for later. When the queue bound is reached
// the connection closes, and clientCycle sees it as lost and retries when due.
void TQXClient::Send(const TTcpPacket& packet)
{
    if (!IsOpen())
        return;
    if (writeBounded(*m_socket, packet))
        return;
    reportStalledPeer(m_stallReported, QStringLiteral("Client, %1:%2").arg(m_host).arg(m_port));
    Disconnect();
}

qint64 TQXClient::QueuedBytes() const
{
    return m_socket->bytesToWrite();
}

void TQXClient::read()
{
    m_reader.Feed(m_socket->readAll(), [this](const TTcpPacket& p) {
        // Requests are ignored: only a server answers them.
        if (p.Kind == TTcpPacket::kValue)
            Table[p.Channel] = double(p.Value);
    });
}

// ------------------------------------------------------------ lists

namespace {
TTcpLists*& installedLists()
{
    static TTcpLists* lists = nullptr;
    return lists;
}
}

TTcpLists::TTcpLists() = default;

TTcpLists::~TTcpLists()
{
    // Clear() only schedules the deletion, and the event loop may not run again, so what is left
    // is deleted here. The QPointer is null for objects already gone.
    Clear();
    for (const QPointer<QObject>& o : m_dying)
        delete o.data();
    // Otherwise TcpLists() would go on returning a destroyed object.
    if (installedLists() == this)
        installedLists() = nullptr;
}

// One server per port, shared by the blocks that name it, since a port can be listened on only
// once. A new one starts listening right away when the lists are active. This call takes no hold;
// HoldServer does.
TQXServer& TTcpLists::GetServer(int port)
{
    for (TQXServer* s : m_servers)
        if (s->Port() == port)
            return *s;
    m_servers.push_back(new TQXServer(port));
    if (m_active)
        m_servers.back()->SetActive(true);
    return *m_servers.back();
}

// Host texts are compared exactly, so "PC1" and "pc1" give two clients. A new client is not
// connected yet.
TQXClient& TTcpLists::GetClient(int port, const QString& host)
{
    for (TQXClient* c : m_clients)
        if (c->Port() == port && c->Host() == host)
            return *c;
    m_clients.push_back(new TQXClient(host, port));
    return *m_clients.back();
}

// Each call needs one ReleaseServer, or the port stays open after the last block has stopped.
TQXServer& TTcpLists::HoldServer(int port)
{
    TQXServer& server = GetServer(port);
    ++server.Holders;
    return server;
}

void TTcpLists::ReleaseServer(TQXServer& server)
{
    if (--server.Holders > 0)
        return;
    const auto it = std::find(m_servers.begin(), m_servers.end(), &server);
    if (it == m_servers.end())
        return;
    // Out of the list before it is closed, so that a later GetServer for this port makes a new
    // server and does not find the dying one.
    m_servers.erase(it);
    // Frees the port now; the object itself lives until the event loop deletes it.
    server.SetActive(false);
    // Forgets the servers and clients deleted meanwhile, which keeps m_dying from growing with
    // each run.
    std::erase_if(m_dying, [](const QPointer<QObject>& o) { return o.isNull(); });
    m_dying.emplace_back(&server);
    server.deleteLater();
}

void TTcpLists::SetActive(bool on)
{
    // Remembered for servers made later, which GetServer then starts itself.
    m_active = on;
    for (TQXServer* s : m_servers)
        s->SetActive(on);
}

// Closes sockets at once but leaves the objects to the event loop, as the call may come from one
// of their signals. References obtained earlier must not be used afterwards.
void TTcpLists::Clear()
{
    std::erase_if(m_dying, [](const QPointer<QObject>& o) { return o.isNull(); });
    for (TQXServer* s : m_servers) {
        s->SetActive(false);
        m_dying.emplace_back(s);
        s->deleteLater();
    }
    for (TQXClient* c : m_clients) {
        c->Disconnect();
        m_dying.emplace_back(c);
        c->deleteLater();
    }
    m_servers.clear();
    m_clients.clear();
}

TTcpLists& TcpLists()
{
    if (installedLists())
        return *installedLists();
    // Made only when first needed with no other lists installed.
    static TTcpLists process;
    return process;
}

void InstallTcpLists(TTcpLists* lists)
{
    // Not owned: the installer keeps the lists alive, and nullptr brings back the process-wide
    // ones.
    installedLists() = lists;
}

// ------------------------------------------------------------ ports

namespace {
// Replaces all pins: digital gives 16, such as TX0 to TX15, analog a single TX. The callers append
// EN or CN afterwards, so that pin comes last and the signal pins start at index 0.
void addSignalPins(TIOPort& port, int signal, const QString& name, const QString& description)
{
    port.ClearPins();
    if (signal == TTCP::kDigital) {
        for (int bit = 0; bit < 16; ++bit)
            port.AddPin(description + QStringLiteral(" %1").arg(bit), name + QString::number(bit), 0.0L, 5.0L,
                        false);
    } else {
        port.AddPin(description, name, 0.0L, 5.0L, false);
    }
}
}

TTCPOutPort::TTCPOutPort()
{
    Name = QStringLiteral("Tranmit");
    SetSignal(TTCP::kAnalog);
}

void TTCPOutPort::SetSignal(int signal)
{
    addSignalPins(*this, signal, QStringLiteral("TX"), QStringLiteral("Transmit"));
    AddPin(QStringLiteral("Transmit Enable"), QStringLiteral("EN"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

Extended TTCPOutPort::Value() const
{
    // Two pins mean analog: the value and EN. Digital has 17.
    if (Pins.size() == 2)
        return Pins.front()->Value;
    // The added 0.1 disappears in the receiver's rounding: bits 5 travel as 5.1, and TcpBits gives
    // 5 again.
    return Extended(GetBits16()) + 0.1L;
}

TTCPInPort::TTCPInPort()
{
    Name = QStringLiteral("Receive");
    SetSignal(TTCP::kAnalog);
}

void TTCPInPort::SetSignal(int signal)
{
    addSignalPins(*this, signal, QStringLiteral("RX"), QStringLiteral("Receive"));
    AddPin(QStringLiteral("Connected"), QStringLiteral("CN"), 0.0L, 5.0L, false);
    SetIsInput(true);
}

// The digital flag must agree with the pins SetSignal made, since the digital branch indexes pins
// 0 to 15 directly. A value of 5.1 becomes 5, binary 101, so RX0 and RX2 go high and the others
// low.
void TTCPInPort::Receive(double value, bool digital)
{
    if (digital) {
        // RX0..RX15 only (CN follows them), all with one stamp.
        const std::uint16_t bits = TcpBits(value);
        const std::int64_t stamp = Clock::instance().performanceCounter();
        for (int bit = 0; bit < 16; ++bit) {
            TPin& pin = *Pins[size_t(bit)];
            // Written directly instead of through SetValue, so that all 16 bits carry the same
            // stamp.
            pin.Value = (bits >> bit) & 1u ? kHigh : kLow;
            pin.Stamp = stamp;
        }
    } else
        Pins.front()->SetValue(value);
}

// ------------------------------------------------------------ the interface

TTCP::TTCP()
{
    Name = QStringLiteral("TCP");
    HelpContext = 35990;
    BaseAddress = 3389;
    Out = &AddSubPort(std::make_unique<TTCPOutPort>());
    In = &AddSubPort(std::make_unique<TTCPInPort>());
    UpdateSubPorts();
    BuildPinList();
}

TTCP::~TTCP() = default;

void TTCP::SetSignalType(int signal)
{
    // An unchanged signal must not reach SetSignal, which would throw away the existing pins and
    // make new ones.
    if (signal == Signal)
        return;
    Signal = signal;
    Out->SetSignal(signal);
    In->SetSignal(signal);
    BuildPinList();
}

void TTCP::SimStart()
{
    if (Type == kClient) {
        m_client = &TcpLists().GetClient(Port, Host);
        reconnect();
    } else {
        // A run that goes on keeps the server of an unchanged port.
        if (!m_server)
            m_server = &TcpLists().HoldServer(Port);
        m_server->AddBlock(Name);
    }
    TIOInterface::SimStart();
}

void TTCP::reconnect()
{
    const Clock& clock = Clock::instance();
    const QTime time = clock.now().time();
    // Retries fall on the full minute: at 42.5 seconds past, 60000 - 42500 leaves 17500 ms,
    // converted to counter ticks in the next line.
    const std::int64_t msToNextMinute = 60000 - (time.second() * 1000 + time.msec());
    m_retryDue = clock.performanceCounter() + msToNextMinute * clock.performanceFrequency() / 1000;
    // Moves the last value by 5 so that an unchanged output counts as changed and is sent to the
    // new connection: 5 becomes 0, and 0 becomes 5.
    Out->LastSent += Out->LastSent >= 2.5L ? -5.0L : 5.0L;
    m_sendRequest = true;
    m_client = &TcpLists().GetClient(Port, Host);
    if (!m_client->IsOpen())
        m_client->Connect();
}

// A client is always disconnected while active, but stays in the lists for the next start. A
// server is kept, with its open connections, only when the run is about to resume and neither the
// type nor the port has changed; otherwise the hold is given back, and the last holder closes the
// port.
void TTCP::SimStop()
{
    if (Active && m_client)
        m_client->Disconnect();
    m_client = nullptr;
    const bool keep = TIOBauteil::SimResuming() && Type == kServer && m_server && m_server->Port() == Port;
    if (m_server && !keep)
        TcpLists().ReleaseServer(*m_server);
    if (!keep)
        m_server = nullptr;
    TIOInterface::SimStop();
}

void TTCP::MachEsJetzt()
{
    if (Type == kClient)
        clientCycle();
    else
        serverCycle();
}

// One step as client. While unconnected it lowers CN, retries when due and returns, so RX keeps
// the values last received. Once connected it sends on a change, and after each reconnect also
// sends the current value followed by a request for the server's.
void TTCP::clientCycle()
{
    TPin& connected = In->Connected();
    if (!m_client || !m_client->IsOpen()) {
        if (connected.Value != kLow)
            connected.SetValue(kLow);
        if (Clock::instance().performanceCounter() >= m_retryDue)
            reconnect();
        return;
    }
    if (connected.Value != kHigh)
        connected.SetValue(kHigh);
    if (Out->Enabled()) {
        const Extended v = Out->Value();
        const auto channel = std::uint8_t(Channel);
        if (v != Out->LastSent || m_sendRequest)
            m_client->Send({v, TTcpPacket::kValue, channel});
        // Stays pending while EN is low, so the request goes out in the first step with EN high.
        if (m_sendRequest) {
            m_client->Send({0.0L, TTcpPacket::kRequest, channel});
            // A plain pause after the request went out: nothing else runs
            // meanwhile, and the answer waits in the socket until the next
            // round of the event loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(kTcpRequestPauseMs));
            m_sendRequest = false;
        }
        Out->LastSent = v;
    }
    // Received values are taken whether or not EN is high. The mask keeps the index between 0 and
    // 255.
    In->Receive(m_client->Table[size_t(Channel & 0xFF)], Signal == kDigital);
}

// One step as server. RequestedChannel is shared by the blocks on this port, with -1 for no
// request. On channel 3, a pending 3 is answered even if the value is unchanged and resets it to
// -1; a pending 7 holds back a change here until the block on channel 7 has answered.
void TTCP::serverCycle()
{
    if (!m_server)
        return;
    TPin& connected = In->Connected();
    const Extended cn = m_server->ConnectionCount() > 0 ? kHigh : kLow;
    if (connected.Value != cn)
        connected.SetValue(cn);
    In->Receive(m_server->Table[size_t(Channel & 0xFF)], Signal == kDigital);
    // With EN low a request for this channel stays pending and is answered once EN is high again.
    if (!Out->Enabled())
        return;
    // While a peer's request for another channel is pending, a change
    // waits (the last value sent stays) until the request was answered.
    const Extended v = Out->Value();
    const bool requested = m_server->RequestedChannel == Channel;
    if ((v != Out->LastSent && m_server->RequestedChannel < 0) || requested) {
        if (requested)
            m_server->RequestedChannel = -1;
        // Reaches all connected clients, not just the one that asked; each stores it in its own
        // table.
        m_server->Send({v, TTcpPacket::kValue, std::uint8_t(Channel)});
        Out->LastSent = v;
    }
}

namespace {

constexpr int kLowestTcpPort = 1;
constexpr int kHighestTcpPort = 65535;

// The port a text names: a whole decimal number from 1 to 65535, blanks
// around it allowed.
std::optional<int> portOfText(const QString& text)
{
    // Not QString::toInt: it ends the number at a NUL, and "4711<NUL>" from
    // a damaged settings file would read as 4711.
    const std::optional<std::int32_t> port = WholeNumber(text);
    if (!port || *port < kLowestTcpPort || *port > kHighestTcpPort)
        return std::nullopt;
    return *port;
}

// Whether the text names a port; else the reason in a message. (The
// port row itself refuses a text that is no whole number.)
bool acceptPortText(const QString& text, const QString& caption)
{
    if (portOfText(text))
        return true;
    showMessage(Lang3("Der TCP-Port muss zwischen %1 und %2 liegen.", "The TCP port must lie between %1 and %2.",
                      "Le port TCP doit être compris entre %1 et %2.")
                    .arg(kLowestTcpPort)
                    .arg(kHighestTcpPort),
                Msg::Icon::Warning, Msg::OkOnly, caption);
    return false;
}

}  // namespace

// Type, port, channel and signal are edited through copies that setKonfigData takes back, while
// Host is bound to its row directly. Type and signal get rows only when neither Running nor
// RunTimeMode is set, because they change the link and the pins.
void TTCP::getKonfigData()
{
    TIOInterface::getKonfigData();
    TypeEdit = Type;
    PortText = QString::number(Port);
    ChannelEdit = Channel;
    SignalEdit = Signal;
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    const bool settable = !Running && !RunTimeMode;
    TProp* hostRow = nullptr;
    if (settable) {
        rows.AddComboRow(Translate(QStringLiteral("Typ")), TypeEdit,
                         {QStringLiteral("Client"), QStringLiteral("Server")}, 120);
        // Applied while the dialog is still open, so the host row follows the choice; a server
        // needs no host.
        rows.LastRow().OnChange = [this, &rows](const QVariant& value) {
            Type = value.toInt();
            if (TProp* host = rows.FindRow(QStringLiteral("Host")))
                host->SetEnabled(Type == kClient);
        };
    }
    rows.AddNumberRow(QStringLiteral("Port [TCP]"), PortText, 6, 60, TextRule::WholeNumber);
    // Must follow the port row directly, since LastRow() is evaluated here. The reference is used
    // when the dialog closes, so the row must keep its address while further rows are added.
    Dialog->CanAccept = [&port = rows.LastRow(), caption = Dialog->Caption] {
        // Tests the text still in the row, which has not reached PortText yet.
        return acceptPortText(port.Pending.toString(), caption);
    };
    rows.AddEditRow(QStringLiteral("Host"), Host, 0, 120);
    hostRow = &rows.LastRow();
    hostRow->Enabled = Type == kClient;
    rows.AddCaptionRow(Translate(QStringLiteral("Übertragung")));
    rows.AddSpinRow(Translate(QStringLiteral("Kanal")), ChannelEdit, 0, kTcpChannels - 1, 60);
    if (settable) {
        rows.AddComboRow(Translate(QStringLiteral("Signal")), SignalEdit,
                         {Translate(QStringLiteral("Analog")), Translate(QStringLiteral("Digital"))}, 120);
        rows.LastRow().OnChange = [this](const QVariant& value) { SetSignalType(value.toInt()); };
    }
}

void TTCP::setKonfigData()
{
    TIOInterface::setKonfigData();
    const bool settable = !Running && !RunTimeMode;
    if (settable)
        Type = TypeEdit;
    // Keeps the channel within the table and the packet's single byte, whatever the edit value
    // holds.
    Channel = std::clamp(ChannelEdit, 0, kTcpChannels - 1);
    // The dialog takes no OK with a text that names no port.
    if (const std::optional<int> port = portOfText(PortText))
        Port = *port;
    // Does nothing when the row's OnChange has already switched the pins.
    if (settable)
        SetSignalType(SignalEdit);
    UpdateSubPorts();
}

void TTCP::writeToStream(StreamWriter& w)
{
    // readFromStream must read the same fields in the same order; nothing in the stream names
    // them.
    TIOInterface::writeToStream(w);
    w.writeInteger(Type);
    w.writeString(Host);
    w.writeInteger(Port);
    w.writeInteger(Channel);
    w.writeInteger(Signal);
}

void TTCP::readFromStream(StreamReader& r)
{
    // Signal is later assigned directly, because SetSignalType would replace the pins that the
    // inherited read has just restored.
    TIOInterface::readFromStream(r);
    Type = r.readInteger();
    Host = r.readString();
    Port = r.readInteger();
    Channel = r.readInteger();
    // The ports' pins came with their records.
    Signal = r.readInteger();
}

void TTCP::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    const QString port = QString::number(Port);
    // A client is written as host:port, a server as the port alone; LoadFromIni accepts both
    // forms.
    ini.writeString(section, QStringLiteral("ADDRESS"), Type == kClient ? Host + u':' + port : port);
}

void TTCP::LoadFromIni(const IniFile& ini, const QString& section)
{
    const QString key = QStringLiteral("ADDRESS");
    // A missing key is no error and leaves the settings alone without a message.
    if (!ini.valueExists(section, key))
        return;
    const QString text = ini.readString(section, key).trimmed();
    // The last colon separates the port, so a host with colons of its own survives: "::1:4711"
    // gives "::1" and 4711.
    const qsizetype colon = text.lastIndexOf(u':');
    // Without a colon the whole text is the port and the present host stays: mid(colon + 1) then
    // starts at 0.
    const QString host = colon < 0 ? Host : text.left(colon).trimmed();
    const std::optional<int> port = portOfText(text.mid(colon + 1));
    if (!port || host.isEmpty()) {
        showMessage(Lang3("[%1] ADDRESS=%2: Erwartet wird Host:Port oder Port (1 bis 65535). Die Einstellung "
                          "bleibt unverändert.",
                          "[%1] ADDRESS=%2: host:port or port (1 to 65535) expected. The setting stays as it was.",
                          "[%1] ADDRESS=%2 : hôte:port ou port (1 à 65535) attendu. Le réglage reste inchangé.")
                        .arg(section, QuotedFileText(text)),
                    Msg::Icon::Warning, Msg::OkOnly, Name);
        return;
    }
    // Assigned only after both parts have passed, so a bad entry never changes just one of them.
    Host = host;
    Port = *port;
}

QString TTCP::Praefix() const
{
    return QStringLiteral("TCP");
}

QString TTCP::BiboName() const
{
    return Name;
}

QString TTCP::Beschriftung() const
{
    return QStringLiteral("TCP");
}
