#include "core/FrontPanelSeam.h"

#include "core/DesignRecord.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <algorithm>

bool ProjectModified = false;

// The panel designer's grid, shared by the front panel and the main
// window's settings.
int GridSize = 16;
bool GridVisible = false;
TColor GridColour = TColor(8421504);

TClassRegistry<TFP_Element>& PanelElementClasses()
{
    // Built on first call, so code that registers classes during static initialisation finds it
    // ready whatever the order of the source files.
    static TClassRegistry<TFP_Element> registry;
    return registry;
}

namespace {

DesignFactory& designFactory()
{
    static DesignFactory f;
    return f;
}

} // namespace

void SetDesignFactory(DesignFactory factory)
{
    designFactory() = std::move(factory);
}

namespace {

PanelStateKeeper& panelStateKeeper()
{
    static PanelStateKeeper k;
    return k;
}

} // namespace

void SetPanelStateKeeper(PanelStateKeeper keeper)
{
    panelStateKeeper() = std::move(keeper);
}

std::function<void()> KeepPanelState()
{
    const PanelStateKeeper& keep = panelStateKeeper();
    // Without a keeper the result is an empty function, and calling that throws
    // std::bad_function_call, so callers must test it first.
    return keep ? keep() : std::function<void()>();
}

std::unique_ptr<TDesign> CreateDesign()
{
    if (const DesignFactory& make = designFactory())
        if (std::unique_ptr<TDesign> design = make())
            return design;
    return std::make_unique<TDesignStandIn>();
}

TFP_Element& TDesignStandIn::AddElement(const QString& className)
{
    // The element is created before the list is touched, so an unknown class raises its error and
    // leaves the design unchanged.
    return InsertElement(PanelElementClasses().CreateOrThrow(className, 0));
}

TFP_Element& TDesignStandIn::InsertElement(std::unique_ptr<TFP_Element> element)
{
    element->SetOwnerDesign(this);
    element->SetFrontplattenNR(AktiveFrontplatte);
    return AdoptElement(std::move(element));
}

std::unique_ptr<TFP_Element> TDesignStandIn::TakeElement(TFP_Element* element)
{
    const int i = IndexOfElement(element);
    if (i < 0)
        return nullptr;
    // The selection does not own its pointers; an entry left behind would outlive the design's
    // hold on the element.
    DeselectElement(element);
    std::unique_ptr<TFP_Element> taken = std::move(m_elements[size_t(i)]);
    m_elements.erase(m_elements.begin() + i);
    return taken;
}

void TDesignStandIn::DeleteElement(TFP_Element* element)
{
    const int i = IndexOfElement(element);
    if (i < 0)
        return;
    DeselectElement(element);
    // Erasing the unique_ptr frees the element, so the caller's pointer is dangling from here on.
    m_elements.erase(m_elements.begin() + i);
}

void TDesignStandIn::ReadElement(TFP_Element* element, StreamReader& r, int fileVersion)
{
    if (IndexOfElement(element) < 0)
        return;
    DeselectElement(element);
    ReadElementRecord(*element, r, fileVersion);
}

int TDesignStandIn::WriteElement(TFP_Element* element, StreamWriter& w)
{
    if (IndexOfElement(element) < 0)
        return -1;
    WriteElementRecord(*element, w);
    return 0;
}

void WriteElementRecord(TFP_Element& element, StreamWriter& w)
{
    const QRect b = element.ElementBounds();
    w.writeInteger(b.left());
    w.writeInteger(b.top());
    element.WriteToStream(w);
}

void ReadElementRecord(TFP_Element& element, StreamReader& r, int fileVersion)
{
    // Taken before both reads, so the error names the start of the record even when only the top
    // value is bad.
    const qint64 at = r.stream().position();
    const int left = r.readInteger();
    const int top = r.readInteger();
    if (!IsStoredCoordinate(left) || !IsStoredCoordinate(top))
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Element bei %1, %2", "element at %1, %2", "élément à %1, %2").arg(left).arg(top));
    // Only the position comes from the record; moveTo keeps the current width and height. The
    // element's own stream follows directly.
    QRect b = element.ElementBounds();
    b.moveTo(left, top);
    element.SetElementBounds(b);
    element.ReadFromStream(r, fileVersion);
}

void SortByStoredZOrder(ElementList& elements)
{
    const int n = int(elements.size());
    // Stored positions outside 1..n rank as 0 and move to the front, and the stable sort keeps
    // equal ranks in list order. With three elements storing 3, 7, 1 the ranks are 3, 0, 1, so the
    // new order is 7, 1, 3.
    std::stable_sort(elements.begin(), elements.end(), [n](const auto& a, const auto& b) {
        auto rank = [n](const TFP_Element& e) { return e.ZOrder() >= 1 && e.ZOrder() <= n ? e.ZOrder() : 0; };
        return rank(*a) < rank(*b);
    });
}

TRect UnionOfBounds(const ElementList& elements)
{
    if (elements.empty())
        return {};
    TRect u = TRect::fromQRect(elements.front()->ElementBounds());
    for (const auto& e : elements)
        u = u.United(TRect::fromQRect(e->ElementBounds()));
    return u;
}

TFP_Element& TDesignStandIn::AdoptElement(std::unique_ptr<TFP_Element> element)
{
    m_elements.push_back(std::move(element));
    // The reference is to the heap object, so it stays valid when the vector grows.
    return *m_elements.back();
}

QStringList TDesignStandIn::DataFiles() const
{
    QStringList files;
    for (const auto& e : m_elements)
        files << e->DataFiles();
    return files;
}

void TDesignStandIn::ResetToDefault()
{
    for (auto& e : m_elements)
        e->ResetToDefault();
}

int TDesignStandIn::IndexOfElement(const TFP_Element* element) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        // Compares addresses only and never dereferences the argument.
        if (m_elements[i].get() == element)
            return int(i);
    }
    return -1;
}

void TDesignStandIn::SelectElement(int index)
{
    if (index < 0 || index >= ElementCount())
        return;
    const TFP_Element* e = m_elements[size_t(index)].get();
    if (!IsSelected(e))
        m_selection.push_back(e);
}

bool TDesignStandIn::IsSelected(const TFP_Element* element) const
{
    return std::find(m_selection.begin(), m_selection.end(), element) != m_selection.end();
}

void TDesignStandIn::DeselectElement(const TFP_Element* element)
{
    std::erase(m_selection, element);
}

void TDesignStandIn::ClearSelection(int index)
{
    // The index counts selection entries, not list positions; one past the end is ignored.
    if (index < 0)
        m_selection.clear();
    else if (index < int(m_selection.size()))
        m_selection.erase(m_selection.begin() + index);
}

void TDesignStandIn::NumberZOrder()
{
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->SetZOrder(int(i) + 1);
}

void TDesignStandIn::RestoreZOrder()
{
    SortByStoredZOrder(m_elements);
}

void TDesignStandIn::SaveDecorations(StreamWriter& w)
{
    w.writeInteger(0);
    WriteDesignFrame(*this, w);
}

void TDesignStandIn::LoadDecorations(StreamReader& r, int fileVersion)
{
    const qint64 at = r.stream().position();
    const std::int32_t n = r.readInteger();
    if (n < 0)
        throw StreamError(
            StreamError::Kind::BadValue, at,
            Lang3("Anzahl der Zierelemente %1", "decoration count %1", "nombre de décorations %1").arg(n));
    if (n > 0) {
        // Only the first decoration's class name is read, to name it in the error; the rest of the
        // block stays unread.
        const qint64 nameAt = r.stream().position();
        throwUnknownClass(r.readString(), nameAt);
    }
    ReadDesignFrame(*this, r, fileVersion);
}

TRect TDesignStandIn::GetElementsBounds()
{
    // Asking for the bounds also drops the whole selection.
    ClearSelection(-1);
    return UnionOfBounds(m_elements);
}
