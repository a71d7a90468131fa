#pragma once
// Modem-line devices under test, without real time and without a port:
//
// SteppingManualClock: a ManualClock that moves on by a step at every
// reading, so busy waits end; SetTicks (through setTickBase) puts the tick
// count near its wrap, Advance jumps ahead.
//
// BoxLines: the fake line driver playing a device clocked bit by bit. One
// output edge is the box's clock (a rising DTR or RTS, the break switched
// on, or a byte written); at every clock it keeps the output lines, and it
// answers CTS from a function of the number of clocks so far. Frames()
// gives the words written inside RTS-high frames (the data line's level at
// each clock, least significant bit first). Lines can be made to refuse a
// change (a device pulled out).
//
// ScopedLanguage (KitTestSupport.h) sets the language of the names.
//
// BoxLine: a COM number mapped onto a pty peer through BoxLines, with the
// clock, the lines and a table of shared port objects installed for the
// scope.

#include "core/Clock.h"
#include "hardware/framework/SerialInterface.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/hardware/support/SerialTestSupport.h"

#include <functional>
#include <mutex>
#include <vector>

class SteppingManualClock final : public Clock {
public:
    explicit SteppingManualClock(std::int64_t stepMicros = 10) : m_step(stepMicros) {}
    std::int64_t performanceCounter() const override
    {
        m_inner.advanceMicroseconds(m_step);
        return m_inner.performanceCounter();
    }
    std::int64_t performanceFrequency() const override { return m_inner.performanceFrequency(); }
    std::uint32_t tickCount() const override
    {
        m_inner.advanceMicroseconds(m_step);
        return m_inner.tickCount();
    }
    QDateTime now() const override { return m_inner.now(); }
    void setTickBase(std::uint32_t base)
    {
        m_base = base;
        m_inner.setTickBase(base);
    }
    // The tick count reads `ticks` now (near its wrap, for instance).
    void SetTicks(std::uint32_t ticks) { setTickBase(ticks - (m_inner.tickCount() - m_base)); }
    void Advance(std::int64_t ms) { m_inner.advanceMilliseconds(ms); }

private:
    mutable ManualClock m_inner;
    std::int64_t m_step;
    std::uint32_t m_base = 0;
};

class BoxLines : public FakeLineDriver {
public:
    // The clock edge: SerialLine::kDTR or kRTS rising, 0 for the break
    // switched on, kWriteClock for every byte written.
    static constexpr unsigned kWriteClock = 0x100;
    void ClockOn(unsigned edge);
    // CTS at a reading, from the clocks counted so far (none: the input
    // lines of the fake driver).
    void SetCts(std::function<bool(int clocks)> cts);
    // DSR on beside the fake driver's inputs.
    void SetDsr(bool on);
    // Every line change is refused (-EINVAL) from now on.
    void Refuse(bool on);

    int Clocks() const;
    // The output lines (and bit 0x80 for the break) at each clock.
    std::vector<unsigned> AtClocks() const;
    // Words written inside RTS-high frames: dataLine's level at each clock,
    // least significant bit first.
    std::vector<unsigned> Frames(unsigned dataLine = SerialLine::kDTR) const;
    void Forget();

    int ModemLines(int fd, unsigned& lines) override;
    int SetModemLines(int fd, unsigned lines, bool on) override;
    int SetBreak(int fd, bool on) override;
    int Write(int fd, const void* buffer, int count) override;

private:
    void clock();

    struct AtClock {
        unsigned Lines;
        int Frame;  // the RTS rises before it
    };
    mutable std::mutex m_mutex;
    unsigned m_edge = SerialLine::kDTR;
    std::function<bool(int)> m_cts;
    bool m_dsr = false;
    bool m_refuse = false;
    std::vector<AtClock> m_atClocks;
    int m_rtsRises = 0;
};

class BoxLine {
public:
    static constexpr int kCom = 4;

    BoxLine();
    ~BoxLine();
    BoxLine(const BoxLine&) = delete;
    BoxLine& operator=(const BoxLine&) = delete;

    SteppingManualClock Clock;
    PtyPeer Peer;
    BoxLines Lines;
    TSerialPortTable Table;

private:
    ScopedClock m_clock{Clock};
    ScopedSerialDevices m_devices{Lines};
};

// Runs the interface's steps until the clock has moved on by ms.
void StepFor(TIOInterface& iface, std::uint32_t ms);
