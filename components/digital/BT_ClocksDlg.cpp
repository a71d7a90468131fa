// The properties dialogs of the two clocks with a fixed setting.

#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/DigitalDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

// The row is bound to Interval itself, so there is no value to copy back after Show, only a range
// to enforce.
int TBTTaktgeber::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Intervall")) + QStringLiteral(" [x100ms]"), Interval,
                             kMinInterval, kMaxInterval, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // Runs after a cancel too, so an Interval that was already out of range before the dialog is
    // also brought back.
    Interval = digital::ClampCount(Interval, kMinInterval, kMaxInterval);
    return result;
}

int TBTHiTakt::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Frequenz")) + QStringLiteral(" [Hz]"), Frequency,
                             kMinFrequency, kMaxFrequency, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // As with the interval, the limits of the row are enforced again on the field, whatever the
    // result.
    Frequency = digital::ClampCount(Frequency, kMinFrequency, kMaxFrequency);
    return result;
}
