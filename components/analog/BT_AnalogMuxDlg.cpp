// The channel dialog of the analog multiplexer and demultiplexer.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_AnalogMux.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int AnalogChannelBlock::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    the_Default_Dlg().Caption = TypePrefix();
    int chosen = m_selectBits - 1;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Kanäle")), chosen,
                              {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")},
                              64);
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // A combo without a selection writes -1: the layout stays.
    SetChannelIndex(chosen >= 0 && chosen < analog::kChannelLayouts ? chosen : m_selectBits - 1);
    return result;
}
