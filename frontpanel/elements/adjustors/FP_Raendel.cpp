/*
 * Turns mouse, wheel, key and hotkey input into single up or down steps and draws the ridges that
 * show them. Each input path ends in StepUp or StepDown, which append one entry to the queue and
 * shift the ridge offset by calling PhaseUp or PhaseDown. The consumer looks at the oldest entry
 * with FirstStep and removes it with DropFirstStep, so steps leave in the order they came. The
 * ridges are a child widget whose paint and mouse events are handled here through an event filter.
 */
#include "frontpanel/elements/adjustors/FP_Raendel.h"

#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/adjustors/FP_Joystick.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Where the platform lets a program move the pointer.
bool PointerMayMove()
{
    // Wayland does not let a client place the pointer, and the offscreen platform has no real one,
    // so the drag's end must not count on it.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("wayland") && platform != QLatin1String("offscreen");
}

} // namespace

TFPRaendel::TFPRaendel(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvLowered;
    BevelInner = bvNone;
    BevelWidth = 1;
    BorderWidth = 1;
    FrameFollowsPanel = false;
    Color = clBlack;
    BackgroundFollowsPanel = false;
    HintergrundFarbe = clGray;
    // The parent owns the child and deletes it. A plain QWidget is enough because the filter
    // installed here does its painting and mouse handling.
    Knurl = new QWidget(this);
    Knurl->setCursor(Qt::PointingHandCursor);
    Knurl->installEventFilter(this);
    resize(16, 32);
    SetHint(Lang3("Einstellrad", "Thumbwheel", "Molette"));
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 10; ++i)
        AddHotkey();
    // The names stand in the order of enum Action, None, Inc, Dec; keep both in step.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= INC"), QStringLiteral("= DEC")};
}

TFPRaendel::~TFPRaendel() = default;

void TFPRaendel::SetKnurlColour(TColor colour)
{
    m_knurlColour = colour;
    Knurl->update();
}

// ---- steps

void TFPRaendel::StepUp()
{
    m_steps.push_back(true);
    // Up means right on a horizontal wheel, so the offset grows; on a vertical one it means
    // towards the top, where y gets smaller, so the offset shrinks. StepDown mirrors this.
    m_horizontal ? PhaseUp() : PhaseDown();
}

void TFPRaendel::StepDown()
{
    m_steps.push_back(false);
    m_horizontal ? PhaseDown() : PhaseUp();
}

void TFPRaendel::PhaseDown()
{
    // Downwards the offset runs 4, 3, 2, 1 and then 4 again, while PhaseUp runs 0, 1, 2, 3, 0.
    // Offsets 4 and 0 put the ridges on the same grid, which is why the two ranges can differ.
    if (--m_phase < 1)
        m_phase = kRidgeSpacing;
    Knurl->update();
}

void TFPRaendel::PhaseUp()
{
    if (++m_phase >= kRidgeSpacing)
        m_phase = 0;
    Knurl->update();
}

// Only looks: the step stays queued until DropFirstStep. With an empty queue the result is false
// and `up` keeps its old value.
bool TFPRaendel::FirstStep(bool& up) const
{
    if (m_steps.empty())
        return false;
    up = m_steps.front();
    return true;
}

void TFPRaendel::DropFirstStep()
{
    if (!m_steps.empty())
        m_steps.pop_front();
}

// ---- look

void TFPRaendel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    if (!GetBisteTransparent()) {
        // Lit in the middle: the background darker towards both ends.
        const int e = BevelExtent();
        const int w = width(), h = height();
        const TColor c = ScaleColor(HintergrundFarbe, 1.8);
        if (m_horizontal) {
            GradientRect(p, TRect{e, e, w / 2, h - e}, HintergrundFarbe, c, true, true);
            GradientRect(p, TRect{w / 2, e, w - e, h - e}, c, HintergrundFarbe, true, true);
        } else {
            GradientRect(p, TRect{e, e, w - e, h / 2}, HintergrundFarbe, c, false, true);
            GradientRect(p, TRect{e, h / 2, w - e, h - e}, c, HintergrundFarbe, false, true);
        }
    }
    if (hasFocus())
        DrawFocusMark(p);
}

void TFPRaendel::PaintKnurl(QWidget& knurl)
{
    QPainter p(&knurl);
    p.setPen(QPen(toQColor(m_knurlColour), 0));
    if (m_horizontal) {
        // The count includes one ridge more than fits, so the far end stays filled at small
        // offsets; what lies outside is clipped. A width of 14 and offset 1 give lines at 1, 5, 9
        // and 13.
        for (int k = 0; k <= knurl.width() / kRidgeSpacing; ++k) {
            const int x = kRidgeSpacing * k + m_phase;
            p.drawLine(x, 0, x, knurl.height());
        }
    } else {
        for (int k = 0; k <= knurl.height() / kRidgeSpacing; ++k) {
            const int y = kRidgeSpacing * k + m_phase;
            p.drawLine(0, y, knurl.width(), y);
        }
    }
}

void TFPRaendel::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    const int e = BevelExtent();
    Knurl->setGeometry(e, e, std::max(0, width() - 2 * e), std::max(0, height() - 2 * e));
}

// ---- the user

bool TFPRaendel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the child itself. Qt sends the second press of a double
    // click as MouseButtonDblClick, so it goes to the element's double-click handler and starts no
    // drag.
    if (watched == Knurl) {
        switch (event->type()) {
        case QEvent::Paint:
            PaintKnurl(*Knurl);
            return true;
        case QEvent::MouseButtonPress:
            KnurlPressed(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            KnurlMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            KnurlReleased(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonDblClick:
            mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return TPanelElement::eventFilter(watched, event);
}

void TFPRaendel::KnurlPressed(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        Knurl->setCursor(Qt::BlankCursor);
    // The flag swallows exactly one press. The cursor is already hidden by then, but the release
    // shows it again even when no drag began.
    if (m_ignoreNextPress) {
        m_ignoreNextPress = false;
        return;
    }
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    if (event.button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Both points are in the child's coordinates: m_last moves on with the pointer, m_dragStart
    // stays for the return on release.
    m_dragStart = m_last = event.position().toPoint();
}

void TFPRaendel::KnurlMoved(QPoint at)
{
    if (!m_dragging)
        return;
    // One step per move, however far the pointer went.
    if (m_horizontal) {
        if (at.x() < m_last.x())
            StepDown();
        else if (at.x() > m_last.x())
            StepUp();
    } else {
        if (at.y() < m_last.y())
            StepUp();
        else if (at.y() > m_last.y())
            StepDown();
    }
    m_last = at;
}

void TFPRaendel::KnurlReleased(const QMouseEvent& event)
{
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    if (event.button() != Qt::LeftButton)
        return;
    // The pointer goes back where the drag began, where the platform lets
    // a program move it, and shows again.
    if (m_dragging && PointerMayMove())
        QCursor::setPos(Knurl->mapToGlobal(m_dragStart));
    m_dragging = false;
    Knurl->setCursor(Qt::PointingHandCursor);
}

void TFPRaendel::wheelEvent(QWheelEvent* event)
{
    // Only the sign counts: one step per wheel event, whatever its size.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        StepUp();
    else if (delta < 0)
        StepDown();
    event->accept();
}

void TFPRaendel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Home:
        StepUp();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_End:
        StepDown();
        break;
    default:
        break;
    }
    TPanelElement::keyPressEvent(event);
}

void TFPRaendel::HotkeyPressed(THotkey& hotkey)
{
    if (hotkey.Action == Inc)
        StepUp();
    else if (hotkey.Action == Dec)
        StepDown();
}

// ---- stream

void TFPRaendel::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    WriteHeightWidth(w, size());
    w.writeInteger(std::int32_t(m_knurlColour));
    w.writeBoolean(m_horizontal);
}

void TFPRaendel::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // All fields are read into locals, in the order WriteToStream wrote them, before any is
    // applied; a read that throws leaves colour, direction and size as they were. Queued steps and
    // the ridge offset are not touched.
    const QSize size = ReadHeightWidth(r);
    const TColor colour = TColor(r.readInteger());
    const bool horizontal = r.readBoolean();
    SetKnurlColour(colour);
    m_horizontal = horizontal;
    resize(size);
    update();
}
