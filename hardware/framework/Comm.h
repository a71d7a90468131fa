#pragma once
// The serial port object: TCustomComm opens COM n through the serial device
// layer (SerialDevice.h), applies the line settings, reads and writes
// without blocking the caller longer than a transfer's time-out, reports
// line and receive events from an event thread to the GUI thread, and
// drives and senses the modem lines. TKavo is the published form the
// drivers use; it dispatches the events to its handlers.
//
// A port that cannot be opened is no error: it stays closed; reads and
// writes give 0, the queue counts -1 (a COM number mapped onto a path that
// is no terminal is told to the user, once per run). A line that hangs up
// or fails as a device that is gone is lost: told once, it counts as
// closed until the port is opened anew. Failures that raise use
// ECommError, "message (Error: code) ".
//
// All calls come from the GUI thread; the event handlers run there too.

#include "core/PostedMessage.h"
#include "hardware/framework/LineSetting.h"
#include "hardware/framework/SerialDevice.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

class QObject;
class TRunContext;
class TCustomComm;
struct CommWatch;

// A port number: NoPort (0) or COM 1..31.
using TPort = int;
inline constexpr TPort NoPort = 0;
inline constexpr TPort kMaxComPort = 31;

enum TCommEventType { evBreak, evCts, evDsr, evError, evRing, evRlsd, evRxChar, evRxFlag, evTxEmpty };
// A set of event types, bit (1 << type).
using TCommEvents = quint16;
inline constexpr TCommEvents CommEvent(TCommEventType t) { return TCommEvents(1u << t); }
inline constexpr TCommEvents kAllCommEvents = 0x1FF;

// The line event mask an event thread hands over, with the platform's bits.
namespace CommMask {
inline constexpr quint32 kRxChar = 0x01;
inline constexpr quint32 kRxFlag = 0x02;
inline constexpr quint32 kTxEmpty = 0x04;
inline constexpr quint32 kCts = 0x08;
inline constexpr quint32 kDsr = 0x10;
inline constexpr quint32 kRlsd = 0x20;
inline constexpr quint32 kBreak = 0x40;
inline constexpr quint32 kError = 0x80;
inline constexpr quint32 kRing = 0x100;
}  // namespace CommMask

// The line error flags OnErr reports.
namespace CommError {
inline constexpr quint32 kRxOver = 0x01;
inline constexpr quint32 kOverrun = 0x02;
inline constexpr quint32 kParity = 0x04;
inline constexpr quint32 kFrame = 0x08;
inline constexpr quint32 kBreak = 0x10;
}  // namespace CommError

enum TCommOption { coParityCheck = 1, coDsrSensitivity = 2, coIgnoreXOff = 4, coErrorChar = 8, coNullStrip = 16 };
using TCommOptions = quint8;
enum class TFlowControl { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };

class ECommError : public std::runtime_error {
public:
    ECommError(const QString& message, int code);
    int ErrorCode() const { return m_code; }
    QString Message() const { return QString::fromUtf8(what()); }
    // What the user reads: the message in the interface language and, for
    // a system error number, its text (SystemErrorText), e.g. "Schreibfehler:
    // Ein-/Ausgabefehler (Fehler 5)".
    QString UserText() const;

private:
    QString m_message;
    int m_code;
};

// The special characters of a line. Changing one re-applies the line
// settings of its port; Assign copies the five characters.
class TCommEventChars {
public:
    explicit TCommEventChars(TCustomComm* owner = nullptr) : m_owner(owner) {}
    TCommEventChars(const TCommEventChars&) = delete;
    TCommEventChars& operator=(const TCommEventChars&) = delete;

    quint8 XonChar() const { return m_xon; }
    quint8 XoffChar() const { return m_xoff; }
    quint8 ErrorChar() const { return m_error; }
    quint8 EofChar() const { return m_eof; }
    quint8 EvtChar() const { return m_evt; }
    void SetXonChar(quint8 c) { set(m_xon, c); }
    void SetXoffChar(quint8 c) { set(m_xoff, c); }
    void SetErrorChar(quint8 c) { set(m_error, c); }
    void SetEofChar(quint8 c) { set(m_eof, c); }
    void SetEvtChar(quint8 c) { set(m_evt, c); }
    void Assign(const TCommEventChars& other);

private:
    void set(quint8& field, quint8 c);
    void changed();

    TCustomComm* m_owner;
    quint8 m_xon = 17, m_xoff = 19, m_error = 0, m_eof = 0, m_evt = 0;
};

class TCustomComm {
public:
    TCustomComm();
    virtual ~TCustomComm();
    TCustomComm(const TCustomComm&) = delete;
    TCustomComm& operator=(const TCustomComm&) = delete;

    void Open();
    void Close();
    // Open, and the line not lost.
    bool IsOpen() const { return m_fd >= 0 && !m_lost.load(std::memory_order_relaxed); }
    // The line hung up or failed as a device that is gone (EIO, ENXIO,
    // ENODEV) since it was opened. A lost line counts as closed: reads and
    // writes give 0, the queue counts -1, and nothing asks the line again
    // until the port is closed and opened anew. Its loss is told to the user
    // once per run (SerialNotices) and to LineLost in the GUI thread.
    bool Lost() const { return m_fd >= 0 && m_lost.load(std::memory_order_relaxed); }

    // Bytes written; -1 when the write did not end within WriteTimeout;
    // 0 when closed.
    int Write(const void* buffer, int count);
    // Bytes read at once (possibly 0); 0 when closed or count is 0.
    int Read(void* buffer, int count);
    // Bytes in the receive / transmit queue; -1 when closed. Clears the
    // line's error state.
    int InQueCount();
    int OutQueCount();
    void PurgeIn();
    void PurgeOut();

    TPort Port() const { return m_port; }
    // The block of the circuit the port serves, named in the notice of a
    // port that cannot be opened because another block holds its device.
    QString User;
    // Purges and closes an open port, stores p (a number outside 0..31 is
    // NoPort) and opens unless it is NoPort.
    void SetPort(TPort p);
    int ReadTimeout() const { return m_readTimeout; }
    void SetReadTimeout(int ms) { m_readTimeout = ms; }
    int WriteTimeout() const { return m_writeTimeout; }
    void SetWriteTimeout(int ms) { m_writeTimeout = ms; }
    // Events, ReadBufferSize and WriteBufferSize cannot change while the
    // port is open: "Port already assigned (open)".
    int ReadBufferSize() const { return m_readBufferSize; }
    void SetReadBufferSize(int size);
    int WriteBufferSize() const { return m_writeBufferSize; }
    void SetWriteBufferSize(int size);
    TCommEvents Events() const { return m_events; }
    void SetEvents(TCommEvents events);
    // The line settings: stored, and applied at once when open.
    TBaudRate BaudRate() const { return m_baudRate; }
    void SetBaudRate(TBaudRate rate);
    TParity Parity() const { return m_parity; }
    void SetParity(TParity parity);
    TStopBits Stopbits() const { return m_stopBits; }
    void SetStopbits(TStopBits bits);
    TDataBits Databits() const { return m_dataBits; }
    void SetDatabits(TDataBits bits);
    // The four of them at once, in the order baud rate, data bits, parity,
    // stop bits.
    TLineSetting Line() const { return {m_baudRate, m_dataBits, m_parity, m_stopBits}; }
    void SetLine(const TLineSetting& line);
    TCommOptions Options() const { return m_options; }
    void SetOptions(TCommOptions options);
    TFlowControl FlowControl() const { return m_flowControl; }
    void SetFlowControl(TFlowControl flow);
    // Meters powered from DTR: DTR on, RTS off. BisteGDM: RTS on, DTR off.
    bool Multimeter() const { return m_multimeter; }
    void SetMultimeter(bool on);
    bool BisteGDM() const { return m_bisteGDM; }
    void SetBisteGDM(bool on);
    TCommEventChars& EventChars() { return m_eventChars; }
    const TCommEventChars& EventChars() const { return m_eventChars; }

    // The settings as they are (or would be) applied to the line.
    SerialLineSettings LineSettings() const;
    // Applies the line settings when open; "Error updating DataControlBlock"
    // when the line cannot take them (it keeps its old ones).
    void ApplyLineSettings();

    // The result of a call on the line (a count or -errno): a hang-up error
    // marks the line lost (from any thread: the event thread stops, the GUI
    // thread is told). Returns whether the result was such an error. The
    // line functions below pass their results here.
    bool LostBy(int result);

    // The descriptor of the open line (-1 when closed), for the line
    // functions below.
    int Handle() const { return m_fd; }
    // The device layer the line was opened on (the installed one while
    // closed).
    SerialDevices& Devices() const;

protected:
    // One event mask from the event thread, in the GUI thread; skipped after
    // Close. The base class does nothing.
    virtual void HandleEvents(quint32 mask);
    // The line was lost (after the notice was given), in the GUI thread;
    // skipped when the port was closed or opened again meanwhile. The base
    // class does nothing.
    virtual void LineLost();
    // Reads and clears the error flags the event thread has gathered.
    quint32 TakeErrors();

private:
    friend class TCommEventChars;
    void lose(int error);
    // The path COM n names, for the notices.
    QString pathOf(TPort port) const;
    void startEventThread();
    void stopEventThread();
    void eventLoop(CommWatch watch);
    void post(quint64 generation, quint32 mask);
    void wake();

    TPort m_port = NoPort;
    int m_readTimeout = 1000;
    int m_writeTimeout = 1000;
    int m_readBufferSize = 4096;
    int m_writeBufferSize = 2048;
    TCommEvents m_events = kAllCommEvents;
    TBaudRate m_baudRate = TBaudRate::Baud9600;
    TParity m_parity = TParity::None;
    TStopBits m_stopBits = TStopBits::One;
    TDataBits m_dataBits = TDataBits::Bits8;
    TCommOptions m_options = 0;
    TFlowControl m_flowControl = TFlowControl::fcDefault;
    bool m_multimeter = true;
    bool m_bisteGDM = false;
    TCommEventChars m_eventChars{this};

    int m_fd = -1;
    SerialDevices* m_devices = nullptr;  // the layer the line was opened on
    std::mutex m_transfer;               // serialises Read and Write
    // Event thread: its wake-up descriptor, stop flag and the generation of
    // the open line, so masks of an earlier open are dropped.
    std::thread m_thread;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    quint64 m_generation = 0;
    std::atomic<quint32> m_errors{0};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_txPending{false};
    // Bytes read since the line was opened: with the receive queue, what
    // arrived in all, so bytes that come after a read count as new.
    std::atomic<quint64> m_taken{0};
    std::unique_ptr<QObject> m_receiver;  // lives in the GUI thread
};

using TCommEvent = std::function<void(TCustomComm* sender)>;

class TKavo : public TCustomComm {
public:
    TCommEvent OnBreak, OnCts, OnDsr, OnRing, OnRlsd, OnRxFlag, OnTxEmpty, OnReceive;
    std::function<void(TCustomComm* sender, quint32 errors)> OnErr;
    std::function<void(TCustomComm* sender, int count)> OnRxChar;

    // Dispatches one event mask (see HandleEvents); public for callers that
    // feed masks of their own.
    void DispatchEvents(quint32 mask);

    // The line was lost (LineLost).
    TCommEvent OnLost;

protected:
    void HandleEvents(quint32 mask) override;
    void LineLost() override;
};

// The serial layer's notices to the user: a line that is lost, the ports
// that could not be opened. A run has one notices object (the first serial
// interface the run prepares makes it, TRunContext); while it lives it is
// the current one, each notice is shown once and one box names every port
// the run could not open (a start refused after the ports were tried
// shows none). Without one (outside a run) every notice is shown.
class TSerialNotices {
public:
    TSerialNotices();
    ~TSerialNotices();
    TSerialNotices(const TSerialNotices&) = delete;
    TSerialNotices& operator=(const TSerialNotices&) = delete;

    static TSerialNotices* Current();
    // True the first time a key is asked for.
    bool First(const QString& key);
    // The run's box of ports that could not be opened.
    TPostedList& Unopened() { return m_unopened; }

private:
    QStringList m_shown;
    TSerialNotices* m_previous;
    TPostedList m_unopened;
};

// The run's notices object: made by the first caller of the run, shared by
// every later one (TRunContext frees it when the run stops).
void ShareSerialNotices(TRunContext& run);

// Tells the user that COM n (the device at `path`) could not be opened
// and why: `result` is what SerialDevices::Open gave (a negated error
// number; -ENOTTY: PORTS.INI maps the number onto a path that is no
// terminal), `why` a cause in words (the line refuses its settings). In a
// run the port is named once, in the run's one box of such ports; the run
// goes on with the port closed. An empty path (PORTS.INI holds a bad value
// for the number) was told when PORTS.INI was read.
// -EBUSY for a device that an open of this program holds names the
// holder's user and `user`, the one that could not open it.
void NoticeNotOpened(int com, const QString& path, int result, const QString& user = {});
void NoticeNotOpened(int com, const QString& path, const QString& why);

// Shows a notice of the serial layer (caption "Serielle Schnittstelle" /
// "Serial interface" / "Interface série") from the event loop, never
// inside a step; with a current notices object only the first notice of
// the key. GUI thread.
void ShowSerialNotice(const QString& key, const QString& text);

// The state of an input line of an open port: 1 CTS, 2 DSR, 3 ring
// indicator, 4 carrier detect; false when closed, unreadable or another
// number.
bool CommModemLine(TCustomComm* port, int line);
// Set or clear DTR / RTS; nothing when closed. "EscapeCommFunction failure"
// when the line refuses.
void CommSetDTR(TCustomComm* port, bool on);
void CommSetRTS(TCustomComm* port, bool on);
// Sets or clears the break state, then empties both queues; nothing when
// closed.
void CommSetBreak(TCustomComm* port, bool on);
// "Com" + number, or "NoPort" for 0.
QString CommPortName(int number);
