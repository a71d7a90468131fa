// Multiplexers, demultiplexers, adders, comparators, the BCD and the
// seven-segment decoder, the bus driver and the address decoder.

#include "components/digital/BT_Addierer_2Bit.h"
#include "components/digital/BT_Adressdekoder.h"
#include "components/digital/BT_BCD_Decoder.h"
#include "components/digital/BT_Bustreiber.h"
#include "components/digital/BT_Seg7Decoder.h"
#include "components/digital/BT_Vergleicher_4Bit.h"
#include "components/digital/BT_Vergleicher_8Bit.h"
#include "components/digital/Bt_Addierer_4Bit.h"
#include "components/digital/Bt_dmux2.h"
#include "components/digital/Bt_dmux4.h"
#include "components/digital/Bt_mux4.h"
#include "components/digital/Bt_mux8.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Bit 0 of value goes to firstInput and each higher bit to the next input, so setWord(b, 1, 3, 5)
// drives inputs 1 and 3 high and input 2 low. Inputs outside the span keep their level. Keep bits
// at 32 or less, since a wider shift of value is undefined.
void setWord(ComponentBench& b, int firstInput, int bits, std::uint32_t value)
{
    for (int k = 0; k < bits; ++k)
        b.SetInputBool(firstInput + k, (value >> k) & 1u);
}

// ---------------------------------------------------------------- multiplexers

TEST(Multiplexers, PassTheSelectedInputWhileEnabled)
{
    // Everything open: enabled, D3 selected, Q high.
    TBTMUX4 open;
    ComponentBench o(open);
    o.Start();
    // Between Start and the first Step the outputs hold their start state, Q low and /Q high,
    // although the open inputs already select a high channel. Step does the first evaluation.
    EXPECT_FALSE(o.OutputHigh(1));
    EXPECT_TRUE(o.OutputHigh(0)) << "/Q high at the start";
    o.Step();
    EXPECT_TRUE(o.OutputHigh(1));
    EXPECT_FALSE(o.OutputHigh(0));

    // 8 channels: EN, S0..S2, D0..D7. S0 and S2 high, S1 low pass D5.
    TBTMUX8 mux;
    // EN (input 0) is left open on this bench. An open input reads high, so the multiplexer is
    // enabled until line EN is driven low further down.
    ComponentBench b(mux);
    setWord(b, 1, 3, 5);
    // One data input is high per pass, so a wrong channel and a mix of channels both show up. With
    // d = 5 the word is 32, D5 alone, and Q rises; in the seven other passes /Q is the high one.
    for (int d = 0; d < 8; ++d) {
        setWord(b, 4, 8, 1u << d);
        b.Step();
        EXPECT_EQ(b.OutputHigh(1), d == 5) << "D" << d << " high";
        EXPECT_EQ(b.OutputHigh(0), d != 5);
    }
    // Disabled: Q low, /Q high, whatever the data.
    setWord(b, 4, 8, 0xFF);
    b.SetInputBool(0, false);
    b.Step();
    EXPECT_FALSE(b.OutputHigh(1));
    EXPECT_TRUE(b.OutputHigh(0));
    // EN, three select lines and eight data lines make 12 inputs, which puts D0 at index 4, the
    // first input given to setWord above.
    EXPECT_EQ(mux.InputCount(), 12);
    EXPECT_EQ(mux.Input(4).Name(), QStringLiteral("D0"));
}

TEST(Demultiplexers, RaiseTheSelectedOutputOnlyOnChange)
{
    // Everything open: Q3 (output 0) raised.
    TBTDMUX4 d;
    ComponentBench b(d);
    b.Start();
    // No output is raised by Start, although EN and both select lines read high.
    EXPECT_EQ(outputWord(d, 0, 4), 0u);
    b.Step();
    // The outputs are listed from the highest channel down, and outputWord takes the first one as
    // the top bit. Q3 alone is therefore 8, which lets the tests compare with 1 << channel in
    // spite of the reversed list.
    EXPECT_EQ(outputWord(d, 0, 4), 8u);
    EXPECT_EQ(d.Output(0).Name(), QStringLiteral("Q3"));

    // EN stays open and so high. For s = 2, S1 is high and S0 low, and the expected word is 4: Q2,
    // which sits at output index 1.
    for (std::uint32_t s = 0; s < 4; ++s) {
        setWord(b, 1, 2, s);
        b.Step();
        EXPECT_EQ(outputWord(d, 0, 4), 1u << s);
    }
    // Written only on change.
    d.Output(0).Value = 1.0L;
    // The loop ended with s = 3, so this step finds the same selection and has to leave the value
    // written by hand alone.
    b.Step();
    EXPECT_EQ(d.Output(0).Value, 1.0L);
    // EN low: all low; EN high again raises the selected output in that step.
    b.SetInputBool(0, false);
    b.Step();
    EXPECT_EQ(outputWord(d, 0, 4), 0u);
    // While disabled the selection is -1, which is no channel number. Enabling again is therefore
    // a change back to channel 3 and Q3 is written, though S0 and S1 were not touched in between.
    EXPECT_EQ(d.Selection(), -1);
    b.SetInputBool(0, true);
    b.Step();
    EXPECT_EQ(outputWord(d, 0, 4), 8u);

    // The 2-channel one lists Q1 before Q0 (so Q0 is drawn at the top) and
    // raises Q0 with S0 low.
    TBTDMUX2 two;
    EXPECT_EQ(two.Output(0).Name(), QStringLiteral("Q1"));
    EXPECT_EQ(two.Output(1).Name(), QStringLiteral("Q0"));
    EXPECT_LT(two.Output(1).Y, two.Output(0).Y);
    ComponentBench t(two);
    // S0 has to be driven low here, because an open select line reads high and would pick Q1.
    t.SetInputBool(1, false);
    t.Start();
    t.Step();
    EXPECT_TRUE(t.OutputHigh(1));
    EXPECT_FALSE(t.OutputHigh(0));
}

// ---------------------------------------------------------------- adders and comparators

TEST(Adders, AddWithCarry)
{
    // The cases cover a carry rippling through all four bits (15 + 1 = 16), the largest result (15
    // + 15 + 1 = 31), a sum without carry (5 + 9 = 14), the carry input alone, and a carry input
    // that tips 15 over to 16.
    struct Case {
        std::uint32_t a, b;
        bool carryIn;
        std::uint32_t sum;  // carry out in bit 4
    } cases[] = {{15, 1, false, 16}, {15, 15, true, 31}, {5, 9, false, 14}, {0, 0, true, 1}, {7, 8, true, 16}};
    for (const Case& k : cases) {
        TBTADD4 add;
        ComponentBench b(add);
        // Input order is the first operand at 0 to 3, the second at 4 to 7 and the carry in at 8,
        // each operand with its lowest bit first.
        setWord(b, 0, 4, k.a);
        setWord(b, 4, 4, k.b);
        b.SetInputBool(8, k.carryIn);
        b.Start();
        b.Step();
        // Reading five outputs from index 0 puts C4 in bit 4 above the four sum bits, so carry and
        // sum compare as one number. 7 + 8 + 1 gives 16: C4 high and the sum bits all low.
        EXPECT_EQ(outputWord(add, 0, 5), k.sum) << k.a << " + " << k.b << " + " << k.carryIn;
    }
    // Everything open: 15 + 15 + 1 = 31, every output high.
    TBTADD4 open;
    ComponentBench o(open);
    o.Start();
    EXPECT_EQ(outputWord(open, 0, 5), 0u);
    o.Step();
    EXPECT_EQ(outputWord(open, 0, 5), 31u);
    EXPECT_EQ(open.Output(0).Name(), QStringLiteral("C4"));

    TBTADD2 two;
    EXPECT_EQ(two.Output(0).Name(), QStringLiteral("C2"));
    EXPECT_EQ(two.Output(2).Name(), QStringLiteral("S0"));
    // The carry in follows the two 2-bit operands, hence index 4.
    EXPECT_EQ(two.Input(4).Name(), QStringLiteral("C0"));
}

// Any disconnects the input instead of driving it, for cases whose result must not depend on that
// line.
enum Lvl { Lo, Hi, Any };

TEST(Comparators, MagnitudeAndCascade)
{
    // Outputs "A=B", "A>B", "A<B"; cascade inputs "A<B", "A>B", "A=B".
    struct Case {
        // Unequal words decide alone: 3 against 9 is less with every cascade input high, and 200
        // against 9 is greater with "A<B" driven. For equal words a high "A=B" input wins over the
        // other two; without it "A>B" wins over "A<B", and with all three low the result is equal.
        std::uint32_t a, b;
        // These fields run equal, greater, less, while the pins run less, greater, equal. Keep the
        // two orders apart when adding a case.
        Lvl eqIn, gtIn, ltIn;
        bool eq, gt, lt;
    } cases[] = {
        {3, 9, Hi, Hi, Hi, false, false, true},     {200, 9, Lo, Lo, Hi, false, true, false},
        {7, 7, Hi, Any, Any, true, false, false},   {7, 7, Hi, Hi, Hi, true, false, false},
        {7, 7, Lo, Lo, Lo, true, false, false},     {7, 7, Lo, Lo, Hi, false, false, true},
        {7, 7, Lo, Hi, Lo, false, true, false},     {7, 7, Lo, Hi, Hi, false, true, false},
    };
    for (const Case& k : cases) {
        // A new comparator for each case keeps levels and outputs of the case before out of the
        // result.
        TBTVGL8 cmp;
        ComponentBench b(cmp);
        setWord(b, 0, 8, k.a);
        setWord(b, 8, 8, k.b);
        const auto cascade = [&](int i, Lvl l) {
            if (l == Any)
                b.Disconnect(i);
            else
                b.SetInputBool(i, l == Hi);
        };
        // The cascade inputs follow the two 8-bit words, so they start at 16, in the pin order and
        // not in the field order of Case.
        cascade(16, k.ltIn);
        cascade(17, k.gtIn);
        cascade(18, k.eqIn);
        b.Start();
        b.Step();
        // The text is built by a call because a streamed failure message is evaluated just when
        // its check fails.
        const auto what = [&] { return std::to_string(k.a) + " vs " + std::to_string(k.b); };
        // The ComparatorBase names serve as output indices, here and for the 4-bit stage below.
        EXPECT_EQ(b.OutputHigh(ComparatorBase::Equal), k.eq) << what();
        EXPECT_EQ(b.OutputHigh(ComparatorBase::Greater), k.gt) << what();
        EXPECT_EQ(b.OutputHigh(ComparatorBase::Less), k.lt) << what();
    }

    // Two 4-bit comparators cascaded: the low stage decides at equal high
    // nibbles.
    TBTVGL4 low, high;
    ComponentBench lb(low), hb(high);
    // Together the stages compare 0x53 with 0x58. The low stage sees 3 < 8 and raises Less; the
    // high stage sees 5 = 5 and has to take over the low stage's answer.
    setWord(lb, 0, 4, 0x3);
    setWord(lb, 4, 4, 0x8);
    setWord(hb, 0, 4, 0x5);
    setWord(hb, 4, 4, 0x5);
    // With 4-bit words the cascade inputs start at 8, again less, greater, equal. Each Source
    // points into low, so low has to stay alive while high is calculated.
    high.Input(8).Source = &low.Output(ComparatorBase::Less);
    high.Input(9).Source = &low.Output(ComparatorBase::Greater);
    high.Input(10).Source = &low.Output(ComparatorBase::Equal);
    lb.Start();
    high.SimStart();
    // The low stage has to be stepped before high.Calculate(), which reads the low outputs through
    // Source. In the other order the high stage would work with the values from the start of the
    // run.
    lb.Step();
    high.Calculate();
    EXPECT_TRUE(high.Output(ComparatorBase::Less).Value >= kThreshold) << "0x53 < 0x58";
    EXPECT_FALSE(high.Output(ComparatorBase::Equal).Value >= kThreshold);

    // A new comparator is made after each switch of language, so the prefix is asked for under the
    // language in force: 0 gives VGL, 1 gives CMP.
    ScopedLanguage german(0);
    EXPECT_EQ(TBTVGL4().TypePrefix(), QStringLiteral("VGL"));
    ScopedLanguage english(1);
    EXPECT_EQ(TBTVGL4().TypePrefix(), QStringLiteral("CMP"));
}

// ---------------------------------------------------------------- decoders

TEST(Decoders, BcdRaisesOneOfTenAndNothingBeyondNine)
{
    TBTBCDDekoder bcd;
    ComponentBench b(bcd);
    b.Start();
    EXPECT_EQ(outputWord(bcd, 0, 10), 0x3FFu) << "all high until the first step";
    for (std::uint32_t v = 0; v < 16; ++v) {
        setWord(b, 0, 4, v);
        b.Step();
        // The list runs from D9 down to D0, so digit v is bit v of the word: 9 gives 512, which is
        // output 0. From 10 on all ten outputs are low.
        EXPECT_EQ(outputWord(bcd, 0, 10), v < 10 ? 1u << v : 0u) << v;
    }
    EXPECT_EQ(bcd.Output(0).Name(), QStringLiteral("D9"));
    EXPECT_EQ(bcd.Output(9).Name(), QStringLiteral("D0"));
}

TEST(Decoders, SevenSegmentTable)
{
    // The lit segments of each digit, as letters; 10..15 blank.
    const char* digits[16] = {"abcdef", "bc",  "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc",
                              "abcdefg", "abcdfg", "", "", "", "", "", ""};
    TBTSeg7Decoder seg;
    ComponentBench b(seg);
    b.Start();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(b.OutputHigh(i)) << "all lit until the first step";
    for (std::uint32_t v = 0; v < 16; ++v) {
        setWord(b, 0, 4, v);
        b.Step();
        for (int i = 0; i < 7; ++i) {
            // The segment letter is taken from the pin name, so the table above does not depend on
            // the order of the outputs.
            const char segment = seg.Output(i).Name().at(0).toLatin1();
            // For digit 1 the text is "bc", so the search finds b and c and returns null for the
            // other five letters. The empty texts of 10 to 15 match no letter, which makes those
            // words blank.
            EXPECT_EQ(b.OutputHigh(i), std::strchr(digits[v], segment) != nullptr)
                << "digit " << v << " segment " << segment;
        }
    }
    // Written only when the word changes.
    seg.Output(0).Value = 1.0L;
    // The inputs still hold 15 from the last pass, so the word stays blank and output 0 keeps the
    // value set by hand. Digit 8 then lights all seven segments, and the outputs are written
    // again.
    b.Step();
    EXPECT_EQ(seg.Output(0).Value, 1.0L);
    setWord(b, 0, 4, 8);
    b.Step();
    EXPECT_TRUE(b.OutputHigh(0));
    EXPECT_EQ(seg.Output(0).Name(), QStringLiteral("g"));
    EXPECT_EQ(seg.Output(6).Name(), QStringLiteral("a"));
}

// ---------------------------------------------------------------- bus driver

TEST(BusDriver, DisabledItPutsZeroVoltsOnEveryOutputEvenAnInvertedOne)
{
    TBTBustreiber bus;
    ASSERT_EQ(bus.InputCount(), 9);
    ASSERT_EQ(bus.OutputCount(), 8);
    EXPECT_EQ(bus.Input(8).Name(), QStringLiteral("EN"));
    EXPECT_EQ(bus.Output(0).Name(), QStringLiteral("D7"));
    // The outputs run from D7 down to D0, so index 7 is D0, while the data inputs count upwards
    // from D0 at index 0.
    bus.Output(7).Inverted = true;  // D0
    ComponentBench b(bus);
    setWord(b, 0, 8, 0xA5);
    b.SetInputBool(8, false);
    b.Start();
    // Disabled means 0 V on the pin itself, not a logical low that is then negated; otherwise the
    // inverted D0 would be high here. This holds right after Start as well as after a step.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.Output(i), 0.0L);
    b.Step();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.Output(i), 0.0L) << "output " << i;

    // Enabled: the data, negated on the inverted pin (D0 = 1 gives 0 V).
    b.SetInputBool(8, true);
    b.Step();
    // 0xA5 has bit 0 set; the inverted D0 clears it and the other seven bits pass, which leaves
    // 0xA4.
    EXPECT_EQ(outputWord(bus, 0, 8), 0xA4u);

    // A disabled driver adds nothing to a net another output drives.
    TBauteilPin other;
    // Drive is what a pin puts on the net, Value what the joined net carries. With the bus
    // disabled, D1 (output 6) has to show exactly the level of the other pin.
    other.Drive = kHigh;
    TWiredNet::Join({&bus.Output(6), &other});
    b.SetInputBool(8, false);
    b.Step();
    EXPECT_EQ(bus.Output(6).Value, kHigh);
}

TEST(BusDriver, TheChannelDialogAndDamagedCounts)
{
    ScriptedPresenter presenter;
    TBTBustreiber bus;
    const QString row = QStringLiteral("Kanäle");
    // The callback plays the user while EditProperties has the dialog open. It reads row by
    // reference, as does the one for the cancelled dialog below.
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp* p = d.PropScrollbox.FindRow(row);
        EXPECT_EQ(p->Items, (QStringList{"2", "4", "8", "16"}));
        // Pending is an index into Items, not a channel count: 2 stands for "8" and 3 for "16".
        EXPECT_EQ(p->Pending.toInt(), 2);
        p->Pending = 3;
    };
    EXPECT_EQ(bus.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Bustreiber\rdigital"));  // the window shows a blank
    EXPECT_EQ(presenter.help, 18360);
    EXPECT_EQ(presenter.rows, QStringList{row});
    // Each channel has one data input, and EN follows as the last input, so 16 channels give 17
    // inputs and 16 outputs.
    EXPECT_EQ(bus.InputCount(), 17);
    EXPECT_EQ(bus.OutputCount(), 16);
    EXPECT_EQ(bus.Input(15).Name(), QStringLiteral("D15"));
    EXPECT_EQ(bus.Input(16).Name(), QStringLiteral("EN"));
    EXPECT_EQ(bus.Output(0).Name(), QStringLiteral("D15"));

    // Cancel still applies the bound code: unchanged.
    presenter.result = mrCancel;
    presenter.edit = [&](TDefault_Dlg& d) { d.PropScrollbox.FindRow(row)->Pending = 0; };
    EXPECT_EQ(bus.EditProperties(), mrCancel);
    EXPECT_EQ(bus.Channels(), 16);

    // The channel count comes back from the stored input count; a stored
    // output count that does not fit it is put right.
    bus.SetChannels(1);
    TBTBustreiber loaded;
    EXPECT_EQ(ComponentBench::Read(loaded, ComponentBench::Write(bus), 41), 0);
    EXPECT_EQ(loaded.Channels(), 4);
    EXPECT_EQ(loaded.Input(4).Name(), QStringLiteral("EN"));
    TBTBustreiber damaged;
    // Five inputs are four data lines and EN, so the input count wins and the 16 stored outputs
    // become 4.
    ComponentBench::Read(damaged, withPinCounts(damaged, 5, 16), 41);
    EXPECT_EQ(damaged.InputCount(), 5);
    EXPECT_EQ(damaged.OutputCount(), 4);
    EXPECT_TRUE(damaged.Input(0).Inverted);
    // Seven inputs fit none of the valid counts 3, 5, 9 and 17. The result is 8 channels, not the
    // 4 this object held before the read.
    ComponentBench::Read(damaged, withPinCounts(damaged, 7, 2), 41);
    EXPECT_EQ(damaged.Channels(), 8);
    // No value is checked here: the run has to get through a start and a step with the corrected
    // pins.
    ComponentBench run(damaged);
    run.Start();
    run.Step();
}

// ---------------------------------------------------------------- address decoder

TEST(AddressDecoder, RaisesChipSelectInsideTheRange)
{
    TBTAdressdekoder dec;
    dec.LowAddress = 0x0010;
    dec.HighAddress = 0x001F;
    ComponentBench b(dec);
    b.Start();
    // All 256 addresses are tried, and both limits belong to the range: 15 and 32 leave CS low, 16
    // and 31 raise it.
    for (std::uint32_t address = 0; address < 256; ++address) {
        setWord(b, 0, 8, address);
        b.Step();
        ASSERT_EQ(b.OutputHigh(0), address >= 16 && address <= 31) << address;
    }
    // A reversed range never raises CS.
    dec.LowAddress = 0x20;
    dec.HighAddress = 0x10;
    // 0x18 lies between the two limits, so a decoder that put them in order by itself would raise
    // CS here. The new limits count from the next step, without a new start.
    setWord(b, 0, 8, 0x18);
    b.Step();
    EXPECT_FALSE(b.OutputHigh(0));
    // 16 address inputs reach the top of the range.
    dec.SetAddressWidth(3);
    dec.LowAddress = 0xFFFF;
    dec.HighAddress = 0xFFFF;
    setWord(b, 0, 16, 0xFFFF);
    b.Start();
    b.Step();
    EXPECT_TRUE(b.OutputHigh(0));
    setWord(b, 0, 16, 0xFFFE);
    b.Step();
    EXPECT_FALSE(b.OutputHigh(0));
}

TEST(AddressDecoder, DialogParsesTheRangeAsHex)
{
    RecordingMessages messages;
    ScriptedPresenter presenter;
    TBTAdressdekoder dec;
    dec.SetName(QStringLiteral("IO-Karte"));
    const QString widthRow = QStringLiteral("Eingänge");
    const QString rangeRow = QStringLiteral("Adressbereich [hex]");
    std::vector<QStringList> shown;
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp* range = d.PropScrollbox.FindRow(rangeRow);
        ASSERT_NE(range, nullptr);
        // EditProperties calls this once for each time the dialog opens. The texts found on
        // opening are kept, so shown.size() tells the first round from the second.
        shown.push_back(range->Pending.toStringList());
        // No hex number: refused, typed again.
        range->Pending = shown.size() == 1 ? QStringList{QStringLiteral("1g"), QStringLiteral("1f")}
                                           : QStringList{QStringLiteral("10"), QStringLiteral("1f")};
        d.PropScrollbox.FindRow(widthRow)->Pending = 1;
    };
    EXPECT_EQ(dec.EditProperties(), mrOk);
    // After the refusal the dialog comes back with the rejected text, not with the stored "0000",
    // so the user can correct what was typed.
    EXPECT_EQ(shown, (std::vector<QStringList>{{"0000", "0000"}, {"1g", "1f"}}));
    EXPECT_EQ(messages.texts(), QStringList{RefusalMessage(TextRule::Hex, QStringLiteral("1g"))});
    EXPECT_EQ(presenter.caption, QStringLiteral("IO-Karte"));
    EXPECT_EQ(presenter.help, 18365);
    EXPECT_EQ(presenter.rows, (QStringList{widthRow, rangeRow, QStringLiteral("Optionen"), QStringLiteral("Name"),
                                           QStringLiteral("Zur Laufzeit einstellbar")}));
    // "10" is read as hexadecimal, hence 16. Width index 1 gives 4 inputs.
    EXPECT_EQ(dec.LowAddress, 16u);
    EXPECT_EQ(dec.HighAddress, 0x1Fu);
    EXPECT_EQ(dec.InputCount(), 4);

    // Cancel leaves the range as it was.
    presenter.result = mrCancel;
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp* range = d.PropScrollbox.FindRow(rangeRow);
        // Stored limits are shown with four upper-case digits, whatever was typed: "10" and "1f"
        // come back as "0010" and "001F".
        EXPECT_EQ(range->Pending.toStringList(), (QStringList{"0010", "001F"}));
        range->Pending = QStringList{QStringLiteral("0"), QStringLiteral("0")};
    };
    EXPECT_EQ(dec.EditProperties(), mrCancel);
    EXPECT_EQ(dec.LowAddress, 16u);
    EXPECT_EQ(dec.HighAddress, 0x1Fu);

    // During a run only the range row; the width stays.
    presenter.result = mrOk;
    presenter.edit = [&](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(rangeRow)->Pending = QStringList{QStringLiteral("00A0"), QStringLiteral("00af")};
    };
    SimulationRunning = true;
    EXPECT_EQ(dec.EditProperties(), mrOk);
    // The flag is global and has to be cleared again, or later tests would find a simulation
    // running.
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows, QStringList{rangeRow});
    EXPECT_EQ(dec.InputCount(), 4);
    EXPECT_EQ(dec.LowAddress, 0xA0u);
    EXPECT_EQ(dec.HighAddress, 0xAFu);
}

TEST(AddressDecoder, HintAndRawStream)
{
    ScopedLanguage english(1);
    TBTAdressdekoder dec;
    dec.SetNumber(2);
    dec.HighAddress = 0xFF;
    EXPECT_EQ(dec.GetHint(), QStringLiteral("ADEC 2\rAddress decoder\rh0000 - h00FF"));
    dec.LowAddress = 0xAB12;
    dec.HighAddress = 0xFFFF;
    dec.SetAddressWidth(3);
    dec.Input(3).Inverted = true;

    // The two addresses follow the component part as 4 raw bytes each.
    const QByteArray data = ComponentBench::Write(dec);
    // The low byte comes first: 0xAB12 is stored as 12 ab 00 00, followed by 0xFFFF as ff ff 00
    // 00.
    EXPECT_EQ(data.right(8), QByteArray::fromHex("12ab0000ffff0000"));
    TBTAdressdekoder loaded;
    EXPECT_EQ(ComponentBench::Read(loaded, data, 41), 0);
    EXPECT_EQ(loaded.LowAddress, 0xAB12u);
    EXPECT_EQ(loaded.HighAddress, 0xFFFFu);
    EXPECT_EQ(loaded.InputCount(), 16);
    EXPECT_TRUE(loaded.Input(3).Inverted);
    EXPECT_EQ(ComponentBench::Write(loaded), data);

    // An old file (version 2: no inverted flags, no name) holds them too.
    ByteStream s;
    StreamWriter w(s);
    for (int v : {0, 100, 200, 4, 1})  // data version, X, Y, inputs, outputs
        w.writeInteger(v);
    w.writeBoolean(false);
    // Four inputs reach no further than 0xF, yet 0x300 and 0x3FF have to come back unchanged: the
    // range is not cut to the width.
    w.writeRawInt32(0x300);
    w.writeRawInt32(0x3FF);
    TBTAdressdekoder old;
    EXPECT_EQ(ComponentBench::Read(old, s.data(), 2), 0);
    EXPECT_EQ(old.InputCount(), 4);
    EXPECT_EQ(old.LowAddress, 0x300u);
    EXPECT_EQ(old.HighAddress, 0x3FFu);

    // An address no dialog can store: the data are damaged.
    for (const char* tail : {"00000100ffff0000", "00000000ffffffff"}) {
        QByteArray bad = data;
        bad.replace(bad.size() - 8, 8, QByteArray::fromHex(tail));
        TBTAdressdekoder target;
        try {
            ComponentBench::Read(target, bad, 41);
            ADD_FAILURE() << "no error for " << tail;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), StreamError::Kind::BadValue);
        }
        // With the first tail the high address alone would be valid, so its staying 0 shows that
        // neither is stored unless both pass.
        EXPECT_EQ(target.LowAddress, 0u) << "nothing half read";
        EXPECT_EQ(target.HighAddress, 0u);
    }
    // A stream that ends inside the addresses.
    EXPECT_THROW(ComponentBench::Read(old, data.left(data.size() - 3), 41), StreamError);
}

} // namespace
