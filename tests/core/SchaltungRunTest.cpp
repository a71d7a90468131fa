// The simulation engine: run preparation (nets across macros, drivers,
// wired outputs, DDE clients), the step and its order, the live display at
// the reduced rate, start and stop, run-time states, and the preparation's
// nets, drivers and wired lists against the classic flood fill.

#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_masse.h"
#include "components/digital/Bt_rsff.h"
#include "core/DdeSeam.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/RunContext.h"
#include "core/RunSettingsWatch.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/core/NetReference.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/FloatFaultCases.h"
#include "tests/support/TestComponents.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <random>

namespace {

// Counts its starts and stops; calls Reenter once from its calculation
// when that is set (as a waiting driver's idle callback would).
class TProbe : public TGrundBT {
    QX_CLASS(TProbe)

public:
    TProbe()
    {
        SetInputCount(1);
        SetOutputCount(1);
        SetTypePrefix(QStringLiteral("PRB"));
    }
    void SimStart() override { ++Starts; }
    void SimStop() override { ++Stops; }
    void Calculate() override
    {
        ++Steps;
        if (Reenter) {
            auto again = std::move(Reenter);
            again();
        }
    }
    int Starts = 0, Stops = 0, Steps = 0;
    std::function<void()> Reenter;
};

// A hardware component: it takes the run's idle step for its driver.
class THostProbe : public TProbe {
    QX_CLASS(THostProbe)

public:
    void PrepareRun(TRunContext& run) override
    {
        Idle = run.IdleStep();
        ++Prepared;
    }
    std::function<void()> Idle;
    int Prepared = 0;
};

// Writes its output from a field in every step; keeps no state.
class TSwitch : public TGrundBT {
    QX_CLASS(TSwitch)

public:
    TSwitch()
    {
        SetInputCount(0);
        SetOutputCount(1);
        SetTypePrefix(QStringLiteral("SW"));
    }
    void Calculate() override { SetOutputBool(0, High); }
    bool High = false;
};

class FakeConversation : public TDdeConversation {
public:
    FakeConversation() { ++Alive; }
    ~FakeConversation() override { --Alive; }
    bool Link(const QString& service, const QString&) override { return service != QLatin1String("NOSERVER"); }
    static inline int Alive = 0;
};

// A DDE client component: it takes the run's conversation for its service
// and topic.
class TDdeClientProbe : public TProbe {
    QX_CLASS(TDdeClientProbe)

public:
    TDdeClientProbe(QString service = {}, QString topic = {}) : Service(std::move(service)), Topic(std::move(topic)) {}
    void PrepareRun(TRunContext& run) override
    {
        const TDdeLink link = LinkDdeConversation(run, Service, Topic);
        Conversation = link.Conversation;
        Linked = link.Linked;
    }
    QString Service, Topic;
    TDdeConversation* Conversation = nullptr;
    bool Linked = false;
};

class Run : public testing::Test {
protected:
    Run() { registerEngineClasses(); }
    ~Run() override
    {
        SimulationRunning = false;
        MeasuredStepRate = 0;
    }
    void start()
    {
        board.PrepareSimulation();
        SimulationRunning = true;
    }

    TPlatine board;
};

// ------------------------------------------------------------ step order

TEST_F(Run, ComponentsEarlierInTheListSeeLastStepsValues)
{
    // An AND gate (inputs open: high) feeding an inverter; the inverter
    // first in the list reads the gate's output of the step before.
    for (const bool inverterFirst : {true, false}) {
        TPlatine b;
        TBTInverter* inv = inverterFirst ? &place<TBTInverter>(b, 600, 100) : nullptr;
        auto& gate = place<TBTAnd>(b, 100, 100);
        if (!inv)
            inv = &place<TBTInverter>(b, 600, 100);
        connect(b, gate.Output(0), inv->Input(0));
        b.PrepareSimulation();
        ASSERT_EQ(inv->Input(0).Source, &gate.Output(0));
        b.SimulationStep();
        EXPECT_EQ(gate.Output(0).Value, kHigh);
        EXPECT_EQ(inv->Output(0).Value, inverterFirst ? kHigh : kLow) << inverterFirst;
        b.SimulationStep();
        EXPECT_EQ(inv->Output(0).Value, kLow);
    }
}

TEST_F(Run, ComponentsInsideAMacroComeAfterTheHoldingBoard)
{
    TProbe* inner = nullptr;
    AddMacro(board, 100, 100, [&](TPlatine& b) { inner = &place<TProbe>(b, 100, 100); });
    auto& after = place<TProbe>(board, 800, 100);
    int order = 0, innerAt = 0, afterAt = 0;
    inner->Reenter = [&] { innerAt = ++order; };
    after.Reenter = [&] { afterAt = ++order; };
    start();
    board.SimulationStep();
    EXPECT_EQ(afterAt, 1);
    EXPECT_EQ(innerAt, 2);
}

TEST_F(Run, AFloatingPointFaultEndsTheStepOnceAfterAllItsCalculations)
{
    TProbe* inner = nullptr;
    AddMacro(board, 100, 100, [&](TPlatine& b) { inner = &place<TProbe>(b, 100, 100); });
    auto& after = place<TProbe>(board, 800, 100);
    start();
    // A flag pending before the step is not the step's fault.
    std::feraiseexcept(FE_DIVBYZERO);
    EXPECT_NO_THROW(board.SimulationStep());
    // A fault before a macro's board steps reaches the root's test; the
    // step runs to its end.
    after.Reenter = [] { std::feraiseexcept(FE_OVERFLOW); };
    try {
        board.SimulationStep();
        ADD_FAILURE() << "no fault";
    } catch (const FloatFault& e) {
        EXPECT_EQ(e.flags(), FE_OVERFLOW);
    }
    EXPECT_EQ(inner->Steps, 2);
    EXPECT_NO_THROW(board.SimulationStep());
}

TEST_F(Run, FaultsOfEitherFloatingPointUnitEndTheStepWithTheirMessage)
{
    auto& probe = place<TProbe>(board, 100, 100);
    start();
    for (const auto& c : float_fault_cases::kCases) {
        probe.Reenter = c.raise;
        try {
            board.SimulationStep();
            ADD_FAILURE() << c.name << ": no fault";
        } catch (const FloatFault& e) {
            EXPECT_EQ(e.flags(), c.flag) << c.name;
            EXPECT_EQ(e.message(), FloatFault(c.flag).message()) << c.name;
        }
        // The fault was the step's: the next one is clean.
        EXPECT_NO_THROW(board.SimulationStep()) << c.name;
    }
}

// -------------------------------------------------------------- drivers

TEST_F(Run, OutputsWiredTogetherFormAWiredOr)
{
    auto& vcc = place<TBTVcc>(board, 100, 100);
    auto& gnd = place<TBTMasse>(board, 100, 400);
    auto& inv = place<TBTInverter>(board, 600, 250);
    connect(board, vcc.Output(0), gnd.Output(0));
    connect(board, gnd.Output(0), inv.Input(0));
    start();
    ASSERT_TRUE(vcc.Output(0).Wired);
    EXPECT_EQ(vcc.Output(0).Wired->Size(), 2);
    EXPECT_EQ(gnd.Output(0).Wired, vcc.Output(0).Wired);
    EXPECT_EQ(inv.Input(0).Source, &vcc.Output(0));  // the first output in list order
    EXPECT_EQ(vcc.Output(0).Value, kHigh);
    EXPECT_EQ(gnd.Output(0).Value, kHigh);
    board.SimulationStep();
    EXPECT_EQ(inv.Output(0).Value, kLow);
}

// Thousands of outputs on one net: one list for the net, which every one
// of them refers to, and a write that every output reads back at once.
TEST_F(Run, AWiredNetOfThousandsOfOutputsHasOneList)
{
    constexpr int kOutputs = 2000;
    std::vector<TBTInverter*> inverters;
    for (int i = 0; i < kOutputs; ++i)
        inverters.push_back(&place<TBTInverter>(board, 100, 100 + 40 * i));
    // From each output down to the next: wires join at their ends.
    for (size_t i = 1; i < inverters.size(); ++i) {
        const TBauteilPin& from = inverters[i - 1]->Output(0);
        const TBauteilPin& to = inverters[i]->Output(0);
        board.AddWire(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
    }
    auto& vcc = place<TBTVcc>(board, 600, 100);
    connect(board, vcc.Output(0), inverters.front()->Output(0));
    start();
    const TWiredNet* net = vcc.Output(0).Wired.get();
    ASSERT_TRUE(net);
    EXPECT_EQ(net->Size(), kOutputs + 1);
    for (TBTInverter* inv : inverters)
        ASSERT_EQ(inv->Output(0).Wired.get(), net);
    // Every inverter drives low, the source high: the net is high.
    board.SimulationStep();
    for (TBTInverter* inv : inverters)
        ASSERT_EQ(inv->Output(0).Value, kHigh);
    // The drives summed: each write leaves the net's exact sum.
    for (int i = 0; i < kOutputs; ++i)
        inverters[size_t(i)]->SetOutputValue(0, 0.5L);
    EXPECT_EQ(Extended(inverters.front()->Output(0).Value), kHigh + kOutputs * 0.5L);
    vcc.SetOutputValue(0, 0.0L);
    EXPECT_EQ(Extended(inverters.back()->Output(0).Value), kOutputs * 0.5L);
}

TEST_F(Run, AWireWithOnlyInputsHasNoDriverAndReadsHigh)
{
    auto& gate = place<TBTAnd>(board, 100, 100);
    auto& inv = place<TBTInverter>(board, 100, 400);
    connect(board, gate.Input(0), inv.Input(0));
    start();
    EXPECT_EQ(gate.Input(0).Source, nullptr);
    EXPECT_EQ(inv.Input(0).Source, nullptr);
    EXPECT_EQ(gate.Input(0).Stub->NetNumber, inv.Input(0).Stub->NetNumber);
    board.SimulationStep();
    EXPECT_EQ(inv.Output(0).Value, kLow);  // its input read high
    board.RefreshWireStates();
    for (TSegment* s : board.RunWires()) {
        if (s->NetNumber != gate.Input(0).Stub->NetNumber)
            continue;
        EXPECT_EQ(s->Driver, nullptr);
        EXPECT_TRUE(s->LastLevel);
    }
}

TEST_F(Run, ASignalEntersMacrosThroughTheirPinsTwoLevelsDeep)
{
    // Main: Vcc -> pin 1 of MCR1. MCR1: pin component 1 -> pin 1 of MCR1
    // inside it. Innermost: pin component 1 -> an inverter.
    TBTInverter* deep = nullptr;
    TMakro* middle = nullptr;
    auto& outer = AddMacro(board, 600, 100, [&](TPlatine& one) {
        auto& p1 = place<TBTPin>(one, 100, 100);
        place<TBTPin>(one, 100, 400);  // pin 2: the macro's output
        middle = &AddMacro(one, 600, 100, [&](TPlatine& two) {
            auto& q1 = place<TBTPin>(two, 100, 100);
            place<TBTPin>(two, 100, 400);
            deep = &place<TBTInverter>(two, 600, 100);
            connect(two, q1.Input(0), deep->Input(0));
        });
        connect(one, p1.Input(0), middle->Input(0));
    });
    auto& gnd = place<TBTMasse>(board, 100, 100);
    connect(board, gnd.Output(0), outer.Input(0));
    ASSERT_EQ(outer.InputCount(), 1);
    ASSERT_EQ(outer.InnerBoard()->BoardName(), QStringLiteral("MAIN_MCR1"));
    ASSERT_EQ(middle->InnerBoard()->BoardName(), QStringLiteral("MAIN_MCR1_MCR1"));
    start();
    EXPECT_EQ(deep->Input(0).Source, &gnd.Output(0));
    EXPECT_EQ(deep->Input(0).Stub->NetNumber, gnd.Output(0).Stub->NetNumber);
    EXPECT_EQ(outer.InputSources[0], &gnd.Output(0));
    EXPECT_EQ(middle->InputSources[0], &gnd.Output(0));
    board.SimulationStep();
    EXPECT_EQ(deep->Output(0).Value, kHigh);
}

TEST_F(Run, AnOutputInsideAMacroDrivesTheOuterNet)
{
    TBTVcc* source = nullptr;
    auto& macro = AddMacro(board, 100, 100, [&](TPlatine& b) {
        place<TBTPin>(b, 100, 100);
        auto& out = place<TBTPin>(b, 600, 100);
        source = &place<TBTVcc>(b, 100, 400);
        connect(b, source->Output(0), out.Input(0));
    });
    auto& inv = place<TBTInverter>(board, 800, 100);
    connect(board, macro.Output(0), inv.Input(0));
    start();
    EXPECT_EQ(inv.Input(0).Source, &source->Output(0));
    EXPECT_EQ(macro.OutputSources[0], &source->Output(0));
    EXPECT_TRUE(macro.PinHigh(false, 0));
    // Deleting the macro leaves no reference to the pins inside it.
    SimulationRunning = false;
    board.SelectAll(false);
    board.SelectObject(&macro, true);
    board.DeleteSelected();
    EXPECT_EQ(inv.Input(0).Source, nullptr);
}

// ------------------------------------------------------- run and display

TEST_F(Run, TheStepCanBeEnteredAgainFromAWaitingDriver)
{
    auto& host = place<THostProbe>(board, 100, 100);
    auto& other = place<TProbe>(board, 100, 400);
    start();
    EXPECT_EQ(host.Prepared, 1);
    ASSERT_TRUE(host.Idle);
    host.Reenter = host.Idle;
    board.StepCounter = 0;
    board.SimulationStep();
    EXPECT_EQ(board.StepCounter, 2u);
    EXPECT_EQ(other.Steps, 2);
    EXPECT_EQ(host.Steps, 2);
}

TEST_F(Run, WiresAreRedrawnAtTheReducedRate)
{
    TestBoardView view;
    board.SetView(&view);
    auto& gate = place<TBTAnd>(board, 100, 100);
    auto& inv = place<TBTInverter>(board, 600, 100);
    connect(board, gate.Output(0), inv.Input(0));
    board.ShowPinLevels(true);
    start();
    struct Case {
        double rate;
        int steps;
        int redraws;
    } cases[] = {{1000, 51, 3}, {1000, 16, 0}, {60, 100, 0}, {61, 5, 5}, {200, 9, 3}};
    for (const Case& c : cases) {
        MeasuredStepRate = c.rate;
        board.StepCounter = 0;
        view.Updates = 0;
        // The step only marks the levels; the display side paints them.
        for (int i = 0; i < c.steps; ++i) {
            board.SimulationStep();
            if (board.LiveDisplayDue())
                board.PaintLiveDisplay();
        }
        EXPECT_EQ(view.Updates, c.redraws) << c.rate << " " << c.steps;
    }
    // Steps alone never paint.
    MeasuredStepRate = 1000;
    view.Updates = 0;
    for (int i = 0; i < 51; ++i)
        board.SimulationStep();
    EXPECT_EQ(view.Updates, 0);
    EXPECT_TRUE(board.LiveDisplayDue());
    board.PaintLiveDisplay();
    EXPECT_EQ(view.Updates, 1);
    EXPECT_FALSE(board.LiveDisplayDue());
    // The 50 ms pass redraws whatever the rate.
    view.Updates = 0;
    board.ClockTickAll();
    EXPECT_EQ(view.Updates, 1);
    // The gate's output went high: its wires are drawn high.
    for (TSegment* s : board.RunWires()) {
        if (s->NetNumber == gate.Output(0).Stub->NetNumber) {
            EXPECT_TRUE(s->LastLevel && s->ShowPinLevels);
        }
    }
    board.SetView(nullptr);
}

TEST_F(Run, StopReachesEveryComponentAndClosesEveryConversation)
{
    SetDdeConversationFactory([] { return std::make_unique<FakeConversation>(); });
    auto& a = place<TDdeClientProbe>(board, 100, 100, QStringLiteral("EXCEL"), QStringLiteral("Sheet1"));
    TProbe* deep = nullptr;
    TDdeClientProbe* b = nullptr;
    TDdeClientProbe* c = nullptr;
    AddMacro(board, 600, 100, [&](TPlatine& one) {
        b = &place<TDdeClientProbe>(one, 100, 100, QStringLiteral("EXCEL"), QStringLiteral("Sheet1"));
        AddMacro(one, 600, 100, [&](TPlatine& two) {
            deep = &place<TProbe>(two, 100, 100);
            c = &place<TDdeClientProbe>(two, 100, 400, QStringLiteral("NOSERVER"), QStringLiteral("x"));
        });
    });
    start();
    ASSERT_NE(board.RunContext(), nullptr);
    EXPECT_EQ(board.RunContext()->ResourceCount(), 2);
    EXPECT_EQ(FakeConversation::Alive, 2);
    EXPECT_EQ(a.Conversation, b->Conversation);
    EXPECT_TRUE(a.Linked);
    EXPECT_NE(c->Conversation, nullptr);
    EXPECT_FALSE(c->Linked);
    EXPECT_EQ(deep->Starts, 1);
    board.StopAll();
    SimulationRunning = false;
    for (TProbe* p : {static_cast<TProbe*>(&a), static_cast<TProbe*>(b), static_cast<TProbe*>(c), deep})
        EXPECT_EQ(p->Stops, 1);
    EXPECT_EQ(board.RunContext(), nullptr);
    EXPECT_EQ(FakeConversation::Alive, 0);
    SetDdeConversationFactory({});
}

TEST_F(Run, OnlyAComponentWhoseSettingsChangedSetsUpAgainWithTheRunsResourcesKept)
{
    // Configuring during a run: a component whose stored settings the
    // window changed stops and starts again, on a macro's board too; the
    // others go on untouched, and the conversation they share stays linked.
    SetDdeConversationFactory([] { return std::make_unique<FakeConversation>(); });
    auto& a = place<TDdeClientProbe>(board, 100, 100, QStringLiteral("EXCEL"), QStringLiteral("Sheet1"));
    TDdeClientProbe* b = nullptr;
    AddMacro(board, 600, 100, [&](TPlatine& one) {
        b = &place<TDdeClientProbe>(one, 100, 100, QStringLiteral("EXCEL"), QStringLiteral("Sheet1"));
    });
    start();
    TRunContext* const context = board.RunContext();
    ASSERT_NE(context, nullptr);
    TDdeConversation* const shared = a.Conversation;
    ASSERT_EQ(b->Conversation, shared);

    // Nothing changed: nothing is touched.
    EXPECT_TRUE(TRunSettingsWatch(board).RestartChanged().empty());
    TRunSettingsWatch watch(board);
    b->SetName(QStringLiteral("Tabelle"));
    EXPECT_EQ(watch.RestartChanged(), std::vector<TIOBauteil*>{b});
    EXPECT_EQ(b->Stops, 1);
    EXPECT_EQ(b->Starts, 2);
    EXPECT_EQ(a.Stops, 0);
    EXPECT_EQ(a.Starts, 1);
    EXPECT_EQ(board.RunContext(), context);
    EXPECT_EQ(FakeConversation::Alive, 1);
    board.SimulationStep();
    EXPECT_EQ(FakeConversation::Alive, 1);
    EXPECT_EQ(board.RunContext(), context);

    // The end of the run frees it; a watch of the run that ended sets up
    // nothing.
    TRunSettingsWatch late(board);
    a.SetName(QStringLiteral("Blatt"));
    board.StopAll();
    SimulationRunning = false;
    EXPECT_TRUE(late.RestartChanged().empty());
    EXPECT_EQ(a.Starts, 1);
    EXPECT_EQ(FakeConversation::Alive, 0);
    EXPECT_EQ(board.RunContext(), nullptr);
    SetDdeConversationFactory({});
}

TEST_F(Run, StatesAreKeptPerBoardAndRestoredAtTheNextStart)
{
    // An RS flip-flop inside a macro, set through S by a switch.
    TBTRSFF* ff = nullptr;
    TSwitch* set = nullptr;
    AddMacro(board, 600, 100, [&](TPlatine& one) {
        place<TBTRSFF>(one, 100, 600);
        ff = &place<TBTRSFF>(one, 100, 100);
        set = &place<TSwitch>(one, 100, 1000);
        auto& gnd = place<TBTMasse>(one, 100, 1300);
        connect(one, set->Output(0), ff->Input(0));
        connect(one, gnd.Output(0), ff->Input(1));
    });
    set->High = true;
    start();
    board.SimulationStep();  // the switch comes after the flip-flop
    board.SimulationStep();
    ASSERT_EQ(ff->Output(1).Value, kHigh);
    // The stop saves the states, then stops every component.
    SimulationRunning = false;
    IniFile ini;
    board.SaveStates(ini);
    board.StopAll();
    const QString section = QStringLiteral("MAIN_MCR1.") + ff->TypePrefix() + QStringLiteral("2");
    ASSERT_EQ(ff->StateSection(QStringLiteral("MAIN_MCR1")), section);
    EXPECT_TRUE(ini.sectionExists(section)) << ini.readSections().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ini.readBool(section, QStringLiteral("Q"), false));

    // Next run, S stays low: the start resets the flip-flop, the saved
    // state sets it again, and it holds.
    set->High = false;
    for (const bool restore : {true, false}) {
        start();
        if (restore)
            board.LoadStates(ini);
        board.SimulationStep();
        EXPECT_EQ(ff->Output(1).Value, restore ? kHigh : kLow) << restore;
        board.StopAll();
        SimulationRunning = false;
    }
}

TEST_F(Run, PreparationReleasesWhatEditingRetired)
{
    auto& gate = place<TBTAnd>(board, 100, 100);
    auto& inv = place<TBTInverter>(board, 600, 100);
    connect(board, gate.Output(0), inv.Input(0));
    start();
    // During the run: a count change retires the old pins, a deleted
    // component stays calculable until the next preparation.
    gate.SetInputCount(3);
    EXPECT_TRUE(gate.HasRetiredPins());
    board.SelectObject(&inv, true);
    board.DeleteSelected();
    EXPECT_EQ(board.IndexOf(&inv), -1);
    EXPECT_EQ(board.RunComponents().size(), 2u);
    board.SimulationStep();
    board.StopAll();
    SimulationRunning = false;
    start();
    EXPECT_FALSE(gate.HasRetiredPins());
    EXPECT_EQ(board.RunComponents().size(), 1u);
}

TEST_F(Run, ALongChainPreparesWithoutDeepRecursion)
{
    // 5,000 segments end to end and a gate at each end; prepared on a thread
    // with a stack of 256 KB, which a flood fill recursing along the chain
    // would overflow.
    auto& gnd = place<TBTMasse>(board, 100, 100);
    QPoint at(gnd.Output(0).X, gnd.Output(0).Y);
    for (int i = 0; i < 5000; ++i) {
        const QPoint next = at + QPoint(i % 2 ? 0 : 20, i % 2 ? 20 : 0);
        board.AddWire(at, next);
        at = next;
    }
    auto& inv = place<TBTInverter>(board, 100, 1000);
    board.AddWire(at, QPoint(inv.Input(0).X, inv.Input(0).Y));
    // The flag is atomic: QThread::wait() joins through Qt's own lock, which
    // ThreadSanitizer cannot see, so the flag's release and acquire carry
    // what the thread did over to this one.
    std::atomic<bool> prepared {false};
    QThread* thread = QThread::create([&] {
        board.PrepareSimulation();
        prepared.store(true, std::memory_order_release);
    });
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
    delete thread;
    ASSERT_TRUE(prepared.load(std::memory_order_acquire));
    EXPECT_EQ(inv.Input(0).Source, &gnd.Output(0));
    EXPECT_EQ(board.NetCount(), 2);  // the chain, and the inverter's output
}

// --------------------------------------------- against the classic flood

// A random circuit: components whose pins share points, random wires on a
// small grid (so that ends meet often), macros two levels deep whose pin
// components are wired to their contents or not at all.
void fillRandomly(TPlatine& board, std::mt19937& rng, int depth)
{
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    auto gridPoint = [&] { return QPoint(20 * pick(16), 20 * pick(16)); };
    std::vector<QPoint> pinPoints;
    auto remember = [&pinPoints](const TIOBauteil& c) {
        for (const TBauteilPin& p : c.Inputs())
            pinPoints.emplace_back(p.X, p.Y);
        for (const TBauteilPin& p : c.Outputs())
            pinPoints.emplace_back(p.X, p.Y);
    };
    auto somePoint = [&] { return !pinPoints.empty() && pick(3) ? pinPoints[size_t(pick(int(pinPoints.size())))] : gridPoint(); };
    if (board.OwningMacro) {
        for (int i = pick(5); i > 0; --i)
            remember(place<TBTPin>(board, 20 * pick(12), 20 * pick(12)));
    }
    const int components = 2 + pick(8);
    for (int i = 0; i < components; ++i) {
        const int x = 20 * pick(12), y = 20 * pick(12);
        switch (pick(depth < 2 ? 5 : 4)) {
        case 0: remember(place<TTestAnd>(board, x, y, 1 + pick(3))); break;
        case 1: remember(place<TTestInverter>(board, x, y)); break;
        case 2: remember(place<TTestConst>(board, x, y)); break;
        case 3: remember(place<TBTVcc>(board, x, y)); break;
        default: {
            TMakro& m = AddMacro(board, x, y, [&](TPlatine& inner) { fillRandomly(inner, rng, depth + 1); });
            remember(m);
            break;
        }
        }
    }
    for (int i = 8 + pick(20); i > 0; --i) {
        const QPoint a = somePoint();
        const QPoint b = pick(2) ? QPoint(a.x(), somePoint().y()) : QPoint(somePoint().x(), a.y());
        board.AddWire(a, b);
    }
}

TEST_F(Run, NetsDriversAndWiredListsMatchTheFloodFill)
{
    int nets = 0, crossings = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        TPlatine b;
        std::mt19937 rng(seed);
        fillRandomly(b, rng, 0);
        const PreparedNets expected = ReferencePreparation(b);
        b.PrepareSimulation();
        const PreparedNets actual = PreparedState(b);
        ASSERT_EQ(actual.Nets, expected.Nets) << "seed " << seed;
        ASSERT_EQ(actual.Sources, expected.Sources) << "seed " << seed;
        ASSERT_EQ(actual.WireDrivers, expected.WireDrivers) << "seed " << seed;
        ASSERT_EQ(actual.Wired, expected.Wired) << "seed " << seed;
        ASSERT_EQ(actual.MacroSources, expected.MacroSources) << "seed " << seed;
        nets += b.NetCount();
        for (const auto& [macro, sources] : actual.MacroSources)
            crossings += int(std::count_if(sources.begin(), sources.end(), [](auto* p) { return p != nullptr; }));
    }
    // The circuits were not trivial: many nets, and drivers seen through
    // macro pins.
    EXPECT_GT(nets, 1000);
    EXPECT_GT(crossings, 20);
}

} // namespace
