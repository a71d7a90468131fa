#pragma once
// TBTLeuchtbalken: the component of the luminous bar.

#include "frontpanel/components/BT_LEDBar.h"

class TBTLeuchtbalken final : public TBTLevelBar {
    QX_CLASS(TBTLeuchtbalken)

public:
    TBTLeuchtbalken();
    QString GetTypeName() const override;
    // A lime bar with a red end.
    void Paint(QPainter& painter) override;
};
