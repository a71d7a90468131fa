// Registers, latches and shift registers: edges, reset, load, the word
// kept across runs.

#include "components/digital/BT_Register_16Bit_transparent.h"
#include "components/digital/BT_Register_2Bit.h"
#include "components/digital/BT_Register_4Bit.h"
#include "components/digital/BT_Register_4Bit_transparent.h"
#include "components/digital/BT_Schieberegister_16Bit.h"
#include "components/digital/BT_Schieberegister_4Bit.h"
#include "components/digital/BT_Schieberegister_4Bit_ladbar.h"
#include "components/digital/BT_Schieberegister_8Bit.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

std::uint32_t shown(const StoredWordComponent& c)
{
    return outputWord(c, 0, c.Bits());
}

void setData(ComponentBench& b, int firstInput, int bits, std::uint32_t value)
{
    for (int k = 0; k < bits; ++k)
        b.SetInputBool(firstInput + k, (value >> k) & 1u);
}

// ---------------------------------------------------------------- registers

using R = RegisterBase::InputPin;

void clock(ComponentBench& b, bool level)
{
    b.SetInputBool(R::CK, level);
    b.Step();
}

TEST(Registers, TakeAtTheRisingEdgeAndShowAtTheFallingEdge)
{
    TBTREG4 reg;
    ComponentBench b(reg);
    b.SetInputBool(R::CK, false);
    b.Start();
    setData(b, R::D0, 4, 6);
    clock(b, true);
    EXPECT_EQ(shown(reg), 0u) << "nothing new at the rising edge";
    EXPECT_EQ(reg.Internal(), 6);
    setData(b, R::D0, 4, 9);  // not seen: taken only at a rising edge
    b.Step();
    clock(b, false);
    EXPECT_EQ(shown(reg), 6u);

    // /RST low shows 0 at once and ignores edges; the internal word stays.
    setData(b, R::D0, 4, 3);
    b.SetInputBool(R::RST, false);
    b.Step();
    EXPECT_EQ(shown(reg), 0u);
    clock(b, true);
    EXPECT_EQ(reg.Internal(), 6);
    // Released while CK is high: the falling edge shows the word of the last
    // rising edge before the reset.
    b.SetInputBool(R::RST, true);
    b.Step();
    clock(b, false);
    EXPECT_EQ(shown(reg), 6u);

    // An open clock reads high for ever: nothing changes.
    TBTREG2 open;
    ComponentBench o(open);
    o.SetInputBool(R::D0, true);
    o.Start();
    o.Step(3);
    EXPECT_EQ(shown(open), 0u);
}

TEST(Registers, ContentsSurviveStopAndStart)
{
    TBTREG4 reg;
    reg.SetNumber(1);
    ComponentBench b(reg);
    b.SetInputBool(R::CK, false);
    b.Start();
    setData(b, R::D0, 4, 5);
    clock(b, true);
    clock(b, false);
    setData(b, R::D0, 4, 9);
    clock(b, true);  // 9 taken, not yet shown
    EXPECT_EQ(shown(reg), 5u);
    b.SaveState();
    b.Stop();
    EXPECT_EQ(b.Ini().readInteger(QStringLiteral("MAIN.4REG1"), QStringLiteral("State"), -1), 5);
    EXPECT_EQ(b.Ini().readInteger(QStringLiteral("MAIN.4REG1"), QStringLiteral("StateInternal"), -1), 9);
    EXPECT_EQ(shown(reg), 0u);

    // Started again it shows 5; the clock was high at the stop, so a low
    // clock in the first step is a falling edge and puts 9 on Q.
    b.Start();
    b.LoadState();
    EXPECT_EQ(shown(reg), 5u);
    setData(b, R::D0, 4, 0);
    clock(b, false);
    EXPECT_EQ(shown(reg), 9u);
}

TEST(Latches, AreTransparentWhileTheClockIsHigh)
{
    TBTREG4_T latch;
    ComponentBench b(latch);
    b.Start();
    for (std::uint32_t v : {3u, 12u, 7u}) {  // open CK: transparent
        setData(b, R::D0, 4, v);
        b.Step();
        EXPECT_EQ(shown(latch), v);
    }
    b.SetInputBool(R::CK, false);
    setData(b, R::D0, 4, 1);
    b.Step();
    EXPECT_EQ(shown(latch), 7u) << "held while CK is low";

    // CK high and /RST low: 0; /RST back high shows the data in that step.
    b.SetInputBool(R::CK, true);
    b.SetInputBool(R::RST, false);
    b.Step();
    EXPECT_EQ(shown(latch), 0u);
    b.SetInputBool(R::RST, true);
    b.Step();
    EXPECT_EQ(shown(latch), 1u);

    // The word comes back after a restart, written on load.
    TBTREG16_T wide;
    wide.SetNumber(2);
    ComponentBench w(wide);
    w.Ini().writeInteger(QStringLiteral("MAIN.16LAT2"), QStringLiteral("State"), 0xBEEF);
    w.SetInputBool(R::CK, false);
    w.Start();
    w.LoadState();
    EXPECT_EQ(shown(wide), 0xBEEFu);
    EXPECT_EQ(w.Ini().readSection(QStringLiteral("MAIN.16LAT2")), QStringList{QStringLiteral("State")});
}

// ---------------------------------------------------------------- shift registers

using S = ShiftRegisterBase::InputPin;

// One falling edge: a step with CK high, then one with CK low.
void shift(ComponentBench& b)
{
    b.SetInputBool(S::CK, true);
    b.Step();
    b.SetInputBool(S::CK, false);
    b.Step();
}

TEST(ShiftRegisters, ShiftOnesInFromEitherSide)
{
    struct Case {
        bool left;
        std::vector<std::uint32_t> words;
    } cases[] = {{true, {1, 3, 7, 15, 15}}, {false, {8, 12, 14, 15, 15}}};
    for (const Case& k : cases) {
        TBTSREG sr;
        ComponentBench b(sr);
        b.SetInputBool(S::CK, false);
        b.SetInputBool(S::LR, k.left);
        b.SetInputBool(S::DL, k.left);
        b.SetInputBool(S::DR, !k.left);
        b.Start();
        for (std::uint32_t want : k.words) {
            shift(b);
            EXPECT_EQ(shown(sr), want) << (k.left ? "towards the top" : "towards Q0");
        }
    }

    // With only CK wired: ones shift towards the highest output.
    TBTSREG open;
    ComponentBench o(open);
    o.SetInputBool(S::CK, false);
    o.Start();
    shift(o);
    shift(o);
    EXPECT_EQ(shown(open), 3u);
}

TEST(ShiftRegisters, TopAndBottomBitsDropOut)
{
    for (bool left : {true, false}) {
        TBTSREG8 sr;
        sr.SetNumber(1);
        ComponentBench b(sr);
        b.Ini().writeInteger(QStringLiteral("MAIN.SR8-1"), QStringLiteral("State"), 0x81);
        b.SetInputBool(S::CK, false);
        b.SetInputBool(S::LR, left);
        b.SetInputBool(S::DL, false);
        b.SetInputBool(S::DR, false);
        b.Start();
        b.LoadState();
        EXPECT_EQ(shown(sr), 0x81u);
        shift(b);
        EXPECT_EQ(shown(sr), left ? 0x02u : 0x40u);
    }
}

TEST(ShiftRegisters, AStoredWordWiderThanTheRegisterIsKeptUntilTheFirstShift)
{
    TBTSREG16 sr;
    sr.SetNumber(1);
    ComponentBench b(sr);
    b.Ini().writeInteger(QStringLiteral("MAIN.SR16-1"), QStringLiteral("State"), 70000);
    b.SetInputBool(S::CK, false);
    b.SetInputBool(S::DL, false);
    b.SetInputBool(S::DR, false);
    b.Start();
    b.LoadState();
    EXPECT_EQ(shown(sr), 70000u & 0xFFFFu);
    b.Step();
    EXPECT_EQ(sr.Word(), 70000);
    shift(b);
    EXPECT_EQ(sr.Word(), 8928);
    EXPECT_EQ(shown(sr), 8928u);

    // Any stored value shifts with a defined result.
    for (int stored : {-1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        b.Ini().writeInteger(QStringLiteral("MAIN.SR16-1"), QStringLiteral("State"), stored);
        b.LoadState();
        b.SetInputBool(S::LR, false);
        shift(b);
        EXPECT_EQ(sr.Word(), std::int32_t((std::uint32_t(stored) >> 1) & 0xFFFFu)) << stored;
        b.SetInputBool(S::LR, true);
    }
}

TEST(ShiftRegisters, SerialDataAreTakenTheStepBeforeTheEdgeTheDirectionAtIt)
{
    TBTSREG sr;
    ComponentBench b(sr);
    b.SetInputBool(S::CK, true);
    b.SetInputBool(S::LR, true);
    b.SetInputBool(S::DL, false);
    b.SetInputBool(S::DR, true);
    b.Start();
    b.Step();
    // In the edge step DL goes high and L/R low: the direction changes, the
    // serial data do not (DR was high before).
    b.SetInputBool(S::CK, false);
    b.SetInputBool(S::DL, true);
    b.SetInputBool(S::DR, false);
    b.SetInputBool(S::LR, false);
    b.Step();
    EXPECT_EQ(shown(sr), 8u);

    // /RST low: 0, and nothing is sampled.
    b.SetInputBool(S::RST, false);
    shift(b);
    EXPECT_EQ(shown(sr), 0u);
}

TEST(ShiftRegisters, LoadFollowsTheDataAndWinsOverReset)
{
    TBTSREGL sr;
    ComponentBench b(sr);
    b.SetInputBool(S::CK, false);
    b.SetInputBool(S::LD, false);
    b.Start();
    for (std::uint32_t v : {5u, 10u}) {
        setData(b, S::D0, 4, v);
        b.Step();
        EXPECT_EQ(shown(sr), v) << "the data in the same step";
    }
    // In a falling-edge step the value of the step before.
    b.SetInputBool(S::CK, true);
    b.Step();
    setData(b, S::D0, 4, 3);
    b.SetInputBool(S::CK, false);
    b.Step();
    EXPECT_EQ(shown(sr), 10u);
    b.Step();
    EXPECT_EQ(shown(sr), 3u);

    // Reset and load both low: the data sampled before the reset began.
    b.SetInputBool(S::RST, false);
    setData(b, S::D0, 4, 12);
    b.Step();
    EXPECT_EQ(shown(sr), 3u);
    // /LD released during the reset: 0.
    b.SetInputBool(S::LD, true);
    b.Step();
    EXPECT_EQ(shown(sr), 0u);
}

// Two 4-bit shift registers on one clock, the top bit of the first into DL
// of the second: every bit moves one place per edge, whichever comes first.
TEST(ShiftRegisters, AChainMovesOnePlacePerEdgeInEitherListOrder)
{
    for (bool firstFirst : {true, false}) {
        TBauteilPin dl;
        TBTSREG a, c;
        a.Input(S::DL).Source = &dl;
        c.Input(S::DL).Source = &a.Output(0);  // Q3 of the first
        ClockedPair pair(a, c, firstFirst, S::CK);
        std::uint32_t expected = 0;
        for (int edges = 0; edges < 12; ++edges) {
            const bool bit = edges % 3 == 0;
            dl.Value = bit ? kHigh : kLow;
            pair.Period();
            expected = ((expected << 1) | (bit ? 1u : 0u)) & 0xFFu;
            ASSERT_EQ(shown(c) * 16 + shown(a), expected) << (firstFirst ? "first first" : "second first");
        }
    }
}

} // namespace
