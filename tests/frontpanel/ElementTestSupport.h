#pragma once
// A plain element for the tests of the element base: a number of hotkeys
// that count their presses and releases, and an aspect ratio to set.

#include "frontpanel/FP_Element.h"

#include <QPainter>

class TTestElement final : public TPanelElement {
    QX_CLASS(TTestElement)

public:
    explicit TTestElement(QWidget* parent = nullptr, int hotkeys = 0) : TPanelElement(parent)
    {
        for (int i = 0; i < hotkeys; ++i)
            AddHotkey();
    }
    double AspectRatio() const override { return Ratio; }
    int EditProperties() override
    {
        ++Edits;
        return 1;
    }

    double Ratio = 0;
    QString Label;  // drawn inside the frame, over the background
    int Edits = 0;
    int Downs = 0;
    int Ups = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PaintFrame(p);
        if (!Label.isEmpty())
            p.drawText(rect().adjusted(BevelExtent(), BevelExtent(), -BevelExtent(), -BevelExtent()),
                       Qt::AlignCenter, Label);
    }
    void HotkeyPressed(THotkey&) override { ++Downs; }
    void HotkeyReleased(THotkey&) override { ++Ups; }
};

// Keeps the panel colour and the cascade of a test to itself.
class PanelGlobalsGuard {
public:
    PanelGlobalsGuard() : m_colour(PanelColour), m_left(CascadeLeft), m_top(CascadeTop) {}
    ~PanelGlobalsGuard()
    {
        PanelColour = m_colour;
        CascadeLeft = m_left;
        CascadeTop = m_top;
    }

private:
    TColor m_colour;
    int m_left, m_top;
};
