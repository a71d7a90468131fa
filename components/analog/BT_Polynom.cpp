/*
 * Evaluates a polynomial whose coefficients arrive on input pins, so the number of inputs fixes
 * the degree.
 */
#include "components/analog/BT_Polynom.h"

#include "components/analog/BT_Math.h"
#include "core/Globals.h"

TBTPolynom::TBTPolynom()
{
    SetInputRange(2, kMaxDegree + 2);
    SetPins(QStringList{QStringLiteral("X")} + analog::IndexedNames(QStringLiteral("C"), kMaxDegree + 1),
            {QStringLiteral("Y")});
    // Three inputs make Degree() return 1, a straight line.
    SetInputCount(3);
    SetTypePrefix(QStringLiteral("Poly"));
    HasDialog = true;
    HelpContext = 18496;
}

void TBTPolynom::Calculate()
{
    Extended x = GetInputValue(0);
    const int n = Degree();
    // The asm statement below claims to change x in memory, which stops the compiler from
    // computing powers with the earlier value.
    FaultScope guard;
    // The work may not move before the flags are cleared.
    asm volatile("" : "+m"(x));
    Extended sum = 0.0L;
    // Pin i + 1 holds the coefficient of power i: X = 2 with coefficients 1, 3, 2 gives 1 + 6 + 8
    // = 15.
    for (int i = 0; i <= n; ++i)
        sum += analog::Power(x, Extended(i)) * GetInputValue(i + 1);
    SetOutputValue(0, guard.Clean(sum) ? sum : kFaultValue);
}

void TBTPolynom::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCentredText(painter, QStringLiteral("Poly"), 30, CentreY() - 30);
}

QString TBTPolynom::GetTypeName() const
{
    return Lang3("Polynom", "Polynomial", "Polynomial");
}
