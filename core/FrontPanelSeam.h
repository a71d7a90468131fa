#pragma once
// What the circuit core uses of the front panel: the element a component is
// bound to, and the design surface that holds elements (a macro's panel
// design nests inside its parent design).
//
// The front panel subsystem implements both interfaces (a QWidget-based
// element or design inherits them), registers its design as the element
// class "TDesign" and installs it as the design factory. Every design is
// made through CreateDesign; programs without the front panel and headless
// tools get TDesignStandIn below.

#include "core/ClassRegistry.h"
#include "core/Colors.h"
#include "core/Geometry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class StreamReader;
class StreamWriter;
class TDesign;
class TIOBauteil;

// A front-panel element as the board sees it.
class TFP_Element {
public:
    virtual ~TFP_Element() = default;

    // The name the stream and the element registry know the class by
    // (declare it with QX_CLASS).
    virtual QString ClassName() const = 0;

    // The design that holds the element; none for the root design.
    virtual TDesign* OwnerDesign() const = 0;
    virtual void SetOwnerDesign(TDesign* design) = 0;
    // The element's own hover hint; shown after a bound component's hint.
    virtual QString HintText() const = 0;
    // Set to the bound component's prefix and number when the board renumbers.
    virtual QString ElementName() const = 0;
    virtual void SetElementName(const QString& name) = 0;
    // The files the element reads at run time (a picture, an import file),
    // as stored; a design names those of all its elements, nested designs
    // included, in list order. A compiled program gets a copy of each.
    virtual QStringList DataFiles() const { return {}; }
    // 1-based position among the elements of its design (NumberZOrder).
    virtual int ZOrder() const = 0;
    virtual void SetZOrder(int z) = 0;
    virtual bool GetBisteTransparent() const = 0;
    virtual void SetBisteTransparent(bool transparent) = 0;
    // The panel page the element lies on.
    virtual int FrontplattenNR() const = 0;
    virtual void SetFrontplattenNR(int page) = 0;
    // Left, top, width, height in the design's pixels.
    virtual QRect ElementBounds() const = 0;
    virtual void SetElementBounds(const QRect& bounds) = 0;
    // Back to the default state.
    virtual void ResetToDefault() = 0;
    // The element's own stream (its base fields, then its class's fields).
    virtual void WriteToStream(StreamWriter& writer) = 0;
    virtual void ReadFromStream(StreamReader& reader, int fileVersion) = 0;
};

// A panel design: the elements in z-order and the selection.
class TDesign : public virtual TFP_Element {
public:
    // A new element of the registered class appended to the design (the
    // last element afterwards), on the design's active page, owned by it.
    // An unknown class raises StreamError(UnknownClass), a class this build
    // cannot create StreamError(UnavailableClass).
    virtual TFP_Element& AddElement(const QString& className) = 0;
    // Removes and frees the element; nothing when it is not in the design.
    virtual void DeleteElement(TFP_Element* element) = 0;
    // An element made elsewhere (a macro's panel design nested in this one)
    // appended like AddElement's, and taken out again without being freed
    // (none when it is not in the design).
    virtual TFP_Element& InsertElement(std::unique_ptr<TFP_Element> element) = 0;
    virtual std::unique_ptr<TFP_Element> TakeElement(TFP_Element* element) = 0;
    // The element-in-board record: Int left, Int top, the element stream.
    // Nothing is read or written for an element that is not in the design
    // (WriteElement then returns -1, else 0).
    virtual void ReadElement(TFP_Element* element, StreamReader& reader, int fileVersion) = 0;
    virtual int WriteElement(TFP_Element* element, StreamWriter& writer) = 0;
    virtual int ElementCount() const = 0;
    // The element at that list index (0 .. ElementCount() - 1).
    virtual TFP_Element& Element(int index) const = 0;
    // Index in the element list, -1 when absent.
    virtual int IndexOfElement(const TFP_Element* element) const = 0;
    // Adds the element at that index to the selection.
    virtual void SelectElement(int index) = 0;
    virtual bool IsSelected(const TFP_Element* element) const = 0;
    // Removes the element from the selection; nothing when it is not selected.
    virtual void DeselectElement(const TFP_Element* element) = 0;
    // -1 clears the whole selection, otherwise the selection entry at index.
    virtual void ClearSelection(int index = -1) = 0;
    // Every element's z-order := its list position + 1.
    virtual void NumberZOrder() = 0;
    // Puts the list back into stored z-order after reading.
    virtual void RestoreZOrder() = 0;
    // The decorations block: count, decorations, the design's own frame.
    virtual void SaveDecorations(StreamWriter& writer) = 0;
    virtual void LoadDecorations(StreamReader& reader, int fileVersion) = 0;
    // Grabs the background of every transparent element again, recursively.
    virtual void RefreshTransparency() = 0;
    // Union of all element bounds; empty without elements.
    virtual TRect GetElementsBounds() = 0;
    virtual void SetisVisible(bool visible) = 0;
    // The caption shown for a macro's design ("Makro 2: FILTER").
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
};

// The panel designer's grid, set from the main settings at start-up and
// written back at close: grid step in design pixels (1: no snapping), grid
// lines shown in edit mode, their colour.
extern int GridSize;
extern bool GridVisible;
extern TColor GridColour;

// The project has changes since it was last saved or loaded; the panel
// designer sets it when elements are moved or resized.
extern bool ProjectModified;

// The process-wide registry of front-panel element classes (filled by the
// front panel at start-up).
TClassRegistry<TFP_Element>& PanelElementClasses();

// Makes a new, empty design (no owner design, no elements); none when it
// cannot make one here (a widget design outside a widget application).
using DesignFactory = std::function<std::unique_ptr<TDesign>()>;

// Installed by the front panel's registration (an empty function
// uninstalls).
void SetDesignFactory(DesignFactory factory);
// A design from the installed factory; the stand-in without a factory or
// when the factory makes none.
std::unique_ptr<TDesign> CreateDesign();

// What the front panel keeps of its own while elements are made for a
// board shown nowhere (the picture of a copy): where the next new element
// goes. The keeper takes that state and returns what puts it back.
using PanelStateKeeper = std::function<std::function<void()>()>;
// Installed by the front panel's registration (an empty function
// uninstalls).
void SetPanelStateKeeper(PanelStateKeeper keeper);
// The installed keeper's put-back; empty without a keeper.
std::function<void()> KeepPanelState();

// ------------------------------------------------------------------------
// The design of programs without the front panel (the circuit core's tests,
// headless tools): it keeps its own bounds, page, z-order, transparency and
// caption, holds the elements given to it and the selection, and writes a
// decorations block without decorations.

class TDesignStandIn final : public TDesign {
public:
    explicit TDesignStandIn(TDesign* owner = nullptr) : m_owner(owner) {}
    static QString StaticClassName() { return QStringLiteral("TDesign"); }
    QString ClassName() const override { return StaticClassName(); }

    // Takes an element into the list (a nested design, for instance).
    TFP_Element& AdoptElement(std::unique_ptr<TFP_Element> element);
    int ElementCount() const override { return int(m_elements.size()); }
    TFP_Element& Element(int i) const override { return *m_elements[size_t(i)]; }
    bool IsVisible() const { return m_visible; }

    // Frame settings of the decorations block.
    int BorderWidth = 0;
    int BevelWidth = 1;
    int BevelInner = 0;
    int BevelOuter = 0;
    TColor HintergrundFarbe = clBtnFace;
    TColor Color = clBtnFace;
    bool FrameFollowsPanel = true;
    bool BackgroundFollowsPanel = true;

    // TFP_Element
    TDesign* OwnerDesign() const override { return m_owner; }
    void SetOwnerDesign(TDesign* design) override { m_owner = design; }
    QString HintText() const override { return {}; }
    QString ElementName() const override { return m_name; }
    void SetElementName(const QString& name) override { m_name = name; }
    QStringList DataFiles() const override;
    int ZOrder() const override { return m_zOrder; }
    void SetZOrder(int z) override { m_zOrder = z; }
    bool GetBisteTransparent() const override { return m_transparent; }
    void SetBisteTransparent(bool t) override { m_transparent = t; }
    int FrontplattenNR() const override { return m_page; }
    void SetFrontplattenNR(int page) override { m_page = page; }
    QRect ElementBounds() const override { return m_bounds; }
    void SetElementBounds(const QRect& b) override { m_bounds = b; }
    void ResetToDefault() override;
    // A design is no element of a board component: it has no element
    // stream of its own here (the macro record stores its place).
    void WriteToStream(StreamWriter&) override {}
    void ReadFromStream(StreamReader&, int) override {}

    // TDesign
    TFP_Element& AddElement(const QString& className) override;
    void DeleteElement(TFP_Element* element) override;
    TFP_Element& InsertElement(std::unique_ptr<TFP_Element> element) override;
    std::unique_ptr<TFP_Element> TakeElement(TFP_Element* element) override;
    void ReadElement(TFP_Element* element, StreamReader& reader, int fileVersion) override;
    int WriteElement(TFP_Element* element, StreamWriter& writer) override;
    int IndexOfElement(const TFP_Element* element) const override;
    void SelectElement(int index) override;
    bool IsSelected(const TFP_Element* element) const override;
    void DeselectElement(const TFP_Element* element) override;
    void ClearSelection(int index = -1) override;
    void NumberZOrder() override;
    void RestoreZOrder() override;
    // Int 0 (no decorations), then the eight frame fields.
    void SaveDecorations(StreamWriter& writer) override;
    // A block that holds decorations raises StreamError(UnknownClass) for the
    // first one: the stand-in has no decoration classes. The frame fields
    // are read from file version 40 on.
    void LoadDecorations(StreamReader& reader, int fileVersion) override;
    void RefreshTransparency() override {}
    // The active page new elements are put on.
    int AktiveFrontplatte = 0;
    TRect GetElementsBounds() override;
    void SetisVisible(bool visible) override { m_visible = visible; }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& caption) override { m_caption = caption; }

private:
    TDesign* m_owner;
    std::vector<std::unique_ptr<TFP_Element>> m_elements;
    std::vector<const TFP_Element*> m_selection;
    QString m_name;
    QString m_caption;
    QRect m_bounds;
    int m_zOrder = 0;
    int m_page = 0;
    bool m_transparent = false;
    bool m_visible = true;
};
