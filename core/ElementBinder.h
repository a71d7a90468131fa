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
// Binding: TIOBauteil::SetFPElement binds a component to an element (none:
// unbinds it), and the binder keeps the link back from the element to its
// component (BoundComponent). One element has one component: binding it to
// another unbinds the one before. Whichever of the two is freed first
// unbinds the other, so boards, designs, pages and windows may be freed in
// any order. A panel element (TPanelElement) unbinds its component first
// thing in its destructor, before its parts and child widgets go, through
// SetFPElement(nullptr): the component drops what it found in the element
// and calls nothing of the element it had. A component's destruction drops
// the link back and calls nothing of its element either.
//
// A panel element family registers its element classes in
// PanelElementClasses(); a component whose new element needs more than its
// defaults (a push button's switch, a digital knob, a recorder's events)
// overrides TIOBauteil::SetUpElement. A subsystem that watches every new
// element (the page check) adds a set-up hook to the program's binder.

#include "core/FrontPanelSeam.h"

#include <functional>
#include <utility>
#include <vector>

class StreamReader;
class StreamWriter;
class TDesign;
class TFP_Element;
class TIOBauteil;
class TMakro;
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

    // The link back, as described above. TIOBauteil::SetFPElement reports
    // each binding (the element it had, the one it has now); the
    // destructors of the component and of a panel element report their
    // end. Nothing of an element is called, so they are safe while it is
    // under destruction.
    static void Bind(TIOBauteil& component, TFP_Element* before, TFP_Element* element);
    static void ElementGone(TFP_Element& element);
    static void ComponentGone(TIOBauteil& component);
    // The component bound to the element; none when unbound.
    static TIOBauteil* BoundComponent(const TFP_Element* element);
    // A macro's panel design nested in the design of the macro's board
    // (TMakro::EnsurePanelDesign) is linked back to the macro the same
    // way: freed with that design, it leaves the macro without a design
    // (PanelDesign and ParentDesign none); taken back by the macro, it is
    // linked no more.
    static void NestDesign(TMakro& macro, TDesign& design);
    static void UnnestDesign(TMakro& macro, TDesign& design);

private:
    std::vector<std::pair<int, TSetup>> m_setups;
    int m_nextKey = 1;
};

// The program's binder.
TElementBinder& ElementBinder();

// A component that reaches its element through the element's interface
// `I`, found once when the element is bound (none: no element, or one
// without that interface) and dropped when it is unbound; a step without
// it does nothing with the element.
template <class I, class Base>
class TElementBound : public Base {
public:
    void SetFPElement(TFP_Element* element) override
    {
        Base::SetFPElement(element);
        m_element = dynamic_cast<I*>(element);
    }

protected:
    using Base::Base;
    I* m_element = nullptr;
};
