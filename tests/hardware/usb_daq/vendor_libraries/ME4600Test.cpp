// The Meilhaus ME-4600 on a fake "ME4000.dll": the channel and direction
// rows that change the pins while the dialog is open, the library codes of
// a channel's settings, what a step reads and writes, readings that the
// library leaves unwritten or that are no number, the stream, and the card
// without its library.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/PinEdit.h"
#include "hardware/usb_daq/vendor_libraries/ME4600.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The fake library logs its calls and takes its scripted answers under this key, while the second
// name is the file name it is installed under.
const QString me4600Fake = QStringLiteral("me4000_card");
const QString me4600Linux = QStringLiteral("me4000.so");
// Scripted in place of a conversion result. Results are scripted in thousandths of a volt, so
// -2500 means -2.5 V, and these two markers lie far outside what a test would use as a voltage.
constexpr long long kNotANumber = -1000000000000LL;
constexpr long long kWritesNothing = -2000000000000LL;

// Reads the names from the pins in port order, so one comparison checks the number of pins, their
// order and their numbering together.
QStringList shortNames(const TIOPort& port)
{
    QStringList names;
    for (const auto& pin : port.Pins)
        names << pin->ShortName;
    return names;
}

// Puts the test on a stepped clock, a vendor folder of its own and a message recorder. oldLanguage
// is initialised before the constructor body sets Language to 0, so the destructor can put back
// the value that other tests expect.
class ME4600Test : public ::testing::Test {
protected:
    ME4600Test() { Language = 0; }
    ~ME4600Test() override { Language = oldLanguage; }

    // The fake's calls of one entry point.
    static QStringList calls(const QString& entry)
    {
        // An entry matches either alone or followed by a blank. A plain prefix test would also
        // collect calls of a longer entry whose name begins with the same letters.
        QStringList found;
        for (const QString& call : FakeVendor::CallsOf(me4600Fake))
            if (call == entry || call.startsWith(entry + QLatin1Char(' ')))
                found << call;
        return found;
    }
    // The settings dialog of a hardware component, edited while open.
    static int edit(TBTHardware& hardware, std::function<void(TDefault_Dlg&)> change, int answer = mrOk)
    {
        // The presenter must exist while EditProperties runs, because it stands in for the user:
        // it applies the change to the open dialog and then gives the answer, OK unless the caller
        // asks for Cancel.
        CountingPresenter presenter;
        presenter.Answer = answer;
        presenter.Edit = std::move(change);
        return hardware.EditProperties();
    }

    std::uint8_t oldLanguage = Language;
    TSteppingClock clock{1000};
    // Declared after clock because it refers to it. Members are destroyed in reverse order, so the
    // scoped use ends before the clock does.
    ScopedClock useClock{clock};
    VendorFolder folder;
    RecordingMessages messages;
};

} // namespace

// Fixes the state before any dialog or record has touched the card. The six sub-ports are the
// analog inputs, the analog outputs and four digital ports of eight bits, and all four digital
// ports start as inputs.
TEST_F(ME4600Test, ANewCardHasFourChannelsFourOutputsAndFourInputPorts)
{
    TME4600 card;
    EXPECT_EQ(card.Name, QStringLiteral("Meilhaus ME-4600-Karte"));
    EXPECT_EQ(card.Praefix(), QStringLiteral("ME4600-"));
    EXPECT_EQ(card.BiboName(), QStringLiteral("Meilhaus\rME-4600"));
    EXPECT_EQ(card.Beschriftung(), QStringLiteral("ME-4600"));
    ASSERT_EQ(card.SubPorts.size(), 6u);
    EXPECT_EQ(shortNames(*card.AIn), QStringList({"AD0", "AD1", "AD2", "AD3"}));
    EXPECT_EQ(card.AIn->Pin(2).Description, QStringLiteral("Kanal 2"));
    EXPECT_TRUE(card.AIn->Pin(2).Scalable);
    EXPECT_EQ(shortNames(*card.AOut), QStringList({"DA0", "DA1", "DA2", "DA3"}));
    // Twelve bits of resolution: 2^12 - 1 = 4095.
    EXPECT_EQ(card.AOut->Pin(3).RawMax, 4095);
    EXPECT_EQ(card.DPorts[2]->Name, QStringLiteral("Port C (Eingang)"));
    EXPECT_EQ(card.DPorts[2]->Pin(7).Description, QStringLiteral("Port C - Bit7"));
    EXPECT_EQ(card.DPorts[2]->Pin(7).ShortName, QStringLiteral("C7"));
    EXPECT_EQ(card.OutputCount, 4);
    // Four analog channels plus 4 * 8 digital bits make 36 inputs.
    EXPECT_EQ(card.GetInputCount(), 4 + 32);
    EXPECT_TRUE(messages.entries().empty());
}

// ThePinEdit is shared by the whole program and outlives the card. Handlers left in it would call
// into a destroyed card, so the inner scope ends the card's life before the final checks look at
// the editor.
TEST_F(ME4600Test, TheSettingsLeaveThePinEditorToTheCardWhileItLives)
{
    {
        TME4600 card;
        card.getKonfigData();
        EXPECT_EQ(ThePinEdit().Portliste().size(), 6u);
        EXPECT_TRUE(bool(ThePinEdit().OnConfigurePin));
        EXPECT_TRUE(bool(ThePinEdit().OnPinChange));
        card.setKonfigData();
    }
    EXPECT_TRUE(ThePinEdit().Portliste().empty());
    EXPECT_FALSE(bool(ThePinEdit().OnConfigurePin));
    EXPECT_FALSE(bool(ThePinEdit().OnPinChange));
}

// Runs each change of the channel row twice, once cancelled and once confirmed. The pins have to
// follow the row while the dialog is open, and Cancel has to bring back the old count.
TEST_F(ME4600Test, ChannelRowLimitsTheCountAndKeepsTheChannelsThatStay)
{
    folder.Install(me4600Fake, me4600Linux);
    const QString channels = Translate("Kanäle");
    struct Case {
        int from, to;  // channels before, the row's value
        int shown;     // channels while the dialog is open
    };
    // The row is limited to 1..32, so 0 becomes 1 and 40 becomes 32. The last two cases stay
    // within the limits, one shrinking from 8 to 5 and one growing from 3 to 6.
    const Case cases[] = {{4, 0, 1}, {4, 40, 32}, {8, 5, 5}, {3, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        for (const int answer : {int(mrCancel), int(mrOk)}) {
            // A new card for each answer, so that nothing from the cancelled round reaches the
            // confirmed one.
            TBTHardware hardware(std::make_unique<TME4600>());
            auto& card = static_cast<TME4600&>(*hardware.Interface());
            // Called before the settings below are made, so the dialog starts from the case's own
            // count and not from the four channels of a new card.
            card.SetChannelCount(c.from);
            // Settings of the first channels, which a smaller count keeps.
            card.AIn->Pin(0).Config[0] = 1;
            card.AIn->Pin(0).Spare2 = 1;
            card.AIn->Pin(0).Spare1 = 1;
            card.AIn->Pin(0).Description = QStringLiteral("Temperatur");
            int shown = 0;
            edit(
                hardware,
                [&](TDefault_Dlg& dialog) {
                    DialogRow(dialog, channels).Change(c.to);
                    // Taken inside the dialog, because after a Cancel the intermediate count can
                    // no longer be seen.
                    shown = card.ChannelCount();
                },
                answer);
            EXPECT_EQ(shown, c.shown);
            // OK keeps the limited value and Cancel the count from before. For {4, 40, 32} that is
            // 32 channels after OK and 4 after Cancel.
            const int after = answer == mrOk ? c.shown : c.from;
            EXPECT_EQ(card.ChannelCount(), after);
            if (answer == mrOk) {
                // The component sees the card from the other side: what the card reads in, the
                // component puts out. Its outputs are therefore the analog channels plus the 32
                // digital input bits.
                EXPECT_EQ(hardware.OutputCount(), after + 32);
            }
            QStringList expected;
            for (int i = 0; i < after; ++i)
                expected << QStringLiteral("AD%1").arg(i);
            EXPECT_EQ(shortNames(*card.AIn), expected);
            // Channel 0 exists under every count in the table, so its settings must survive
            // growing, shrinking and cancelling alike.
            const TPin& first = card.AIn->Pin(0);
            EXPECT_EQ(first.Config[0], 1);
            EXPECT_EQ(first.Spare2, 1);
            EXPECT_EQ(first.Spare1, 1);
            EXPECT_EQ(first.Description, QStringLiteral("Temperatur"));
            // A channel appended is new: unipolar "2,5 V", single-ended.
            const TPin& last = card.AIn->Pin(after - 1);
            // True only for the two growing cases after OK. With 4 -> 32 the last pin is AD31 and
            // carries the default text "Kanal 31", not a copy of an older channel's settings.
            if (after > c.from) {
                EXPECT_EQ(last.Config[0], 0);
                EXPECT_EQ(last.Spare2, 0);
                EXPECT_EQ(last.Description, QStringLiteral("Kanal %1").arg(after - 1));
            }
        }
    }
}

// Follows a direction change from the dialog row through the pin counts to the library. The dialog
// alone changes the pins, and the configuration calls are checked at the start of the run.
TEST_F(ME4600Test, DirectionRowsTurnPortsAtOnceAndReachTheCardAtRunStart)
{
    folder.Install(me4600Fake, me4600Linux);
    TBTHardware hardware(std::make_unique<TME4600>());
    auto& card = static_cast<TME4600&>(*hardware.Interface());
    int outputsWhileOpen = 0;
    QString nameWhileOpen;
    EXPECT_EQ(edit(hardware,
                   [&](TDefault_Dlg& dialog) {
                       // The list counts cards from one and the stored number from zero: index 2
                       // reads "Karte #3" and becomes BaseAddress 2.
                       EXPECT_EQ(DialogRow(dialog, Translate("Karte")).Items.value(2), QStringLiteral("Karte #3"));
                       DialogRow(dialog, Translate("Karte")).Change(2);
                       DialogRow(dialog, QStringLiteral("Port C")).Change(1);
                       // Turning port C into an output adds its eight bits to the four analog
                       // outputs, 4 + 8 = 12, before OK has been pressed.
                       outputsWhileOpen = card.OutputCount;
                       nameWhileOpen = card.DPorts[2]->Name;
                       EXPECT_EQ(ThePinEdit().Portliste().size(), 6u);
                   }),
              int(mrOk));
    EXPECT_EQ(outputsWhileOpen, 12);
    EXPECT_EQ(nameWhileOpen, QStringLiteral("Port C (Ausgang)"));
    // The card's twelve outputs are the component's twelve inputs.
    EXPECT_EQ(hardware.InputCount(), 12);
    EXPECT_EQ(card.BaseAddress, 2);
    // The sub-ports make the library calls with their own copy of the card number, so each of them
    // has to receive the new one.
    for (const auto& port : card.SubPorts)
        EXPECT_EQ(port->BaseAddress, 2);

    // Port C's pins C0..C7 follow the four analog outputs.
    for (int i = 0; i < 8; ++i)
        card.SetPinValue(4 + i, i == 1 || i == 4 ? 5.0L : 0.0L);
    {
        InterfaceRun run(card);
        // One call per port, in port order and with the card number first. Only port 2, which is
        // port C, gets the output code 262658; the three input ports get 262657.
        EXPECT_EQ(calls(QStringLiteral("me4000DIOConfig")),
                  QStringList({"me4000DIOConfig 2 0 262657", "me4000DIOConfig 2 1 262657",
                               "me4000DIOConfig 2 2 262658", "me4000DIOConfig 2 3 262657"}));
        FakeVendor::Clear();
        // Two steps but a single write: the second step finds the byte unchanged and sends
        // nothing.
        run.Step(2);
        EXPECT_EQ(calls(QStringLiteral("me4000DIOSetByte")), QStringList({"me4000DIOSetByte 2 2 18"}));
        // New channels measure unipolar "2,5 V", single-ended.
        EXPECT_EQ(calls(QStringLiteral("me4000AISingle")).value(3),
                  QStringLiteral("me4000AISingle 2 3 131588 131841 132097 0 0"));
    }
    // The byte last written is remembered into the next run.
    FakeVendor::Clear();
    {
        InterfaceRun run(card);
        run.Step();
        EXPECT_TRUE(calls(QStringLiteral("me4000DIOSetByte")).isEmpty());
        // Raises bit 0 as well, 18 + 1 = 19. This shows that the silent step before came from an
        // unchanged byte and not from a port that had stopped writing.
        card.SetPinValue(4, 5.0L);
        run.Step();
        EXPECT_EQ(calls(QStringLiteral("me4000DIOSetByte")), QStringList({"me4000DIOSetByte 2 2 19"}));
    }
    EXPECT_TRUE(messages.entries().empty());
}

// Sets each channel through its own dialog, then checks the same table twice: against the text in
// the pin editor and against the codes that reach the library in a run.
TEST_F(ME4600Test, ChannelSettingsGiveTheLibraryCodesAndTheRangeLine)
{
    folder.Install(me4600Fake, me4600Linux);
    struct Case {
        int range, polarity, mode;  // the per-pin dialog's indexes
        int rangeCode, modeCode;
        const char* line;
    };
    // The range code depends on range and polarity together, 131588 - range - 2 * polarity: 10 V
    // bipolar gives 131588 - 1 - 2 = 131585. The mode code depends on the mode alone.
    const Case cases[] = {
        {0, 0, 0, 131588, 131841, "2.5 Volt, unipolar, single-ended"},
        {1, 0, 1, 131587, 131842, "10 Volt, unipolar, differential"},
        {0, 1, 0, 131586, 131841, "2.5 Volt, bipolar, single-ended"},
        {1, 1, 1, 131585, 131842, "10 Volt, bipolar, differential"},
    };
    TME4600 card;
    card.getKonfigData();
    TPinEdit& editor = ThePinEdit();
    // The range line of a new channel.
    editor.GridClick(1);
    EXPECT_EQ(editor.RangeText(), QStringLiteral("2.5 Volt, unipolar, single-ended"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.line);
        editor.GridClick(int(i) + 1);
        CountingPresenter presenter;
        // The lambda refers to this round's case and index. It may do so because the presenter is
        // destroyed at the end of the same round.
        presenter.Edit = [&](TDefault_Dlg& dialog) {
            EXPECT_EQ(dialog.Caption, QStringLiteral("Kanal %1").arg(i));
            DialogRow(dialog, Translate("Bereich")).Change(c.range);
            DialogRow(dialog, Translate("Polarität")).Change(c.polarity);
            DialogRow(dialog, Translate("Modus")).Change(c.mode);
        };
        editor.ConfigureClick();
        // Catches a ConfigureClick that opens no dialog. For the first channel the range text
        // alone would not show this, since its settings equal the defaults.
        EXPECT_EQ(presenter.Shown, 1);
        EXPECT_EQ(editor.RangeText(), QString::fromLatin1(c.line));
    }
    // Another pin shows its own line; a pin that is not scalable the range.
    editor.GridClick(1);
    EXPECT_EQ(editor.RangeText(), QString::fromLatin1(cases[0].line));
    // Selecting another port has to drop the line of the analog channel shown before.
    editor.PortClick(1);
    editor.GridClick(1);
    EXPECT_EQ(editor.RangeText(), QString());
    card.setKonfigData();

    // Only calls made from here on count, so the indexes below start with the first channel of the
    // first step.
    FakeVendor::Clear();
    InterfaceRun run(card);
    run.Step();
    const QStringList reads = calls(QStringLiteral("me4000AISingle"));
    // Asserted because operator[] below must not run past the end of the list. The conversions are
    // read with value(), which returns an empty string for a missing entry.
    ASSERT_EQ(reads.size(), 4);
    const QStringList conversions = calls(QStringLiteral("me4000AIDigitToVolt"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // After card 0 and the channel come the two codes from the table. The remaining three
        // arguments are the same for all channels.
        EXPECT_EQ(reads[qsizetype(i)], QStringLiteral("me4000AISingle 0 %1 %2 %3 132097 0 0")
                                           .arg(i)
                                           .arg(cases[i].rangeCode)
                                           .arg(cases[i].modeCode));
        // The conversion has to use the range code of the reading it converts; with another range
        // the same raw value would come out as different volts.
        EXPECT_TRUE(conversions.value(qsizetype(i)).endsWith(QStringLiteral(" %1").arg(cases[i].rangeCode)));
    }
}

// A reading replaces the pin's value only when the library delivers a usable number. The 7.0 set
// before each run is the mark that shows whether the old value was kept.
TEST_F(ME4600Test, InputsTakeTheLibrarysVoltsAndKeepTheirValueWhenItWritesNone)
{
    folder.Install(me4600Fake, me4600Linux);
    TME4600 card;
    // Two channels make the waiting time below 2 * 5 ms.
    card.SetChannelCount(2);
    struct Case {
        const char* what;
        long long raw;    // scripted for channel 0 (none when 0)
        long long volts;  // scripted conversion (0: from the raw value)
        Extended shown;   // channel 0 afterwards (it held 7.0)
    };
    // The fake turns a raw 1234 into 1.234 as a double. The expected value goes through double as
    // well, since 1.234L may hold more digits and would then fail an exact comparison.
    const Case cases[] = {
        {"converted", 1234, 0, Extended(1.234)},
        {"scripted volts", 0, -2500, -2.5L},
        {"no number", 1234, kNotANumber, 7.0L},
        {"conversion writes nothing", 1234, kWritesNothing, 7.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the answers scripted for the previous case as well as the logged calls. Without
        // this the raw value of one case would still be there in the next.
        FakeVendor::Clear();
        if (c.raw)
            FakeVendor::Answer(me4600Fake, QStringLiteral("me4000AISingle.0"), c.raw);
        if (c.volts)
            FakeVendor::Answer(me4600Fake, QStringLiteral("me4000AIDigitToVolt.2"), c.volts);
        // Set before the run starts, so the step has an old value to keep.
        card.AIn->Pin(0).SetValue(7.0L);
        InterfaceRun run(card);
        const auto before = clock.Micros();
        // Created just before the step so that it reports only faults raised there. A NaN from the
        // library must be detected without raising a floating-point fault.
        FloatGuard guard;
        run.Step();
        EXPECT_FALSE(guard.faulted());
        EXPECT_EQ(card.AIn->Pin(0).Value, c.shown);
        // Each channel waits its 5 ms.
        EXPECT_GE(clock.Micros() - before, 10'000);
    }

    // A digital input whose read writes nothing keeps its levels.
    FakeVendor::Clear();
    TIOPort& portA = *card.DPorts[0];
    // The pattern mixes high and low bits, so a port that is cleared, filled or shifted by a
    // silent read would show.
    portA.SetBits16(0xA5);
    {
        InterfaceRun run(card);
        run.Step();
        EXPECT_EQ(portA.GetBits16(), 0xA5);
        // The scripted value is wider than a byte. Only the low eight bits count: 0x13C becomes
        // 0x3C.
        FakeVendor::Answer(me4600Fake, QStringLiteral("me4000DIOGetByte.0"), 0x13C);
        run.Step();
        EXPECT_EQ(portA.GetBits16(), 0x3C);
    }
    EXPECT_TRUE(calls(QStringLiteral("me4000DIOGetByte")).contains(QStringLiteral("me4000DIOGetByte 0 0")));
}

// Checks both sides of the output path: the pin holds the limited value, and the library is called
// only when that limited value differs from the one last written.
TEST_F(ME4600Test, OutputsAreLimitedToTenVoltsAndWrittenWhenTheyChange)
{
    folder.Install(me4600Fake, me4600Linux);
    TME4600 card;
    card.BaseAddress = 5;
    // Hands the new card number on to the sub-ports; the 5 at the front of the calls below comes
    // from there.
    card.UpdateSubPorts();
    InterfaceRun run(card);
    // The first step writes every channel.
    EXPECT_EQ(calls(QStringLiteral("me4000AOSingle")).size(), 0);
    run.Step();
    EXPECT_EQ(calls(QStringLiteral("me4000AOSingle")),
              QStringList({"me4000AOSingle 5 0 196865 0 0 0", "me4000AOSingle 5 1 196865 0 0 0",
                           "me4000AOSingle 5 2 196865 0 0 0", "me4000AOSingle 5 3 196865 0 0 0"}));
    struct Case {
        Extended driven;
        Extended held;
        const char* volts;  // written in thousandths, or none
    };
    // The cases share one run, so their order matters. The first 12 V is limited to 10 and
    // written; the second 12 V and the plain 10 V give the same 10 and stay silent.
    const Case cases[] = {
        {12.0L, 10.0L, "10000"}, {12.0L, 10.0L, nullptr}, {10.0L, 10.0L, nullptr},
        {-3.5L, -3.5L, "-3500"}, {-20.0L, -10.0L, "-10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.driven));
        FakeVendor::Clear();
        card.SetPinValue(1, c.driven);
        run.Step();
        EXPECT_EQ(card.AOut->Pin(1).Value, c.held);
        // A write takes two calls, the conversion and the output. The fake's digit is the number
        // of thousandths cut to 16 bits, so -3500 is sent as 65536 - 3500 = 62036.
        const QStringList expected =
            c.volts ? QStringList({QStringLiteral("me4000AOVoltToDigit %1").arg(QLatin1String(c.volts)),
                                   QStringLiteral("me4000AOSingle 5 1 196865 0 0 %1")
                                       .arg(std::uint16_t(QByteArray(c.volts).toInt()))})
                    : QStringList();
        // The filter takes in conversions and outputs of all channels. An empty list therefore
        // also shows that the three untouched channels were not written again.
        EXPECT_EQ(FakeVendor::CallsOf(me4600Fake).filter(QStringLiteral("me4000AO")), expected);
    }
}

// A record has to bring back the channel count, the settings per channel and the port directions,
// and has to be refused when it is incomplete or describes a card that cannot exist.
TEST_F(ME4600Test, DirectionsAndChannelSettingsTravelInTheRecord)
{
    TME4600 card;
    card.SetChannelCount(7);
    // The last of seven channels is used because a new card has only four. Its settings survive
    // only if the reader makes the channels first.
    card.AIn->Pin(6).Config[0] = 1;
    card.AIn->Pin(6).Spare1 = 1;
    card.DPorts[1]->SetDirection(1);
    card.DPorts[3]->SetDirection(1);
    // The ports were turned directly, not through the card's dialog, so the card's merged pin list
    // is rebuilt before the record is written.
    card.BuildPinList();
    const QByteArray record = RecordOf(card);

    TME4600 read;
    EXPECT_EQ(ReadRecord(read, record), 0);
    EXPECT_EQ(read.ChannelCount(), 7);
    EXPECT_EQ(read.AIn->Pin(6).Config[0], 1);
    EXPECT_EQ(read.AIn->Pin(6).Spare1, 1);
    EXPECT_EQ(read.DPorts[1]->Direction, 1);
    EXPECT_EQ(read.DPorts[1]->Name, QStringLiteral("Port B (Ausgang)"));
    EXPECT_FALSE(read.DPorts[1]->IsInput);
    EXPECT_EQ(read.DPorts[2]->Direction, 0);
    // Four analog outputs plus the two turned ports, 2 * 8 bits.
    EXPECT_EQ(read.OutputCount, 4 + 16);
    // Writing the copy again must give the same bytes, which also covers fields not compared one
    // by one above.
    EXPECT_EQ(RecordOf(read), record);

    // A record cut short anywhere, or with a channel count the card cannot
    // have, is refused.
    for (const qsizetype cut : {record.size() - 1, record.size() / 2, qsizetype(10)}) {
        TME4600 damaged;
        EXPECT_THROW(ReadRecord(damaged, record.left(cut)), StreamError) << cut;
    }
    TME4600 none;
    // Empties the port directly, since the dialog row would raise a count of 0 to 1.
    none.AIn->SetCount(0);
    none.BuildPinList();
    TME4600 back;
    EXPECT_THROW(ReadRecord(back, RecordOf(none)), StreamError);
    // Likewise a fifth analog output: no channel beyond 3 reaches the card.
    TME4600 fiveOutputs;
    fiveOutputs.AOut->AddPin(QStringLiteral("DA4"), QStringLiteral("DA4"), -10.0L, 10.0L, false);
    fiveOutputs.BuildPinList();
    TME4600 again;
    EXPECT_THROW(ReadRecord(again, RecordOf(fiveOutputs)), StreamError);
}

// No library is installed at first. The dialog is still usable after one warning, and a run
// without the library leaves the pins as they are until a later run start finds it.
TEST_F(ME4600Test, WithoutTheLibraryTheDialogOpensAfterTheWarningAndTheRunCallsNothing)
{
    TBTHardware hardware(std::make_unique<TME4600>());
    auto& card = static_cast<TME4600&>(*hardware.Interface());
    EXPECT_TRUE(messages.entries().empty()) << "construction is silent";
    CountingPresenter presenter;
    hardware.EditProperties();
    EXPECT_EQ(presenter.Shown, 1);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("ME4600"));
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);

    // Starts the count afresh, so the single entry expected next belongs to the run start and not
    // to the dialog.
    messages.clear();
    // The value a silent run must leave alone.
    card.AIn->Pin(0).SetValue(3.0L);
    {
        InterfaceRun run(card);
        EXPECT_EQ(messages.entries().size(), 1u);
        // The library appears during the run: this run calls nothing.
        folder.Install(me4600Fake, me4600Linux);
        // A changed output would cause a write if the steps had picked up the library that has
        // just appeared.
        card.SetPinValue(0, 4.0L);
        run.Step(3);
    }
    EXPECT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(card.AIn->Pin(0).Value, 3.0L);
    EXPECT_EQ(FakeVendor::Calls(), QStringList());
    {
        InterfaceRun run(card);
        run.Step();
    }
    // Still the one message from the first run: the second start finds the library and adds no
    // warning.
    EXPECT_EQ(messages.entries().size(), 1u);
    EXPECT_FALSE(calls(QStringLiteral("me4000AOSingle")).isEmpty()) << "found at the next run start";
}
