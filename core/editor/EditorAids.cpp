/*
 * Draws, moves and erases exclusive-or figures on the view's overlay canvas and tells the view
 * which pixels changed. Drawing such a figure a second time at the same place removes it, so it
 * must be erased with the canvas and mapping it was drawn with. Hide and Restore therefore bracket
 * a change of either: the outermost Hide notes what is visible and erases it, the matching Restore
 * takes over the new canvas and mapping and draws it again.
 */
#include "core/editor/EditorAids.h"

#include "core/editor/BoardEditor.h"
#include "core/Schaltung.h"
#include "core/XorAids.h"

#include <cmath>

TEditorAids::TEditorAids(const TBoardEditor& editor)
    : m_editor(editor),
      m_band(std::make_unique<TSelector>()),
      m_line(std::make_unique<TTempline>()),
      m_crosshair(std::make_unique<TFadenKreuz>())
{
    // The wire being drawn and the crosshair are silver ($C0C0C0).
    m_line->PenWidth = 5;
    m_line->Palette = {clSilver, clSilver, clSilver};
    m_crosshair->Palette = {clSilver, clSilver};
}

TEditorAids::~TEditorAids() = default;

// Gives all three figures the present canvas and mapping at once, shown or not. After either has
// changed it may run only when nothing drawn with the old ones is left, which Hide sees to.
void TEditorAids::sync()
{
    TBoardView* view = m_editor.View();
    QImage* canvas = view ? view->OverlayCanvas() : nullptr;
    const QTransform mapping = m_editor.Viewport().ClientMapping();
    m_band->Canvas = canvas;
    m_band->Mapping = mapping;
    m_band->Palette = m_editor.Board().Palette;
    m_line->Canvas = canvas;
    m_line->Mapping = mapping;
    m_crosshair->Canvas = canvas;
    m_crosshair->Mapping = mapping;
}

void TEditorAids::changed(const QRect& pixels) const
{
    if (TBoardView* view = m_editor.View(); view && !pixels.isEmpty())
        view->OverlayChanged(pixels);
}

// ------------------------------------------------------------ hide, restore

void TEditorAids::Hide()
{
    // Only the step from 0 to 1 records and erases. A nested call would find nothing shown and
    // overwrite the restore flags with false.
    if (m_hidden++ > 0)
        return;
    m_restoreLine = m_line->Shown();
    HideLine();
    m_restoreCrosshair = m_crosshair->Shown();
    HideCrosshair();
    // A Left of -1 marks that no frame is on the canvas. Drawing the last frame once more erases
    // it, while LastDrawn keeps the rectangle for Restore.
    m_restoreBand = m_band->LastDrawn().Left != -1;
    if (m_restoreBand) {
        m_band->DrawFrame(m_band->LastDrawn());
        changed(bandRect(m_band->LastDrawn()));
    }
}

void TEditorAids::Restore()
{
    if (--m_hidden > 0)
        return;
    // The canvas or the mapping may be new by now, so they are fetched before the first figure is
    // redrawn.
    sync();
    if (m_restoreBand) {
        m_band->DrawFrame(m_band->LastDrawn());
        changed(bandRect(m_band->LastDrawn()));
    }
    // The line comes back at its present ends, so a SetLine between Hide and Restore moves it.
    if (m_restoreLine)
        ShowLine();
    if (m_restoreCrosshair)
        ShowCrosshair();
    m_restoreBand = m_restoreLine = m_restoreCrosshair = false;
}

// -------------------------------------------------------------- rubber band

QRect TEditorAids::bandRect(const TRect& band) const
{
    // The band may have been dragged up or left, hence the normalising; the 3 extra pixels leave
    // room for the frame's own stroke. The result is in paint-box pixels, without the scroll
    // offset taken off.
    return m_editor.Viewport().BoardToScreen(band.Normalized()).adjusted(-3, -3, 3, 3);
}

void TEditorAids::StartBand(QPoint boardPoint)
{
    sync();
    m_band->StartAt(boardPoint);
}

void TEditorAids::MoveBand(QPoint boardPoint, Qt::KeyboardModifiers shift)
{
    m_band->SquareMode = shift.testFlag(Qt::ShiftModifier);
    m_band->CentredMode = shift.testFlag(Qt::ControlModifier);
    // Kept before MoveTo replaces it: the pixels of the old frame and those of the new one both
    // need repainting.
    const TRect before = m_band->LastDrawn();
    sync();
    m_band->MoveTo(boardPoint);
    if (before.Left != -1)
        changed(bandRect(before));
    changed(bandRect(m_band->LastDrawn()));
}

TRect TEditorAids::FinishBand()
{
    // Both rectangles are read before Finish ends the band: one is the result, the other the area
    // to repaint.
    const TRect band = m_band->Rect().Normalized();
    const TRect last = m_band->LastDrawn();
    m_band->Finish();
    if (last.Left != -1)
        changed(bandRect(last));
    return band;
}

bool TEditorAids::BandActive() const
{
    return m_band->Active();
}

// --------------------------------------------------------- temporary line

QRect TEditorAids::lineRect() const
{
    const TViewport& v = m_editor.Viewport();
    // The margin is the pen width in pixels, rounded up, plus 2. With a pen of 5 at 80 pixels per
    // 254 units that is ceil(1.57) + 2 = 4.
    const int pad = int(std::ceil(m_line->PenWidth * v.PixelsPer254 / 254.0)) + 2;
    return QRect(v.BoardToScreen(m_line->From), v.BoardToScreen(m_line->To)).normalized().adjusted(-pad, -pad, pad, pad);
}

void TEditorAids::ShowLine()
{
    if (m_line->Shown())
        return;
    sync();
    m_line->Show();
    changed(lineRect());
}

void TEditorAids::HideLine()
{
    if (!m_line->Shown())
        return;
    m_line->Hide();
    changed(lineRect());
}

// HideLine works out the area to repaint from these ends, so changing them on a visible line would
// report the wrong pixels.
void TEditorAids::SetLine(QPoint from, QPoint to)
{
    m_line->From = from;
    m_line->To = to;
}

QPoint TEditorAids::LineFrom() const
{
    return m_line->From;
}

QPoint TEditorAids::LineTo() const
{
    return m_line->To;
}

// -------------------------------------------------------------- crosshair

QRect TEditorAids::crosshairRect(QPoint boardPoint, bool horizontal) const
{
    const TViewport& v = m_editor.Viewport();
    const QPoint p = v.BoardToScreen(boardPoint);
    const QSize client = m_editor.ClientSize();
    // A strip of 5 pixels centred on the line: for y = 100 it covers rows 98 to 102. It starts at
    // the scroll position because the rectangle is in paint-box pixels and only the visible part
    // matters.
    if (horizontal)
        return QRect(v.Scroll.x(), p.y() - 2, client.width(), 5);
    return QRect(p.x() - 2, v.Scroll.y(), 5, client.height());
}

void TEditorAids::ShowCrosshair()
{
    if (m_crosshair->Shown())
        return;
    sync();
    m_crosshair->Show();
    // Two thin strips are reported, since one rectangle around both would be the whole visible
    // area.
    changed(crosshairRect(m_crosshair->Drawn(), true));
    changed(crosshairRect(m_crosshair->Drawn(), false));
}

void TEditorAids::ShowCrosshairAt(QPoint boardPoint)
{
    // Mouse moves that snap to the same point end here, without an erase and a redraw.
    if (m_crosshair->Shown() && boardPoint == m_crosshair->Drawn())
        return;
    HideCrosshair();
    m_crosshair->Wanted = boardPoint;
    ShowCrosshair();
}

void TEditorAids::HideCrosshair()
{
    if (!m_crosshair->Shown())
        return;
    m_crosshair->Hide();
    changed(crosshairRect(m_crosshair->Drawn(), true));
    changed(crosshairRect(m_crosshair->Drawn(), false));
}
