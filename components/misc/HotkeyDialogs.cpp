/*
 * Builds the dialog that both hotkey components inherit: a row that edits m_hotkey, then the
 * standard rows.
 */
#include "components/common/KitDlg.h"
#include "components/misc/HotkeyComponents.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int HotkeyComponent::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    dialog.Rows().AddHotkeyRow(Translate(QStringLiteral("Hotkey")), m_hotkey, nullptr);
    dialog.AddStandardRows();
    return dialog.Show();
}
