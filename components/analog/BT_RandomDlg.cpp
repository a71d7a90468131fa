// The dialog of the random source.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_Random.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBTRandom::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    // The dialog works on local copies, so cancelling leaves the component unchanged. Index 1
    // stands for digital, matching the order of the combo entries and the test after the dialog.
    int mode = m_digital ? 1 : 0;
    int minimum = m_minimum;
    int maximum = m_maximum;
    const QString range = Translate(QStringLiteral("Bereich"));
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Ausgang")), mode,
                              {Translate(QStringLiteral("Analog")), Translate(QStringLiteral("Digital"))}, 90);
    dialog.Rows().AddSpinRow(range + QStringLiteral(" [min]"), minimum, -kRangeLimit, kRangeLimit, 64);
    dialog.Rows().AddSpinRow(range + QStringLiteral(" [max]"), maximum, -kRangeLimit, kRangeLimit, 64);
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // This also rebuilds the output pins: digital mode with a maximum of 9 gives four outputs.
    SetRange(mode == 1, minimum, maximum);
    return result;
}
