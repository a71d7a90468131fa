// What the board does for macros, macro pin components and jumps, and the
// configuration list.

#include "core/Schaltung.h"

#include "core/BT_Jump.h"
#include "core/Globals.h"
#include "core/Makro.h"

// The first pin component in list order wins if two share a number; without a match the result is
// a null string.
QString TPlatine::GetMacroPinLabel(int n) const
{
    for (const auto& o : m_objects)
        if (auto* pin = dynamic_cast<const TBTPin*>(o.get()); pin && pin->Number() == n)
            return pin->Label();
    return {};
}

int TPlatine::CountMacroPins() const
{
    return int(std::count_if(m_objects.begin(), m_objects.end(),
                             [](const auto& o) { return dynamic_cast<const TBTPin*>(o.get()) != nullptr; }));
}

// The pointers stay owned by the board's object list, so a caller must not delete them.
std::vector<TBTJump*> TPlatine::CollectJumps() const
{
    std::vector<TBTJump*> jumps;
    for (const auto& o : m_objects)
        if (auto* jump = dynamic_cast<TBTJump*>(o.get()))
            jumps.push_back(jump);
    return jumps;
}

// The label reaches the outside through the macro's pin of the same number; a board without an
// owning macro only repaints the pin component.
void TPlatine::macroPinLabelChanged(TBTPin& pin)
{
    InvalidateObject(pin);
    if (!OwningMacro)
        return;
    OwningMacro->SetPinName(pin.Number(), pin.Label());
    if (ParentBoard)
        ParentBoard->InvalidateObject(*OwningMacro);
}

// Precondition: OwningMacro is set, as it is dereferenced without a test.
void TPlatine::macroPinLeaving()
{
    // The pin component that leaves is still on the board.
    TMakro& macro = *OwningMacro;
    // The leaving component is still counted, hence the minus one: with 4 on the board the macro
    // gets 3 pins.
    macro.SetPinCount(std::max(0, CountMacroPins() - 1));
    for (int k = 1; k <= macro.PinCount(); ++k)
        macro.SetPinName(k, GetMacroPinLabel(k));
}

void TPlatine::FillObjectTree(TObjectNode& parent) const
{
    // Walked from the back, so the objects last in the list come first in the tree.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        auto* c = dynamic_cast<TIOBauteil*>(it->get());
        if (!c)
            continue;
        if (c->IsMacro()) {
            TObjectNode& node = parent.Children.emplace_back();
            node.Component = c;
            // The recursion appends only below node, so the reference into parent.Children stays
            // valid.
            if (const TPlatine* inner = c->InnerBoard(); inner && inner != this)
                inner->FillObjectTree(node);
        } else if (c->HasDialog && (c->RunTimeAdjustable || !SimulationRunning)) {
            parent.Children.emplace_back().Component = c;
        }
    }
}

void TPlatine::ForgetInnerPins(const TPlatine& inner)
{
    std::vector<TIOBauteil*> gone;
    std::vector<const TPlatine*> boards{&inner};
    // A work list replaces recursion; components of nested macros at every depth end up in one
    // list for a single forgetPins call.
    while (!boards.empty()) {
        const TPlatine* b = boards.back();
        boards.pop_back();
        for (const auto& o : b->m_objects) {
            if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
                gone.push_back(c);
                if (const TPlatine* inner = c->InnerBoard(); inner && inner != b)
                    boards.push_back(inner);
            }
        }
    }
    forgetPins(gone);
}
