// The properties dialogs of macros, macro pin components and jumps, filled
// into the generic property dialog.

#include "core/BT_Jump.h"
#include "core/Makro.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Translation.h"

// The row edits the local copy `name`, so the macro changes only in SetMacroName after the dialog
// has closed. OnRename comes last, so its listener finds the new name in place.
int TMakro::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = GetTypeName();
    dlg.HelpContext = HelpContext;
    QString name = m_macroName;
    dlg.PropScrollbox.AddEditRow(Translate(QStringLiteral("Bezeichnung")), name, kMaxMacroNameLength, 64);
    const int result = dlg.ShowModal();
    SetMacroName(name);
    if (OnRename)
        OnRename(*this);
    return result;
}

int TBTPin::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = GetTypeName();
    dlg.HelpContext = 18520;
    QString label = m_label;
    dlg.PropScrollbox.AddEditRow(Translate(QStringLiteral("Bezeichnung")), label, kMaxMacroPinLabelLength, 64);
    const int result = dlg.ShowModal();
    SetLabel(label);
    if (OnLabelChanged)
        OnLabelChanged(*this);
    return result;
}

// Unlike the macro and pin dialogs above, this one takes the edited name on mrOk alone; any other
// result leaves the jump without a call to SetName.
int TBTJump::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = Translate(QStringLiteral("Sprung"));
    dlg.HelpContext = 18532;
    QString name = GetName();
    dlg.PropScrollbox.AddEditRow(Translate(QStringLiteral("Name")), name, 6, 80);
    const int result = dlg.ShowModal();
    if (result == mrOk)
        SetName(name);
    return result;
}

int TBTJumpTarget::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = GetTypeName();
    dlg.HelpContext = 18532;
    QStringList names;
    if (Owner)
        for (const TBTJump* jump : Owner->CollectJumps())
            names << jump->GetName();
    // indexOf gives -1 when no jump carries the current name, and also when there is no Owner, as
    // the list is then empty. With jumps A and B and the current name B the row starts at 1; of
    // two jumps with the same name the first is selected.
    int index = int(names.indexOf(GetName()));
    dlg.PropScrollbox.AddComboRow(Translate(QStringLiteral("Sprung")), index, names, 100);
    const int result = dlg.ShowModal();
    // A name no source carries shows no item and stays unless one is picked.
    if (result == mrOk && index >= 0 && index < names.size())
        SetName(names[index]);
    return result;
}
