// The run plan against the plain list walk: random circuits of gates,
// flip-flops, counters, jumps, macros and wired outputs, built twice from
// one seed; one copy is stepped by the plan (TPlatine::SimulationStep), the
// other by the reference below, and every output must carry the same value
// after every step, also across edits made during the run.

#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_dffz.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_masse.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"
#include "components/digital/Bt_rsff.h"
#include "core/BT_Jump.h"
#include "core/Globals.h"
#include "tests/core/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A pseudo-random level in every step, the same sequence for the same
// place on the board.
class TNoise : public TGrundBT {
    QX_CLASS(TNoise)

public:
    TNoise()
    {
        SetInputCount(0);
        SetOutputCount(1);
        SetTypePrefix(QStringLiteral("NZ"));
    }
    void SimStart() override { m_state = std::uint32_t(X) * 7919u + std::uint32_t(Y); }
    void Calculate() override
    {
        m_state = m_state * 1664525u + 1013904223u;
        SetOutputBool(0, (m_state >> 27) & 1u);
    }

private:
    std::uint32_t m_state = 0;
};

// The step as the boards' run lists give it, written plainly: every
// component of the board in list order, then each macro's inner board.
void referenceStep(const TPlatine& board)
{
    for (TIOBauteil* c : board.RunComponents())
        c->Calculate();
    for (TIOBauteil* c : board.RunComponents())
        if (TPlatine* inner = c->InnerBoard(); inner && inner != &board)
            referenceStep(*inner);
}

const char* const kJumpNames[] = {"A", "B"};

// A random circuit on the board: components on a small grid, their pins
// wired at random (fan-out, wired outputs and nets through macro pins
// follow), inputs inverted at random, macros two levels deep.
void build(TPlatine& board, std::mt19937& rng, int depth)
{
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    std::vector<const TBauteilPin*> pins;
    auto add = [&](TIOBauteil& c) {
        for (TBauteilPin& p : c.Inputs()) {
            p.Inverted = pick(5) == 0;
            pins.push_back(&p);
        }
        for (const TBauteilPin& p : c.Outputs())
            pins.push_back(&p);
    };
    auto at = [&] {
        const int x = 20 * pick(40);
        return std::pair(x, 20 * pick(40));
    };
    if (board.OwningMacro)
        for (int i = 1 + pick(4); i > 0; --i) {
            const auto [x, y] = at();
            add(place<TBTPin>(board, x, y));
        }
    for (int i = 6 + pick(10); i > 0; --i) {
        const auto [x, y] = at();
        TIOBauteil* c = nullptr;
        switch (pick(depth < 2 ? 15 : 14)) {
        case 0: c = &place<TBTAnd>(board, x, y); break;
        case 1: c = &place<TBTOr>(board, x, y); break;
        case 2: c = &place<TBTNand>(board, x, y); break;
        case 3: c = &place<TBTNor>(board, x, y); break;
        case 4: c = &place<TBTExor>(board, x, y); break;
        case 5: c = &place<TBTInverter>(board, x, y); break;
        case 6: c = &place<TBTRSFF>(board, x, y); break;
        case 7: c = &place<TBTJKFF>(board, x, y); break;
        case 8: c = &place<TBTDFFZ>(board, x, y); break;
        case 9: c = &place<TBTCNT4>(board, x, y); break;
        case 10: c = &place<TNoise>(board, x, y); break;
        case 11: c = pick(2) ? static_cast<TIOBauteil*>(&place<TBTVcc>(board, x, y)) : &place<TBTMasse>(board, x, y); break;
        case 12: c = &place<TBTJump>(board, x, y); break;
        case 13: c = &place<TBTJumpTarget>(board, x, y); break;
        default: c = &AddMacro(board, x, y, [&](TPlatine& inner) { build(inner, rng, depth + 1); }); break;
        }
        if (dynamic_cast<GateBase*>(c))
            c->SetInputCount(2 + pick(3));
        if (dynamic_cast<TJumpBase*>(c))
            c->SetName(QLatin1String(kJumpNames[pick(2)]));
        add(*c);
    }
    // SetInputCount recreated pins: take them afresh.
    pins.clear();
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
            for (const TBauteilPin& p : c->Inputs())
                pins.push_back(&p);
            for (const TBauteilPin& p : c->Outputs())
                pins.push_back(&p);
        }
    for (int i = int(pins.size()) * 2 / 3; i > 0; --i)
        connect(board, *pins[size_t(pick(int(pins.size())))], *pins[size_t(pick(int(pins.size())))]);
}

// Every component of the circuit, board by board in list order, retired
// ones not included.
void components(const TPlatine& board, std::vector<TIOBauteil*>& out)
{
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
            out.push_back(c);
            if (TPlatine* inner = c->InnerBoard(); inner && inner != &board)
                components(*inner, out);
        }
}

// Every fifth output or so inverted, the same ones for the same seed.
void invertSomeOutputs(const TPlatine& board, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<TIOBauteil*> all;
    components(board, all);
    for (TIOBauteil* c : all)
        for (TBauteilPin& p : c->Outputs())
            p.Inverted = rng() % 5 == 0;
}

bool sameValue(const TBauteilPin& a, const TBauteilPin& b)
{
    // 80 bits of the extended value (the padding may differ).
    const Extended x = a.Value, y = b.Value;
    return std::memcmp(&x, &y, 10) == 0 && a.StringValue == b.StringValue;
}

// An edit during the run, the same on both copies: the n-th gate gets
// another input count, then the n-th component and its wires go.
void editDuringRun(TPlatine& board, int n)
{
    std::vector<TIOBauteil*> all;
    components(board, all);
    if (all.empty())
        return;
    for (TIOBauteil* c : all)
        if (auto* gate = dynamic_cast<GateBase*>(c); gate && n-- <= 0) {
            gate->SetInputCount(gate->InputCount() == 2 ? 3 : 2);
            break;
        }
    TIOBauteil* doomed = all[size_t(n < 0 ? 0 : n) % all.size()];
    auto* holder = dynamic_cast<TPlatine*>(doomed->Owner);
    ASSERT_NE(holder, nullptr);
    holder->SelectAll(false);
    holder->SelectObject(doomed, true);
    holder->DeleteSelected();
}

class RunPlan : public testing::Test {
protected:
    RunPlan() { registerEngineClasses(); }
    ~RunPlan() override { SimulationRunning = false; }
};

TEST_F(RunPlan, StepsLikeTheListWalkAtEveryStep)
{
    constexpr int kSteps = 3000;
    int kernels = 0, wired = 0, macros = 0, edited = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TPlatine planned, walked;
        for (TPlatine* b : {&planned, &walked}) {
            std::mt19937 rng(seed);
            build(*b, rng, 0);
            invertSomeOutputs(*b, seed);
            b->PrepareSimulation();
        }
        SimulationRunning = true;
        ASSERT_NE(planned.RunPlan(), nullptr);
        kernels += planned.RunPlan()->KernelCount();
        std::vector<TIOBauteil*> a, b;
        components(planned, a);
        components(walked, b);
        ASSERT_EQ(a.size(), b.size()) << "seed " << seed;
        for (TIOBauteil* c : a) {
            macros += c->IsMacro();
            for (const TBauteilPin& p : c->Outputs())
                wired += p.Wired != nullptr;
        }
        for (int step = 1; step <= kSteps; ++step) {
            if (step == kSteps / 2) {
                editDuringRun(planned, int(seed));
                editDuringRun(walked, int(seed));
                a.clear();
                b.clear();
                components(planned, a);
                components(walked, b);
                ++edited;
            }
            planned.SimulationStep();
            referenceStep(walked);
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i]->OutputCount(), b[i]->OutputCount());
                for (int k = 0; k < a[i]->OutputCount(); ++k)
                    ASSERT_TRUE(sameValue(a[i]->Output(k), b[i]->Output(k)))
                        << "seed " << seed << ", step " << step << ", " << a[i]->TypePrefix().toStdString()
                        << a[i]->Number() << " output " << k << ": " << double(a[i]->Output(k).Value) << " against "
                        << double(b[i]->Output(k).Value);
            }
        }
        planned.StopAll();
        walked.StopAll();
        SimulationRunning = false;
    }
    // The circuits were not trivial: gates stepped by kind, and outputs
    // wired together (their gates are calculated).
    EXPECT_GT(kernels, 40);
    EXPECT_GT(wired, 100);
    EXPECT_GT(macros, 10);
    EXPECT_EQ(edited, 12);
}

TEST_F(RunPlan, FollowsTheBoardsInStepOrder)
{
    // The plan's order is the boards' run lists, depth first; macro pin
    // components and macros are in it (their Calculate does nothing).
    TPlatine board;
    auto& first = place<TBTAnd>(board, 100, 100);
    TBTInverter* inner = nullptr;
    TMakro& macro = AddMacro(board, 600, 100, [&](TPlatine& b) { inner = &place<TBTInverter>(b, 100, 100); });
    auto& last = place<TBTOr>(board, 100, 600);
    board.PrepareSimulation();
    const std::vector<TIOBauteil*> expected{&first, &macro, &last, inner};
    EXPECT_EQ(board.RunPlan()->Order(), expected);
    EXPECT_EQ(board.RunPlan()->KernelCount(), 3);
    EXPECT_EQ(board.RunPlan()->Boards().size(), 2u);
    // A component removed while no run goes on takes the plan's lists with
    // it (they would name it); the next preparation builds them again.
    board.SelectObject(&last, true);
    board.DeleteSelected();
    EXPECT_TRUE(board.RunPlan()->Order().empty());
    board.SimulationStep();
    board.PrepareSimulation();
    EXPECT_EQ(board.RunPlan()->Order().size(), 3u);
}

} // namespace
