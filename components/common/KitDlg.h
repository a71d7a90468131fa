#pragma once
// The properties dialog of a component, on the one generic dialog
// (the_Default_Dlg). The pattern every component with settings follows:
//
//     int TBTTaktgeber::EditProperties()
//     {
//         KitDialog dialog(*this, KitDialog::Caption::UserName);
//         dialog.Rows().AddSpinRow(..., Interval, 1, 9999, 64);   // own rows
//         dialog.AddStandardRows();          // "Optionen", "Name", ...
//         return dialog.Show();              // then apply what needs an action
//     }
//
// The dialog code of a component lives in a file of its own (..._Dialog.cpp
// or BT_...Dialog.cpp): the simulation path never reaches it.

#include <QString>

class TIOBauteil;
class TPropScrollbox;

class KitDialog {
public:
    // The caption is the type name (gates, bus driver) or the component's
    // user name (clocks, timers, address decoder, memories).
    enum class Caption { TypeName, UserName };

    // Empties the dialog and sets its caption and help context.
    KitDialog(TIOBauteil& component, Caption caption);
    KitDialog(const KitDialog&) = delete;
    KitDialog& operator=(const KitDialog&) = delete;

    TPropScrollbox& Rows();

    // The standard rows "Optionen", "Name" and "Zur Laufzeit einstellbar",
    // only while no run is in progress and the program is not compiled.
    void AddStandardRows();

    // Shows the dialog modally and returns mrOk or mrCancel. On OK the rows
    // have written their variables back and the standard rows are applied
    // (a changed name through SetName, the run-time flag).
    int Show();

private:
    TIOBauteil& m_component;
    QString m_name;
    bool m_runTimeAdjustable = false;
    bool m_standardRows = false;
};

// The input-count dialog: caption the type name, help context the
// component's, one drop-down row "Eingänge" with the counts
// minInputs..maxInputs. After OK the bound count is applied with
// SetInputCount (an unchanged count does nothing; a choice outside the list
// keeps the current count, held into the range); Cancel changes nothing.
// Returns the modal result.
int EditInputCount(TIOBauteil& component, int minInputs, int maxInputs);
