// The dialog of the formula component.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_Formel.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBTFormel::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    int inputs = InputCount();
    // During a run this row is missing and `inputs` keeps the current count, which is what
    // SetInputCount then gets after OK.
    if (!SimulationRunning && !RunTimeMode)
        dialog.Rows().AddSpinRow(Translate(QStringLiteral("Eingänge")), inputs, kMinInputs, kMaxInputs, 64);
    QString text = m_formula;
    dialog.Rows().AddEditRow(Translate(QStringLiteral("Formel")), text, 0, 250);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // The evaluator matches function names in upper case only and reads only a point as decimal
    // sign, so "2,5*sin(a)" is stored as "2.5*SIN(A)".
    SetFormula(text.toUpper().replace(QLatin1Char(','), QLatin1Char('.')));
    SetInputCount(kit::ClampCount(inputs, kMinInputs, kMaxInputs));
    return result;
}
