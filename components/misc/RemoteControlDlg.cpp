/*
 * Lets the user choose the command from a list whose row number is the command code, which works
 * only while CommandTexts() stays in code order.
 */
#include "components/common/KitDlg.h"
#include "components/misc/RemoteControl.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBtSendMessage::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    QStringList items;
    const QStringList texts = CommandTexts();
    for (int code = 0; code < texts.size(); ++code)
        items << QString::number(code) + QStringLiteral(" - ") + texts[code];
    int entry = m_command;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Funktion")) + QStringLiteral(" [wparam]"), entry, items, 160);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // A negative entry leaves the command unchanged.
    if (entry >= 0)
        SetCommand(entry);
    return result;
}
