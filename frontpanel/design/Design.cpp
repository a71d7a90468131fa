/*
 * Carries out the editing of a front panel: placing, selecting, moving, resizing, aligning,
 * stacking and streaming its elements, and the context menu for them. The design owns the elements
 * in m_elements, whose order is the stacking order from bottom to top, and keeps one frame for
 * each selected element in m_selection. A frame refers to its element, so an element is deselected
 * before it leaves the list. While editing, element widgets let the mouse through to the frames
 * and the design; a frame turns a drag into MoveSelection for the whole selection or into an
 * outline that is applied on release.
 */
#include "frontpanel/design/Design.h"

#include "core/DesignRecord.h"
#include "core/DialogStates.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTabBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// A one-shot request: the next SurfaceRelease repaints the design and clears the flag.
bool RepaintOnMouseUp = false;

// Compares the exact spelling, case included, which is why LoadDecorations passes the registered
// name of a class and not the name as it was read from the stream.
bool IsDecorationClass(const QString& className)
{
    static const QStringList names = {QStringLiteral("TBeschriftung"), QStringLiteral("TFlaeche"),
                                      QStringLiteral("TRahmen"), QStringLiteral("TSkale"), QStringLiteral("TLogo")};
    return names.contains(className);
}

namespace {

// The frame is this much larger than its element on every side.
constexpr int FrameBand = 6;

// A cast across to the widget side of the element; null when the element is no widget, so the
// callers test the result before they use it.
QWidget* widgetOf(TFP_Element& e)
{
    return dynamic_cast<QWidget*>(&e);
}

// Every field of the source's element stream, read at the version of an
// in-memory copy: the page, size, hint, frame and hotkeys too, not the
// position.
void CopyElementSettings(TFP_Element& source, TFP_Element& target)
{
    // The target must be of the source's class, since it reads back the layout the source wrote.
    // Writing leaves the position at the end of the buffer, so it is set back to 0 before the
    // reading starts.
    ByteStream buffer;
    StreamWriter w(buffer);
    source.WriteToStream(w);
    buffer.setPosition(0);
    StreamReader r(buffer);
    target.ReadFromStream(r, 255);
}

// While it lives the element's settings may change (a dialog, copied
// settings, a new frame); when it ends, the width follows the height by the
// element's aspect ratio only when that ratio changed, so that a change that
// leaves the shape alone leaves the size alone.
class KeptShape {
public:
    // Null is accepted and makes the guard do nothing; the menu's frame command passes it when the
    // design itself is edited.
    explicit KeptShape(TPanelElement* element) : m_element(element), m_ratio(element ? element->AspectRatio() : 0) {}
    KeptShape(const KeptShape&) = delete;
    KeptShape& operator=(const KeptShape&) = delete;
    ~KeptShape()
    {
        if (m_element && m_element->AspectRatio() != m_ratio)
            m_element->ApplyAspectRatio();
    }

private:
    // A guarded pointer, so that an element destroyed while the dialog is open is not touched when
    // the guard ends.
    QPointer<TPanelElement> m_element;
    double m_ratio;
};

} // namespace

// The rubber band and the resize outline, drawn over everything on the
// design and combined with what lies beneath (drawn twice they vanish).
class TDesignOverlay : public QWidget {
public:
    // A child of the design that covers it completely, so it must let the mouse through, or the
    // frames and the design would get no events while a band or an outline shows. It paints no
    // background of its own, which keeps the panel visible beneath.
    explicit TDesignOverlay(TPanelDesign& design) : QWidget(&design), m_design(design)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void Refresh()
    {
        // Elements and frames are raised in the course of editing, so the overlay puts itself on
        // top again at each refresh and takes the design's present size.
        const bool shown = m_design.BandShown() || !m_design.ShownOutline().isEmpty();
        if (shown) {
            setGeometry(m_design.rect());
            raise();
        }
        setVisible(shown);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // With a black pen this operation inverts the pixels beneath: the line stays visible on
        // light and on dark ground.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        if (m_design.BandShown())
            p.drawRect(m_design.Band().adjusted(-1, -1, 1, 1));
        if (!m_design.ShownOutline().isEmpty())
            p.drawRect(m_design.ShownOutline().adjusted(1, 1, -1, -1));
    }

private:
    TPanelDesign& m_design;
};

// ================================================================ TSizer

TSizer::TSizer(TPanelDesign& design, TFP_Element& element)
    : QWidget(&design), m_design(design), m_element(element)
{
    // paintEvent fills the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitToElement();
}

void TSizer::FitToElement()
{
    // An element at (20, 30) of 40 x 20 pixels gets a frame at (14, 24) of 52 x 32. It must be
    // called after every change of the element's bounds made here, because the frame does not
    // follow by itself.
    setGeometry(m_element.ElementBounds().adjusted(-FrameBand, -FrameBand, FrameBand, FrameBand));
}

// Handles are 6 x 6 pixels, in frame coordinates: 1 to 3 down the left side, 4 top middle, 5
// bottom middle, 6 right middle, 7 top right, 8 bottom right. In a frame 52 wide, handle 4 covers
// x 23 to 28. HandleUsable, ResizeOutline and the cursor table rely on the same numbers.
QRect TSizer::HandleRect(int i) const
{
    const int w = width(), h = height();
    const int cx = w / 2 - 3, cy = h / 2 - 3;
    switch (i) {
    case 1: return QRect(QPoint(0, 0), QPoint(5, 5));
    case 2: return QRect(QPoint(0, cy), QPoint(5, cy + 5));
    case 3: return QRect(QPoint(0, h - 6), QPoint(5, h - 1));
    case 4: return QRect(QPoint(cx, 0), QPoint(cx + 5, 5));
    case 5: return QRect(QPoint(cx, h - 6), QPoint(cx + 5, h - 1));
    case 6: return QRect(QPoint(w - 6, cy), QPoint(w - 1, cy + 5));
    case 7: return QRect(QPoint(w - 6, 0), QPoint(w - 1, 5));
    case 8: return QRect(QPoint(w - 6, h - 6), QPoint(w - 1, h - 1));
    default: return {};
    }
}

// A corner changes both dimensions and needs both to be scalable; a side handle needs just its own
// direction. An element that is no TPanelElement has no usable handle.
bool TSizer::HandleUsable(int i) const
{
    auto* element = dynamic_cast<TPanelElement*>(&m_element);
    const bool horizontal = element && element->GetBisteHSkalierbar();
    const bool vertical = element && element->GetBisteVSkalierbar();
    switch (i) {
    case 1: case 3: case 7: case 8: return horizontal && vertical;
    case 2: case 6: return horizontal;
    case 4: case 5: return vertical;
    default: return false;
    }
}

int TSizer::HandleAt(QPoint p) const
{
    // On a small frame the handles overlap and the highest number wins. Usability is tested after
    // that, so an unusable winner gives 0 even where a usable handle lies under it.
    int found = 0;
    for (int i = 1; i <= 8; ++i) {
        // Right and bottom edges do not belong to the handle here.
        const QRect r = HandleRect(i);
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom())
            found = i;
    }
    return found != 0 && HandleUsable(found) ? found : 0;
}

void TSizer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The frame covers part of the design, so it repaints the panel colour and the grid there;
    // PaintGrid shifts its lines to meet those of the design.
    p.fillRect(rect(), toQColor(m_design.HintergrundFarbe));
    TPanelDesign::PaintGrid(p, *this);
    // During a move the handles are left out.
    if (Moving)
        return;
    for (int i = 1; i <= 8; ++i) {
        // Grey marks a handle that does nothing, either because several elements are selected or
        // because the element does not scale that way.
        const QColor c = Sizeable && HandleUsable(i) ? Qt::black : Qt::gray;
        p.fillRect(HandleRect(i), c);
    }
}

// Integer division cuts towards zero: with a grid of 8, 23 becomes 16 and -5 becomes 0, so a drag
// shorter than one grid step moves nothing in either direction. A grid of 1 or less leaves the
// value alone.
int TSizer::TruncateToGrid(int v)
{
    return GridSize > 1 ? v / GridSize * GridSize : v;
}

// Works in frame coordinates on an outline one pixel outside the element; right and bottom are
// exclusive until the return. For a 40 x 40 element the frame is 52 x 52 and the edges start at 5
// and 47. Dragging handle 6 by 16 without a ratio gives right = 63, an outline 58 wide, which
// FrameRelease shrinks to an element 56 wide. Crossed edges are allowed here and put in order on
// release.
QRect TSizer::ResizeOutline(int handle, QPoint delta, QSize frame, double ratio, int c, bool snapLines, QPoint origin)
{
    const int a = delta.x(), b = delta.y();
    int left = 5, top = 5, right = frame.width() - 5, bottom = frame.height() - 5;
    const bool movesLeft = handle == 1 || handle == 2 || handle == 3;
    const bool movesTop = handle == 1 || handle == 4 || handle == 7;
    const bool movesRight = handle == 6 || handle == 7 || handle == 8;
    const bool movesBottom = handle == 3 || handle == 5 || handle == 8;
    if (movesLeft)
        left += a;
    if (movesTop)
        top += b;
    if (movesRight)
        right += a;
    if (movesBottom)
        bottom += b;
    const bool corner = handle == 1 || handle == 3 || handle == 7 || handle == 8;
    // At a corner the larger movement decides the size and the other dimension follows; on a tie
    // the vertical one leads.
    const bool verticalLeads = std::abs(b) >= std::abs(a);
    // Which edge follows the other dimension: 'L', 'T', 'R', 'B' or none.
    char computed = 0;
    // A ratio of 0 means free proportions. Otherwise a side handle sets its own dimension and the
    // bottom or right edge follows, while at a corner the following edge is one of the two being
    // dragged, so that the opposite corner stays fixed.
    if (ratio > 0) {
        if (handle == 2 || handle == 6)
            computed = 'B';
        else if (handle == 4 || handle == 5)
            computed = 'R';
        else if (corner && verticalLeads)
            computed = movesLeft ? 'L' : 'R';
        else if (corner)
            computed = movesTop ? 'T' : 'B';
    }
    // The ratio is width to height of the area inside the bevel, so the bevel is taken off before
    // scaling and added again after it. With ratio 2, bevel 4 and an outline 42 high, the width
    // becomes (42 - 4) * 2 + 4 = 80.
    auto follow = [&](int bevel) {
        switch (computed) {
        case 'L': left = right - roundEven(ratio * (bottom - top - bevel)) - bevel; break;
        case 'R': right = left + roundEven(ratio * (bottom - top - bevel)) + bevel; break;
        case 'T': top = bottom - roundEven((right - left - bevel) / ratio) - bevel; break;
        case 'B': bottom = top + roundEven((right - left - bevel) / ratio) + bevel; break;
        }
    };
    follow(c);
    if (snapLines && GridSize > 1) {
        // Edges on the design snap so that the element's edges lie on grid lines.
        auto lowEdge = [](int v) { return v / GridSize * GridSize - 1; };
        // The margin of one pixel between outline and element explains the -1 here and the +1
        // below. With a grid of 8, a left edge at 21 on the design goes to 15 and the element
        // starts at 16; a right edge at 45 goes to 41 and the element ends at 40.
        auto highEdge = [](int v) { return v / GridSize * GridSize + 1; };
        if (movesLeft && computed != 'L')
            left = lowEdge(left + origin.x()) - origin.x();
        if (movesTop && computed != 'T')
            top = lowEdge(top + origin.y()) - origin.y();
        if (movesRight && computed != 'R')
            right = highEdge(right + origin.x()) - origin.x();
        if (movesBottom && computed != 'B')
            bottom = highEdge(bottom + origin.y()) - origin.y();
        // Snapping has moved the edges that the computed one depends on, so it is worked out once
        // more. That edge itself was left out of the snapping because it would be overwritten
        // here.
        follow(0);
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TSizer::outlineFor(QPoint p, Qt::KeyboardModifiers mods) const
{
    const bool ctrl = mods & Qt::ControlModifier;
    // The press point was cut to the grid in the same way, so the difference is a whole number of
    // grid steps: with a grid of 8, a press at 3 and a mouse at 17 give 16 - 0 = 16. Ctrl works in
    // single pixels.
    const QPoint at = ctrl ? p : QPoint(TruncateToGrid(p.x()), TruncateToGrid(p.y()));
    auto* element = dynamic_cast<TPanelElement*>(&m_element);
    const double ratio = element ? element->AspectRatio() : 0;
    const int c = element ? 2 * element->BevelExtent() : 0;
    return ResizeOutline(m_handle, at - m_resizeStart, size(), ratio, c, mods & Qt::ShiftModifier, pos());
}

void TSizer::startMoving()
{
    Moving = true;
    m_design.StartMove();
    update();
}

void TSizer::FramePress(QPoint p, Qt::KeyboardModifiers mods)
{
    // Qt delivers the double-click in place of a second press; its dialog has already run, and
    // acting on the press would start a move with no button held.
    if (m_doubleClickPending) {
        m_doubleClickPending = false;
        return;
    }
    // When the design answers true, it has deselected this element and thereby deleted this frame.
    // Nothing of the frame may be used after that, hence the immediate return.
    if (m_design.FramePressed(m_element, p + pos()))
        return;
    const int h = HandleAt(p);
    if (h != 0 && Sizeable) {
        m_handle = h;
        m_resizeStart = mods & Qt::ControlModifier ? p : QPoint(TruncateToGrid(p.x()), TruncateToGrid(p.y()));
        // The outline shows from the press on, and m_outline is set even if the mouse does not
        // move, since FrameRelease reads it.
        m_outline = outlineFor(p, mods);
        m_design.ShowOutline(m_outline.translated(pos()));
        update();
        return;
    }
    m_start = p;
    // With Shift held the press does not start a move; the first drag step in FrameMove does.
    if (!(mods & Qt::ShiftModifier))
        startMoving();
}

QPoint TSizer::confined(QPoint p) const
{
    // Converts to design coordinates, limits the point there and converts back. The lower bound of
    // 7 on right and bottom keeps the range valid for std::clamp on a very small design: a width
    // of 10 would otherwise give an upper limit of 3.
    const QPoint at = p + pos();
    const int right = std::max(m_design.width() - 7, 7), bottom = std::max(m_design.height() - 7, 7);
    return QPoint(std::clamp(at.x(), 7, right), std::clamp(at.y(), 7, bottom)) - pos();
}

void TSizer::FrameMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    OverHandle = Sizeable && HandleAt(p) != 0;
    // A drag is held within the design, however far the mouse goes outside it; without a button
    // the position serves for the hint.
    if (buttons & Qt::LeftButton)
        p = confined(p);
    else
        m_design.HoverAt(p + pos());
    if (m_handle == 0) {
        if (!Moving) {
            // The first step records where the drag begins and moves nothing. It also serves drags
            // handed over by the design, which had no FramePress on this frame.
            m_start = p;
            if ((buttons & Qt::LeftButton) && HandleAt(p) == 0)
                startMoving();
            return;
        }
        // The point is relative to the frame, which moves along, so the difference is what remains
        // since the last step. With a grid of 8, a start at 10 and a mouse at 21 give 11, cut to
        // 8; the frame moves 8, the mouse then stands at 13 and the remaining 3 count towards the
        // next step.
        int dx = p.x() - m_start.x(), dy = p.y() - m_start.y();
        if (!(mods & Qt::ControlModifier)) {
            dx = TruncateToGrid(dx);
            dy = TruncateToGrid(dy);
            if ((mods & Qt::ShiftModifier) && GridSize > 1) {
                // Shift puts the element's corner on the grid.
                const QPoint at = m_element.ElementBounds().topLeft();
                // The target position is cut to the grid, not the distance: an element at 21
                // dragged by 6 aims at 27, is put at 24 and so moves by 3.
                dx = TruncateToGrid(at.x() + p.x() - m_start.x()) - at.x();
                dy = TruncateToGrid(at.y() + p.y() - m_start.y()) - at.y();
            }
        }
        m_design.MoveSelection(dx, dy);
        return;
    }
    if (!Sizeable)
        return;
    const QRect outline = outlineFor(p, mods);
    // Many mouse steps fall into the same grid cell; the overlay is refreshed when the outline has
    // really changed.
    if (outline != m_outline) {
        m_outline = outline;
        m_design.ShowOutline(m_outline.translated(pos()));
    }
}

// Ends a move or a resize. The outline goes away in both cases; without an active handle there is
// no new size to apply.
void TSizer::FrameRelease()
{
    m_design.ShowOutline({});
    OverHandle = false;
    const bool wasMoving = Moving;
    Moving = false;
    // The flag is cleared before this call, and EndMove clears it on the other selected frames
    // too.
    if (wasMoving)
        m_design.EndMove();
    update();
    if (m_handle == 0)
        return;
    m_handle = 0;
    // An edge dragged past its opposite leaves a negative width or height; normalizing puts the
    // edges in order, and the minimum of 1 below keeps the element from vanishing.
    const QRect o = m_outline.normalized();
    // The element is the outline shrunk by its one-pixel margin.
    const QRect target(pos() + o.topLeft() + QPoint(1, 1), QSize(std::max(o.width() - 2, 1), std::max(o.height() - 2, 1)));
    const QRect before = m_element.ElementBounds();
    m_element.SetElementBounds(target);
    // The frame is fitted to the bounds the element reports, not to the target that was asked for.
    FitToElement();
    m_design.RefreshTransparency();
    // A handle clicked without a move changes nothing.
    if (m_element.ElementBounds() != before)
        ProjectModified = true;
}

void TSizer::FrameDoubleClick()
{
    // Set before the dialog so that it is in place when mouseDoubleClickEvent passes on its press.
    m_doubleClickPending = true;
    if (auto* element = dynamic_cast<TPanelElement*>(&m_element)) {
        // Lives until the dialog call has returned; then the width is adapted if the aspect ratio
        // changed, and the frame is fitted to the result.
        const KeptShape shape(element);
        RunPropertiesDialog([element] { return element->EditProperties(); });
    }
    FitToElement();
}

void TSizer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        FramePress(event->position().toPoint(), event->modifiers());
}

void TSizer::mouseMoveEvent(QMouseEvent* event)
{
    const int h = HandleAt(event->position().toPoint());
    // Indexed by the handle number, with 0 for no handle. HandleAt returns usable handles only, so
    // over an unusable one the arrow stays.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,    Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeVerCursor,
                                             Qt::SizeHorCursor,   Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
    setCursor(Sizeable ? shapes[h] : Qt::ArrowCursor);
    FrameMove(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TSizer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        FrameRelease();
}

void TSizer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double-click comes as one event: the dialog, then its press,
    // which the pending flag swallows.
    FrameDoubleClick();
    FramePress(event->position().toPoint(), event->modifiers());
}

// ========================================================== TPanelDesign

TPanelDesign::TPanelDesign(QWidget* parent) : TPanelElement(parent)
{
    setGeometry(0, 0, 60, 90);
    BackgroundFollowsPanel = true;
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Owned by the design as its Qt parent.
    m_overlay = new TDesignOverlay(*this);
}

TPanelDesign::~TPanelDesign()
{
    // The frames refer to the elements and go first. Both kinds are child widgets as well as owned
    // here; deleting them now takes them off the child list before the widget base class would
    // delete its children.
    m_selection.clear();
    m_elements.clear();
}

// Does not check k: it must lie in 0 .. SelectionCount() - 1.
TFP_Element& TPanelDesign::SelectedElement(int k) const
{
    return m_selection[size_t(k)]->Element();
}

// Null means that the element is not selected; this is how the other methods test for a selection.
TSizer* TPanelDesign::FrameOf(const TFP_Element* element) const
{
    for (const auto& f : m_selection)
        if (&f->Element() == element)
            return f.get();
    return nullptr;
}

void TPanelDesign::undoPoint()
{
    if (OnUndo)
        OnUndo();
}

// -------------------------------------------------------------- elements

TFP_Element& TPanelDesign::AddElement(const QString& className)
{
    return addElement(className, 0);
}

// The offset goes with the class name into the creation, which throws when it fails.
// LoadDecorations gives the stream position of the name, AddElement gives 0.
TFP_Element& TPanelDesign::addElement(const QString& className, qint64 offset)
{
    return InsertElement(PanelElementClasses().CreateOrThrow(className, offset));
}

// Hands the ownership to the caller, or returns null if the element is not in this list. The
// widget loses its event filter and its parent as well; with the parent left in place, the design
// would still delete it as a child.
std::unique_ptr<TFP_Element> TPanelDesign::TakeElement(TFP_Element* element)
{
    const int i = IndexOfElement(element);
    if (i < 0)
        return nullptr;
    DeselectElement(element);
    std::unique_ptr<TFP_Element> taken = std::move(m_elements[size_t(i)]);
    m_elements.erase(m_elements.begin() + i);
    if (QWidget* w = widgetOf(*taken)) {
        w->removeEventFilter(this);
        w->hide();
        w->setParent(nullptr);
    }
    updateGeometry();
    return taken;
}

// Takes over the ownership and puts the element on top of the others. The returned reference stays
// valid while the list grows, because the list holds pointers.
TFP_Element& TPanelDesign::InsertElement(std::unique_ptr<TFP_Element> made)
{
    TFP_Element& e = *made;
    e.SetOwnerDesign(this);
    if (QWidget* w = widgetOf(e)) {
        w->setParent(this);
        // Its moves and resizes change what the design must show.
        w->installEventFilter(this);
        // While editing, the widget is inert and lets the mouse through, so that a click on it
        // reaches its frame or the design.
        w->setEnabled(!m_editing);
        w->setAttribute(Qt::WA_TransparentForMouseEvents, m_editing);
    }
    if (auto* pe = dynamic_cast<TPanelElement*>(&e)) {
        pe->userEdit = true;
        if (IsDecorationClass(e.ClassName()))
            pe->SetShowHint(false);
    }
    // The element joins the active page whatever page it had before; settings read into it later
    // may change that again.
    e.SetFrontplattenNR(m_activePage);
    m_elements.push_back(std::move(made));
    // Needed after setParent, which hides a widget.
    setElementVisible(e, shownOnPage(e));
    // Called last, when the element is in the list, has its page and its visibility.
    if (OnElementPlaced)
        OnElementPlaced(e);
    return e;
}

// The pointer is invalid afterwards. An element that is not in this list is left alone.
void TPanelDesign::DeleteElement(TFP_Element* element)
{
    const int i = IndexOfElement(element);
    if (i < 0)
        return;
    DeselectElement(element);
    m_elements.erase(m_elements.begin() + i);
    updateGeometry();
}

int TPanelDesign::IndexOfElement(const TFP_Element* element) const
{
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].get() == element)
            return int(i);
    return -1;
}

void TPanelDesign::ReadElement(TFP_Element* element, StreamReader& r, int fileVersion)
{
    if (IndexOfElement(element) < 0)
        return;
    // Reading may change bounds and page, so the frame is dropped first and the visibility is
    // decided anew afterwards. For an element that is not in the list nothing is read from the
    // stream.
    DeselectElement(element);
    ReadElementRecord(*element, r, fileVersion);
    setElementVisible(*element, shownOnPage(*element));
    if (OnElementPlaced)
        OnElementPlaced(*element);
}

// The smallest size, from the design's origin, that shows every visible element. An element at x
// 10 and 30 wide has right() = 39 and asks for a width of 40. Without visible elements the size is
// 0 x 0.
QSize TPanelDesign::minimumSizeHint() const
{
    QSize extent(0, 0);
    for (const auto& e : m_elements) {
        const QWidget* w = widgetOf(*e);
        // Asks whether the widget would show if the design did, so the size is also right while
        // the design itself is hidden.
        if (w && w->isVisibleTo(this))
            extent = extent.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
    }
    return extent;
}

// Only watches: a moved, resized, shown or hidden element changes minimumSizeHint, so the layout
// is told. The event goes on to the base class.
bool TPanelDesign::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        updateGeometry();
        break;
    default:
        break;
    }
    return TPanelElement::eventFilter(watched, event);
}

// Returns 0 when written, and -1 with nothing written when the element is not in this list.
int TPanelDesign::WriteElement(TFP_Element* element, StreamWriter& w)
{
    if (IndexOfElement(element) < 0)
        return -1;
    WriteElementRecord(*element, w);
    return 0;
}

QStringList TPanelDesign::DataFiles() const
{
    QStringList files;
    for (const auto& e : m_elements)
        files << e->DataFiles();
    return files;
}

// Stores the list position counted from 1 in each element, the bottom one first. RestoreZOrder
// sorts by these numbers, so they must be up to date before the elements are saved.
void TPanelDesign::NumberZOrder()
{
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->SetZOrder(int(i) + 1);
}

void TPanelDesign::RestoreZOrder()
{
    SortByStoredZOrder(m_elements);
    placeFrames();
}

// Window order follows the list: each element directly above its frame.
void TPanelDesign::placeFrames()
{
    // Raising from the bottom of the list upwards leaves the last element on top, and each frame
    // directly below its own element.
    for (const auto& e : m_elements) {
        if (TSizer* f = FrameOf(e.get())) {
            f->FitToElement();
            f->raise();
        }
        if (QWidget* w = widgetOf(*e))
            w->raise();
    }
}

void TPanelDesign::moveElement(int from, int to)
{
    // The target index counts in the list after the removal: moving 1 to 3 in A B C D gives A C D
    // B.
    auto e = std::move(m_elements[size_t(from)]);
    m_elements.erase(m_elements.begin() + from);
    m_elements.insert(m_elements.begin() + to, std::move(e));
}

// ------------------------------------------------------------- selection

void TPanelDesign::SelectElement(int index)
{
    // A running panel shows no selection frames: nothing on it can be
    // moved or resized.
    if (!m_editing)
        return;
    if (index >= 0 && index < ElementCount()) {
        TFP_Element& e = Element(index);
        const QWidget* w = widgetOf(e);
        // Tests for an explicit hide, so elements can also be selected while the design as a whole
        // is not on the screen.
        const bool visible = w ? !w->isHidden() : shownOnPage(e);
        if (!IsSelected(&e) && visible) {
            m_selection.push_back(std::make_unique<TSizer>(*this, e));
            TSizer& frame = *m_selection.back();
            // A new frame would lie over its element; below it, just the band around the element
            // shows.
            if (w)
                frame.stackUnder(const_cast<QWidget*>(w));
            frame.show();
        }
    }
    updateSizeable();
}

// Deletes the element's frame; without one nothing happens. Callers inside a frame must not touch
// that frame afterwards.
void TPanelDesign::DeselectElement(const TFP_Element* element)
{
    for (size_t k = 0; k < m_selection.size(); ++k) {
        if (&m_selection[k]->Element() == element) {
            m_selection.erase(m_selection.begin() + qsizetype(k));
            updateSizeable();
            return;
        }
    }
}

// A negative index clears the whole selection; an index past the end removes nothing.
void TPanelDesign::ClearSelection(int index)
{
    if (index < 0)
        m_selection.clear();
    else if (index < SelectionCount())
        m_selection.erase(m_selection.begin() + index);
    updateSizeable();
}

// Called after each change in the number of frames, since resizing is offered for a single
// selected element and not for a group.
void TPanelDesign::updateSizeable()
{
    for (const auto& f : m_selection) {
        f->Sizeable = m_selection.size() == 1;
        f->update();
    }
    update();
}

// ------------------------------------------------------------------ pages

bool TPanelDesign::shownOnPage(const TFP_Element& e) const
{
    // A nested design without elements has nothing to show and stays hidden even on its own page.
    if (auto* nested = dynamic_cast<const TDesign*>(&e))
        return e.FrontplattenNR() == m_activePage && nested->ElementCount() > 0;
    return e.FrontplattenNR() == m_activePage;
}

void TPanelDesign::setElementVisible(TFP_Element& e, bool visible)
{
    if (QWidget* w = widgetOf(e)) {
        // The nested design's own flag can hold it back but cannot show it on a page it does not
        // belong to.
        if (auto* nested = dynamic_cast<TPanelDesign*>(&e))
            visible = visible && nested->m_isVisible;
        w->setVisible(visible);
    }
}

void TPanelDesign::ShowPage(int page)
{
    m_activePage = page;
    for (const auto& e : m_elements) {
        const bool shown = shownOnPage(*e);
        // A hidden element must not keep a frame, which would remain on the panel and could be
        // dragged.
        if (!shown)
            DeselectElement(e.get());
        setElementVisible(*e, shown);
    }
}

QString TPanelDesign::GetPageName() const
{
    const int tabs = TabControl ? TabControl->count() : 0;
    // The number is that of the next page, so the name must be taken before the tab is added: with
    // two tabs the result ends in 3.
    return Lang3("Frontplatte ", "Front panel ", "Panneau de contrôle ") + QString::number(tabs + 1);
}

void TPanelDesign::MoveSelectionToPage(int page)
{
    // The page numbers change while the selection still exists; then the frames go, and showing
    // the active page again hides what has left it.
    for (const auto& f : m_selection)
        f->Element().SetFrontplattenNR(page);
    ClearSelection(-1);
    ShowPage(m_activePage);
}

// Switches between editing, where the design gets the mouse, and operation, where the elements do.
// The selection is dropped on leaving, because SelectElement accepts nothing outside the editing
// mode.
void TPanelDesign::SetEditing(bool editing)
{
    if (!editing)
        ClearSelection(-1);
    m_editing = editing;
    for (const auto& e : m_elements) {
        if (QWidget* w = widgetOf(*e)) {
            w->setEnabled(!editing);
            w->setAttribute(Qt::WA_TransparentForMouseEvents, editing);
        }
        if (auto* pe = dynamic_cast<TPanelElement*>(e.get()))
            pe->userEdit = editing;
    }
}

void TPanelDesign::SetisVisible(bool visible)
{
    m_isVisible = visible;
    // A design outside any window is not shown on its own.
    if (parentWidget())
        setVisible(visible);
}

// ------------------------------------------------------------- editing

int TPanelDesign::ElementAt(QPoint p) const
{
    // Searches from the top down, so the element the user sees is the one hit.
    for (int i = ElementCount() - 1; i >= 0; --i) {
        TFP_Element& e = Element(i);
        if (const TSizer* f = FrameOf(&e)) {
            // For a selected element the frame counts, band and handles included. The rectangle is
            // taken one pixel larger to the right and below, here as for the unselected elements:
            // one at x 10 and 20 wide is hit from 10 to 30.
            if (f->geometry().adjusted(0, 0, 1, 1).contains(p))
                return i;
            continue;
        }
        const QWidget* w = widgetOf(e);
        if (w && w->isHidden())
            continue;
        if (auto* nested = dynamic_cast<const TPanelDesign*>(&e); nested && !nested->m_isVisible)
            continue;
        if (e.ElementBounds().adjusted(0, 0, 1, 1).contains(p))
            return i;
    }
    return -1;
}

QPoint TPanelDesign::MoveSelection(int dx, int dy)
{
    // Nothing selected, nothing moves: the project stays as it is.
    if (m_selection.empty())
        return {};
    // One common shift is worked out for the whole selection, so the elements keep their
    // distances. At the left and top the shift is shortened: an element at x 3 has its frame at
    // -3, and a shift of -8 becomes -3, which stops it at 0. At the right and bottom a shift that
    // goes too far is cancelled.
    for (const auto& f : m_selection) {
        const QRect g = f->geometry();
        if (g.left() + dx < -FrameBand)
            dx = -g.left() - FrameBand;
        if (g.top() + dy < -FrameBand)
            dy = -g.top() - FrameBand;
        if (g.left() + g.width() + dx > width() + FrameBand)
            dx = 0;
        if (g.top() + g.height() + dy > height() + FrameBand)
            dy = 0;
    }
    if (dx == 0 && dy == 0)
        return {};
    ProjectModified = true;
    // Tells EndMove that the backgrounds of transparent elements have to be taken again.
    m_moved = true;
    for (const auto& f : m_selection) {
        TFP_Element& e = f->Element();
        e.SetElementBounds(e.ElementBounds().translated(dx, dy));
        f->FitToElement();
        // A transparent element moved off the grid shows a new background.
        const bool offGrid = (dx != 0 && dx != GridSize) || (dy != 0 && dy != GridSize);
        if (auto* pe = dynamic_cast<TPanelElement*>(&e); pe && pe->GetBisteTransparent() && offGrid)
            grabBackground(*pe);
    }
    update();
    // The shift really carried out, which may be smaller than the one asked for.
    return {dx, dy};
}

void TPanelDesign::ToFront()
{
    // The list is indexed as it stands after each move.
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (IsSelected(&Element(i)))
            moveElement(i, ElementCount() - 1);
    // The list order is what counts; the stored numbers and then the windows are brought into line
    // with it.
    NumberZOrder();
    placeFrames();
}

void TPanelDesign::ToBack()
{
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (IsSelected(&Element(i)))
            moveElement(i, 0);
    NumberZOrder();
    placeFrames();
}

// Kinds 0 to 5 are left, right, top, bottom, horizontal middle and vertical middle. A single
// element is aligned to the grid, several to the one selected last; other kinds and an empty
// selection change nothing.
void TPanelDesign::AlignSelection(int kind)
{
    if (m_selection.empty() || kind < 0 || kind > 5)
        return;
    auto setLeft = [](TFP_Element& e, int left) {
        QRect b = e.ElementBounds();
        b.moveLeft(left);
        e.SetElementBounds(b);
    };
    auto setTop = [](TFP_Element& e, int top) {
        QRect b = e.ElementBounds();
        b.moveTop(top);
        e.SetElementBounds(b);
    };
    if (m_selection.size() == 1) {
        if (GridSize < 2)
            return;
        TFP_Element& e = SelectedElement(0);
        // The frame does not follow the element, so it is removed here and made anew at the new
        // place.
        DeselectElement(&e);
        const QRect b = e.ElementBounds();
        const double g = GridSize;
        switch (kind) {
        case 0: setLeft(e, roundEven(b.left() / g) * GridSize); break;
        // Rounds the right edge and not the left: left 10, width 25 and a grid of 8 give 35 / 8,
        // rounded to 4, so the right edge goes to 32 and the left to 7.
        case 1: setLeft(e, roundEven((b.left() + b.width()) / g) * GridSize - b.width()); break;
        case 2: setTop(e, roundEven(b.top() / g) * GridSize); break;
        case 3: setTop(e, roundEven((b.top() + b.height()) / g) * GridSize - b.height()); break;
        case 4: setLeft(e, roundEven((b.left() + b.width() / 2.0) / g) * GridSize - roundEven(b.width() / 2.0)); break;
        case 5: setTop(e, roundEven((b.top() + b.height() / 2.0) / g) * GridSize - roundEven(b.height() / 2.0)); break;
        }
        RefreshTransparency();
        SelectElement(IndexOfElement(&e));
        return;
    }
    // The reference leaves the selection first, so the loop below does not move it. Its value for
    // the chosen kind is taken before anything else changes.
    TFP_Element& ref = SelectedElement(SelectionCount() - 1);
    DeselectElement(&ref);
    const QRect r = ref.ElementBounds();
    const int v = std::array{r.left(), r.left() + r.width(), r.top(), r.top() + r.height(),
                             r.left() + r.width() / 2, r.top() + r.height() / 2}[size_t(kind)];
    // Each pass deselects the first element, which ends the loop and leaves nothing selected.
    while (!m_selection.empty()) {
        TFP_Element& e = SelectedElement(0);
        DeselectElement(&e);
        const QRect b = e.ElementBounds();
        switch (kind) {
        case 0: setLeft(e, v); break;
        case 1: setLeft(e, v - b.width()); break;
        case 2: setTop(e, v); break;
        case 3: setTop(e, v - b.height()); break;
        case 4: setLeft(e, v - b.width() / 2); break;
        case 5: setTop(e, v - b.height() / 2); break;
        }
    }
    RefreshTransparency();
}

bool TPanelDesign::SelectionIsDecorations() const
{
    if (m_selection.empty())
        return false;
    return std::all_of(m_selection.begin(), m_selection.end(),
                       [](const auto& f) { return IsDecorationClass(f->Element().ClassName()); });
}

void TPanelDesign::DeleteSelection()
{
    undoPoint();
    // DeleteElement removes the frame along with the element, so the selection shrinks until it is
    // empty.
    while (!m_selection.empty())
        DeleteElement(&SelectedElement(0));
}

void TPanelDesign::DuplicateSelection()
{
    undoPoint();
    while (!m_selection.empty()) {
        TFP_Element& source = SelectedElement(0);
        // Deselecting the source shortens the selection and ends the loop; the copies are not
        // selected either.
        DeselectElement(&source);
        TFP_Element& copy = AddElement(source.ClassName());
        CopyElementSettings(source, copy);
        copy.SetElementBounds(source.ElementBounds().translated(4, 4));
        // The copied settings include the source's page, while AddElement had put the copy on the
        // active one, so its visibility is decided again.
        setElementVisible(copy, shownOnPage(copy));
    }
}

void TPanelDesign::EditSelectionProperties()
{
    // With nothing selected the command concerns the panel as a whole and is passed to the owner's
    // callback.
    if (m_selection.empty()) {
        if (OnProperties)
            OnProperties();
        return;
    }
    auto* first = dynamic_cast<TPanelElement*>(&SelectedElement(0));
    if (!first) {
        ClearSelection(-1);
        return;
    }
    // The dialog and the copies of its settings to the other selected
    // elements.
    RunPropertiesDialog([this, first] {
        int result = 0;
        {
            // The inner block ends before the question is asked, so the first element has its
            // final size when its settings are copied to the others.
            const KeptShape shape(first);
            result = first->EditProperties();
        }
        if (result == Msg::Ok && SelectionCount() > 1 &&
            showMessage(Translate(QStringLiteral("Sämtliche Eigenschaften für gewählte Objekte übernehmen?")),
                        Msg::Icon::Question, Msg::YesNo, Translate(QStringLiteral("Eigenschaften"))) == Msg::Yes) {
            for (int k = 1; k < SelectionCount(); ++k) {
                auto* target = dynamic_cast<TPanelElement*>(&SelectedElement(k));
                // The copy passes through the element's stream layout, which fits elements of the
                // same class only; others in the selection keep their settings.
                if (!target || target->ClassName() != first->ClassName())
                    continue;
                // The target stays where it is: its corner is noted before the copy and restored
                // after it.
                const QPoint at = target->ElementBounds().topLeft();
                const KeptShape shape(target);
                CopyElementSettings(*first, *target);
                target->move(at);
            }
        }
        return result;
    });
    // The frames may no longer fit and pages may have changed, so the selection is dropped and the
    // active page is set up again.
    ClearSelection(-1);
    ShowPage(m_activePage);
}

void TPanelDesign::DeleteDecorations()
{
    // Runs backwards because each deletion shifts the elements after it.
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (IsDecorationClass(Element(i).ClassName()))
            DeleteElement(&Element(i));
}

// ------------------------------------------------------------ the stream

void TPanelDesign::SaveDecorations(StreamWriter& w)
{
    std::vector<TFP_Element*> decorations;
    for (const auto& e : m_elements)
        if (IsDecorationClass(e->ClassName()))
            decorations.push_back(e.get());
    // The layout is the count, then class name and record for each decoration, then the frame of
    // the design. LoadDecorations reads in exactly this order.
    w.writeInteger(std::int32_t(decorations.size()));
    for (TFP_Element* e : decorations) {
        w.writeString(e->ClassName());
        WriteElement(e, w);
    }
    WriteDesignFrame(*this, w);
}

void TPanelDesign::LoadDecorations(StreamReader& r, int fileVersion)
{
    // Positions are noted before each read so that an error names the place where the bad value
    // begins.
    const qint64 at = r.stream().position();
    const std::int32_t n = r.readInteger();
    if (n < 0)
        throw StreamError(
            StreamError::Kind::BadValue, at,
            Lang3("Anzahl der Zierelemente %1", "decoration count %1", "nombre de décorations %1").arg(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const qint64 nameAt = r.stream().position();
        const QString name = r.readString();
        if (!PanelElementClasses().Contains(name))
            throwUnknownClass(name, nameAt);
        // Only decorations belong to no component; anything else here would
        // be lost at the next save.
        if (!IsDecorationClass(PanelElementClasses().RegisteredName(name)))
            throw StreamError(
                StreamError::Kind::BadValue, nameAt,
                Lang3("Klasse des Zierelements %1", "decoration class %1", "classe de décoration %1").arg(name));
        // The class has been checked by now, so a rejected one is not created. Decorations are
        // added to those already present, and the ones read before an error stay in the design.
        ReadElement(&addElement(name, nameAt), r, fileVersion);
    }
    ReadDesignFrame(*this, r, fileVersion);
}

// ---------------------------------------------------- passed down the tree

void TPanelDesign::ResetToDefault()
{
    for (const auto& e : m_elements)
        e->ResetToDefault();
}

void TPanelDesign::ResetDisplay()
{
    for (const auto& e : m_elements)
        if (auto* pe = dynamic_cast<TPanelElement*>(e.get()))
            pe->ResetDisplay();
}

QString TPanelDesign::StateName() const
{
    // Two macros of one name lie side by side: each names its level by its
    // caption, which carries the macro's number, so that neither takes the
    // other's values.
    const QString name = ElementName();
    const auto* owner = dynamic_cast<const TPanelDesign*>(OwnerDesign());
    if (!owner || name.isEmpty() || Caption().isEmpty())
        return name;
    const bool shared = std::any_of(owner->m_elements.begin(), owner->m_elements.end(), [&](const auto& e) {
        const auto* other = dynamic_cast<const TPanelDesign*>(e.get());
        return other && other != this && other->ElementName() == name;
    });
    return shared ? Caption() : name;
}

// Adds one level per nested design: section S and name M give S.M. Saving, loading and NameMatches
// share it, so that they agree on the names; a design without a name adds no level.
QString TPanelDesign::statePrefix(const QString& section) const
{
    const QString name = StateName();
    return name.isEmpty() ? section : section + QLatin1Char('.') + name;
}

void TPanelDesign::SaveState(IniFile& ini, const QString& section)
{
    const QString prefix = statePrefix(section);
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (auto* pe = dynamic_cast<TPanelElement*>(&Element(i)))
            pe->SaveState(ini, prefix);
}

bool TPanelDesign::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString prefix = statePrefix(section);
    bool all = true;
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (auto* pe = dynamic_cast<TPanelElement*>(&Element(i)))
            all = pe->LoadState(ini, prefix, checkOnly) && all;
    return all;
}

bool TPanelDesign::NameMatches(const QString& section, const QString& name) const
{
    const QString prefix = statePrefix(section);
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const auto& e) {
        auto* pe = dynamic_cast<const TPanelElement*>(e.get());
        return pe && pe->NameMatches(prefix, name);
    });
}

void TPanelDesign::HandleKeyDown(std::uint16_t key, std::uint8_t shiftMask)
{
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (auto* pe = dynamic_cast<TPanelElement*>(&Element(i)))
            pe->HandleKeyDown(key, shiftMask);
}

void TPanelDesign::HandleKeyUp(std::uint16_t key, std::uint8_t shiftMask)
{
    for (int i = ElementCount() - 1; i >= 0; --i)
        if (auto* pe = dynamic_cast<TPanelElement*>(&Element(i)))
            pe->HandleKeyUp(key, shiftMask);
}

void TPanelDesign::RefreshTransparency()
{
    // Clears the request that makes mouseMoveEvent call this method, so one request leads to one
    // refresh.
    RefreshOnMove = false;
    if (OnHint)
        OnHint(QString());
    // Every transparent element goes out of the way; then, from the bottom
    // up, each grabs what lies beneath it and comes back, so one above
    // another sees the other's new background.
    std::vector<TPanelElement*> transparent;
    for (const auto& e : m_elements)
        if (auto* pe = dynamic_cast<TPanelElement*>(e.get()); pe && pe->GetBisteTransparent()) {
            transparent.push_back(pe);
            if (TSizer* frame = FrameOf(pe))
                frame->hide();
            pe->hide();
        }
    for (const auto& e : m_elements) {
        if (auto* pe = dynamic_cast<TPanelElement*>(e.get());
            pe && std::find(transparent.begin(), transparent.end(), pe) != transparent.end()) {
            grabBackground(*pe);
            // A selected element is shown directly, together with its frame; for the rest, page
            // and visibility flag decide.
            if (TSizer* frame = FrameOf(pe)) {
                frame->show();
                pe->show();
            } else {
                setElementVisible(*pe, shownOnPage(*pe));
            }
        }
        // A nested design does the same for its own transparent elements, after the backgrounds at
        // this level have been dealt with up to it.
        if (auto* nested = dynamic_cast<TPanelDesign*>(e.get()))
            nested->RefreshTransparency();
    }
}

void TPanelDesign::grabBackground(TPanelElement& e)
{
    // Neither the element nor its own frame belongs to what lies beneath:
    // the frame goes above the element for the moment. It is not hidden,
    // for a frame being dragged holds the mouse, which a hidden widget
    // loses.
    TSizer* frame = FrameOf(&e);
    if (frame)
        frame->raise();
    e.GrabBackground();
    if (frame)
        frame->stackUnder(&e);
    e.update();
}

TRect TPanelDesign::GetElementsBounds()
{
    // Asking for the bounds also drops the selection.
    ClearSelection(-1);
    return UnionOfBounds(m_elements);
}

// ------------------------------------------------------------ the mouse

bool TPanelDesign::FramePressed(TFP_Element& element, QPoint p)
{
    // The undo point is taken before the coming action, and just when there are changes to keep.
    if (ProjectModified)
        undoPoint();
    const int hit = ElementAt(p);
    // False lets the calling frame go on with the press, also when another selected element was
    // hit, so that a group can be dragged by any of its members.
    if (hit < 0 || IsSelected(&Element(hit)))
        return false;
    // Deletes the frame that made this call. The element itself stays alive and the index in hit
    // stays valid, because the element list does not change.
    DeselectElement(&element);
    SelectElement(hit);
    return true;
}

void TPanelDesign::StartMove()
{
    // Cleared at the start, so that a press and release without movement does not renew the
    // backgrounds in EndMove.
    m_moved = false;
    ResetCascade();
    for (const auto& f : m_selection) {
        f->Moving = true;
        f->update();
    }
}

void TPanelDesign::EndMove()
{
    for (const auto& f : m_selection) {
        f->Moving = false;
        f->update();
    }
    if (m_moved) {
        RefreshTransparency();
        m_moved = false;
    }
}

void TPanelDesign::ShowOutline(const QRect& outline)
{
    // An empty rectangle takes the outline away.
    m_outline = outline;
    m_overlay->Refresh();
}

void TPanelDesign::SurfacePress(QPoint p, bool shift)
{
    if (ProjectModified)
        undoPoint();
    m_pressedFrame = nullptr;
    const int hit = ElementAt(p);
    if (hit >= 0) {
        // Without Shift the hit element replaces the selection, with Shift it joins it.
        if (!shift)
            ClearSelection(-1);
        SelectElement(hit);
        // The frame takes the mouse from here: a drag goes on as its move.
        m_pressedFrame = FrameOf(&Element(hit));
        return;
    }
    if (!m_selection.empty() && !shift) {
        ClearSelection(-1);
        RefreshTransparency();
    }
    // The band starts as a single pixel; SurfaceRelease recognises a plain click by that.
    m_band = QRect(p, p);
    m_bandShown = true;
    m_overlay->Refresh();
}

void TPanelDesign::SurfaceDrag(QPoint p)
{
    if (!m_bandShown)
        return;
    // Keeps the corner inside the design. The inner maximum keeps the upper limit from falling
    // below 2 on a tiny design, which std::clamp does not allow.
    p.setX(std::clamp(p.x(), 2, std::max(width() - 4, 2)));
    p.setY(std::clamp(p.y(), 2, std::max(height() - 4, 2)));
    m_band.setBottomRight(p);
    m_overlay->Refresh();
}

QRect TPanelDesign::Band() const
{
    // The dragged corner may lie left of or above the start. Taking the smaller and larger
    // coordinates keeps both corner pixels: a press at (50, 50) dragged to (20, 30) gives the
    // corners (20, 30) and (50, 50).
    const QPoint a = m_band.topLeft(), b = m_band.bottomRight();
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void TPanelDesign::SurfaceRelease()
{
    if (m_bandShown) {
        m_bandShown = false;
        // Both rectangles end before their right and bottom edges.
        const QRect band = Band().adjusted(0, 0, -1, -1);
        // Adds to the present selection, which survives a press with Shift. A click without a drag
        // leaves a band of width 0, which is not valid and selects nothing.
        for (int i = 0; i < ElementCount(); ++i) {
            TFP_Element& e = Element(i);
            if (auto* nested = dynamic_cast<const TPanelDesign*>(&e); nested && !nested->m_isVisible)
                continue;
            if (band.isValid() && band.intersects(e.ElementBounds()))
                SelectElement(i);
        }
        m_overlay->Refresh();
    }
    if (RepaintOnMouseUp) {
        RepaintOnMouseUp = false;
        update();
    }
}

void TPanelDesign::mousePressEvent(QMouseEvent* event)
{
    if (!m_editing || event->button() == Qt::RightButton)
        return;
    const QPoint p = event->position().toPoint();
    SurfacePress(p, event->modifiers() & Qt::ShiftModifier);
    // A drag from here moves the element just selected, counted from the
    // press.
    if (m_pressedFrame && event->button() == Qt::LeftButton)
        m_pressedFrame->FrameMove(p - m_pressedFrame->pos(), Qt::LeftButton, event->modifiers());
}

void TPanelDesign::mouseMoveEvent(QMouseEvent* event)
{
    // Comes before the editing test, so a waiting refresh is also carried out on a running panel.
    if (RefreshOnMove)
        RefreshTransparency();
    if (!m_editing)
        return;
    // The press came to the design, so the design also receives the drag; it passes it on in the
    // frame's own coordinates.
    if ((event->buttons() & Qt::LeftButton) && m_pressedFrame) {
        m_pressedFrame->FrameMove(event->position().toPoint() - m_pressedFrame->pos(), event->buttons(),
                                  event->modifiers());
        return;
    }
    if (event->buttons() & Qt::LeftButton)
        SurfaceDrag(event->position().toPoint());
    else
        HoverAt(event->position().toPoint());
}

QString TPanelDesign::HoverHint(QPoint p) const
{
    // No hint appears while an element is moved or resized, or while the mouse is over a usable
    // handle.
    for (const auto& f : m_selection)
        if (f->Moving || f->ResizeHandle() != 0 || f->OverHandle)
            return {};
    const int i = ElementAt(p);
    if (i < 0)
        return {};
    const QString text = Element(i).HintText() + QLatin1Char(' ') + Element(i).ElementName();
    // With neither hint text nor name, just the separating blank is left, which counts as no hint.
    return text == QLatin1String(" ") ? QString() : text;
}

void TPanelDesign::HoverAt(QPoint p)
{
    if (OnHint)
        OnHint(HoverHint(p));
}

void TPanelDesign::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    // The frame is forgotten before its release is handled, so later mouse moves no longer go to
    // it.
    if (QPointer<TSizer> frame = std::exchange(m_pressedFrame, nullptr))
        frame->FrameRelease();
    SurfaceRelease();
}

void TPanelDesign::paintEvent(QPaintEvent* event)
{
    TPanelElement::paintEvent(event);
    QPainter p(this);
    // The outermost design draws the grid; one inside another design leaves it out.
    const bool nested = dynamic_cast<TPanelDesign*>(parentWidget()) || dynamic_cast<TSizer*>(parentWidget());
    if (!nested)
        PaintGrid(p, *this);
}

QPoint TPanelDesign::GridOrigin(const QWidget& w)
{
    // Adds up the offsets within the grid through the nested designs and frames, so that the lines
    // of all of them meet. A frame at x 18 on a design at 0 gets the origin -2 with a grid of 8;
    // its first visible line at 6 lies at 24 on the design.
    QPoint origin;
    if (GridSize < 2)
        return origin;
    for (const QWidget* x = &w; x; x = x->parentWidget()) {
        origin -= QPoint(x->x() % GridSize, x->y() % GridSize);
        const QWidget* up = x->parentWidget();
        if (!qobject_cast<const TPanelDesign*>(up) && !qobject_cast<const TSizer*>(up))
            break;
    }
    return origin;
}

void TPanelDesign::PaintGrid(QPainter& p, const QWidget& w)
{
    if (!GridVisible || GridSize < 2 || RunTimeMode || SimulationRunning)
        return;
    const QPoint o = GridOrigin(w);
    p.setPen(QPen(toQColor(GridColour), 0));
    // The two extra lines make up for the remainder of the division and for an origin to the left
    // of the widget: 52 pixels and a grid of 8 give 8 lines, from -2 to 54.
    for (int i = 0; i < w.width() / GridSize + 2; ++i)
        p.drawLine(o.x() + i * GridSize, 0, o.x() + i * GridSize, w.height());
    for (int i = 0; i < w.height() / GridSize + 2; ++i)
        p.drawLine(0, o.y() + i * GridSize, w.width(), o.y() + i * GridSize);
}

// ------------------------------------------------------------- the menu

std::unique_ptr<QMenu> TPanelDesign::CreatePopupMenu()
{
    auto menu = std::make_unique<QMenu>();
    const int n = SelectionCount();
    bool oneClass = true;
    for (int k = 1; k < n; ++k)
        oneClass = oneClass && SelectedElement(k).ClassName() == SelectedElement(0).ClassName();
    const bool firstIsDesign = n > 0 && dynamic_cast<TDesign*>(&SelectedElement(0));

    QAction* properties = menu->addAction(Lang3("Eigenschaften...", "Properties...", "Propriétés..."));
    // With nothing selected the command opens the properties of the panel. Several elements must
    // share a class, because settings are copied within one class only.
    properties->setEnabled(n == 0 || (oneClass && !firstIsDesign));
    connect(properties, &QAction::triggered, this, &TPanelDesign::EditSelectionProperties);
    QAction* frame = menu->addAction(Lang3("Rahmen && Hintergrund...", "Frame && Background...", "Cadre && Fond..."));
    frame->setEnabled(n < 2);
    connect(frame, &QAction::triggered, this, [this] {
        // The design edits its own frame when nothing is selected. The selection is read when the
        // command runs, not when the menu is built.
        auto* pe = m_selection.empty() ? this : dynamic_cast<TPanelElement*>(&SelectedElement(0));
        if (!pe)
            return;
        {
            // Ends with its block, so a changed size is settled before the backgrounds and the
            // selection frame are renewed.
            const KeptShape shape(pe == this ? nullptr : pe);
            pe->EditFrame();
        }
        RefreshTransparency();
        if (!m_selection.empty())
            m_selection.front()->FitToElement();
    });
    menu->addSeparator();
    QAction* front = menu->addAction(Lang3("Nach vorne holen", "To front", "Vers l´avant"));
    front->setEnabled(n > 0);
    connect(front, &QAction::triggered, this, &TPanelDesign::ToFront);
    QAction* back = menu->addAction(Lang3("Nach hinten setzen", "To back", "Vers l´arrière"));
    back->setEnabled(n > 0);
    connect(back, &QAction::triggered, this, &TPanelDesign::ToBack);
    menu->addSeparator();
    const struct {
        const char *de, *en, *fr, *cls;
    } adds[] = {
        {"Neuer Text", "Add label", "Ajouter texte", "TBeschriftung"},
        {"Neue Fläche", "Add shape", "Ajouter forme", "TFlaeche"},
        {"Neuer Rahmen", "Add frame", "Ajouter cadre", "TRahmen"},
        {"Neue Bitmap", "Add bitmap", "Ajouter image", "TLogo"},
        {"Neue Skale", "Add scale", "Ajouter échelle", "TSkale"},
    };
    for (const auto& a : adds) {
        QAction* add = menu->addAction(Lang3(a.de, a.en, a.fr));
        const QString cls = QString::fromLatin1(a.cls);
        // A class that is not registered as available leaves its entry greyed out.
        add->setEnabled(PanelElementClasses().IsAvailable(cls));
        connect(add, &QAction::triggered, this, [this, cls] { AddElement(cls); });
    }
    menu->addSeparator();
    QAction* del = menu->addAction(Lang3("Löschen", "Delete", "Effacer"));
    del->setEnabled(SelectionIsDecorations());
    connect(del, &QAction::triggered, this, &TPanelDesign::DeleteSelection);
    menu->addSeparator();
    QAction* dup = menu->addAction(Lang3("Duplizieren", "Dublicate", "Dupliquer"));
    dup->setEnabled(SelectionIsDecorations());
    connect(dup, &QAction::triggered, this, &TPanelDesign::DuplicateSelection);
    if (TabControl) {
        menu->addSeparator();
        // The commands keep guarded copies of the pointer and test it, in case the tab bar is gone
        // by the time one runs.
        QPointer<QTabBar> tabs = TabControl;
        auto addPage = [this, tabs](bool moveSelection) {
            if (!tabs)
                return;
            // The order matters: the selection must move before the new page is shown, because
            // ShowPage deselects what is not on the page.
            const int page = tabs->addTab(GetPageName());
            if (moveSelection)
                MoveSelectionToPage(page);
            tabs->setCurrentIndex(page);
            ShowPage(page);
        };
        QAction* newPage = menu->addAction(
            Lang3("Neue Frontplatte hinzufügen", "Add new front panel", "Ajouter nouveau panneau de contrôle"));
        newPage->setObjectName(QStringLiteral("NEUEFP"));
        connect(newPage, &QAction::triggered, this, [addPage] { addPage(false); });
        QMenu* sub = menu->addMenu(Lang3("Auf andere Frontplatte setzen...", "Move to front panel...",
                                         "Déplacer vers panneau de contrôle..."));
        sub->menuAction()->setObjectName(QStringLiteral("FPLSUB"));
        sub->setEnabled(n > 0);
        QAction* toNew = sub->addAction(
            Lang3("Neue Frontplatte hinzufügen", "Add new front panel", "Ajouter nouveau panneau de contrôle"));
        connect(toNew, &QAction::triggered, this, [addPage] { addPage(true); });
        sub->addSeparator();
        for (int k = 0; k < tabs->count(); ++k) {
            QAction* to = sub->addAction(tabs->tabText(k));
            connect(to, &QAction::triggered, this, [this, tabs, k] {
                MoveSelectionToPage(k);
                if (tabs)
                    tabs->setCurrentIndex(k);
                ShowPage(k);
            });
        }
    }
    // What a run recorded stays after it: the one selected recorder's own
    // commands (export, print, save).
    if (n == 1)
        if (auto* pe = dynamic_cast<TPanelElement*>(&SelectedElement(0))) {
            if (const QList<QAction*> own = pe->RecordingActions(); !own.isEmpty()) {
                menu->addSeparator();
                // The menu shows these actions without owning them; they still belong to the
                // element after the menu is deleted.
                menu->addActions(own);
            }
        }
    return menu;
}

void TPanelDesign::SelectForMenu(QPoint p, bool shift)
{
    // A right click on a selected element keeps the whole selection, so the menu can act on a
    // group. Elsewhere it selects as a normal press does, but starts no band.
    const int hit = ElementAt(p);
    if (hit >= 0 && IsSelected(&Element(hit)))
        return;
    if (!shift && !m_selection.empty()) {
        ClearSelection(-1);
        RefreshTransparency();
    }
    if (hit >= 0)
        SelectElement(hit);
}

void TPanelDesign::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_editing)
        return;
    // A right click on a selection frame comes here too, in design pixels.
    if (event->reason() == QContextMenuEvent::Mouse)
        SelectForMenu(event->pos(), event->modifiers() & Qt::ShiftModifier);
    // Built after the selection has been settled, because the enabled entries depend on it. exec
    // waits until the menu closes, so the menu outlives the command it triggers.
    std::unique_ptr<QMenu> menu = CreatePopupMenu();
    menu->exec(event->globalPos());
}
