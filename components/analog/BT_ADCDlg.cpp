// The converters' dialog.

#include "components/analog/BT_ADC.h"
#include "components/common/KitDlg.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int Converter::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    // The width is edited in a local copy because changing it rebuilds the pins, which must wait
    // for OK. When the row is left out, the copy still equals the current width, so SetBits
    // receives that same value.
    int bits = Bits();
    if (!SimulationRunning && !RunTimeMode)
        dialog.Rows().AddSpinRow(Translate(QStringLiteral("Auflösung")) + QStringLiteral(" [bit]"), bits, kMinBits,
                                 kMaxBits, 64);
    dialog.Rows().AddRangeRow(Translate(QStringLiteral("Bereich")) + QStringLiteral(" [min/max]"), Min, Max);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk)
        SetBits(bits);
    return result;
}
