/*
 * Runs a serial interface against a pty peer on simulated time. The constructor maps two COM
 * numbers to the peers and installs the device layer and the port table; Start then hooks the
 * clock to the idle steps, and Step sets outputs and makes one transfer. Bytes travel to the
 * interface through Deliver and come back through the peer.
 */
#include "tests/hardware/serial_port_meters/serial/SerialDeviceTestSupport.h"

#include "hardware/framework/Comm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cerrno>

int FailingWrites::Write(int fd, const void* buffer, int count)
{
    if (Failing)
        return -EIO;
    return PtySerialDevices::Write(fd, buffer, count);
}

DeviceLine::DeviceLine()
{
    Devices.Map(kCom, Peer.SlavePath());
    Devices.Map(kOtherCom, OtherPeer.SlavePath());
    m_useDevices = std::make_unique<ScopedSerialDevices>(Devices);
    InstallSerialPorts(&Ports);
}

// The ports are released while the mapped device layer is still installed; m_useDevices goes only
// after this body, as a member.
DeviceLine::~DeviceLine()
{
    Ports.ReleaseAll();
    InstallSerialPorts(nullptr);
}

void DeviceLine::Start(TIOInterface& iface)
{
    const auto idle = [this] {
        ++IdleRounds;
        Clock.advanceMilliseconds(kIdleMs);
    };
    // The hooks are set before SimStart, so a wait during the start already moves the clock.
    iface.OnIdle = idle;
    for (const auto& port : iface.SubPorts)
        port->OnIdle = idle;
    iface.SimStart();
}

void DeviceLine::Step(TIOInterface& iface, std::initializer_list<Extended> outputs)
{
    int i = 0;
    for (const Extended value : outputs)
        iface.SetPinValue(i++, value);
    iface.MachEsJetzt();
}

QByteArray DeviceLine::StepUntilHeard(TIOInterface& iface, int bytes, int steps)
{
    QByteArray heard;
    for (int s = 0; s < steps && heard.size() < bytes; ++s) {
        Step(iface);
        heard += Peer.Take(0, 20);
    }
    // With 5 of 8 bytes heard, this waits up to 200 ms for the other 3.
    return heard + Peer.Take(bytes - int(heard.size()), 200);
}

bool DeviceLine::Deliver(TIOInterface& iface, const QByteArray& bytes)
{
    const auto* port = dynamic_cast<TSerialInterface*>(&iface);
    if (!port)
        return false;
    const std::shared_ptr<TKavo> comm = const_cast<TSerialInterface*>(port)->GetComm();
    // A negative count is taken as an empty queue. With 3 bytes waiting and 8 sent, the loop below
    // waits for 11, so nothing may read the port meanwhile.
    const int before = std::max(comm->InQueCount(), 0);
    Peer.Send(bytes);
    QElapsedTimer timer;
    timer.start();
    while (comm->InQueCount() < before + bytes.size()) {
        if (timer.elapsed() > 5000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

std::vector<Extended> DeviceLine::Inputs(TIOInterface& iface)
{
    std::vector<Extended> values;
    for (int j = 0; j < iface.PinCount() - iface.OutputCount; ++j)
        values.push_back(iface.GetInputValue(j));
    return values;
}

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int b : bytes)
        out.append(char(std::uint8_t(b)));
    return out;
}
