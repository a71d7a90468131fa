// The properties dialogs of the sound, program start and audio input
// components.

#include "components/common/KitDlg.h"
#include "components/misc/BT_Audio.h"
#include "components/misc/SystemComponents.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

// The file row edits a local copy, so the component's file name changes only on OK. SetFileName
// then cuts the name to 255 characters.
int TBTSound::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    QString file = m_fileName;
    dialog.Rows().AddFileRow(Translate(QStringLiteral("Datei")) + QStringLiteral(" [*.wav]"), file, 0, 300,
                             QStringLiteral("Wave (*.wav)|*.wav"), QStringLiteral("WAV"));
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk)
        SetFileName(file);
    return result;
}

// File, Parameters, Action and Mode are edited as copies and taken over only on OK.
int TBTEXE::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    const QString fileText = Translate(QStringLiteral("Datei"));
    const QString filter = fileText + QStringLiteral(" (*.*)|*.*");
    QString file = File;
    QString parameters = Parameters;
    QString action = Action;
    // Items: maximised, normal, minimised.
    static constexpr int kItemOfMode[] = {1, 2, 0};
    // The inverse of kItemOfMode: mode 2 (maximised) shows as item 0, and item 0 gives mode 2
    // back. Both tables must change together with the order of the texts in the window row.
    static constexpr int kModeOfItem[] = {2, 0, 1};
    // A mode outside 0..2 would index past the table, so it becomes -1, no valid item.
    int window = Mode >= 0 && Mode <= 2 ? kItemOfMode[Mode] : -1;
    dialog.Rows().AddFileRow(fileText + QStringLiteral(" [*.*]"), file, 0, 300, filter, QString());
    dialog.Rows().AddFileRow(QStringLiteral("Parameter"), parameters, 0, 300, filter, QString());
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Fenster")), window,
                              {Translate(QStringLiteral("Maximiert")), Translate(QStringLiteral("Normal")),
                               Translate(QStringLiteral("Minimiert"))},
                              80);
    dialog.Rows().AddEditComboRow(Translate(QStringLiteral("Aktion")), action,
                                  {QStringLiteral("OPEN"), QStringLiteral("PRINT"), QStringLiteral("EXPLORE")}, 80);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk) {
        File = file;
        Parameters = parameters;
        Action = action;
        // If window is still -1, Mode keeps its old value: a stored mode of 7 stays 7 after OK.
        if (window >= 0 && window <= 2)
            Mode = kModeOfItem[window];
    }
    return result;
}

int TBTAudioTrigger::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    int entry = Entry;
    // The list is read once, so the range check after the dialog uses the same names the user
    // chose from. With no devices no entry passes it, and Entry stays as it was.
    const QStringList names = TAudioInput::DeviceNames();
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Eingang")), entry, names, 180);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk && entry >= 0 && entry < names.size())
        Entry = entry;
    return result;
}
