#pragma once
// The port cards' test bench: the fake register map as the port layer, a
// permission service over it, and a clock whose performance counter moves
// on by itself at each reading (so a driver's busy wait ends at once)
// while its tick count stays where the test puts it.

#include "core/Clock.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIoFake.h"

#include <QDateTime>

#include <cstdint>
#include <utility>
#include <vector>

class TCardClock final : public Clock {
public:
    std::int64_t performanceCounter() const override { return m_micros += 100; }
    std::int64_t performanceFrequency() const override { return 1'000'000; }
    std::uint32_t tickCount() const override { return Ticks; }
    QDateTime now() const override { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); }

    std::uint32_t Ticks = 1000;

private:
    mutable std::int64_t m_micros = 0;
};

using PortWrite = std::pair<quint16, quint16>;

struct CardBench {
    TFakePortIo Ports;
    TNT40 Nt{QStringLiteral("/opt/qx/")};
    TCardClock Time;
    ScopedClock Scope{Time};

    // grantAll: every port is reachable from the start, so a driver that
    // touches ports it should leave alone shows in the log; without it only
    // the ranges the drivers ask for are.
    explicit CardBench(bool grantAll = true)
    {
        InstallNT40(&Nt);
        if (grantAll) {
            Nt.OpenDevice();
            Nt.SetPortRange(0, 0xFFFF, true);
            Nt.ActivateIOPM();
        }
    }
    ~CardBench() { InstallNT40(nullptr); }

    // The writes of the log (port and value, bytes and words alike) from
    // the access `from` on.
    std::vector<PortWrite> Writes(size_t from = 0) const
    {
        std::vector<PortWrite> out;
        const auto& log = Ports.Log();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].Dir == TFakePortIo::Direction::Out)
                out.emplace_back(log[i].Port, log[i].Value);
        return out;
    }
    // The values written to one port.
    std::vector<quint16> WritesTo(quint16 port) const
    {
        std::vector<quint16> out;
        for (const auto& [p, v] : Writes())
            if (p == port)
                out.push_back(v);
        return out;
    }
    // One step of the interface with the log cleared first.
    void Step(TIOInterface& iface)
    {
        Ports.ClearLog();
        iface.MachEsJetzt();
    }
};

// The pin values of a port as 0/1 bits, pin i in bit i.
inline std::uint32_t Levels(const TIOPort& port)
{
    return port.GetBits32();
}
