// The Meilhaus digital cards on fake card libraries: the port chosen in the
// dialog and its pins, what each step calls and in which order, which words
// are written again, what a reading the library leaves unwritten does, the
// waits, the stored letter and the connection settings, and the cards
// without their library.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/usb_daq/vendor_libraries/Meilhaus.h"
#include "hardware/usb_daq/vendor_libraries/MeilhausBindings.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <functional>
#include <memory>

namespace {

// Each fake library logs its calls and takes its scripted answers under its own key.
const QString me1400 = QStringLiteral("meilhaus_me1400");
const QString me1000 = QStringLiteral("meilhaus_me1000");
const QString me8100 = QStringLiteral("meilhaus_me8100");
const QString me9x = QStringLiteral("meilhaus_me9x");
const QString me630 = QStringLiteral("meilhaus_me630");

QStringList pinNames(const TIOPort& port)
{
    QStringList names;
    for (const auto& pin : port.Pins)
        names << pin->ShortName;
    return names;
}

// For the prefix "A" and a count of 8 this gives A0 to A7, lowest bit first, the order in which
// the ports keep their pins.
QStringList bitNames(const QString& prefix, int count)
{
    QStringList names;
    for (int n = 0; n < count; ++n)
        names << prefix + QString::number(n);
    return names;
}

// The lowest bit comes first, so 0xA5 reads true, false, true, false, false, true, false, true.
QList<bool> levels(const TIOPort& port)
{
    QList<bool> high;
    for (const auto& pin : port.Pins)
        high << pin->IsHigh();
    return high;
}

// Answers OK after Edit and counts the layouts asked for while it shows.
class LayoutCountingPresenter final : public PropertyDialogPresenter {
public:
    // Registers itself as the presenter for all dialogs and removes itself when destroyed, so a
    // test must not keep a second presenter alive beside it.
    LayoutCountingPresenter() { TDefault_Dlg::SetPresenter(this); }
    ~LayoutCountingPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& dialog) override
    {
        // Edit has to be set before a dialog opens: calling an empty std::function throws.
        Edit(dialog);
        return mrOk;
    }
    void AutoSize(TDefault_Dlg&) override { ++Layouts; }
    int Layouts = 0;
    std::function<void(TDefault_Dlg&)> Edit;
};

// Holds a clock that moves only when told to, a vendor folder, a message recorder and the wait
// counters. Tests whose cards wait during a step can call countWaits to make time pass.
class MeilhausTest : public ::testing::Test {
protected:
    MeilhausTest() : useClock(clock) { Language = 0; }
    ~MeilhausTest() override { Language = oldLanguage; }

    // Counts every sub-port's waits in milliseconds (one idle round each).
    void countWaits(TIOInterface& iface)
    {
        // Starts a fresh set of counters sized for this card. The handlers below index into it, so
        // only the card passed last should be run.
        waited.assign(iface.SubPorts.size(), 0);
        for (size_t p = 0; p < iface.SubPorts.size(); ++p)
            iface.SubPort(int(p)).OnIdle = [this, p] {
                ++waited[p];
                // Moves the time a waiting port is looking at; on this clock nothing else would
                // end the wait.
                clock.advanceMilliseconds(1);
            };
    }

    std::uint8_t oldLanguage = Language;
    ManualClock clock;
    ScopedClock useClock;
    VendorFolder folder;
    RecordingMessages messages;
    std::vector<int> waited;
};

} // namespace

// Starts from the defaults, turns the card into input port D through the dialog and follows that
// choice into the library calls.
TEST_F(MeilhausTest, ANewME1400IsOutputPortAAndPortDAsInputIsReadWithCodeEight)
{
    folder.Install(me1400, QStringLiteral("me1400.so"));
    TBTHardware hardware(std::make_unique<TME1400>());
    auto& card = static_cast<TME1400&>(*hardware.Interface());
    EXPECT_EQ(card.Name, QStringLiteral("Meilhaus ME-1400 Port"));
    EXPECT_EQ(card.Port().Name, QStringLiteral("ME-1400 Port A"));
    EXPECT_EQ(pinNames(card.Port()), bitNames(QStringLiteral("A"), 8));
    EXPECT_EQ(card.OutputCount, 8);

    CountingPresenter presenter;
    presenter.Edit = [](TDefault_Dlg& dialog) {
        // Port index 3 is D, and direction 0 is input.
        dialog.PropScrollbox.FindRow(QStringLiteral("Port"))->Change(3);
        dialog.PropScrollbox.FindRow(QStringLiteral("Richtung"))->Change(0);
    };
    ASSERT_EQ(hardware.EditProperties(), mrOk);
    EXPECT_EQ(card.Port().Name, QStringLiteral("ME-1400 Port D"));
    EXPECT_EQ(pinNames(card.Port()), bitNames(QStringLiteral("D"), 8));
    EXPECT_EQ(card.Port().Pin(7).Description, QStringLiteral("Port D Bit 7"));
    EXPECT_EQ(card.OutputCount, 0);
    EXPECT_EQ(card.GetInputCount(), 8);

    countWaits(card);
    FakeVendor::Clear();
    // The ninth bit must be ignored: 0x1A5 is read as 0xA5, the pattern in the levels below.
    FakeVendor::Answer(me1400, QStringLiteral("me1400DIGetByte.2"), 0x1A5);
    {
        InterfaceRun run(card);
        run.Step();
    }
    // Port D goes to the library as code 8 although it is the fourth entry in the row. The
    // direction is set once at the start, with 0 for input.
    EXPECT_EQ(FakeVendor::CallsOf(me1400), QStringList({"me1400DIOSetPortDirection 0 8 0", "me1400DIGetByte 0 8"}));
    EXPECT_EQ(levels(card.Port()), QList<bool>({true, false, true, false, false, true, false, true}));
    EXPECT_EQ(waited[0], 1);
    EXPECT_TRUE(messages.entries().empty());
}

// The port row works on the live card, so the preview has to be undone on Cancel, including texts
// the user had given to the old pins.
TEST_F(MeilhausTest, ThePortRowRebuildsThePinsAtOnceAndCancelBringsThemBack)
{
    folder.Install(me1400, QStringLiteral("me1400.so"));
    TBTHardware hardware(std::make_unique<TME1400>());
    auto& card = static_cast<TME1400&>(*hardware.Interface());
    // A text that differs from the default, so it shows whether the old pins came back or were
    // merely rebuilt.
    card.Port().Pin(0).Description = QStringLiteral("Pump");

    CountingPresenter presenter;
    QStringList whileOpen;
    presenter.Edit = [&](TDefault_Dlg& dialog) {
        dialog.PropScrollbox.FindRow(QStringLiteral("Port"))->Change(2);
        whileOpen = pinNames(card.Port());
        // The card keeps a merged pin list besides the port's own; its first entry must already be
        // C0 while the dialog is open.
        whileOpen << card.Pin(0).ShortName;
    };
    presenter.Answer = mrCancel;
    hardware.EditProperties();
    EXPECT_EQ(whileOpen, bitNames(QStringLiteral("C"), 8) << QStringLiteral("C0"));
    EXPECT_EQ(card.Port().PortLetter, 'A');
    EXPECT_EQ(pinNames(card.Port()), bitNames(QStringLiteral("A"), 8));
    EXPECT_EQ(card.Port().Pin(0).Description, QStringLiteral("Pump"));

    // OK rebuilds the pins with their default texts.
    presenter.Edit = nullptr;
    presenter.Answer = mrOk;
    hardware.EditProperties();
    EXPECT_EQ(card.Port().Pin(0).Description, QStringLiteral("Port A Bit 0"));
}

// Compares two cards through the same two runs. Both skip unchanged words within a run, but only
// the ME-1400 forgets at a new start what it wrote last.
TEST_F(MeilhausTest, TheME1400WritesItsFirstWordInEveryRunTheME1000OnlyOnChange)
{
    folder.Install(me1400, QStringLiteral("me1400.so"));
    folder.Install(me1000, QStringLiteral("me1000.so"));
    struct Case {
        const char* card;
        std::function<std::unique_ptr<TMEPortCard>()> make;
        const char* fake;
        QStringList firstRun, secondRun;
    };
    // Bits 0 and 2 give 1 + 4 = 5, and dropping bit 0 leaves 4. The second run changes nothing, so
    // the 4 appears there again for the ME-1400 and is absent for the ME-1000.
    const Case cases[] = {
        {"ME-1400", [] { return std::make_unique<TME1400>(); }, "meilhaus_me1400",
         {"me1400DIOSetPortDirection 0 0 1", "me1400DOSetByte 0 0 5", "me1400DOSetByte 0 0 4"},
         {"me1400DIOSetPortDirection 0 0 1", "me1400DOSetByte 0 0 4"}},
        {"ME-1000", [] { return std::make_unique<TME1000>(); }, "meilhaus_me1000",
         {"me1000DIOSetPortDirection 0 0 1", "me1000DOSetLong 0 0 5", "me1000DOSetLong 0 0 4"},
         {"me1000DIOSetPortDirection 0 0 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        auto card = c.make();
        card->SetPinValue(0, 5.0L);
        card->SetPinValue(2, 5.0L);
        FakeVendor::Clear();
        {
            InterfaceRun run(*card);
            // Two steps for one expected write, here and after the change; the repeated step must
            // stay silent.
            run.Step(2);
            card->SetPinValue(0, 0.0L);
            run.Step(2);
        }
        EXPECT_EQ(FakeVendor::CallsOf(QString::fromLatin1(c.fake)), c.firstRun);
        // Leaves only the calls of the second run. The card is the same object, so what it
        // remembers of the last word carries over.
        FakeVendor::Clear();
        {
            InterfaceRun run(*card);
            run.Step(2);
        }
        EXPECT_EQ(FakeVendor::CallsOf(QString::fromLatin1(c.fake)), c.secondRun);
    }
}

// Covers the full 32-bit width of this card, and the card number in the connection settings, which
// is written there as four hexadecimal digits.
TEST_F(MeilhausTest, AnME1000InputReadsAllThirtyTwoLinesAndItsCardNumberIsTheDeviceKey)
{
    folder.Install(me1000, QStringLiteral("me1000.so"));
    TME1000 card;
    IniFile ini;
    // 0x001F is 31.
    ini.writeString(QStringLiteral("HW"), QStringLiteral("Device"), QStringLiteral("001F"));
    card.LoadFromIni(ini, QStringLiteral("HW"));
    EXPECT_EQ(card.BaseAddress, 31);
    card.Port().IsInput = true;
    card.Port().SetPortLetter('D');
    // Direction and letter were set on the port directly, so the card's merged pin list is brought
    // into line before use.
    card.BuildPinList();
    ASSERT_EQ(card.Port().PinCount(), 32);

    FakeVendor::Answer(me1000, QStringLiteral("me1000DIGetLong.2"), std::int32_t(0x80000001));
    {
        InterfaceRun run(card);
        run.Step();
    }
    // On this card port D goes out as code 3, its plain index, unlike on the ME-1400.
    EXPECT_EQ(FakeVendor::CallsOf(me1000), QStringList({"me1000DIOSetPortDirection 31 3 0", "me1000DIGetLong 31 3"}));
    EXPECT_TRUE(card.Port().Pin(0).IsHigh());
    EXPECT_FALSE(card.Port().Pin(30).IsHigh());
    EXPECT_TRUE(card.Port().Pin(31).IsHigh());

    // 10 is written back as "000A", filled up to four digits.
    card.BaseAddress = 10;
    IniFile out;
    card.SaveToIni(out, QStringLiteral("HW"));
    EXPECT_EQ(out.readString(QStringLiteral("HW"), QStringLiteral("Device")), QStringLiteral("000A"));
    EXPECT_EQ(out.readString(QStringLiteral("HW"), QStringLiteral("Name")), QStringLiteral("Meilhaus ME-1000 Port"));

    // A number beyond the card list survives a dialog that leaves it alone.
    TBTHardware hardware(std::make_unique<TME1000>());
    // 0x0040 is 64. The dialog is confirmed without touching a row, so the number has to come back
    // as it was.
    ini.writeString(QStringLiteral("HW"), QStringLiteral("Device"), QStringLiteral("0040"));
    hardware.Interface()->LoadFromIni(ini, QStringLiteral("HW"));
    CountingPresenter presenter;
    ASSERT_EQ(hardware.EditProperties(), mrOk);
    EXPECT_EQ(hardware.Interface()->BaseAddress, 0x40);
}

// Pins 0 to 15 are the word, and pin 16 enables the outputs. The order of calls matters: the lines
// are switched on only once the new word is in place, and switched off before a new word is
// written.
TEST_F(MeilhausTest, TheME8100SwitchesItsOutputsOffBeforeTheWordAndOnAfterIt)
{
    folder.Install(me8100, QStringLiteral("me8100.so"));
    TME8100 card;
    ASSERT_EQ(card.OutputCount, 17);
    EXPECT_EQ(card.Port().Pin(16).ShortName, QStringLiteral("OE"));
    const int oe = 16;

    // OE low from the start: no tristate call until it has been high.
    card.SetPinValue(0, 5.0L);
    card.SetPinValue(oe, 0.0L);
    {
        InterfaceRun run(card);
        run.Step(2);
        // Enable and word change in the same step: word 3 goes out first, then TristateOFF
        // switches the lines on.
        card.SetPinValue(oe, 5.0L);
        card.SetPinValue(1, 5.0L);
        run.Step(2);
        // The reverse case: TristateON comes first, then the word 2, so the lines are already off
        // when the word changes.
        card.SetPinValue(oe, 0.0L);
        card.SetPinValue(0, 0.0L);
        run.Step(2);
    }
    EXPECT_EQ(FakeVendor::CallsOf(me8100),
              QStringList({"me8100SetSinkSourceMode 0 0 0", "me8100DOSetWord 0 0 1", "me8100DOSetWord 0 0 3",
                           "me8100DIOSetTristateOFF 0 0", "me8100DIOSetTristateON 0 0", "me8100DOSetWord 0 0 2"}));

    // OE high from the start of the next run: the word, then on.
    FakeVendor::Clear();
    card.SetPinValue(oe, 5.0L);
    {
        InterfaceRun run(card);
        run.Step(2);
    }
    EXPECT_EQ(FakeVendor::CallsOf(me8100), QStringList({"me8100SetSinkSourceMode 0 0 0", "me8100DOSetWord 0 0 2",
                                                        "me8100DIOSetTristateOFF 0 0"}));
}

// The mode belongs to outputs, so its row disappears as soon as the direction is set to input. The
// second half checks how the resulting input port treats a reading that is negative.
TEST_F(MeilhausTest, TheME8100ModeRowFollowsTheDirectionRowAndANegativeWordIsNoReading)
{
    folder.Install(me8100, QStringLiteral("me8100.so"));
    TBTHardware hardware(std::make_unique<TME8100>());
    auto& card = static_cast<TME8100&>(*hardware.Interface());
    auto& port = static_cast<TME8100DIOPort&>(card.Port());

    LayoutCountingPresenter presenter;
    QList<bool> modeShown;
    int pinsWhileOpen = 0;
    presenter.Edit = [&](TDefault_Dlg& dialog) {
        // The row belongs to the open dialog, so the pointer is used only inside this function.
        TProp* mode = dialog.PropScrollbox.FindRow(QStringLiteral("Modus"));
        modeShown << mode->Visible;
        dialog.PropScrollbox.FindRow(QStringLiteral("Richtung"))->Change(0);
        modeShown << mode->Visible;
        // Hiding a row changes the height needed, so exactly one new layout is expected after the
        // direction change.
        EXPECT_EQ(presenter.Layouts, 1) << "the dialog is laid out again";
        // The pins keep the direction taken at the last OK.
        pinsWhileOpen = port.PinCount();
        dialog.PropScrollbox.FindRow(QStringLiteral("Port"))->Change(1);
        // The row is hidden by now, yet its value is taken over at OK, as SinkSource shows below.
        mode->Change(1);
    };
    ASSERT_EQ(hardware.EditProperties(), mrOk);
    EXPECT_EQ(modeShown, QList<bool>({true, false}));
    EXPECT_EQ(pinsWhileOpen, 17);
    EXPECT_TRUE(port.IsInput);
    EXPECT_EQ(port.SinkSource, 1);
    EXPECT_EQ(pinNames(port), bitNames(QStringLiteral("B"), 16));
    EXPECT_EQ(card.OutputCount, 0);

    FakeVendor::Clear();
    // The first word sets bits 0 and 15. The second is -1, which taken as a word would raise all
    // sixteen pins.
    FakeVendor::Queue(me8100, QStringLiteral("me8100DIGetWord.2"), {0x8001, -1});
    {
        InterfaceRun run(card);
        run.Step(2);
    }
    // An input port makes no mode call at the start; there are just the two reads of port code 1,
    // which is B.
    EXPECT_EQ(FakeVendor::CallsOf(me8100), QStringList({"me8100DIGetWord 0 1", "me8100DIGetWord 0 1"}));
    EXPECT_TRUE(port.Pin(0).IsHigh());
    EXPECT_TRUE(port.Pin(15).IsHigh());
    // Low after both steps, which shows that the -1 was dropped and the earlier reading kept.
    EXPECT_FALSE(port.Pin(1).IsHigh());
}

// Uses input, port B and mode 1, values that differ from those of a new card, so a field missing
// from the record would show in the copy.
TEST_F(MeilhausTest, TheSelectedPortsLetterAndModeAreStoredAndAnUnknownLetterIsRefused)
{
    folder.Install(me8100, QStringLiteral("me8100.so"));
    TME8100 card;
    auto& port = static_cast<TME8100DIOPort&>(card.Port());
    port.IsInput = true;
    port.SetPortLetter('B');
    port.SinkSource = 1;
    card.BaseAddress = 7;
    card.BuildPinList();
    const QByteArray stored = RecordOf(card);

    TME8100 copy;
    EXPECT_EQ(ReadRecord(copy, stored), 0);
    auto& read = static_cast<TME8100DIOPort&>(copy.Port());
    EXPECT_EQ(read.PortLetter, 'B');
    EXPECT_EQ(read.Name, QStringLiteral("ME-8100 Port B"));
    EXPECT_EQ(read.SinkSource, 1);
    EXPECT_TRUE(read.IsInput);
    // Storing the copy again must give the same bytes, which covers the fields not compared above.
    EXPECT_EQ(RecordOf(copy), stored);

    // An ME-1400 port F has no place on an ME-8100.
    TME1400 other;
    // The letter is valid for the card that writes the record. It is the reading card that has to
    // check it against its own ports.
    other.Port().SetPortLetter('F');
    EXPECT_THROW(ReadRecord(copy, RecordOf(other)), StreamError);
}

// A damaged letter is quoted in the message: control bytes shown as \xNN,
// a long one cut, so the box stays readable whatever the file holds.
TEST_F(MeilhausTest, ADamagedLetterIsQuotedInTheMessage)
{
    TME1400 card;
    card.Port().SetPortLetter('B');
    const QByteArray stored = RecordOf(card);
    // Encodes a text as the record does, so one stored string can be replaced by another and the
    // rest of the record still reads correctly.
    const auto encoded = [](const QString& text) {
        ByteStream s;
        StreamWriter w(s);
        w.writeString(text);
        return s.data();
    };
    const QByteArray letter = encoded(QStringLiteral("B"));
    // replace() below changes each place that matches. A second match would damage another field
    // and could cause the error for the wrong reason.
    ASSERT_EQ(stored.count(letter), 1);
    QString damaged;
    // Repeats line feed, bell and Z a hundred times each, mixing control bytes with readable text.
    for (int i = 0; i < 300; ++i)
        damaged += QChar(char16_t(i % 3 == 0 ? u'\n' : i % 3 == 1 ? u'\x07' : u'Z'));
    // The second text has 204800 harmless characters and tests the length alone.
    for (const QString& bad : {damaged, QString(200 * 1024, QLatin1Char('W'))}) {
        QByteArray record = stored;
        record.replace(letter, encoded(bad));
        TME1400 copy;
        try {
            ReadRecord(copy, record);
            // Reached only if reading did not throw, so a letter that is accepted counts as a
            // failure.
            ADD_FAILURE() << "a letter of " << bad.size() << " characters was taken";
        } catch (const StreamError& e) {
            const QString text = e.message();
            // One line break is allowed for the message's own layout; those in the damaged text
            // must appear in escaped form.
            EXPECT_LE(text.count(QLatin1Char('\n')), 1) << text.toStdString();
            EXPECT_LT(text.size(), 200) << text.toStdString();
            EXPECT_FALSE(text.contains(QChar(u'\x07'))) << text.toStdString();
            // The quote must be what QuotedFileText makes of the whole text, so the message shares
            // that function's cutting and escaping.
            EXPECT_TRUE(text.contains(QStringLiteral("Portbuchstabe \"") + QuotedFileText(bad) + QLatin1Char('"')))
                << text.toStdString();
        }
    }
}

// The relay word is compared with what the card reports, not with what was written last. A relay
// word changed behind the program's back is therefore written again.
TEST_F(MeilhausTest, TheME630KeepsARelayWordTheCardHoldsAndInputsTheLibraryLeaves)
{
    folder.Install(me630, QStringLiteral("me630.so"));
    TME630 card;
    ASSERT_EQ(card.OutputCount, 16);
    EXPECT_EQ(pinNames(card.SubPort(0)), bitNames(QStringLiteral("REL"), 16));
    EXPECT_EQ(pinNames(card.SubPort(1)), bitNames(QStringLiteral("A"), 8));
    EXPECT_EQ(pinNames(card.SubPort(2)), bitNames(QStringLiteral("B"), 8));
    countWaits(card);
    card.BaseAddress = 3;
    card.UpdateSubPorts();
    // Relays 0 and 15 give 0x8001, the 32769 in the write expected below.
    card.SetPinValue(0, 5.0L);
    card.SetPinValue(15, 5.0L);
    const QString relays = QStringLiteral("_me630DIGetRelayWord.1");
    const QString ttl = QStringLiteral("_me630DIGetTTLByte.1");
    QStringList writes;
    {
        InterfaceRun run(card);
        struct Step {
            long long held;  // -1: the read-back is left unwritten
            bool written;
        };
        // 0x8001 matches. 0x18001 matches too, since only its low 16 bits count. An unwritten
        // read-back counts as unknown and leads to a write, and 0x0001 lacks relay 15.
        for (const Step& s : {Step{0x8001, false}, Step{0x18001, false}, Step{-1, true}, Step{0x0001, true}}) {
            SCOPED_TRACE(s.held);
            // Also drops the answer of the round before; otherwise the round with -1 would still
            // be given 0x18001.
            FakeVendor::Clear();
            if (s.held >= 0)
                FakeVendor::Answer(me630, relays, s.held);
            run.Step();
            EXPECT_EQ(FakeVendor::CallsOf(me630).contains(QStringLiteral("_me630DOSetRelayWord 3 32769")), s.written);
        }
        // Only the low byte counts: 0x181 becomes 0x81, which is bits 0 and 7.
        FakeVendor::Answer(me630, ttl, 0x181);
        run.Step();
        EXPECT_EQ(levels(card.SubPort(1)), QList<bool>({true, false, false, false, false, false, false, true}));
        // The next read writes nothing, and the levels must stay as they were.
        FakeVendor::Forget(me630, ttl);
        run.Step();
        EXPECT_EQ(levels(card.SubPort(1)), QList<bool>({true, false, false, false, false, false, false, true}));
    }
    // 50 ms after the relays and 1 ms after each input byte, in every step.
    EXPECT_EQ(waited, std::vector<int>({300, 6, 6}));
    EXPECT_TRUE(messages.entries().empty());
}

// Runs the three models through the same two steps. They share one library file but differ in
// ports, directions and entry names.
TEST_F(MeilhausTest, TheOptoCardsHaveTheirFixedPortsAndCallsPerModel)
{
    folder.Install(me9x, QStringLiteral("me9x_32.so"));
    struct Case {
        const char* model;
        std::function<std::unique_ptr<TME9x>()> make;
        int outputs;
        QStringList ports;
        QStringList calls;  // run start and one step
    };
    // The models with inputs, ME-94 and ME-96, switch their interrupt off at the start. The ME-95
    // has only outputs and goes straight to its two writes.
    const Case cases[] = {
        {"ME-94", [] { return std::make_unique<TME94>(); }, 0, {"Port A", "Port B", "Port C"},
         {"me94DisableInt 2", "me94DIGetByte 2 0", "me94DIGetByte 2 1", "me94DIGetByte 2 2"}},
        {"ME-95", [] { return std::make_unique<TME95>(); }, 16, {"Port A", "Port B"},
         {"me95DOSetByte 2 0 0", "me95DOSetByte 2 1 0"}},
        {"ME-96", [] { return std::make_unique<TME96>(); }, 8, {"Port A", "Port B", "Port C"},
         {"me96DisableInt 2", "me96DOSetByte 2 0 0", "me96DIGetByte 2 1", "me96DIGetByte 2 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto card = c.make();
        QStringList ports;
        for (const auto& port : card->SubPorts)
            ports << port->Name;
        EXPECT_EQ(ports, c.ports);
        EXPECT_EQ(card->OutputCount, c.outputs);
        card->BaseAddress = 2;
        card->UpdateSubPorts();
        countWaits(*card);
        // Removes anything logged before the run, so the list compared below begins with the run
        // start.
        FakeVendor::Clear();
        {
            InterfaceRun run(*card);
            run.Step(2);
        }
        // The outputs are written once: the second step sends nothing new.
        QStringList expected = c.calls;
        // The reads come round again in the second step, in the same order, so they are added once
        // more behind the calls of the first.
        for (const QString& call : c.calls)
            if (call.contains(QStringLiteral("GetByte")))
                expected << call;
        EXPECT_EQ(FakeVendor::CallsOf(me9x), expected);
        // Two steps at 2 ms for each port, whether it reads or writes.
        EXPECT_EQ(waited, std::vector<int>(card->SubPorts.size(), 4));
    }

    // Port C of the ME-96: bits 2 and 4 only.
    TME96 card;
    TIOPort& portC = card.SubPort(2);
    ASSERT_EQ(pinNames(portC), QStringList({"C2", "C4"}));
    EXPECT_EQ(portC.Pin(1).Description, QStringLiteral("Port C, Bit 4"));
    countWaits(card);
    // Ports B and C take turns on one queue, so C gets the second and fourth value. 0xEB has all
    // bits set except 2 and 4, and 0x14 has only those two.
    FakeVendor::Queue(me9x, QStringLiteral("me96DIGetByte.2"), {0x00, 0xEB, 0x00, 0x14});
    InterfaceRun run(card);
    run.Step();
    EXPECT_EQ(levels(portC), QList<bool>({false, false}));
    run.Step();
    EXPECT_EQ(levels(portC), QList<bool>({true, true}));
}

// Unlike a card whose dialog opens after the warning, these refuse the dialog and report Cancel.
// The run that follows warns once at its start and then stays idle.
TEST_F(MeilhausTest, WithoutTheirLibraryTheCardsWarnShowNoDialogAndCallNothing)
{
    struct Case {
        const char* card;
        std::function<std::unique_ptr<TIOInterface>()> make;
        const char* fake;
        const char* linuxName;
        const char* caption;
    };
    const Case cases[] = {
        {"ME-1400", [] { return std::make_unique<TME1400>(); }, "meilhaus_me1400", "me1400.so",
         "Meilhaus ME-1400 Port"},
        {"ME-1000", [] { return std::make_unique<TME1000>(); }, "meilhaus_me1000", "me1000.so",
         "Meilhaus ME-1000 Port"},
        {"ME-8100", [] { return std::make_unique<TME8100>(); }, "meilhaus_me8100", "me8100.so",
         "Meilhaus ME-8100 Port"},
        {"ME-94", [] { return std::make_unique<TME94>(); }, "meilhaus_me9x", "me9x_32.so", "Meilhaus ME-94"},
        {"ME-630", [] { return std::make_unique<TME630>(); }, "meilhaus_me630", "me630.so", "ME630"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // A folder of its own for each card, so a library installed in one round is not found in
        // the next.
        VendorFolder cold;
        messages.clear();
        CountingPresenter presenter;
        TBTHardware hardware(c.make());
        TIOInterface& card = *hardware.Interface();
        // Needed for the last run too, where the library is present and the ports really wait.
        countWaits(card);
        EXPECT_TRUE(messages.entries().empty()) << "construction is silent";
        EXPECT_EQ(hardware.EditProperties(), mrCancel);
        EXPECT_EQ(presenter.Shown, 0);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);

        // The warning from the dialog is put aside, so the next count covers the run start alone.
        messages.clear();
        {
            InterfaceRun run(card);
            EXPECT_EQ(messages.entries().size(), 1u);
            // Installed while the run is going on. The three steps must not pick it up, because
            // the library is looked for at the start of a run.
            cold.Install(QString::fromLatin1(c.fake), QString::fromLatin1(c.linuxName));
            run.Step(3);
        }
        EXPECT_EQ(messages.entries().size(), 1u) << "one warning per run start, none per step";
        EXPECT_EQ(FakeVendor::Calls(), QStringList());
        // Ports without a library do not wait either, so such a card does not slow the program
        // down.
        EXPECT_EQ(waited, std::vector<int>(card.SubPorts.size(), 0));

        // The next run start finds the library.
        messages.clear();
        {
            InterfaceRun run(card);
            run.Step();
        }
        EXPECT_TRUE(messages.entries().empty());
        EXPECT_FALSE(FakeVendor::CallsOf(QString::fromLatin1(c.fake)).isEmpty());
    }
}

// Unloading at exit covers four of the five card libraries; the ME-1000 library stays loaded.
TEST_F(MeilhausTest, TheCardLibrariesAreFreedAtExitExceptTheME1000s)
{
    for (const auto& [fake, name] : {std::pair{me1400, "me1400.so"}, std::pair{me1000, "me1000.so"},
                                     std::pair{me8100, "me8100.so"}, std::pair{me9x, "me9x_32.so"},
                                     std::pair{me630, "me630.so"}})
        folder.Install(fake, QString::fromLatin1(name));
    // Creating a card is enough to load its library, so no run is needed. The cards are still
    // alive when the libraries are freed.
    TME1400 a;
    TME1000 b;
    TME8100 c;
    TME95 d;
    TME630 e;
    UnloadVendorLibraries();
    EXPECT_FALSE(ME1400Library().IsLoaded());
    EXPECT_TRUE(ME1000Library().IsLoaded());
    EXPECT_FALSE(ME8100Library().IsLoaded());
    EXPECT_FALSE(ME9xLibrary().IsLoaded());
    EXPECT_FALSE(ME630Library().IsLoaded());
}
