#pragma once
// The shared part of the adder, subtractor, multiplier and divider: 2 to 16
// inputs "E0", "E1" ... (2 at creation), one output "A", the operator sign
// as symbol, the input-count dialog (caption the type name). They keep no
// fields: the input count is restored from the stored pin count. Their
// operations are not guarded: an overflow ends the step with FloatFault.

#include "components/analog/AnalogBase.h"

class ArithmeticBlock : public AnalogComponent {
public:
    static constexpr int kMinInputs = 2;
    static constexpr int kMaxInputs = 16;

    // The operator sign in Arial 80 units high, top left at (-20, -50) from
    // the body centre.
    void Paint(QPainter& painter) override;
    int EditProperties() override;  // AnalogDlg.cpp
    QString GetTypeName() const override { return m_typeName.Get(); }

protected:
    ArithmeticBlock(const char* prefix, const analog::Texts& typeName, const char* sign, int helpContext);

private:
    analog::Texts m_typeName;
    const char* m_sign;
};
