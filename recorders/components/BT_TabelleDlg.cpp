// The value table component's dialog: the number of channels.

#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/components/BT_Tabelle.h"

int TBTTabelle::EditProperties()
{
    ITableElement* table = Table();
    // Without an element, the channel count comes from the inputs less the two controls. The combo
    // row works on a zero-based index, so 4 channels show as index 3.
    const int channels = table ? table->TableChannels() : InputCount() - 2;
    int index = channels - 1;
    QStringList items;
    for (int k = 1; k <= ITableElement::kMaxChannels; ++k)
        items << QString::number(k);
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Kanäle")), index, items, 64);
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // Turns the index back into a count; an index of -1 would give 0 and is held at 1.
    const int chosen = std::clamp(index + 1, 1, int(ITableElement::kMaxChannels));
    if (table)
        table->SetTableChannels(chosen);
    if (InputCount() != chosen + 2)
        SetInputCount(chosen + 2);
    return result;
}
