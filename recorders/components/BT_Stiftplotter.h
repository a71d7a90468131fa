#pragma once
// The pen plotter component: in every step it hands its element the pen
// position, the visible range (20 divisions each way, shifted against the
// offsets), pen up or down, width and colour, the fade rate and the marker;
// the element draws a line whenever the pen moves while down. A falling
// "|RST" edge clears the drawing; every 50 ms tick of a run fades it.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"
#include "recorders/components/RecorderRun.h"

// What the component sets on its element in a step.
struct TPenState {
    double X = 0;
    double Y = 0;
    double XMin = -5;
    double YMin = -5;
    double XMax = 5;
    double YMax = 5;
    bool Down = false;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int Width = 0;  // 0 .. 50
    int Fade = 0;   // 0 .. 254, 0 no fading
    bool MarkerVisible = false;
};

// The pen state a step of inputs gives (inputs in the component's order:
// X, Y, OX, OY, RX, RY, D/U, PW, R, G, B, FAD, CRS; the levels already
// read as logic for D/U and CRS).
TPenState PenStateOf(double x, double y, double ox, double oy, double rx, double ry, bool down, double width,
                     double red, double green, double blue, double fade, bool marker);

// What the pen plotter component asks of its element.
class IPlotterElement {
public:
    virtual ~IPlotterElement() = default;
    virtual TPenState Pen() const = 0;
    // Takes the state and moves the pen: a line from the last pixel when
    // the pen is down and both positions lie in the range.
    virtual void MovePen(const TPenState& pen) = 0;
    // A blank sheet with frame and grid; the next line starts afresh.
    virtual void Clear() = 0;
    // Every pixel a/255 of the way toward the background (a: the fade).
    virtual void Fade() = 0;
};

class TBTStiftplotter : public TRecorderRun<TElementBound<IPlotterElement, TBTFront>> {
    QX_CLASS(TBTStiftplotter)

public:
    TBTStiftplotter();
    QString GetTypeName() const override;
    void NameInputs() override;
    void NameOutputs() override {}
    void Paint(QPainter& painter) override;
    // Pen up at (0, 0), the sheet cleared.
    void SimStart() override;
    void Calculate() override;
    void ClockTick() override;
    // A damaged file cannot give the component other pins.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

private:
    IPlotterElement* element() const { return m_element; }
    bool m_lastReset = true;
};
