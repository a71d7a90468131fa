/*
 * Shows the properties dialog shared by the two file components and stores the chosen name;
 * SaveDialog() selects a row that picks a file to save or one to open.
 */
#include "components/common/KitDlg.h"
#include "components/misc/BT_FileBytes.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int FileBytesComponent::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    // The row edits this copy, so closing with anything but mrOk leaves FileName unchanged.
    QString name = FileName;
    const QString file = Translate(QStringLiteral("Datei"));
    const QString caption = file + QStringLiteral(" [*.*]");
    const QString filter = file + QStringLiteral(" (*.*)|*.*");
    if (SaveDialog())
        dialog.Rows().AddSaveFileRow(caption, name, 0, 250, filter, QString());
    else
        dialog.Rows().AddFileRow(caption, name, 0, 250, filter, QString());
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk)
        FileName = name;
    return result;
}
