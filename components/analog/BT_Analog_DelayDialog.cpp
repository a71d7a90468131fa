// The dialog of the analog delay line.

#include "components/analog/AnalogDialog.h"
#include "components/analog/BT_Analog_Delay.h"
#include "core/PropertyDialog.h"
#include "core/Translation.h"

int TBT_AnalogDelay::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    int length = Length();
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Verzögerung")) + QStringLiteral(" [x CLK]"), length,
                             kMinLength, kMaxLength, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // Whatever the result, the line is emptied.
    SetLength(length);
    return result;
}
