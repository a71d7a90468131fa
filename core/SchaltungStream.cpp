// The board stream: object lists, the macro record, copying and pasting.

#include "core/Schaltung.h"

#include "core/ElementBinder.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/ProgressSeam.h"
#include "core/ReadContext.h"
#include "core/Segment.h"
#include "core/Stream.h"
#include "core/SvgPicture.h"

#include <QScopeGuard>
#include <QPainter>

#include <cmath>

namespace {

// True for the zero-length wire that AddPinStubs makes at a component's pin. Such a wire belongs
// to its pin, so WriteObjects leaves it out of the stream. An object that is no wire fails the
// cast and gives false.
bool isStub(const TBauteil* o)
{
    auto* s = dynamic_cast<const TSegment*>(o);
    return s && s->IsStub();
}

QString readingText()
{
    return Lang3("Öffnen... ", "Reading... ", "Lecture... ");
}

} // namespace

TUnstorableObject::TUnstorableObject(const TBauteil& object) : std::runtime_error("object position not storable")
{
    QString name = object.ClassName();
    // A component with a type prefix is named by prefix and number, so prefix "X" and number 3
    // give "X3". Wires and components without a prefix keep the class name.
    if (auto* c = dynamic_cast<const TIOBauteil*>(&object); c && !c->TypePrefix().isEmpty())
        name = c->TypePrefix() + QString::number(c->Number());
    const TRect b = object.GetBounds();
    m_text = Lang3("Das Objekt \"%1\" bei (%2, %3) liegt außerhalb des Bereichs, den eine Datei speichern kann.",
                   "The object \"%1\" at (%2, %3) lies outside the area a file can store.",
                   "L´objet \"%1\" en (%2, %3) se trouve hors de la zone qu´un fichier peut enregistrer.")
                 .arg(name)
                 .arg(b.Left)
                 .arg(b.Top);
}

int TPlatine::MacroDepth() const
{
    // The top board has depth 0 and a macro's inner board one more than the board holding the
    // macro. The count stops at kMaxMacroDepth + 1, so the walk ends even on a parent chain that
    // loops.
    int depth = 0;
    for (const TPlatine* b = ParentBoard; b && depth <= kMaxMacroDepth; b = b->ParentBoard)
        ++depth;
    return depth;
}

TDesign* TPlatine::PanelDesign() const
{
    // An inner board answers with its macro's design even when that is null; m_panelDesign counts
    // only for a board that no macro owns.
    return OwningMacro ? OwningMacro->PanelDesign : m_panelDesign;
}

// ============================================================== writing

void TPlatine::WriteObjects(ByteStream& stream, StreamWriter& w, bool selectedOnly, bool libraryMode)
{
    // A wire the selection keeps apart from another over the same stretch
    // is written once: the file holds the wiring that opening joins as the
    // end of the selection would.
    std::unordered_set<const TSegment*> doubled;
    if (!selectedOnly)
        doubled = keptApartDoubles();
    auto writes = [&](const TBauteil* o) {
        if (isStub(o))
            return false;
        if (selectedOnly)
            return o->GetSelected();
        // A component casts to null, which is never in the set, so only wires can be held back
        // here. Of two wires over one stretch the set names just the one noted as kept apart, and
        // the other is still written.
        return doubled.empty() || !doubled.count(dynamic_cast<const TSegment*>(o));
    };
    // The list is complete before anything goes out, because its length is written first and each
    // position is checked first. An object that cannot be stored therefore throws before this
    // board has written a byte.
    std::vector<TBauteil*> written;
    for (const auto& o : m_objects)
        if (writes(o.get()))
            written.push_back(o.get());
    // What is written must read back.
    for (const TBauteil* o : written)
        if (!o->PositionStorable())
            throw TUnstorableObject(*o);
    // The macros written here write their inner boards the same way.
    const auto restore = qScopeGuard([this, was = m_writingLibrary] { m_writingLibrary = was; });
    // OnWritePanel has no parameter for the mode, so WriteMakroPanel takes it from this member.
    // The guard puts the old value back even when an object throws halfway.
    m_writingLibrary = libraryMode;
    w.writeInteger(int(written.size()));
    for (TBauteil* o : written) {
        w.writeString(o->ClassName());
        o->WriteToStream(w);
        if (libraryMode)
            continue;
        // The element record follows its component directly, where `take` in readObjectList
        // expects it. Library mode has to be the same for writing and reading, or the reader loses
        // its place.
        if (auto* c = dynamic_cast<TIOBauteil*>(o))
            TElementBinder::WriteElement(*c, w);
    }
    // Inner boards share the stream of the outer one, so in a file each of them ends with print
    // settings too. Copies in memory have none, and readObjectList makes the same distinction.
    if (stream.isFileStream())
        PrintSettings.Write(w);
}

void TPlatine::WriteMakroPanel(TMakro& macro, ByteStream& stream, StreamWriter& w)
{
    // A macro without a design borrows a default one for the length of this call, so the record
    // has the same fields either way.
    std::unique_ptr<TDesign> fallback = macro.PanelDesign ? nullptr : CreateDesign();
    TDesign& design = macro.PanelDesign ? *macro.PanelDesign : *fallback;
    if (TDesign* parent = design.OwnerDesign()) {
        if (parent->IndexOfElement(&design) >= 0 && parent->IsSelected(&design))
            parent->DeselectElement(&design);
    }
    design.NumberZOrder();
    const QRect bounds = design.ElementBounds();
    // The marker -2 announces the layout written here: z-order, transparency, left, top, width,
    // height, page. ReadMakroPanel picks its fields by this value, so a change in the order needs
    // a new marker there as well.
    w.writeInteger(-2);
    w.writeInteger(design.ZOrder());
    w.writeBoolean(design.GetBisteTransparent());
    w.writeInteger(bounds.left());
    w.writeInteger(bounds.top());
    w.writeInteger(bounds.width());
    w.writeInteger(bounds.height());
    w.writeInteger(design.FrontplattenNR());
    // A library file carries no element flags on any level.
    if (TPlatine* inner = macro.InnerBoard()) {
        inner->WriteObjects(stream, w, false, m_writingLibrary);
    } else {
        // The reader expects an object list after the panel fields, so a macro without an inner
        // board writes that of an empty board, with a count of 0.
        TPlatine empty;
        empty.WriteObjects(stream, w, false, m_writingLibrary);
    }
    design.SaveDecorations(w);
}

// ============================================================== reading

void TPlatine::ReadObjects(ByteStream& stream, StreamReader& r, TReadContext& context)
{
    // Only the outermost board resets, shows and closes the progress window. An inner board
    // changes the caption and leaves the rest to the read that is still running around it.
    const bool inner = OwningMacro != nullptr;
    if (inner) {
        progress::caption(readingText() + OwningMacro->MacroName());
    } else {
        progress::position(0);
        progress::caption(readingText());
        if (stream.isFileStream())
            progress::show();
    }
    // Objects read are added behind those already there, so this count marks where to cut on
    // failure. With 10 objects on the board and an error in the fourth one read, dropFrom(10)
    // leaves the first ten.
    const size_t before = m_objects.size();
    const TPrintSettings printSettings = PrintSettings;
    const BulkInsert bulk(*this);
    try {
        readObjectList(stream, r, context);
    } catch (...) {
        // Back to the board as it was: the objects read so far go again.
        dropFrom(before);
        PrintSettings = printSettings;
        if (!inner)
            progress::close();
        throw;
    }
    if (!inner)
        progress::close();
}

void TPlatine::readObjectList(ByteStream& stream, StreamReader& r, TReadContext& context)
{
    if (stream.size() < 2)
        return;
    const bool inner = OwningMacro != nullptr;
    // Owner and callbacks are set here and not in `take`, because a macro needs OnReadPanel while
    // its own record is being read.
    const auto prepare = [this](TBauteil& object, qint64) {
        object.Owner = this;
        installMacroCallbacks(object);
    };
    const auto take = [&](std::unique_ptr<TBauteil> object, int i, int n) {
        if (!inner)
            progress::position(int(std::lround(100.0 * i / n)));
        // The board owns the object from here on and `object` is empty, so the rest works on the
        // reference.
        TBauteil& o = InsertObject(std::move(object));
        if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
            if (!context.LibraryMode)
                context.Binder->ReadElement(*c, r, context);
            // The inner board is still being read here, so the macro's outer pins are brought up
            // to date after every macro pin that arrives.
            if (c->IsMacroPin() && OwningMacro)
                OwningMacro->SyncPinsWithInnerBoard();
            if (auto* macro = dynamic_cast<TMakro*>(c)) {
                macro->EnsurePanelDesign(this);
                macro->SetNumber(macro->Number());  // the design's caption
            }
            if (OnNeuesBauteil)
                OnNeuesBauteil(*this, *c);
        }
        // All that was read ends up selected. PasteFromStream relies on this to drag the new
        // objects, and CopyAsSvg to paint them.
        o.SetSelected(true);
    };
    ReadObjectList(r, context, prepare, take);
    if (context.FileVersion >= 40 && stream.isFileStream())
        PrintSettings.Read(r);
}

void TPlatine::installMacroCallbacks(TBauteil& o)
{
    // The callbacks hold a bare pointer to this board, so they must not be called once it is gone,
    // and an object that moves to another board needs them installed again.
    if (auto* macro = dynamic_cast<TMakro*>(&o)) {
        macro->OnReadPanel = [this](TMakro& m, ByteStream& s, StreamReader& r) { ReadMakroPanel(m, s, r); };
        macro->OnWritePanel = [this](TMakro& m, ByteStream& s, StreamWriter& w) { WriteMakroPanel(m, s, w); };
    } else if (auto* pin = dynamic_cast<TBTPin*>(&o)) {
        pin->OnLabelChanged = [this](TBTPin& p) { macroPinLabelChanged(p); };
    }
}

void TPlatine::ReadMakroPanel(TMakro& macro, ByteStream& stream, StreamReader& r)
{
    const qint64 at = stream.position();
    const std::int32_t layout = r.readInteger();
    int z = 0;
    bool transparent = false;
    int page = 0;
    // Without a marker the first integer is already the left edge. A record starting with 120
    // gives left 120, z-order 0, not transparent and page 0, and the next integer is the top.
    int left = layout;
    if (layout == -2 || layout == -1) {
        z = r.readInteger();
        transparent = r.readBoolean();
        left = r.readInteger();
    }
    const int top = r.readInteger();
    const int width = r.readInteger();
    const int height = r.readInteger();
    if (layout == -2)
        page = r.readInteger();
    // Checked before the inner board is read, so a bad record is refused early. A width or height
    // of zero passes, a negative one does not.
    if (!IsStoredCoordinate(left) || !IsStoredCoordinate(top) || !IsStoredCoordinate(width) ||
        !IsStoredCoordinate(height) || width < 0 || height < 0)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Makro-Frontplatte %1, %2, %3 x %4", "macro panel %1, %2, %3 x %4",
                                "panneau de macro %1, %2, %3 x %4")
                              .arg(left)
                              .arg(top)
                              .arg(width)
                              .arg(height));

    // This has to come before LoadInner, which goes down into the next level. With the limit of 32
    // that the message names, a macro on a board of depth 31 is still read and one on depth 32 is
    // refused.
    if (MacroDepth() >= kMaxMacroDepth)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Makros tiefer als 32 Ebenen verschachtelt", "macros nested deeper than 32 levels",
                                "macros imbriquées sur plus de 32 niveaux"));
    // Read inside an object list, the reader carries its context; a macro
    // read on its own reads at the current version.
    TReadContext alone;
    TReadContext& context = r.context() ? *r.context() : alone;
    macro.LoadInner(stream, r, *this, context);
    for (const TPlatine* b = this; b; b = b->ParentBoard) {
        if (macro.InnerBoard() == b)
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Makro enthält sich selbst", "macro contains itself",
                                    "la macro se contient elle-même"));
    }

    // Without a design the values are dropped, but they have been consumed, so the stream stands
    // at the right place. The page is taken only from files; a pasted macro keeps the page its
    // design has.
    if (TDesign* design = macro.PanelDesign) {
        if (layout == -2 || layout == -1) {
            design->SetZOrder(z);
            design->SetBisteTransparent(transparent);
            if (stream.isFileStream())
                design->SetFrontplattenNR(page);
        }
        design->SetElementBounds(QRect(left, top, width, height));
        design->RefreshTransparency();
    }
}

// ======================================================== copy and paste

void TPlatine::CopySelection()
{
    // A failed write may leave half a list behind, so the stream is emptied and CanPaste turns
    // false. Rewinding lets the next read start at the front.
    if (CopyStream) {
        CopyStream->clear();
        StreamWriter w(*CopyStream);
        try {
            WriteObjects(*CopyStream, w, true);
        } catch (const TUnstorableObject& e) {
            CopyStream->clear();
            showError(e.message());
        }
        CopyStream->setPosition(0);
    }
    if (OnAktTools)
        OnAktTools(*this);
}

QByteArray TPlatine::CopiedBytes() const
{
    return CopyStream ? CopyStream->data() : QByteArray();
}

QByteArray TPlatine::SelectionAsSvg()
{
    return selectionPicture(GetObjectsRect(true));
}

QByteArray TPlatine::selectionPicture(const TRect& u)
{
    if (u.IsEmpty())
        return {};
    // One board unit is one SVG unit; 127 of them to the inch make 0.2 mm.
    SvgPicture svg(QSize(u.Width(), u.Height()), 127, QStringLiteral("Quendrix"));
    QPainter painter(&svg);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the selection's top left corner to the origin: with u.Left at 100, an object at x 130
    // is drawn at 30.
    painter.translate(-u.Left, -u.Top);
    // The selected objects are painted as they look unselected. Their marks
    // are taken away quietly and put back after: the selection, the board's
    // view and the commands on the selection never learn of it (each change
    // announced would cost a repaint area and the like, per object).
    std::vector<TBauteil*> painted;
    // Collected from the board's list and not from the selection, so that overlapping objects are
    // painted in list order.
    painted.reserve(size_t(m_selection.Size()));
    for (const auto& o : m_objects)
        if (o->m_selected)
            painted.push_back(o.get());
    for (TBauteil* o : painted)
        o->m_selected = false;
    {
        const auto marked = qScopeGuard([&] {
            for (TBauteil* o : painted)
                o->m_selected = true;
        });
        for (TBauteil* o : painted)
            o->Paint(painter);
    }
    // The painter must finish before the data is taken, or the SVG would be incomplete.
    painter.end();
    return svg.Data();
}

TPlatine::TLook TPlatine::SelectionLook() const
{
    TLook look;
    look.Bounds = GetObjectsRect(true);
    for (const TBauteil* o : SelectedObjects()) {
        const auto* c = dynamic_cast<const TIOBauteil*>(o);
        if (!c)
            continue;
        look.Numbers.push_back(c->Number());
        look.StatesShown.push_back(c->ShowStates);
        // The flags of all components go into one flat list, inputs before outputs. A component
        // with 2 inputs and 1 output fills places 0 to 2, and the next one starts at 3. CopyAsSvg
        // walks its pins in the same order.
        for (const auto pins : {c->Inputs(), c->Outputs()})
            for (const TBauteilPin& p : pins)
                look.PinsConnected.push_back(p.Connected);
    }
    return look;
}

QByteArray TPlatine::CopyAsSvg(const QByteArray& copied, const TLook& look)
{
    if (copied.size() < 3)
        return {};
    // Reading announces nothing anywhere: no progress window, no stub
    // repaints on the board shown, no element for the panel's page check;
    // the panel's next place for a new element is put back.
    TProgressSink* const sink = ProgressSink();
    SetProgressSink(nullptr);
    const auto stubs = std::exchange(OnStubSelectionChanged, nullptr);
    const std::function<void()> panelBack = KeepPanelState();
    // Declared before the binder, the design and the scratch board, so it runs after they are
    // destroyed and their end goes unannounced as well. It also covers the early returns below.
    const auto restore = qScopeGuard([&] {
        if (panelBack)
            panelBack();
        OnStubSelectionChanged = stubs;
        SetProgressSink(sink);
    });
    TElementBinder quietBinder;
    const std::unique_ptr<TDesign> design = CreateDesign();
    TPlatine scratch;
    scratch.m_pictureOnly = true;
    scratch.SetPanelDesign(design.get());
    ByteStream stream(copied, false);
    StreamReader reader(stream);
    TReadContext context(kCurrentFileVersion);
    context.Binder = &quietBinder;
    context.PushDesign(design.get());
    try {
        scratch.ReadObjects(stream, reader, context);
    } catch (const std::exception&) {
        return {};
    }
    // What the bytes do not hold, as the selection had it.
    size_t component = 0;
    size_t pin = 0;
    for (const auto& o : scratch.m_objects) {
        auto* c = dynamic_cast<TIOBauteil*>(o.get());
        if (!c || !o->m_selected)
            continue;
        // Components are matched with the look by position alone. One more than the look holds
        // means that the two do not belong together, and no picture is made.
        if (component >= look.Numbers.size())
            return {};
        c->SetNumber(look.Numbers[component]);
        c->ShowStates = look.StatesShown[component];
        ++component;
        for (auto pins : {c->Inputs(), c->Outputs()})
            for (TBauteilPin& p : pins)
                if (pin < look.PinsConnected.size())
                    p.Connected = look.PinsConnected[pin++];
    }
    return scratch.selectionPicture(look.Bounds);
}

bool TPlatine::CanPaste() const
{
    return CopyStream && CopyStream->size() > 0;
}

bool TPlatine::PasteBytes(const QByteArray& copied)
{
    if (!CopyStream)
        return false;
    // Other bytes replace the board's own copy, while empty or equal ones leave it in use. True
    // means that there was something to paste; PasteFromStream still does nothing while objects
    // are being placed.
    if (!copied.isEmpty() && copied != CopyStream->data())
        *CopyStream = ByteStream(copied, false);
    if (CopyStream->size() == 0)
        return false;
    CopyStream->setPosition(0);
    PasteFromStream(*CopyStream, kCurrentFileVersion);
    return true;
}

void TPlatine::PasteFromStream(ByteStream& stream, int fileVersion)
{
    if (Mode() == TBoardMode::Placing || stream.size() < 3)
        return;
    EnterPlacingMode();
    StreamReader reader(stream);
    TReadContext context(fileVersion);
    context.PushDesign(PanelDesign());
    try {
        ReadObjects(stream, reader, context);
    } catch (...) {
        // Rewound here as after success, so the same copy can be pasted again. ReadObjects has
        // already dropped its objects, which leaves only the mode to put back.
        stream.setPosition(0);
        SetMode(Editor().PreviousMode);
        throw;
    }
    stream.setPosition(0);
    // The copy at the mouse shows the pins its own wires meet as connected,
    // as they looked where they were copied; the tidy-up at the drop marks
    // them on the board.
    markPinsMetBy(selectedSegments());
    BeginPlacingDrag();
}
