#pragma once
// Serial device drivers under test, without real time:
//
// DeviceLine: for its scope a port table of its own, a ManualClock and the
// device layer with COM kCom (and kOtherCom) mapped onto pty peers, so the
// peer plays the device byte for byte. It runs an interface as the hardware
// component does: Start (the idle step of the interface and its ports moves
// the clock, so a positive Wait ends after that much simulated time),
// Step (output values in, one transfer), Stop. Create the interfaces after
// the line and free them before it.
//   DeviceLine line;
//   TK8056 card;
//   card.SetCom(DeviceLine::kCom);
//   line.Start(card);
//   line.Step(card, {5.0});
//   EXPECT_EQ(line.Peer.Take(5), Bytes({0x0D, 0x01, 0x42, 0x80, 0x30}));
//
// FailingWrites: the device layer of the line, whose writes fail with an
// I/O error while Failing is set (a line that went away under the port).

#include "core/Clock.h"
#include "core/Extended.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/SerialInterface.h"
#include "tests/hardware/support/SerialTestSupport.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class FailingWrites : public PtySerialDevices {
public:
    int Write(int fd, const void* buffer, int count) override;
    std::atomic<bool> Failing{false};
};

class DeviceLine {
public:
    static constexpr int kCom = 4;
    static constexpr int kOtherCom = 5;
    // Simulated time of one idle round inside a positive Wait.
    static constexpr int kIdleMs = 10;

    DeviceLine();
    ~DeviceLine();
    DeviceLine(const DeviceLine&) = delete;
    DeviceLine& operator=(const DeviceLine&) = delete;

    // The idle step of the interface and of its ports moves the clock by
    // kIdleMs (and counts), then SimStart.
    void Start(TIOInterface& iface);
    // Output pins 0.. take the values (the rest keep theirs), then one
    // transfer (MachEsJetzt).
    void Step(TIOInterface& iface, std::initializer_list<Extended> outputs = {});
    void Stop(TIOInterface& iface) { iface.SimStop(); }
    // Steps until the peer has heard `bytes` more bytes or `steps` steps
    // passed; what it heard meanwhile.
    QByteArray StepUntilHeard(TIOInterface& iface, int bytes, int steps = 20);
    // Sends the bytes as the device and waits (real time, at most five
    // seconds) until they are in the receive queue of the interface's port.
    bool Deliver(TIOInterface& iface, const QByteArray& bytes);
    // Everything the peer heard and no one took, after the writes of the
    // step settled.
    QByteArray Heard() { return Peer.Take(0, 50); }

    // The input pins' values (merged input pins 0..).
    static std::vector<Extended> Inputs(TIOInterface& iface);

    ManualClock Clock;
    PtyPeer Peer;
    PtyPeer OtherPeer;
    FailingWrites Devices;
    TSerialPortTable Ports;
    int IdleRounds = 0;

private:
    ScopedClock m_useClock{Clock};
    std::unique_ptr<ScopedSerialDevices> m_useDevices;
};

// Bytes from numbers.
QByteArray Bytes(std::initializer_list<int> bytes);
