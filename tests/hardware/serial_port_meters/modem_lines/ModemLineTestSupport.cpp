/*
 * Plays a bit-clocked device at the far end of a serial line. The overridden driver calls watch
 * for one chosen edge, and at each such edge the output lines are stored with the number of RTS
 * rises so far. CTS answers and frame words are both worked out from that record. One mutex guards
 * it and is released before clock() runs, which takes it again.
 */
#include "tests/hardware/serial_port_meters/modem_lines/ModemLineTestSupport.h"

#include <cerrno>

void BoxLines::ClockOn(unsigned edge)
{
    std::lock_guard lock(m_mutex);
    m_edge = edge;
}

void BoxLines::SetCts(std::function<bool(int clocks)> cts)
{
    std::lock_guard lock(m_mutex);
    m_cts = std::move(cts);
}

void BoxLines::SetDsr(bool on)
{
    std::lock_guard lock(m_mutex);
    m_dsr = on;
}

void BoxLines::Refuse(bool on)
{
    std::lock_guard lock(m_mutex);
    m_refuse = on;
}

int BoxLines::Clocks() const
{
    std::lock_guard lock(m_mutex);
    return int(m_atClocks.size());
}

std::vector<unsigned> BoxLines::AtClocks() const
{
    std::lock_guard lock(m_mutex);
    std::vector<unsigned> lines;
    for (const AtClock& c : m_atClocks)
        lines.push_back(c.Lines);
    return lines;
}

// A changed RTS count starts a new word. With dataLine high at the first and third clock of a
// frame the word is 1 + 4 = 5. A frame may hold 32 clocks at most, the width of the word.
std::vector<unsigned> BoxLines::Frames(unsigned dataLine) const
{
    std::vector<AtClock> clocks;
    {
        std::lock_guard lock(m_mutex);
        clocks = m_atClocks;
    }
    std::vector<unsigned> frames;
    int frame = -1;
    int bit = 0;
    for (const AtClock& c : clocks) {
        if (!(c.Lines & SerialLine::kRTS))
            continue;
        if (c.Frame != frame) {
            frames.push_back(0);
            bit = 0;
            frame = c.Frame;
        }
        if (c.Lines & dataLine)
            frames.back() |= 1u << bit;
        ++bit;
    }
    return frames;
}

void BoxLines::Forget()
{
    std::lock_guard lock(m_mutex);
    // The RTS count runs on, as Frames() looks only for a change in it.
    m_atClocks.clear();
    ClearChanges();
}

void BoxLines::clock()
{
    const unsigned lines = Outputs() | (BreakOn() ? 0x80u : 0u);
    std::lock_guard lock(m_mutex);
    m_atClocks.push_back({lines, m_rtsRises});
}

int BoxLines::ModemLines(int fd, unsigned& lines)
{
    FakeLineDriver::ModemLines(fd, lines);
    std::function<bool(int)> cts;
    int clocks = 0;
    bool dsr = false;
    {
        std::lock_guard lock(m_mutex);
        cts = m_cts;
        clocks = int(m_atClocks.size());
        dsr = m_dsr;
    }
    // Called without the mutex, so the function may itself ask for Clocks().
    if (cts) {
        lines &= ~SerialLine::kCTS;
        if (cts(clocks))
            lines |= SerialLine::kCTS;
    }
    if (dsr)
        lines |= SerialLine::kDSR;
    return 0;
}

int BoxLines::SetModemLines(int fd, unsigned lines, bool on)
{
    unsigned edge = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_refuse)
            return -EINVAL;
        edge = m_edge;
    }
    // Decided before the base call, while Outputs() still shows the old level. Edge 0 matches no
    // line here.
    const bool rising = on && (lines & edge) && !(Outputs() & edge);
    // Counted ahead of clock(), so a clock made by the RTS rise itself belongs to the new frame.
    if (on && (lines & SerialLine::kRTS) && !(Outputs() & SerialLine::kRTS)) {
        std::lock_guard lock(m_mutex);
        ++m_rtsRises;
    }
    const int rc = FakeLineDriver::SetModemLines(fd, lines, on);
    if (rising)
        clock();
    return rc;
}

int BoxLines::SetBreak(int fd, bool on)
{
    unsigned edge = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_refuse)
            return -EINVAL;
        edge = m_edge;
    }
    const bool rising = on && edge == 0 && !BreakOn();
    const int rc = FakeLineDriver::SetBreak(fd, on);
    if (rising)
        clock();
    return rc;
}

int BoxLines::Write(int fd, const void* buffer, int count)
{
    const int rc = FakeLineDriver::Write(fd, buffer, count);
    bool writeClock = false;
    {
        std::lock_guard lock(m_mutex);
        writeClock = m_edge == kWriteClock;
    }
    for (int i = 0; writeClock && i < rc; ++i)
        clock();
    return rc;
}

BoxLine::BoxLine()
{
    Lines.Map(kCom, Peer.SlavePath());
    InstallSerialPorts(&Table);
}

BoxLine::~BoxLine()
{
    InstallSerialPorts(nullptr);
}

void StepFor(TIOInterface& iface, std::uint32_t ms)
{
    // The unsigned difference holds across the wrap: from 0xFFFFFFF0 to 0x10 it is 32.
    const std::uint32_t start = Clock::instance().tickCount();
    while (Clock::instance().tickCount() - start < ms)
        iface.MachEsJetzt();
}
