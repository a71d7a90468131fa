#pragma once
// The TCP data link: running circuits exchange values over a network, each
// TTCP component carrying one value on one of 256 channels, an analog value
// or sixteen digital lines packed into a word.
//
// Every packet is 16 bytes, both ways: the value as an 80-bit extended real
// (little-endian, bytes 0..9), the kind (byte 10: 0 a value, 1 a request for
// the channel's current value, carrying value 0), the channel (byte 11) and
// four reserved bytes that receivers ignore.
//
// All server components with one TCP port share one listening server
// (TQXServer); all client components with one host text and port share one
// connection (TQXClient). Both live in the lists of TTcpLists, which the
// program's TCP service makes at start-up, switches on (servers listen) when
// every component of a run has started, and switches off and empties at the
// end of the run.
//
// Sockets belong to the GUI thread: the event loop reads them, the
// components' steps write them. A connect attempt never blocks a step; it
// is given up after 20000 ms. Servers, clients and connections are deleted
// through the event loop (deleteLater), so no pending socket event can reach
// a freed object.

#include "hardware/framework/IOInterface.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

inline constexpr int kTcpPacketSize = 16;
inline constexpr int kTcpChannels = 256;
inline constexpr int kTcpDefaultPort = 30000;
inline constexpr int kTcpConnectTimeoutMs = 20000;
// The pause after a client's value request, so the answer can come in.
inline constexpr int kTcpRequestPauseMs = 100;
// What one connection may hold unsent beyond the system's own buffers: a
// peer that lets this much pile up takes no data, and its connection is
// closed (reported once), so it cannot make the program grow.
inline constexpr int kTcpMaxQueuedPackets = 256;
inline constexpr qint64 kTcpMaxQueuedBytes = qint64(kTcpMaxQueuedPackets) * kTcpPacketSize;
// The connections one server holds at most, far below the descriptors a
// process may have (1024 on a usual desktop): a connection beyond them is
// closed as soon as it is accepted (the first such closing is reported),
// so no host that reaches the port can use up the program's descriptors.
inline constexpr int kTcpMaxConnections = 64;

struct TTcpPacket {
    Extended Value = 0.0L;
    std::uint8_t Kind = 0;  // 0 value, 1 request
    std::uint8_t Channel = 0;

    static constexpr std::uint8_t kValue = 0;
    static constexpr std::uint8_t kRequest = 1;

    // The 16 bytes; the reserved ones 0.
    std::array<char, kTcpPacketSize> Encode() const;
    // From 16 bytes.
    static TTcpPacket Decode(const char* bytes);
};

// The 16-bit word of received digital lines: bits 0..15 of the value rounded
// to the nearest integer (halves to even); 0 for a value that is not a
// number, infinite or outside the 64-bit integer range.
std::uint16_t TcpBits(double value);

// Cuts a byte stream into packets. The sockets are read when the event
// loop reports bytes, so no read waits (a reader thread's read time-out of
// 1000 ms has nothing to bound here); a partial packet waits for its rest,
// which the stream always brings, so the packets stay in step.
class TTcpPacketReader {
public:
    // Takes bytes in and hands every packet they complete to sink.
    template <class Sink>
    void Feed(const QByteArray& bytes, Sink&& sink);

private:
    QByteArray m_partial;
};

// One listening server per TCP port, with the connections it accepted, the
// channel table its peers wrote (all 0 at creation) and the channel a peer
// asked for (-1: none).
class TQXServer : public QObject {
    Q_OBJECT
public:
    explicit TQXServer(int port);
    ~TQXServer() override;

    // The port components asked for (the key in the lists).
    int Port() const { return m_port; }
    // The port it listens on (the system's choice for port 0); 0 when not
    // listening.
    int ListeningPort() const;
    bool IsListening() const;
    // Starts or stops listening on every address; stopping also closes the
    // connections. A port that cannot be bound leaves it not listening, and
    // the first such start is told to the user (the port in use, or not to
    // be opened), naming the blocks of the server.
    void SetActive(bool on);
    // A block that serves on this port (its name, for the notice above).
    void AddBlock(const QString& name);
    // The connections it holds (at most kTcpMaxConnections).
    int ConnectionCount() const { return int(m_connections.size()); }
    // Writes the packet to every connection. A connection whose unsent
    // bytes would pass kTcpMaxQueuedBytes is closed instead; the first such
    // closing is reported.
    void Send(const TTcpPacket& packet);
    // The most unsent bytes any connection holds.
    qint64 QueuedBytes() const;

    std::array<double, kTcpChannels> Table{};
    int RequestedChannel = -1;
    // Server blocks that hold it (TTcpLists::HoldServer).
    int Holders = 0;

private:
    void accept();
    void read(QTcpSocket* socket);
    void drop(QTcpSocket* socket);

    void reportNotListening();
    void reportRefused();

    int m_port;
    QTcpServer* m_server;
    bool m_stallReported = false;
    bool m_refusalReported = false;
    bool m_bindReported = false;
    QStringList m_blocks;
    struct Connection {
        QTcpSocket* Socket;
        std::unique_ptr<TTcpPacketReader> Reader;
    };
    std::vector<Connection> m_connections;
};

// One connection per host text and port, with the channel table its peer
// wrote (all 0 at creation).
class TQXClient : public QObject {
    Q_OBJECT
public:
    TQXClient(const QString& host, int port);
    ~TQXClient() override;

    const QString& Host() const { return m_host; }
    int Port() const { return m_port; }
    bool IsOpen() const;
    // True from a connect attempt until it succeeds, fails or is given up.
    bool IsConnecting() const;
    // Starts a connect attempt when there is none and the connection is
    // not open; returns at once. The attempt is given up after
    // kTcpConnectTimeoutMs.
    void Connect();
    void Disconnect();
    // Writes the packet and hands it to the system at once. When the
    // unsent bytes would pass kTcpMaxQueuedBytes the connection is closed
    // instead (a later reconnection may open it again); the first such
    // closing is reported.
    void Send(const TTcpPacket& packet);
    qint64 QueuedBytes() const;

    std::array<double, kTcpChannels> Table{};
    // Connect attempts started, for the once-a-minute rule's tests.
    int ConnectAttempts = 0;

private:
    void read();

    QString m_host;
    int m_port;
    QTcpSocket* m_socket;
    QTimer m_giveUp;
    TTcpPacketReader m_reader;
    bool m_stallReported = false;
};

// The servers and clients of the program and the servers' active flag.
class TTcpLists {
public:
    TTcpLists();
    // Deletes every server and client still there (also those waiting for
    // their deferred deletion); the process's default lists again when
    // these were installed.
    ~TTcpLists();
    TTcpLists(const TTcpLists&) = delete;
    TTcpLists& operator=(const TTcpLists&) = delete;

    // The server of this port; a new one (not listening unless the lists
    // are active) when there is none.
    TQXServer& GetServer(int port);
    // A server block takes the server of its port for its run (GetServer)
    // and lets it go again: the server that no block holds any more stops
    // listening, closes its connections and leaves the lists.
    TQXServer& HoldServer(int port);
    void ReleaseServer(TQXServer& server);
    // The client of this port and exactly this host text; a new one when
    // there is none.
    TQXClient& GetClient(int port, const QString& host);
    // Every server listens (on) or stops (off).
    void SetActive(bool on);
    bool Active() const { return m_active; }
    // Empties both lists; the objects go through the event loop.
    void Clear();

    const std::vector<TQXServer*>& Servers() const { return m_servers; }
    const std::vector<TQXClient*>& Clients() const { return m_clients; }

private:
    std::vector<TQXServer*> m_servers;
    std::vector<TQXClient*> m_clients;
    std::vector<QPointer<QObject>> m_dying;
    bool m_active = false;
};

// The process-wide lists; the program's TCP service installs its own
// (nullptr: the process's default lists again, which tools and tests use).
TTcpLists& TcpLists();
void InstallTcpLists(TTcpLists* lists);

// "Tranmit": TX (analog) or TX0..TX15 (digital), then EN; the circuit
// drives them. Keeps the last value sent.
class TTCPOutPort : public TIOPort {
    QX_CLASS(TTCPOutPort)
public:
    TTCPOutPort();
    void SetSignal(int signal);
    // The value to send: TX, or the word of TX0..TX15 plus 0.1.
    Extended Value() const;
    bool Enabled() const { return Pins.back()->IsHigh(); }
    Extended LastSent = 0.0L;
};

// "Receive": RX (analog) or RX0..RX15 (digital), then CN.
class TTCPInPort : public TIOPort {
    QX_CLASS(TTCPInPort)
public:
    TTCPInPort();
    void SetSignal(int signal);
    // RX := value, or RX0..RX15 := TcpBits(value).
    void Receive(double value, bool digital);
    TPin& Connected() { return *Pins.back(); }
};

class TTCP : public TIOInterface {
    QX_CLASS(TTCP)
public:
    static constexpr int kClient = 0;
    static constexpr int kServer = 1;
    static constexpr int kAnalog = 0;
    static constexpr int kDigital = 1;

    TTCP();
    ~TTCP() override;

    // Client: the last value sent moves by 5 so the first step sends, the
    // send-request flag is set, the shared client is taken and, when its
    // connection is not open, a connect attempt is started. Server: the
    // shared server is taken.
    void SimStart() override;
    // A client's connection is closed; the shared objects are let go. A
    // run that goes on after a change of settings (SimResuming) keeps the
    // server while the block serves on its port; a server block that
    // changed its port or became a client lets its server go, which stops
    // listening and closes its peers when no other block holds it.
    void SimStop() override;
    // The client or the server cycle.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The interface record, then Type, Host, Port, Channel, Signal.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // The connection settings: "Name" and "ADDRESS", which is host and
    // port joined by ":" for a client and the port alone for a server.
    void SaveToIni(IniFile& ini, const QString& section) override;
    // "ADDRESS" back: the port, and the host where the text has one (the
    // text after its last ":" is the port). A missing key keeps the
    // settings; a text that names no port keeps them and says so.
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // Rebuilds both ports' pins for the signal kind when it changes.
    void SetSignalType(int signal);

    TTCPOutPort* Out = nullptr;
    TTCPInPort* In = nullptr;
    std::int32_t Type = kClient;
    QString Host = QStringLiteral("127.0.0.1");
    std::int32_t Port = kTcpDefaultPort;
    std::int32_t Channel = 0;
    std::int32_t Signal = kAnalog;

    // The dialog's copies.
    int TypeEdit = 0;
    QString PortText;
    int ChannelEdit = 0;
    int SignalEdit = 0;

private:
    void clientCycle();
    void serverCycle();
    // Moves the last value sent by 5, sets the send-request flag and starts
    // a connect attempt when the connection is not open; the next attempt
    // is due when the clock's minute changes next.
    void reconnect();

    QPointer<TQXServer> m_server;
    QPointer<TQXClient> m_client;
    bool m_sendRequest = false;
    // The performance counter reading from which a client without a
    // connection tries again: the next change of the clock's minute, taken
    // once per attempt, so a waiting step reads only the monotonic counter.
    std::int64_t m_retryDue = 0;
};

template <class Sink>
void TTcpPacketReader::Feed(const QByteArray& bytes, Sink&& sink)
{
    m_partial.append(bytes);
    qsizetype at = 0;
    while (m_partial.size() - at >= kTcpPacketSize) {
        sink(TTcpPacket::Decode(m_partial.constData() + at));
        at += kTcpPacketSize;
    }
    m_partial.remove(0, at);
}
