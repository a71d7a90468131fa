#pragma once
// A pseudo terminal in raw mode whose slave is COM 1 of the serial device
// layer while it lives, for benchmarks of serial steps on an idle line, and
// the floor of a receive step there: one bare FIONREAD ioctl.

#include "hardware/framework/SerialDevice.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

class PtyLine : public SerialDevices {
public:
    PtyLine()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios t{};
        ::tcgetattr(m_slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
        m_path = QFile::decodeName(name);
        InstallSerialDevices(this);
    }
    ~PtyLine() override
    {
        InstallSerialDevices(nullptr);
        ::close(m_slave);
        HangUp();
    }
    // The far end goes away: the line hangs up.
    void HangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    QString DevicePath(int com) const override { return com == 1 ? m_path : QString(); }
    int Slave() const { return m_slave; }
    bool Ok() const { return !m_path.isEmpty(); }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// Asks the idle line for its queued bytes in every round.
inline void FionreadFloor(benchmark::State& state)
{
    PtyLine line;
    if (!line.Ok()) {
        state.SkipWithError("no pseudo terminal");
        return;
    }
    for (auto _ : state) {
        int n = 0;
        ::ioctl(line.Slave(), FIONREAD, &n);
        benchmark::DoNotOptimize(n);
    }
}
