/*
 * Stores a meter's channels, offers the text helpers for telegrams and runs the serial receive
 * cycle. RxChar begins RxText with the first bytes and starts Gap, GapTimer adds the rest and lets
 * the virtual Parse turn the text into Values, and TMeterPinValues::Take copies these out for the
 * pins. The watchdog runs beside this and learns from Received whether a telegram came. The lock
 * is recursive, so methods that take it may call one another, but requests are written and timers
 * switched after it is released.
 */
#include "hardware/serial_port_meters/meters/Multimeter.h"

#include "core/Globals.h"

#include <algorithm>

// ---- TMultimeter

TMultimeter::TMultimeter() = default;

TMultimeter::~TMultimeter() = default;

void TMultimeter::SetKanalAnz(int n)
{
    std::lock_guard lock(m_lock);
    m_kanalAnz = n;
    // The names below are appended, so the old ones must go first. The lock is held from here to
    // the end, so no reader taking it sees a half-built channel list. A negative n is stored as it
    // is but makes no channels.
    Clear();
    const int count = std::max(n, 0);
    Values.assign(size_t(count), 0.0);
    for (int k = 1; k <= count; ++k) {
        LongNames << Lang3("Kanal ", "Channel ", "Canal ") + QString::number(k);
        ShortNames << Lang3("K", "CH", "CH") + QString::number(k);
    }
    ZeroValues();
}

Extended TMultimeter::GetValue(int n) const
{
    std::lock_guard lock(m_lock);
    if (n < 1 || n > int(Values.size()))
        return 0;
    return Values[size_t(n - 1)];
}

// ---- TMeterPinValues

void TMeterPinValues::Resize(int pins, const TMultimeter* meter)
{
    m_values.assign(size_t(std::max(pins, 0)), 0.0);
    Take(meter);
}

void TMeterPinValues::Take(const TMultimeter* meter)
{
    if (!meter) {
        std::fill(m_values.begin(), m_values.end(), 0.0);
        return;
    }
    std::lock_guard lock(meter->Lock());
    // KanalAnz may be negative, hence the clamp before it bounds an index. With two channels, four
    // pins and invalid data the pins read value 1, value 2, 5.0 and 0.
    const size_t channels = size_t(std::clamp(meter->KanalAnz(), 0, int(meter->Values.size())));
    for (size_t k = 0; k < m_values.size(); ++k) {
        if (k < channels)
            m_values[k] = meter->Values[k];
        else if (k == size_t(meter->KanalAnz()))
            m_values[k] = meter->m_dataValid ? 0.0 : 5.0;
        else
            m_values[k] = 0.0;
    }
}

Extended MeterUnitFactor(QStringView unit)
{
    // Units whose first letter is no prefix: pounds per square inch (gauge,
    // absolute) and parts per million, billion, trillion.
    static constexpr QLatin1StringView unprefixed[] = {QLatin1StringView("psi"), QLatin1StringView("psia"),
                                                       QLatin1StringView("psig"), QLatin1StringView("ppm"),
                                                       QLatin1StringView("ppb"), QLatin1StringView("ppt")};
    // These must match as a whole and are tested before the prefixes, or "ppm" would count as pico
    // and give 1e-12. Otherwise the first character decides: "mV" gives 1e-3, "kHz" 1e3, and " mV"
    // with a leading blank gives 1, so trim the unit first.
    if (unit.isEmpty() || std::ranges::any_of(unprefixed, [unit](QLatin1StringView name) { return unit == name; }))
        return 1;
    switch (unit.front().unicode()) {
    case 'G': return 1e9L;
    case 'M': return 1e6L;
    case 'K':
    case 'k': return 1e3L;
    case 'm': return 1e-3L;
    case 'u':
    case u'\u00B5':  // micro sign
    case u'\u03BC':  // Greek small mu
        return 1e-6L;
    case 'n': return 1e-9L;
    case 'p': return 1e-12L;
    default: return 1;
    }
}

QString MeterTrimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first).toString();
}

Extended TMultimeter::UnitFactor(const QString& unit) const
{
    return MeterUnitFactor(unit);
}

QString TMultimeter::TrimBlanks(const QString& text) const
{
    return MeterTrimBlanks(text);
}

void TMultimeter::ZeroValues()
{
    std::lock_guard lock(m_lock);
    std::fill(Values.begin(), Values.end(), 0.0);
}

namespace {

template <class Char>
bool inNumberSet(Char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E';
}

// Takes the first run without checking that it is a number: "DC-1.234 V" gives "-1.234", but an
// "E" in a word ahead of the digits is already a run. Without a match, first equals the size and
// the result is empty.
template <class Text>
Text extractRun(const Text& text)
{
    qsizetype first = 0;
    while (first < text.size() && !inNumberSet(text[first]))
        ++first;
    qsizetype end = first;
    while (end < text.size() && inNumberSet(text[end]))
        ++end;
    return text.sliced(first, end - first);
}

}  // namespace

QString MeterExtractNumber(QStringView text)
{
    return extractRun(text).toString();
}

QByteArray MeterExtractNumber(QByteArrayView text)
{
    return extractRun(text).toByteArray();
}

QString TMultimeter::ExtractNumber(const QString& text)
{
    return MeterExtractNumber(QStringView(text));
}

QByteArray TMultimeter::ExtractNumber(const QByteArray& text)
{
    return MeterExtractNumber(QByteArrayView(text));
}

void TMultimeter::Clear()
{
    std::lock_guard lock(m_lock);
    Values.clear();
    LongNames.clear();
    ShortNames.clear();
}

bool TMultimeter::DataValid() const
{
    std::lock_guard lock(m_lock);
    return m_dataValid;
}

void TMultimeter::SetDataValid(bool valid)
{
    std::lock_guard lock(m_lock);
    m_dataValid = valid;
}

// ---- TSerialMultimeter

TSerialMultimeter::TSerialMultimeter()
{
    // The handlers capture this and call virtual methods, so a subclass's RxChar or WatchdogTimer
    // is the one that runs.
    ComPort.OnRxChar = [this](TCustomComm*, int) { RxChar(); };
    // A lost line is a silent meter at once: no telegram will come.
    ComPort.OnLost = [this](TCustomComm*) { SetDataValid(false); };
    ComPort.SetReadBufferSize(256);
    ComPort.SetWriteBufferSize(256);
    ComPort.SetMultimeter(true);
    ComPort.SetParity(TParity::None);
    Watchdog.OnTimer = [this](TTickTimer*) { WatchdogTimer(); };
    Watchdog.SetInterval(2000);
    Gap.OnTimer = [this](TTickTimer*) { GapTimer(); };
    Gap.SetInterval(200);
    Gap.SetResolution(10);
    // During construction this call reaches the version of this class, not a subclass override; a
    // subclass with its own channels sets them in its constructor.
    SetKanalAnz(1);
    Watchdog.SetEnabled(true);
}

TSerialMultimeter::~TSerialMultimeter()
{
    // Subclass parts are already gone here, so only Watchdog and Gap can be stopped; TMeterDeleter
    // makes the virtual call earlier, while the object is whole.
    TSerialMultimeter::StopTimers();
}

void TSerialMultimeter::SetPort(int n)
{
    // A telegram cut short by the port's change is dropped; no tick reads a
    // port that is being closed.
    Gap.SetEnabled(false);
    try {
        ComPort.SetPort(n);
    } catch (const ECommError&) {
        try {
            ComPort.SetPort(NoPort);
        } catch (const ECommError&) {
        }
    }
    // The number asked for is kept even when opening failed and the port was set to NoPort.
    PortNumber = std::uint8_t(n);
    SendRequest();
}

void TSerialMultimeter::Parse()
{
    if (!Values.empty())
        Values[0] = 0;
}

void TSerialMultimeter::SendRequest()
{
    static const char request = 'D';
    try {
        ComPort.Write(&request, 1);
    } catch (const ECommError&) {
    }
}

void TSerialMultimeter::WatchdogTimer()
{
    {
        std::lock_guard lock(Lock());
        if (Received) {
            Received = false;
            SilentTicks = 0;
            return;
        }
    }
    // Sent between the two holds of the lock, because a write may wait and would block GapTimer
    // and the readers.
    SendRequest();
    std::lock_guard lock(Lock());
    // The first silent tick gives 1 and keeps the values, the second gives 2 and zeroes them; the
    // count then stays at 2 until a telegram resets it.
    if (SilentTicks < 2)
        ++SilentTicks;
    if (SilentTicks == 2)
        ZeroValues();
    m_dataValid = false;
}

void TSerialMultimeter::RxChar()
{
    {
        std::lock_guard lock(Lock());
        m_dataValid = true;
        // While Gap runs, the bytes stay queued in the port for GapTimer to fetch.
        if (Gap.Enabled())
            return;
        QByteArray bytes = readWaiting();
        // What follows the zero byte is dropped, not put back: 31 32 00 33 leaves "12".
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        RxText = bytes;
    }
    Gap.SetEnabled(true);
}

void TSerialMultimeter::GapTimer()
{
    {
        std::lock_guard lock(Lock());
        AppendRx(readWaiting());
        // Set before Parse, so a telegram that Parse rejects still counts as received and the
        // watchdog stays quiet.
        Received = true;
        try {
            Parse();
        } catch (...) {
            // A telegram the parser cannot take keeps the old values.
        }
    }
    // Gap goes off before the request is sent; otherwise the first bytes of a quick answer could
    // find it running and RxChar would not begin a new telegram.
    Gap.SetEnabled(false);
    SendRequest();
}

void TSerialMultimeter::StopTimers()
{
    // Call this without holding Lock(): it waits for a running tick, and GapTimer needs the lock
    // to finish.
    Watchdog.SetEnabled(false);
    Gap.SetEnabled(false);
}

void TSerialMultimeter::AppendRx(const QByteArray& bytes)
{
    std::lock_guard lock(Lock());
    // With 150 bytes held, 48 of a further 99 still fit into the 198 and the rest are lost.
    const qsizetype room = kMaxRxText - RxText.size();
    if (room > 0)
        RxText.append(bytes.left(room));
}

QByteArray TSerialMultimeter::RxTextCopy() const
{
    std::lock_guard lock(Lock());
    return RxText;
}

QByteArray TSerialMultimeter::readWaiting()
{
    QByteArray bytes(kChunk, '\0');
    int n = 0;
    try {
        n = ComPort.Read(bytes.data(), kChunk);
    } catch (const ECommError&) {
        n = 0;
    }
    bytes.truncate(std::max(n, 0));
    return bytes;
}

void TMeterDeleter::operator()(TSerialMultimeter* meter) const
{
    if (!meter)
        return;
    meter->StopTimers();
    delete meter;
}
