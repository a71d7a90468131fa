// The I2C master: the micro-steps of its commands, the loop, the
// acknowledge time-out on the tick count, one program at a time, the stream,
// and a whole transfer with a slave on an open-drain bus.

#include "components/digital/BT_I2C_Master.h"
#include "components/digital/FormsSeam.h"
#include "core/Clock.h"
#include "core/Cp1252.h"
#include "core/Stream.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

namespace {

using M = TBT_I2C_Master;
using Steps = std::vector<std::uint8_t>;

// The bytes sent by the send-byte triples in steps[from ..]: (3 or 2), 1, 0
// per bit, most significant first.
std::vector<int> sentBytes(const Steps& steps, std::size_t from, int count)
{
    std::vector<int> bytes;
    for (int b = 0; b < count; ++b) {
        int value = 0;
        for (int bit = 0; bit < 8; ++bit, from += 3) {
            EXPECT_EQ(steps[from + 1], 1);
            EXPECT_EQ(steps[from + 2], 0);
            value = value * 2 + (steps[from] == 3 ? 1 : 0);
        }
        bytes.push_back(value);
    }
    return bytes;
}

class I2CMaster : public ::testing::Test {
protected:
    I2CMaster() { clock.setTickBase(50000); }

    // Runs the start, then triggers with a falling "|NOW". With the
    // external clock held still, nothing of the queue is performed.
    void trigger(ComponentBench& b)
    {
        b.SetInputBool(M::InNOW, true);
        b.Step();
        b.SetInputBool(M::InNOW, false);
        b.Step();
    }
    // The queue a program expands into (after the two start steps).
    Steps expansion(M& m, const QString& wr = {}, Extended adr = 0x50)
    {
        m.InternalClock = false;
        ComponentBench b(m);
        b.SetInputBool(M::InCLK, false);
        b.SetInputText(M::InWR, wr);
        b.SetInput(M::InADR, adr);
        b.Start();
        trigger(b);
        Steps q = m.PendingQueue();
        EXPECT_EQ(q[0], 1);
        EXPECT_EQ(q[1], 3);
        q.erase(q.begin(), q.begin() + 2);
        return q;
    }
    // Steps until the master is idle again; the number of steps.
    int runToIdle(ComponentBench& b, M& m, int limit = 10000)
    {
        int n = 0;
        while (m.PendingMicroSteps() > 0 && n < limit) {
            b.Step();
            ++n;
        }
        b.Step();  // shows "$RD"
        return n;
    }

    ManualClock clock;
    ScopedClock scoped{clock};
};

} // namespace

TEST_F(I2CMaster, TheExampleWritesAddressA0MostSignificantBitFirst)
{
    M m;
    m.Program = {M::Start, M::SendWriteAddress, M::WaitAcknowledge, M::SendDataByte, M::WaitAcknowledge, M::Stop};
    const Steps q = expansion(m, QStringLiteral("€"));
    ASSERT_EQ(q.size(), 60u);
    EXPECT_EQ((Steps{q[0], q[1]}), (Steps{2, 0}));
    EXPECT_EQ(sentBytes(q, 2, 1), std::vector<int>{0xA0});
    EXPECT_EQ((Steps(q.begin() + 26, q.begin() + 30)), (Steps{3, 1, 12, 0}));
    EXPECT_EQ(sentBytes(q, 30, 1), std::vector<int>{0x80});  // the euro sign in code page 1252
    EXPECT_EQ((Steps{q[58], q[59]}), (Steps{1, 3}));
}

TEST_F(I2CMaster, AddressesAreClampedAndDataTextsStepThroughTheirCharacters)
{
    struct Case {
        Extended adr;
        std::vector<int> program;
        const char* wr;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {200, {M::SendWriteAddress, M::SendReadAddress}, "", {254, 255}},
        {-3, {M::SendWriteAddress, M::SendReadAddress}, "", {0, 1}},
        {0x50, {M::SendDataByte, M::SendDataByte, M::SendDataByte}, "AB", {'A', 'B', 'B'}},
        {0x50, {M::SendDataByte, M::SendWriteAddress}, "", {0xA0}},  // no text: nothing sent
    };
    for (const Case& c : cases) {
        M m;
        m.Program = c.program;
        const Steps q = expansion(m, QString::fromLatin1(c.wr), c.adr);
        ASSERT_EQ(q.size(), c.bytes.size() * 24) << double(c.adr);
        EXPECT_EQ(sentBytes(q, 0, int(c.bytes.size())), c.bytes) << double(c.adr);
    }
}

TEST_F(I2CMaster, ALoopOfThreeReceivesThreeBytesOf255WithSdaHigh)
{
    M m;
    m.Program = {M::LoopStart, M::ReceiveDataByte, M::LoopEnd};
    m.LoopCount = 3;
    ComponentBench b(m);
    b.SetInputBool(M::InSDA, true);
    b.Start();
    trigger(b);
    EXPECT_TRUE(m.AnyBusy());
    EXPECT_TRUE(b.OutputHigh(M::OutBSY));
    runToIdle(b, m);
    EXPECT_EQ(b.OutputText(M::OutRD), QString(3, cp1252Char(255)));
    EXPECT_FALSE(b.OutputHigh(M::OutBSY));
    EXPECT_FALSE(m.AnyBusy());

    // Stop and a new start clear the text at once, before any program ran
    // (with the external clock standing still nothing is processed).
    b.Stop();
    m.InternalClock = false;
    b.Start();
    EXPECT_EQ(b.OutputText(M::OutRD), QString());
    b.Step(3);
    EXPECT_EQ(b.OutputText(M::OutRD), QString());
}

TEST_F(I2CMaster, AnUnansweredWaitTimesOutAfterMoreThanASecond)
{
    M m;
    m.Program = {M::WaitAcknowledge, M::WaitAcknowledge};
    ComponentBench b(m);
    b.SetInputBool(M::InSDA, true);  // nobody answers
    b.Start();
    trigger(b);
    b.Step(2);  // release SDA and SCL
    ASSERT_EQ(m.PendingQueue().front(), 12);
    b.Step();  // the wait begins
    clock.advanceMilliseconds(1000);
    b.Step();
    EXPECT_EQ(m.PendingQueue().front(), 12);
    EXPECT_FALSE(b.OutputHigh(M::OutERR));
    clock.advanceMilliseconds(1);
    b.Step();
    EXPECT_TRUE(b.OutputHigh(M::OutERR));
    EXPECT_EQ(m.PendingMicroSteps(), 5u);
    b.Step(3);  // SCL low, release SDA and SCL
    b.Step();   // the second wait ends at its first clock
    EXPECT_EQ(m.PendingMicroSteps(), 1u);
    EXPECT_TRUE(b.OutputHigh(M::OutERR));
}

TEST_F(I2CMaster, OnlyOneProgramRunsAtATime)
{
    M a, b;
    a.Program = b.Program = {M::Start, M::Stop};
    ComponentBench ba(a), bb(b);
    ba.Start();
    bb.Start();
    trigger(ba);
    const std::size_t pending = a.PendingMicroSteps();
    trigger(bb);  // the other master: ignored
    EXPECT_EQ(b.PendingMicroSteps(), 0u);
    EXPECT_FALSE(bb.OutputHigh(M::OutSCL));
    trigger(ba);  // the running one again: ignored
    EXPECT_EQ(a.PendingMicroSteps(), pending - 2);

    // With the external clock one micro-step per change of "CLK".
    M c;
    c.Program = {M::Start};
    c.InternalClock = false;
    runToIdle(ba, a);
    ComponentBench bc(c);
    bc.SetInputBool(M::InCLK, false);
    bc.Start();
    trigger(bc);
    EXPECT_EQ(c.PendingMicroSteps(), 4u);
    bc.Step(3);
    EXPECT_EQ(c.PendingMicroSteps(), 4u);
    for (bool level : {true, false}) {
        bc.SetInputBool(M::InCLK, level);
        bc.Step();
    }
    EXPECT_EQ(c.PendingMicroSteps(), 2u);
}

TEST_F(I2CMaster, StreamRoundTripAndDamage)
{
    M m;
    m.Program = {M::Start, M::LoopStart, M::ReceiveDataByte, M::LoopEnd, M::Stop};
    m.LoopCount = 100000;
    m.InternalClock = false;
    M fresh;
    const QByteArray data = ComponentBench::Write(m);
    EXPECT_EQ(ComponentBench::RoundTrip(m, fresh, 41), data);
    EXPECT_EQ(fresh.Program, m.Program);
    EXPECT_FALSE(fresh.InternalClock);

    // The part after the component data, written by hand.
    M plain;
    ByteStream part;
    StreamWriter partWriter(part);
    plain.TGrundBT::WriteToStream(partWriter);
    const QByteArray base = part.data();
    const auto program = [&base](int loops, std::int32_t n, std::vector<int> codes) {
        ByteStream s;
        StreamWriter w(s);
        w.writeBoolean(true);
        w.writeInteger(loops);
        w.writeInteger(n);
        for (int code : codes)
            w.writeInteger(code);
        return base + s.data();
    };
    M loaded;
    ASSERT_EQ(ComponentBench::Read(loaded, program(0, 1, {M::Start}), 41), 0);
    EXPECT_EQ(loaded.LoopCount, 1);
    ComponentBench::Read(loaded, program(2000000, 0, {}), 41);
    EXPECT_EQ(loaded.LoopCount, 100000);

    struct Damage {
        std::int32_t n;
        std::vector<int> codes;
        StreamError::Kind kind;
    };
    const Damage damages[] = {
        {1, {11}, StreamError::Kind::BadValue},
        {1, {-1}, StreamError::Kind::BadValue},
        {2, {M::LoopStart, M::LoopStart}, StreamError::Kind::BadValue},
        {-1, {}, StreamError::Kind::BadLength},
        {0x7FFFFFFF, {M::Start}, StreamError::Kind::Truncated},  // no memory reserved up front
    };
    for (const Damage& d : damages) {
        M target;
        try {
            ComponentBench::Read(target, program(1, d.n, d.codes), 41);
            ADD_FAILURE() << d.n;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), d.kind) << d.n;
        }
    }
}

namespace {

// A slave at one address on an open-drain bus: it acknowledges its address
// and every byte written, and answers a read with the bytes of Reply.
class TestSlave {
public:
    explicit TestSlave(int address) : m_address(address) {}

    std::vector<int> Written;
    std::vector<std::uint8_t> Reply;
    bool PullSda = false;

    // The levels of both lines after the master's last micro-step.
    void See(bool scl, bool sda)
    {
        if (scl && m_scl && m_sda && !sda)
            begin();  // START
        else if (scl && !m_scl)
            rise(sda);
        else if (!scl && m_scl)
            fall();
        m_scl = scl;
        m_sda = sda;
    }

private:
    enum class State { Idle, Address, AckAddress, Write, AckWrite, Read, MasterAck };

    void begin()
    {
        m_state = State::Address;
        m_bits = 0;
        m_shift = 0;
        PullSda = false;
    }
    void rise(bool sda)
    {
        if (m_state == State::Address || m_state == State::Write) {
            m_shift = (m_shift << 1) | (sda ? 1 : 0);
            ++m_bits;
        } else if (m_state == State::MasterAck) {
            m_masterAcked = !sda;
        }
    }
    void drive() { PullSda = !((Reply.empty() ? 0xFF : Reply.front()) >> (7 - m_bits) & 1); }
    void fall()
    {
        switch (m_state) {
        case State::Address:
            if (m_bits == 8) {
                m_read = m_shift & 1;
                m_state = (m_shift >> 1) == m_address ? State::AckAddress : State::Idle;
                PullSda = m_state == State::AckAddress;
            }
            break;
        case State::AckAddress:
        case State::AckWrite:
            PullSda = false;
            m_bits = 0;
            m_shift = 0;
            m_state = m_read ? State::Read : State::Write;
            if (m_read)
                drive();
            break;
        case State::Write:
            if (m_bits == 8) {
                Written.push_back(m_shift);
                PullSda = true;
                m_state = State::AckWrite;
            }
            break;
        case State::Read:
            if (++m_bits < 8) {
                drive();
            } else {
                PullSda = false;
                if (!Reply.empty())
                    Reply.erase(Reply.begin());
                m_state = State::MasterAck;
            }
            break;
        case State::MasterAck:
            m_bits = 0;
            m_state = m_masterAcked ? State::Read : State::Idle;
            if (m_masterAcked)
                drive();
            break;
        case State::Idle: break;
        }
    }

    int m_address;
    State m_state = State::Idle;
    bool m_scl = true;
    bool m_sda = true;
    int m_bits = 0;
    int m_shift = 0;
    bool m_read = false;
    bool m_masterAcked = false;
};

// The master and the slave on one bus, stepped until the master is idle.
void transfer(M& m, TestSlave& slave, const QString& wr)
{
    ComponentBench b(m);
    b.SetInput(M::InADR, 0x50);
    b.SetInputText(M::InWR, wr);
    b.SetInputBool(M::InNOW, true);
    b.Start();
    const auto busStep = [&] {
        const bool scl = !b.OutputHigh(M::OutSCL);
        slave.See(scl, !b.OutputHigh(M::OutSDA) && !slave.PullSda);
        b.SetInputBool(M::InSDA, !b.OutputHigh(M::OutSDA) && !slave.PullSda);
        b.Step();
    };
    busStep();
    b.SetInputBool(M::InNOW, false);
    busStep();
    for (int n = 0; n < 1000 && m.PendingMicroSteps() > 0; ++n)
        busStep();
    busStep();
}

} // namespace

TEST_F(I2CMaster, TalksToASlaveOnAnOpenDrainBus)
{
    TestSlave slave(0x50);
    M writer;
    writer.Program = {M::Start, M::SendWriteAddress, M::WaitAcknowledge, M::SendDataByte,
                      M::WaitAcknowledge, M::SendDataByte, M::WaitAcknowledge, M::Stop};
    transfer(writer, slave, QStringLiteral("é€"));
    EXPECT_EQ(slave.Written, (std::vector<int>{0xE9, 0x80}));
    EXPECT_EQ(writer.Output(M::OutERR).Value, 0.0L);

    slave.Reply = {0x51, 0xE9};
    M reader;
    reader.Program = {M::Start, M::SendReadAddress, M::WaitAcknowledge, M::ReceiveDataByte, M::Acknowledge,
                      M::ReceiveDataByte, M::NoAcknowledge, M::Stop};
    transfer(reader, slave, {});
    EXPECT_EQ(reader.Output(M::OutERR).Value, 0.0L);
    EXPECT_EQ(reader.Output(M::OutRD).StringValue, QStringLiteral("Qé"));
}
