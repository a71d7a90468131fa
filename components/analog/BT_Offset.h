#pragma once
// The offset: "y" := "x" + Offset (default 0). The offset is set in the
// dialog (literal caption "Offset") and stored as one tagged real; a new
// offset takes effect at the next step. Not guarded: an overflow ends the
// step with FloatFault.

#include "components/analog/AnalogBase.h"

class TBTOffset : public ParameterComponent {
    QX_CLASS(TBTOffset)

public:
    TBTOffset();
    void Calculate() override;
    // The offset (ShortNumber, "+" in front when it is 0 or more), Arial 25
    // units high, centred, its vertical middle 14 units above the centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override { return QStringLiteral("Offset"); }

    Extended Offset() const { return m_parameter; }
    void SetOffset(Extended offset) { m_parameter = offset; }
};
