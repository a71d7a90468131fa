#pragma once
// TElementBinder: the front-panel element of a panel-bound component, one
// that names an element class (TIOBauteil::FPElementClass).
//
// In an object list that is not in library mode every component is followed
// by its element flag and, after a true flag, by the element's data (the
// element-in-board record of TDesign::ReadElement and WriteElement).
//
// Reading (after the component is on its board and numbered): a component
// that names an element class gets a new element of that class in the
// design on top of the read context's design stack. The element is named
// with the component's type prefix and number, owned by that design, bound
// to the component and handed to every set-up hook; after a true flag it
// reads its data, and the panel designs of the macros on the way from the
// component's board up to the main board become visible. A true flag where
// no element can be made (no design, a component without element class, an
// element class this build cannot create) raises StreamError: element data
// cannot be skipped.
//
// Writing: true and the element's data for a component whose element lies
// in its design, else false. Removing: when a component leaves its board,
// its element leaves its design, and a macro's design leaves the design it
// is nested in.
//
// A panel element family registers its element classes in
// PanelElementClasses(); a component whose new element needs more than its
// defaults (a push button's switch, a digital knob, a recorder's events)
// overrides TIOBauteil::SetUpElement. A subsystem that watches every new
// element (the page check) adds a set-up hook to the program's binder.

#include <functional>
#include <utility>
#include <vector>

class StreamReader;
class StreamWriter;
class TFP_Element;
class TIOBauteil;
class TReadContext;

class TElementBinder {
public:
    using TSetup = std::function<void(TIOBauteil& component, TFP_Element& element)>;

    // A hook called for every new element, in the order added; it picks the
    // components it knows. Returns the key that removes it again.
    int AddSetup(TSetup setup);
    void RemoveSetup(int key);

    // The element flag (and data) after a component, as described above.
    void ReadElement(TIOBauteil& component, StreamReader& reader, TReadContext& context) const;
    static void WriteElement(TIOBauteil& component, StreamWriter& writer);
    // The component is leaving its board.
    static void ReleaseElement(TIOBauteil& component);

private:
    std::vector<std::pair<int, TSetup>> m_setups;
    int m_nextKey = 1;
};

// The program's binder.
TElementBinder& ElementBinder();
