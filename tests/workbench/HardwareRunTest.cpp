// Hardware in a run started and stopped from the main window: user-interface
// work that turns while a driver's step waits is no fault of the circuit,
// the serial ports a run could not open are named once, in one box, and a
// flood of connections to a TCP server block neither uses up the program's
// descriptors nor holds up the Stop.

#include "tests/workbench/WorkbenchFixture.h"

#include "app/HardwareServices.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/SystemErrors.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialInterface.h"
#include "hardware/framework/links/ComInterface.h"
#include "hardware/framework/links/Tcp.h"
#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/modem_lines/ComLines.h"
#include "tests/hardware/support/SerialTestSupport.h"
#include "tests/support/hardware/TestInterface.h"
#include "workbench/RunLoop.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cfenv>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>

namespace {

// User-interface work that leaves the invalid-operation flag behind every
// time the event loop turns, as painting or a box's library code may; it
// counts its turns inside a step of the run.
class FlagLeavingUi final : public QObject {
public:
    explicit FlagLeavingUi(const TRunLoop& loop) : m_loop(loop) { m_timer.start(0, this); }

    int TurnsInStep = 0;

protected:
    void timerEvent(QTimerEvent*) override
    {
        TurnsInStep += m_loop.InStep() ? 1 : 0;
        std::feraiseexcept(FE_INVALID);
    }

private:
    const TRunLoop& m_loop;
    QBasicTimer m_timer;
};

// A message box: while it is open the event loop turns. The service before
// it comes back when it goes.
class ModalMessages final : public MessageService {
public:
    ModalMessages() : m_previous(&MessageService::instance()) { MessageService::install(this); }
    ~ModalMessages() override { MessageService::install(m_previous); }
    ModalMessages(const ModalMessages&) = delete;
    ModalMessages& operator=(const ModalMessages&) = delete;

    int show(const QString&, const QString& text, Msg::Icon, Msg::Buttons) override
    {
        Texts << text;
        QCoreApplication::processEvents();
        return Msg::Ok;
    }
    QStringList Texts;

private:
    MessageService* m_previous;
};

class HardwareRun : public MainWindowBoardTest {
protected:
    template <class Interface>
    Interface& placeHardware(std::unique_ptr<Interface> made, int x, int y)
    {
        Interface& device = *made;
        auto host = std::make_unique<TBTHardware>(std::move(made));
        host->X = x;
        host->Y = y;
        board->Insert(std::move(host));
        return device;
    }
    // Runs the event loop until `done` or a fault ended the steps.
    bool runUntil(const std::function<bool()>& done)
    {
        return QTest::qWaitFor([&] { return done() || form->RunLoop().Faulted(); }, 10000) &&
               !form->RunLoop().Faulted();
    }
    // Starts a run as the user, waits for a box and stops the run; the text
    // of the one box (empty when there is none or more).
    QString boxOfARun()
    {
        messages.clear();
        startAsUser(*form);
        EXPECT_TRUE(SimulationRunning);
        EXPECT_TRUE(runUntil([&] { return !messages.entries().empty(); }));
        stopAsUser(*form);
        EXPECT_FALSE(SimulationRunning);
        EXPECT_EQ(messages.entries().size(), 1u) << messages.texts().join(u'|').toStdString();
        return messages.entries().size() == 1 ? messages.entries().front().text : QString();
    }
};

} // namespace

TEST_F(HardwareRun, UserInterfaceWorkWhileAStepWaitsIsNoFloatingPointFault)
{
    struct Case {
        const char* name;
        // What the step does at a transfer of the device's outputs.
        std::function<void(TTestOutPort&)> transfer;
    };
    const Case cases[] = {
        {"a driver waits for its device", [](TTestOutPort& port) { port.Wait(2); }},
        {"a box shown from the step",
         [](TTestOutPort& port) {
             if (port.Transfers % 5 == 1)
                 showMessage(QStringLiteral("Gerät antwortet nicht"), Msg::Icon::Warning);
         }},
    };
    auto& device = placeHardware(std::make_unique<TTestInterface>(), 400, 400);
    device.Out->Record = false;
    const ModalMessages boxes;
    for (const Case& c : cases) {
        device.Out->OnTransfer = c.transfer;
        device.Out->Transfers = 0;
        const FlagLeavingUi ui(form->RunLoop());
        startAsUser(*form);
        ASSERT_TRUE(SimulationRunning) << c.name;
        EXPECT_TRUE(runUntil([&] { return device.Out->Transfers >= 20 && ui.TurnsInStep >= 3; })) << c.name;
        EXPECT_FALSE(form->RunLoop().Faulted()) << c.name;
        EXPECT_GE(ui.TurnsInStep, 3) << c.name;
        for (const QString& text : boxes.Texts)
            EXPECT_FALSE(text.contains(QStringLiteral("Gleitkomma"))) << c.name << ": " << text.toStdString();
        stopAsUser(*form);
        ASSERT_FALSE(SimulationRunning) << c.name;
    }
    // The circuit's own fault still ends the steps.
    device.Out->OnTransfer = [](TTestOutPort& port) {
        port.Wait(1);
        volatile double zero = 0.0;
        volatile double invalid = zero / zero;
        (void)invalid;
    };
    startAsUser(*form);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->RunLoop().Faulted(); }, 10000));
    stopAsUser(*form);
    // The board is not saved when the window closes.
    messages.queueAnswer(Msg::No);
}

TEST_F(HardwareRun, SerialPortsThatCannotBeOpenedAreNamedOnceInOneBoxPerRun)
{
    const QString three = QStringLiteral("/nonexistent/ttyQX3");
    const QString five = QStringLiteral("/nonexistent/ttyQX5");
    const QString seven = QStringLiteral("/nonexistent/ttyQX7");
    PtySerialDevices devices;
    devices.Map(3, three);
    devices.Map(5, five);
    devices.Map(7, seven);
    ScopedSerialDevices use{devices};
    TSerialPortTable table;
    InstallSerialPorts(&table);

    placeHardware(std::make_unique<TComByteSenden>(), 300, 300).SetCom(3);
    placeHardware(std::make_unique<TComZahlSenden>(), 300, 600).SetCom(3);
    placeHardware(std::make_unique<TComControl>(), 300, 900).SetCom(5);
    auto& lines = placeHardware(std::make_unique<TCOM_D>(), 800, 300);
    lines.BaseAddress = 5;
    lines.UpdateSubPorts();
    // A multimeter opens a line of its own.
    placeHardware(std::make_unique<TDMMInterface>(), 800, 600).SetCom(7);

    const std::uint8_t language = Language;
    for (const std::uint8_t lang : {0, 1, 2}) {
        Language = lang;
        messages.clear();
        startAsUser(*form);
        ASSERT_TRUE(SimulationRunning) << int(lang);
        const auto steps = form->RunLoop().StepsDone();
        EXPECT_TRUE(runUntil([&] { return form->RunLoop().StepsDone() > steps + 100; })) << int(lang);
        EXPECT_TRUE(SimulationRunning) << int(lang);
        ASSERT_EQ(messages.entries().size(), 1u) << int(lang) << messages.texts().join(u'|').toStdString();
        const auto& box = messages.entries().front();
        EXPECT_EQ(box.caption, Lang3("Serielle Schnittstelle", "Serial interface", "Interface série"));
        EXPECT_EQ(box.icon, Msg::Icon::Warning);
        const QString why = SystemErrorText(ENOENT);
        const QString text = box.text;
        EXPECT_EQ(text.count(QStringLiteral("COM3 (\"%1\"): %2").arg(three, why)), 1) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("COM5 (\"%1\"): %2").arg(five, why)), 1) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("COM7 (\"%1\"): %2").arg(seven, why)), 1) << text.toStdString();
        EXPECT_TRUE(text.startsWith(Lang3("Diese seriellen Schnittstellen lassen sich nicht öffnen:",
                                          "These serial ports cannot be opened:",
                                          "Ces ports série ne peuvent pas être ouverts :")))
            << text.toStdString();
        stopAsUser(*form);
        ASSERT_FALSE(SimulationRunning);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(messages.entries().size(), 1u) << int(lang);
    }
    Language = language;
    InstallSerialPorts(nullptr);
    messages.queueAnswer(Msg::No);
}

// Two blocks of the circuit on one serial device: the box of the ports
// that cannot be opened names the port and both blocks, in every language.
TEST_F(HardwareRun, TwoBlocksOnOneSerialDeviceAreBothNamed)
{
    PtyPeer peer;
    PtySerialDevices devices;
    devices.Map(5, peer.SlavePath());
    ScopedSerialDevices use{devices};
    TSerialPortTable table;
    InstallSerialPorts(&table);
    const auto uninstall = qScopeGuard([] { InstallSerialPorts(nullptr); });

    auto& sender = placeHardware(std::make_unique<TComByteSenden>(), 300, 300);
    sender.SetCom(5);
    sender.Name = QStringLiteral("Kessel");
    auto& lines = placeHardware(std::make_unique<TCOM_D>(), 800, 300);
    lines.BaseAddress = 5;
    lines.Name = QStringLiteral("Pumpe");
    lines.UpdateSubPorts();

    const std::uint8_t language = Language;
    const auto restore = qScopeGuard([language] { Language = language; });
    for (const std::uint8_t lang : {0, 1, 2}) {
        SCOPED_TRACE(int(lang));
        Language = lang;
        const QString text = boxOfARun();
        const QString line = QStringLiteral("COM5 (\"%1\"): %2").arg(peer.SlavePath(), SystemErrorText(EBUSY));
        EXPECT_EQ(text.count(line), 1) << text.toStdString();
        // Whichever block opens first holds the device.
        const QString both = Lang3("; schon geöffnet für \"%1\", daher nicht für \"%2\"",
                                   "; already open for \"%1\", so not for \"%2\"",
                                   " ; déjà ouvert pour « %1 », donc pas pour « %2 »");
        EXPECT_TRUE(text.contains(line + both.arg(QStringLiteral("Kessel"), QStringLiteral("Pumpe"))) ||
                    text.contains(line + both.arg(QStringLiteral("Pumpe"), QStringLiteral("Kessel"))))
            << text.toStdString();
    }
    messages.queueAnswer(Msg::No);
}

// A program installed where the user cannot write keeps the user's own
// settings in the user's copy of the file: the ports a run opens are those
// the user's copy of PORTS.INI names.
TEST_F(HardwareRun, TheUsersOwnPortsFileNamesTheDevices)
{
    const QString install = exe.file(QStringLiteral("Settings/PORTS.INI"));
    ASSERT_TRUE(writeTestFile(install, "[COM]\r\nCOM4=/nonexistent/ttyInstalled4\r\n"));
    const QString own = UserCopyOf(install);
    ASSERT_FALSE(own.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).absolutePath()));
    ASSERT_TRUE(writeTestFile(own, "[COM]\r\nCOM4=/nonexistent/ttyOwn4\r\n"));
    TSerialPortTable table;
    InstallSerialPorts(&table);
    const auto uninstall = qScopeGuard([] { InstallSerialPorts(nullptr); });
    placeHardware(std::make_unique<TComByteSenden>(), 300, 300).SetCom(4);

    const QString text = boxOfARun();
    EXPECT_TRUE(text.contains(QStringLiteral("COM4 (\"/nonexistent/ttyOwn4\")"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ttyInstalled4"))) << text.toStdString();
    messages.queueAnswer(Msg::No);
}

// The main window with the program's hardware services (the TCP lists).
class HardwareServicesRun : public HardwareRun {
protected:
    void SetUp() override
    {
        moreServices = AddHardwareServices;
        HardwareRun::SetUp();
    }
};

// Many more peers than a server block holds connect from another thread:
// the block keeps its bound of connections and closes every further one at
// once, says so once, and Escape in the main window stops the run.
TEST_F(HardwareServicesRun, AFloodOfConnectionsToATcpServerIsBoundedAndTheStopGoesThrough)
{
    constexpr int kPeers = kTcpMaxConnections + 136;
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    auto& block = placeHardware(std::make_unique<TTCP>(), 300, 300);
    block.Type = TTCP::kServer;
    block.Port = port;
    block.Name = QStringLiteral("Kessel");
    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    ASSERT_TRUE(runUntil([] { return !TcpLists().Servers().empty() && TcpLists().Servers().front()->IsListening(); }));
    const TQXServer& server = *TcpLists().Servers().front();

    std::vector<int> peers;
    std::atomic<bool> connected{false};
    std::thread flood([&] {
        for (int i = 0; i < kPeers; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                peers.push_back(fd);
            else if (fd >= 0)
                ::close(fd);
        }
        connected = true;
    });
    const auto closeAll = qScopeGuard([&] {
        if (flood.joinable())
            flood.join();
        for (const int fd : peers)
            ::close(fd);
    });
    // The peers the program closed read the end of their stream.
    const auto closedPeers = [&] {
        int closed = 0;
        for (const int fd : peers) {
            pollfd p{fd, POLLIN, 0};
            char byte = 0;
            if (::poll(&p, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                ++closed;
        }
        return closed;
    };
    EXPECT_TRUE(runUntil([&] { return connected.load(); }));
    if (flood.joinable())
        flood.join();
    EXPECT_EQ(int(peers.size()), kPeers);
    EXPECT_TRUE(runUntil([&] { return closedPeers() == kPeers - kTcpMaxConnections; }))
        << closedPeers() << " of " << kPeers << " closed";
    EXPECT_EQ(server.ConnectionCount(), kTcpMaxConnections);
    // The box is posted by the refusal; a flood refused in one go posts it
    // after the last close.
    EXPECT_TRUE(runUntil([&] { return !messages.entries().empty(); }));
    QTest::qWait(50);
    ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.entries().front().text.contains(QStringLiteral("Kessel")));
    EXPECT_TRUE(messages.entries().front().text.contains(QString::number(kTcpMaxConnections)));

    stopAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(late.error(), QAbstractSocket::ConnectionRefusedError);
    messages.queueAnswer(Msg::No);
}

namespace {

// A device whose start is refused, as an OPC client refuses it when its
// server cannot be reached.
class TRefusingInterface final : public TTestInterface {
public:
    void SimStart() override { throw std::runtime_error("server not reached"); }
};

} // namespace

// A start refused after serial ports were tried tells why it was refused,
// and nothing of a run going on.
TEST_F(HardwareRun, ARefusedStartShowsNoBoxOfARunGoingOn)
{
    PtySerialDevices devices;
    devices.Map(3, QStringLiteral("/nonexistent/ttyQX3"));
    ScopedSerialDevices use{devices};
    TSerialPortTable table;
    InstallSerialPorts(&table);
    placeHardware(std::make_unique<TComByteSenden>(), 300, 300).SetCom(3);
    placeHardware(std::make_unique<TRefusingInterface>(), 300, 900);

    startAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.entries().front().text.startsWith(QStringLiteral("Die Simulation kann nicht gestartet werden")))
        << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.entries().front().text.contains(QStringLiteral("server not reached")));
    InstallSerialPorts(nullptr);
    messages.queueAnswer(Msg::No);
}
