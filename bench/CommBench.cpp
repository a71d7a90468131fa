// A receive block's step on an idle line: the port object's InQueCount and
// an empty Read beside a bare FIONREAD ioctl on the same pseudo terminal.
// The port adds the empty read (one more system call), the transfer lock
// and the device layer's virtual calls; both sides find nothing queued.

#include "hardware/framework/Comm.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo terminal in raw mode whose slave is COM 1 while it lives.
class IdleLine : public SerialDevices {
public:
    IdleLine()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios t {};
        ::tcgetattr(m_slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
        m_path = QFile::decodeName(name);
        InstallSerialDevices(this);
    }
    ~IdleLine() override
    {
        InstallSerialDevices(nullptr);
        ::close(m_slave);
        ::close(m_master);
    }
    QString DevicePath(int com) const override { return com == 1 ? m_path : QString(); }
    int Slave() const { return m_slave; }
    bool Ok() const { return !m_path.isEmpty(); }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

void CommFionreadFloor(benchmark::State& state)
{
    IdleLine line;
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
BENCHMARK(CommFionreadFloor);

void CommIdleReceiveStep(benchmark::State& state)
{
    IdleLine line;
    TKavo port;
    port.SetPort(1);
    if (!line.Ok() || !port.IsOpen()) {
        state.SkipWithError("no pseudo terminal");
        return;
    }
    char buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(port.InQueCount());
        benchmark::DoNotOptimize(port.Read(buffer, sizeof buffer));
    }
}
BENCHMARK(CommIdleReceiveStep);

} // namespace

BENCHMARK_MAIN();
