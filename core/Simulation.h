#pragma once
// TRunPlan: what a run steps, compiled from the root board by
// TPlatine::PrepareSimulation once the nets, drivers and wired lists are
// known:
//  - the step order: every component of the circuit, a board's components
//    in list order and then the boards of its macros in list order, depth
//    first (so a macro's contents come after everything on the board that
//    holds it);
//  - the tick order: the objects that want the 50 ms clock tick, likewise;
//  - the boards of the circuit in the same order (for the live display);
//  - the run's shared resources (TRunContext), from the preparation to
//    TPlatine::StopAll.
//
// The values of all outputs lie in one block of the plan, in step order
// (TPinValue): the pins read and write them there. The step walks the plan,
// never the boards, and never paints. The common logic kinds (TStepKernel)
// are stepped by kind from a compact table in step order: each entry holds
// the kind, where the output's value is and where the inputs' source values
// are, with their inversion, so a gate costs no virtual call and touches no
// pin, only the table and the value block. Every other component gets its
// Calculate, as always.
//
// The table mirrors pin state that editing during a run may change (pins
// recreated by a count change, sources forgotten when a component goes,
// settings read into a component). Those edits call NoteRunEdit(); the plan
// compiles its table again before it steps the next entry, so a step always
// sees the pins as they are.

#include "core/Extended.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBauteil;
class TBauteilPin;
class TIOBauteil;
class TPlatine;
class TRunContext;

// The logic a component's Calculate computes, when it is one the plan steps
// itself: output 0 := SetOutputBool of the kind over all inputs
// (GetInputBool). The inverter is NAND of its one input.
enum class TStepKernel : std::uint8_t { None, And, Nand, Or, Nor, Exor };

// Something a compiled step table mirrors has changed (see the file
// comment). Cheap: a counter.
void NoteRunEdit();

class TRunPlan {
public:
    TRunPlan();
    ~TRunPlan();
    TRunPlan(const TRunPlan&) = delete;
    TRunPlan& operator=(const TRunPlan&) = delete;

    // Takes the run lists of the root board and of every macro board below
    // it (built by the preparation) and compiles the step table.
    void Compile(TPlatine& root);
    // Forgets the lists (the components they name may go); the run context
    // stays.
    void Clear();

    // One step: every component once, in step order. May be entered again
    // from inside a Calculate (a waiting driver).
    void Step();
    // The 50 ms pass: ClockTick of every object of the tick order.
    void Tick();

    const std::vector<TIOBauteil*>& Order() const { return m_order; }
    const std::vector<TBauteil*>& Ticks() const { return m_ticks; }
    const std::vector<TPlatine*>& Boards() const { return m_boards; }
    // Entries stepped by kind in the current table.
    int KernelCount() const;

    // The run's context: made by the first call after the plan was made or
    // its context ended; ended (its resources freed) by EndContext.
    TRunContext& Context(TPlatine& root);
    TRunContext* ContextIfAny() const { return m_context.get(); }
    void EndContext();

private:
    // One entry of the step table (16 bytes).
    struct Entry {
        // The component (Generic), else the value of its output 0.
        void* Target;
        // Kernel entries: the first of `Inputs` sources in m_sources.
        std::uint32_t FirstSource;
        TStepKernel Kernel;
        std::uint8_t Inputs;
        // Kernel entries: output 0 is inverted.
        bool OutputInverted;
    };

    void compileTable();
    // The entry of a component stepped by kind; false for Calculate.
    bool compileKernel(TIOBauteil& c, Entry& e);
    static bool readsHigh(std::uintptr_t source);
    void stepKernel(const Entry& e, const std::uintptr_t* sources) const;

    std::vector<TIOBauteil*> m_order;
    std::vector<TBauteil*> m_ticks;
    std::vector<TPlatine*> m_boards;
    std::vector<Entry> m_table;
    // Where a source's value is, with bit 0 set when the input is
    // inverted; 0 or 1 for an unconnected input.
    std::vector<std::uintptr_t> m_sources;
    // The outputs' values, in step order.
    std::shared_ptr<Extended[]> m_values;
    std::uint64_t m_compiledAt = 0;
    std::unique_ptr<TRunContext> m_context;
};
