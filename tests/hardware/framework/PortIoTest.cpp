// Direct port I/O: the port layer's grants and refusals over the fake
// register map and over the machine's own ports, and TNT40's permission map
// with its driver.

#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIo.h"
#include "hardware/framework/PortIoFake.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <vector>

using Access = TFakePortIo::Access;
using Direction = TFakePortIo::Direction;

void PrintTo(const Access& a, std::ostream* os)
{
    *os << (a.Dir == Direction::In ? "in" : "out") << int(a.Width) << " 0x" << std::hex << a.Port << " = 0x" << a.Value
        << std::dec;
}

namespace {

constexpr Access In8(quint16 port, quint16 value)
{
    return {port, 8, Direction::In, value};
}
constexpr Access Out8(quint16 port, quint16 value)
{
    return {port, 8, Direction::Out, value};
}
constexpr Access In16(quint16 port, quint16 value)
{
    return {port, 16, Direction::In, value};
}
constexpr Access Out16(quint16 port, quint16 value)
{
    return {port, 16, Direction::Out, value};
}

PortIoService::PortSet Ports(quint16 first, quint16 last)
{
    PortIoService::PortSet set;
    for (int p = first; p <= last; ++p)
        set.set(std::size_t(p));
    return set;
}

// One call of the permission driver: control code and the first two input
// words.
struct Call {
    quint32 Code;
    quint32 Index;
    quint32 Value;
    bool operator==(const Call&) const = default;
};

void PrintTo(const Call& c, std::ostream* os)
{
    *os << std::hex << "{0x" << c.Code << ", 0x" << c.Index << ", 0x" << c.Value << "}" << std::dec;
}

// The program's driver, with every control call written down.
class TRecordingDriver final : public TIopmDriver {
public:
    explicit TRecordingDriver(std::vector<Call>& calls) : m_calls(calls) {}
    quint32 Control(quint32 code, const Buffer& in, Buffer& out) override
    {
        m_calls.push_back({code, in[0], in[1]});
        return TIopmDriver::Control(code, in, out);
    }

private:
    std::vector<Call>& m_calls;
};

constexpr Call Get(quint32 index, quint32 value)
{
    return {nt40::kGetIopmByte, index, value};
}
constexpr Call Set(quint32 index, quint32 value)
{
    return {nt40::kSetIopmByte, index, value};
}

TEST(PortLayer, GrantedPortsReachTheRegistersAndOthersAreRefused)
{
    TFakePortIo ports;
    ASSERT_EQ(&PortIo(), &ports);
    ASSERT_TRUE(ports.Available());
    ports.SetRegister(0x379, 0x87);
    ports.SetRegister(0x37B, 0x11);
    ASSERT_EQ(ports.SetGrants(Ports(0x378, 0x37A)), 0);

    struct Case {
        const char* what;
        quint16 port;
        bool word;
        bool out;
        quint16 value;  // written, or expected to be read
        bool reaches;
    };
    const Case cases[] = {
        {"byte written", 0x378, false, true, 0x55, true},
        {"byte read back", 0x378, false, false, 0x55, true},
        {"input register read", 0x379, false, false, 0x87, true},
        {"word written over two granted ports", 0x379, true, true, 0xBEEF, true},
        {"word read back", 0x379, true, false, 0xBEEF, true},
        {"byte below the range", 0x377, false, true, 0x01, false},
        {"byte above the range reads 0", 0x37B, false, false, 0, false},
        {"word whose high port is not granted", 0x37A, true, true, 0x1234, false},
        {"word read across the range's end gives 0", 0x37A, true, false, 0, false},
        {"word at the last port", 0xFFFF, true, false, 0, false},
    };
    quint64 refused = 0;
    for (const Case& c : cases) {
        ports.ClearLog();
        quint16 got = c.value;
        if (c.out && c.word)
            PortOutWord(c.port, c.value);
        else if (c.out)
            PortOutByte(c.port, quint8(c.value));
        else
            got = c.word ? PortInWord(c.port) : PortInByte(c.port);
        EXPECT_EQ(got, c.value) << c.what;
        if (c.reaches) {
            const Access expected{c.port, quint8(c.word ? 16 : 8), c.out ? Direction::Out : Direction::In, c.value};
            EXPECT_EQ(ports.Log(), std::vector<Access>{expected}) << c.what;
        } else {
            EXPECT_TRUE(ports.Log().empty()) << c.what;
            ++refused;
        }
        EXPECT_EQ(ports.RefusedAccesses(), refused) << c.what;
    }
    // Refused writes changed no register.
    EXPECT_EQ(ports.Register(0x377), 0);
    EXPECT_EQ(ports.Register(0x37A), 0xBE);
    EXPECT_EQ(ports.Register(0x37B), 0x11);
}

TEST(PortLayer, GrantsFollowTheSetAndStopTakesThemBack)
{
    TFakePortIo ports;
    ASSERT_EQ(ports.SetGrants(Ports(0x300, 0x30F)), 0);
    // A new set takes back what it leaves out.
    ASSERT_EQ(ports.SetGrants(Ports(0x308, 0x318)), 0);
    EXPECT_EQ(ports.Grants(), Ports(0x308, 0x318));

    // A grant that fails adds nothing and keeps what was granted; what was
    // taken back stays so.
    ports.FailGrants(EPERM);
    PortIoService::PortSet wider = Ports(0x310, 0x318) | Ports(0x3F8, 0x3FF);
    EXPECT_EQ(ports.SetGrants(wider), EPERM);
    EXPECT_EQ(ports.Grants(), Ports(0x310, 0x318));
    ports.FailGrants(0);

    ports.Stop();
    EXPECT_FALSE(ports.Available());
    EXPECT_TRUE(ports.Grants().none());
    EXPECT_EQ(PortInByte(0x310), 0);
    EXPECT_EQ(ports.SetGrants(Ports(0x310, 0x310)), ENODEV);
    EXPECT_TRUE(ports.Log().empty());
}

// The machine's own ports: here neither the instructions nor /dev/port are
// permitted, so everything is refused and nothing ends the process. Where
// the process may reach the ports nothing is granted unasked either.
TEST(PortLayer, TheMachinesPortsRefuseWhatIsNotGranted)
{
    PortIoService system;
    InstallPortIo(&system);
    system.Start();
    if (!system.Available()) {
        EXPECT_EQ(system.CurrentBackend(), PortIoService::Backend::None);
        EXPECT_EQ(system.SetGrants(Ports(0x378, 0x37A)), ENODEV);
    }
    EXPECT_TRUE(system.Grants().none());
    EXPECT_EQ(PortInByte(0x378), 0);
    PortOutByte(0x378, 0xFF);
    EXPECT_EQ(PortInWord(0x3F8), 0);
    PortOutWord(0x3F8, 0xFFFF);
    EXPECT_EQ(system.RefusedAccesses(), 4u);

    TNT40 nt(QStringLiteral("/opt/qx/"));
    if (!system.Available()) {
        EXPECT_EQ(nt.OpenDevice(), quint32(ENOENT));
        EXPECT_EQ(nt.SetPortRange(0x378, 0x37A, true), nt40::kNoDevice);
        EXPECT_EQ(nt.ActivateIOPM(), nt40::kNoDevice);
    }
    system.Stop();
    InstallPortIo(nullptr);
}

TEST(PermissionMap, SetPortRangeReadsAndWritesEachMapByteOnce)
{
    TFakePortIo ports;
    struct Case {
        const char* what;
        quint16 first;
        quint16 last;
        bool allow;
        std::vector<Call> calls;
    };
    // One service, so each case starts from the map the cases before left.
    const Case cases[] = {
        {"three ports of one byte", 0x378, 0x37A, true, {Get(0x6F, 0), Set(0x6F, 0xF8)}},
        {"a range across two bytes", 0x3F8, 0x400, true, {Get(0x7F, 0), Set(0x7F, 0x00), Get(0x80, 0), Set(0x80, 0xFE)}},
        {"last below first", 0x37A, 0x378, true, {}},
        {"denying again", 0x379, 0x37F, false, {Get(0x6F, 0), Set(0x6F, 0xFE)}},
        {"one port", 0xFFFF, 0xFFFF, true, {Get(0x1FFF, 0), Set(0x1FFF, 0x7F)}},
    };
    std::vector<Call> calls;
    TNT40 nt(QStringLiteral("/opt/qx/"), std::make_unique<TRecordingDriver>(calls));
    ASSERT_EQ(nt.OpenDevice(), 0u);
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(nt.SetPortRange(c.first, c.last, c.allow), 0u) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
    quint8 byte = 0;
    EXPECT_EQ(nt.GetIOPMByte(0x6F, byte), 0u);
    EXPECT_EQ(byte, 0xFE);
    EXPECT_EQ(nt.GetIOPMByte(nt40::kMapBytes, byte), quint32(EINVAL));
}

TEST(PermissionMap, WithoutAnOpenDeviceTheDriverIsNotAsked)
{
    TFakePortIo ports;
    std::vector<Call> calls;
    TNT40 nt(QStringLiteral("/opt/qx/"), std::make_unique<TRecordingDriver>(calls));
    quint8 byte = 0x5A;
    EXPECT_EQ(nt.SetIOPMByte(0x6F, 0), nt40::kNoDevice);
    EXPECT_EQ(nt.GetIOPMByte(0x6F, byte), nt40::kNoDevice);
    EXPECT_EQ(byte, 0x5A);
    EXPECT_EQ(nt.ActivateIOPM(), nt40::kNoDevice);
    EXPECT_EQ(nt.SetPortRange(0x378, 0x37A, true), nt40::kNoDevice);
    ASSERT_EQ(nt.OpenDevice(), 0u);
    EXPECT_EQ(nt.CloseDevice(), 0u);
    EXPECT_EQ(nt.SetIOPMByte(0x6F, 0), nt40::kNoDevice);
    EXPECT_TRUE(calls.empty());
}

// A run: the device opens, the driver's range is allowed and the map made
// effective; the ports of the range reach the registers, the others are
// refused; the map follows when a range is denied again.
TEST(PermissionMap, ActivationGrantsTheAllowedPorts)
{
    TFakePortIo ports;
    ports.SetRegister(0x379, 0x78);
    TNT40 nt(QStringLiteral("/opt/qx/"));
    EXPECT_EQ(nt.OpenSCM(), 0u);
    EXPECT_EQ(nt.InstallDriver(), 0u);
    EXPECT_EQ(nt.StartDriver(), 0u);
    EXPECT_EQ(nt.CloseSCM(), 0u);
    EXPECT_EQ(nt.DriverPath, QStringLiteral("/opt/qx/gwiopm.sys"));

    ASSERT_EQ(nt.OpenDevice(), 0u);
    // A second open reopens.
    ASSERT_EQ(nt.OpenDevice(), 0u);
    ASSERT_EQ(nt.SetPortRange(0x378, 0x37A, true), 0u);
    // Nothing is usable before activation.
    EXPECT_EQ(PortInByte(0x379), 0);
    ASSERT_EQ(nt.ActivateIOPM(), 0u);
    EXPECT_EQ(ports.Grants(), Ports(0x378, 0x37A));

    PortOutByte(0x378, 0xA5);
    EXPECT_EQ(PortInByte(0x379), 0x78);
    PortOutByte(0x37B, 0x01);
    EXPECT_EQ(ports.Log(), (std::vector<Access>{Out8(0x378, 0xA5), In8(0x379, 0x78)}));

    ports.ClearLog();
    ASSERT_EQ(nt.SetPortRange(0x378, 0x378, false), 0u);
    ASSERT_EQ(nt.SetPortRange(0x300, 0x303, true), 0u);
    ASSERT_EQ(nt.ActivateIOPM(), 0u);
    EXPECT_EQ(ports.Grants(), Ports(0x379, 0x37A) | Ports(0x300, 0x303));
    PortOutWord(0x378, 0x1234);
    PortOutWord(0x302, 0x1234);
    EXPECT_EQ(PortInWord(0x302), 0x1234);
    EXPECT_EQ(ports.Log(), (std::vector<Access>{Out16(0x302, 0x1234), In16(0x302, 0x1234)}));

    // Grants the port layer refuses are the activation's answer.
    ports.FailGrants(EPERM);
    ASSERT_EQ(nt.SetPortRange(0x3F8, 0x3FF, true), 0u);
    EXPECT_EQ(nt.ActivateIOPM(), quint32(EPERM));
    EXPECT_FALSE(ports.Granted(0x3F8));
    EXPECT_EQ(nt.CloseDevice(), 0u);
    EXPECT_EQ(nt.StopDriver(), 0u);
    EXPECT_EQ(nt.RemoveDriver(), 0u);
}

// A printer-port driver: it asks for its four ports at the start of a run
// and writes its data register in every transfer.
class TPortCard final : public TTestInterface {
public:
    TPortCard()
    {
        BaseAddress = 0x378;
        Out->OnTransfer = [this](TTestOutPort&) {
            PortOutByte(BaseAddress, 0x5A);
            PortOutByte(quint16(BaseAddress + 4), 0x01);
            Status = PortInByte(quint16(BaseAddress + 1));
        };
    }
    int RequestPortAccess() override
    {
        Granted = int(NT40().SetPortRange(BaseAddress, quint16(BaseAddress + 3), true));
        return Granted;
    }
    int Granted = -1;
    quint8 Status = 0;
};

TEST(PermissionMap, ARunOpensTheDriversRangeOnly)
{
    struct Case {
        const char* what;
        bool fake;
        int granted;
        std::vector<Access> log;
    };
    const Case cases[] = {
        {"reachable ports", true, 0, {Out8(0x378, 0x5A), In8(0x379, 0x87)}},
        // The machine here reaches no port: the range is refused, and so is
        // every access, without harm; the user is told.
        {"no way to the ports", false, int(nt40::kNoDevice), {}},
    };
    for (const Case& c : cases) {
        std::optional<TFakePortIo> fake;
        PortIoService system;
        if (c.fake) {
            fake.emplace();
            fake->SetRegister(0x379, 0x87);
        } else {
            InstallPortIo(&system);
            system.Start();
            if (system.Available())
                continue;
        }
        TNT40 nt(QStringLiteral("/opt/qx/"));
        InstallNT40(&nt);
        RecordingMessages messages;
        TPortCard card;
        card.SimStart();
        EXPECT_EQ(card.Granted, c.granted) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.entries().size(), c.fake ? 0u : 1u) << c.what;
        card.Out->MachEsJetzt();
        EXPECT_EQ(card.Status, c.fake ? 0x87 : 0) << c.what;
        if (fake) {
            EXPECT_EQ(fake->Log(), c.log) << c.what;
        }
        card.SimStop();
        EXPECT_FALSE(nt.DeviceOpen()) << c.what;
        InstallNT40(nullptr);
        InstallPortIo(nullptr);
    }
}

TEST(PermissionMap, TheProgramsServiceCanBeReplaced)
{
    TNT40& program = NT40();
    TNT40 other(QStringLiteral("/opt/qx/"));
    InstallNT40(&other);
    EXPECT_EQ(&NT40(), &other);
    InstallNT40(nullptr);
    EXPECT_EQ(&NT40(), &program);
}

} // namespace
