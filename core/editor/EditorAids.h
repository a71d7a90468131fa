#pragma once
// The exclusive-or aids of a board editor: the rubber band of selecting and
// zooming, the line of a wire being drawn and the crosshair of wire mode.
// They draw into the view's overlay canvas (core/BoardView.h) through the
// editor's viewport and report the pixels they changed to the view; without
// a view they only keep their figures.
//
// Hide() erases all of them before the canvas or the mapping changes (the
// calls nest), Restore() draws them again afterwards; AidsHidden does both
// for a scope.

#include "core/editor/Gestures.h"

#include <QPoint>
#include <QRect>

#include <memory>

class TBoardEditor;
class TFadenKreuz;
class TSelector;
class TTempline;

class TEditorAids : public TBandAid {
public:
    explicit TEditorAids(const TBoardEditor& editor);
    ~TEditorAids() override;
    TEditorAids(const TEditorAids&) = delete;
    TEditorAids& operator=(const TEditorAids&) = delete;

    void Hide();
    void Restore();

    // TBandAid
    void StartBand(QPoint boardPoint) override;
    void MoveBand(QPoint boardPoint, Qt::KeyboardModifiers shift) override;
    TRect FinishBand() override;
    bool BandActive() const override;

    // The temporary line: moved only while hidden.
    void ShowLine();
    void HideLine();
    void SetLine(QPoint from, QPoint to);
    QPoint LineFrom() const;
    QPoint LineTo() const;

    // The crosshair at a board point (snapped by the caller); moves it when
    // it is shown elsewhere.
    void ShowCrosshairAt(QPoint boardPoint);
    // Shows it again where it was last wanted.
    void ShowCrosshair();
    void HideCrosshair();

private:
    void sync();
    void changed(const QRect& pixels) const;
    QRect lineRect() const;
    QRect bandRect(const TRect& band) const;
    QRect crosshairRect(QPoint boardPoint, bool horizontal) const;

    const TBoardEditor& m_editor;
    std::unique_ptr<TSelector> m_band;
    std::unique_ptr<TTempline> m_line;
    std::unique_ptr<TFadenKreuz> m_crosshair;
    int m_hidden = 0;
    bool m_restoreLine = false;
    bool m_restoreCrosshair = false;
    bool m_restoreBand = false;
};

// The aids are erased for the lifetime of this object.
class AidsHidden {
public:
    explicit AidsHidden(TEditorAids& aids) : m_aids(aids) { m_aids.Hide(); }
    ~AidsHidden() { m_aids.Restore(); }
    AidsHidden(const AidsHidden&) = delete;
    AidsHidden& operator=(const AidsHidden&) = delete;

private:
    TEditorAids& m_aids;
};
