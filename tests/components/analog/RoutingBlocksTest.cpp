// Incrementer, delay line, sample and hold, relays, analog multiplexer and
// demultiplexer.

#include "components/analog/BT_AnalogMux.h"
#include "components/analog/BT_Analog_Delay.h"
#include "components/analog/BT_Inkretment.h"
#include "components/analog/BT_Relais.h"
#include "components/analog/BT_Sample_and_Hold.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

// Tests the routing blocks by driving their pins through a ComponentBench: a test sets or opens
// inputs by index, calls Start, runs Step and compares outputs by index. Clocked blocks need a
// high step followed by a low one for one count or shift. State tests save before Stop and load
// after the next Start, because Start clears the held value. Dialog tests script their edits
// through a ScriptedPresenter, and stream tests put a chosen pin count or length into version 41
// data. The name helpers return the pins as lists, so their order is checked along with their
// names.
QStringList inputNames(const TIOBauteil& c)
{
    QStringList names;
    for (int i = 0; i < c.InputCount(); ++i)
        names << c.Input(i).Name();
    return names;
}

QStringList outputNames(const TIOBauteil& c)
{
    QStringList names;
    for (int i = 0; i < c.OutputCount(); ++i)
        names << c.Output(i).Name();
    return names;
}

TEST(Routing, IncrementerCountsOnFallingEdges)
{
    enum { INC, UD, CLK, RST, RES };
    TBT_Inkretment inc;
    ComponentBench bench(inc);
    bench.SetInput(INC, 0.5L);
    bench.SetInput(RES, 10);
    bench.Start();
    struct Step {
        bool clock;
        bool reset;  // "/RST" low
        bool down;   // "U/D" low
        Extended z;
    } steps[] = {
        {true, false, false, 0},    {false, false, false, 0.5L}, {true, false, false, 0.5L},  // rising: nothing
        {false, false, false, 1},   {true, true, false, 10},     {false, true, false, 10},    // reset holds
        {true, false, false, 10},   {false, false, false, 10.5L},                              // counts from RES
        {true, false, true, 10.5L}, {false, false, true, 10},
    };
    int n = 0;
    // Two falling edges bring 0 to 0.5 and then 1. The reset loads 10 without needing an edge, and
    // a falling edge under reset changes nothing. After the release one edge gives 10.5, and the
    // last one, with U/D low, goes back to 10.
    for (const Step& s : steps) {
        bench.SetInputBool(CLK, s.clock);
        bench.SetInputBool(RST, !s.reset);
        // U/D starts open, which counts up. Once driven low it stays low, so the steps that count
        // down have to come last in the table.
        if (s.down)
            bench.SetInputBool(UD, false);
        bench.Step();
        EXPECT_EQ(bench.Output(0), s.z) << "step " << n++;
    }
    // The value survives a stop and a start; a start alone clears it.
    bench.SaveState();  // before the stop, as the run saves them
    bench.Stop();
    bench.Start();
    // The start clears to 0, not to the 10 that is still applied at RES.
    EXPECT_EQ(inc.Value(), 0);
    bench.LoadState();
    EXPECT_EQ(inc.Value(), 10);
    // The clock is still low from the last table step, so there is no edge here and the loaded 10
    // stays.
    bench.Step();
    EXPECT_EQ(bench.Output(0), 10);
}

TEST(Routing, IncrementerStartKeepsTheClockLevel)
{
    // A clock high at the end of a run and low in the first step of the
    // next is a falling edge.
    TBT_Inkretment inc;
    ComponentBench bench(inc);
    bench.SetInput(0, 1);
    bench.SetInputBool(2, true);
    bench.Start();
    bench.Step();
    bench.Stop();
    bench.SetInputBool(2, false);
    // The start has to keep the remembered high level. If it took over the present low level
    // instead, the next step would see no edge and the output would stay 0.
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 1);
}

// Feeds values into a delay line, each with one falling clock edge; the
// output after each edge.
std::vector<Extended> feed(ComponentBench& bench, const std::vector<Extended>& values)
{
    std::vector<Extended> out;
    for (Extended v : values) {
        // The high step first gives every value a falling edge of its own, whatever level the
        // previous call left behind.
        bench.SetInputBool(1, true);
        bench.Step();
        // The value changes between the two steps, so it is the one present at the falling edge.
        bench.SetInput(0, v);
        bench.SetInputBool(1, false);
        bench.Step();
        out.push_back(bench.Output(0));
    }
    return out;
}

TEST(Routing, DelayLineOutputsTheValueOfNEdgesBefore)
{
    TBT_AnalogDelay delay;
    EXPECT_EQ(delay.Length(), 100);
    delay.SetLength(3);
    ComponentBench bench(delay);
    bench.Start();
    // With length 3 the fourth edge is the first to bring out a fed value: edge 4 gives the value
    // of edge 1, edge 5 that of edge 2.
    EXPECT_EQ(feed(bench, {1, 2, 3, 4, 5}), (std::vector<Extended>{0, 0, 0, 1, 2}));

    // Cancel keeps the line and what it holds; OK empties it.
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Verzögerung [x CLK]"))->Pending = 7; };
    EXPECT_EQ(delay.EditProperties(), mrCancel);
    EXPECT_EQ(presenter.rows.front(), QStringLiteral("Verzögerung [x CLK]"));
    EXPECT_EQ(presenter.caption, delay.GetName());
    EXPECT_EQ(delay.Length(), 3);
    // The line still held 3, 4 and 5, so they come out before the new 6.
    EXPECT_EQ(feed(bench, {6, 7, 8, 9}), (std::vector<Extended>{3, 4, 5, 6}));
    presenter.result = mrOk;
    presenter.edit = nullptr;
    // OK without any edit leaves the length at 3 but still empties the line, hence three zeros
    // before the 6.
    delay.EditProperties();
    EXPECT_EQ(feed(bench, {6, 7, 8, 9}), (std::vector<Extended>{0, 0, 0, 6}));
    presenter.result = mrOk;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Verzögerung [x CLK]"));
        // A fatal assertion inside a lambda only leaves the lambda; the test itself goes on after
        // it.
        ASSERT_NE(row, nullptr);
        row->Pending = 1;
    };
    delay.EditProperties();
    EXPECT_EQ(delay.Length(), 1);
    EXPECT_EQ(feed(bench, {10, 11}), (std::vector<Extended>{0, 10}));

    // A start empties it too.
    bench.Stop();
    bench.Start();
    // Without the emptying, the 11 fed last would come out here.
    EXPECT_EQ(feed(bench, {12}), (std::vector<Extended>{0}));
}

TEST(Routing, DelayLengthFromAFileIsClamped)
{
    struct Case {
        int stored, length;
    } cases[] = {{3, 3}, {0, 1}, {-7, 1}, {1000, 1000}, {1001, 1000}, {2147483647, 1000}};
    for (const Case& k : cases) {
        TBT_AnalogDelay delay;
        ByteStream length;
        // The length is the block's own part of the stream and follows the data with the pin
        // counts. Values below 1 are raised to 1, values above 1000 are cut to 1000.
        StreamWriter(length).writeInteger(k.stored);
        EXPECT_EQ(ComponentBench::Read(delay, withPinCounts(delay, 2, 1) + length.data(), 41), 0);
        EXPECT_EQ(delay.Length(), k.length) << k.stored;
    }
    TBT_AnalogDelay a;
    a.SetLength(17);
    TBT_AnalogDelay b;
    EXPECT_EQ(ComponentBench::RoundTrip(a, b, 41), ComponentBench::Write(a));
    EXPECT_EQ(b.Length(), 17);
}

TEST(Routing, SampleAndHold)
{
    TBTSample sh;
    ComponentBench bench(sh);
    bench.Start();
    struct Step {
        Extended e;
        bool hold;  // "/Hld" low; else open
        Extended a;
    } steps[] = {{1, false, 1}, {2.5L, false, 2.5L}, {3, true, 2.5L}, {4, true, 2.5L}, {5, false, 5}};
    // Open follows the input like a high level. Holding starts at 2.5, so the inputs 3 and 4 do
    // not show, and opening the pin lets the 5 through at once.
    for (const Step& s : steps) {
        bench.SetInput(0, s.e);
        if (s.hold)
            bench.SetInputBool(1, false);
        else
            bench.Disconnect(1);
        bench.Step();
        EXPECT_EQ(bench.Output(0), s.a) << double(s.e);
    }
    bench.SetInputBool(1, false);
    bench.SaveState();  // before the stop, as the run saves them
    bench.Stop();
    bench.Start();
    EXPECT_EQ(bench.Output(0), 0);
    bench.LoadState();
    // Loading sets the output itself; no step is needed before it reads 5.
    EXPECT_EQ(bench.Output(0), 5);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 5);
}

TEST(Routing, RelaysSelectByLevel)
{
    struct Case {
        const char* sel;  // "open", "high", "low"
        Extended relay;   // "A" of the two-input relay fed 1, 2
        Extended a1, a0;  // the two-output relay fed 7
    } cases[] = {{"open", 2, 7, 0}, {"high", 2, 7, 0}, {"low", 1, 0, 7}};
    // Each case builds new relays, so in the "open" case the select pin has not been driven
    // before.
    for (const Case& k : cases) {
        TBTRelais relay;
        TBTRelais_2 relay2;
        ComponentBench b1(relay);
        ComponentBench b2(relay2);
        b1.SetInput(0, 1);
        b1.SetInput(1, 2);
        b2.SetInput(0, 7);
        const std::string sel = k.sel;
        // An open select pin acts like a high one: the first relay passes its second input, the
        // other one sends 7 to A1 and 0 to the output not selected.
        if (sel != "open") {
            b1.SetInputBool(2, sel == "high");
            b2.SetInputBool(1, sel == "high");
        }
        b1.Start();
        b2.Start();
        b1.Step();
        b2.Step();
        EXPECT_EQ(b1.Output(0), k.relay) << k.sel;
        EXPECT_EQ(b2.Output(0), k.a1) << k.sel;
        EXPECT_EQ(b2.Output(1), k.a0) << k.sel;
    }
    TBTRelais_2 relay2;
    EXPECT_EQ(outputNames(relay2), (QStringList{QStringLiteral("A1"), QStringLiteral("A0")}));
}

TEST(Routing, MultiplexerLayoutsAndSelection)
{
    TBTAnalogMux mux;
    EXPECT_EQ(mux.Channels(), 8);
    EXPECT_EQ(mux.InputCount(), 12);
    // Channel index 1 means four channels, with EN and the select pins ahead of the signal inputs.
    mux.SetChannelIndex(1);
    EXPECT_EQ(inputNames(mux), (QStringList{"EN", "S0", "S1", "I0", "I1", "I2", "I3"}));
    struct Case {
        const char* what;
        int en, s0, s1;  // -1 open, 0 low, 1 high
        Extended a;
    } cases[] = {
        {"S0 high", -1, 1, 0, 11}, {"disabled", 0, 1, 0, 0}, {"all open", -1, -1, -1, 13}, {"none", 1, 0, 0, 10}};
    // Input Ii carries 10 + i, so the output shows which channel was chosen. S0 high and S1 low
    // give channel 1 and 11; with everything open the block is enabled and both select pins count
    // as high, giving channel 3 and 13.
    for (const Case& k : cases) {
        ComponentBench bench(mux);
        for (int i = 0; i < 4; ++i)
            bench.SetInput(3 + i, 10 + i);
        const int levels[] = {k.en, k.s0, k.s1};
        for (int i = 0; i < 3; ++i)
            if (levels[i] >= 0)
                bench.SetInputBool(i, levels[i] == 1);
        bench.Start();
        bench.Step();
        EXPECT_EQ(bench.Output(0), k.a) << k.what;
    }

    // The dialog: caption the prefix, one row; applied on OK.
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Kanäle"))->Pending = 0; };
    TBTAnalogMux eight;
    const QStringList inputs = inputNames(eight);
    EXPECT_EQ(eight.EditProperties(), mrCancel);
    EXPECT_EQ(eight.Channels(), 8);
    EXPECT_EQ(inputNames(eight), inputs);
    // The scripted edit is still set, so the same choice of entry 0, two channels, is now applied.
    presenter.result = mrOk;
    EXPECT_EQ(eight.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("AMUX"));
    EXPECT_EQ(presenter.rows, QStringList{QStringLiteral("Kanäle")});
    EXPECT_EQ(presenter.help, 18455);
    EXPECT_EQ(inputNames(eight), (QStringList{"EN", "S0", "I0", "I1"}));
    EXPECT_EQ(eight.OutputCount(), 1);
}

TEST(Routing, StoredInputCountGivesTheLayout)
{
    struct Case {
        int inputs;
        int muxChannels, demuxChannels;
    } cases[] = {{3, 8, 2},  {4, 2, 4},   {5, 8, 8},  {6, 8, 16}, {7, 4, 8},
                 {12, 8, 8}, {21, 16, 8}, {0, 8, 8}, {200, 8, 8}};
    // With n select pins a multiplexer has 1 + n + 2^n inputs (4, 7, 12, 21) and a demultiplexer 2
    // + n (3 to 6). A count that fits no layout gives 8 channels, even though the multiplexer was
    // set to 2 before reading. The demultiplexer's stored output count, 3 throughout, has no
    // influence.
    for (const Case& k : cases) {
        TBTAnalogMux mux;
        mux.SetChannelIndex(0);
        EXPECT_EQ(ComponentBench::Read(mux, withPinCounts(mux, k.inputs, 1), 41), 0);
        EXPECT_EQ(mux.Channels(), k.muxChannels) << k.inputs;
        // For 8 channels this is 1 + 3 + 8 = 12.
        EXPECT_EQ(mux.InputCount(), 1 + std::countr_zero(unsigned(k.muxChannels)) + k.muxChannels);
        TBTAnalogDemux demux;
        EXPECT_EQ(ComponentBench::Read(demux, withPinCounts(demux, k.inputs, 3), 41), 0);
        EXPECT_EQ(demux.Channels(), k.demuxChannels) << k.inputs;
        EXPECT_EQ(demux.OutputCount(), k.demuxChannels);
        // Outputs are ordered from the highest channel down, so A0 is the last one.
        EXPECT_EQ(demux.Output(k.demuxChannels - 1).Name(), QStringLiteral("A0"));
    }
}

TEST(Routing, TwoChannelDemultiplexer)
{
    TBTAnalogDemux demux;
    demux.SetChannelIndex(0);
    EXPECT_EQ(inputNames(demux), (QStringList{"EN", "IN", "S0"}));
    EXPECT_EQ(outputNames(demux), (QStringList{"A1", "A0"}));
    ComponentBench bench(demux);
    bench.Start();
    struct Step {
        Extended in;
        int s0;  // -1 open
        Extended a1, a0;
    } steps[] = {{3, 0, 0, 3}, {4, 0, 0, 4}, {4, 1, 4, 0}, {3, 0, 0, 3}, {4, 0, 0, 4}, {4, -1, 4, 0}};
    int n = 0;
    // Switching S0 has to clear the output that loses the signal instead of leaving its last value
    // there. An open S0 selects A1, as a high level does.
    for (const Step& s : steps) {
        bench.SetInput(1, s.in);
        if (s.s0 < 0)
            bench.Disconnect(2);
        else
            bench.SetInputBool(2, s.s0 == 1);
        bench.Step();
        EXPECT_EQ(bench.Output(0), s.a1) << "step " << n;
        EXPECT_EQ(bench.Output(1), s.a0) << "step " << n++;
    }
    // Disabled: all outputs 0.
    bench.SetInputBool(0, false);
    // A1 carried 4 after the last step, so the zero shows that disabling clears it.
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0);
    EXPECT_EQ(bench.Output(1), 0);
}

} // namespace
