#pragma once
// TBTFront: the base of the components that own a front-panel element. It
// changes only the body colours, the help context and the hint; the element
// class name and the element reference belong to TIOBauteil, which each such
// component fills in.

#include "core/GrundBT.h"

class TBTFront : public TGrundBT {
    QX_CLASS(TBTFront)

public:
    TBTFront();

    // The component's hint, then, when its element has a hint of its own, a
    // carriage return and that hint in double quotes.
    QString GetHint() const override;
};
