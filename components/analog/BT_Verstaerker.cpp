/*
 * Computes a gain with offset, limiting each input before the arithmetic and the result after it.
 */
#include "components/analog/BT_Verstaerker.h"

#include "core/Globals.h"

TBTVerstaerker::TBTVerstaerker()
{
    SetPins({QStringLiteral("In"), QStringLiteral("A"), QStringLiteral("Off")}, {QStringLiteral("Out")});
    SetTypePrefix(QStringLiteral("AMP"));
    HelpContext = 18405;
}

void TBTVerstaerker::Calculate()
{
    using analog::Clip;
    GuardedOutput(0, [this] {
        const Extended in = Clip(GetInputValue(0), kSignalLimit);
        const Extended factor = Clip(GetInputValue(1), kFactorLimit);
        const Extended offset = Clip(GetInputValue(2), kSignalLimit);
        // The largest product is 1e20 * 1e12 = 1e32, far inside the number range, so the sum
        // cannot overflow before this last clip.
        return Clip(in * factor + offset, kSignalLimit);
    });
}

void TBTVerstaerker::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawTriangle(painter, 30, -44, 16);
}

QString TBTVerstaerker::GetTypeName() const
{
    return Lang3("Verstärker", "Amplifier", "Amplificateur");
}
