/*
 * Lets the user edit a component's name and playback permission on local copies, which reach the
 * component only when the dialog returns mrOk.
 */
#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/components/BT_Graf.h"

int TBTGraf::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    QString name = GetName();
    bool playback = m_allowPlayback;
    TPropScrollbox& rows = dialog.Rows();
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Name")), name, 0, 120);
    rows.AddCheckRow(Translate(QStringLiteral("Wiedergabe")), playback);
    const int result = dialog.Show();
    if (result == mrOk) {
        // An unchanged name is not set again, so SetName runs only for a real change.
        if (name != GetName())
            SetName(name);
        SetAllowPlayback(playback);
    }
    return result;
}
