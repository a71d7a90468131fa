// The properties dialogs of the monoflops and the delays.

#include "components/digital/BT_Delay.h"
#include "components/digital/BT_Ein_Aus_Verzoegerung.h"
#include "components/digital/BT_Monoflop.h"
#include "components/digital/BT_Monoflop_Dynamisch.h"
#include "components/digital/DigitalDlg.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

// Builds the property dialogs of four timing components. Each method puts the rows for its own
// fields first, appends the standard rows and returns the result of Show. The two delay dialogs
// also force their counts back into range once Show has returned.
int TBTMonoFlop::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    dialog.Rows().AddNumberRow(Translate(QStringLiteral("Dauer")) + QStringLiteral(" [s]"), Duration, 0, 64);
    dialog.Rows().AddCheckRow(QStringLiteral("Retrigger"), Retrigger);
    dialog.AddStandardRows();
    return dialog.Show();
}

// There is no duration row here, unlike in TBTMonoFlop; Retrigger is the one setting offered
// before the standard rows.
int TBTMonoFlopDyn::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    dialog.Rows().AddCheckRow(QStringLiteral("Retrigger"), Retrigger);
    dialog.AddStandardRows();
    return dialog.Show();
}

int TBTOnOffDelay::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    // The unit is 50 ms, so an entry of 20 stands for one second.
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Einschaltverzögerung")) + QStringLiteral(" [x 50ms]"), OnDelay,
                             0, kMaxDelay, 64);
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Ausschaltverzögerung")) + QStringLiteral(" [x 50ms]"),
                             OffDelay, 0, kMaxDelay, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // Limited after Show and whatever its result, so the fields leave this method within
    // 0..kMaxDelay; a -3 becomes 0.
    OnDelay = digital::ClampCount(OnDelay, 0, kMaxDelay);
    OffDelay = digital::ClampCount(OffDelay, 0, kMaxDelay);
    return result;
}

int TBTVerzoegerung::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Systemtakte")), N, 1, kRing, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // At least one system step remains: 0 becomes 1, and a count above kRing becomes kRing. The
    // result of Show is returned unchanged.
    N = digital::ClampCount(N, 1, kRing);
    return result;
}
