// The MIDI helpers, ports and administrator on the fake MIDI layer: what the
// send ports put on the wire and when, what the receive ports queue and how
// their clock shows it, and how the administrator shares devices among
// clients while messages arrive from the layer's thread.

#include "hardware/framework/links/Midi.h"

#include "tests/hardware/links/MidiFakeBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <limits>
#include <memory>
#include <thread>

// Counts the allocations of each thread, so a test can tell that the
// receive path allocates nothing.
namespace {
thread_local int t_allocations = 0;
}

// Replacing the global operator takes effect for the whole test program. The default array form
// calls this one, so it is counted as well; direct calls of malloc are not.
void* operator new(std::size_t n)
{
    ++t_allocations;
    // malloc may answer a request for zero bytes with null, which would look like exhausted memory
    // below, so at least one byte is asked for.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// The compiler may pick this sized form when it knows the size. The memory still comes from
// malloc, so it goes back the same way.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

struct Bytes {
    int Status, Data1, Data2;
    bool operator==(const Bytes&) const = default;
};

// The status is in the lowest byte and the data bytes follow above it: 0x4000E0 gives E0, 00, 40.
// The highest byte is ignored.
Bytes bytesOf(std::uint32_t m)
{
    return {int(m & 0xFF), int(m >> 8 & 0xFF), int(m >> 16 & 0xFF)};
}

std::ostream& operator<<(std::ostream& os, const Bytes& b)
{
    return os << std::hex << b.Status << ' ' << b.Data1 << ' ' << b.Data2 << std::dec;
}

std::vector<Bytes> sentBytes(const FakeMidiBackend& backend)
{
    std::vector<Bytes> out;
    for (const auto& [device, m] : backend.Sent)
        out.push_back(bytesOf(m));
    return out;
}

// Finds pins by name so that tests do not depend on their order. A wrong name fails the test
// without stopping it, and the caller carries on with pin 0.
int pinIndex(const TIOPort& port, const char* shortName)
{
    for (int i = 0; i < port.PinCount(); ++i)
        if (port.Pin(i).ShortName == QLatin1String(shortName))
            return i;
    ADD_FAILURE() << "no pin " << shortName << " on " << port.Name.toStdString();
    return 0;
}

void setPin(TMidiPort& port, const char* shortName, Extended value)
{
    port.SetPinValue(pinIndex(port, shortName), value);
}

Extended pin(const TMidiPort& port, const char* shortName)
{
    return port.Pin(pinIndex(port, shortName)).Value;
}

} // namespace

// Each row runs one value through the three helpers. Values outside a range stick to its end,
// negative ones and NaN give 0, and halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
TEST(MidiHelpers, ClampAndSplitFollowTheirRanges)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    struct Case {
        Extended Value;
        int Seven, Four;
        std::uint32_t Fourteen;
    };
    // The last column holds the low seven bits in the lower byte and the high seven in the next:
    // 129 is 1 * 128 + 1 and gives 0x0101, 8192 is 64 * 128 and gives 0x4000, 99999 stops at
    // 16383.
    const Case cases[] = {
        {-3.0L, 0, 0, 0},           {nan, 0, 0, 0},          {0.4L, 0, 0, 0},
        {2.5L, 2, 2, 0x0002},       {3.5L, 4, 4, 0x0004},    {14.6L, 15, 15, 0x000F},
        {100.0L, 100, 15, 0x0064},  {127.4L, 127, 15, 0x007F}, {129.0L, 127, 15, 0x0101},
        {8192.0L, 127, 15, 0x4000}, {16383.0L, 127, 15, 0x7F7F}, {99999.0L, 127, 15, 0x7F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.Value));
        EXPECT_EQ(ClampMidi7(c.Value), c.Seven);
        EXPECT_EQ(ClampMidi4(c.Value), c.Four);
        EXPECT_EQ(SplitMidi14(c.Value), c.Fourteen);
    }
    // Arguments wider than a byte lose their upper bits instead of spilling into the neighbouring
    // byte: 0x1E0 leaves E0 and 0x100 leaves 00.
    EXPECT_EQ(MidiShortMsg(0x1E0, 0x100, 0x40), 0x4000E0u);
}

TEST(MidiHelpers, DeviceListsStartWithNone)
{
    ScopedFakeMidi midi;
    ListMidiDevices();
    EXPECT_EQ(MidiOutputDevices(), (QStringList{QStringLiteral("Kein"), QStringLiteral("Synth"), QStringLiteral("Sampler")}));
    EXPECT_EQ(MidiInputDevices(),
              (QStringList{QStringLiteral("Kein"), QStringLiteral("Keyboard"), QStringLiteral("Drum pad")}));
    midi.Backend.Inputs.clear();
    midi.Backend.Outputs.clear();
    ListMidiDevices();
    EXPECT_EQ(MidiInputDevices(), QStringList{QStringLiteral("Kein")});
    EXPECT_EQ(MidiOutputDevices(), QStringList{QStringLiteral("Kein")});
}

// ------------------------------------------------------------- send ports

namespace {

// A send port on output 0 of the fake layer, started.
struct SendBench {
    // Declared before the port, so the fake layer is in place first and still there when the port
    // is destroyed.
    ScopedFakeMidi midi;
    std::unique_ptr<TMidiPort> port;

    // The bench's address serves as the client key. The port is already started when the
    // constructor returns, so tests set their pins between that and the first step.
    explicit SendBench(std::unique_ptr<TMidiPort> p) : port(std::move(p))
    {
        port->Handle = midi.Administrator.OpenOutput(this, 0);
        port->SimStart();
    }
    // One step with the clock at that level; the messages it sent.
    std::vector<Bytes> step(bool clock)
    {
        midi.Backend.Sent.clear();
        setPin(*port, "|CLK", clock ? kHigh : kLow);
        port->MachEsJetzt();
        return sentBytes(midi.Backend);
    }
};

} // namespace

// 8192 is 64 * 128 + 0, and the low seven bits go first, hence 0x00 before 0x40. The clock is
// high, so no falling edge is needed to send it.
TEST(MidiSendPorts, PitchwheelCentreOnChannelZero)
{
    SendBench b(std::make_unique<TMidiSendPitchwheelPort>());
    setPin(*b.port, "CHN", 0);
    setPin(*b.port, "PTCH", 8192);
    EXPECT_EQ(b.step(true), (std::vector<Bytes>{{0xE0, 0x00, 0x40}}));
}

// The clock runs high, high, low, low, high. The new value sends in the first step and the fall
// sends it again, while a steady level and the rise send nothing.
TEST(MidiSendPorts, ConstantValueSendsOnceThenOnFallingClockEdges)
{
    SendBench b(std::make_unique<TMidiSendControlChangePort>());
    setPin(*b.port, "CHN", 2);
    setPin(*b.port, "CTL", 7);
    setPin(*b.port, "VAL", 64);
    const std::vector<Bytes> message{{0xB2, 7, 64}};
    EXPECT_EQ(b.step(true), message);
    EXPECT_TRUE(b.step(true).empty());
    EXPECT_EQ(b.step(false), message);
    EXPECT_TRUE(b.step(false).empty());
    EXPECT_TRUE(b.step(true).empty());
    // A change of the controller alone sends nothing; the next edge sends it.
    setPin(*b.port, "CTL", 8);
    EXPECT_TRUE(b.step(true).empty());
    EXPECT_EQ(b.step(false), (std::vector<Bytes>{{0xB2, 8, 64}}));
}

// A clock that is low in the first step acts as if it had just fallen, even with the other pins at
// their start values. It must yield one message, not one for the start and another for the edge.
TEST(MidiSendPorts, ClockLowInTheFirstStepSendsOnce)
{
    struct Case {
        std::function<std::unique_ptr<TMidiPort>()> Make;
        Bytes Expected;
    };
    const auto others = [](int code) {
        // The code is captured by value because the outer parameter no longer exists when a case
        // calls the returned lambda.
        return [code] {
            auto p = std::make_unique<TMidiSendOthersPort>();
            p->SetCode(code);
            return std::unique_ptr<TMidiPort>(std::move(p));
        };
    };
    // ON is low at the start, so the note port sends a note off. For the system port the status is
    // 0xF0 plus the code: 10 gives 0xFA.
    const Case cases[] = {
        {[] { return std::make_unique<TMidiSendNotePort>(); }, {0x80, 0, 0}},
        {[] { return std::make_unique<TMidiSendPolyAftertouchPort>(); }, {0xA0, 0, 0}},
        {[] { return std::make_unique<TMidiSendControlChangePort>(); }, {0xB0, 0, 0}},
        {[] { return std::make_unique<TMidiSendPrgChangePort>(); }, {0xC0, 0, 0}},
        {[] { return std::make_unique<TMidiSendChannelAftertouchPort>(); }, {0xD0, 0, 0}},
        {[] { return std::make_unique<TMidiSendPitchwheelPort>(); }, {0xE0, 0, 0}},
        {others(8), {0xF8, 0, 0}},
        {others(10), {0xFA, 0, 0}},
    };
    for (const Case& c : cases) {
        SendBench b(c.Make());
        SCOPED_TRACE(b.port->Name.toStdString());
        EXPECT_EQ(b.step(false), std::vector<Bytes>{c.Expected});
        EXPECT_TRUE(b.step(false).empty());
        // Sent again on the next falling edge only.
        EXPECT_TRUE(b.step(true).empty());
        EXPECT_EQ(b.step(false), std::vector<Bytes>{c.Expected});
    }
}

TEST(MidiSendPorts, NotesAndSystemMessagesCarryTheirData)
{
    SendBench note(std::make_unique<TMidiSendNotePort>());
    setPin(*note.port, "CHN", 15);
    setPin(*note.port, "NOTE", 60);
    setPin(*note.port, "VEL", 100);
    setPin(*note.port, "ON", kHigh);
    EXPECT_EQ(note.step(true), (std::vector<Bytes>{{0x9F, 60, 100}}));
    // The clock stays high in both steps, so it is the change of ON that sends. The status goes
    // from 0x9F to 0x8F, while note and velocity remain.
    setPin(*note.port, "ON", kLow);
    EXPECT_EQ(note.step(true), (std::vector<Bytes>{{0x8F, 60, 100}}));

    auto position = std::make_unique<TMidiSendOthersPort>();
    position->SetCode(2);
    EXPECT_EQ(position->Name, QStringLiteral("Send Song Position"));
    SendBench pos(std::move(position));
    setPin(*pos.port, "POS", 300);
    // 300 is 2 * 128 + 44, so the data bytes are 44 and 2, low part first.
    EXPECT_EQ(pos.step(false), (std::vector<Bytes>{{0xF2, 300 & 0x7F, 300 >> 7}}));

    auto song = std::make_unique<TMidiSendOthersPort>();
    song->SetCode(3);
    SendBench sel(std::move(song));
    setPin(*sel.port, "SONG", 5);
    EXPECT_EQ(sel.step(false), (std::vector<Bytes>{{0xF3, 5, 0}}));
}

TEST(MidiSendPorts, NothingGoesWithoutAnOutput)
{
    SendBench b(std::make_unique<TMidiSendControlChangePort>());
    // The bench has opened output 0, so the handle is taken away again. The changed value and the
    // low clock would both be grounds to send.
    b.port->Handle = kNoMidiHandle;
    setPin(*b.port, "VAL", 10);
    EXPECT_TRUE(b.step(false).empty());
}

// ---------------------------------------------------------- receive ports

namespace {

// Steps a receive port and records the steps in which its clock fell.
struct ReceiveBench {
    std::unique_ptr<TMidiPort> port;
    std::vector<int> falls;
    int steps = 0;

    explicit ReceiveBench(std::unique_ptr<TMidiPort> p) : port(std::move(p)) { port->SimStart(); }
    // The clock is the last pin of the port, and its level is compared before and after the step.
    // Steps are counted before a fall is recorded, so the first one has number 1.
    void run(int n)
    {
        for (int i = 0; i < n; ++i) {
            const bool before = port->Pin(port->PinCount() - 1).IsHigh();
            port->MachEsJetzt();
            ++steps;
            if (before && !port->Pin(port->PinCount() - 1).IsHigh())
                falls.push_back(steps);
        }
    }
};

} // namespace

// A note on with velocity 0 must act like a note off. Both cases switch the note on first, so the
// final low level of ON comes from the second message and not from the start state.
TEST(MidiReceivePorts, NoteOffAndNoteOnWithoutVelocitySwitchOff)
{
    const std::uint32_t cases[] = {MidiShortMsg(0x93, 60, 0), MidiShortMsg(0x83, 60, 33)};
    for (const std::uint32_t m : cases) {
        SCOPED_TRACE(m);
        ReceiveBench b(std::make_unique<TMidiReceiveNotePort>());
        b.port->PutMessage(MidiShortMsg(0x93, 60, 90));
        b.port->PutMessage(m);
        b.run(30);
        ASSERT_EQ(b.falls.size(), 2u);
        EXPECT_EQ(pin(*b.port, "ON"), kLow);
        EXPECT_EQ(pin(*b.port, "VEL"), Extended(bytesOf(m).Data2));
        EXPECT_EQ(pin(*b.port, "NOTE"), 60);
        EXPECT_EQ(pin(*b.port, "CHN"), 3);
    }
}

TEST(MidiReceivePorts, TwoMessagesOfOneStepComeTwelveStepsApart)
{
    ReceiveBench b(std::make_unique<TMidiReceiveControlChangePort>());
    // One step is run first, so both messages arrive between the same two steps of a port already
    // in motion.
    b.run(1);
    b.port->PutMessage(MidiShortMsg(0xB0, 1, 10));
    b.port->PutMessage(MidiShortMsg(0xB0, 1, 20));
    std::vector<Extended> values;
    for (int i = 0; i < 40; ++i) {
        // Stepping singly lets VAL be read in the very step in which the clock falls, when a
        // circuit reacting to that edge would take it.
        b.run(1);
        if (!b.falls.empty() && b.falls.back() == b.steps)
            values.push_back(pin(*b.port, "VAL"));
    }
    ASSERT_EQ(b.falls.size(), 2u);
    EXPECT_EQ(b.falls[1] - b.falls[0], 12);
    EXPECT_EQ(values, (std::vector<Extended>{10, 20}));
}

TEST(MidiReceivePorts, FiltersChooseWhatIsQueued)
{
    struct Case {
        const char* What;
        std::function<std::unique_ptr<TMidiPort>()> Make;
        bool Channel, Data;
        const char* ChannelPin;
        const char* DataPin;
        Extended ChannelValue, DataValue;
        std::vector<std::uint32_t> Offered, Queued;
    };
    // The channel row refuses 0xB4 for its channel and 0x93 for its kind. The note row refuses
    // note 63 and channel 0 but takes both 0x91 and 0x81, since note on and note off belong to one
    // port. A pin without a filter refuses nothing: program 20 passes on channel 5.
    const Case cases[] = {
        {"channel filter", [] { return std::make_unique<TMidiReceiveControlChangePort>(); }, true, false, "CHN", "CTL",
         3, 0, {MidiShortMsg(0xB4, 1, 1), MidiShortMsg(0xB3, 2, 2), MidiShortMsg(0x93, 2, 2)},
         {MidiShortMsg(0xB3, 2, 2)}},
        {"program filter", [] { return std::make_unique<TMidiReceivePrgChangePort>(); }, false, true, "CHN", "PRG", 0,
         20, {MidiShortMsg(0xC0, 21, 0), MidiShortMsg(0xC5, 20, 0), MidiShortMsg(0xB0, 20, 0)},
         {MidiShortMsg(0xC5, 20, 0)}},
        {"note filter", [] { return std::make_unique<TMidiReceiveNotePort>(); }, true, true, "CHN", "NOTE", 1, 64,
         {MidiShortMsg(0x91, 64, 9), MidiShortMsg(0x81, 63, 9), MidiShortMsg(0x80, 64, 9), MidiShortMsg(0x81, 64, 0)},
         {MidiShortMsg(0x91, 64, 9), MidiShortMsg(0x81, 64, 0)}},
        {"no filter", [] { return std::make_unique<TMidiReceivePitchwheelPort>(); }, false, false, "CHN", "PTCH", 0, 0,
         {MidiShortMsg(0xE7, 1, 2), MidiShortMsg(0xD7, 1, 2)}, {MidiShortMsg(0xE7, 1, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::unique_ptr<TMidiPort> port = c.Make();
        port->SetChannelFilter(c.Channel);
        port->SetDataFilter(c.Data);
        // A filtered pin is the circuit's.
        EXPECT_EQ(port->Pin(pinIndex(*port, c.ChannelPin)).IsOutput, c.Channel);
        EXPECT_EQ(port->Pin(pinIndex(*port, c.DataPin)).IsOutput, c.Data);
        port->SimStart();
        setPin(*port, c.ChannelPin, c.ChannelValue);
        setPin(*port, c.DataPin, c.DataValue);
        for (const std::uint32_t m : c.Offered)
            port->PutMessage(m);
        // No step has run, so this shows that refused messages do not enter the queue, rather than
        // being skipped when taken out.
        EXPECT_EQ(port->QueuedMessages(), c.Queued);
    }
}

TEST(MidiReceivePorts, UnfilteredChannelShowsTheLastMessage)
{
    ReceiveBench b(std::make_unique<TMidiReceiveChannelAftertouchPort>());
    b.port->PutMessage(MidiShortMsg(0xD9, 77, 0));
    b.run(10);
    EXPECT_EQ(pin(*b.port, "CHN"), 9);
    EXPECT_EQ(pin(*b.port, "CAT"), 77);
}

TEST(MidiReceivePorts, SystemPortsTakeTheirCodeOnly)
{
    struct Case {
        int Code;
        const char* Name;
        std::uint32_t Message;
        const char* Pin;
        Extended Value;
    };
    // The position arrives low part first: 0x2C is 44 and 0x02 stands for 2 * 128, together 300.
    // The timing clock carries no data, so its case names no pin.
    const Case cases[] = {
        {2, "Receive Song Position", MidiShortMsg(0xF2, 0x2C, 0x02), "POS", 300},
        {3, "Receive Song Select", MidiShortMsg(0xF3, 9, 0), "SONG", 9},
        {8, "Receive Timing Clock", MidiShortMsg(0xF8, 0, 0), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto port = std::make_unique<TMidiReceiveOthersPort>();
        port->SetCode(c.Code);
        EXPECT_EQ(port->Name, QLatin1String(c.Name));
        ReceiveBench b(std::move(port));
        // 0xFA belongs to another code and goes in first; if it were queued, the queue and the
        // count of falls would both show it.
        b.port->PutMessage(MidiShortMsg(0xFA, 0, 0));
        b.port->PutMessage(c.Message);
        EXPECT_EQ(b.port->QueuedMessages(), std::vector<std::uint32_t>{c.Message});
        b.run(10);
        EXPECT_EQ(b.falls.size(), 1u);
        if (c.Pin) {
            EXPECT_EQ(pin(*b.port, c.Pin), c.Value);
        }
    }
}

TEST(MidiReceivePorts, AFullQueueDropsFurtherMessagesAndAStartEmptiesIt)
{
    TMidiReceiveControlChangePort port;
    port.SimStart();
    // No step runs, so nothing leaves the queue and the last ten messages find it full. The
    // remainder keeps the data within seven bits.
    for (int i = 0; i < kMidiQueueSize + 10; ++i)
        port.PutMessage(MidiShortMsg(0xB0, 1, unsigned(i % 128)));
    const std::vector<std::uint32_t> queued = port.QueuedMessages();
    ASSERT_EQ(queued.size(), size_t(kMidiQueueSize));
    EXPECT_EQ(queued.front(), MidiShortMsg(0xB0, 1, 0));
    EXPECT_EQ(queued.back(), MidiShortMsg(0xB0, 1, unsigned((kMidiQueueSize - 1) % 128)));
    port.SimStart();
    EXPECT_TRUE(port.QueuedMessages().empty());
}

// ------------------------------------------------------------ administrator

TEST(MidiAdministrator, ClientsOfOneInputShareItWhileMessagesArrive)
{
    ScopedFakeMidi midi;
    TMidiReceiveControlChangePort a, b, other;
    for (TMidiPort* p : {&a, &b, &other})
        p->SimStart();
    // The administrator tells clients apart by address and not by value, so three equal zeros are
    // three clients.
    const int keyA = 0, keyB = 0, keyOther = 0;
    const std::int32_t ha = midi.Administrator.OpenInput(&keyA, 1, &a);
    const std::int32_t hb = midi.Administrator.OpenInput(&keyB, 1, &b);
    midi.Administrator.OpenInput(&keyOther, 0, &other);
    EXPECT_EQ(ha, hb);
    EXPECT_EQ(midi.Backend.InputOpens, (std::vector<int>{1, 0}));

    const std::vector<std::uint32_t> burst{MidiShortMsg(0xB0, 1, 1), MidiShortMsg(0xB0, 1, 2), MidiShortMsg(0xB0, 1, 3)};
    midi.Backend.Feed(1, burst);
    EXPECT_EQ(a.QueuedMessages(), burst);
    EXPECT_EQ(b.QueuedMessages(), burst);
    EXPECT_TRUE(other.QueuedMessages().empty());

    // Closing one client keeps the device open for the other.
    midi.Administrator.CloseInput(&keyA);
    EXPECT_TRUE(midi.Backend.InputCloses.empty());
    // Restarting empties both queues, so the second burst is compared without the first, and
    // anything found in the closed client would be new.
    a.SimStart();
    b.SimStart();
    midi.Backend.Feed(1, burst);
    EXPECT_TRUE(a.QueuedMessages().empty());
    EXPECT_EQ(b.QueuedMessages(), burst);

    midi.Administrator.CloseInput(&keyB);
    EXPECT_EQ(midi.Backend.InputCloses, std::vector<int>{1});
    // The administrator closes what is still open when it goes.
}

TEST(MidiAdministrator, MessagesFromTheLayerThreadMeetTheStepping)
{
    // The layer's thread appends while the GUI thread steps and sets the
    // filter pins: the message passes no lock of the port, the ring's
    // positions and the filter word keep them apart (run under
    // QX_SANITIZE=thread).
    ScopedFakeMidi midi;
    TMidiReceiveControlChangePort port;
    port.SetChannelFilter(true);
    port.SimStart();
    const int key = 0;
    midi.Administrator.OpenInput(&key, 0, &port);
    std::vector<std::uint32_t> burst;
    // Even numbers go to channel 0 and odd ones to channel 1, so 100 of the 200 messages pass the
    // filter.
    for (int i = 0; i < 200; ++i)
        burst.push_back(MidiShortMsg(0xB0 + unsigned(i % 2), 1, unsigned(i % 128)));
    std::thread feeder([&] { midi.Backend.Feed(0, burst); });
    TPin& clock = port.Pin(port.PinCount() - 1);
    int applied = 0;
    for (int i = 0; i < 2000; ++i) {
        // Writes the pin over and over while the other thread compares with it. The value stays 0,
        // so the outcome does not depend on timing.
        port.SetPinValue(0, 0);
        const bool before = clock.IsHigh();
        port.MachEsJetzt();
        applied += before && !clock.IsHigh();
    }
    feeder.join();
    midi.Administrator.CloseInput(&key);
    // Every message on channel 0 was applied or waits; none on channel 1.
    const std::vector<std::uint32_t> waiting = port.QueuedMessages();
    EXPECT_EQ(applied + int(waiting.size()), 100);
    for (const std::uint32_t m : waiting)
        EXPECT_EQ(m & 0xFF, 0xB0u);
}

TEST(MidiAdministrator, MessagesRoundTheRingInOrderWhileTheStepsTakeThem)
{
    // Three rings' worth from the layer's thread while the GUI thread takes
    // them: each message is applied once, in the order sent, and the first
    // one is never dropped, however the two sides meet at the ring's end.
    ScopedFakeMidi midi;
    ReceiveBench b(std::make_unique<TMidiReceivePitchwheelPort>());
    const int key = 0;
    midi.Administrator.OpenInput(&key, 0, b.port.get());
    std::vector<std::uint32_t> burst;
    // The index is split into two seven-bit halves that the pitch wheel port joins again, so PTCH
    // shows i and a repeated or swapped message is visible in the values.
    for (unsigned i = 0; i < 3 * kMidiQueueSize; ++i)
        burst.push_back(MidiShortMsg(0xE0, i & 0x7F, i >> 7));
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        midi.Backend.Feed(0, burst);
        fed = true;
    });
    std::vector<Extended> applied;
    auto step = [&] {
        const size_t falls = b.falls.size();
        b.run(1);
        if (b.falls.size() != falls)
            applied.push_back(pin(*b.port, "PTCH"));
    };
    while (!fed)
        step();
    feeder.join();
    // Twelve steps for each message of a full ring, plus twelve for one that may still be in
    // progress, are enough to empty the queue.
    for (int i = 0; i < 12 * (kMidiQueueSize + 1); ++i)
        step();
    midi.Administrator.CloseInput(&key);
    EXPECT_TRUE(b.port->QueuedMessages().empty());
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.front(), 0);
    // If the feeder finishes before the first step, the ring fills once and the rest is dropped.
    // What is left is kMidiQueueSize messages, the fewest that can be applied.
    EXPECT_GE(applied.size(), size_t(kMidiQueueSize));
    // Strictly increasing.
    EXPECT_TRUE(std::adjacent_find(applied.begin(), applied.end(), std::greater_equal<>()) == applied.end());
}

TEST(MidiAdministrator, TheReceivePathAllocatesNothing)
{
    ScopedFakeMidi midi;
    TMidiReceiveNotePort note;
    TMidiReceivePrgChangePort program;
    // PRG stays at 0, so the filter passes every second message. Of 2 * kMidiQueueSize messages
    // this leaves exactly a full queue, while the note port has to drop half of its own.
    program.SetDataFilter(true);
    const int a = 0, b = 0;
    for (TMidiPort* p : {static_cast<TMidiPort*>(&note), static_cast<TMidiPort*>(&program)})
        p->SimStart();
    midi.Administrator.OpenInput(&a, 0, &note);
    midi.Administrator.OpenInput(&b, 0, &program);
    // Read after the inputs are open, as opening may allocate. Dispatch is called on this thread,
    // because a feeder thread would count on a counter of its own.
    const int before = t_allocations;
    // Past a full queue: the rest is dropped, still without allocating.
    for (int i = 0; i < 2 * kMidiQueueSize; ++i) {
        midi.Administrator.Dispatch(0, MidiShortMsg(0x90, 60, 1));
        midi.Administrator.Dispatch(0, MidiShortMsg(0xC0, unsigned(i % 2), 0));
    }
    // Compared before QueuedMessages is called, since returning a filled vector allocates.
    EXPECT_EQ(t_allocations, before);
    EXPECT_EQ(note.QueuedMessages().size(), size_t(kMidiQueueSize));
    EXPECT_EQ(program.QueuedMessages().size(), size_t(kMidiQueueSize));
}

TEST(MidiAdministrator, OutputsAreSharedAndNoneOpensNothing)
{
    ScopedFakeMidi midi;
    const int x = 0, y = 0, z = 0;
    EXPECT_EQ(midi.Administrator.OpenOutput(&x, -1), kNoMidiHandle);
    EXPECT_EQ(midi.Administrator.OpenOutput(&y, 1), 1);
    EXPECT_EQ(midi.Administrator.OpenOutput(&z, 1), 1);
    EXPECT_EQ(midi.Backend.OutputOpens, std::vector<int>{1});
    // This client asked for no device and holds nothing, so its close must not use up a share of
    // the other two. The output goes when the last of them closes.
    midi.Administrator.CloseOutput(&x);
    midi.Administrator.CloseOutput(&y);
    EXPECT_TRUE(midi.Backend.OutputCloses.empty());
    midi.Administrator.CloseOutput(&z);
    EXPECT_EQ(midi.Backend.OutputCloses, std::vector<int>{1});
}

// ------------------------------------------------------------ system layer

TEST(MidiSystemLayer, RefusesWhatItDidNotListAndNeverRaises)
{
    // The ALSA sequencer: on a machine without one every list is empty.
    const std::unique_ptr<MidiBackend> layer = CreateAlsaMidiBackend();
    // Both lists are read first because the checks use their sizes as the first number past the
    // end. With an empty list that is 0, so the test also works without devices.
    const QStringList inputs = layer->InputNames();
    const QStringList outputs = layer->OutputNames();
    for (const QString& name : inputs + outputs)
        EXPECT_LE(name.size(), 32);
    EXPECT_FALSE(layer->OpenInput(int(inputs.size())));
    EXPECT_FALSE(layer->OpenOutput(int(outputs.size())));
    EXPECT_FALSE(layer->OpenInput(-1));
    EXPECT_FALSE(layer->Send(int(outputs.size()), MidiShortMsg(0x90, 60, 100)));
    EXPECT_FALSE(layer->Connect(int(inputs.size()), 0));
    // Closing what was never opened gives no result to check; the test passes here if nothing is
    // thrown.
    layer->CloseInput(int(inputs.size()));
}
