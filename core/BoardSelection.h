#pragma once
// TBoardSelection: the selected objects of a board's list. The board keeps
// it as objects are selected and deselected, and as selected objects join
// and leave its list, so that the selection is counted, and its one object
// found, without a walk over the list (the main window asks after every
// release of the mouse). It sorts the objects into wire segments,
// components and the others (text labels); their order in the list is the
// board's.

#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TBauteil;
class TIOBauteil;

class TBoardSelection {
public:
    // The object became selected, or joined the list selected.
    void Add(TBauteil& object);
    // The object was deselected, or leaves the list selected.
    void Remove(TBauteil& object);
    void Clear();

    // Anything selected (wires count).
    bool Any() const { return !m_wires.empty() || Count() > 0; }
    // Selected objects that are not wire segments.
    int Count() const { return int(m_components.size() + m_others.size()); }
    int Components() const { return int(m_components.size()); }
    // The one selected object that is no wire, when there is exactly one.
    TBauteil* Single() const;
    // The one selected component, when there is exactly one.
    TIOBauteil* SingleComponent() const;
    // The selected objects that are no wire are all of one class.
    bool OneClass() const { return m_classes.size() == 1; }
    // A selected object that is no wire has a dialog (wires have none).
    bool AnyWithDialog() const;
    // Every selected object, wires included.
    int Size() const { return int(m_wires.size()) + Count(); }
    // Appends every selected object, wires included, in no particular order.
    void AppendTo(std::vector<TBauteil*>& out) const;

private:
    std::unordered_set<TBauteil*> m_wires;
    std::unordered_set<TIOBauteil*> m_components;
    std::unordered_set<TBauteil*> m_others;
    // Per class, the number of selected objects that are no wire.
    std::unordered_map<std::type_index, int> m_classes;
};
