/*
 * Shows the property dialogs of the two DDE components; the server's dialog also sets the input
 * count and then rebuilds the published items to match it.
 */
#include "components/common/KitDlg.h"
#include "components/misc/DdeComponents.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBT_DDE_Server::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    QStringList counts;
    for (int n = 1; n <= kMaxInputs; ++n)
        counts << QString::number(n);
    // The combo row works with a zero-based index, so 4 inputs are entry 3 and come back as 3 + 1
    // = 4.
    int entry = InputCount() - 1;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Eingänge")), entry, counts, 64);
    const int result = dialog.Show();
    // Also after Cancel: the items follow the inputs.
    SetInputCountKeepingFlags(kit::ClampCount(entry + 1, 1, kMaxInputs));
    NameInputs();
    // CreateItems needs an empty list, so the old items go first.
    ClearItems();
    CreateItems();
    return result;
}

int TBT_DDE_Client::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    dialog.Rows().AddEditRow(Translate(QStringLiteral("Server")), Service, 0, 200);
    dialog.Rows().AddEditRow(Translate(QStringLiteral("Thema")), Topic, 0, 200);
    dialog.Rows().AddEditRow(Translate(QStringLiteral("Objekt")), Item, 0, 200);
    dialog.AddStandardRows();
    return dialog.Show();
}
