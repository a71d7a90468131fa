#pragma once
// A serial driver of this library under test: hosted by the hardware
// component as on a board (a bench drives its inputs and runs it), on COM 2,
// a pseudo terminal whose far end the test plays byte for byte; the modem
// lines are the fake line driver's. Every fixture has a port table of its
// own.
//
//   auto d = Host<TP500>();
//   d->bench.Start();
//   EXPECT_EQ(Heard(d->iface(), 1), "A");

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialInterface.h"
#include "tests/hardware/support/SerialTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/hardware/TestInterface.h"

#include <QByteArray>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

// The fake line driver that also keeps every byte a port wrote, so what
// went out just before the port was purged and closed shows.
class RecordingLineDriver : public FakeLineDriver {
public:
    int Write(int fd, const void* buffer, int count) override
    {
        const int n = FakeLineDriver::Write(fd, buffer, count);
        if (n > 0) {
            std::lock_guard lock(m_lock);
            m_written.append(static_cast<const char*>(buffer), n);
        }
        return n;
    }
    QByteArray Written() const
    {
        std::lock_guard lock(m_lock);
        return m_written;
    }

private:
    mutable std::mutex m_lock;
    QByteArray m_written;
};

template <class T>
struct HostedDevice {
    explicit HostedDevice(int com) : hw(std::make_unique<T>()), bench(hw)
    {
        iface().SetCom(com);
    }
    T& iface() { return static_cast<T&>(*hw.Interface()); }
    // The interface's pin j of the device inputs (merged order).
    Extended In(int j) { return iface().GetInputValue(j); }

    TBTHardware hw;
    ComponentBench bench;
};

class LineDeviceTest : public ::testing::Test {
protected:
    static constexpr int kCom = 2;
    static constexpr int kPatienceMs = 10000;

    LineDeviceTest() { InstallSerialPorts(&table); }
    ~LineDeviceTest() override { InstallSerialPorts(nullptr); }

    void SetUp() override { NewLine(); }

    // COM 2 on a fresh pseudo terminal (nothing of an earlier case arrives
    // late); the old one is closed.
    void NewLine()
    {
        m_peer = std::make_unique<PtyPeer>();
        ASSERT_TRUE(m_peer->Ok());
        devices.Map(kCom, m_peer->SlavePath());
    }
    // The device end of COM 2.
    PtyPeer& Peer() { return *m_peer; }

    template <class T>
    std::unique_ptr<HostedDevice<T>> Host(int com = kCom)
    {
        return std::make_unique<HostedDevice<T>>(com);
    }

    // What the device heard since the last call: everything the port wrote
    // before a marker written now, so bytes that should not have gone out
    // show before it.
    QByteArray Heard(TSerialInterface& iface, int expected, char marker = '#')
    {
        iface.GetComm()->Write(&marker, 1);
        QByteArray bytes = Peer().Take(expected + 1, kPatienceMs);
        EXPECT_TRUE(bytes.endsWith(marker)) << bytes.toHex(' ').constData();
        bytes.chop(1);
        return bytes;
    }

    // Sends the bytes as the device and waits until they wait in the port's
    // receive queue.
    void Arrive(TSerialInterface& iface, const QByteArray& bytes)
    {
        const int before = std::max(0, iface.GetComm()->InQueCount());
        Peer().Send(bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return iface.GetComm()->InQueCount() >= before + bytes.size(); },
                                    kPatienceMs));
    }

    TSerialPortTable table;
    RecordingLineDriver devices;
    ScopedSerialDevices use{devices};

private:
    std::unique_ptr<PtyPeer> m_peer;
};
