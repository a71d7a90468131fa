#pragma once
// The base of every meter driver.
//
// TMultimeter is a meter's channel model: KanalAnz channels, one value per
// channel (channel 1 first), a long name (the pin description) and a short
// name (the pin name) per channel, the data-valid flag, and the text helpers
// the telegram parsers share.
//
// TSerialMultimeter is a meter on a serial line of its own (ComPort, not the
// object the serial interfaces share per COM number) and runs the receive
// cycle:
//   - a request goes out when SetPort opens the port, after every parsed
//     telegram and on every silent watchdog tick;
//   - RxChar (the port's received-characters event, GUI thread) sets
//     DataValid; unless Gap runs, it replaces RxText with the bytes waiting
//     (at most 99, up to the first zero byte) and starts Gap;
//   - GapTimer (200 ms later, on Gap's own thread) appends the bytes waiting
//     (at most 99, zero bytes included) to RxText, sets Received, calls
//     Parse, stops Gap and sends the next request;
//   - WatchdogTimer (every 2000 ms, GUI thread): after a telegram it clears
//     Received and SilentTicks; otherwise it sends a request, counts
//     SilentTicks up to 2, zeroes the values from the second silent tick on
//     and clears DataValid.
// So a telegram is what arrives from its first byte until 200 ms later; a
// meter that falls silent shows DataValid false 2 to 4 s after its last
// telegram with the values kept, and zero values 2 s later. A meter whose
// line is lost (ComPort.OnLost: the adapter pulled) is silent at once:
// DataValid false, the values then as the watchdog sets them.
//
// One lock per meter (Lock()) guards RxText, the values, DataValid, Received
// and SilentTicks: RxChar, GapTimer (from its first read to the end of
// Parse), WatchdogTimer, GetValue, ZeroValues, SetKanalAnz, DataValid() and
// a port's reading (TMeterPinValues::Take, once per step) take it. Parse runs with it held. No port call that can wait is made while
// holding it except reads of bytes already waiting.
//
// A meter is freed only after its timers stopped and a running tick
// returned: free it through TMeterPtr (or call StopTimers before delete);
// a subclass with timers of its own stops them in its StopTimers.
//
// A concrete meter sets its line settings (ComPort) and its channel count in
// its constructor and overrides Parse and, where the meter needs it,
// SendRequest, RxChar and WatchdogTimer.

#include "core/Extended.h"
#include "hardware/framework/Comm.h"
#include "hardware/serial_port_meters/meters/MMTimer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The text helpers as free functions, for parsers without a meter object;
// TMultimeter's UnitFactor, TrimBlanks and ExtractNumber give the same.
Extended MeterUnitFactor(QStringView unit);
QString MeterTrimBlanks(QStringView text);
QString MeterExtractNumber(QStringView text);
QByteArray MeterExtractNumber(QByteArrayView text);

class TMultimeter {
public:
    // No channels; DataValid false.
    TMultimeter();
    virtual ~TMultimeter();
    TMultimeter(const TMultimeter&) = delete;
    TMultimeter& operator=(const TMultimeter&) = delete;

    int KanalAnz() const { return m_kanalAnz; }

    // ---- virtual operations, in this order

    // Stores n, clears the channels, then makes n channels of value 0 named
    // by the language: long "Kanal k" / "Channel k" / "Canal k", short "Kk"
    // (German) or "CHk" (English, French), k from 1.
    virtual void SetKanalAnz(int n);
    // Channel n (1-based); 0 outside 1..KanalAnz.
    virtual Extended GetValue(int n) const;
    // The decimal factor of a unit text: "psi" and an empty text 1; else the
    // first character: G 1e9, M 1e6, K or k 1e3, m 1e-3, u 1e-6, n 1e-9,
    // p 1e-12, anything else 1.
    virtual Extended UnitFactor(const QString& unit) const;
    // The text without leading and trailing blanks (character 32 only).
    virtual QString TrimBlanks(const QString& text) const;

    // ---- operations

    // Every channel value := 0.
    void ZeroValues();
    // The first run of characters of the set "+", "-", ".", "0".."9", "E"
    // (lowercase "e" and the comma are not in it); empty when there is none.
    // Not core/Helpers.h's ExtractNumber, which gives a value.
    static QString ExtractNumber(const QString& text);
    static QByteArray ExtractNumber(const QByteArray& text);
    // Frees every channel and empties both name lists.
    void Clear();

    // True while telegrams arrive (under the lock).
    bool DataValid() const;
    void SetDataValid(bool valid);

    // The meter's lock (recursive: Parse, which runs under it, may call
    // ZeroValues and SetKanalAnz).
    std::recursive_mutex& Lock() const { return m_lock; }

    // ---- fields (under the lock)

    std::vector<double> Values;
    QStringList LongNames;
    QStringList ShortNames;

protected:
    int m_kanalAnz = 0;
    bool m_dataValid = false;

private:
    // Reads the flag within its own hold of the lock.
    friend class TMeterPinValues;
    mutable std::recursive_mutex m_lock;
};

// What a meter's input port reads, as one reading of the meter: Take copies
// every pin's value under one hold of the meter's lock, so the values of
// one step all come from the same moment (never half of one telegram and
// half of the next, nor values of a telegram beside the ERR of a silent
// meter), and the step waits at most for a parse in progress. Pin k: the
// value of channel k + 1; on the pin after the channels 0 while the data is
// valid and 5.0 when not; beyond it (and without a meter) 0.
class TMeterPinValues {
public:
    // Room for a port's pins (allocates: not in a step), then a reading.
    void Resize(int pins, const TMultimeter* meter);
    // Reads the meter (allocates nothing).
    void Take(const TMultimeter* meter);
    // Pin k of the last reading; 0 outside the pins.
    Extended Value(int k) const
    {
        return k >= 0 && size_t(k) < m_values.size() ? Extended(m_values[size_t(k)]) : 0.0L;
    }

private:
    // As the meter keeps its values (ERR's 0 and 5 are exact).
    std::vector<double> m_values;
};

class TSerialMultimeter : public TMultimeter {
public:
    // The receive cycle's largest read: RxChar and GapTimer take at most
    // this many bytes each; more stay queued and begin the next telegram.
    static constexpr int kChunk = 99;
    // RxText never grows beyond this (a receive override that appends
    // through AppendRx included).
    static constexpr int kMaxRxText = 2 * kChunk;

    // ComPort: buffers of 256 bytes, Multimeter on, parity none, no port
    // (9600 baud, 8 data bits, 1 stop bit until the subclass sets its own),
    // its received-characters event on RxChar; Watchdog 2000 ms, enabled;
    // Gap 200 ms, resolution 10, disabled; one channel; DataValid false.
    TSerialMultimeter();
    // Stops the timers (StopTimers), then frees the port.
    ~TSerialMultimeter() override;

    // ---- virtual operations added, in this order

    // Gap stopped, ComPort to COM n (0 closes; a port that cannot be opened
    // stays closed, without an error), PortNumber := n, then SendRequest.
    virtual void SetPort(int n);
    // Decodes RxText into the values (under the lock); the base sets
    // channel 1 to 0.
    virtual void Parse();
    // Writes "D" (0x44). Meters that send on their own override it with an
    // empty operation. A failed write is no error.
    virtual void SendRequest();
    // The watchdog's tick (GUI thread), see above.
    virtual void WatchdogTimer();
    // The received-characters event (GUI thread), see above.
    virtual void RxChar();

    // Gap's tick (Gap's thread), see above.
    void GapTimer();
    // Watchdog and Gap off; returns when a running tick has returned. A
    // subclass with timers of its own stops them too and calls this.
    virtual void StopTimers();

    // Appends bytes to RxText, keeping at most kMaxRxText (the first ones).
    void AppendRx(const QByteArray& bytes);
    // A copy of RxText (under the lock).
    QByteArray RxTextCopy() const;

    // ---- fields

    TKavo ComPort;
    std::uint8_t PortNumber = 0;
    TWindowTimer Watchdog;
    TMMTimer Gap;
    // Under the lock.
    QByteArray RxText;
    bool Received = false;
    int SilentTicks = 0;

protected:
    // Reads the bytes waiting, at most kChunk; empty when there are none or
    // the port fails.
    QByteArray readWaiting();
};

// Frees a meter after stopping its timers.
struct TMeterDeleter {
    void operator()(TSerialMultimeter* meter) const;
};
using TMeterPtr = std::unique_ptr<TSerialMultimeter, TMeterDeleter>;
// A meter of a known class, freed the same way; it converts to TMeterPtr.
template <class Meter>
using TOwnedMeter = std::unique_ptr<Meter, TMeterDeleter>;

template <class Meter, class... Args>
TOwnedMeter<Meter> MakeMeter(Args&&... args)
{
    return TOwnedMeter<Meter>(new Meter(std::forward<Args>(args)...));
}
