// The selection-list component's dialog: digital or analog output.

#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/components/BT_Listen.h"

int TBTAuswahlliste::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    int mode = Analog() ? 1 : 0;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Ausgang")), mode,
                              {Translate(QStringLiteral("Digital")), Translate(QStringLiteral("Analog"))}, 120);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // Only another mode changes the outputs: digital ones fit the entries
    // when the entries change.
    if (result != mrOk || mode == (Analog() ? 1 : 0))
        return result;
    if (mode == 1) {
        SetOutputCount(2);
    } else {
        SetOutputCount(3);
        FitOutputCount();
    }
    return result;
}
