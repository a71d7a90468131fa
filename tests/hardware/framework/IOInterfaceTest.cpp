// Interfaces: the merged pin list and its forwarding, transfers that skip a
// waiting sub-port, the interface record, the configuration snapshot, the
// connection settings, the dialog and the driver message.

#include "tests/support/hardware/TestInterface.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Sub-ports of mixed directions: an input port, an output port, then a port
// whose pins point both ways.
class TMixedInterface : public TIOInterface {
    // The sub-port order fixes the indexes the tests below use: the input port is 0, the output
    // port 1 and the mixed port 2.
    QX_CLASS(TMixedInterface)
public:
    // The constructor hands each port over to the interface and then builds the merged list, so a
    // test can use the pins at once without starting anything.
    TMixedInterface()
    {
        Name = QStringLiteral("Gemischt");
        AddSubPort(std::make_unique<TTestInPort>(2));    // A B
        AddSubPort(std::make_unique<TTestOutPort>(2));   // O0 O1
        // AddSubPort takes ownership and returns a reference to the port it took, which is how the
        // two pins are added in place.
        auto& mixed = AddSubPort(std::make_unique<TAOutPort>());
        mixed.AddPin(QStringLiteral("Ausgang"), QStringLiteral("X"), 0, 5, true);
        mixed.AddPin(QStringLiteral("Eingang"), QStringLiteral("Y"), 0, 5, true);
        // The direction of the whole port is set first and the single pin turned after it, so Y
        // ends as an input whatever SetIsInput does to the pins.
        mixed.SetIsInput(false);
        mixed.Pin(1).IsOutput = false;
        // This has to come last: the merged list holds copies of the pins, so pins or directions
        // changed later show up there after another build.
        BuildPinList();
    }
};

TEST(MergedPins, OutputsComeFirstAndValuesLiveInTheSubPorts)
{
    TMixedInterface iface;
    // An ASSERT, because the loop below indexes six merged pins and must not run on a shorter
    // list.
    ASSERT_EQ(iface.PinCount(), 6);
    EXPECT_EQ(iface.OutputCount, 3);
    EXPECT_EQ(iface.GetInputCount(), 3);
    // The three tables are read by merged index. X, for example, is merged pin 2 and lives in port
    // 2 as pin 0, while Y is merged pin 5 and lives in the same port as pin 1. Within outputs and
    // within inputs the order of the sub-ports is kept.
    const char* const names[] = {"O0", "O1", "X", "A", "B", "Y"};
    const int ports[] = {1, 1, 2, 0, 0, 2};
    const int pins[] = {0, 1, 0, 0, 1, 1};
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(iface.Pin(m).ShortName, QLatin1String(names[m])) << m;
        EXPECT_EQ(iface.Pin(m).PortIndex, ports[m]) << m;
        EXPECT_EQ(iface.Pin(m).PinIndex, pins[m]) << m;
    }
    EXPECT_EQ(iface.GetOutputPinName(2), QStringLiteral("X"));
    // Input indexes count from the first input, not from the start of the merged list: input 2 is
    // merged pin 3 + 2 = 5, which is Y.
    EXPECT_EQ(iface.GetInputPinName(2), QStringLiteral("Y"));
    EXPECT_EQ(iface.GetInputPinDescription(0), QStringLiteral("Input A"));
    EXPECT_EQ(iface.GetOutputPinDescription(2), QStringLiteral("Ausgang"));
    // Merged pins run from 0 to 5, so 6 is the first index past the end. Asking for a name or
    // description there gives a fixed text, not an exception.
    for (const int bad : {-1, 6, 100}) {
        EXPECT_EQ(iface.GetOutputPinName(bad), QStringLiteral("Pin nicht vorhanden!")) << bad;
        EXPECT_EQ(iface.GetOutputPinDescription(bad), QStringLiteral("Pin nicht vorhanden!")) << bad;
    }
    // With three inputs, 3 is the first input index that has no pin.
    EXPECT_EQ(iface.GetInputPinName(3), QStringLiteral("Pin nicht vorhanden!"));
    EXPECT_EQ(iface.GetInputPinDescription(-1), QStringLiteral("Pin nicht vorhanden!"));

    // Values go to and come from the sub-ports' own pins.
    iface.SetPinValue(2, 4.5L);
    // Merged pin 2 carries PortIndex 2 and PinIndex 0, and the write follows that pair to X.
    EXPECT_EQ(iface.SubPort(2).Pin(0).Value, 4.5L);
    EXPECT_EQ(iface.Pin(2).Value, 0.0L);  // the copy holds no value
    EXPECT_EQ(iface.GetPinValue(2), 4.5L);
    iface.SetPinString(0, QStringLiteral("txt"));
    EXPECT_EQ(iface.SubPort(1).Pin(0).StringValue, QStringLiteral("txt"));
    // Now the other way round: the sub-ports are written directly and the interface's input
    // getters must see it. B is pin 1 of port 0, merged pin 4 and therefore input 1.
    iface.SubPort(0).SetPinValue(1, 3.0L);
    iface.SubPort(2).SetPinString(1, QStringLiteral("y"));
    EXPECT_EQ(iface.GetInputValue(1), 3.0L);           // B
    EXPECT_EQ(iface.GetInputString(2), QStringLiteral("y"));
    EXPECT_EQ(iface.GetInputTime(1), iface.SubPort(0).Pin(1).Stamp);
    EXPECT_EQ(iface.GetInputValue(3), 0.0L);           // beyond the inputs
    EXPECT_EQ(iface.GetInputValue(-1), 0.0L);
    // Writing past the end raises, while the input getters above answer 0 for an index they lack.
    EXPECT_THROW(iface.SetPinValue(6, 1.0L), std::out_of_range);
    // The reset has to reach the sub-ports' pins, where B still holds 3.0.
    iface.ResetPins();
    EXPECT_EQ(iface.GetInputValue(1), 0.0L);
}

TEST(InterfaceTransfer, AWaitingSubPortIsSkippedTheOthersGoOn)
{
    // The clock moves on by 100 microseconds at each reading, so a wait of 10 ms passes after
    // roughly a hundred readings without real delay.
    TSteppingClock clock(100);
    ScopedClock scoped(clock);
    TTestInterface iface;
    iface.SimStart();
    EXPECT_TRUE(iface.Active && iface.Out->Active && iface.In->Active);
    int nested = 0;
    // The output port waits 10 ms for its device; meanwhile the circuit's
    // step runs the interface again.
    iface.Out->OnIdle = [&] {
        ++nested;
        // This re-enters the step while the outer call is still inside the output port's transfer;
        // the port's Busy flag is set at that moment.
        iface.MachEsJetzt();
    };
    iface.Out->OnTransfer = [&](TTestOutPort& port) {
        // Only the first transfer waits, so the later step runs straight through and starts no
        // nested ones.
        if (port.Transfers == 1)
            port.Wait(10);
    };
    iface.MachEsJetzt();
    EXPECT_GT(nested, 50);
    EXPECT_EQ(iface.Out->Transfers, 1);            // never entered while waiting
    // The outer step adds the one: it goes on to the input port once the output port's wait is
    // over.
    EXPECT_EQ(iface.In->Transfers, nested + 1);    // the others transfer in every step
    EXPECT_FALSE(iface.Out->Busy);
    iface.MachEsJetzt();
    EXPECT_EQ(iface.Out->Transfers, 2);
    iface.SimStop();
    EXPECT_FALSE(iface.Active || iface.Out->Active || iface.In->Active);
}

TEST(InterfaceRecord, RoundTripsByteForByteAndRejectsForeignIndexes)
{
    TMixedInterface a;
    a.BaseAddress = 0x2F8;
    a.SubPort(2).Pin(0).Max = 10;
    a.SubPort(2).Pin(0).Config[3] = 12;
    // The range was changed in the sub-port, so the merged copy is rebuilt before writing; the
    // check of b.Pin(2).Max reads that copy.
    a.BuildPinList();
    const QByteArray data = RecordOf(a);

    TMixedInterface b;
    EXPECT_EQ(ReadRecord(b, data), 0);
    // Writing the loaded interface again and comparing bytes also covers the fields that are not
    // checked one by one below.
    EXPECT_EQ(RecordOf(b), data);
    EXPECT_EQ(b.Pin(2).Max, 10.0L);
    EXPECT_EQ(b.SubPort(2).Pin(0).Config[3], 12);
    EXPECT_EQ(b.BaseAddress, 0x2F8);

    // Every cut fails the load.
    for (const qsizetype n : {qsizetype(0), qsizetype(5), data.size() / 3, data.size() / 2, data.size() - 1}) {
        // A new interface for each cut, so that no load starts from what a broken-off one left
        // behind.
        TMixedInterface c;
        EXPECT_THROW(ReadRecord(c, data.left(n)), StreamError) << n;
    }

    // A merged pin that names a sub-port or a pin the interface lacks.
    for (const auto& [port, pin] : {std::pair{3, 0}, std::pair{2, 2}}) {
        TMixedInterface d;
        // The place is changed in the merged copy alone. Ports run from 0 to 2 and port 2 has pins
        // 0 and 1, so both pairs lie just one past the end.
        d.Pin(0).PortIndex = port;
        d.Pin(0).PinIndex = pin;
        const QByteArray bad = RecordOf(d);
        TMixedInterface e;
        try {
            ReadRecord(e, bad);
            ADD_FAILURE() << port << " " << pin;
        } catch (const StreamError& error) {
            EXPECT_EQ(error.kind(), StreamError::Kind::BadValue);
        }
    }
}

TEST(InterfaceSettings, CancelRestoresWhatTheDialogChangedOkKeepsIt)
{
    for (const bool ok : {false, true}) {
        TTestInterface iface;
        iface.BaseAddress = 0x378;
        // Fills the dialog's address fields and takes the snapshot that RestoreConfig goes back
        // to, so it must run before the edits.
        iface.getKonfigData();
        EXPECT_EQ(iface.BaseAddressText, QStringLiteral("0378"));
        EXPECT_EQ(iface.BaseAddressEdit, 0x378);
        // The pin editor changes a range and a name, a row the address.
        iface.Out->Pin(1).Max = 99;
        iface.Out->Pin(1).ShortName = QStringLiteral("NEU");
        iface.BaseAddress = 0x3BC;
        if (ok) {
            iface.setKonfigData();
            iface.RestoreConfig();  // no snapshot any more: nothing to restore
        } else {
            iface.RestoreConfig();
        }
        EXPECT_EQ(iface.Out->Pin(1).Max, ok ? 99.0L : 10.0L) << ok;
        // Merged pin 1 is O1. After OK the new name shows here although the test never calls
        // BuildPinList itself.
        EXPECT_EQ(iface.Pin(1).ShortName, ok ? QStringLiteral("NEU") : QStringLiteral("O1")) << ok;
        EXPECT_EQ(iface.BaseAddress, ok ? 0x3BC : 0x378) << ok;
    }
}

TEST(InterfaceSettings, ConnectionSettingsKeepTheAddressNotTheName)
{
    IniFile ini;
    TTestInterface a;
    a.BaseAddress = 0x378;
    a.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Basisadresse")), QStringLiteral("0378"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), QStringLiteral("Test interface"));
    // The stored name is changed on purpose, so that a load which took it over would be noticed.
    ini.writeString(QStringLiteral("HW1"), QStringLiteral("Name"), QStringLiteral("Anders"));
    TTestInterface b;
    b.LoadFromIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(b.BaseAddress, 0x378);
    // Loading passes the address on to both sub-ports as well.
    EXPECT_EQ(b.Out->BaseAddress, 0x378);
    EXPECT_EQ(b.In->BaseAddress, 0x378);
    EXPECT_EQ(b.Name, QStringLiteral("Test interface"));
    // A section that does not exist sets the address to 0; the 0x378 loaded before does not
    // survive.
    b.LoadFromIni(ini, QStringLiteral("missing"));
    EXPECT_EQ(b.BaseAddress, 0);
}

TEST(InterfaceSettings, TheDialogsPinButtonShowsThePinsDialog)
{
    TTestInterface iface;
    std::unique_ptr<TDefault_Dlg> dialog = iface.CreateDialog();
    EXPECT_EQ(dialog->Caption, QStringLiteral("Test interface"));
    EXPECT_EQ(dialog->HelpContext, 0);
    EXPECT_TRUE(dialog->PinButtonVisible);
    ASSERT_TRUE(dialog->OnPinButton);
    dialog->OnPinButton(*dialog);  // none installed: nothing happens
    TIOInterface* shown = nullptr;
    SetPinPortDialog([&](TIOInterface& i, TDefault_Dlg& d) {
        shown = &i;
        EXPECT_EQ(&d, dialog.get());
    });
    dialog->OnPinButton(*dialog);
    // The installed handler outlives this test and refers to its local variables, so it is taken
    // out again before they go.
    SetPinPortDialog({});
    EXPECT_EQ(shown, &iface);
    EXPECT_EQ(iface.HelpContext, 35500);
    EXPECT_EQ(iface.Praefix(), QStringLiteral("TST"));
    // The plain base class shows the defaults a derived interface starts from, among them an
    // OutputCount of 8 without any sub-port.
    TIOInterface bare;
    EXPECT_EQ(bare.Praefix(), QStringLiteral("HW"));
    EXPECT_EQ(bare.BiboName(), QStringLiteral("Hardware"));
    EXPECT_EQ(bare.Beschriftung(), QStringLiteral("Interface"));
    EXPECT_EQ(bare.OutputCount, 8);
}

TEST(DriverMessage, TellsTheUserToInstallTheMakersDriver)
{
    const struct {
        std::uint8_t language;
        const char* text;
    } cases[] = {
        {0, "Für dieses Gerät ist der Treiber des Herstellers erforderlich.\r"
            "Installieren Sie die Software des Geräteherstellers"},
        {1, "This device needs a device driver.\rInstall the software delivered from the device manufacturer."},
        {2, "Installez le logiciel depuis le CD livré avec le module."},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        // A new recorder in each round, so the count of one message covers this language alone.
        RecordingMessages messages;
        DriverRequiredMessage(QStringLiteral("K8055"));
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("K8055"));
        // The expected texts hold umlauts and accents as UTF-8 bytes, so they are decoded as such
        // before comparing.
        EXPECT_EQ(messages.entries()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
        EXPECT_EQ(messages.entries()[0].buttons, Msg::OkOnly);
    }
}

} // namespace
