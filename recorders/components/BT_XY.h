#pragma once
// The X/Y recorder component: it stores its inputs "Xin", "Yin" as a point
// on a falling "|Add" edge, clears the plot on a falling "|RST" edge and,
// every 50 ms tick of a run, moves the element's marker to its inputs. A
// step with both falling edges clears first, then stores the point.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"
#include "recorders/components/RecorderRun.h"

#include <functional>
#include <memory>

// What the X/Y recorder component asks of its element.
class IXYElement {
public:
    virtual ~IXYElement() = default;
    // Stores a point in the column of x (dropped outside the x range).
    virtual void AddPoint(double x, double y) = 0;
    // Every stored point and comment gone, the view back to the ranges.
    virtual void Clear() = 0;
    // The marker to the pixel of (x, y).
    virtual void MoveMarker(double x, double y) = 0;
    // Called by the element's "= ADD" hotkey (none: nothing happens).
    virtual void SetOnAdd(std::function<void()> onAdd) = 0;
};

// What the recorder components' symbols and files share.
namespace recorderkit {
// The middle of the component's body.
QPoint BodyCentre(const TIOBauteil& c);
// "X/Y" in grey, bold italic, font height 40, at (x, y); then the pen for
// the axes: 3 pixels in red while selected, else in the symbol colour.
void DrawTitleAndAxisPen(const TIOBauteil& c, QPainter& painter, int x, int y);
// After reading: the pin counts the class has, whatever a file gave.
void KeepPinCounts(TIOBauteil& c, int inputs, int outputs);
} // namespace recorderkit

class TBTXY : public TRecorderRun<TElementBound<IXYElement, TBTFront>> {
    QX_CLASS(TBTXY)

public:
    TBTXY();
    ~TBTXY() override;
    QString GetTypeName() const override;
    void NameInputs() override;
    void NameOutputs() override {}
    void Paint(QPainter& painter) override;
    void SimStart() override;
    void Calculate() override;
    void ClockTick() override;
    // A component stored before "|RST" existed (three inputs) gets it; a
    // damaged file cannot give it other pins.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The four inputs, or the three of a component stored before "|RST"
    // existed; no outputs.
    bool AllowsPinCounts(int inputs, int outputs) const override;

    // The current inputs as a point of the element.
    void AddCurrentPoint();

private:
    IXYElement* element() const { return m_element; }

    bool m_lastAdd = false;
    bool m_lastReset = false;
    // The element's hotkey reaches this component only while it lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
