#pragma once
// TGrundBT: the base of the ordinary components. It draws the schematic
// symbol every component shares: the pins with their names ("/" overlined,
// "|" with an edge mark), the gradient body, the label of prefix and
// number, the circles of inverted pins, and during a run the live pin levels
// and state arrows. Subclasses call Paint first and then draw their
// inscription inside the body, in SymbolColor (red while selected).
//
// All drawing is in board units on the board's painter (see TBauteil).

#include "core/Iobt.h"

class TGrundBT : public TIOBauteil {
    QX_CLASS(TGrundBT)

public:
    TGrundBT();

    void Paint(QPainter& painter) override;

    // ---- virtual operations added

    // The pin line and its name.
    virtual void DrawPin(QPainter& painter, const TBauteilPin& pin, bool isInput);
    // The circle of an inverted pin on the body edge (only when inverted).
    virtual void DrawInvertedMark(QPainter& painter, int index, bool isInput);
    // One live level line over the pin: red when high, else black.
    virtual void DrawPinLevel(QPainter& painter, const TBauteilPin& pin, bool isInput, bool high);
    // The live state arrows of all pins; components override it to refresh
    // their own picture first.
    virtual void DrawPinStates(QPainter& painter);
    // One state arrow at the body edge, pointing in the signal's direction.
    virtual void DrawPinArrow(QPainter& painter, const TBauteilPin& pin, bool isInput, bool high);

    // ---- drawing helpers

    // The level lines of all pins (inputs high while running and their
    // source is high or absent; outputs high from their own value).
    void DrawPinLevels(QPainter& painter);
    // A pin name with its decoration, top of the text at y, in the painter's
    // font and pen colour ("/": overline; "|": edge arrow toward the body).
    void DrawPinName(QPainter& painter, int x, const QString& name, int y);
    // The clock wedge at an input, pointing 20 units into the body.
    void DrawClockMark(QPainter& painter, int inputIndex);

    // Whether the pin is drawn on the left of the body.
    bool PinOnLeft(bool isInput) const { return isInput != Mirrored(); }

    // Body gradient, left edge and right edge.
    TColor BodyColor1 = RGB(250, 250, 250);
    TColor BodyColor2 = RGB(224, 224, 224);
};
