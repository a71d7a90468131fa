// Pins and ports: scaling, bits, index rules, the generic ports, the port
// and pin records (versions, names, damaged data) and Wait on a clock that
// moves by itself.

#include "tests/support/hardware/TestInterface.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/ReadContext.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The first string of a record.
QString firstString(const QByteArray& data)
{
    ByteStream s(data, false);
    StreamReader r(s);
    // In a port record this first string is the name with the version appended after a caret, as
    // in "A B^C^1".
    return r.readString();
}

// A port of a class whose stored name is the user's.
class TUserNamedPort : public TIOPort {
    QX_CLASS(TUserNamedPort)
public:
    // Name and pin are set here as for a built-in class, so a test can tell the constructor's name
    // from one read out of a record.
    TUserNamedPort()
    {
        Name = QStringLiteral("Multimeter");
        AddPin(QStringLiteral("Wert"), QStringLiteral("V"), 0.0L, 5.0L, true);
        SetIsInput(true);
    }

protected:
    // This answer alone sets the class apart in the name test below: its port takes the name in
    // the record, where a TDInPort keeps the one from its constructor.
    bool TakesStoredName() const override { return true; }
};

TEST(Pin, ValueToRawRoundsHalvesToEvenAndKeepsToTheRawRange)
{
    const struct {
        Extended min, max;
        std::uint16_t rawMin, rawMax;
        Extended value;
        std::uint16_t raw;
    } cases[] = {
        {0, 5, 0, 255, 2.5L, 128},      // 127.5: the even neighbour
        {0, 5, 0, 255, 6.0L, 255},      // above the range
        {0, 5, 0, 255, -1.0L, 0},       // below it
        {0, 5, 0, 255, 5.0L, 255},
        {0, 5, 0, 255, 0.0L, 0},
        {0, 10, 0, 4095, 5.0L, 2048},   // 2047.5
        {-10, 10, 0, 255, 0.0L, 128},   // 127.5
        {0, 5, 0, 3, 2.5L, 2},          // 1.5
        {0, 5, 0, 5, 2.5L, 2},          // 2.5: the even neighbour below
        {0, 5, 100, 200, 2.5L, 150},
        {0, 5, 100, 200, -3.0L, 100},
        {0, 5, 7, 7, 3.0L, 7},          // an empty raw range gives RawMin
        {2, 2, 0, 255, 3.0L, 0},        // an empty value range too
        {0, 5, 0, 255, std::numeric_limits<Extended>::quiet_NaN(), 0},
        {0, 5, 0, 255, std::numeric_limits<Extended>::infinity(), 255},
    };
    for (const auto& c : cases) {
        // A new pin for each row, so no range or value of the row before can take part.
        TPin p;
        p.Min = c.min;
        p.Max = c.max;
        p.RawMin = c.rawMin;
        p.RawMax = c.rawMax;
        p.Value = c.value;
        EXPECT_EQ(p.ValueToRaw(), c.raw) << double(c.value) << " over " << double(c.min) << ".." << double(c.max)
                                         << " raw " << c.rawMin << ".." << c.rawMax;
    }
}

TEST(Pin, RawToValueScalesAndStamps)
{
    // This clock moves only when told to, which lets the stamp be compared with an exact number.
    ManualClock clock;
    ScopedClock scoped(clock);
    TPin p;
    p.Min = -10;
    p.Max = 10;
    p.RawMin = 0;
    p.RawMax = 4000;
    clock.advanceMicroseconds(42);
    // 3000 of 4000 raw steps is three quarters of the span of 20, so the value is -10 + 15 = 5.
    p.RawToValue(3000);
    EXPECT_EQ(p.Value, 5.0L);
    EXPECT_EQ(p.Stamp, 42);
    p.RawToValue(0);
    EXPECT_EQ(p.Value, -10.0L);
    EXPECT_EQ(p.RawStep(), 20.0L / 4000.0L);
    // RawMin is 0 too, so the span to divide by would be zero; the conversion answers Min whatever
    // raw value comes in.
    p.RawMax = 0;  // an empty raw range: the minimum
    p.RawToValue(7);
    EXPECT_EQ(p.Value, -10.0L);
    // 2.5 is low.
    p.SetValue(2.5L);
    // High begins strictly above 2.5, so the threshold itself still counts as low.
    EXPECT_FALSE(p.IsHigh());
    p.SetBool(true);
    // SetBool writes 5 as its high level; it does not go to this pin's Max, which is 10.
    EXPECT_EQ(p.Value, 5.0L);
    EXPECT_TRUE(p.IsHigh());
}

// The 80 bits of an extended value (a NaN equals itself here).
bool sameValue(Extended a, Extended b)
{
    // Only the first 10 bytes carry the number. The rest of the variable is padding with no
    // defined content and must stay out of the comparison. Comparing bits also tells 0.0 from
    // -0.0, which == would not.
    return std::memcmp(&a, &b, 10) == 0;
}

// RawToValue and RawStep divide the ranges the pin has now: a table of
// ranges run forth and back on one pin, so each row follows a change of
// the one before (the sign of a zero span and a span that is not a number
// included); an empty raw range gives Min, and its step the division by
// zero it always was.
TEST(Pin, RawToValueFollowsEveryChangeOfTheRanges)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    // Neighbouring rows partly differ in a single limit, such as RawMin going from 0 to 1 or Max
    // from 10 to 12, so each limit is seen to take effect by itself.
    const struct {
        Extended min, max;
        std::uint16_t rawMin, rawMax, raw;
    } rows[] = {
        {0.0L, 5.0L, 0, 255, 128},       {-10.0L, 10.0L, 0, 4000, 3000}, {-10.0L, 10.0L, 0, 4095, 3000},
        {-10.0L, 10.0L, 1, 4095, 3000},  {-10.0L, 12.0L, 1, 4095, 3000}, {-9.0L, 12.0L, 1, 4095, 3000},
        {0.0L, 10.0L, 0, 1023, 511},     {5.0L, 0.0L, 0, 255, 17},       {0.0L, 5.0L, 255, 0, 17},
        {0.0L, -0.0L, 0, 10, 3},         {-0.0L, 0.0L, 0, 10, 3},        {-0.0L, -0.0L, 0, 10, 3},
        {1e-3L, 2e-3L, 100, 65535, 5000}, {0.0L, 1e4000L, 0, 3, 2},       {nan, 5.0L, 0, 255, 9},
        {0.0L, inf, 0, 255, 9},          {0.0L, 5.0L, 7, 7, 3},          {0.0L, 5.0L, 0, 0, 0},
        {1.0L, 1.0L, 0, 255, 200},
    };
    // One pin serves all rows on purpose: a quotient kept from the row before would show up as a
    // wrong step or value.
    TPin p;
    auto check = [&p](const auto& r) {
        p.Min = r.min;
        p.Max = r.max;
        p.RawMin = r.rawMin;
        p.RawMax = r.rawMax;
        // The expected step is worked out in the same type and order of operations as the value
        // below, because the comparison is bit for bit and another order could round differently.
        // With an empty raw range this divides by zero, giving an infinity or a NaN.
        const Extended step = (r.max - r.min) / (Extended(r.rawMax) - Extended(r.rawMin));
        // An empty raw range is handled apart. For the row 0..5 over raw 0..0 the formula would
        // multiply infinity by 0 and give NaN, where Min is expected.
        const Extended value = r.rawMax == r.rawMin ? r.min : step * (Extended(r.raw) - Extended(r.rawMin)) + r.min;
        // RawStep is asked before any conversion with the new limits, so it cannot lean on work
        // RawToValue has done.
        EXPECT_TRUE(sameValue(p.RawStep(), step)) << double(r.min) << ".." << double(r.max) << " raw " << r.rawMin
                                                  << ".." << r.rawMax;
        p.RawToValue(r.raw);
        EXPECT_TRUE(sameValue(p.Value, value)) << double(r.min) << ".." << double(r.max) << " raw " << r.rawMin
                                               << ".." << r.rawMax << " at " << r.raw;
    };
    for (const auto& r : rows)
        check(r);
    // On the way back each row follows a different neighbour than before, and the last row is
    // checked twice in a row with nothing changed between.
    for (auto r = std::rbegin(rows); r != std::rend(rows); ++r)
        check(*r);
    // An empty raw range raises the division fault at every call.
    p.Min = 0.0L;
    p.Max = 5.0L;
    p.RawMin = p.RawMax = 9;
    // The second call has the same limits as the first, so a result that was merely remembered
    // would fail to raise the flag again.
    for (int call = 0; call < 2; ++call) {
        // The exception flags stay set until cleared, and the rows above have already divided by
        // zero, so each call needs a clean start.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_TRUE(std::isinf(p.RawStep()));
        EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO)) << call;
    }
    // Leaves no raised flags behind for the tests that run after this one.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The values of one transfer share one reading, taken inside it when the
// first of them arrives; a later transfer reads later; nested transfers
// keep their own readings; after a Wait, and outside any transfer, a value
// takes a reading of its own.
TEST(Pin, TheValuesOfOneTransferShareOneStampTakenWithinIt)
{
    TSteppingClock clock;  // every reading moves on
    ScopedClock scoped(clock);
    TAInPort port;
    for (int i = 0; i < 4; ++i)
        port.AddPin(QString(), QString(), 0, 5, false);
    // A second port, to show that the shared reading belongs to the transfer and not to one port.
    TAInPort bits;
    bits.AddPin(QString(), QString(), 0, 5, false);
    std::int64_t opened = 0, closed = 0, first = 0;
    {
        // Read before the transfer opens. A first stamp above this one shows that the reading was
        // taken after this point and not carried in from earlier.
        opened = clock.performanceCounter();
        // The object marks the transfer by its lifetime: values set until the end of this block
        // share one reading, except those inside the nested transfer.
        const TTransferStamp transfer;
        port.Pin(0).SetValue(1.0L);
        port.Pin(1).RawToValue(10);
        port.Pin(2).SetBool(true);
        {
            const TTransferStamp inner;
            // The outer transfer already has its reading at this point, yet this value must not
            // use it.
            port.Pin(3).SetValue(2.0L);
        }
        // The inner transfer has ended, so this value must fall back on the outer reading and not
        // on the inner one.
        bits.SetBits16(1);
        // This reading bounds the transfer from above: stamps taken inside must lie below it, and
        // those of the later transfer above it.
        closed = clock.performanceCounter();
        first = port.Pin(0).Stamp;
    }
    EXPECT_GT(first, opened);
    EXPECT_LT(first, closed);
    EXPECT_EQ(port.Pin(1).Stamp, first);
    EXPECT_EQ(port.Pin(2).Stamp, first);
    EXPECT_EQ(bits.Pin(0).Stamp, first);
    EXPECT_GT(port.Pin(3).Stamp, first) << "the inner transfer reads for itself";
    EXPECT_LT(port.Pin(3).Stamp, closed);
    {
        const TTransferStamp later;
        port.Pin(0).SetValue(3.0L);
        EXPECT_GT(port.Pin(0).Stamp, closed);
        const std::int64_t second = port.Pin(0).Stamp;
        // Even a wait of a tenth of a millisecond ends the shared reading. The next value takes a
        // new one, and the value after that shares it again.
        port.Wait(-0.1);
        port.Pin(1).SetValue(4.0L);
        EXPECT_GT(port.Pin(1).Stamp, second) << "what arrives after a wait arrived later";
        port.Pin(2).SetValue(4.0L);
        EXPECT_EQ(port.Pin(2).Stamp, port.Pin(1).Stamp);
    }
    // No transfer is open here, so these two calls get two different stamps from a clock that
    // moves at each reading.
    port.Pin(0).SetValue(5.0L);
    port.Pin(1).SetValue(5.0L);
    EXPECT_GT(port.Pin(1).Stamp, port.Pin(0).Stamp) << "outside a transfer every value reads the clock";
}

TEST(Pin, AssignCopiesTheSettingsButNotTheValueOrItsPlace)
{
    // The fields are given values that differ from those of a new pin, so a setting that is left
    // out of the copy shows up in b.
    TPin a;
    a.Description = QStringLiteral("Kanal 1");
    a.ShortName = QStringLiteral("$K1");
    a.Min = -1;
    a.Max = 1;
    a.Scalable = true;
    a.RawMin = 10;
    a.RawMax = 20;
    a.Gain = 3;
    a.Offset = 4;
    a.IsOutput = true;
    a.Spare1 = 1;
    a.Spare2 = 2;
    a.Spare3 = 3;
    a.Config[10] = 77;
    a.Value = 9;
    a.StringValue = QStringLiteral("x");
    a.Stamp = 5;
    a.PortIndex = 2;
    a.PinIndex = 3;
    // A new pin has version 1; the 0 here makes visible that Assign leaves the target's own
    // version alone.
    a.Version = 0;
    TPin b;
    b.Assign(a);
    EXPECT_EQ(b.Description, a.Description);
    EXPECT_EQ(b.ShortName, a.ShortName);
    EXPECT_EQ(b.Min, a.Min);
    EXPECT_EQ(b.Max, a.Max);
    EXPECT_TRUE(b.Scalable);
    EXPECT_EQ(b.RawMin, 10);
    EXPECT_EQ(b.RawMax, 20);
    EXPECT_EQ(b.Gain, 3.0L);
    EXPECT_EQ(b.Offset, 4.0L);
    EXPECT_TRUE(b.IsOutput);
    EXPECT_EQ(b.Spare1 + b.Spare2 + b.Spare3, 6);
    EXPECT_EQ(b.Config, a.Config);
    // From here on b must still look like a new pin: value, text, stamp and place belong to the
    // pin itself and not to its settings.
    EXPECT_EQ(b.Value, 0.0L);
    EXPECT_TRUE(b.StringValue.isEmpty());
    EXPECT_EQ(b.Stamp, 0);
    EXPECT_EQ(b.PortIndex, 0);
    EXPECT_EQ(b.PinIndex, 0);
    EXPECT_EQ(b.Version, 1);
}

TEST(Port, BitsSetEveryPinWithOneStampAndReadTheFirstPins)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TAInPort port;
    // Twenty pins are more than 16 bits can address, so the last four test what happens to pins
    // without a bit.
    for (int i = 0; i < 20; ++i)
        port.AddPin(QString(), QString(), 0, 5, false);
    clock.advanceMicroseconds(7);
    port.SetBits16(0xFFFF);
    for (int i = 0; i < 20; ++i) {
        // Pins 16 to 19 have no bit in the word and are set to 0, and they get the stamp as well.
        EXPECT_EQ(port.Pin(i).Value, i < 16 ? 5.0L : 0.0L) << i;
        EXPECT_EQ(port.Pin(i).Stamp, 7) << i;
    }
    EXPECT_EQ(port.GetBits16(), 0xFFFF);
    EXPECT_EQ(port.GetBits32(), 0xFFFFu);
    // Bits 0, 2, 17 and 19 are set; 19 is the last pin of the port, so the whole word can be read
    // back.
    port.SetBits32(0x000A0005u);
    EXPECT_EQ(port.GetBits32(), 0x000A0005u);
    // The 16-bit reading stops at pin 15, so bits 17 and 19 drop out and 5 remains.
    EXPECT_EQ(port.GetBits16(), 0x0005);
    // Above 2.5 only is high.
    port.SetPinValue(0, 2.5L);
    port.SetPinValue(1, 2.6L);
    // Pin 0 at exactly 2.5 reads as low and pin 1 at 2.6 as high, which gives binary 10.
    EXPECT_EQ(port.GetBits16() & 3, 2);
}

TEST(Port, IndexesOutsideTheListAnswerNothingOrRaise)
{
    TDInPort port;
    // Index 7 is the last of the eight pins. It is filled so that the checks after the loop can
    // show that the refused writes left it alone.
    port.SetPinValue(7, 5.0L);
    port.SetPinString(7, QStringLiteral("t"));
    // The input getters answer zero or an empty text for an index outside the list, so a caller
    // may probe with them. GetPinValue and the setters raise instead.
    for (const int i : {-1, 8, 100}) {
        EXPECT_EQ(port.GetInputValue(i), 0.0L) << i;
        EXPECT_TRUE(port.GetInputString(i).isEmpty()) << i;
        EXPECT_EQ(port.GetInputTime(i), 0) << i;
        EXPECT_THROW(port.SetPinValue(i, 1.0L), std::out_of_range) << i;
        EXPECT_THROW(port.SetPinString(i, QString()), std::out_of_range) << i;
        EXPECT_THROW(port.GetPinValue(i), std::out_of_range) << i;
    }
    EXPECT_EQ(port.GetInputValue(7), 5.0L);
    EXPECT_EQ(port.GetInputString(7), QStringLiteral("t"));
    // The reset puts the pin that was just read as 5 back to 0.
    port.ResetPins();
    EXPECT_EQ(port.GetInputValue(7), 0.0L);
}

TEST(Port, GenericPortsNameThemselvesInTheLanguageOfTheirMaking)
{
    const struct {
        std::uint8_t language;
        const char* dout;
        const char* din;
        const char* aout;
        const char* ain;
    } cases[] = {
        {0, "Digitalausgänge", "Digitaleingänge", "Analogausgänge", "Analogeingänge"},
        {1, "Digital outputs", "Digital inputs", "Analogue outputs", "Analogue inputs"},
        {2, "Sorties digitales", "Entrées digitales", "Sorties analogiques", "Entrées analogiques"},
    };
    for (const auto& c : cases) {
        // The language must be set before the ports are made, since they pick their name in the
        // constructor.
        ScopedLanguage language(c.language);
        TDOutPort dout;
        TDInPort din;
        TAOutPort aout;
        TAInPort ain;
        EXPECT_EQ(dout.Name, QString::fromUtf8(c.dout));
        EXPECT_EQ(din.Name, QString::fromUtf8(c.din));
        EXPECT_EQ(aout.Name, QString::fromUtf8(c.aout));
        EXPECT_EQ(ain.Name, QString::fromUtf8(c.ain));
        // The analogue ports start without pins and leave them to the user of the class, while the
        // digital ones bring eight.
        EXPECT_EQ(aout.PinCount() + ain.PinCount(), 0);
        EXPECT_FALSE(dout.IsInput);
        EXPECT_TRUE(din.IsInput && ain.IsInput);
    }
    TDOutPort dout;
    TDInPort din;
    // Stops the test here if the pins are missing, since the loop indexes all eight. The input
    // port has no such check of its own.
    ASSERT_EQ(dout.PinCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dout.Pin(i).ShortName, QStringLiteral("DO%1").arg(i));
        EXPECT_EQ(din.Pin(i).ShortName, QStringLiteral("DI%1").arg(i));
        EXPECT_EQ(din.Pin(i).Description, QStringLiteral("Bit %1").arg(i));
        EXPECT_TRUE(dout.Pin(i).IsOutput);
        EXPECT_FALSE(din.Pin(i).IsOutput);
        EXPECT_FALSE(din.Pin(i).Scalable);
        EXPECT_EQ(din.Pin(i).Max, 5.0L);
        EXPECT_EQ(din.Pin(i).RawMax, 255);
    }
}

TEST(Port, InfoLineShowsTheBaseAddressFrom255On)
{
    // The limit is 255: it still shows as 00FF, while 254 and below read as no address. Shown
    // addresses have four hexadecimal digits in capitals.
    const struct {
        std::uint16_t base;
        const char* line;
    } cases[] = {{0x378, "Port: 0378"}, {255, "Port: 00FF"}, {254, "Port: keine"}, {0, "Port: keine"},
                 {0xABCD, "Port: ABCD"}};
    for (const auto& c : cases) {
        TIOPort port;
        port.Name = QStringLiteral("Port");
        port.BaseAddress = c.base;
        // The info lines are made from the name and the address at this call, so both have to be
        // set before it.
        port.setKonfigData();
        EXPECT_EQ(port.InfoLines, QStringList{QString::fromLatin1(c.line)});
    }
}

// ------------------------------------------------------------------ records

TEST(PortRecord, RoundTripsByteForByte)
{
    TAOutPort a;
    a.BaseAddress = 0x378;
    // The reference is used only up to the next AddPin, so the test does not depend on it staying
    // valid while the list grows.
    TPin& p = a.AddPin(QStringLiteral("Kanal 1"), QStringLiteral("$K1"), -10, 10, true);
    p.Gain = 2.5L;
    p.Offset = -1;
    p.RawMax = 4095;
    p.Spare2 = 9;
    // Eleven different numbers reveal a word that is swapped or shifted, and the negative one at
    // the end shows that the sign is kept.
    p.Config = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11};
    p.Value = 3.25L;
    a.AddPin(QStringLiteral("Kanal 2"), QStringLiteral("K2"), 0, 1, false);
    a.SetIsInput(false);
    const QByteArray data = RecordOf(a);

    // This port starts without pins; both pins and their settings come from the record.
    TAOutPort b;
    EXPECT_EQ(ReadRecord(b, data), 0);
    EXPECT_EQ(RecordOf(b), data);
    ASSERT_EQ(b.PinCount(), 2);
    EXPECT_EQ(b.Pin(0).ShortName, QStringLiteral("$K1"));
    EXPECT_EQ(b.Pin(0).Config[10], -11);
    EXPECT_EQ(b.Pin(0).Gain, 2.5L);
    // The record carries the current value too, unlike Assign, which leaves it behind.
    EXPECT_EQ(b.Pin(0).Value, 3.25L);
    EXPECT_EQ(b.BaseAddress, 0x378);
    // The version comes from the "^1" the writer appends to the name.
    EXPECT_EQ(b.StreamVersion, 1);
}

TEST(PortRecord, ACaretInANameBecomesABlank)
{
    TAOutPort port;
    port.Name = QStringLiteral("A^B^C");
    port.AddPin(QStringLiteral("x^y"), QStringLiteral("P"), 0, 5, false);
    const QByteArray data = RecordOf(port);
    // Only the first caret is replaced: "A^B^C" becomes "A B^C", and the version then follows
    // after a caret of its own.
    EXPECT_EQ(firstString(data), QStringLiteral("A B^C^1"));
    // Writing changes the port itself and not just the bytes, so after a save the name in memory
    // matches the record.
    EXPECT_EQ(port.Name, QStringLiteral("A B^C"));
    EXPECT_EQ(port.Pin(0).Description, QStringLiteral("x y"));
}

TEST(PortRecord, OnlyUserNamedClassesTakeTheStoredName)
{
    // The expected constructor name below is the English one, so the language is fixed before any
    // port is made.
    ScopedLanguage english(1);
    TDInPort stored;
    stored.Name = QStringLiteral("Meine Eingänge");
    TUserNamedPort meter;
    meter.Name = QStringLiteral("Mein Meter");
    const QByteArray inputs = RecordOf(stored);
    const QByteArray meterData = RecordOf(meter);

    TDInPort din;
    EXPECT_EQ(ReadRecord(din, inputs), 0);
    // The record holds "Meine Eingänge", but the port stays with the name its constructor gave it.
    EXPECT_EQ(din.Name, QStringLiteral("Digital inputs"));
    TUserNamedPort dmm;
    EXPECT_EQ(ReadRecord(dmm, meterData), 0);
    EXPECT_EQ(dmm.Name, QStringLiteral("Mein Meter"));
}

TEST(PortRecord, ALibraryEntryOfMatchingPinCountKeepsTheConstructorsNames)
{
    TDInPort stored;
    for (int i = 0; i < 8; ++i) {
        stored.Pin(i).ShortName = QStringLiteral("S%1").arg(i);
        stored.Pin(i).Description = QStringLiteral("Stored %1").arg(i);
        stored.Pin(i).Max = 10;
    }
    // The record with eight pins is taken before the ninth is added, so both records agree in the
    // first eight.
    const QByteArray eight = RecordOf(stored);
    stored.AddPin(QStringLiteral("Stored 8"), QStringLiteral("S8"), 0, 5, false);
    const QByteArray nine = RecordOf(stored);

    const struct {
        const QByteArray* data;
        bool library;
        const char* name0;
    } cases[] = {
        {&eight, true, "DI0"},   // library, same count: the constructor's names
        {&eight, false, "S0"},   // a project: the stored names
        {&nine, true, "S0"},     // library, another count: the stored pins
    };
    // The constructor's names win only when the record comes from a library and its pin count
    // equals the port's own. With nine stored pins against eight, names and pins come from the
    // record.
    for (const auto& c : cases) {
        TDInPort port;
        EXPECT_EQ(ReadRecord(port, *c.data, c.library), 0);
        EXPECT_EQ(port.Pin(0).ShortName, QLatin1String(c.name0)) << c.library;
        EXPECT_EQ(port.Pin(0).Max, 10.0L) << c.library;  // the settings are read in every case
    }
}

// A version-0 record: no "^" in the first strings, 10 values a pin.
QByteArray versionZeroRecord(bool input)
{
    ByteStream s;
    StreamWriter w(s);
    // A name without a caret is what marks the record as version 0, so neither this string nor the
    // pin's description may hold one.
    w.writeString(QStringLiteral("Alt"));
    w.writeInteger(0x300);
    w.writeBoolean(input);
    w.writeInteger(1);
    w.writeString(QStringLiteral("Altes Bit"));
    w.writeString(QStringLiteral("B0"));
    // This and the next integer are the pin's place, port index and pin index, followed by the two
    // limits of the value range.
    w.writeInteger(0);
    w.writeInteger(0);
    w.writeFloat(0);
    w.writeFloat(5);
    w.writeBoolean(false);
    // The stored value; the loading test expects it back as 5.
    w.writeFloat(5);
    w.writeInteger(0);
    // The pin ends with the raw maximum. Gain, offset, output flag, spare fields and configuration
    // words, which PortRecord below writes for version 1, are absent.
    w.writeInteger(255);
    return s.data();
}

TEST(PortRecord, ARecordWithoutVersionTakesDefaultsAndTheDirectionOfItsPort)
{
    for (const bool input : {true, false}) {
        TAInPort port;
        EXPECT_EQ(ReadRecord(port, versionZeroRecord(input)), 0);
        ASSERT_EQ(port.PinCount(), 1);
        const TPin& p = port.Pin(0);
        EXPECT_EQ(port.StreamVersion, 0);
        EXPECT_EQ(p.Description, QStringLiteral("Altes Bit"));
        // A gain of 1 and an offset of 0 are filled in for the fields an old record does not have.
        EXPECT_EQ(p.Gain, 1.0L);
        EXPECT_EQ(p.Offset, 0.0L);
        EXPECT_EQ(p.Config, (std::array<std::int32_t, kPinConfigWords>{}));
        // Version 0 has no output flag for a pin, so the direction comes from the flag of the
        // port: a record written with false gives an output pin, even in a TAInPort.
        EXPECT_EQ(p.IsOutput, !input);
        EXPECT_EQ(p.Value, 5.0L);
        EXPECT_EQ(port.BaseAddress, 0x300);
    }
}

// A port record written field by field, with at most one pin (version 1
// when its description ends in "^1").
QByteArray PortRecord(const QString& name, std::int32_t base, std::int32_t count, const QString& pin,
                      std::int32_t pinIndex = 0, std::int32_t rawMax = 255, std::int32_t spare = 0)
{
    ByteStream s;
    StreamWriter w(s);
    w.writeString(name);
    w.writeInteger(base);
    w.writeBoolean(false);
    // The count is written as given, even when it is negative or larger than the number of pins
    // that follow; the damage tests rely on that.
    w.writeInteger(count);
    // For a count of 5 one pin is written and four are missing, and for -1 the loop does not run
    // at all.
    for (int i = 0; i < std::min(count, 1); ++i) {
        w.writeString(pin);
        w.writeString(QStringLiteral("K"));
        w.writeInteger(0);
        // The place is written as port index 0 and then the pin index, which a caller may make
        // invalid.
        w.writeInteger(pinIndex);
        w.writeFloat(0);
        w.writeFloat(5);
        w.writeBoolean(false);
        w.writeFloat(0);
        w.writeInteger(0);
        w.writeInteger(rawMax);
        // The fields from here on exist since version 1, beginning with gain 1 and offset 0.
        w.writeFloat(1);
        w.writeFloat(0);
        w.writeInteger(0);  // output flag
        for (int k = 0; k < 3; ++k)
            w.writeInteger(spare);
        for (int k = 0; k < kPinConfigWords; ++k)
            w.writeInteger(0);
    }
    return s.data();
}

TEST(PortRecord, DamagedRecordsFailTheLoadCleanly)
{
    TAOutPort good;
    good.AddPin(QStringLiteral("Kanal"), QStringLiteral("K"), 0, 5, true);
    const QByteArray data = RecordOf(good);

    // Every cut inside the record.
    for (qsizetype n = 0; n < data.size(); ++n) {
        // Each cut gets its own port, so no load meets pins from the attempt before.
        TAOutPort port;
        // The lengths run from 0 to one byte short of the whole, so not even the last field may be
        // missing without an error.
        EXPECT_THROW(ReadRecord(port, data.left(n)), StreamError) << n;
    }

    // Garbled fields.
    const QString ok = QStringLiteral("K^1");
    // Each row spoils one field and keeps the others valid, so the error can be put down to that
    // field. Bad numbers and versions give BadValue, bad pin counts BadLength. 70000 and 65536 do
    // not fit into 16 bits, and a caret with nothing after it does not pass as version 0.
    const struct {
        QByteArray data;
        StreamError::Kind kind;
        const char* what;
    } cases[] = {
        {PortRecord(QStringLiteral("P^x"), 0, 1, ok, 0, 255), StreamError::Kind::BadValue, "port version"},
        {PortRecord(QStringLiteral("P^"), 0, 1, ok, 0, 255), StreamError::Kind::BadValue, "empty version"},
        {PortRecord(QStringLiteral("P^1"), 0, 1, QStringLiteral("K^1a"), 0, 255), StreamError::Kind::BadValue,
         "pin version"},
        {PortRecord(QStringLiteral("P^1"), 70000, 1, ok, 0, 255), StreamError::Kind::BadValue, "base address"},
        {PortRecord(QStringLiteral("P^1"), 0, -1, ok, 0, 255), StreamError::Kind::BadLength, "negative count"},
        {PortRecord(QStringLiteral("P^1"), 0, 5, ok, 0, 255), StreamError::Kind::BadLength, "count beyond the data"},
        {PortRecord(QStringLiteral("P^1"), 0, 100000, ok, 0, 255), StreamError::Kind::BadLength, "huge count"},
        {PortRecord(QStringLiteral("P^1"), 0, 1, ok, -1, 255), StreamError::Kind::BadValue, "negative pin index"},
        {PortRecord(QStringLiteral("P^1"), 0, 1, ok, 0, 65536), StreamError::Kind::BadValue, "raw maximum"},
    };
    for (const auto& c : cases) {
        TAOutPort port;
        // Caught by hand instead of with EXPECT_THROW, because the kind of the error is checked as
        // well.
        try {
            ReadRecord(port, c.data);
            ADD_FAILURE() << c.what;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
        }
    }
}

// What is wrong is named in the user's language after the byte where it
// lies, in the words of the message around it.
TEST(PortRecord, DamageIsNamedInTheUsersLanguage)
{
    const QString ok = QStringLiteral("K^1");
    const struct {
        QByteArray data;
        // Indexed by the language number: German, English, French.
        const char* detail[3];
    } cases[] = {
        {PortRecord(QStringLiteral("P^1"), 0, 5, ok), {"Pinanzahl 5", "pin count 5", "nombre de broches 5"}},
        {PortRecord(QStringLiteral("P^1"), 0, 1, ok, 0, 255, -28),
         {"Reservebyte -28", "spare byte -28", "octet de réserve -28"}},
        {PortRecord(QStringLiteral("P^1"), 70000, 1, ok),
         {"Basisadresse 70000", "base address 70000", "adresse de base 70000"}},
        {PortRecord(QStringLiteral("P^x"), 0, 1, ok),
         {"Satzversion \"x\"", "record version \"x\"", "version d´enregistrement \"x\""}},
    };
    const char* const damaged[3] = {"Die Datei ist beschädigt", "The file is damaged", "Le fichier est endommagé"};
    for (const auto& c : cases) {
        for (std::uint8_t l = 0; l < 3; ++l) {
            // Set before the load and kept until the text has been compared, so the reading and
            // the message both work in this language.
            const ScopedLanguage language(l);
            TAOutPort port;
            try {
                ReadRecord(port, c.data);
                ADD_FAILURE() << c.detail[1];
            } catch (const StreamError& e) {
                const QString text = e.message();
                EXPECT_TRUE(text.startsWith(QString::fromUtf8(damaged[l]))) << text.toStdString();
                // The position is searched for with a blank before and a full stop after it, so a
                // part of a longer number does not match.
                EXPECT_TRUE(text.contains(QStringLiteral(" %1.").arg(e.offset()))) << text.toStdString();
                // The detail stands in brackets on a line of its own at the end, so each message
                // must close with exactly these words.
                EXPECT_TRUE(text.endsWith(QStringLiteral("\n(%1)").arg(QString::fromUtf8(c.detail[l]))))
                    << text.toStdString();
            }
        }
    }
}

// -------------------------------------------------------------------- Wait

TEST(PortWait, APositiveWaitKeepsTheCircuitRunningANegativeOneDoesNot)
{
    // A negative wait lasts as long as its amount without the sign, so -5 takes 5000 microseconds,
    // but it makes no idle call. Zero returns with hardly any time gone.
    const struct {
        double ms;
        bool idleCalled;
        std::int64_t atLeastMicros;
    } cases[] = {{10, true, 10'000}, {-1, false, 1'000}, {-5, false, 5'000}, {0, false, 0}};
    for (const auto& c : cases) {
        TSteppingClock clock(100);
        ScopedClock scoped(clock);
        TDOutPort port;
        // Without this the wait would return at once, since an inactive port does not wait.
        port.SimStart();
        int idle = 0;
        bool busyInIdle = false;
        port.OnIdle = [&] {
            ++idle;
            // Taken down inside the idle step, because the flag is cleared again by the time Wait
            // returns.
            busyInIdle = port.Busy;
        };
        port.Wait(c.ms);
        EXPECT_EQ(idle > 0, c.idleCalled) << c.ms;
        EXPECT_GE(clock.Micros(), c.atLeastMicros) << c.ms;
        // The extra millisecond equals ten readings of 100 microseconds, room for the readings at
        // the start and end of the wait.
        EXPECT_LT(clock.Micros(), c.atLeastMicros + 1'000) << c.ms;
        EXPECT_FALSE(port.Busy);
        if (c.idleCalled) {
            // One idle step in every round of the wait: a round reads the
            // counter once.
            EXPECT_GE(idle, int(c.atLeastMicros / 100) - 2) << c.ms;
            EXPECT_TRUE(busyInIdle);
        }
    }
}

TEST(PortWait, StoppingTheRunEndsAWait)
{
    TSteppingClock clock(100);
    ScopedClock scoped(clock);
    TDOutPort port;
    port.SimStart();
    int idle = 0;
    port.OnIdle = [&] {
        // The stop comes from inside the third idle step, while the wait is still running.
        if (++idle == 3)
            port.SimStop();
    };
    port.Wait(60'000);
    // Exactly three: the wait notices the stop before it would call the idle step again.
    EXPECT_EQ(idle, 3);
    // The full minute would move the clock by 60 million microseconds, so staying below 10000
    // shows that the wait was cut short.
    EXPECT_LT(clock.Micros(), 10'000);
    // An inactive port does not wait at all.
    idle = 0;
    port.Wait(60'000);
    EXPECT_EQ(idle, 0);
}

TEST(PortWait, WithoutACounterFrequencyTheTickCountTimesTheWait)
{
    for (const double ms : {3.0, -3.0}) {
        // The second argument makes the counter frequency 0, so the counter cannot be turned into
        // time. Each reading moves the clock by 500 microseconds, so 3 ms take at least six of
        // them.
        TSteppingClock clock(500, 0);
        ScopedClock scoped(clock);
        TDOutPort port;
        port.SimStart();
        int idle = 0;
        port.OnIdle = [&] { ++idle; };
        port.Wait(ms);
        // Both signs wait the full 3 ms, so the amount is taken without its sign on this path too.
        EXPECT_GE(clock.Micros(), 3'000) << ms;
        // Here every round calls the idle step, whatever the sign.
        EXPECT_GT(idle, 0) << ms;
    }
}

} // namespace
