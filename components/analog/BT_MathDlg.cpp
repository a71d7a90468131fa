// The dialogs of the math block and the polynomial: caption the type name,
// no standard rows; OK takes the setting, Cancel changes nothing.

#include "components/analog/BT_Math.h"
#include "components/analog/BT_Polynom.h"
#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBTMath::EditProperties()
{
    QStringList names;
    for (int i = 0; !FunctionName(i).isEmpty(); ++i)
        names << FunctionName(i);
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    int chosen = m_function;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Funktion")), chosen, names, 80);
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // A combo without a selection writes -1: the function stays.
    SetFunction(chosen >= 0 && chosen < kFunctions ? chosen : m_function);
    return result;
}

int TBTPolynom::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    int degree = Degree();
    dialog.Rows().AddSpinRow(QStringLiteral("n-Polynom"), degree, 0, kMaxDegree, 80);
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    SetInputCount(kit::ClampCount(degree, 0, kMaxDegree) + 2);
    return result;
}
