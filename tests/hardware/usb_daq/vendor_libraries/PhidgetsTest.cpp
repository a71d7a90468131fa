// The Phidgets modules on a fake libphidget21: the pin counts the module
// reports, what a step calls, what a missing library, a failed call or a
// reading that is no number leaves, the serial number in the dialog, the
// stream and the INI.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/usb_daq/vendor_libraries/Phidgets.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <memory>

namespace {

// This name is the key under which answers are scripted and calls are listed; linuxName is the
// file name the fake is installed under in a vendor folder.
const QString fake = QStringLiteral("phidget21");
const QString linuxName = QStringLiteral("libphidget21.so");
// The handle the fake's open calls give.
constexpr long long kHandle = 0x5000;

// Each test gets its own clock, vendor folder and message recorder. Most of them install the fake,
// script its answers, run a module made by make() and then compare the logged calls and the pins.
class PhidgetsTest : public ::testing::Test {
protected:
    // The clock must be in place before a module waits, and the language is pinned because the
    // tests compare message texts.
    PhidgetsTest()
    {
        Clock::install(&clock);
        Language = 0;
    }
    // The body runs before the members are destroyed, so the global clock is detached while the
    // member it points to still exists.
    ~PhidgetsTest() override
    {
        Clock::install(nullptr);
        Language = oldLanguage;
    }

    // A module of the class, its waits counted per sub-port (each lasts one
    // idle round of the wait's length).
    template <class Module>
    std::unique_ptr<TPhidgets> make()
    {
        // The idle handlers capture the fixture, so a module must not outlive it, and they index
        // waited, so a module may have at most three sub-ports. A round adds 10 ms to the count
        // and moves the manual clock on by the same amount; a 50 ms wait therefore takes five
        // rounds and shows as 50.
        auto module = std::make_unique<Module>();
        for (size_t p = 0; p < module->SubPorts.size(); ++p)
            module->SubPort(int(p)).OnIdle = [this, p] {
                waited[p] += 10;
                clock.advanceMilliseconds(10);
            };
        return module;
    }
    // The counts the Interface Kit calls answer.
    static void reportCounts(int outputs, int inputs, int sensors)
    {
        // The suffix .0 scripts the value the call hands back. The bare entry name scripts its
        // result code instead, which later tests use to make a call fail.
        FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getOutputCount.0"), outputs);
        FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getInputCount.0"), inputs);
        FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getSensorCount.0"), sensors);
    }
    // The names come in pin order, so one list comparison checks number, order and naming
    // together.
    static QStringList pinNames(TIOPort& port)
    {
        QStringList names;
        for (const auto& pin : port.Pins)
            names << pin->ShortName;
        return names;
    }

    // The initializer runs before the constructor body sets Language to 0, so this holds the value
    // to be restored.
    std::uint8_t oldLanguage = Language;
    ManualClock clock;
    // No library is found here until a test calls Install.
    VendorFolder folder;
    RecordingMessages messages;
    // Milliseconds waited, indexed by sub-port. The sums run on over all modules and steps of a
    // test unless it resets them.
    std::array<int, 3> waited{};
};

} // namespace

// The text goes through getKonfigData and setKonfigData without a dialog; setKonfigData parses it,
// stores it in BaseAddress and probes the module.
TEST_F(PhidgetsTest, ASerialNumberFromTheDialogProbesTheServoAndGoesToTheIni)
{
    folder.Install(fake, linuxName);
    auto servo = make<TPhidgets_Servo>();
    // Drops the calls logged so far, so that the list compared below begins with the probe.
    FakeVendor::Clear();
    servo->getKonfigData();
    EXPECT_EQ(servo->SerialText, QStringLiteral("0"));
    servo->SerialText = QStringLiteral("12345");
    servo->setKonfigData();

    EXPECT_EQ(servo->BaseAddress, 12345);
    // 20480 is the fake's handle 0x5000 in decimal. The probe asks the Interface Kit counts even
    // of a servo, and closes and deletes its handle before it returns, so no handle stays open
    // between a probe and a run.
    EXPECT_EQ(FakeVendor::CallsOf(fake),
              QStringList({"CPhidgetServo_create", "CPhidget_open 20480 12345", "CPhidget_waitForAttachment 20480 1000",
                           "CPhidgetInterfaceKit_getOutputCount 20480", "CPhidgetInterfaceKit_getInputCount 20480",
                           "CPhidget_close 20480", "CPhidget_delete 20480"}));
    // An assertion that ends the test, because both sub-ports are referenced below.
    ASSERT_EQ(servo->SubPorts.size(), 2u);
    TIOPort& motors = servo->SubPort(0);
    TIOPort& position = servo->SubPort(1);
    EXPECT_EQ(motors.Name, QStringLiteral("Motoren"));
    EXPECT_EQ(pinNames(motors), QStringList({"M0", "M1", "M2", "M3"}));
    EXPECT_EQ(position.Name, QStringLiteral("Position"));
    EXPECT_EQ(pinNames(position), QStringList({"P0", "P1", "P2", "P3"}));
    for (TIOPort* port : {&motors, &position})
        for (const auto& pin : port->Pins) {
            EXPECT_EQ(pin->Min, -23.0L);
            EXPECT_EQ(pin->Max, 232.0L);
        }
    // No counts were scripted: the four motors and four positions come from the servo class, not
    // from the library.
    EXPECT_EQ(servo->OutputCount, 4);
    EXPECT_EQ(servo->GetInputCount(), 4);

    IniFile ini;
    servo->SaveToIni(ini, QStringLiteral("HW1"));
    // The INI holds the serial number in hexadecimal: 12345 is 0x3039.
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device")), QStringLiteral("3039"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), QStringLiteral("Servo"));
    EXPECT_TRUE(messages.entries().empty());
}

// Each text is typed into a real dialog row. An accepted text closes the dialog at the first
// showing; a refused one gives a warning and a second showing, which is cancelled.
TEST_F(PhidgetsTest, ASerialNumberTextThatIsNoDecimalNumberOfSixteenBitsIsRefused)
{
    folder.Install(fake, linuxName);
    auto kit = make<TPhidgets_IFK>();
    const QString range = QStringLiteral("Die Seriennummer muss eine ganze Zahl von 0 bis 65535 sein.");
    struct Case {
        const char* text;
        int kept;  // -1: refused, the dialog shown again, then cancelled
        QString message;
    };
    // Blanks around a number are accepted. A whole number outside the range, such as 65536, gets
    // the range message, while a text that is no decimal number gets the general refusal; 0x10 is
    // among those, although the INI stores the number in hexadecimal.
    const Case cases[] = {
        {"65535", 65535, {}},
        {"0", 0, {}},
        {" 42 ", 42, {}},
        {"65536", -1, range},
        {"70000", -1, range},
        {"-1", -1, range},
        {"abc", -1, RefusalMessage(TextRule::WholeNumber, QStringLiteral("abc"))},
        {"12.5", -1, RefusalMessage(TextRule::WholeNumber, QStringLiteral("12.5"))},
        {"0x10", -1, RefusalMessage(TextRule::WholeNumber, QStringLiteral("0x10"))},
        {"", -1, RefusalMessage(TextRule::WholeNumber, QString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        // None of the texts enters 77, so finding it afterwards proves that a refused text changed
        // nothing.
        kit->BaseAddress = 77;
        CountingPresenter presenter;
        // Runs at each showing. Without the cancel at the second one, a refused text would keep
        // the dialog coming back.
        presenter.Edit = [&](TDefault_Dlg& d) {
            TProp& serial = *d.PropScrollbox.FindRow(QStringLiteral("Seriennummer"));
            if (presenter.Shown == 1)
                serial.Change(QString::fromLatin1(c.text));
            else
                presenter.Answer = mrCancel;
        };
        // The test owns the dialog and the module only holds a raw pointer, which is reset before
        // the dialog is destroyed at the end of the round.
        std::unique_ptr<TDefault_Dlg> dialog = kit->CreateDialog();
        kit->Dialog = dialog.get();
        kit->getKonfigData();
        // The text is taken over only after OK, so a cancelled dialog never reaches setKonfigData.
        if (kit->Configure() == mrOk)
            kit->setKonfigData();
        kit->Dialog = nullptr;
        EXPECT_EQ(kit->BaseAddress, c.kept < 0 ? 77 : c.kept);
        EXPECT_EQ(presenter.Shown, c.kept < 0 ? 2 : 1);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!messages.entries().empty()) {
            EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
            EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Interface Kit"));
        }
    }
}

// Follows one kit through probing, a failed probe, a first step, an unchanged step, a single
// change and the stop.
TEST_F(PhidgetsTest, AnInterfaceKitTakesItsCountsAndWritesAnOutputOnlyWhenItChanges)
{
    folder.Install(fake, linuxName);
    auto kit = make<TPhidgets_IFK>();
    reportCounts(8, 8, 8);
    kit->SerialText = QStringLiteral("0");
    kit->setKonfigData();
    EXPECT_EQ(kit->OutputCount, 8);
    // Digital inputs and sensors are counted together: 8 + 8 = 16.
    EXPECT_EQ(kit->GetInputCount(), 16);

    // A module that is not there answers failures: no pins.
    reportCounts(8, 8, 8);
    // The result code 13 makes the calls fail although a count of 8 is still scripted, so the
    // probe must look at the result before it takes the count.
    for (const char* entry : {"CPhidgetInterfaceKit_getOutputCount", "CPhidgetInterfaceKit_getInputCount",
                              "CPhidgetInterfaceKit_getSensorCount"})
        FakeVendor::Answer(fake, QString::fromLatin1(entry), 13);
    kit->ProbeDevice();
    EXPECT_EQ(kit->PinCount(), 0);
    // With the result codes forgotten, the counts scripted above apply again: 8 + 8 + 8 = 24 pins.
    for (const char* entry : {"CPhidgetInterfaceKit_getOutputCount", "CPhidgetInterfaceKit_getInputCount",
                              "CPhidgetInterfaceKit_getSensorCount"})
        FakeVendor::Forget(fake, QString::fromLatin1(entry));
    kit->ProbeDevice();
    ASSERT_EQ(kit->PinCount(), 24);

    // 5.0 on an output is sent as state 1, the untouched outputs as 0.
    kit->SubPort(0).Pin(2).SetValue(5.0L);
    kit->SimStart();
    FakeVendor::Clear();
    kit->MachEsJetzt();
    // Only the output writes are compared, since the same step also logs the reads of inputs and
    // sensors.
    QStringList writes;
    for (const QString& call : FakeVendor::CallsOf(fake))
        if (call.startsWith(QStringLiteral("CPhidgetInterfaceKit_setOutputState")))
            writes << call;
    // The first step after the start writes all eight outputs, the low ones too, because nothing
    // has been sent in this run yet.
    QStringList expected;
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("CPhidgetInterfaceKit_setOutputState 20480 %1 %2").arg(i).arg(i == 2 ? 1 : 0);
    EXPECT_EQ(writes, expected);
    // The module is taken twice, each time after its 50 ms wait.
    EXPECT_EQ(waited, (std::array<int, 3>{0, 50, 50}));

    // The first of these two steps changes no output and must write nothing; the second writes
    // only pin 5. A single call over both steps proves both.
    FakeVendor::Clear();
    kit->MachEsJetzt();
    kit->SubPort(0).Pin(5).SetValue(5.0L);
    kit->MachEsJetzt();
    writes.clear();
    for (const QString& call : FakeVendor::CallsOf(fake))
        if (call.startsWith(QStringLiteral("CPhidgetInterfaceKit_setOutputState")))
            writes << call;
    EXPECT_EQ(writes, QStringList({"CPhidgetInterfaceKit_setOutputState 20480 5 1"}));
    kit->SimStop();
    // The run ends with close before delete, as the last two calls of the log.
    EXPECT_EQ(FakeVendor::CallsOf(fake).mid(FakeVendor::CallsOf(fake).size() - 2),
              QStringList({"CPhidget_close 20480", "CPhidget_delete 20480"}));
}

// Runs the same probe and two runs for each class, to show which create call it uses and how
// BaseAddress reaches the open call.
TEST_F(PhidgetsTest, EachKindCreatesItsHandleAndSerialZeroOpensAnyModule)
{
    folder.Install(fake, linuxName);
    struct Case {
        // Pointing at an instance of make() lets a table row choose the class; the call needs the
        // fixture, hence this->*.
        std::unique_ptr<TPhidgets> (PhidgetsTest::*make)();
        const char* create;
        int outputs, inputs;  // merged pin counts after probing (8, 8, 8 reported)
        const char* prefix;
        const char* caption;
    };
    // Only the Interface Kit follows the reported 8, 8, 8. The other kinds keep their own fixed
    // counts, such as two inputs for the accelerometer.
    const Case cases[] = {
        {&PhidgetsTest::make<TPhidgets_IFK>, "CPhidgetInterfaceKit_create", 8, 16, "IFK-", "IFK"},
        {&PhidgetsTest::make<TPhidgets_ACCEL>, "CPhidgetAccelerometer_create", 0, 2, "ACC-", "ACC"},
        {&PhidgetsTest::make<TPhidgets_TEMP>, "CPhidgetTemperatureSensor_create", 0, 2, "TMP-", "TEMP"},
        {&PhidgetsTest::make<TPhidgets_RFID>, "CPhidgetRFID_create", 0, 1, "RFID-", "RFID"},
        {&PhidgetsTest::make<TPhidgets_Servo>, "CPhidgetServo_create", 4, 4, "SRV-", "SERVO"},
        {&PhidgetsTest::make<TPhidgets_Encoder>, "CPhidgetEncoder_create", 0, 1, "ENC-", "ENC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.create);
        // The opening sequence that probe and run have in common, up to the wait for attachment.
        const auto opened = [&](int serial) {
            return QStringList({QString::fromLatin1(c.create), QStringLiteral("CPhidget_open 20480 %1").arg(serial),
                                QStringLiteral("CPhidget_waitForAttachment 20480 1000")});
        };
        reportCounts(8, 8, 8);
        auto module = (this->*c.make)();
        // A new module of any kind has the Interface Kit's names.
        EXPECT_EQ(module->SubPorts.back()->Pin(0).ShortName, QStringLiteral("S0"));
        EXPECT_EQ(module->Praefix(), QString::fromLatin1(c.prefix));
        EXPECT_EQ(module->Beschriftung(), QString::fromLatin1(c.caption));
        EXPECT_EQ(module->BiboName(), QStringLiteral("Phidgets\r") + module->Name);
        FakeVendor::Clear();
        reportCounts(8, 8, 8);
        module->ProbeDevice();
        // The probe passes the serial number 0 on as it is, whereas SimStart below turns it into
        // -1, which libphidget21 takes as any module.
        EXPECT_EQ(FakeVendor::CallsOf(fake).mid(0, 3), opened(0));
        EXPECT_EQ(module->OutputCount, c.outputs);
        EXPECT_EQ(module->GetInputCount(), c.inputs);
        FakeVendor::Clear();
        module->SimStart();
        EXPECT_EQ(FakeVendor::CallsOf(fake), opened(-1));
        // Set while the run is on, the new number takes effect with the open call of the next
        // SimStart.
        module->BaseAddress = 300;
        module->SimStop();
        FakeVendor::Clear();
        module->SimStart();
        EXPECT_EQ(FakeVendor::CallsOf(fake), opened(300));
        module->SimStop();
    }
    EXPECT_TRUE(messages.entries().empty());
}

// Each case reads its sensor port once with scripted answers and once with failing calls. Pins are
// preset to 7.0, so a kept value can be told from a reading.
TEST_F(PhidgetsTest, ReadingsAreUnscaledAndAFailedOrNonFiniteReadingKeepsThePin)
{
    folder.Install(fake, linuxName);
    struct Case {
        std::unique_ptr<TPhidgets> (PhidgetsTest::*make)();
        const char* entry;  // the sensor port's get call
        // A floating-point 21500 thus reads as 21.5, while the encoder position and the raw sensor
        // value are integers and arrive unchanged.
        long long scripted;  // pin 0's answer (floats in thousandths)
        Extended value;      // what pin 0 shows
        int wait;            // ms per read
    };
    // The cases using this answer expect pin 0 to keep its 7.0 and no floating-point fault to be
    // raised.
    constexpr long long nan = -1000000000000LL;
    const Case cases[] = {
        {&PhidgetsTest::make<TPhidgets_TEMP>, "CPhidgetTemperatureSensor_getTemperature", 21500, 21.5L, 200},
        {&PhidgetsTest::make<TPhidgets_ACCEL>, "CPhidgetAccelerometer_getAcceleration", -750, -0.75L, 10},
        {&PhidgetsTest::make<TPhidgets_Servo>, "CPhidgetServo_getPosition", 120000, 120.0L, 50},
        {&PhidgetsTest::make<TPhidgets_Encoder>, "CPhidgetEncoder_getPosition", -4000, -4000.0L, 50},
        {&PhidgetsTest::make<TPhidgets_IFK>, "CPhidgetInterfaceKit_getSensorRawValue", 1023, 1023.0L, 50},
        {&PhidgetsTest::make<TPhidgets_TEMP>, "CPhidgetTemperatureSensor_getTemperature", nan, 7.0L, 200},
        {&PhidgetsTest::make<TPhidgets_Servo>, "CPhidgetServo_getPosition", nan, 7.0L, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Gives the kit two sensors and no other pins; the other kinds ignore these counts.
        reportCounts(0, 0, 2);
        auto module = (this->*c.make)();
        module->ProbeDevice();
        // Taken after the probe, which sets up the sub-ports for the module's kind.
        TIOPort& sensors = *module->SubPorts.back();
        // The encoder has one position; pin 1 of the others reads 3.
        const int last = sensors.PinCount() - 1;
        sensors.Pin(0).SetValue(7.0L);
        sensors.Pin(last).SetValue(7.0L);
        const QString entry = QString::fromLatin1(c.entry);
        FakeVendor::Answer(fake, entry + QStringLiteral(".0"), c.scripted);
        FakeVendor::Answer(fake, entry + QStringLiteral(".1"), 3000);
        module->SimStart();
        // Removes the waits of earlier cases, so that the sum below belongs to this one read.
        waited.fill(0);
        FloatGuard guard;
        sensors.MachEsJetzt();
        EXPECT_FALSE(guard.faulted());
        EXPECT_EQ(sensors.Pin(0).Value, c.value);
        if (last > 0) {
            // Only a change is checked, because the servo's last pin is pin 3, for which no answer
            // is scripted.
            EXPECT_NE(sensors.Pin(last).Value, 7.0L);
        }
        EXPECT_EQ(waited[module->SubPorts.size() - 1], c.wait);

        // A failed call leaves both pins.
        FakeVendor::Answer(fake, entry, 5);
        // The values differ from those on the pins, so a reading taken in spite of the error code
        // 5 would show.
        FakeVendor::Answer(fake, entry + QStringLiteral(".0"), 1);
        FakeVendor::Answer(fake, entry + QStringLiteral(".1"), 1);
        const Extended before = sensors.Pin(last).Value;
        sensors.MachEsJetzt();
        EXPECT_EQ(sensors.Pin(0).Value, c.value);
        EXPECT_EQ(sensors.Pin(last).Value, before);
        module->SimStop();
        // Some entries occur twice in the table; a result code left behind would make the later
        // case fail its reads.
        FakeVendor::Forget(fake, entry);
    }
}

TEST_F(PhidgetsTest, DigitalInputsAndServoPositionsInEveryStep)
{
    folder.Install(fake, linuxName);
    reportCounts(4, 3, 0);
    auto kit = make<TPhidgets_IFK>();
    kit->ProbeDevice();
    TIOPort& inputs = kit->SubPort(1);
    ASSERT_EQ(inputs.PinCount(), 3);
    FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getInputState.0"), 1);
    FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getInputState.1"), 0);
    FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getInputState.2"), 1);
    kit->SimStart();
    inputs.MachEsJetzt();
    // Inputs 0 and 2 are high and input 1 is low, which gives bits 0 and 2.
    EXPECT_EQ(inputs.GetBits16(), 0b101);
    // A failed call leaves the levels.
    FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getInputState"), 3);
    // If the failed call's level were taken, bit 0 would drop and the result would be 0b100.
    FakeVendor::Answer(fake, QStringLiteral("CPhidgetInterfaceKit_getInputState.0"), 0);
    inputs.MachEsJetzt();
    EXPECT_EQ(inputs.GetBits16(), 0b101);
    kit->SimStop();

    auto servo = make<TPhidgets_Servo>();
    servo->ProbeDevice();
    servo->SubPort(0).Pin(1).SetValue(100.5L);
    servo->SimStart();
    // Two equal steps show that the servo sends every position in every step, unlike the kit's
    // outputs, which are written only on a change. The 100.5 is logged in thousandths as 100500.
    for (int step = 0; step < 2; ++step) {
        FakeVendor::Clear();
        servo->SubPort(0).MachEsJetzt();
        EXPECT_EQ(FakeVendor::CallsOf(fake),
                  QStringList({"CPhidgetServo_setPosition 20480 0 0",
                               "CPhidgetServo_setPosition 20480 1 100500",
                               "CPhidgetServo_setPosition 20480 2 0",
                               "CPhidgetServo_setPosition 20480 3 0"}));
    }
    servo->SimStop();
}

// A missing library and one that lacks a single entry must behave alike: warnings, no dialog, no
// waits, no library calls, and pins left as they were.
TEST_F(PhidgetsTest, WithoutTheLibraryTheSettingsAndTheRunWarnAndCallNothing)
{
    struct Case {
        const char* what;
        const char* fake;  // installed, or none
    };
    // The kit has no use for the servo entry, yet its absence makes the whole library unusable.
    const Case cases[] = {
        {"no library", nullptr},
        {"a library without CPhidgetServo_setPosition", "phidget21_partial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that what one case installs is not found by the next.
        VendorFolder own;
        if (c.fake)
            own.Install(QString::fromLatin1(c.fake), linuxName);
        messages.clear();
        auto kit = make<TPhidgets_IFK>();
        EXPECT_TRUE(messages.entries().empty());
        EXPECT_EQ(kit->PinCount(), 24);

        CountingPresenter presenter;
        TDefault_Dlg dialog;
        kit->Dialog = &dialog;
        kit->getKonfigData();
        // Configure reports a cancel without showing the dialog, and leaves one warning.
        EXPECT_EQ(kit->Configure(), int(mrCancel));
        kit->Dialog = nullptr;
        EXPECT_EQ(presenter.Shown, 0);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Interface Kit"));

        // Gives the run an output to write and a sensor value to overwrite, so that doing nothing
        // can be seen.
        kit->SubPort(0).Pin(0).SetValue(5.0L);
        kit->SubPort(2).Pin(0).SetValue(3.0L);
        kit->SimStart();
        kit->MachEsJetzt();
        kit->SimStop();
        // One warning from Configure and two more from the run.
        EXPECT_EQ(messages.entries().size(), 3u);
        EXPECT_EQ(kit->SubPort(2).Pin(0).Value, 3.0L);
        EXPECT_EQ(kit->PinCount(), 24);
        EXPECT_EQ(waited, (std::array<int, 3>{}));
        EXPECT_TRUE(FakeVendor::Calls().isEmpty()) << qPrintable(FakeVendor::Calls().join(", "));
    }
    // With the library the dialog is shown.
    VendorFolder withLibrary;
    withLibrary.Install(fake, linuxName);
    auto kit = make<TPhidgets_IFK>();
    CountingPresenter presenter;
    TDefault_Dlg dialog;
    kit->Dialog = &dialog;
    messages.clear();
    kit->getKonfigData();
    EXPECT_EQ(kit->Configure(), int(mrOk));
    kit->Dialog = nullptr;
    EXPECT_EQ(presenter.Shown, 1);
    EXPECT_TRUE(messages.entries().empty());
}

// Both ways of loading must set the serial number first and probe afterwards, as the open calls
// show.
TEST_F(PhidgetsTest, AProjectAndTheIniProbeTheModuleWithTheirSerialNumber)
{
    folder.Install(fake, linuxName);
    reportCounts(2, 3, 4);
    auto kit = make<TPhidgets_IFK>();
    kit->BaseAddress = 0x1234;
    kit->ProbeDevice();
    const QByteArray record = RecordOf(*kit);

    auto read = make<TPhidgets_IFK>();
    FakeVendor::Clear();
    // The counts differ from the 2, 3, 4 of the saved kit, which proves that the loaded module
    // takes its pins from a new probe and not from the record.
    reportCounts(5, 6, 7);
    ReadRecord(*read, record);
    EXPECT_EQ(read->BaseAddress, 0x1234);
    // Entry 1 of the log is the open call, after the create; 4660 is 0x1234. An empty log would
    // give an empty string here, not an access out of range.
    EXPECT_EQ(FakeVendor::CallsOf(fake).value(1), QStringLiteral("CPhidget_open 20480 4660"));
    EXPECT_EQ(read->OutputCount, 5);
    // 6 digital inputs and 7 sensors.
    EXPECT_EQ(read->GetInputCount(), 13);

    IniFile ini;
    // Device is read as hexadecimal, so 00FF becomes 255.
    ini.writeString(QStringLiteral("HW2"), QStringLiteral("Device"), QStringLiteral("00FF"));
    FakeVendor::Clear();
    read->LoadFromIni(ini, QStringLiteral("HW2"));
    EXPECT_EQ(read->BaseAddress, 255);
    EXPECT_EQ(FakeVendor::CallsOf(fake).value(1), QStringLiteral("CPhidget_open 20480 255"));
    // The sub-ports carry the address too and must follow the module's.
    for (const auto& port : read->SubPorts)
        EXPECT_EQ(port->BaseAddress, 255);
}
