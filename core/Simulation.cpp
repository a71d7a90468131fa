#include "core/Simulation.h"

#include "core/Iobt.h"
#include "core/RunContext.h"
#include "core/Schaltung.h"

namespace {

// Advanced by every edit a step table may mirror; a table compiled at an
// older count is compiled again before it is stepped.
std::uint64_t g_runEdits = 1;

constexpr std::uintptr_t kInvertedBit = 1;

} // namespace

void NoteRunEdit()
{
    ++g_runEdits;
}

// GetInputBool of a tagged source (never a text pin).
inline bool TRunPlan::readsHigh(std::uintptr_t source)
{
    const bool inverted = (source & kInvertedBit) != 0;
    const auto* value = reinterpret_cast<const Extended*>(source & ~kInvertedBit);
    if (!value)
        return !inverted;
    return (*value >= kThreshold) != inverted;
}

TRunPlan::TRunPlan() = default;
TRunPlan::~TRunPlan() = default;

void TRunPlan::Compile(TPlatine& root)
{
    Clear();
    // Depth first: a board, then the boards of its macros in list order.
    std::vector<TPlatine*> stack{&root};
    while (!stack.empty()) {
        TPlatine* b = stack.back();
        stack.pop_back();
        m_boards.push_back(b);
        m_order.insert(m_order.end(), b->m_runComponents.begin(), b->m_runComponents.end());
        m_ticks.insert(m_ticks.end(), b->m_tickList.begin(), b->m_tickList.end());
        for (auto it = b->m_macroBoards.rbegin(); it != b->m_macroBoards.rend(); ++it)
            stack.push_back(*it);
    }
    // The outputs' values side by side in step order; each component keeps
    // the block its pins point into.
    size_t outputs = 0;
    for (const TIOBauteil* c : m_order)
        outputs += size_t(c->OutputCount());
    m_values = std::make_shared<Extended[]>(outputs);
    size_t next = 0;
    for (TIOBauteil* c : m_order) {
        for (TBauteilPin& p : c->m_out)
            p.Value.MoveTo(&m_values[next++]);
        c->m_valueBlock = m_values;
    }
    // The outputs of a wired net share the value of its first output, so
    // that a write stores the net's value once.
    for (TIOBauteil* c : m_order) {
        for (TBauteilPin& p : c->m_out) {
            if (!p.Wired || p.Wired->Outputs().front() == &p)
                continue;
            p.Value.ShareSlot(p.Wired->Outputs().front()->Value.Slot());
            p.Wired->SetShared();
        }
    }
    compileTable();
}

void TRunPlan::Clear()
{
    m_order.clear();
    m_ticks.clear();
    m_boards.clear();
    m_table.clear();
    m_sources.clear();
    m_values.reset();
}

void TRunPlan::compileTable()
{
    m_compiledAt = g_runEdits;
    m_table.resize(m_order.size());
    m_sources.clear();
    for (size_t i = 0; i < m_order.size(); ++i) {
        TIOBauteil* c = m_order[i];
        Entry e{};
        if (compileKernel(*c, e))
            m_table[i] = e;
        else
            m_table[i] = {c, 0, TStepKernel::None, 0, false};
    }
}

bool TRunPlan::compileKernel(TIOBauteil& c, Entry& e)
{
    const TStepKernel kernel = c.StepKernel();
    // A wired output combines with its net, and a text source converts its
    // string: left to Calculate.
    if (kernel == TStepKernel::None || c.OutputCount() == 0 || c.InputCount() > 255 || c.Output(0).Wired)
        return false;
    const size_t first = m_sources.size();
    for (const TBauteilPin& p : c.Inputs()) {
        if (p.Source && p.Source->IsText()) {
            m_sources.resize(first);
            return false;
        }
        const Extended* value = p.Source ? p.Source->Value.Slot() : nullptr;
        m_sources.push_back(reinterpret_cast<std::uintptr_t>(value) | (p.Inverted ? kInvertedBit : 0));
    }
    e = {c.Output(0).Value.Slot(), std::uint32_t(first), kernel, std::uint8_t(c.InputCount()), c.Output(0).Inverted};
    return true;
}

int TRunPlan::KernelCount() const
{
    int n = 0;
    for (const Entry& e : m_table)
        n += e.Kernel != TStepKernel::None;
    return n;
}

inline void TRunPlan::stepKernel(const Entry& e, const std::uintptr_t* sources) const
{
    const std::uintptr_t* s = sources + e.FirstSource;
    bool q;
    // Gates of one and two inputs (the common case) without a loop; the
    // kind's result is negated for NAND and NOR.
    switch (e.Inputs) {
    case 1: q = readsHigh(s[0]); break;
    case 2:
        switch (e.Kernel) {
        case TStepKernel::And:
        case TStepKernel::Nand: q = readsHigh(s[0]) && readsHigh(s[1]); break;
        case TStepKernel::Or:
        case TStepKernel::Nor: q = readsHigh(s[0]) || readsHigh(s[1]); break;
        default: q = readsHigh(s[0]) != readsHigh(s[1]); break;
        }
        break;
    default: {
        const int n = e.Inputs;
        switch (e.Kernel) {
        case TStepKernel::And:
        case TStepKernel::Nand:
            q = true;
            for (int k = 0; q && k < n; ++k)
                q = readsHigh(s[k]);
            break;
        case TStepKernel::Or:
        case TStepKernel::Nor:
            q = false;
            for (int k = 0; !q && k < n; ++k)
                q = readsHigh(s[k]);
            break;
        default:
            q = false;
            for (int k = 0; k < n; ++k)
                q = q != readsHigh(s[k]);
            break;
        }
        break;
    }
    }
    const bool negated = e.Kernel == TStepKernel::Nand || e.Kernel == TStepKernel::Nor;
    // SetOutputBool on an output that drives its net alone.
    *static_cast<Extended*>(e.Target) = (q != negated) != e.OutputInverted ? kHigh : kLow;
}

void TRunPlan::Step()
{
    if (m_compiledAt != g_runEdits)
        compileTable();
    const Entry* table = m_table.data();
    const std::uintptr_t* sources = m_sources.data();
    for (size_t i = 0, n = m_table.size(); i < n; ++i) {
        const Entry& e = table[i];
        if (e.Kernel != TStepKernel::None) [[likely]] {
            stepKernel(e, sources);
            continue;
        }
        static_cast<TIOBauteil*>(e.Target)->Calculate();
        // The component may have stepped again (a waiting driver), and the
        // user may have edited meanwhile: go on with the table as it is now.
        if (m_compiledAt != g_runEdits)
            compileTable();
        table = m_table.data();
        sources = m_sources.data();
        n = m_table.size();
    }
}

void TRunPlan::Tick()
{
    for (TBauteil* o : m_ticks)
        o->ClockTick();
}

TRunContext& TRunPlan::Context(TPlatine& root)
{
    if (!m_context) {
        TPlatine* board = &root;
        m_context = std::make_unique<TRunContext>([board] { board->SimulationStep(); });
    }
    return *m_context;
}

void TRunPlan::EndContext()
{
    m_context.reset();
}
