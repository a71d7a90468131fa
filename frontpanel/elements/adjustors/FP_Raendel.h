#pragma once
// The thumbwheel ("TFPRaendel"): a knurled wheel that turns up and down
// (or, "Waagerecht", left and right). Dragging it (one step per mouse
// move), the mouse wheel, Page Up/Home and Page Down/End and the hotkeys
// "= INC" and "= DEC" turn it by steps; every step is queued for its
// component. The wheel has no position of its own and keeps no state.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Raendel.h"

#include <deque>

class TFPRaendel : public TPanelElement, public IThumbwheelElement {
    QX_CLASS(TFPRaendel)

public:
    explicit TFPRaendel(QWidget* parent = nullptr);
    ~TFPRaendel() override;

    enum Action { None, Inc, Dec };

    // The ridges; it takes the mouse.
    QWidget* Knurl = nullptr;
    TColor KnurlColour() const { return m_knurlColour; }
    void SetKnurlColour(TColor colour);
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    // Offset of the ridges (0 .. 4); each step turns it by one.
    int Phase() const { return m_phase; }
    static constexpr int kRidgeSpacing = 4;

    // Queue a step and turn the ridges.
    void StepUp();
    void StepDown();
    // The queued steps, first first (true: up).
    const std::deque<bool>& Steps() const { return m_steps; }

    // ---- IThumbwheelElement
    bool FirstStep(bool& up) const override;
    void DropFirstStep() override;
    void DropAllSteps() override { m_steps.clear(); }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // A size beyond any screen raises StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The press that follows the dialog starts no drag; turning
    // "Waagerecht" on or off exchanges width and height.
    int EditProperties() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void PhaseUp();
    void PhaseDown();
    void PaintKnurl(QWidget& knurl);
    void KnurlPressed(const QMouseEvent& event);
    void KnurlMoved(QPoint at);
    void KnurlReleased(const QMouseEvent& event);

    TColor m_knurlColour = clGray;
    bool m_horizontal = false;
    int m_phase = 0;
    std::deque<bool> m_steps;
    bool m_dragging = false;
    bool m_ignoreNextPress = false;
    QPoint m_dragStart;
    QPoint m_last;
};
