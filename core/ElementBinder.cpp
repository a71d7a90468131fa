/*
 * Ties components to their front panel elements and macros to their nested panel designs, and
 * moves element data between a component's stream and the design. The forward link lies in the
 * component or macro; a process-wide map leads back from the element. Both directions have to
 * change together, so that neither side keeps a pointer to a partner that is gone. ReadElement and
 * WriteElement share one stream form: a flag, followed by the element's data when it is true.
 */
#include "core/ElementBinder.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/ReadContext.h"
#include "core/Schaltung.h"
#include "core/Stream.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// An element's link back: its component, or the macro whose nested panel
// design it is.
struct TBackLink {
    // Bind sets only Component and NestDesign only Macro, so one of the two is null.
    TIOBauteil* Component = nullptr;
    TMakro* Macro = nullptr;
};

// Never freed: elements and components freed at the program's exit still
// find it.
std::unordered_map<const TFP_Element*, TBackLink>& backLinks()
{
    static auto* links = new std::unordered_map<const TFP_Element*, TBackLink>;
    return *links;
}

// The designs of the macros on the way from the board up to the main board
// are shown.
void showMacroDesigns(const TPlatine* board)
{
    for (; board && board->OwningMacro; board = board->ParentBoard) {
        if (TDesign* design = board->OwningMacro->PanelDesign)
            design->SetisVisible(true);
    }
}

} // namespace

TElementBinder& ElementBinder()
{
    static TElementBinder binder;
    return binder;
}

int TElementBinder::AddSetup(TSetup setup)
{
    // Keys count upwards and are not reused, so removing one setup cannot hit a later one.
    m_setups.emplace_back(m_nextKey, std::move(setup));
    return m_nextKey++;
}

void TElementBinder::RemoveSetup(int key)
{
    std::erase_if(m_setups, [key](const auto& s) { return s.first == key; });
}

void TElementBinder::ReadElement(TIOBauteil& component, StreamReader& r, TReadContext& context) const
{
    // Taken before the flag is read, so that both errors below point at the flag.
    const qint64 at = r.stream().position();
    TDesign* design = context.Design();
    if (!design || component.FPElementClass().isEmpty()) {
        // The flag has to be consumed even without a design, or the next field would be read from
        // the wrong place. A true flag means that data follows which nothing here can take.
        if (r.readBoolean())
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Bedienelement ohne Frontplatte", "panel element without a front panel",
                                    "élément de façade sans façade"));
        return;
    }
    TFP_Element* element = nullptr;
    try {
        element = &design->AddElement(component.FPElementClass());
    } catch (const StreamError&) {
        // No such element in this build: a component without element data
        // stays without an element.
        if (r.readBoolean())
            throw StreamError(StreamError::Kind::UnavailableClass, at, component.FPElementClass());
        return;
    }
    element->SetElementName(component.TypePrefix() + QString::number(component.Number()));
    element->SetOwnerDesign(design);
    component.SetFPElement(element);
    // Defaults and installed setups come before the stored data, so what the file holds is applied
    // last. With a false flag the element stays as they left it.
    component.SetUpElement(*element);
    for (const auto& setup : m_setups)
        setup.second(component, *element);
    if (r.readBoolean())
        design->ReadElement(element, r, context.FileVersion);
    showMacroDesigns(component.Owner);
}

void TElementBinder::WriteElement(TIOBauteil& component, StreamWriter& w)
{
    TFP_Element* element = component.FPElement();
    TDesign* owner = element ? element->OwnerDesign() : nullptr;
    // A true flag without the element's data would break the stream.
    const bool written = owner && owner->IndexOfElement(element) >= 0;
    w.writeBoolean(written);
    if (written)
        owner->WriteElement(element, w);
}

void TElementBinder::ReleaseElement(TIOBauteil& component)
{
    if (auto* macro = dynamic_cast<TMakro*>(&component))
        macro->TakeBackPanelDesign();
    if (TFP_Element* element = component.FPElement()) {
        // Unlinked before the deletion, so the component does not point at a freed element. An
        // element without an owner design is only unlinked.
        component.SetFPElement(nullptr);
        if (TDesign* owner = element->OwnerDesign())
            owner->DeleteElement(element);
    }
}

void TElementBinder::Bind(TIOBauteil& component, TFP_Element* before, TFP_Element* element)
{
    auto& links = backLinks();
    if (before && before != element) {
        // The entry may already have passed to another component, whose link must stay.
        if (auto it = links.find(before); it != links.end() && it->second.Component == &component)
            links.erase(it);
    }
    if (!element)
        return;
    // An existing entry is left as it is. If A holds the element and B binds it, the entry is
    // switched to B below and A's link is cleared.
    auto [it, added] = links.try_emplace(element, TBackLink{&component});
    if (added || it->second.Component == &component)
        return;
    // One component per element: the one bound before lets go.
    TIOBauteil* other = std::exchange(it->second, TBackLink{&component}).Component;
    // The map already names the new component here, so a Bind or ComponentGone call for the old
    // one leaves the entry alone. The old one may also hold a different element by now, which it
    // keeps.
    if (other && other->FPElement() == element)
        other->SetFPElement(nullptr);
}

void TElementBinder::ElementGone(TFP_Element& element)
{
    auto& links = backLinks();
    const auto it = links.find(&element);
    if (it == links.end())
        return;
    // Copied and erased first: the iterator ends with the erase, and the calls below no longer
    // meet an entry for the vanishing element.
    const TBackLink link = it->second;
    links.erase(it);
    if (link.Macro) {
        link.Macro->PanelDesign = nullptr;
        link.Macro->ParentDesign = nullptr;
    } else if (link.Component && link.Component->FPElement() == &element) {
        link.Component->SetFPElement(nullptr);
    }
}

void TElementBinder::ComponentGone(TIOBauteil& component)
{
    auto& links = backLinks();
    if (TFP_Element* element = component.FPElement())
        if (auto it = links.find(element); it != links.end() && it->second.Component == &component)
            links.erase(it);
}

void TElementBinder::NestDesign(TMakro& macro, TDesign& design)
{
    // A design is itself a panel element and so fits the same map; an earlier entry for it is
    // overwritten.
    backLinks()[&design] = TBackLink{nullptr, &macro};
}

void TElementBinder::UnnestDesign(TMakro& macro, TDesign& design)
{
    auto& links = backLinks();
    if (auto it = links.find(&design); it != links.end() && it->second.Macro == &macro)
        links.erase(it);
}

TIOBauteil* TElementBinder::BoundComponent(const TFP_Element* element)
{
    const auto& links = backLinks();
    const auto it = links.find(element);
    // A nested design gives null as well, as its entry names only a macro.
    return it == links.end() ? nullptr : it->second.Component;
}
