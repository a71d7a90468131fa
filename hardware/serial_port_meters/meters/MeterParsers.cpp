/*
 * Sets up the serial meters and turns their received bytes into channel values. Constructors fix
 * channel counts, names, timer intervals and port buffers; afterwards bytes gather in RxText, and
 * Parse hands RxText and Values to a free decoding function. Where a meter has its own framing,
 * RxChar or WatchdogTimer decides when a telegram is complete: at a line feed, at 14 bytes, or
 * when a framing helper hands one back. These handlers hold Lock while they change the buffer, the
 * values and the validity flag.
 */
#include "hardware/serial_port_meters/meters/MeterParsers.h"

#include "core/Globals.h"
#include "hardware/serial_port_meters/meters/SegmentDecode.h"
#include "hardware/serial_port_meters/meters/TextTelegrams.h"

namespace {

// The last channel reports overload, in every language.
void nameOverrange(TMultimeter& meter, int channel)
{
    // Channels count from 1 but the name lists from 0, so channel 2 is entry 1. The channel count
    // must be set before this runs.
    meter.LongNames[channel - 1] = QStringLiteral("Overrange");
    meter.ShortNames[channel - 1] = QStringLiteral("OL");
}

// Writes the bytes; a failed write is no error (the watchdog notices).
void writeRequest(TKavo& port, QByteArrayView bytes)
{
    try {
        port.Write(bytes.data(), int(bytes.size()));
    } catch (const ECommError&) {
    }
}

// Chunks from `read` (a meter's readWaiting) until none is left or at
// least `most` bytes are in.
template <class Read>
QByteArray readChunks(qsizetype most, Read read)
{
    QByteArray bytes;
    for (QByteArray chunk = read(); !chunk.isEmpty(); chunk = read()) {
        bytes += chunk;
        // The limit is tested after appending, so the last chunk stays whole: with a limit of 999,
        // two chunks of 600 return 1200 bytes.
        if (bytes.size() >= most)
            break;
    }
    return bytes;
}

// The text of a zero-filled read buffer: the bytes up to the first zero.
QByteArray upToZero(QByteArray bytes)
{
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

} // namespace

// ---- TMetex and the meters built like it

TMetex::TMetex(int channels)
{
    SetKanalAnz(channels);
    // A single channel holds the measured value, so it must not be renamed as the overload
    // channel.
    if (channels > 1)
        nameOverrange(*this, channels);
}

void TMetex::SetPort(int n)
{
    TSerialMultimeter::SetPort(n);
    // Comes after the base call because the request goes out over the port chosen there.
    SendRequest();
}

void TMetex::Parse()
{
    ParseMetexLines(RxText, Values);
}

TVC6x0::TVC6x0() : TMetex(1) {}

void TVC6x0::Parse()
{
    ParseVC6x0(RxText, Values);
}

TME32::TME32(int gap) : TMetex(2)
{
    Gap.SetInterval(gap);
    RequestDelay.SetInterval(400);
    RequestDelay.SetResolution(10);
    RequestDelay.OnTimer = [this](TTickTimer*) {
        // The timer is periodic; stopping it in its own tick makes it fire once per request. A
        // stop from inside the tick does not wait, so it cannot block itself.
        RequestDelay.SetEnabled(false);
        TSerialMultimeter::SendRequest();
    };
}

void TME32::SendRequest()
{
    // Only starts the wait; the tick sends the request 400 ms later. Another call during the wait
    // starts it afresh.
    RequestDelay.SetEnabled(true);
}

void TME32::StopTimers()
{
    // Stopped from outside its tick, the timer waits for a running one, so no delayed request is
    // still being sent when the base stops its own timers.
    RequestDelay.SetEnabled(false);
    TSerialMultimeter::StopTimers();
}

// ---- text meters of their own

TPR506::TPR506()
{
    SetKanalAnz(2);
    nameOverrange(*this, 2);
}

void TPR506::Parse()
{
    ParsePR506(RxText, Values);
}

TVC350::TVC350(bool newModel) : NewModel(newModel)
{
    SetKanalAnz(2);
    nameOverrange(*this, 2);
}

void TVC350::Parse()
{
    ParseVC350(RxText, Values);
}

void TVC350::SendRequest()
{
    if (Watchdog.Interval() != 300)
        Watchdog.SetInterval(300);
    writeRequest(ComPort, NewModel ? QByteArrayView("\xE0\x0D") : QByteArrayView("\xE0\xFF"));
}

void TVC6x5::Parse()
{
    ParseVC6x5(RxText, Values);
}

void TVC6x5::RxChar()
{
    std::lock_guard lock(Lock());
    AppendRx(upToZero(readWaiting()));
    // A line may arrive in several events; RxText keeps the pieces until a line feed is in, then
    // the whole buffer is parsed and emptied.
    if (RxText.contains('\n')) {
        m_dataValid = true;
        Received = true;
        Parse();
        RxText.clear();
    } else if (RxText.size() >= kMaxRxText) {
        RxText.clear();  // no line feed in a full buffer: no line of this meter
    }
}

TGDM70x::TGDM70x(bool bisteGDM)
{
    ComPort.SetBisteGDM(bisteGDM);
    // Receive events are switched off; the watchdog, ticking every 10 ms, does the reading
    // instead.
    ComPort.OnRxChar = nullptr;
    ComPort.SetReadBufferSize(2048);
    ComPort.SetWriteBufferSize(2048);
    SetKanalAnz(2);
    Watchdog.SetInterval(10);
}

void TGDM70x::Parse()
{
    ParseGDM70x(RxText, Values);
}

void TGDM70x::WatchdogTimer()
{
    std::lock_guard lock(Lock());
    // After the last bytes, 100 silent ticks count up and the next one drops the validity, about
    // one second at 10 ms.
    if (IdleTicks >= 100)
        m_dataValid = false;
    else
        ++IdleTicks;
    const QByteArray bytes = upToZero(readChunks(kGDM70xBufferLimit, [this] { return readWaiting(); }));
    if (!bytes.isEmpty()) {
        IdleTicks = 0;
        RxBuffer += bytes;
    }
    // At most one telegram is taken per tick. RxBuffer carries incomplete ones over to later
    // ticks, and the data turns valid only after Parse has run.
    if (std::optional<QByteArray> telegram = TakeGDM70xTelegram(RxBuffer)) {
        RxText = *telegram;
        Parse();
        m_dataValid = true;
    }
}

TSartoriusWaage::TSartoriusWaage()
{
    SetKanalAnz(2);
}

void TSartoriusWaage::SetKanalAnz(int n)
{
    std::lock_guard lock(Lock());
    TSerialMultimeter::SetKanalAnz(n);
    // With fewer than two channels there is no second entry to name.
    if (n < 2)
        return;
    LongNames[0] = Lang3("Wert", "Value", "Valeur");
    ShortNames[0] = QStringLiteral("Z");
    LongNames[1] = QStringLiteral("Ready");
    ShortNames[1] = QStringLiteral("RDY");
}

void TSartoriusWaage::SetPort(int n)
{
    TSerialMultimeter::SetPort(n);
    SendRequest();
}

void TSartoriusWaage::Parse()
{
    ParseSartorius(RxText, Values);
}

void TSartoriusWaage::SendRequest()
{
    writeRequest(ComPort, "\x1B" "P\r\n");
}

THygrometer8711::THygrometer8711()
{
    SetKanalAnz(2);
    Gap.SetInterval(300);
    Watchdog.SetInterval(3000);
}

void THygrometer8711::Parse()
{
    ParseHygrometer8711(RxText, Values);
}

TAnemometer8903::TAnemometer8903()
{
    SetKanalAnz(2);
    Watchdog.SetInterval(3000);
}

void TAnemometer8903::Parse()
{
    ParseAnemometer8903(RxText, Values);
}

TThermometer8851::TThermometer8851(int channels)
{
    SetKanalAnz(channels);
}

void TThermometer8851::Parse()
{
    ParseThermometer8851(RxText, Values);
}

void TManometer82xxx::Parse()
{
    ParseManometer82xxx(RxText, Values);
}

TLX1108::TLX1108()
{
    ComPort.SetReadBufferSize(2048);
    ComPort.SetWriteBufferSize(2048);
    SetKanalAnz(4);
    // Overrange is not the last channel here, so nameOverrange does not fit; channel 1 keeps the
    // name it got from SetKanalAnz.
    LongNames[1] = QStringLiteral("Overrange");
    ShortNames[1] = QStringLiteral("O");
    LongNames[2] = QStringLiteral("Underrange");
    ShortNames[2] = QStringLiteral("U");
    LongNames[3] = QStringLiteral("Lux/Fc");
    ShortNames[3] = QStringLiteral("Lux");
}

void TLX1108::Parse()
{
    ParseLX1108(RxText, Values);
}

// ---- segment and digit meters

void TVC8x0::Parse()
{
    ParseVC8x0(RxText, Values);
}

void TVC9x0::Parse()
{
    ParseVC9x0(RxText, Values);
}

TDT_4000ZC::TDT_4000ZC()
{
    Watchdog.SetInterval(3000);
}

void TDT_4000ZC::Parse()
{
    ParseDT4000ZC(RxText, Values);
}

void TDT_4000ZC::RxChar()
{
    std::lock_guard lock(Lock());
    // Everything waiting, but never more than a full buffer in one event.
    AppendRx(readChunks(kMaxRxText - RxText.size(), [this] { return readWaiting(); }));
    // Runs before the length test, so the 14 bytes are counted in the buffer as the resync leaves
    // it. A shorter rest waits for the next event: 9 bytes, then 5 more, make a telegram.
    ResyncDT4000ZC(RxText);
    if (RxText.size() >= 14) {
        m_dataValid = true;
        Received = true;
        Parse();
        RxText.clear();
    }
}

THC608::THC608()
{
    Watchdog.SetEnabled(false);
}

void THC608::Parse()
{
    ParseHC608(RxText, Values);
}

void THC608::RxChar()
{
    std::lock_guard lock(Lock());
    m_dataValid = true;
    Received = true;
    // One event can complete several telegrams; they are parsed in order, so the values end up as
    // the last one left them. m_frames keeps the framing state between events.
    for (const QByteArray& telegram : FeedHC608(m_frames, readChunks(999, [this] { return readWaiting(); }))) {
        RxText = telegram;
        Parse();
    }
    RxText = m_frames.Pending;
}

TMetexMS1280::TMetexMS1280()
{
    SetKanalAnz(3);
    nameOverrange(*this, 3);
}

void TMetexMS1280::Parse()
{
    // An overlong telegram also empties the port's input, so that its waiting remainder is not
    // read as the start of the next one. RxText is cleared in either case.
    if (ParseMS1280(RxText, Values) == TMS1280Telegram::TooLong) {
        try {
            ComPort.PurgeIn();
        } catch (const ECommError&) {
        }
        m_dataValid = false;
    }
    RxText.clear();
}

void TMetexMS1280::RxChar()
{
    {
        std::lock_guard lock(Lock());
        m_dataValid = true;
        // Enabling a running timer would restart it, so later bytes leave it alone and the gap
        // counts from the first event.
        if (Gap.Enabled())
            return;
    }
    // Started after the lock is released: SetEnabled can wait for an earlier tick to return, and a
    // tick needing the same lock would then never finish.
    Gap.SetEnabled(true);
}
