#pragma once
// The test point: shows the value on its input inside its own symbol while
// a run is in progress and the board's component-state display is on.

#include "components/digital/DigitalBase.h"

class TBTTestpunkt : public DigitalComponent {
    QX_CLASS(TBTTestpunkt)

public:
    TBTTestpunkt();

    // Stores the analog value of the input (open 0, inverted negated).
    void Calculate() override { m_value = GetInputValue(0); }
    // Sets the shown value apart from the stored one, so that the first
    // state refresh redraws the symbol.
    void SimStart() override { m_shown = m_value - 1; }
    // Its own symbol: the pins, a frame and the value (or "TEST" in grey).
    void Paint(QPainter& painter) override;
    // The inherited bounds, 20 units shorter at the top and at the bottom.
    TRect GetBounds() const override;
    // During a run with the state display on: when the value changed since
    // the last redraw, redraws the inside of the frame (on the painter's
    // background colour, which the board sets); then the state arrows.
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;

    Extended Value() const { return m_value; }
    Extended ShownValue() const { return m_shown; }
    // The text shown during a run: 3 significant digits (general format).
    QString ValueText() const;

private:
    void drawFace(QPainter& painter) const;

    Extended m_value = 0.0L;
    Extended m_shown = 0.0L;
};
