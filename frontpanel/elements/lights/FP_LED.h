#pragma once
// The panel LEDs: TPLED, a single-colour LED; TDuoLED, whose status picks
// one of three colours; TRGBLED, whose colour is mixed by its component.
// One class draws one of seven shapes (a circle, a rectangle, four
// triangles, or a lit text) with an optional caption, and acts as a small
// mouse sensor in run mode. The LED shapes are drawn by DrawLedShape, which
// the LED bar shares.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_LED.h"

#include <QRect>

// The shapes of an LED.
enum TLedShape : int {
    lsCircle = 0,
    lsRectangle = 1,
    lsTriangleUp = 2,
    lsTriangleDown = 3,
    lsTriangleLeft = 4,
    lsTriangleRight = 5,
    lsText = 6,
};
inline constexpr int kLedShapeCount = 7;

// Draws an LED of the shape (0..5; the text shape and others draw nothing)
// inside the rectangle (left, top) - (right, bottom), right and bottom
// exclusive as the corner points of the shape, in `fill` with a silver rim.
void DrawLedShape(QPainter& p, int shape, int left, int top, int right, int bottom, TColor fill);

class TPLED : public TPanelElement, public ILedElement {
    QX_CLASS(TPLED)

public:
    explicit TPLED(QWidget* parent = nullptr);

    // Colours of a single LED and of status 1, status 2 and status 3.
    TColor ColorLED1 = clLime;
    TColor ColorLED2 = clRed;
    TColor ColorBoth = clYellow;
    // The caption drawn centred over the shape in LEDFont.
    QString LEDText;
    TFont LEDFont;

    bool IsDuo() const { return m_isDuo; }
    bool IsRGB() const { return m_isRGB; }
    int LEDShape() const { return m_shape; }
    // Stores the shape (clamped into 0..6) and repaints.
    void SetLEDShape(int shape);

    // ILedElement
    bool Eingeschaltet() const override { return m_on; }
    void SetEingeschaltet(bool on) override;
    int DuoLEDStatus() const override { return m_status; }
    void SetDuoLEDStatus(int status) override;
    TColor RGBFarbe() const override { return m_rgb; }
    void SetRGBFarbe(TColor colour) override;
    // RGBFarbe for an RGB LED; else grey when off, the colour of the status
    // when on (grey for a status without one).
    TColor CurrentColor() const override;
    bool MouseInside() const override { return m_mouseInside; }
    bool LeftDown() const override { return m_leftDown; }
    bool RightDown() const override { return m_rightDown; }

    // The element stream: its own part after the base part. Below file
    // version 40 the stored legacy size sets the size (a triangle up turns
    // into a rectangle half as wide).
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    // A round LED stays square; every other shape is free.
    double AspectRatio() const override { return m_shape == lsCircle ? 1.0 : 0.0; }

    // The inner rectangle the shape fills: the client area less the bevel
    // extent on every side.
    QRect InnerRect() const;

    // How many times the LED was asked to repaint (a step that changes
    // nothing asks for none).
    int RepaintRequests() const { return m_repaints; }

protected:
    TPLED(QWidget* parent, bool isDuo, bool isRGB);

    void paintEvent(QPaintEvent* event) override;
    // The state written in the step shows at the display rate, and only
    // when the colour it gives is not the one on the screen.
    void Refresh() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void repaint();
    // A write of the state: the refresh compares the colour.
    void stateWritten();

    TColor m_rgb = 0;
    // The colour the last paint of the whole LED drew; not valid before
    // one, nor after a paint of a part in another colour.
    TColor m_paintedColour = 0;
    bool m_painted = false;
    int m_shape = lsCircle;
    int m_repaints = 0;
    std::uint8_t m_status = 1;
    bool m_on = false;
    bool m_isDuo = false;
    bool m_isRGB = false;
    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_mouseInside = false;
};

class TDuoLED final : public TPLED {
    QX_CLASS(TDuoLED)

public:
    explicit TDuoLED(QWidget* parent = nullptr);
};

class TRGBLED final : public TPLED {
    QX_CLASS(TRGBLED)

public:
    explicit TRGBLED(QWidget* parent = nullptr);
};
