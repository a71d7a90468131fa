#pragma once
// The fixed value: a constant source whose Value (default 1) reaches its one
// unnamed output at simulation start (and so again at stop); a value changed
// during a run shows from the next start or stop. The prefix ("FW", "FV",
// "VF") is that of the language current at creation. The value is stored as
// a raw 10-byte extended block. No Calculate of its own.

#include "components/analog/AnalogBase.h"

class TBTFest : public ParameterComponent {
    QX_CLASS(TBTFest)

public:
    TBTFest();
    void SimStart() override { SetOutputValue(0, m_parameter); }
    // The value (ShortNumber), Arial 30 units high, centred, its top 32
    // units above the body centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    Extended Value() const { return m_parameter; }
    void SetValue(Extended value) { m_parameter = value; }
};
