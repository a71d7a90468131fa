/*
 * Sorts selected objects by their run-time type into three sets and counts the non-wires per
 * class. Add and Remove test for a wire first, then for a component, so an object leaves the same
 * set it entered.
 */
#include "core/BoardSelection.h"

#include "core/Iobt.h"
#include "core/Segment.h"

#include <algorithm>

void TBoardSelection::Add(TBauteil& object)
{
    if (dynamic_cast<TSegment*>(&object)) {
        m_wires.insert(&object);
        return;
    }
    auto* c = dynamic_cast<TIOBauteil*>(&object);
    const bool added = c ? m_components.insert(c).second : m_others.insert(&object).second;
    // Counting only a real insertion keeps a repeated Add from leaving a class count that one
    // Remove could not bring back to 0.
    if (added)
        ++m_classes[std::type_index(typeid(object))];
}

// The object must still be whole here: from a base destructor, the casts and typeid would no
// longer see its own class.
void TBoardSelection::Remove(TBauteil& object)
{
    if (dynamic_cast<TSegment*>(&object)) {
        m_wires.erase(&object);
        return;
    }
    auto* c = dynamic_cast<TIOBauteil*>(&object);
    const bool removed = c ? m_components.erase(c) != 0 : m_others.erase(&object) != 0;
    if (!removed)
        return;
    // OneClass counts the map's entries, so a class whose count reaches 0 must lose its entry.
    const auto it = m_classes.find(std::type_index(typeid(object)));
    if (it != m_classes.end() && --it->second == 0)
        m_classes.erase(it);
}

void TBoardSelection::Clear()
{
    m_wires.clear();
    m_components.clear();
    m_others.clear();
    m_classes.clear();
}

TBauteil* TBoardSelection::Single() const
{
    if (Count() != 1)
        return nullptr;
    return m_components.empty() ? *m_others.begin() : *m_components.begin();
}

TIOBauteil* TBoardSelection::SingleComponent() const
{
    return m_components.size() == 1 ? *m_components.begin() : nullptr;
}

bool TBoardSelection::AnyWithDialog() const
{
    const auto hasDialog = [](const TBauteil* o) { return o->HasDialog; };
    return std::any_of(m_components.begin(), m_components.end(), hasDialog) ||
           std::any_of(m_others.begin(), m_others.end(), hasDialog);
}

void TBoardSelection::AppendTo(std::vector<TBauteil*>& out) const
{
    out.reserve(out.size() + size_t(Size()));
    out.insert(out.end(), m_wires.begin(), m_wires.end());
    out.insert(out.end(), m_components.begin(), m_components.end());
    out.insert(out.end(), m_others.begin(), m_others.end());
}
