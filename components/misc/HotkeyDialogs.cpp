#include "components/common/KitDialog.h"
#include "components/misc/HotkeyComponents.h"
#include "core/PropertyDialog.h"
#include "core/Translation.h"

int HotkeyComponent::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    dialog.Rows().AddHotkeyRow(Translate(QStringLiteral("Hotkey")), m_hotkey, nullptr);
    dialog.AddStandardRows();
    return dialog.Show();
}
