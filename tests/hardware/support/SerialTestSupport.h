#pragma once
// Serial lines for the tests of serial drivers, without a real port:
//
// PtyPeer: a pseudo terminal opened in the test process. Its slave (raw
// mode) is the device a port object opens; the peer is the device at the
// other end: it hears what the port wrote (Take) and sends bytes as the
// device (Send), or answers requests by a script (Answer), byte for byte.
//
// PtySerialDevices: the serial device layer with COM numbers mapped to
// paths (a peer's slave); every other COM number as in PORTS.INI.
//
// FakeLineDriver: that layer with modem lines a pseudo terminal lacks: it
// keeps the settings it was given last (a pseudo terminal holds only some:
// the kernel keeps 8 data bits without parity on it), records every change
// of DTR, RTS and break with the time of Clock
// (install a ManualClock to get exact times) and gives CTS, DSR, RI and
// DCD from the test (SetInputs, or a function of the outputs and the time).
//
// ScopedSerialDevices installs a layer for a scope:
//   PtyPeer peer;
//   PtySerialDevices devices;
//   devices.Map(2, peer.SlavePath());
//   ScopedSerialDevices use(devices);
//   TKavo port; port.SetPort(2);  // opens the peer's slave
//
// The fixtures of the driver tests stand on these: LineDeviceTest
// (serial_port_meters/serial/LineDeviceBench.h: a driver hosted by the
// hardware component), DeviceLine (serial_port_meters/serial/
// SerialDeviceTestSupport.h: an interface on a ManualClock) and MeterLine
// (serial_port_meters/meters/MeterTestSupport.h). docs/PLUGGING-IN.md
// walks through a driver's test.

#include "hardware/framework/SerialDevice.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// A line's settings as the kernel holds them.
struct SerialLineState {
    bool Valid = false;
    int BaudRate = 0;
    int DataBits = 0;
    int Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int StopBits = 0;  // 1 or 2
    quint8 XonChar = 0, XoffChar = 0;
    bool Raw = false;  // no line editing, echo, translation or flow control
    bool operator==(const SerialLineState&) const = default;
};
SerialLineState ReadLineState(int fd);

// The device end of a pseudo terminal, played by the test: a thread of its
// own hears what the port writes and answers by the rules given.
class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool Ok() const { return m_master >= 0; }
    QString SlavePath() const { return m_slavePath; }
    // The settings of the line the port opened.
    SerialLineState LineState() const { return ReadLineState(m_slave); }

    // Sends bytes as the device; they arrive in the port's receive queue.
    void Send(const QByteArray& bytes);
    // The bytes the port wrote that were not taken before; waits up to
    // timeoutMs for at least atLeast of them (returns what there is then).
    QByteArray Take(int atLeast = 1, int timeoutMs = 5000);
    // Waits until atLeast bytes were heard in all (taken or not).
    bool WaitHeard(int atLeast, int timeoutMs = 5000);
    // Every time the port has written `request` (after what earlier answers
    // used), the peer sends `reply`. A rule that is not repeating answers
    // once. Rules are tried in the order they were given.
    void Answer(const QByteArray& request, const QByteArray& reply, bool repeat = false);
    // A device that stops taking bytes (paused): what the port writes fills
    // the line's queues until it listens again.
    void SetListening(bool on);
    // The device goes away (an adapter pulled, a far end that quits): the
    // peer stops and closes its end, and the line hangs up.
    void HangUp();

private:
    void listen();
    void wake();

    int m_master = -1;
    int m_slave = -1;
    int m_wake = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_exit{false};
    std::atomic<bool> m_listening{true};
    std::mutex m_lock;
    std::condition_variable m_changed;
    QByteArray m_heard;    // everything heard
    qsizetype m_taken = 0; // of m_heard, by Take
    qsizetype m_matched = 0;  // of m_heard, by answers
    struct Rule {
        QByteArray Request, Reply;
        bool Repeat;
    };
    std::vector<Rule> m_rules;
};

// The serial device layer with COM numbers mapped onto paths (a peer's
// slave); the numbers not mapped name their devices as in PORTS.INI.
class PtySerialDevices : public SerialDevices {
public:
    void Map(int com, const QString& path) { m_paths[com] = path; }
    QString DevicePath(int com) const override;

private:
    std::map<int, QString> m_paths;
};

// The mapped layer with the modem lines, the break state and the line
// counters a pseudo terminal lacks, played by the test; it keeps the
// settings of the last Configure.
class FakeLineDriver : public PtySerialDevices {
public:
    // One change of an output line (SerialLine::kDTR, kRTS) or of the break
    // state (line 0), with the clock's time in microseconds.
    struct Change {
        unsigned Line;
        bool On;
        qint64 Micros;
        bool operator==(const Change&) const = default;
    };

    // The input lines (SerialLine::kCTS, kDSR, kRI, kDCD) from now on.
    void SetInputs(unsigned lines);
    // The input lines computed at every reading from the outputs (DTR,
    // RTS bits) and the clock's time; replaces SetInputs.
    void SetInputFunction(std::function<unsigned(unsigned outputs, qint64 micros)> inputs);

    // Counts line events as a driver that counts them (break, errors, input
    // line changes): the event thread reports what is added.
    void CountLineEvents(const SerialLineCounts& more);
    int LineCounts(int fd, SerialLineCounts& counts) override;
    // The settings of the last successful Configure.
    SerialLineSettings Configured() const;
    unsigned Outputs() const;
    bool BreakOn() const;
    std::vector<Change> Changes() const;
    void ClearChanges();

    int Configure(int fd, const SerialLineSettings& settings) override;
    int ModemLines(int fd, unsigned& lines) override;
    int SetModemLines(int fd, unsigned lines, bool on) override;
    int SetBreak(int fd, bool on) override;

private:
    static qint64 now();

    mutable std::mutex m_lock;
    SerialLineSettings m_configured;
    SerialLineCounts m_counts;
    unsigned m_outputs = 0;
    bool m_break = false;
    unsigned m_inputs = 0;
    std::function<unsigned(unsigned, qint64)> m_inputFunction;
    std::vector<Change> m_changes;
};

// Installs a device layer for its scope; the system's layer after it.
class ScopedSerialDevices {
public:
    explicit ScopedSerialDevices(SerialDevices& devices) { InstallSerialDevices(&devices); }
    ~ScopedSerialDevices() { InstallSerialDevices(nullptr); }
    ScopedSerialDevices(const ScopedSerialDevices&) = delete;
    ScopedSerialDevices& operator=(const ScopedSerialDevices&) = delete;
};
