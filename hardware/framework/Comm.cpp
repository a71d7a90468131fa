/*
 * Runs a serial port through the SerialDevices layer and turns what happens on the line into
 * events. Opening a port starts an event thread that watches the descriptor, gathers changes into
 * a mask and queues it to the thread that created the port object, where HandleEvents receives it
 * and TKavo calls its callbacks. A generation number, raised at each open and close, lets queued
 * calls from an earlier opening be recognised and dropped. A hang-up, whoever sees it first, is
 * recorded once, ends the watching and queues a notice, while the descriptor stays until Close.
 * Ports that fail to open and lines that are lost are told through TSerialNotices while such an
 * object exists, otherwise directly.
 */
#include "hardware/framework/Comm.h"

#include "core/Globals.h"
#include "core/PostedMessage.h"
#include "core/RunContext.h"
#include "core/SystemErrors.h"

#include <QObject>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

// How often the event thread looks at lines it cannot wait for (modem
// lines, line counters, the transmit queue, unread bytes).
constexpr int kLookMs = 10;

// UserText finds the translation by comparing the message, so this text must stay the same as its
// entry in the table there.
const QString kDcbError = QStringLiteral("Error updating DataControlBlock");

// The platform mask bit of each event type, in set order.
constexpr quint32 kTypeMask[] = {CommMask::kBreak, CommMask::kCts, CommMask::kDsr, CommMask::kError,
    CommMask::kRing, CommMask::kRlsd, CommMask::kRxChar, CommMask::kRxFlag, CommMask::kTxEmpty};

// The event types serve as indexes into kTypeMask, so that table must follow the order of
// TCommEventType from evBreak to evTxEmpty. Breaks and an empty transmit queue together give
// kBreak | kTxEmpty.
quint32 maskOf(TCommEvents events)
{
    quint32 mask = 0;
    for (int t = evBreak; t <= evTxEmpty; ++t)
        if (events & CommEvent(TCommEventType(t)))
            mask |= kTypeMask[t];
    return mask;
}

// Errors that say the line is gone: a hang-up (a pulled adapter, a far end
// that closed its side) or a device that left the system.
bool hangUp(int rc)
{
    return rc == -EIO || rc == -ENXIO || rc == -ENODEV;
}

// Errors of lines without modem lines (pseudo terminals) that applying the
// line mode passes over.
bool noModemLines(int rc)
{
    return rc == -ENOTTY || rc == -EINVAL;
}

}  // namespace

// What the event thread watches, and the line's state when it started.
struct CommWatch {
    SerialDevices* Devices = nullptr;
    int Fd = -1;
    int WakeFd = -1;
    // The opening this thread belongs to; it travels with every posted mask.
    quint64 Generation = 0;
    quint32 Wanted = 0;
    // True only if such events were asked for and the device could answer at the start; otherwise
    // the thread does not poll for them.
    bool HaveLines = false;
    bool HaveCounts = false;
    unsigned Lines = 0;
    SerialLineCounts Counts;
    int LastIn = 0;
};

// The table follows the order of the rate indexes: index 6 gives 9600. An index outside the table
// gives 0.
int BaudRateValue(TBaudRate rate)
{
    static constexpr int rates[kBaudRateCount] = {
        110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    const int index = BaudRateIndex(rate);
    return index >= 0 && index < kBaudRateCount ? rates[index] : 0;
}

// A positive code is a system error number; -1 marks a fault without one. The code appears in
// what(), while UserText works from the plain message.
ECommError::ECommError(const QString& message, int code)
    : std::runtime_error(QStringLiteral("%1 (Error: %2) ").arg(message).arg(code).toStdString())
    , m_message(message)
    , m_code(code)
{
}

QString ECommError::UserText() const
{
    struct Text {
        const char *Message, *De, *En, *Fr;
    };
    static constexpr Text kTexts[] = {
        {"Port already assigned (open)", "Schnittstelle ist bereits geöffnet", "Port already assigned (open)",
         "Port déjà ouvert"},
        {"Invalid device handle, access denied", "Ungültiges Gerät, Zugriff verweigert",
         "Invalid device handle, access denied", "Périphérique invalide, accès refusé"},
        {"Error initializing Read/Write Buffers", "Fehler beim Einrichten der Puffer",
         "Error initializing Read/Write Buffers", "Erreur d'initialisation des tampons"},
        {"Error updating CommTimeouts", "Fehler beim Setzen der Zeitgrenzen", "Error updating CommTimeouts",
         "Erreur de réglage des délais"},
        {"Error updating DataControlBlock", "Fehler beim Einstellen der Leitung", "Error updating DataControlBlock",
         "Erreur de réglage de la ligne"},
        {"Write error", "Schreibfehler", "Write error", "Erreur d'écriture"},
        {"Read error", "Lesefehler", "Read error", "Erreur de lecture"},
        {"EscapeCommFunction failure", "Steuerleitung lässt sich nicht schalten", "EscapeCommFunction failure",
         "Échec de commande de ligne"},
        {"Port not open, unable to complete operation", "Schnittstelle nicht geöffnet",
         "Port not open, unable to complete operation", "Port non ouvert"},
    };
    // A message that is not in the table is shown as it is.
    QString message = m_message;
    for (const Text& t : kTexts)
        if (m_message == QLatin1String(t.Message))
            message = Lang3(t.De, t.En, t.Fr);
    // Only a positive code has a system text to add; with -1 the message stands alone.
    if (m_code > 0)
        return message + QStringLiteral(": ") + SystemErrorText(m_code);
    return message;
}

// Copies the characters but not the owner, and applies the line settings once at the end, where
// setting them one by one would apply them five times.
void TCommEventChars::Assign(const TCommEventChars& other)
{
    m_xon = other.m_xon;
    m_xoff = other.m_xoff;
    m_error = other.m_error;
    m_eof = other.m_eof;
    m_evt = other.m_evt;
    changed();
}

void TCommEventChars::set(quint8& field, quint8 c)
{
    field = c;
    changed();
}

void TCommEventChars::changed()
{
    // A set of characters without an owner only stores its values.
    if (m_owner)
        m_owner->ApplyLineSettings();
}

TCustomComm::TCustomComm()
    : m_receiver(std::make_unique<QObject>())
{
}

TCustomComm::~TCustomComm()
{
    // The event thread works on this object, so it has to be joined before the members go. A
    // std::thread destroyed while still joinable would also end the program.
    Close();
}

// An open port keeps the layer that gave it its descriptor until Close, so the descriptor is never
// handed to another layer.
SerialDevices& TCustomComm::Devices() const
{
    return m_devices ? *m_devices : SerialDeviceLayer();
}

void TCustomComm::Open()
{
    if (m_fd >= 0 || m_port == NoPort)
        return;
    SerialDevices& devices = SerialDeviceLayer();
    const int fd = devices.Open(m_port, User);
    // Each failure goes to the notices, but only -ENOTTY is thrown as well. After any other error
    // the port just stays closed and the caller carries on.
    if (fd < 0)
        NoticeNotOpened(m_port, devices.DevicePath(m_port), fd, User);
    if (fd == -ENOTTY)
        throw ECommError(QStringLiteral("Invalid device handle, access denied"), -1);
    if (fd < 0)
        return;
    m_fd = fd;
    m_devices = &devices;
    // From here on, calls still queued from an earlier opening no longer match and do nothing.
    ++m_generation;
    m_errors = 0;
    m_lost = false;
    startEventThread();
    try {
        ApplyLineSettings();
    } catch (const ECommError& e) {
        // The line refuses the settings: the caller closes the port again.
        NoticeNotOpened(m_port, devices.DevicePath(m_port), e.UserText());
        throw;
    }
}

void TCustomComm::Close()
{
    if (m_fd < 0)
        return;
    // The thread must have ended before the descriptor is closed: the system may give the same
    // number to the next file opened, and the thread would then watch that one.
    stopEventThread();
    // Waits for a Read or Write still running in another thread before the descriptor goes.
    std::lock_guard lock(m_transfer);
    m_devices->Purge(m_fd, true, true);
    m_devices->Close(m_fd);
    m_fd = -1;
    m_devices = nullptr;
    m_lost = false;
    ++m_generation;
}

// Takes a result of the device layer, where errors are negative system error numbers: -EIO marks
// the line as lost and gives true. Callers then return quietly, because the loss is told by its
// own notice. Any other error gives false and is left to the caller.
bool TCustomComm::LostBy(int result)
{
    if (!hangUp(result))
        return false;
    lose(-result);
    return true;
}

// Can be called from the event thread or from any caller of the port. It only asks the thread to
// stop and does not join it, since the event thread cannot join itself; Close does that later.
void TCustomComm::lose(int error)
{
    // The exchange lets only the first caller through, so a loss seen by two threads at once is
    // reported once.
    if (m_lost.exchange(true))
        return;
    // Nothing watches the line from now on.
    m_stop = true;
    wake();
    // Copied now because the port may be closed or set to another number before the queued call
    // runs.
    const quint64 generation = m_generation;
    const TPort port = m_port;
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, generation, port, error] {
            const QString path = pathOf(port);
            ShowSerialNotice(QStringLiteral("lost:%1:%2").arg(port).arg(path),
                Lang3("Die Verbindung über COM%1 (%2) ist abgebrochen: %3.\rDie Schnittstelle wird bis zum Ende "
                      "des Laufs nicht mehr benutzt.",
                    "The line on COM%1 (%2) was lost: %3.\rThe port is not used again until the run ends.",
                    "La liaison sur COM%1 (%2) est interrompue : %3.\rLe port n'est plus utilisé jusqu'à la fin "
                    "de l'exécution.")
                    .arg(port)
                    .arg(path, SystemErrorText(error)));
            // The notice is shown in any case, but LineLost is called only if the same opening is
            // still current and still lost.
            if (generation == m_generation && Lost())
                LineLost();
        },
        Qt::QueuedConnection);
}

QString TCustomComm::pathOf(TPort port) const
{
    return Devices().DevicePath(port);
}

// Returns count once all bytes are handed over, 0 for a closed or lost line or nothing to write,
// and -1 when the time runs out, even if some of the bytes have gone out by then. Other errors
// throw.
int TCustomComm::Write(const void* buffer, int count)
{
    if (!IsOpen() || count <= 0)
        return 0;
    using Clock = std::chrono::steady_clock;
    std::lock_guard lock(m_transfer);
    // One deadline covers the whole call, not each piece. With a timeout of 0 or less there is
    // still one attempt to write.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(m_writeTimeout, 0));
    const auto* bytes = static_cast<const char*>(buffer);
    int done = 0;
    for (;;) {
        // The device may take only part of the bytes: if it takes 4 of 10, the next round starts
        // at byte 4 with 6 left.
        const int n = m_devices->Write(m_fd, bytes + done, count - done);
        if (LostBy(n))
            return 0;
        if (n < 0)
            throw ECommError(QStringLiteral("Write error"), -n);
        done += n;
        if (done == count)
            break;
        // Rounded up, so that a remaining 0.3 ms becomes a wait of 1 ms; rounded down it would be
        // 0 and end the call before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return -1;
        const int w = m_devices->Wait(m_fd, false, true, -1, int(left));
        if (LostBy(w))
            return 0;
        if (w < 0)
            throw ECommError(QStringLiteral("Write error"), -w);
    }
    if (m_events & CommEvent(evTxEmpty)) {
        // The flag is set before the wake-up. The event thread may be waiting without a time limit
        // and must find the flag when it comes round, or it would not start to look at the
        // transmit queue.
        m_txPending = true;
        wake();
    }
    return done;
}

int TCustomComm::Read(void* buffer, int count)
{
    if (!IsOpen() || count <= 0)
        return 0;
    std::lock_guard lock(m_transfer);
    const int n = m_devices->Read(m_fd, buffer, count);
    if (LostBy(n))
        return 0;
    if (n < 0)
        throw ECommError(QStringLiteral("Read error"), -n);
    // The event thread adds this total to the bytes still queued to see whether anything new has
    // arrived.
    m_taken += quint64(n);
    return n;
}

// Also clears the collected line errors, so whoever needs them must call TakeErrors first, as
// DispatchEvents does. Gives -1 for a closed port or a failed query, which differs from an empty
// queue (0).
int TCustomComm::InQueCount()
{
    if (!IsOpen())
        return -1;
    m_errors = 0;
    const int n = m_devices->InQueue(m_fd);
    LostBy(n);
    return n < 0 ? -1 : n;
}

// Clears the collected line errors too, as InQueCount does.
int TCustomComm::OutQueCount()
{
    if (!IsOpen())
        return -1;
    m_errors = 0;
    const int n = m_devices->OutQueue(m_fd);
    LostBy(n);
    return n < 0 ? -1 : n;
}

void TCustomComm::PurgeIn()
{
    if (IsOpen())
        m_devices->Purge(m_fd, true, false);
}

void TCustomComm::PurgeOut()
{
    if (IsOpen())
        m_devices->Purge(m_fd, false, true);
}

// A number outside 0 to kMaxComPort counts as NoPort, which closes the port and leaves it closed.
// Any other number opens at once, so the same number given again closes and reopens the line.
void TCustomComm::SetPort(TPort p)
{
    if (p < 0 || p > kMaxComPort)
        p = NoPort;
    if (m_fd >= 0) {
        PurgeIn();
        PurgeOut();
        Close();
    }
    m_port = p;
    if (p != NoPort)
        Open();
}

namespace {

// Setting the value already in force is allowed on an open port; only a real change throws.
template <typename T>
void setUnlessOpen(bool open, T& field, T value)
{
    if (open && value != field)
        throw ECommError(QStringLiteral("Port already assigned (open)"), -1);
    field = value;
}

}  // namespace

void TCustomComm::SetReadBufferSize(int size)
{
    setUnlessOpen(IsOpen(), m_readBufferSize, size);
}

void TCustomComm::SetWriteBufferSize(int size)
{
    setUnlessOpen(IsOpen(), m_writeBufferSize, size);
}

void TCustomComm::SetEvents(TCommEvents events)
{
    // The event thread gets its mask once, when it starts, so a change on an open port would have
    // no effect on it. Bits outside kAllCommEvents are dropped.
    setUnlessOpen(IsOpen(), m_events, TCommEvents(events & kAllCommEvents));
}

void TCustomComm::SetBaudRate(TBaudRate rate)
{
    m_baudRate = rate;
    ApplyLineSettings();
}

void TCustomComm::SetParity(TParity parity)
{
    m_parity = parity;
    ApplyLineSettings();
}

void TCustomComm::SetStopbits(TStopBits bits)
{
    m_stopBits = bits;
    ApplyLineSettings();
}

void TCustomComm::SetDatabits(TDataBits bits)
{
    m_dataBits = bits;
    ApplyLineSettings();
}

// On an open port each of the four setters applies the complete settings. If the device refuses
// one, the exception leaves the later ones unset. On a closed port they are only stored and take
// effect together in Open.
void TCustomComm::SetLine(const TLineSetting& line)
{
    SetBaudRate(line.Baud);
    SetDatabits(line.DataBits);
    SetParity(line.Parity);
    SetStopbits(line.StopBits);
}

void TCustomComm::SetOptions(TCommOptions options)
{
    m_options = options;
    ApplyLineSettings();
}

void TCustomComm::SetFlowControl(TFlowControl flow)
{
    m_flowControl = flow;
    ApplyLineSettings();
}

void TCustomComm::SetMultimeter(bool on)
{
    m_multimeter = on;
    ApplyLineSettings();
}

void TCustomComm::SetBisteGDM(bool on)
{
    m_bisteGDM = on;
    ApplyLineSettings();
}

SerialLineSettings TCustomComm::LineSettings() const
{
    SerialLineSettings s;
    s.BaudRate = BaudRateValue(m_baudRate);
    s.DataBits = DataBitsCount(m_dataBits);
    s.Parity = int(m_parity);
    s.StopBits = int(m_stopBits);
    s.XonChar = m_eventChars.XonChar();
    s.XoffChar = m_eventChars.XoffChar();
    s.ErrorChar = m_eventChars.ErrorChar();
    s.EofChar = m_eventChars.EofChar();
    s.EvtChar = m_eventChars.EvtChar();
    // Both limits are a quarter of the read buffer: a size of 4096 gives 1024.
    s.XonLimit = s.XoffLimit = m_readBufferSize / 4;
    return s;
}

// Called by Open and by the setters. On a closed port it does nothing, so settings can be made in
// any order beforehand.
void TCustomComm::ApplyLineSettings()
{
    if (!IsOpen())
        return;
    const int rc = m_devices->Configure(m_fd, LineSettings());
    if (rc < 0)
        throw ECommError(kDcbError, -rc);
    // The line mode: meters powered from DTR get DTR on and RTS off; the
    // BisteGDM mode then turns it round. Neither leaves the lines as they are.
    const auto drive = [this](unsigned on, unsigned off) {
        // The lines to raise are switched first, then those to lower. With both modes set, the
        // second call has the last word and leaves RTS on and DTR off.
        for (const auto& [lines, state] : {std::pair{on, true}, std::pair{off, false}}) {
            const int r = m_devices->SetModemLines(m_fd, lines, state);
            if (r < 0 && !noModemLines(r))
                throw ECommError(kDcbError, -r);
        }
    };
    if (m_multimeter)
        drive(SerialLine::kDTR, SerialLine::kRTS);
    if (m_bisteGDM)
        drive(SerialLine::kRTS, SerialLine::kDTR);
}

void TCustomComm::HandleEvents(quint32)
{
}

void TCustomComm::LineLost()
{
}

quint32 TCustomComm::TakeErrors()
{
    // Reads and clears in one step, so error bits the event thread adds in between are not lost.
    return m_errors.exchange(0);
}

void TCustomComm::startEventThread()
{
    m_stop = false;
    m_txPending = false;
    // Non-blocking, so neither a wake-up nor the thread's read of the counter can hang.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The state of the line at the open: changes after it are reported.
    CommWatch w;
    w.Devices = m_devices;
    w.Fd = m_fd;
    w.WakeFd = m_wakeFd;
    w.Generation = m_generation;
    w.Wanted = maskOf(m_events);
    const quint32 lineMask = CommMask::kCts | CommMask::kDsr | CommMask::kRing | CommMask::kRlsd;
    // The starting state is taken before the thread runs, so a change during its start still shows
    // as a difference. A device without modem lines fails the query, which leaves the flag false
    // and spares the thread the polling.
    w.HaveLines = (w.Wanted & lineMask) && m_devices->ModemLines(m_fd, w.Lines) == 0;
    w.HaveCounts = (w.Wanted & (lineMask | CommMask::kBreak | CommMask::kError)) && m_devices->LineCounts(m_fd, w.Counts) == 0;
    // A failed query counts as an empty queue.
    w.LastIn = std::max(m_devices->InQueue(m_fd), 0);
    m_thread = std::thread(&TCustomComm::eventLoop, this, w);
}

void TCustomComm::stopEventThread()
{
    // The flag comes before the wake-up; the other way round, the thread could wake, find no
    // reason to stop and go back to waiting.
    m_stop = true;
    wake();
    // A thread that ended by itself after a lost line is still joinable and is collected here.
    if (m_thread.joinable())
        m_thread.join();
    // Closed only after the join, because the thread waits on this descriptor and reads from it.
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_wakeFd = -1;
}

void TCustomComm::wake()
{
    if (m_wakeFd < 0)
        return;
    // An eventfd takes exactly eight bytes and adds them to its counter, so several wake-ups
    // before the next read merge into one. The result can be ignored: a write fails for a full
    // counter, and then the descriptor is readable already.
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void TCustomComm::post(quint64 generation, quint32 mask)
{
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, generation, mask] {
            // Checked when the call runs, not when it is queued: the port may have been closed, or
            // closed and reopened, in between.
            if (generation == m_generation && IsOpen())
                HandleEvents(mask);
        },
        Qt::QueuedConnection);
}

// The event thread: waits on the line and the wake-up descriptor and hands
// every change it sees to the GUI thread as one mask of the asked events.
// Bytes arriving give "character received" when what arrived in all (the
// bytes read and those queued) grew;
// modem lines and the driver's line counters are looked at every kLookMs
// where the line has them, as is the transmit queue after a write. The
// event character is not sensed: a line cannot be looked into without
// taking its bytes.
void TCustomComm::eventLoop(CommWatch w)
{
    SerialDevices& dev = *w.Devices;
    const int fd = w.Fd;
    const int wakeFd = w.WakeFd;
    const quint32 wanted = w.Wanted;
    const bool wantRx = wanted & CommMask::kRxChar;
    const bool haveLines = w.HaveLines;
    const bool haveCounts = w.HaveCounts;
    unsigned lines = w.Lines;
    SerialLineCounts counts = w.Counts;
    // Compares totals, not queue lengths. With 3 bytes queued at the start and none read the total
    // is 3; if those 3 are read and 2 more come, the queue has shrunk to 2, but the total is 5 and
    // the event is given.
    quint64 lastArrived = m_taken + quint64(w.LastIn);
    // If bytes are already waiting, the descriptor is readable at once, and waiting for input
    // would return without pause. The thread then looks at intervals until the queue is empty.
    bool waitIn = w.LastIn == 0;
    while (!m_stop) {
        const bool txWatch = (wanted & CommMask::kTxEmpty) && m_txPending;
        // Without anything to poll the wait has no time limit, and only input, a hang-up or a
        // wake-up ends it.
        const bool look = haveLines || haveCounts || txWatch || (wantRx && !waitIn);
        const int r = dev.Wait(fd, wantRx && waitIn, false, wakeFd, look ? kLookMs : -1);
        if (m_stop)
            break;
        if (r < 0 || (r & SerialDevices::kHungUp)) {
            // The line is gone: it is not watched again; Close cleans up.
            lose(r < 0 ? -r : EIO);
            break;
        }
        if (r & SerialDevices::kWoken) {
            quint64 value = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd, &value, sizeof value);
        }
        quint32 mask = 0;
        if (wantRx) {
            // What arrived in all (read or queued) grew: bytes that come
            // after a read count even when the queue is no longer than before.
            const quint64 taken = m_taken;
            // The queue is asked after m_taken was read. A Read between the two makes the total
            // too small for one round, and the next round catches up. In the opposite order the
            // same bytes could count twice, and the total set too high would hide bytes that
            // arrive next.
            const int queued = dev.InQueue(fd);
            if (hangUp(queued)) {
                lose(-queued);
                break;
            }
            const int n = std::max(queued, 0);
            if (taken + quint64(n) > lastArrived)
                mask |= CommMask::kRxChar;
            lastArrived = taken + quint64(n);
            // Unread bytes, or a line that reports readable without bytes
            // (hung up): look again later instead of waiting for more.
            waitIn = n == 0 && !(r & SerialDevices::kReadable);
        }
        if (haveLines) {
            unsigned now = 0;
            if (dev.ModemLines(fd, now) == 0) {
                // The exclusive-or leaves just the lines whose level differs from the last look,
                // whichever way they went.
                const unsigned changed = now ^ lines;
                lines = now;
                mask |= (changed & SerialLine::kCTS ? CommMask::kCts : 0) | (changed & SerialLine::kDSR ? CommMask::kDsr : 0)
                    | (changed & SerialLine::kRI ? CommMask::kRing : 0) | (changed & SerialLine::kDCD ? CommMask::kRlsd : 0);
            }
        }
        // The counters also show short pulses: a line that changes and returns between two looks
        // has the same level as before, but its counter has moved.
        if (haveCounts) {
            SerialLineCounts now;
            if (dev.LineCounts(fd, now) == 0) {
                quint32 errors = 0;
                errors |= now.BufferOverrun != counts.BufferOverrun ? CommError::kRxOver : 0;
                errors |= now.Overrun != counts.Overrun ? CommError::kOverrun : 0;
                errors |= now.Parity != counts.Parity ? CommError::kParity : 0;
                errors |= now.Frame != counts.Frame ? CommError::kFrame : 0;
                if (now.Break != counts.Break) {
                    errors |= CommError::kBreak;
                    mask |= CommMask::kBreak;
                }
                // A break alone gives the break event but no error event, though its bit is still
                // collected in m_errors.
                if (errors & ~CommError::kBreak)
                    mask |= CommMask::kError;
                mask |= (now.Cts != counts.Cts ? CommMask::kCts : 0) | (now.Dsr != counts.Dsr ? CommMask::kDsr : 0)
                    | (now.Ring != counts.Ring ? CommMask::kRing : 0) | (now.Dcd != counts.Dcd ? CommMask::kRlsd : 0);
                // Added to what is there, because several masks may be queued before the receiver
                // takes the errors.
                m_errors |= errors;
                counts = now;
            }
        }
        if (txWatch && dev.OutQueue(fd) == 0) {
            // Cleared so that an empty queue is reported once after a write, not at every look.
            m_txPending = false;
            mask |= CommMask::kTxEmpty;
        }
        // Lines and counters can show changes nobody asked for; these are dropped here, and an
        // empty mask is not posted.
        mask &= wanted;
        if (mask)
            post(w.Generation, mask);
    }
}

void TKavo::HandleEvents(quint32 mask)
{
    DispatchEvents(mask);
}

void TKavo::LineLost()
{
    if (OnLost)
        OnLost(this);
}

namespace {

// The innermost living TSerialNotices; the objects form a chain through m_previous.
TSerialNotices* g_notices = nullptr;

}  // namespace

namespace {

QString serialCaption()
{
    return Lang3("Serielle Schnittstelle", "Serial interface", "Interface série");
}

QString unopenedText(const QStringList& ports)
{
    return Lang3("Diese seriellen Schnittstellen lassen sich nicht öffnen:\n%1\n\nDer Lauf geht weiter; über "
                 "sie wird nichts gesendet und nichts empfangen.",
                 "These serial ports cannot be opened:\n%1\n\nThe run goes on; nothing is sent or received "
                 "through them.",
                 "Ces ports série ne peuvent pas être ouverts :\n%1\n\nL'exécution continue ; rien n'est "
                 "envoyé ni reçu par eux.")
        .arg(ports.join(QLatin1Char('\n')));
}

TPostedList unopenedList()
{
    return TPostedList(unopenedText, serialCaption);
}

// A run's box says that the run goes on: a start refused after the ports
// were tried shows none.
TPostedList runUnopenedList()
{
    // The number of refused starts is captured when the list is made; once a further start has
    // been refused, the condition is false.
    return TPostedList(unopenedText, serialCaption, Msg::Icon::Warning,
                       [refused = RefusedStarts] { return RefusedStarts == refused; });
}

}  // namespace

TSerialNotices::TSerialNotices()
    : m_previous(g_notices), m_unopened(runUnopenedList())
{
    g_notices = this;
}

TSerialNotices::~TSerialNotices()
{
    // Only the current object gives the place back to the one before it.
    if (g_notices == this)
        g_notices = m_previous;
}

TSerialNotices* TSerialNotices::Current()
{
    return g_notices;
}

// True the first time a key is seen, which also records it; false from then on.
bool TSerialNotices::First(const QString& key)
{
    if (m_shown.contains(key))
        return false;
    m_shown << key;
    return true;
}

void ShareSerialNotices(TRunContext& run)
{
    run.Shared<TSerialNotices>(QStringLiteral("serial notices"), [] { return std::make_unique<TSerialNotices>(); });
}

// The result is a negative system error number. -ENOTTY gets a text of its own that points to the
// port mapping; the others get the system's text. For -EBUSY the holder of the device is added if
// the layer knows it, and the refused user as well if one is named.
void NoticeNotOpened(int com, const QString& path, int result, const QString& user)
{
    QString why = result == -ENOTTY ? Lang3("keine serielle Schnittstelle (kein Terminal); Settings/PORTS.INI "
                                            "legt die Nummer dorthin",
                                            "no serial line (no terminal); Settings/PORTS.INI maps the number "
                                            "there",
                                            "pas une ligne série (pas un terminal) ; Settings/PORTS.INI y "
                                            "affecte le numéro")
                                    : SystemErrorText(-result);
    // Two blocks of the circuit on one device: both are named.
    if (const QString holder = result == -EBUSY ? SerialDeviceLayer().HolderOf(com) : QString(); !holder.isEmpty())
        why += user.isEmpty()
                   ? Lang3("; schon geöffnet für \"%1\"", "; already open for \"%1\"", " ; déjà ouvert pour « %1 »")
                         .arg(holder)
                   : Lang3("; schon geöffnet für \"%1\", daher nicht für \"%2\"",
                           "; already open for \"%1\", so not for \"%2\"",
                           " ; déjà ouvert pour « %1 », donc pas pour « %2 »")
                         .arg(holder, user);
    NoticeNotOpened(com, path, why);
}

void NoticeNotOpened(int com, const QString& path, const QString& why)
{
    // A path PORTS.INI cannot give (a bad value) was told when it was read.
    if (path.isEmpty())
        return;
    // Path and reason are filled in by one call, so a "%" with a digit in the path is not taken
    // for a placeholder of the reason.
    const QString line = QStringLiteral("COM%1 (\"%2\"): %3").arg(com).arg(path, why);
    if (TSerialNotices* notices = TSerialNotices::Current()) {
        notices->Unopened().Add(line);
        return;
    }
    unopenedList().Add(line);
}

void ShowSerialNotice(const QString& key, const QString& text)
{
    // While a notices object exists, each key is shown once; without one, every call shows its
    // text.
    if (TSerialNotices* notices = TSerialNotices::Current(); notices && !notices->First(key))
        return;
    showMessageLater(text, Msg::Icon::Warning, serialCaption());
}

void TKavo::DispatchEvents(quint32 mask)
{
    // Must come before InQueCount, which clears the errors; in the other order OnErr would get 0.
    const quint32 errors = TakeErrors();
    const int inQueue = std::max(InQueCount(), 0);
    if ((mask & CommMask::kBreak) && OnBreak)
        OnBreak(this);
    if ((mask & CommMask::kCts) && OnCts)
        OnCts(this);
    if ((mask & CommMask::kDsr) && OnDsr)
        OnDsr(this);
    if ((mask & CommMask::kError) && OnErr)
        OnErr(this, errors);
    if ((mask & CommMask::kRing) && OnRing)
        OnRing(this);
    if ((mask & CommMask::kRlsd) && OnRlsd)
        OnRlsd(this);
    // Bytes that an earlier event's handler has already read leave an empty queue, and then there
    // is no call. The count was taken before the callbacks above ran.
    if ((mask & CommMask::kRxChar) && inQueue != 0 && OnRxChar)
        OnRxChar(this, inQueue);
    if (mask & CommMask::kRxFlag) {
        if (OnReceive)
            OnReceive(this);
        if (OnRxFlag)
            OnRxFlag(this);
    }
    if ((mask & CommMask::kTxEmpty) && OnTxEmpty)
        OnTxEmpty(this);
}

// The numbers 1 to 4 stand for CTS, DSR, RI and DCD, so 3 asks for RI. A missing or closed port,
// another number or a failed query gives false, just like a line that is off.
bool CommModemLine(TCustomComm* port, int line)
{
    if (!port || !port->IsOpen() || line < 1 || line > 4)
        return false;
    unsigned lines = 0;
    if (port->Devices().ModemLines(port->Handle(), lines) != 0)
        return false;
    static constexpr unsigned bits[] = {SerialLine::kCTS, SerialLine::kDSR, SerialLine::kRI, SerialLine::kDCD};
    return lines & bits[line - 1];
}

namespace {

// Does nothing on a missing or closed port. A line lost during the call returns quietly, since
// LostBy has queued the notice; other errors throw.
void escape(TCustomComm* port, unsigned line, bool on)
{
    if (!port || !port->IsOpen())
        return;
    const int rc = port->Devices().SetModemLines(port->Handle(), line, on);
    if (port->LostBy(rc))
        return;
    if (rc < 0)
        throw ECommError(QStringLiteral("EscapeCommFunction failure"), -rc);
}

}  // namespace

void CommSetDTR(TCustomComm* port, bool on)
{
    escape(port, SerialLine::kDTR, on);
}

void CommSetRTS(TCustomComm* port, bool on)
{
    escape(port, SerialLine::kRTS, on);
}

void CommSetBreak(TCustomComm* port, bool on)
{
    if (!port || !port->IsOpen())
        return;
    const int rc = port->Devices().SetBreak(port->Handle(), on);
    if (port->LostBy(rc))
        return;
    if (rc < 0)
        throw ECommError(QStringLiteral("EscapeCommFunction failure"), -rc);
    // Both queues are emptied after switching the break on as well as off, so unread and unsent
    // bytes are dropped.
    port->PurgeIn();
    port->PurgeOut();
}

QString CommPortName(int number)
{
    return number == 0 ? QStringLiteral("NoPort") : QStringLiteral("Com%1").arg(number);
}
