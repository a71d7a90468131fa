#include "core/ElementBinder.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/ReadContext.h"
#include "core/Schaltung.h"
#include "core/Stream.h"

#include <algorithm>

namespace {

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
    m_setups.emplace_back(m_nextKey, std::move(setup));
    return m_nextKey++;
}

void TElementBinder::RemoveSetup(int key)
{
    std::erase_if(m_setups, [key](const auto& s) { return s.first == key; });
}

void TElementBinder::ReadElement(TIOBauteil& component, StreamReader& r, TReadContext& context) const
{
    const qint64 at = r.stream().position();
    TDesign* design = context.Design();
    if (!design || component.FPElementClass().isEmpty()) {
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
        component.SetFPElement(nullptr);
        if (TDesign* owner = element->OwnerDesign())
            owner->DeleteElement(element);
    }
}
