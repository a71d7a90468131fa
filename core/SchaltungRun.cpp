// The simulation engine: run preparation (run lists with each component's
// own preparation, nets, drivers, wired outputs, and the run plan compiled
// from them, core/Simulation.h), the step over the plan, the 50 ms pass,
// the live display and the run-time states.
//
// Nets. A net is a set of segments joined through equal end points on one
// board, extended across macro boundaries from a macro's pin stub to the
// input stub of the macro pin component with the matching number on its
// inner board. The nets are numbered from 1 in the order in which their
// first segment appears when the boards are walked depth-first (a board's
// segments in list order, then each macro's inner board in list order):
// exactly the numbers the classic flood fill over every pair of segments
// gives, found here with one index of end points per board and a union-find
// over all segments, so the work grows with the number of segments and
// never recurses along a wire.

#include "core/Schaltung.h"

#include "core/FloatGuard.h"
#include "core/Geometry.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/ProgressSeam.h"
#include "core/RecordingPlace.h"
#include "core/RunContext.h"
#include "core/UnionFind.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// The boards of the circuit, depth-first: a board, then the boards of its
// macros in list order (from the run lists).
std::vector<TPlatine*> boardsDepthFirst(TPlatine& root, const std::function<std::span<TPlatine* const>(TPlatine&)>& children)
{
    std::vector<TPlatine*> order;
    std::vector<TPlatine*> stack{&root};
    while (!stack.empty()) {
        TPlatine* b = stack.back();
        stack.pop_back();
        order.push_back(b);
        const std::span<TPlatine* const> inner = children(*b);
        for (auto it = inner.rbegin(); it != inner.rend(); ++it)
            stack.push_back(*it);
    }
    return order;
}

TBauteilPin* driverOf(const TSegment* stub, const std::vector<TBauteilPin*>& drivers)
{
    if (!stub || stub->NetNumber <= 0 || stub->NetNumber >= int(drivers.size()))
        return nullptr;
    return drivers[size_t(stub->NetNumber)];
}

} // namespace

// ============================================================ preparation

void TPlatine::PrepareSimulation()
{
    progress::position(0);
    progress::caption(QStringLiteral("Start..."));
    // Closed on every way the preparation ends, also when a component
    // refuses the start.
    const progress::Shown shown;
    SelectAll(false);
    // The context lives until StopAll; a board prepared again before that
    // keeps it and the resources already shared.
    if (!m_plan)
        m_plan = std::make_unique<TRunPlan>();
    // A new run (no context yet) tells its first recording's place again.
    if (!m_plan->ContextIfAny())
        RecordingPlaceUntold();
    buildRunLists(m_plan->Context(RootBoard ? *RootBoard : *this));
    numberNets();

    // One driver per net: the first output on it in flattened order; and
    // the outputs of each net in that order for the wired lists.
    std::vector<TIOBauteil*> flat;
    CollectComponents(flat);
    std::vector<TBauteilPin*> drivers(size_t(m_netCount) + 1, nullptr);
    std::vector<int> outputsPerNet(size_t(m_netCount) + 2, 0);
    auto netOf = [this](const TBauteilPin& p) {
        const int net = p.Stub ? p.Stub->NetNumber : 0;
        return net > 0 && net <= m_netCount ? net : 0;
    };
    for (TIOBauteil* c : flat) {
        for (TBauteilPin& out : c->Outputs()) {
            if (const int net = netOf(out)) {
                if (!drivers[size_t(net)])
                    drivers[size_t(net)] = &out;
                ++outputsPerNet[size_t(net) + 1];
            }
        }
    }
    resolveDrivers(drivers);

    // Wired outputs: one list per net of two or more outputs, which each of
    // them refers to.
    std::partial_sum(outputsPerNet.begin(), outputsPerNet.end(), outputsPerNet.begin());
    std::vector<TBauteilPin*> byNet(size_t(outputsPerNet.back()));
    std::vector<int> fill(outputsPerNet.begin(), outputsPerNet.end() - 1);
    for (TIOBauteil* c : flat)
        for (TBauteilPin& out : c->Outputs())
            if (const int net = netOf(out))
                byNet[size_t(fill[size_t(net)]++)] = &out;
    for (int net = 1; net <= m_netCount; ++net) {
        const auto first = byNet.begin() + outputsPerNet[size_t(net)];
        const auto last = byNet.begin() + outputsPerNet[size_t(net) + 1];
        if (last - first > 1)
            TWiredNet::Join(std::vector<TBauteilPin*>(first, last));
    }

    m_plan->Compile(*this);
    m_liveDue = 0;
    StartAll();
}

void TPlatine::buildRunLists(TRunContext& run)
{
    TPlatine* root = RootBoard ? RootBoard : this;
    // The lists are built anew; what editing retired during the last run
    // can go now, as nothing will refer to it any more.
    m_runComponents.clear();
    m_tickList.clear();
    m_macroList.clear();
    m_macroBoards.clear();
    m_runWires.clear();
    ReleaseRetiredObjects();

    for (const auto& object : m_objects) {
        TBauteil* o = object.get();
        if (auto* s = dynamic_cast<TSegment*>(o)) {
            s->NetNumber = 0;
            s->Driver = nullptr;
            s->ShowPinLevels = root->PinLevelsShown;
            s->LevelsDirty = false;
            m_runWires.push_back(s);
        } else if (auto* c = dynamic_cast<TIOBauteil*>(o)) {
            m_runComponents.push_back(c);
            c->PrepareRun(run);
            // Sources and wired lists are made anew below; then nothing
            // refers to pins that count changes retired.
            for (TBauteilPin& p : c->Inputs())
                p.Source = nullptr;
            for (TBauteilPin& p : c->Outputs())
                p.Wired.reset();
            c->ReleaseRetiredPins();
            if (auto* macro = dynamic_cast<TMakro*>(c)) {
                m_macroList.push_back(macro);
                macro->InputSources.assign(size_t(macro->InputCount()), nullptr);
                macro->OutputSources.assign(size_t(macro->OutputCount()), nullptr);
                if (TPlatine* inner = macro->InnerBoard(); inner && inner != this)
                    m_macroBoards.push_back(inner);
            }
        }
        if (o->WantsClockTick)
            m_tickList.push_back(o);
    }
    for (TPlatine* inner : m_macroBoards)
        inner->buildRunLists(run);
}

void TPlatine::numberNets()
{
    const std::vector<TPlatine*> boards =
        boardsDepthFirst(*this, [](TPlatine& b) { return std::span<TPlatine* const>(b.m_macroBoards); });

    // Every segment's place in the walk, kept in its net number meanwhile
    // (place + 1).
    std::vector<TSegment*> walk;
    for (TPlatine* b : boards) {
        for (TSegment* s : b->m_runWires) {
            walk.push_back(s);
            s->NetNumber = int(walk.size());
        }
    }
    UnionFind nets(walk.size());
    auto place = [](const TSegment* s) { return s ? s->NetNumber - 1 : -1; };

    std::unordered_map<std::uint64_t, int> ends;
    for (TPlatine* b : boards) {
        // Segments of one board that share an end point.
        ends.clear();
        ends.reserve(b->m_runWires.size() * 2);
        for (TSegment* s : b->m_runWires) {
            const int i = place(s);
            for (const QPoint e : {s->End1, s->End2}) {
                const auto [it, added] = ends.try_emplace(PointKey(e), i);
                if (!added)
                    nets.join(i, it->second);
            }
        }
        // A macro's pin k and the macro pin component numbered k inside.
        for (TMakro* macro : b->m_macroList) {
            const TPlatine* inner = macro->InnerBoard();
            if (!inner || inner == b)
                continue;
            std::unordered_map<int, const TSegment*> pinStubs;
            for (TIOBauteil* c : inner->m_runComponents)
                if (c->IsMacroPin() && c->InputCount() > 0 && c->Input(0).Stub)
                    pinStubs.try_emplace(c->Number(), c->Input(0).Stub);
            auto link = [&](const TSegment* outer, int k) {
                auto it = pinStubs.find(k);
                const int a = place(outer);
                if (it == pinStubs.end() || a < 0)
                    return;
                if (const int i = place(it->second); i >= 0)
                    nets.join(a, i);
            };
            for (int i = 0; i < macro->InputCount(); ++i)
                link(macro->Input(i).Stub, i + 1);
            for (int j = 0; j < macro->OutputCount(); ++j)
                link(macro->Output(j).Stub, macro->InputCount() + j + 1);
        }
    }

    // Numbered in the order of each net's first segment.
    std::vector<int> number(walk.size(), 0);
    int counter = 0;
    for (size_t i = 0; i < walk.size(); ++i) {
        int& n = number[size_t(nets.find(int(i)))];
        if (n == 0)
            n = ++counter;
        walk[i]->NetNumber = n;
    }
    m_netCount = counter;
}

void TPlatine::resolveDrivers(const std::vector<TBauteilPin*>& drivers)
{
    const QString caption = Lang3("Schaltung vorbereiten... ", "Preparing... ", "Préparation... ");
    progress::caption(OwningMacro ? caption + OwningMacro->MacroName() : caption);
    for (TIOBauteil* c : m_runComponents) {
        if (auto* macro = dynamic_cast<TMakro*>(c)) {
            for (int i = 0; i < macro->InputCount(); ++i)
                macro->InputSources[size_t(i)] = driverOf(macro->Input(i).Stub, drivers);
            for (int j = 0; j < macro->OutputCount(); ++j)
                macro->OutputSources[size_t(j)] = driverOf(macro->Output(j).Stub, drivers);
        } else if (!c->IsMacroPin()) {
            for (TBauteilPin& p : c->Inputs())
                p.Source = driverOf(p.Stub, drivers);
        }
    }
    const size_t wires = m_runWires.size();
    for (size_t k = 0; k < wires; ++k) {
        progress::position(int(std::lround(100.0 * double(k) / double(wires))));
        TSegment* s = m_runWires[k];
        s->Driver = s->NetNumber > 0 && s->NetNumber < int(drivers.size()) ? drivers[size_t(s->NetNumber)] : nullptr;
    }
    for (TPlatine* inner : m_macroBoards)
        inner->resolveDrivers(drivers);
}

void TPlatine::forgetRunReferences(TBauteil&)
{
    // During a run removed objects are kept (retired) and the lists still
    // name them; otherwise the lists are dropped, as the next preparation
    // builds them anew.
    if (SimulationRunning && !m_destroying)
        return;
    m_runComponents.clear();
    m_tickList.clear();
    m_macroList.clear();
    m_macroBoards.clear();
    m_runWires.clear();
    // The plan names the components of every board of the circuit.
    for (TPlatine* b : {this, RootBoard})
        if (b && b->m_plan)
            b->m_plan->Clear();
}

bool TPlatine::Running() const
{
    return SimulationRunning;
}

// ================================================================== run

void TPlatine::StartAll()
{
    for (TIOBauteil* c : m_runComponents)
        c->SimStart();
    for (TPlatine* inner : m_macroBoards)
        inner->StartAll();
}

void TPlatine::StopAll()
{
    for (TIOBauteil* c : m_runComponents)
        c->SimStop();
    for (TPlatine* inner : m_macroBoards)
        inner->StopAll();
    if (m_plan)
        m_plan->EndContext();
}

// Live display marks: a step at a rate above 60 per second with levels or
// states shown marks the boards of the circuit, and the root board when its
// step counter is divisible by (rate div 57); macro boards keep a counter of
// 0, so every such step marks them.
namespace {
constexpr std::uint8_t kInnerBoardsDue = 1;
constexpr std::uint8_t kRootDue = 2;
} // namespace

void TPlatine::SimulationStep()
{
    // Floating-point faults of the step: the root board's step clears the
    // flags before its calculations and tests them once after them (the
    // members test them only where a result is not finite, and end the step
    // there with the output kept). A macro board's step is part of it.
    std::optional<FloatGuard> faults;
    if (!RootBoard || RootBoard == this)
        faults.emplace();
    if (!m_plan) {
        stepLists();
        if (faults)
            faults->check();
        return;
    }
    if (faults)
        ++StepCounter;
    m_plan->Step();
    if (faults)
        faults->check();
    const TPlatine& root = RootBoard ? *RootBoard : *this;
    if ((root.PinLevelsShown || root.StatesShown) && MeasuredStepRate > 60) {
        m_liveDue |= kInnerBoardsDue;
        const std::uint32_t every = std::uint32_t(std::int64_t(MeasuredStepRate) / 57);
        if (every != 0 && StepCounter % every == 0)
            m_liveDue |= kRootDue;
    }
}

void TPlatine::stepLists()
{
    // A board stepped without a plan (not the board that prepared the run):
    // its own lists, then its macros' boards.
    if (!RootBoard || RootBoard == this)
        ++StepCounter;
    for (TIOBauteil* c : m_runComponents)
        c->Calculate();
    for (TPlatine* inner : m_macroBoards)
        inner->SimulationStep();
}

void TPlatine::PaintLiveDisplay()
{
    const std::uint8_t due = std::exchange(m_liveDue, std::uint8_t(0));
    if (!due || !m_plan)
        return;
    for (TPlatine* b : m_plan->Boards())
        if (due & (b == this ? kRootDue : kInnerBoardsDue))
            b->refreshLive();
}

void TPlatine::refreshLive()
{
    if (!IsShowing())
        return;
    const TPlatine& root = RootBoard ? *RootBoard : *this;
    if (root.PinLevelsShown)
        RefreshWireStates();
    if (root.StatesShown)
        RefreshComponentStates();
}

void TPlatine::ClockTickAll()
{
    if (m_plan) {
        m_plan->Tick();
        for (TPlatine* b : m_plan->Boards())
            b->refreshLive();
        if (m_plan->Boards().empty())
            refreshLive();
        return;
    }
    for (TBauteil* o : m_tickList)
        o->ClockTick();
    for (TPlatine* inner : m_macroBoards)
        inner->ClockTickAll();
    refreshLive();
}

// ========================================================= live display

void TPlatine::RefreshWireStates()
{
    for (TSegment* s : m_runWires) {
        const bool level = !s->Driver || s->Driver->Value >= kThreshold;
        if (level == s->LastLevel)
            continue;
        s->LastLevel = level;
        if (s->IsStub())
            s->Component->LevelsDirty = true;
        else
            InvalidateObject(*s);
    }
    // The level lines of the components whose pins changed.
    for (TIOBauteil* c : m_runComponents) {
        if (!c->LevelsDirty)
            continue;
        InvalidateObject(*c);
        c->LevelsDirty = false;
    }
    UpdateNow();
}

void TPlatine::RefreshComponentStates()
{
    for (TIOBauteil* c : m_runComponents)
        InvalidateObject(*c);
    UpdateNow();
}

namespace {

// Every object of a board in list order, and after a macro the objects of
// its inner board (depth first).
void forEachObjectDeep(TPlatine& board, const std::function<void(TPlatine&)>& boardFirst,
                       const std::function<void(TPlatine&, TBauteil&)>& each)
{
    boardFirst(board);
    for (const auto& o : board.Objects()) {
        each(board, *o);
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->IsMacro())
            if (TPlatine* inner = c->InnerBoard(); inner && inner != &board)
                forEachObjectDeep(*inner, boardFirst, each);
    }
}

} // namespace

void TPlatine::ShowPinLevels(bool on)
{
    forEachObjectDeep(*this, [on](TPlatine& b) { b.PinLevelsShown = on; }, [on](TPlatine& b, TBauteil& o) {
        o.LevelsDirty = false;
        o.ShowPinLevels = on;
        if (b.IsShowing())
            b.InvalidateObject(o);
    });
}

void TPlatine::ShowComponentStates(bool on)
{
    forEachObjectDeep(*this, [on](TPlatine& b) { b.StatesShown = on; }, [on](TPlatine& b, TBauteil& o) {
        o.ShowStates = on;
        if (b.IsShowing())
            b.InvalidateObject(o);
    });
}

// =============================================================== states

void TPlatine::SaveStates(IniFile& ini)
{
    forEachObjectDeep(*this, [](TPlatine&) {}, [&ini](TPlatine& b, TBauteil& o) {
        auto* c = dynamic_cast<TIOBauteil*>(&o);
        if (!c || !c->IsMacro())
            o.SaveState(ini, b.BoardName());
    });
}

void TPlatine::LoadStates(IniFile& ini)
{
    forEachObjectDeep(*this, [](TPlatine&) {}, [&ini](TPlatine& b, TBauteil& o) {
        auto* c = dynamic_cast<TIOBauteil*>(&o);
        if (!c || !c->IsMacro())
            o.LoadState(ini, b.BoardName());
    });
}

// ================================================================ queries

void TPlatine::CollectComponents(std::vector<TIOBauteil*>& list) const
{
    for (const auto& o : m_objects) {
        auto* c = dynamic_cast<TIOBauteil*>(o.get());
        if (!c || c->IsMacroPin())
            continue;
        if (c->IsMacro()) {
            if (const TPlatine* inner = c->InnerBoard(); inner && inner != this)
                inner->CollectComponents(list);
        } else {
            list.push_back(c);
        }
    }
}
