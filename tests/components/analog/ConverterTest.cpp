// The A/D and D/A converters: codes, ranges, pins, hint, stream, dialog.

#include "components/analog/BT_ADC.h"
#include "components/analog/BT_DAC.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// A fault flag left raised (FloatGuard would clear them first).
bool flagsRaised()
{
    // Only reads the flags and clears nothing, so a caller has to clear them itself before the
    // step it wants to judge.
    return std::fetestexcept(FloatGuard::kFaults) != 0;
}

// The code an ADC shows on its outputs (output 0 is the highest bit).
int codeOn(const ComponentBench& bench, const TBTADC& adc)
{
    int code = 0;
    // Horner's scheme from the highest bit down: outputs high, low, high give 1, then 2, then 5.
    for (int i = 0; i < adc.OutputCount(); ++i)
        code = code * 2 + (bench.OutputHigh(i) ? 1 : 0);
    return code;
}

TEST(ADC, RoundsHalvesToEvenWithinTheRange)
{
    constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
    struct Case {
        int bits;
        Extended min, max, input;
        int code;
    } cases[] = {
        {8, 0, 5, 2.5L, 128},  // 127.5
        {8, 0, 5, 5, 255},
        {8, 0, 5, 1e30L, 255},
        {8, 0, 5, -1, 0},
        {8, 0, 5, 5.0L / 255, 1},
        {2, 0, 10, 5, 2},  // 1.5
        {16, -1, 1, 1, 65535},
        {4, 10, 0, 3, 15},  // min above max: always the highest code
        {4, 10, 0, 12, 15},
        {8, 3, 3, 7, 0},     // no width: code 0
        {8, 0, 5, kNaN, 0},  // no number: code 0
    };
    for (const Case& k : cases) {
        TBTADC adc;
        adc.SetBits(k.bits);
        adc.Min = k.min;
        adc.Max = k.max;
        ComponentBench bench(adc);
        bench.SetInput(0, k.input);
        bench.Start();
        // Cleared after Start, so the check below sees only what the step raises. The huge input,
        // the range without width and the NaN are the cases that could leave a flag behind.
        std::feclearexcept(FloatGuard::kFaults);
        EXPECT_NO_THROW(bench.Step());
        EXPECT_EQ(codeOn(bench, adc), k.code) << k.bits << " bits, " << double(k.input);
        EXPECT_FALSE(flagsRaised());
    }
}

TEST(DAC, MapsTheWordOntoTheRange)
{
    const std::nullopt_t open = std::nullopt;
    struct Case {
        Extended min, max;
        std::vector<std::optional<bool>> bits;  // D0 first; nullopt: open
        Extended out;
    } cases[] = {
        {0, 5, std::vector<std::optional<bool>>(8, open), 5},
        {0, 5, {true, false, false, false, false, false, false, false}, 5.0L / 255},
        {10, 0, std::vector<std::optional<bool>>(8, false), 10},
        {10, 0, std::vector<std::optional<bool>>(8, true), 0},
        {3, 3, {true, true}, 3},
        {0, 3, {false, true}, 2},
    };
    for (const Case& k : cases) {
        TBTDAC dac;
        dac.SetBits(int(k.bits.size()));
        dac.Min = k.min;
        dac.Max = k.max;
        ComponentBench bench(dac);
        for (int i = 0; i < int(k.bits.size()); ++i) {
            // Asks whether the case has a value, not whether the bit is set: a stored false is
            // driven low, and only nullopt leaves the pin open.
            if (k.bits[size_t(i)])
                bench.SetInputBool(i, *k.bits[size_t(i)]);
            else
                bench.Disconnect(i);
        }
        bench.Start();
        bench.Step();
        // 5/255 has no exact binary form, so the comparison allows for rounding.
        EXPECT_NEAR(double(bench.Output(0)), double(k.out), 1e-15) << k.bits.size() << " bits";
    }
}

TEST(Converters, StepIsTakenAtSimulationStart)
{
    TBTDAC dac;
    ComponentBench bench(dac);
    bench.Start();
    // Changed between Start and Step: the output stays at the old full scale of 5 and reaches 10
    // only after a stop and a new start.
    dac.Max = 10;
    bench.Step();
    EXPECT_EQ(bench.Output(0), 5);
    bench.Stop();
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 10);
}

TEST(Converters, PinsNamesAndHints)
{
    TBTADC adc;
    TBTDAC dac;
    EXPECT_EQ(adc.Input(0).Name(), QStringLiteral("E"));
    EXPECT_EQ(dac.Output(0).Name(), QStringLiteral("A"));
    // The same two objects go from 8 to 12 bits, so the pins must be renamed as well as added. The
    // two converters number their pins in opposite directions: at 12 bits, output 0 of the A/D
    // converter is D11 while input 0 of the D/A converter is D0.
    for (int bits : {8, 12}) {
        adc.SetBits(bits);
        dac.SetBits(bits);
        ASSERT_EQ(adc.OutputCount(), bits);
        ASSERT_EQ(dac.InputCount(), bits);
        EXPECT_EQ(adc.Output(0).Name(), QStringLiteral("D%1").arg(bits - 1));
        EXPECT_EQ(adc.Output(bits - 1).Name(), QStringLiteral("D0"));
        EXPECT_EQ(dac.Input(0).Name(), QStringLiteral("D0"));
        EXPECT_EQ(dac.Input(bits - 1).Name(), QStringLiteral("D%1").arg(bits - 1));
    }
    adc.SetBits(8);
    // Only the end of the hint is compared. The highest code is 2^bits - 1 in four hex digits, so
    // 8 bits show 00FFh.
    EXPECT_TRUE(adc.GetHint().endsWith(QStringLiteral("\r0 ... 5\r0000h ... 00FFh"))) << adc.GetHint().toStdString();
    dac.SetBits(16);
    EXPECT_TRUE(dac.GetHint().endsWith(QStringLiteral("\r0000h ... FFFFh")));

    EXPECT_EQ(adc.TypePrefix(), QStringLiteral("ADC"));
    EXPECT_EQ(dac.HelpContext, 18400);
    // Both converters already exist when the language changes, so their type names must be looked
    // up on each call and not kept from construction.
    ScopedLanguage french(2);
    EXPECT_EQ(adc.GetTypeName(), QStringLiteral("Convertisseur\rA/N"));
    EXPECT_EQ(dac.GetTypeName(), QStringLiteral("Convertisseur\rN/A"));
}

TEST(Converters, StreamHoldsTheRangeAndBringsBitCountsBack)
{
    TBTADC adc;
    adc.SetBits(12);
    // A third needs the full 80-bit precision: a range stored as a double would fail the exact
    // comparison after reading.
    adc.Min = -1.0L / 3;
    adc.Max = 7;
    adc.Output(2).Inverted = true;
    TBTADC adcBack;
    EXPECT_EQ(ComponentBench::Read(adcBack, ComponentBench::Write(adc), 41), 0);
    EXPECT_EQ(adcBack.Bits(), 12);
    EXPECT_EQ(adcBack.Output(0).Name(), QStringLiteral("D11"));
    EXPECT_TRUE(adcBack.Output(2).Inverted);
    EXPECT_EQ(adcBack.Min, -1.0L / 3);
    EXPECT_EQ(adcBack.Max, 7);
    // Two raw 10-byte blocks at the end.
    const QByteArray data = ComponentBench::Write(adc);
    // Min starts 20 bytes before the end, and Max fills the last ten. Only ten bytes are compared
    // because the rest of an Extended in memory is padding.
    EXPECT_EQ(std::memcmp(data.constData() + data.size() - 20, &adc.Min, 10), 0);

    // The range part that follows the pins in each record built below: Min 0, then Max 5.
    ByteStream range;
    StreamWriter w(range);
    w.writeRawExtended(0);
    w.writeRawExtended(5);
    // Pairs of stored and resulting bit count. The A/D converter pulls a count into 2..16, so 1
    // becomes 2 and 40 becomes 16, and it also returns to one input although the record says
    // three.
    for (auto [stored, kept] : {std::pair{1, 2}, {40, 16}, {9, 9}}) {
        TBTADC a;
        EXPECT_EQ(ComponentBench::Read(a, withPinCounts(a, 3, stored) + range.data(), 41), 0);
        EXPECT_EQ(a.Bits(), kept);
        EXPECT_EQ(a.InputCount(), 1);
        EXPECT_EQ(a.Output(0).Name(), QStringLiteral("D%1").arg(kept - 1));
        // The D/A converter's bits are its input count: one outside its
        // range, or other outputs than its one, are damage.
        TBTDAC d;
        // The bit count is valid here, so the three outputs alone must cause the error.
        EXPECT_THROW(ComponentBench::Read(d, withPinCounts(d, kept, 3) + range.data(), 41), StreamError);
        if (stored != kept) {
            EXPECT_THROW(ComponentBench::Read(d, withPinCounts(d, stored, 1) + range.data(), 41), StreamError);
            continue;
        }
        // This object has just refused a record, and a good one must still load into it.
        EXPECT_EQ(ComponentBench::Read(d, withPinCounts(d, stored, 1) + range.data(), 41), 0);
        EXPECT_EQ(d.Bits(), kept);
        EXPECT_EQ(d.OutputCount(), 1);
    }
}

TEST(Converters, DialogTakesTheSettingsOnOkAndCancelKeepsThem)
{
    ScriptedPresenter presenter;
    const QString resolution = QStringLiteral("Auflösung [bit]");
    const QString range = QStringLiteral("Bereich [min/max]");
    for (int result : {mrOk, mrCancel}) {
        TBTADC adc;
        const int bitsBefore = adc.Bits();
        presenter.result = result;
        presenter.edit = [&](TDefault_Dlg& d) {
            TProp* bits = d.PropScrollbox.FindRow(resolution);
            TProp* minMax = d.PropScrollbox.FindRow(range);
            // A failed ASSERT leaves only this lambda, and the test body goes on after it.
            ASSERT_NE(bits, nullptr);
            ASSERT_NE(minMax, nullptr);
            EXPECT_EQ(minMax->Pending.toStringList(), (QStringList{"0", "5"}));
            bits->Change(4);
            // The dialog takes numbers as German text with a decimal comma, so "-2,5" arrives as
            // -2.5.
            minMax->Change(QStringList{"-2,5", "7,5"});
        };
        EXPECT_EQ(adc.EditProperties(), result);
        EXPECT_EQ(presenter.caption, adc.GetName());
        EXPECT_EQ(presenter.rows.mid(0, 2), (QStringList{resolution, range}));
        const bool ok = result == mrOk;
        EXPECT_EQ(adc.Bits(), ok ? 4 : bitsBefore);
        EXPECT_EQ(adc.Min, ok ? -2.5L : 0.0L);
        EXPECT_EQ(adc.Max, ok ? 7.5L : 5.0L);
    }
    // During a run the resolution is fixed.
    presenter.edit = nullptr;
    TBTDAC dac;
    // A global flag that the dialog code looks at, so it is put back right after the call. The
    // presenter still answers mrCancel from the last pass of the loop.
    SimulationRunning = true;
    dac.EditProperties();
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows, QStringList{range});
    EXPECT_EQ(dac.Bits(), 8);
}

} // namespace
