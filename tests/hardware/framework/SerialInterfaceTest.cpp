// The serial interface base: names and pins, the COM row and the connection
// settings, the table of shared port objects and its service, and the port's
// life through a run.

#include "hardware/framework/SerialInterface.h"

#include "app/HardwareServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "core/SystemErrors.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/PinEdit.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/hardware/support/SerialTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A driver with both ready-made sub-ports and line defaults of its own.
class TLineDriver : public TSerialInterface {
    QX_CLASS(TLineDriver)
public:
    // Both sub-ports are added before the pin list is built, which gives the driver its 16 pins,
    // eight from each.
    TLineDriver()
    {
        Out = &AddSubPort(std::make_unique<TSerialDOutPort>());
        In = &AddSubPort(std::make_unique<TSerialDInPort>());
        BuildPinList();
    }
    void SetLineDefaults(TKavo& comm) override
    {
        // The base class goes first, so that the driver's own baud rate is the one that stays.
        TSerialInterface::SetLineDefaults(comm);
        ++DefaultsGiven;
        comm.SetBaudRate(DefaultBaud);
    }
    // Borrowed pointers: the sub-ports themselves are handed over to the interface in the
    // constructor.
    TSerialDOutPort* Out = nullptr;
    TSerialDInPort* In = nullptr;
    TBaudRate DefaultBaud = TBaudRate::Baud115200;
    // Counts the calls, so a test can tell a port object that was newly set up from one that was
    // reused.
    int DefaultsGiven = 0;
};

// Every test has a table of its own.
class SerialTable : public ::testing::Test {
protected:
    // The table is in place before a test body creates its first driver. The suites named below
    // are aliases of this one class and differ in name only.
    SerialTable() { InstallSerialPorts(&Table); }
    TSerialPortTable Table;
};

using SerialNames = SerialTable;
using SerialSettings = SerialTable;
using SharedPorts = SerialTable;

TEST_F(SerialNames, InterfaceAndSubPortsAreNamedInEveryLanguage)
{
    const struct {
        std::uint8_t language;
        const char* iface;
        const char* out;
        const char* in;
    } cases[] = {
        {0, "Serielle Schnittstelle", "8-Bit Digital Ausgang", "8-Bit Digitaleingang"},
        {1, "Serial interface", "8 bit digital output", "8 bit digital input"},
        {2, "Interface série", "Sortie digitale 8 bits", "Entrée digitale 8 bits"},
    };
    for (const auto& c : cases) {
        // The language is set before the driver is created, because the names are read as plain
        // fields straight afterwards.
        ScopedLanguage language(c.language);
        TLineDriver d;
        EXPECT_EQ(d.Name, QString::fromUtf8(c.iface));
        EXPECT_EQ(d.Out->Name, QString::fromUtf8(c.out));
        EXPECT_EQ(d.In->Name, QString::fromUtf8(c.in));
        EXPECT_EQ(d.COM, 0);
        EXPECT_EQ(d.Praefix(), QStringLiteral("HW"));
    }
}

TEST_F(SerialNames, ReadyMadeSubPortsCarryEightBitPins)
{
    // Created without a driver or a port number, so the names and ranges checked below come from
    // the sub-ports' own constructors.
    TSerialDOutPort out;
    TSerialDInPort in;
    const struct {
        TIOPort* port;
        const char* stem;
        bool isOutput;
    } cases[] = {{&out, "DO", true}, {&in, "DI", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.port->PinCount(), 8) << c.stem;
        EXPECT_EQ(c.port->IsInput, !c.isOutput) << c.stem;
        for (int i = 0; i < 8; ++i) {
            const TPin& p = c.port->Pin(i);
            EXPECT_EQ(p.ShortName, QLatin1String(c.stem) + QString::number(i));
            EXPECT_EQ(p.Description, QStringLiteral("Bit %1").arg(i));
            EXPECT_EQ(p.Min, 0.0L);
            EXPECT_EQ(p.Max, 5.0L);
            EXPECT_FALSE(p.Scalable);
            EXPECT_EQ(p.IsOutput, c.isOutput);
        }
    }
    EXPECT_EQ(out.ClassName(), QStringLiteral("TSerialDOutPort"));
    EXPECT_EQ(in.ClassName(), QStringLiteral("TSerialDInPort"));
}

TEST_F(SerialSettings, ComRowOffersNoneAndNineteenPortsAndKeepsAnyNumberUpTo31)
{
    for (const std::uint8_t language : {0, 1}) {
        ScopedLanguage scoped(language);
        const QStringList items = TSerialInterface::ComItems();
        // "None" plus COM 1 to COM 19, so the index of an item is also its port number.
        ASSERT_EQ(items.size(), 20);
        EXPECT_EQ(items[0], language == 0 ? QStringLiteral("Kein") : QStringLiteral("None"));
        EXPECT_EQ(items[1], QStringLiteral("COM 1"));
        EXPECT_EQ(items[19], QStringLiteral("COM 19"));
    }
    // What the row shows for a number; numbers outside 0..31 are ignored.
    const struct {
        int stored;
        int com;
    } cases[] = {{4, 4}, {19, 19}, {25, 25}, {31, 31}, {32, 7}, {-1, 7}, {0, 0}};
    for (const auto& c : cases) {
        TLineDriver d;
        // A starting port that differs from the stored numbers shows whether a number was taken:
        // 32 and -1 leave the 7 standing, while 0 replaces it.
        d.SetCom(7);
        IniFile ini;
        ini.writeInteger(QStringLiteral("HW1"), QStringLiteral("COM"), c.stored);
        d.LoadFromIni(ini, QStringLiteral("HW1"));
        EXPECT_EQ(d.COM, c.com) << c.stored;
        EXPECT_EQ(d.BaseAddress, c.com) << c.stored;
        TDefault_Dlg dialog;
        d.Dialog = &dialog;
        d.getKonfigData();
        const TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("COM"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Kind, PropKind::Combo);
        EXPECT_EQ(row->Width, 90);
        EXPECT_EQ(row->Items, TSerialInterface::ComItems());
        // 25 is taken but names no item of the row; OK without a choice
        // keeps it.
        EXPECT_EQ(row->Pending.toInt(), c.com < 20 ? c.com : -1) << c.stored;
        dialog.Finish(mrOk);
        d.setKonfigData();
        // The dialog is a local that is destroyed before the driver, so the driver lets go of it
        // first.
        d.Dialog = nullptr;
        EXPECT_EQ(d.COM, c.com) << c.stored;
    }
}

TEST_F(SerialSettings, DialogOkMovesThePortCancelKeepsIt)
{
    for (const bool ok : {false, true}) {
        TLineDriver d;
        d.SetCom(2);
        TDefault_Dlg dialog;
        d.Dialog = &dialog;
        d.getKonfigData();
        TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("COM"));
        ASSERT_NE(row, nullptr);
        // Picks item 5, which is COM 5. Until the dialog is finished and setKonfigData is called
        // this is a pending choice.
        row->Change(5);
        dialog.Finish(ok ? mrOk : mrCancel);
        if (ok)
            d.setKonfigData();
        else
            d.RestoreConfig();
        d.Dialog = nullptr;
        EXPECT_EQ(d.COM, ok ? 5 : 2) << ok;
        // Neither way out may add the sub-ports' pins a second time.
        EXPECT_EQ(d.PinCount(), 16) << ok;
        // The sub-ports have to follow the port number: after OK they hold the table's object for
        // 5, after a cancel the one for 2.
        EXPECT_EQ(d.Out->Comm, Table.At(d.COM)) << ok;
    }
}

TEST_F(SerialSettings, PinsButtonOfTheSettingsShowsTheSubPorts)
{
    // Stands in for the window and notes the caption and the ports that the shared editor was
    // given by the time it is shown.
    struct Window final : PinPortPresenter {
        int ShowPinPorts(const QString& caption) override
        {
            Caption = caption;
            for (const TIOPort* p : ThePinEdit().Portliste())
                Ports << p->Name;
            return mrOk;
        }
        QString Caption;
        QStringList Ports;
    } window;
    PinPortPresenter::Install(&window);
    ScopedLanguage german(0);
    TLineDriver d;
    const std::unique_ptr<TDefault_Dlg> dialog = d.CreateDialog();
    d.Dialog = dialog.get();
    d.getKonfigData();
    ASSERT_TRUE(dialog->PinButtonVisible);
    dialog->OnPinButton(*dialog);
    // The presenter is a local, so it is taken out as soon as the click has been answered.
    PinPortPresenter::Install(nullptr);
    d.setKonfigData();
    d.Dialog = nullptr;
    EXPECT_EQ(window.Caption, QStringLiteral("Serielle Schnittstelle"));
    EXPECT_EQ(window.Ports, (QStringList{QStringLiteral("8-Bit Digital Ausgang"), QStringLiteral("8-Bit Digitaleingang")}));
}

TEST_F(SerialSettings, InfoLineNamesThePort)
{
    // The line is built from the number itself and not from the items of the row, so 25 is named
    // although the row has no such item.
    const struct {
        int com;
        const char* line;
    } cases[] = {{4, "Serielle Schnittstelle: Com 4"}, {25, "Serielle Schnittstelle: Com 25"},
                 {0, "Serielle Schnittstelle: keine"}};
    ScopedLanguage german(0);
    for (const auto& c : cases) {
        TLineDriver d;
        d.SetCom(c.com);
        d.UpdateInfo();
        EXPECT_EQ(d.InfoLines, QStringList{QString::fromUtf8(c.line)});
    }
}

TEST_F(SerialSettings, ADamagedComLineIsQuotedPrintableAndShort)
{
    IniFile ini;
    // A value of more than a million characters with two control characters near its start. The
    // nines are joined on separately because a 9 directly after \x1B would be read as part of the
    // escape.
    ini.writeString(QStringLiteral("HW1"), QStringLiteral("COM"), QStringLiteral("7\x01\x1B") + QString(1 << 20, u'9'));
    RecordingMessages messages;
    TLineDriver d;
    d.SetCom(25);
    d.LoadFromIni(ini, QStringLiteral("HW1"));
    // The text is no number, so the port set before loading stays.
    EXPECT_EQ(d.COM, 25);
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    // The quotation is cut to 60 characters: "COM=7\x01\x1B" with its escapes written out takes
    // 13, then come 46 nines and the ellipsis.
    EXPECT_TRUE(text.contains(QStringLiteral("\"COM=7\\x01\\x1B") + QString(46, u'9') + QStringLiteral("…\"")))
        << text.toStdString();
    EXPECT_LT(text.size(), 300);
}

TEST_F(SerialSettings, ConnectionSettingsKeepNameAndComOnly)
{
    IniFile ini;
    TLineDriver a;
    a.Name = QStringLiteral("Relais");
    a.SetCom(25);
    a.SaveToIni(ini, QStringLiteral("HW3"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW3"), QStringLiteral("Name")), QStringLiteral("Relais"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW3"), QStringLiteral("COM")), QStringLiteral("25"));
    // Reading the whole section shows that no other key was written, whichever keys the interface
    // may have gained.
    EXPECT_EQ(ini.readSection(QStringLiteral("HW3")), (QStringList{QStringLiteral("Name"), QStringLiteral("COM")}));
    TLineDriver b;
    b.LoadFromIni(ini, QStringLiteral("HW3"));
    EXPECT_EQ(b.COM, 25);
    // Compared with a new driver's name, so the check does not depend on the language in force.
    EXPECT_EQ(b.Name, TLineDriver().Name);  // the name is not read
    IniFile again;
    b.Name = a.Name;
    b.SaveToIni(again, QStringLiteral("HW3"));
    EXPECT_EQ(again.readString(QStringLiteral("HW3"), QStringLiteral("COM")), QStringLiteral("25"));
    // A section that does not exist leaves the port alone and does not reset it to 0.
    b.LoadFromIni(again, QStringLiteral("missing"));
    EXPECT_EQ(b.COM, 25);  // the port the project stored
}

TEST_F(SerialSettings, AMissingUnreadableOrOutOfRangeComKeepsThePortAndABadLineIsReportedOnce)
{
    // A missing key and an empty value both keep the port silently. Text that is no number and
    // numbers outside 0 to 31 keep it too but are reported. The $ prefix is read as hexadecimal,
    // so "$0A" gives 10 and "$FFFF" is out of range.
    const struct {
        const char* section;
        const char* text;  // nullptr: no COM key
        int com;
        bool reported;
    } cases[] = {
        {"HW1", "7", 7, false},     {"HW2", "$0A", 10, false}, {"HW3", nullptr, 25, false},
        {"HW4", "", 25, false},     {"HW5", "COM3", 25, true}, {"HW6", "2x", 25, true},
        {"HW7", "0", 0, false},     {"HW8", "31", 31, false},  {"HW9", "-5", 25, true},
        {"HW10", "32", 25, true},   {"HW11", "$FFFF", 25, true},
    };
    for (const auto& c : cases) {
        const QString section = QString::fromLatin1(c.section);
        IniFile ini;
        // The name gives the section some content even in the case without a COM key.
        ini.writeString(section, QStringLiteral("Name"), QStringLiteral("Relais"));
        if (c.text)
            ini.writeString(section, QStringLiteral("COM"), QString::fromLatin1(c.text));
        RecordingMessages messages;
        // The second pass loads the same file into a new driver. One message in total means that
        // what was already reported is remembered outside the driver.
        for (int load = 0; load < 2; ++load) {
            TLineDriver d;
            d.SetCom(25);
            d.LoadFromIni(ini, section);
            EXPECT_EQ(d.COM, c.com) << c.section;
            // What goes back is the port kept.
            IniFile back;
            d.SaveToIni(back, section);
            // The default of -1 would show up if the key had not been written at all.
            EXPECT_EQ(back.readInteger(section, QStringLiteral("COM"), -1), c.com) << c.section;
        }
        ASSERT_EQ(messages.entries().size(), c.reported ? 1u : 0u) << c.section;
        if (c.reported)
            EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("COM=") + QString::fromLatin1(c.text)))
                << messages.entries()[0].text.toStdString();
    }
}

TEST_F(SharedPorts, InterfacesOnOneNumberShareOneObject)
{
    TLineDriver a;
    TLineDriver b;
    // The first interface on a number brings its object into the table, and the second one finds
    // it there.
    a.SetCom(2);
    b.SetCom(2);
    const std::shared_ptr<TKavo> two = Table.At(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(a.GetComm(), two);
    EXPECT_EQ(b.GetComm(), two);
    EXPECT_EQ(a.Out->Comm, two);
    EXPECT_EQ(b.In->Comm, two);
    EXPECT_EQ(two->ReadBufferSize(), 16000);
    EXPECT_EQ(two->BaudRate(), TBaudRate::Baud115200);  // the defaults of the first
    EXPECT_FALSE(two->IsOpen());
}

TEST_F(SharedPorts, MovingAwayHandsTheLineOnAndLeavesTheOthersObjectValid)
{
    TLineDriver a;
    TLineDriver b;
    a.SetCom(2);
    b.SetCom(2);
    // This handle keeps the old object alive, so it can still be examined after the table has
    // dropped it.
    const std::shared_ptr<TKavo> two = a.GetComm();
    // Settings unlike the defaults (1200 baud, seven data bits, even parity, two stop bits) make
    // it visible which values travel to the new port.
    two->SetLine(k1200_7E1);
    two->SetStopbits(TStopBits::Two);
    a.SetCom(3);
    // The object for 3 got the defaults, then the line of the old one.
    const std::shared_ptr<TKavo> three = Table.At(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(a.GetComm(), three);
    EXPECT_EQ(a.Out->Comm, three);
    EXPECT_EQ(three->BaudRate(), TBaudRate::Baud1200);
    EXPECT_EQ(three->Parity(), TParity::Even);
    EXPECT_EQ(three->Databits(), TDataBits::Bits7);
    EXPECT_EQ(three->Stopbits(), TStopBits::Two);
    // Moving away clears the entry for 2 although the second interface is still set to that
    // number.
    EXPECT_FALSE(Table.At(2));
    // The second interface's sub-ports still hold the old object, which
    // lives on; its next access gets a fresh object, with its defaults.
    EXPECT_EQ(b.Out->Comm, two);
    EXPECT_EQ(two->BaudRate(), TBaudRate::Baud1200);
    // The count rises by one on the next access, which proves that a new object was set up: it has
    // 115200 baud again and not the 1200 of the old one.
    const int given = b.DefaultsGiven;
    const std::shared_ptr<TKavo> fresh = b.GetComm();
    EXPECT_NE(fresh, two);
    EXPECT_EQ(Table.At(2), fresh);
    EXPECT_EQ(b.DefaultsGiven, given + 1);
    EXPECT_EQ(fresh->BaudRate(), TBaudRate::Baud115200);
    // GetComm alone does not touch the sub-ports; they change to the new object with this call.
    b.UpdateSubPorts();
    EXPECT_EQ(b.Out->Comm, fresh);
}

TEST_F(SharedPorts, ServiceReleasesTheTableWhileInterfacesHoldTheirObjects)
{
    // Takes out the fixture's table so that the process's default one is visible and can be
    // compared later.
    InstallSerialPorts(nullptr);
    const TSerialPortTable* process = &SerialPorts();
    {
        // Its table takes over as soon as the service exists, before Start is called.
        TSerialPortService service;
        EXPECT_EQ(&SerialPorts(), &service.Table());
        TLineDriver a;
        a.SetCom(4);
        EXPECT_EQ(service.Table().Count(), 1);
        // Starting and stopping both empty the table, so the same checks run for each. The second
        // pass begins with the object that the first one left in the sub-ports.
        for (const bool start : {true, false}) {
            const std::shared_ptr<TKavo> held = a.Out->Comm;
            ASSERT_TRUE(held);
            start ? service.Start() : service.Stop();
            EXPECT_EQ(service.Table().Count(), 0) << start;
            EXPECT_EQ(a.Out->Comm, held);
            EXPECT_FALSE(held->IsOpen());
            held->SetBaudRate(TBaudRate::Baud19200);  // still a live object
            // The next access creates a new object and enters it in the table, which brings the
            // count from 0 back to 1.
            EXPECT_NE(a.GetComm(), held);
            EXPECT_EQ(service.Table().Count(), 1);
            a.UpdateSubPorts();
            EXPECT_NE(a.Out->Comm, held);
        }
    }
    // Without the service the process's default table serves again.
    EXPECT_EQ(&SerialPorts(), process);
    TServiceList list;
    AddHardwareServices(list);
    // The serial port service is one of the hardware services.
    EXPECT_GE(list.size(), 1u);
    // Checked while the list is alive, since the list holds the service that brought in the other
    // table.
    EXPECT_NE(&SerialPorts(), process);
}

// ---------------------------------------------------------------- on a line

// A generous bound for bytes that cross the pseudo terminal.
constexpr int kLinePatienceMs = 10000;

// Returns true as soon as enough bytes are there and false once the time is up. Events are
// processed while it waits. A closed port reports -1 and so never satisfies a positive count.
bool waitForQueue(TKavo& port, int count)
{
    return QTest::qWaitFor([&] { return port.InQueCount() >= count; }, kLinePatienceMs);
}

// The device layer on pseudo terminals, counting the devices it opens.
class CountingDevices : public PtySerialDevices {
public:
    int Opens = 0;

protected:
    int OpenDevice(const QString& path) override
    {
        const int fd = PtySerialDevices::OpenDevice(path);
        // Failed attempts are not counted, so Opens is the number of devices that were really
        // opened.
        Opens += fd >= 0 ? 1 : 0;
        return fd;
    }
};

// COM 2 and COM 3 are pseudo terminals whose far ends the test plays.
class SerialRun : public SerialTable {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // missing terminal.
        ASSERT_TRUE(two.Ok());
        ASSERT_TRUE(three.Ok());
        devices.Map(2, two.SlavePath());
        devices.Map(3, three.SlavePath());
    }

    // Sends bytes through a port object and returns what the far end heard.
    static QByteArray through(const std::shared_ptr<TKavo>& comm, PtyPeer& peer, const QByteArray& bytes)
    {
        // Callers depend on the order here: the bytes are written first, and then exactly as many
        // are taken at the far end.
        EXPECT_EQ(comm->Write(bytes.constData(), int(bytes.size())), int(bytes.size()));
        return peer.Take(int(bytes.size()));
    }

    PtyPeer two;
    PtyPeer three;
    CountingDevices devices;
    // Declared after the devices it refers to and so destroyed before them.
    ScopedSerialDevices use{devices};
};

TEST_F(SerialRun, SharersOpenOnePortOnceAndOneMovingAwayLeavesTheOtherWorking)
{
    TLineDriver a;
    TLineDriver b;
    a.SetCom(2);
    b.SetCom(2);
    a.SimStart();
    b.SimStart();
    // The second start finds the shared object open already and uses it as it is.
    EXPECT_EQ(devices.Opens, 1);
    ASSERT_TRUE(a.GetComm()->IsOpen());
    EXPECT_EQ(b.Out->Comm, a.Out->Comm);
    EXPECT_EQ(through(a.Out->Comm, two, "from a"), QByteArray("from a"));
    EXPECT_EQ(through(b.Out->Comm, two, "from b"), QByteArray("from b"));

    // Moved while the run goes on: the second keeps the open port its
    // sub-ports hold until the run stops.
    a.SetCom(3);
    EXPECT_EQ(through(b.Out->Comm, two, "still b"), QByteArray("still b"));
    a.SimStop();
    b.SimStop();
    EXPECT_FALSE(b.Out->Comm->IsOpen());
    // Stopping also brings the sub-ports back in step with the table, so the next run starts from
    // the current objects.
    EXPECT_EQ(b.Out->Comm, Table.At(2));

    // The next run opens each number on its own object.
    a.SimStart();
    b.SimStart();
    // One open in the first run and two in this one. The move to COM 3 during the first run
    // therefore opened nothing.
    EXPECT_EQ(devices.Opens, 3);
    EXPECT_NE(a.Out->Comm, b.Out->Comm);
    EXPECT_EQ(through(a.Out->Comm, three, "a on 3"), QByteArray("a on 3"));
    EXPECT_EQ(through(b.GetComm(), two, "b on 2"), QByteArray("b on 2"));
    two.Send("ab");
    // Reading is checked as well: bytes sent by the far end of COM 2 must arrive at the second
    // interface's input.
    ASSERT_TRUE(waitForQueue(*b.In->Comm, 2));
    a.SimStop();
    b.SimStop();
    EXPECT_FALSE(a.GetComm()->IsOpen());
    EXPECT_FALSE(b.GetComm()->IsOpen());
}

TEST_F(SerialRun, ResetPinsReopensThePortAndEmptiesTheReceiveQueue)
{
    TLineDriver d;
    d.SetCom(2);
    d.SimStart();
    ASSERT_TRUE(d.GetComm()->IsOpen());
    d.Out->SetPinValue(3, 5.0L);
    two.Send("stale");
    // All five bytes must have arrived before the reset. Otherwise an empty queue could simply
    // mean that they were still on their way.
    ASSERT_TRUE(waitForQueue(*d.GetComm(), 5));
    d.ResetPins();
    // One open at the start of the run and one by the reset.
    EXPECT_EQ(devices.Opens, 2);
    EXPECT_TRUE(d.GetComm()->IsOpen());
    EXPECT_EQ(d.GetComm()->Port(), 2);
    EXPECT_EQ(d.GetComm()->InQueCount(), 0);
    EXPECT_EQ(d.Out->Pin(3).Value, 0.0L);
    // The sub-ports must work with the reopened port too, so the bytes go through the output's own
    // pointer.
    EXPECT_EQ(through(d.Out->Comm, two, "fresh"), QByteArray("fresh"));
    d.SimStop();
    // Closed, it stays closed.
    d.ResetPins();
    EXPECT_FALSE(d.GetComm()->IsOpen());
    EXPECT_EQ(devices.Opens, 2);
}

// The run goes on with the port closed, and a box names the port and why
// it could not be opened.
TEST_F(SerialRun, APortThatCannotBeOpenedLeavesTheRunGoingClosedAndIsNamed)
{
    QTemporaryDir folder;
    // The first path does not exist. The second leads to a working terminal, but terminal settings
    // know no characters shorter than five bits, so the failure comes from the line settings and
    // not from the device.
    const struct {
        const char* what;
        QString path;
        TDataBits databits;
        QString why;
    } cases[] = {
        {"no such device", folder.filePath(QStringLiteral("missing")), TDataBits::Bits8, SystemErrorText(ENOENT)},
        {"line refuses 4 data bits", two.SlavePath(), TDataBits::Bits4,
         ECommError(QStringLiteral("Error updating DataControlBlock"), EINVAL).UserText()},
    };
    for (const auto& c : cases) {
        devices.Map(5, c.path);
        RecordingMessages messages;
        TLineDriver d;
        d.SetCom(5);
        // Set on the shared object before the run starts, because the line settings are applied
        // when the port is opened.
        d.GetComm()->SetDatabits(c.databits);
        d.SimStart();
        EXPECT_TRUE(d.Active) << c.what;
        EXPECT_TRUE(d.Out->Active) << c.what;
        const std::shared_ptr<TKavo> comm = d.GetComm();
        EXPECT_FALSE(comm->IsOpen()) << c.what;
        // A closed port takes writes without an error: it reports 0 bytes written, and -1 for its
        // queue.
        EXPECT_EQ(comm->Write("x", 1), 0) << c.what;
        EXPECT_EQ(comm->InQueCount(), -1) << c.what;
        d.MachEsJetzt();
        d.SimStop();
        // The message is delivered through the event queue, so pending events are sent before it
        // is counted.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(messages.entries().size(), 1u) << c.what;
        const QString text = messages.entries().front().text;
        EXPECT_TRUE(text.contains(QStringLiteral("COM5 (\"%1\"): %2").arg(c.path, c.why))) << text.toStdString();
    }
}

TEST_F(SerialRun, APathThatIsNoTerminalIsToldOnceAtEachRunStart)
{
    QTemporaryDir folder;
    const QString plainFile = folder.filePath(QStringLiteral("not-a-device"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    // Opening a FIFO can block until its other end is opened, and here nobody opens it. Starting
    // the run has to return all the same.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString paths[] = {QStringLiteral("/dev/null"), QStringLiteral("/dev/zero"), folder.path(), fifo, plainFile};
    for (const QString& path : paths) {
        devices.Map(5, path);
        RecordingMessages messages;
        TLineDriver a;
        TLineDriver b;
        a.SetCom(5);
        b.SetCom(5);
        // Two interfaces share the bad port in two runs. Each run may add a single message, so the
        // total is 1 after the first and 2 after the second, and not one for each interface.
        for (int run = 1; run <= 2; ++run) {
            // Each run has a new context, and both interfaces are prepared with it before either
            // of them starts.
            TRunContext context;
            for (TLineDriver* d : {&a, &b})
                d->PrepareDevice(context);
            a.SimStart();
            b.SimStart();
            EXPECT_FALSE(a.GetComm()->IsOpen()) << path.toStdString();
            a.MachEsJetzt();
            b.MachEsJetzt();
            a.SimStop();
            b.SimStop();
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(messages.entries().size(), size_t(run)) << path.toStdString();
            const QString text = messages.entries().back().text;
            EXPECT_TRUE(text.contains(QStringLiteral("COM5"))) << text.toStdString();
            // The path stands in quotation marks, so the user can see which device the port number
            // leads to.
            EXPECT_TRUE(text.contains(QLatin1Char('"') + path + QLatin1Char('"'))) << text.toStdString();
        }
    }
}

} // namespace
