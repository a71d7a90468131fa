/*
 * Gives components with a front-panel element their body colours and help context, and appends the
 * element's own hint to the inherited one.
 */
#include "core/Bt_Front.h"

#include "core/FrontPanelSeam.h"

TBTFront::TBTFront()
{
    BodyColor1 = RGB(234, 234, 234);
    BodyColor2 = RGB(160, 160, 202);
    HelpContext = 17900;
}

QString TBTFront::GetHint() const
{
    QString hint = TGrundBT::GetHint();
    if (FPElement()) {
        const QString own = FPElement()->HintText();
        if (!own.isEmpty())
            hint += QStringLiteral("\r\"") + own + QLatin1Char('"');
    }
    return hint;
}
