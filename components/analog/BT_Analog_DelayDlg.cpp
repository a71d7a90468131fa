// The dialog of the analog delay line.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_Analog_Delay.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBT_AnalogDelay::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    // The row works on a local copy, so an edit reaches the ring only through SetLength.
    int length = Length();
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Verzögerung")) + QStringLiteral(" [x CLK]"), length,
                             kMinLength, kMaxLength, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // Leaving here keeps the stored samples; after OK they are lost even if the length is
    // unchanged.
    if (result != mrOk)
        return result;
    // The line is emptied.
    SetLength(length);
    return result;
}
