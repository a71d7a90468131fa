#pragma once
// The polynomial: "Y" := C0 + C1 X + C2 X^2 + ... + Cn X^n, with the input
// "X" and the coefficients "C0" ... "Cn" as further inputs, n = 0..15 (2 to
// 17 inputs, "X", "C0", "C1" at creation). The degree is the stored input
// count; no fields, no simulation start. Guarded: any fault (a power or the
// sum leaving the range of 80-bit reals) gives "Y" = 1e99 and leaves the
// flags as it found them.

#include "components/analog/AnalogBase.h"

class TBTPolynom : public AnalogComponent {
    QX_CLASS(TBTPolynom)

public:
    static constexpr int kMaxDegree = 15;
    static constexpr Extended kFaultValue = 1e99L;

    TBTPolynom();
    void Calculate() override;
    void SimStart() override {}
    // "Poly", Arial 30 units high, centred, its top 30 units above the body
    // centre.
    void Paint(QPainter& painter) override;
    int EditProperties() override;  // BT_MathDlg.cpp
    QString GetTypeName() const override;

    int Degree() const { return InputCount() - 2; }
};
