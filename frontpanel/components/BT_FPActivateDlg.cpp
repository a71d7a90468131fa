/*
 * Edits the page number on a local copy that reaches PanelNumber only when the dialog returns
 * mrOk; any other result leaves the page as it was.
 */
#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/components/BT_FPActivate.h"

int TBTFPActivate::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    int number = PanelNumber;
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Frontplatte")) + QStringLiteral(" #"), number, 1, 50, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk)
        PanelNumber = number;
    return result;
}
