#pragma once
// A driver's dialog whose rows react while it is open: the mode row shows
// the address row only for mode 1, disables the flag row there and sizes
// the dialog again; every mode it was given is kept.

#include "core/PropertyDlg.h"

#include <vector>

struct ModeDependentRows {
    int mode = 0;
    QString address = QStringLiteral("0378");
    bool flag = false;
    std::vector<QVariant> changes;
    TProp* modeRow = nullptr;
    TProp* addressRow = nullptr;
    TProp* flagRow = nullptr;

    explicit ModeDependentRows(TDefault_Dlg& dialog)
    {
        TPropScrollbox& rows = dialog.PropScrollbox;
        rows.AddComboRow(QStringLiteral("Modus"), mode, {QStringLiteral("LPT"), QStringLiteral("ISA")}, 80);
        modeRow = &rows.LastRow();
        rows.AddEditRow(QStringLiteral("Adresse"), address, 4, 60);
        addressRow = &rows.LastRow();
        addressRow->Visible = false;
        rows.AddCheckRow(QStringLiteral("Flag"), flag);
        flagRow = &rows.LastRow();
        modeRow->OnChange = [this, &dialog](const QVariant& value) {
            changes.push_back(value);
            addressRow->SetVisible(value.toInt() == 1);
            flagRow->SetEnabled(value.toInt() != 1);
            dialog.AutoSize();
        };
    }
};
