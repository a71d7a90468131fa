#pragma once
// What the board uses of the recorders and instruments: a component with a
// window of its own (the logic analyser) renews the window's caption when
// the board gives it a new number. The recorder components implement it
// beside their component base.

class TNumberedWindowOwner {
public:
    virtual ~TNumberedWindowOwner() = default;
    // The window caption names the component's instance number.
    virtual void UpdateWindowCaption() = 0;
};
