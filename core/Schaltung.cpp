#include "core/Schaltung.h"

#include "core/Makro.h"

#include "core/DdeSeam.h"
#include "core/ElementBinder.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/PropertyDialog.h"
#include "core/RunContext.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "core/XorAids.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <typeinfo>
#include <unordered_set>

namespace {

constexpr double kZoomFactor = 1.4;
constexpr double kWheelFactor = 1.1;
constexpr int kAutoScrollMargin = 20;
constexpr int kAutoScrollInterval = 20;  // ms

bool isStub(const TBauteil* o)
{
    auto* s = dynamic_cast<const TSegment*>(o);
    return s && s->IsStub();
}

// A segment, stub or not.
bool isWire(const TBauteil* o)
{
    return dynamic_cast<const TSegment*>(o) != nullptr;
}

// The exclusive-or aids are erased for the lifetime of this object.
class AidsHidden {
public:
    explicit AidsHidden(TPlatine& board) : m_board(board) { m_board.HideXorAids(); }
    ~AidsHidden() { m_board.RestoreXorAids(); }
    AidsHidden(const AidsHidden&) = delete;
    AidsHidden& operator=(const AidsHidden&) = delete;

private:
    TPlatine& m_board;
};

} // namespace

// =================================================================== life

TPlatine::TPlatine()
    : m_autoScrollTimer(std::make_unique<QTimer>()),
      m_rubberBand(std::make_unique<TSelector>()),
      m_tempLine(std::make_unique<TTempline>()),
      m_crosshair(std::make_unique<TFadenKreuz>())
{
    m_autoScrollTimer->setInterval(kAutoScrollInterval);
    QObject::connect(m_autoScrollTimer.get(), &QTimer::timeout, [this] { AutoScrollTick(); });
    // The wire being drawn and the crosshair are silver ($C0C0C0).
    m_tempLine->PenWidth = 5;
    m_tempLine->Palette = {clSilver, clSilver, clSilver};
    m_crosshair->Palette = {clSilver, clSilver};
    setZoomValue(kDefaultZoom);
}

TPlatine::~TPlatine()
{
    m_destroying = true;
    PaintingSuppressed = true;
    m_autoScrollTimer->stop();
    // Every object is let go from the end of the list, then all are freed.
    for (size_t i = m_objects.size(); i-- > 0;)
        releaseObject(*m_objects[i]);
    m_components.clear();
    m_named.clear();
    m_objects.clear();
    if (m_view)
        m_view->BoardDestroyed();
}

// ================================================================ objects

int TPlatine::IndexOf(const TBauteil* object) const
{
    // From the end: new objects, and the stubs after their component, are there.
    for (size_t i = m_objects.size(); i-- > 0;)
        if (m_objects[i].get() == object)
            return int(i);
    return -1;
}

TBauteil& TPlatine::InsertObject(std::unique_ptr<TBauteil> object)
{
    TBauteil& o = *object;
    o.Owner = this;
    m_objects.push_back(std::move(object));
    if (auto* label = dynamic_cast<TText*>(&o))
        label->UpdateSize();
    if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
        m_components.push_back(c);
        if (c->IsMacro() || c->WantsBoardName)
            m_named.push_back(c);
        AddPinStubs(*c);
        renumberPrefix(c->TypePrefix(), false);
        SetBoardName(m_boardName);
        AnnounceComponentsChanged();
    }
    installCallbacks(o);
    InvalidateObject(o);
    return o;
}

void TPlatine::installCallbacks(TBauteil& o)
{
    installMacroCallbacks(o);
    if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
        c->OnBeforePinsChange = [this](TIOBauteil& changing) { beforePinsChange(changing); };
        c->OnAfterPinsChange = [this](TIOBauteil& changed) { afterPinsChange(changed); };
    } else if (auto* label = dynamic_cast<TText*>(&o)) {
        label->OnNeuZeichnen = [this, label] { afterTextChanged(*label); };
    }
}

void TPlatine::RemoveObject(TBauteil* object)
{
    if (IndexOf(object) < 0)
        return;
    auto* c = dynamic_cast<TIOBauteil*>(object);
    const QString prefix = c ? c->TypePrefix() : QString();
    if (c) {
        TIOBauteil* gone[] = {c};
        forgetPins(gone);
    }
    removeObject(object);
    if (c) {
        renumberPrefix(prefix, false);
        SetBoardName(m_boardName);
        AnnounceComponentsChanged();
    }
}

void TPlatine::removeObject(TBauteil* object)
{
    // A component's stubs go with it.
    std::unordered_set<TBauteil*> doomed{object};
    releaseObject(*object);
    if (auto* c = dynamic_cast<TIOBauteil*>(object)) {
        for (TSegment* stub : stubsOf(*c)) {
            releaseObject(*stub);
            doomed.insert(stub);
        }
    }
    takeOut(doomed);
}

void TPlatine::releaseObject(TBauteil& object)
{
    if (auto* c = dynamic_cast<TIOBauteil*>(&object)) {
        if (OnEntferneBauteil)
            OnEntferneBauteil(*this, *c);
        if (c->IsMacroPin() && OwningMacro && RemovingMacroPin)
            macroPinLeaving();
        TElementBinder::ReleaseElement(*c);
        c->OnBeforePinsChange = nullptr;
        c->OnAfterPinsChange = nullptr;
    } else if (auto* s = dynamic_cast<TSegment*>(&object); s && s->Component) {
        s->Component->ForgetStub(s);
    } else if (auto* label = dynamic_cast<TText*>(&object)) {
        label->OnNeuZeichnen = nullptr;
    }
}

void TPlatine::takeOut(const std::unordered_set<TBauteil*>& doomed)
{
    if (doomed.empty())
        return;
    std::vector<std::unique_ptr<TBauteil>> kept;
    kept.reserve(m_objects.size());
    bool components = false;
    for (auto& o : m_objects) {
        if (!doomed.count(o.get())) {
            kept.push_back(std::move(o));
            continue;
        }
        InvalidateRect(o->GetBounds());
        components = components || dynamic_cast<TIOBauteil*>(o.get());
        forgetRunReferences(*o);
        if (SimulationRunning && !m_destroying) {
            // The run lists may still name it; a retired stub no longer
            // stands for a pin.
            if (auto* s = dynamic_cast<TSegment*>(o.get())) {
                s->Component = nullptr;
                s->PinIndex = -1;
            }
            m_retired.push_back(std::move(o));
        }
    }
    if (components) {
        auto gone = [&doomed](TIOBauteil* c) { return doomed.count(c) != 0; };
        std::erase_if(m_components, gone);
        std::erase_if(m_named, gone);
    }
    // The objects left behind in the old list are freed here.
    m_objects = std::move(kept);
}

namespace {

// Every board of the circuit below (and including) a board.
void forEachBoard(TPlatine& board, const std::function<void(TPlatine&)>& f, int depth = 0)
{
    if (depth > 64)
        return;
    f(board);
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            if (TPlatine* inner = c->InnerBoard(); inner && inner != &board)
                forEachBoard(*inner, f, depth + 1);
}

} // namespace

void TPlatine::forgetPins(std::span<TIOBauteil* const> gone)
{
    TPlatine* root = RootBoard ? RootBoard : this;
    if (gone.empty() || root->m_destroying)
        return;
    // The pin arrays of the components that go, sorted by address.
    using Block = std::pair<const TBauteilPin*, const TBauteilPin*>;
    std::vector<Block> blocks;
    for (const TIOBauteil* c : gone)
        for (const Block& b : c->PinBlocks())
            blocks.push_back(b);
    if (blocks.empty())
        return;
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return std::less<const TBauteilPin*>()(a.first, b.first);
    });
    const std::function<bool(const TBauteilPin*)> isGone = [&blocks](const TBauteilPin* p) {
        auto it = std::upper_bound(blocks.begin(), blocks.end(), p, [](const TBauteilPin* q, const Block& b) {
            return std::less<const TBauteilPin*>()(q, b.first);
        });
        if (it == blocks.begin())
            return false;
        --it;
        return std::less<const TBauteilPin*>()(p, it->second);
    };
    auto forget = [&isGone](TBauteil& o) {
        if (auto* c = dynamic_cast<TIOBauteil*>(&o))
            c->ForgetPins(isGone);
        else if (auto* s = dynamic_cast<TSegment*>(&o); s && s->Driver && isGone(s->Driver))
            s->Driver = nullptr;
    };
    forEachBoard(*root, [&forget](TPlatine& board) {
        for (const auto& o : board.m_objects)
            forget(*o);
        for (const auto& o : board.m_retired)
            forget(*o);
    });
}

void TPlatine::afterTextChanged(TText& label)
{
    InvalidateObject(label);
    label.UpdateSize();
    InvalidateObject(label);
    UpdateNow();
}

// =================================================================== view

void TPlatine::SetView(TBoardView* view)
{
    if (view == m_view)
        return;
    HideXorAids();
    if (m_view)
        m_view->ConfineCursor(false);
    m_view = view;
    m_autoScrollTimer->stop();
    if (m_view && m_autoScrollArmed)
        m_autoScrollTimer->start();
    RestoreXorAids();
    if (m_view) {
        scrollTo(m_scroll, false);
        m_view->GeometryChanged();
        m_view->SetCursorShape(m_cursor);
        if (m_confined)
            m_view->ConfineCursor(true);
    }
}

bool TPlatine::IsShowing() const
{
    return m_view && m_view->IsShowing();
}

void TPlatine::setZoomValue(double zoom)
{
    if (!(zoom >= kMinZoom))  // NaN too
        zoom = kMinZoom;
    if (zoom > kMaxZoom)
        zoom = kMaxZoom;
    m_zoom = zoom;
    m_pixelsPer254 = roundEven(zoom * 16);
    m_paintBox = QSize(int(std::int64_t(BoardWidth) * m_pixelsPer254 / 254),
                       int(std::int64_t(BoardHeight) * m_pixelsPer254 / 254));
}

void TPlatine::SetZoom(double zoom)
{
    AidsHidden hidden(*this);
    setZoomValue(zoom);
    scrollTo(m_scroll, false);
    if (m_view)
        m_view->GeometryChanged();
}

QSize TPlatine::ClientSize() const
{
    return m_view ? m_view->ClientSize() : HiddenClientSize;
}

void TPlatine::SetScroll(QPoint scroll)
{
    scrollTo(scroll, false);
}

void TPlatine::scrollTo(QPoint scroll, bool fire)
{
    const QSize client = ClientSize();
    scroll.setX(std::clamp(scroll.x(), 0, std::max(0, m_paintBox.width() - client.width())));
    scroll.setY(std::clamp(scroll.y(), 0, std::max(0, m_paintBox.height() - client.height())));
    if (scroll != m_scroll) {
        AidsHidden hidden(*this);
        m_scroll = scroll;
    }
    if (fire)
        changed();
}

void TPlatine::changed()
{
    if (m_view)
        m_view->GeometryChanged();
    if (OnChange)
        OnChange(*this);
}

QTransform TPlatine::Mapping() const
{
    const double s = m_pixelsPer254 / 254.0;
    return QTransform::fromScale(s, s);
}

QPoint TPlatine::ScreenToBoard(QPoint pixel) const
{
    const double f = 254.0 / m_pixelsPer254;
    return {int(std::lround(pixel.x() * f)), int(std::lround(pixel.y() * f))};
}

QPoint TPlatine::BoardToScreen(QPoint board) const
{
    const double f = m_pixelsPer254 / 254.0;
    return {int(std::lround(board.x() * f)), int(std::lround(board.y() * f))};
}

QRect TPlatine::BoardToScreen(const TRect& board) const
{
    const QPoint a = BoardToScreen(QPoint(board.Left, board.Top));
    const QPoint b = BoardToScreen(QPoint(board.Right, board.Bottom));
    return QRect(a, b - QPoint(1, 1)).normalized();
}

void TPlatine::centreOn(QPoint boardPoint)
{
    const QSize client = ClientSize();
    scrollTo(BoardToScreen(boardPoint) - QPoint(client.width() / 2, client.height() / 2), false);
}

void TPlatine::ZoomAll()
{
    AidsHidden hidden(*this);
    const QSize client = ClientSize();
    setZoomValue(std::min(client.width() * 15.0 / BoardWidth, client.height() * 15.0 / BoardHeight));
    scrollTo(QPoint(0, 0), false);
    Repaint();
    changed();
}

void TPlatine::ZoomToFit(bool selectedOnly)
{
    const TRect u = GetObjectsRect(selectedOnly);
    if (u.IsEmpty())
        return;
    AidsHidden hidden(*this);
    const QSize client = ClientSize();
    const double f = m_pixelsPer254 / 254.0;
    const double w = u.Width() * f;
    const double h = u.Height() * f;
    setZoomValue(std::min((client.width() - 30) / w * m_zoom, (client.height() - 30) / h * m_zoom));
    centreOn(QPoint(u.Left + u.Width() / 2, u.Top + u.Height() / 2));
    Repaint();
    changed();
}

void TPlatine::zoomKeeping(QPoint pixel, double factor)
{
    AidsHidden hidden(*this);
    const QPoint b = ScreenToBoard(pixel);
    setZoomValue(m_zoom * factor);
    const QSize client = ClientSize();
    const QPoint c = ScreenToBoard(QPoint(client.width() / 2, client.height() / 2) + m_scroll);
    scrollTo(m_scroll - BoardToScreen(c - b), false);
    changed();
}

void TPlatine::ZoomInAt(QPoint pixel)
{
    zoomKeeping(pixel, kZoomFactor);
}

void TPlatine::ZoomOutAt(QPoint pixel)
{
    zoomKeeping(pixel, 1.0 / kZoomFactor);
}

void TPlatine::ZoomToRect(QPoint pixel)
{
    if (!m_rubberBand->Active())
        return;
    const TRect band = m_rubberBand->Rect().Normalized();
    finishRubberBand();
    const QRect r = BoardToScreen(band);
    if (r.width() < 5 || r.height() < 5) {
        ZoomInAt(pixel);
        Repaint();
        return;
    }
    AidsHidden hidden(*this);
    const QSize client = ClientSize();
    setZoomValue(std::min(double(client.width()) / r.width() * m_zoom, double(client.height()) / r.height() * m_zoom));
    centreOn(QPoint(band.Left + band.Width() / 2, band.Top + band.Height() / 2));
    Repaint();
    changed();
}

void TPlatine::ZoomStep(bool in)
{
    const QSize client = ClientSize();
    std::optional<QPoint> cursor = m_view ? m_view->CursorPos() : std::nullopt;
    ZoomStep(in, cursor.value_or(m_scroll + QPoint(client.width() / 2, client.height() / 2)));
}

void TPlatine::ZoomStep(bool in, QPoint cursorPixel)
{
    AidsHidden hidden(*this);
    const QPoint b = ScreenToBoard(cursorPixel);
    setZoomValue(in ? m_zoom * kWheelFactor : m_zoom / kWheelFactor);
    centreOn(b);
    Repaint();
    changed();
    if (m_view)
        m_view->MoveCursor(BoardToScreen(b));
}

// ---------------------------------------------------------------- painting

void TPlatine::Paint(QPainter& painter, const QRect& dirty)
{
    if (PaintingSuppressed)
        return;
    const TPlatine& root = RootBoard ? *RootBoard : *this;
    painter.save();
    const QColor background = root.Running() ? QColor(234, 236, 239) : toQColor(PaletteEntry(1));
    painter.fillRect(dirty, background);
    const QRectF area = Mapping().inverted().mapRect(QRectF(dirty));
    const TRect clip{int(std::floor(area.left())), int(std::floor(area.top())), int(std::ceil(area.right())),
                     int(std::ceil(area.bottom()))};
    painter.setTransform(Mapping(), true);
    if (root.ShowGrid && !root.Running())
        PaintGrid(painter, clip);
    PaintObjects(painter, clip);
    paintBands(painter);
    painter.restore();
}

TColor TPlatine::PaletteEntry(size_t i) const
{
    return i < Palette.size() ? Palette[i] : clWhite;
}

void TPlatine::PaintGrid(QPainter& painter, const TRect& clip)
{
    // The spacing: doubled from half a grid step until it is 10 pixels or more.
    const auto pixels = [this](int units) {
        const QPoint d = BoardToScreen(QPoint(units, units));
        return d.x() != 0 ? d.x() : d.y();
    };
    int s = std::max(Grid / 2, 1);
    do
        s *= 2;
    while (pixels(s) < 10 && s < BoardWidth);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(toQColor(PaletteEntry(2)), 0));
    const int left = std::max(clip.Left, 0);
    const int right = std::min(clip.Right, BoardWidth);
    const int top = std::max(clip.Top, 0);
    const int bottom = std::min(clip.Bottom, BoardHeight);
    if (left <= right && top <= bottom) {
        for (int k = (top + s - 1) / s; k <= bottom / s && k <= BoardHeight / s; ++k)
            painter.drawLine(QPoint(left, s * k), QPoint(right, s * k));
        for (int k = (left + s - 1) / s; k <= right / s && k <= BoardWidth / s; ++k)
            painter.drawLine(QPoint(s * k, top), QPoint(s * k, bottom));
    }
    painter.restore();
}

void TPlatine::PaintObjects(QPainter& painter, const TRect& clip)
{
    const TRect grown = clip.Inflated(1);
    for (const auto& o : m_objects) {
        if (!o->GetBounds().Intersects(grown))
            continue;
        o->BlackWhite = BlackWhite;
        o->Paint(painter);
        o->BlackWhite = false;
    }
}

void TPlatine::InvalidateObject(const TBauteil& object)
{
    InvalidateRect(object.GetBounds());
}

void TPlatine::InvalidateRect(const TRect& boardRect)
{
    if (m_view && !PaintingSuppressed)
        m_view->InvalidateBoard(boardRect);
}

void TPlatine::Repaint()
{
    if (m_view && !PaintingSuppressed)
        m_view->RepaintAll();
}

void TPlatine::UpdateNow()
{
    if (m_view && !PaintingSuppressed)
        m_view->UpdateNow();
}

// ------------------------------------------------------------- XOR aids

QTransform TPlatine::overlayMapping() const
{
    return Mapping() * QTransform::fromTranslate(-m_scroll.x(), -m_scroll.y());
}

void TPlatine::syncXorSurfaces()
{
    QImage* canvas = m_view ? m_view->OverlayCanvas() : nullptr;
    const QTransform mapping = overlayMapping();
    m_rubberBand->Canvas = canvas;
    m_rubberBand->Mapping = mapping;
    m_rubberBand->Palette = Palette;
    m_tempLine->Canvas = canvas;
    m_tempLine->Mapping = mapping;
    m_crosshair->Canvas = canvas;
    m_crosshair->Mapping = mapping;
}

void TPlatine::overlayChanged(const QRect& pixels)
{
    if (m_view && !pixels.isEmpty())
        m_view->OverlayChanged(pixels);
}

QRect TPlatine::lineOverlayRect(QPoint a, QPoint b, int penWidth) const
{
    const int pad = int(std::ceil(penWidth * m_pixelsPer254 / 254.0)) + 2;
    return QRect(BoardToScreen(a), BoardToScreen(b)).normalized().adjusted(-pad, -pad, pad, pad);
}

void TPlatine::showTempLine()
{
    if (m_tempLine->Shown())
        return;
    syncXorSurfaces();
    m_tempLine->Show();
    overlayChanged(lineOverlayRect(m_tempLine->From, m_tempLine->To, m_tempLine->PenWidth));
}

void TPlatine::hideTempLine()
{
    if (!m_tempLine->Shown())
        return;
    m_tempLine->Hide();
    overlayChanged(lineOverlayRect(m_tempLine->From, m_tempLine->To, m_tempLine->PenWidth));
}

QRect TPlatine::crosshairRect(QPoint boardPoint, bool horizontal) const
{
    const QPoint p = BoardToScreen(boardPoint);
    const QSize client = ClientSize();
    if (horizontal)
        return QRect(m_scroll.x(), p.y() - 2, client.width(), 5);
    return QRect(p.x() - 2, m_scroll.y(), 5, client.height());
}

void TPlatine::showCrosshair()
{
    if (m_crosshair->Shown())
        return;
    syncXorSurfaces();
    m_crosshair->Show();
    overlayChanged(crosshairRect(m_crosshair->Drawn(), true));
    overlayChanged(crosshairRect(m_crosshair->Drawn(), false));
}

void TPlatine::hideCrosshair()
{
    if (!m_crosshair->Shown())
        return;
    m_crosshair->Hide();
    overlayChanged(crosshairRect(m_crosshair->Drawn(), true));
    overlayChanged(crosshairRect(m_crosshair->Drawn(), false));
}

void TPlatine::HideCrosshair()
{
    hideCrosshair();
}

void TPlatine::HideXorAids()
{
    if (m_aidsHidden++ > 0)
        return;
    m_restoreTempLine = m_tempLine->Shown();
    hideTempLine();
    m_restoreCrosshair = m_crosshair->Shown();
    hideCrosshair();
    m_restoreRubberBand = m_rubberBand->LastDrawn().Left != -1;
    if (m_restoreRubberBand) {
        m_rubberBand->DrawFrame(m_rubberBand->LastDrawn());
        overlayChanged(BoardToScreen(m_rubberBand->LastDrawn().Normalized()).adjusted(-3, -3, 3, 3));
    }
}

void TPlatine::RestoreXorAids()
{
    if (--m_aidsHidden > 0)
        return;
    syncXorSurfaces();
    if (m_restoreRubberBand) {
        m_rubberBand->DrawFrame(m_rubberBand->LastDrawn());
        overlayChanged(BoardToScreen(m_rubberBand->LastDrawn().Normalized()).adjusted(-3, -3, 3, 3));
    }
    if (m_restoreTempLine)
        showTempLine();
    if (m_restoreCrosshair)
        showCrosshair();
    m_restoreRubberBand = m_restoreTempLine = m_restoreCrosshair = false;
}

bool TPlatine::RubberBandActive() const
{
    return m_rubberBand->Active();
}

void TPlatine::startRubberBand(QPoint boardPoint)
{
    syncXorSurfaces();
    m_rubberBand->StartAt(boardPoint);
}

void TPlatine::moveRubberBand(QPoint boardPoint, Qt::KeyboardModifiers shift)
{
    m_rubberBand->SquareMode = shift.testFlag(Qt::ShiftModifier);
    m_rubberBand->CentredMode = shift.testFlag(Qt::ControlModifier);
    const TRect before = m_rubberBand->LastDrawn();
    syncXorSurfaces();
    m_rubberBand->MoveTo(boardPoint);
    if (before.Left != -1)
        overlayChanged(BoardToScreen(before.Normalized()).adjusted(-3, -3, 3, 3));
    overlayChanged(BoardToScreen(m_rubberBand->LastDrawn().Normalized()).adjusted(-3, -3, 3, 3));
}

void TPlatine::finishRubberBand()
{
    const TRect last = m_rubberBand->LastDrawn();
    m_rubberBand->Finish();
    if (last.Left != -1)
        overlayChanged(BoardToScreen(last.Normalized()).adjusted(-3, -3, 3, 3));
}

// =================================================================== modes

int TPlatine::snap(int v) const
{
    return Grid * roundEven(double(v) / Grid);
}

QPoint TPlatine::snap(QPoint p) const
{
    return {snap(p.x()), snap(p.y())};
}

void TPlatine::setCursor(TBoardCursor shape)
{
    m_cursor = shape;
    if (m_view)
        m_view->SetCursorShape(shape);
}

void TPlatine::confineCursor(bool confine)
{
    m_confined = confine;
    if (m_view)
        m_view->ConfineCursor(confine);
    if (confine)
        armAutoScroll(true);
}

void TPlatine::armAutoScroll(bool armed)
{
    m_autoScrollArmed = armed;
    if (!armed)
        m_autoScrollDirection = 0;
    if (armed && m_view)
        m_autoScrollTimer->start();
    else
        m_autoScrollTimer->stop();
}

void TPlatine::SetMode(TBoardMode mode)
{
    if (m_mode == TBoardMode::Wire && mode != TBoardMode::Wire) {
        if (m_tempLineActive)
            endWire();
        hideCrosshair();
    }
    if (m_rubberBand->Active() && mode != m_mode)
        finishRubberBand();
    m_mode = mode;
    switch (mode) {
    case TBoardMode::Zoom: setCursor(TBoardCursor::Zoom); break;
    case TBoardMode::Select: setCursor(TBoardCursor::Default); break;
    case TBoardMode::Wire: setCursor(TBoardCursor::None); break;
    case TBoardMode::Placing: setCursor(TBoardCursor::Hand); break;
    case TBoardMode::Text: setCursor(TBoardCursor::Text); break;
    }
}

void TPlatine::switchMode(TBoardMode mode, bool fire)
{
    SetMode(mode);
    if (fire && OnModeChange)
        OnModeChange(*this);
}

// ================================================================== mouse

TSegment* TPlatine::connectionAt(QPoint boardPoint) const
{
    for (const auto& o : m_objects)
        if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->HitWireEnd(boardPoint))
            return s;
    return nullptr;
}

TBauteilPin* TPlatine::invertSpotAt(QPoint boardPoint) const
{
    for (const auto& o : m_objects)
        if (TBauteilPin* pin = o->HitInvertMark(boardPoint))
            return pin;
    return nullptr;
}

void TPlatine::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
{
    if (m_suppressMouseDown) {
        m_suppressMouseDown = false;
        return;
    }
    if (button == Qt::RightButton) {
        if (m_rubberBand->Active())
            finishRubberBand();
        if (m_mode == TBoardMode::Select)
            selectAt(pixel, shift, button);
        else if (m_mode == TBoardMode::Text)
            switchMode(TBoardMode::Select, false);
    }
    const QPoint b = ScreenToBoard(pixel);
    if (button == Qt::LeftButton) {
        if (m_mode == TBoardMode::Select && connectionAt(b))
            switchMode(TBoardMode::Wire, true);
        if (m_mode == TBoardMode::Select) {
            if (TBauteilPin* pin = invertSpotAt(b)) {
                pin->Inverted = !pin->Inverted;
                if (TSegment* stub = pin->Stub; stub && stub->Component)
                    InvalidateObject(*stub->Component);
            }
        }
        switch (m_mode) {
        case TBoardMode::Zoom: startRubberBand(b); break;
        case TBoardMode::Select: selectAt(pixel, shift, button); break;
        case TBoardMode::Wire: WireClick(pixel, button); break;
        case TBoardMode::Text: placeText(b); break;
        case TBoardMode::Placing: break;
        }
    } else if (button == Qt::RightButton) {
        switch (m_mode) {
        case TBoardMode::Zoom:
            ZoomOutAt(pixel);
            Repaint();
            break;
        case TBoardMode::Select:
            if (OnPopupRequest)
                OnPopupRequest(*this);
            break;
        case TBoardMode::Wire: WireClick(pixel, button); break;
        case TBoardMode::Placing: endDrag(pixel, button, shift); break;
        case TBoardMode::Text: break;
        }
    }
}

void TPlatine::selectAt(QPoint pixel, Qt::KeyboardModifiers shift, Qt::MouseButton button)
{
    const QTransform mapping = Mapping();
    const bool toggle = shift.testFlag(Qt::ShiftModifier);
    bool hit = false;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        TBauteil* o = m_objects[i].get();
        // Stubs go with their component.
        if (isStub(o) || !o->HitTest(pixel, mapping))
            continue;
        hit = true;
        if (toggle)
            SelectObject(o, !o->GetSelected());
        else if (!o->GetSelected()) {
            SelectAll(false);
            SelectObject(o, true);
        }
    }
    if (hit && button == Qt::LeftButton) {
        m_anchor = pixel;
        m_dragging = true;
        collectBandPoints();
        confineCursor(true);
    }
    if (!hit && button == Qt::LeftButton) {
        if (!toggle)
            SelectAll(false);
        startRubberBand(ScreenToBoard(pixel));
    }
}

void TPlatine::placeText(QPoint boardPoint)
{
    auto label = std::make_unique<TText>();
    const QPoint at = snap(boardPoint);
    label->X = at.x();
    label->Y = at.y();
    TText& text = Insert(std::move(label));
    SelectAll(false);
    SelectObject(&text, true);
    text.EditProperties();
    switchMode(TBoardMode::Select, true);
}

void TPlatine::MouseMove(Qt::KeyboardModifiers shift, QPoint pixel)
{
    const QPoint b = ScreenToBoard(pixel);
    updateCursor(b);
    if (m_rubberBand->Active())
        moveRubberBand(b, shift);
    if (m_dragging) {
        if (m_mode == TBoardMode::Select || m_mode == TBoardMode::Placing)
            dragSelection(pixel);
        else if (m_mode == TBoardMode::Wire && m_tempLineActive)
            moveTempLineTo(b);
    }
    if (m_mode == TBoardMode::Select) {
        ShowHintAt(pixel);
    } else if (m_mode == TBoardMode::Wire) {
        const QPoint at = snap(b);
        if (!m_crosshair->Shown() || at != m_crosshair->Drawn()) {
            hideCrosshair();
            m_crosshair->Wanted = at;
            showCrosshair();
        }
    }
    CheckAutoScroll();
}

void TPlatine::updateCursor(QPoint b)
{
    switch (m_mode) {
    case TBoardMode::Select: {
        TBoardCursor shape = TBoardCursor::Default;
        if (invertSpotAt(b))
            shape = TBoardCursor::Invert;
        else if (connectionAt(b))
            shape = TBoardCursor::Connect;
        if (shape != m_cursor)
            setCursor(shape);
        break;
    }
    case TBoardMode::Wire:
        if (m_cursor != TBoardCursor::None)
            setCursor(TBoardCursor::None);
        break;
    case TBoardMode::Placing:
        if (m_cursor != TBoardCursor::Hand)
            setCursor(TBoardCursor::Hand);
        break;
    default: break;
    }
}

void TPlatine::dragSelection(QPoint pixel)
{
    const QPoint d = snap(ScreenToBoard(pixel) - ScreenToBoard(m_anchor));
    const TRect u = GetObjectsRect(true);
    if (u.IsEmpty())
        return;
    // The selection stays on the board; the anchor stays too, so the move
    // catches up when the mouse comes back.
    if (u.Left + d.x() < 0 || u.Top + d.y() < 0 || u.Right + d.x() > BoardWidth || u.Bottom + d.y() > BoardHeight)
        return;
    if (d != QPoint(0, 0)) {
        m_moved = true;
        if (m_firstMovePending) {
            m_firstMovePending = false;
            DetachSelection();
        }
        InvalidateRect(u.Inflated(50));
        InvalidateRect(u.Inflated(50).Moved(d.x(), d.y()));
        for (const auto& o : m_objects)
            if (o->GetSelected())
                o->MoveBy(d.x(), d.y());
        moveBandPoints(d);
        UpdateNow();
    }
    m_anchor += BoardToScreen(d);
}

void TPlatine::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
{
    if (button == Qt::LeftButton) {
        if (m_mode == TBoardMode::Zoom) {
            ZoomToRect(pixel);
        } else if (m_mode == TBoardMode::Select || m_mode == TBoardMode::Placing) {
            if (m_rubberBand->Active()) {
                const TRect band = m_rubberBand->Rect().Normalized();
                finishRubberBand();
                for (size_t i = 0; i < m_objects.size(); ++i) {
                    TBauteil* o = m_objects[i].get();
                    if (!isStub(o) && o->GetBounds().Intersects(band))
                        SelectObject(o, true);
                }
            }
            if (m_dragging)
                endDrag(pixel, button, shift);
        }
    }
    if (OnAktTools)
        OnAktTools(*this);
}

void TPlatine::endDrag(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers)
{
    if (m_moved)
        joinBands();
    m_bandPoints.clear();
    m_banding = false;
    if (button == Qt::LeftButton)
        NormalizeSelection();
    else if (button == Qt::RightButton)
        DeleteSelected();
    m_moved = false;
    if (m_mode == TBoardMode::Placing) {
        m_mode = PreviousMode;
        setCursor(m_savedCursor);
        UpdateNow();
        if (ConfigureAfterPlacing && button == Qt::LeftButton) {
            confineCursor(false);
            auto* placed = m_objects.empty() ? nullptr : dynamic_cast<TIOBauteil*>(m_objects.back().get());
            if (placed && placed->EditAfterPlacing())
                EditSelection();
        }
    }
    m_dragging = false;
    armAutoScroll(false);
    m_firstMovePending = true;
    ConfigureAfterPlacing = false;
    confineCursor(false);
}

void TPlatine::DblClick()
{
    // A macro opens its inner board when its owner shows boards as pages.
    if (auto* macro = dynamic_cast<TMakro*>(SelectedObject()); macro && m_mode == TBoardMode::Select &&
                                                                macro->OnShowBoard) {
        m_suppressMouseDown = true;
        macro->OnShowBoard(*macro);
        return;
    }
    if (m_mode == TBoardMode::Select && CanEditSelection()) {
        m_suppressMouseDown = true;
        EditSelection();
    }
}

void TPlatine::CheckAutoScroll()
{
    if (!m_view)
        return;
    const std::optional<QPoint> cursor = m_view->CursorPos();
    if (!cursor)
        return;
    const QRect client(m_scroll, ClientSize());
    int direction = 0;
    if (cursor->x() > client.right() - kAutoScrollMargin)
        direction = 4;
    if (cursor->x() < client.left() + kAutoScrollMargin)
        direction = 3;
    if (cursor->y() > client.bottom() - kAutoScrollMargin)
        direction = 2;
    if (cursor->y() < client.top() + kAutoScrollMargin)
        direction = 1;
    m_autoScrollDirection = direction;
    if (direction != 0) {
        hideCrosshair();
        hideTempLine();
    }
}

void TPlatine::AutoScrollTick()
{
    if (!m_autoScrollArmed || m_autoScrollDirection == 0)
        return;
    const int step = roundEven(m_zoom * 2);
    QPoint to = m_scroll;
    switch (m_autoScrollDirection) {
    case 1: to.ry() -= step; break;
    case 2: to.ry() += step; break;
    case 3: to.rx() -= step; break;
    case 4: to.rx() += step; break;
    default: break;
    }
    hideTempLine();
    const QPoint before = m_scroll;
    scrollTo(to, false);
    if (m_scroll != before)
        changed();
    UpdateNow();
}

void TPlatine::ShowHintAt(QPoint pixel)
{
    QString hint;
    if (ComponentHintsOn) {
        const QTransform mapping = Mapping();
        for (const auto& o : m_objects) {
            if (o->HitTest(pixel, mapping)) {
                hint = o->GetHint();
                break;
            }
        }
    }
    if (OnShowHint)
        OnShowHint(*this, hint);
}

// ------------------------------------------------------------- placing

void TPlatine::EnterPlacingMode()
{
    PreviousMode = m_mode;
    m_savedCursor = m_cursor;
    m_mode = TBoardMode::Placing;
    setCursor(TBoardCursor::Hand);
    SelectAll(false);
}

void TPlatine::BeginPlacingDrag()
{
    const TRect u = GetObjectsRect(true);
    m_anchor = BoardToScreen(QPoint(u.Left + u.Width() / 2, u.Top + u.Height() / 2));
    confineCursor(true);
    m_dragging = true;
    m_moved = false;
    m_firstMovePending = true;
    armAutoScroll(!ConfigureAfterPlacing);
    const QSize client = ClientSize();
    if (m_view)
        m_view->MoveCursor(m_scroll + QPoint(client.width() / 2, client.height() / 2));
    std::vector<TBauteil*> placed;
    for (const auto& o : m_objects)
        if (o->GetSelected())
            placed.push_back(o.get());
    for (TBauteil* o : placed) {
        SelectObject(o, false);
        SelectObject(o, true);
    }
}

// ============================================================== selection

void TPlatine::SelectObject(TBauteil* object, bool selected)
{
    if (!object || object->GetSelected() == selected)
        return;
    object->SetSelected(selected);
    if (auto* c = dynamic_cast<TIOBauteil*>(object)) {
        if (TFP_Element* element = c->PanelSelectionElement()) {
            if (TDesign* design = element->OwnerDesign()) {
                const int index = design->IndexOfElement(element);
                if (index < 0)
                    design->ClearSelection(-1);
                else if (selected)
                    design->SelectElement(index);
                else if (design->IsSelected(element))
                    design->DeselectElement(element);
            }
        }
    }
    InvalidateObject(*object);
}

void TPlatine::SelectAll(bool selected)
{
    for (size_t i = 0; i < m_objects.size(); ++i)
        SelectObject(m_objects[i].get(), selected);
}

bool TPlatine::HasSelection() const
{
    return std::any_of(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->GetSelected(); });
}

int TPlatine::SelectedCount() const
{
    return int(std::count_if(m_objects.begin(), m_objects.end(),
                             [](const auto& o) { return o->GetSelected() && !isWire(o.get()); }));
}

TBauteil* TPlatine::SelectedObject() const
{
    if (SelectedCount() != 1)
        return nullptr;
    for (const auto& o : m_objects)
        if (o->GetSelected() && !isWire(o.get()))
            return o.get();
    return nullptr;
}

namespace {

int selectedComponents(const std::vector<std::unique_ptr<TBauteil>>& objects, TIOBauteil** last)
{
    int n = 0;
    for (const auto& o : objects) {
        if (!o->GetSelected())
            continue;
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
            ++n;
            *last = c;
        }
    }
    return n;
}

} // namespace

bool TPlatine::OneComponentSelected() const
{
    TIOBauteil* c = nullptr;
    return selectedComponents(m_objects, &c) == 1;
}

bool TPlatine::MacroSelected() const
{
    TIOBauteil* c = nullptr;
    return selectedComponents(m_objects, &c) == 1 && c->IsMacro();
}

bool TPlatine::CanEditSelection() const
{
    const int n = SelectedCount();
    if (n == 0)
        return false;
    const TBauteil* withDialog = nullptr;
    for (const auto& o : m_objects)
        if (o->GetSelected() && o->HasDialog)
            withDialog = o.get();
    if (!withDialog)
        return false;
    if (n == 1)
        return true;
    for (const auto& o : m_objects)
        if (o->GetSelected() && !isWire(o.get()) && typeid(*o) != typeid(*withDialog))
            return false;
    return true;
}

TRect TPlatine::GetObjectsRect(bool selectedOnly) const
{
    TRect u;
    bool any = false;
    for (const auto& o : m_objects) {
        if (selectedOnly && !o->GetSelected())
            continue;
        const TRect b = o->GetBounds();
        u = any ? u.United(b) : b;
        any = true;
    }
    return any ? u : TRect{};
}

// ================================================================ editing

void TPlatine::DeleteSelected()
{
    if (!PaintingSuppressed)
        DetachSelection();
    const bool suppressed = PaintingSuppressed;
    PaintingSuppressed = true;
    std::vector<TBauteil*> doomed;
    std::vector<TIOBauteil*> components;
    for (const auto& o : m_objects) {
        if (!o->GetSelected())
            continue;
        doomed.push_back(o.get());
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            components.push_back(c);
    }
    std::unordered_set<TBauteil*> taken(doomed.begin(), doomed.end());
    forgetPins(components);
    QStringList prefixes;
    for (TBauteil* o : doomed) {
        auto* c = dynamic_cast<TIOBauteil*>(o);
        if (c && !prefixes.contains(c->TypePrefix(), Qt::CaseInsensitive))
            prefixes << c->TypePrefix();
        RemovingMacroPin = c && c->IsMacroPin();
        releaseObject(*o);
        RemovingMacroPin = false;
        // A stub goes with its component even when it was not selected.
        if (c)
            for (TSegment* stub : stubsOf(*c))
                if (taken.insert(stub).second)
                    releaseObject(*stub);
    }
    takeOut(taken);
    PaintingSuppressed = suppressed;
    if (!components.empty()) {
        for (const QString& prefix : prefixes)
            renumberPrefix(prefix, false);
        SetBoardName(m_boardName);
        AnnounceComponentsChanged();
    }
    NormalizeAllWires();
    Repaint();
    if (OnAktTools)
        OnAktTools(*this);
}

void TPlatine::BringSelectionToFront()
{
    std::stable_partition(m_objects.begin(), m_objects.end(), [](const auto& o) { return !o->GetSelected(); });
    listComponents();
    for (const auto& o : m_objects)
        if (o->GetSelected())
            InvalidateObject(*o);
}

void TPlatine::SendSelectionToBack()
{
    std::vector<std::unique_ptr<TBauteil>> front;
    std::vector<std::unique_ptr<TBauteil>> rest;
    for (auto& o : m_objects)
        (o->GetSelected() ? front : rest).push_back(std::move(o));
    // Each selected object in turn goes to the front: they end up reversed.
    std::reverse(front.begin(), front.end());
    m_objects = std::move(front);
    for (auto& o : rest)
        m_objects.push_back(std::move(o));
    listComponents();
    for (const auto& o : m_objects)
        if (o->GetSelected())
            InvalidateObject(*o);
}

void TPlatine::MirrorSelection()
{
    TIOBauteil* c = nullptr;
    for (const auto& o : m_objects) {
        if (o->GetSelected() && (c = dynamic_cast<TIOBauteil*>(o.get())))
            break;
    }
    if (!c)
        return;
    c->SetMirrored(!c->Mirrored());
    RemovePinStubs(*c);
    AddPinStubs(*c);
    for (TBauteilPin& p : c->Inputs())
        p.Connected = false;
    for (TBauteilPin& p : c->Outputs())
        p.Connected = false;
    NormalizeSelection();
    Repaint();
}

void TPlatine::EditSelection()
{
    TBauteil* edited = nullptr;
    for (const auto& o : m_objects) {
        if (o->GetSelected() && o->HasDialog) {
            edited = o.get();
            break;
        }
    }
    if (!edited)
        return;
    const int result = edited->EditProperties();
    if (result == mrOk && SelectedCount() > 1 &&
        showMessage(Translate(QStringLiteral("Sämtliche Eigenschaften für gewählte Objekte übernehmen?")),
                    Msg::Icon::Question, Msg::YesNo, Translate(QStringLiteral("Eigenschaften"))) == Msg::Yes) {
        // The later selected objects of the edited object's class; the list
        // changes while their stubs are renewed.
        std::vector<TBauteil*> targets;
        for (size_t i = size_t(IndexOf(edited)) + 1; i < m_objects.size(); ++i) {
            TBauteil* o = m_objects[i].get();
            if (o->GetSelected() && !isWire(o) && typeid(*o) == typeid(*edited))
                targets.push_back(o);
        }
        for (TBauteil* target : targets) {
            auto* c = dynamic_cast<TIOBauteil*>(target);
            if (c)
                c->ReleaseBeforeSettingsCopy();
            InvalidateObject(*target);
            try {
                edited->CopySettingsTo(*target);
            } catch (const StreamError& e) {
                showError(e.message());
            }
            if (c) {
                c->LayoutPins();
                RemovePinStubs(*c);
                AddPinStubs(*c);
            }
            InvalidateObject(*target);
        }
    }
    NormalizeSelection();
}

void TPlatine::renumberPrefix(const QString& prefix, bool force)
{
    // One sequence per prefix, whatever the class: the name (prefix and
    // number) keys the component's state section, its panel element's label
    // and its macro board's name, which are all found without regard to
    // letter case. (The lengths first: most prefixes differ there.)
    int n = 0;
    for (TIOBauteil* c : m_components)
        if (c->TypePrefix().size() == prefix.size() && c->TypePrefix().compare(prefix, Qt::CaseInsensitive) == 0)
            numberComponent(*c, ++n, force);
}

void TPlatine::listComponents()
{
    m_components.clear();
    for (const auto& o : m_objects)
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            m_components.push_back(c);
}

void TPlatine::numberComponent(TIOBauteil& c, int n, bool force)
{
    if (c.Number() == n && !force)
        return;
    c.SetNumber(n);
    InvalidateObject(c);
    c.Renumbered();
    if (TFP_Element* element = c.FPElement())
        element->SetElementName(c.TypePrefix() + QString::number(n));
}

void TPlatine::SetBoardName(const QString& name)
{
    m_boardName = name;
    for (TIOBauteil* c : m_named) {
        if (TPlatine* inner = c->InnerBoard(); inner && inner != this)
            inner->SetBoardName(name + QLatin1Char('_') + c->TypePrefix() + QString::number(c->Number()));
        if (c->WantsBoardName)
            c->BoardNamed(name);
    }
}

void TPlatine::AnnounceComponentsChanged()
{
    for (TIOBauteil* c : m_named) {
        if (c->WantsBoardName)
            c->BoardComponentsChanged();
        if (TPlatine* inner = c->InnerBoard(); inner && inner != this && inner->BoardName() != QLatin1String("MAIN"))
            inner->AnnounceComponentsChanged();
    }
}
