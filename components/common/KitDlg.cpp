/*
 * Fills the one shared dialog for a component and carries the edits back. The constructor empties
 * that dialog, the caller adds rows, and Show runs it modally. Name and run-time flag pass through
 * members of KitDialog, so Show can apply them only after mrOk. Because the dialog is shared,
 * building a second KitDialog clears the rows of the first.
 */
#include "components/common/KitDlg.h"

#include "components/common/ComponentKit.h"
#include "core/Iobt.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

KitDialog::KitDialog(TIOBauteil& component, Caption caption) : m_component(component)
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.PropScrollbox.Clear();
    dlg.Caption = caption == Caption::TypeName ? component.GetTypeName() : component.GetName();
    dlg.HelpContext = component.HelpContext;
}

TPropScrollbox& KitDialog::Rows()
{
    return the_Default_Dlg().PropScrollbox;
}

void KitDialog::AddStandardRows()
{
    m_name = m_component.GetName();
    m_runTimeAdjustable = m_component.RunTimeAdjustable;
    // The row count before and after tells whether the call added anything; if it did not, Show
    // leaves the name and the flag alone.
    const auto before = Rows().Rows().size();
    ::AddStandardRows(Rows(), m_name, m_runTimeAdjustable);
    m_standardRows = Rows().Rows().size() != before;
}

int KitDialog::Show()
{
    const int result = the_Default_Dlg().ShowModal();
    if (result == mrOk && m_standardRows) {
        if (m_name != m_component.GetName())
            m_component.SetName(m_name);
        m_component.RunTimeAdjustable = m_runTimeAdjustable;
    }
    return result;
}

int EditInputCount(TIOBauteil& component, int minInputs, int maxInputs)
{
    QStringList counts;
    for (int n = minInputs; n <= maxInputs; ++n)
        counts << QString::number(n);
    KitDialog dialog(component, KitDialog::Caption::TypeName);
    // The combo works on an index, not a count: with minInputs 2 and five inputs it starts at 3,
    // and choosing index 6 gives eight inputs.
    int chosen = component.InputCount() - minInputs;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Eingänge")), chosen, counts, 64);
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // A combo without a selection writes -1: keep the count then.
    const int count = chosen >= 0 && chosen < counts.size()
                          ? minInputs + chosen
                          : kit::ClampCount(component.InputCount(), minInputs, maxInputs);
    component.SetInputCount(count);
    return result;
}
