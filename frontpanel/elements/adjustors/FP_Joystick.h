#pragma once
// The panel joystick ("TFPJoystick"): a knob the operator drags inside a
// square field, crossed by a horizontal and a vertical line through it. It
// can snap to the centre lines while dragged and spring back to its default
// when released; Page Up/Down, Home/End, the wheel (Shift: the x axis) and
// direction hotkeys move it too. Positions are pixels, x from the left
// edge and y upwards from the bottom edge; values run from -100 (left,
// bottom) to 100 (right, top).

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Joystick.h"

// The size as the joystick and the thumbwheel store it: height, then
// width, each raw 16 bits. Reading raises StreamError (BadValue) for a size
// below 0 or beyond any screen.
void WriteHeightWidth(StreamWriter& writer, QSize size);
QSize ReadHeightWidth(StreamReader& reader);

class TFPJoystick : public TPanelElement, public IJoystickElement {
    QX_CLASS(TFPJoystick)

public:
    explicit TFPJoystick(QWidget* parent = nullptr);
    ~TFPJoystick() override;

    enum Action { None, Zero, Reset, N, NW, W, SW, S, SE, E, NE };

    // The knob, 15 x 15 pixels (it takes the mouse).
    QWidget* Knob = nullptr;
    int DefaultX = 0;
    int DefaultY = 0;
    // Back to the default when the knob or a direction hotkey is released.
    bool AutoReturn = false;
    // Snap to the centre lines while dragging.
    bool CentreLatch = true;
    TColor KnobColour() const { return m_knobColour; }
    void SetKnobColour(TColor colour);

    // The travel of the knob's centre.
    int XMin() const { return m_xMin; }
    int XMax() const { return m_xMax; }
    int YMin() const { return m_yMin; }
    int YMax() const { return m_yMax; }
    // The knob's centre at (x, y), held within the travel.
    void PlaceKnob(int x, int y);
    QPoint KnobCentre() const;
    QPoint ValueToPixel(QPoint value) const;
    // Halves round to even; the centre pixel is 0 exactly.
    QPoint PixelToValue(QPoint pixel) const;
    QPoint GetValue() const { return PixelToValue(KnobCentre()); }
    void SetValue(QPoint value) { PlaceKnob(ValueToPixel(value)); }
    // The two lines through the knob.
    QRect HorizontalLine() const { return m_horizontal; }
    QRect VerticalLine() const { return m_vertical; }

    // ---- IJoystickElement
    QPoint JoystickValue() const override { return GetValue(); }
    bool KnobHeld() const override { return m_held; }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // Defaults outside -100..100 and sizes beyond any screen raise
    // StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override { SetValue({DefaultX, DefaultY}); }
    // "ValueX" and "ValueY".
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;

private:
    void PlaceKnob(QPoint p) { PlaceKnob(p.x(), p.y()); }
    void ComputeTravel();
    void TakeFocus();
    void KnobPressed(Qt::MouseButton button);
    void KnobMoved(QPoint elementPos);
    void KnobReleased(Qt::MouseButton button);

    TColor m_knobColour = clRed;
    int m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;
    QSize m_travelSize;  // the size the travel was computed for
    QRect m_horizontal, m_vertical;
    bool m_dragging = false;
    bool m_held = false;
};
