// The properties dialogs of the selection list and the set list, and the
// closing rows the operating elements of this group share.

#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/lists/FP_Setliste.h"

TPropScrollbox& listen::BeginDialog(const TPanelElement& element, int helpContext)
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = element.HintText();
    dlg.HelpContext = helpContext;
    return dlg.PropScrollbox;
}

void listen::AddClosingRows(TPropScrollbox& rows, adjustor::TElementOptions& options, const TPanelElement& element)
{
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (size_t i = 0; i < options.Hotkeys.size(); ++i)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QStringLiteral(" %1").arg(i + 1), options.Hotkeys[i],
                          &element.HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), options.Hint, 0, 190);
    if (element.userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), options.Laufzeit);
}

int TAuswahlliste::EditProperties()
{
    TPropScrollbox& rows = listen::BeginDialog(*this, 18125);
    TColor text = m_zeichenFarbe;
    int preset = DefaultIndex;
    QStringList entries = Entries();
    adjustor::TElementOptions options(*this);
    rows.AddColorRow(Translate(QStringLiteral("Farbe")), text);
    if (listen::OffersBackground(*this))
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), options.Hintergrund);
    rows.AddSpinRow(Translate(QStringLiteral("Vorgabe")), preset, 0, 15, 64);
    rows.AddCaptionRow(Translate(QStringLiteral("Text")));
    rows.AddMemoRow(Translate(QStringLiteral("Text")), entries, 250, 150);
    listen::AddClosingRows(rows, options, *this);
    const int result = the_Default_Dlg().ShowModal();

    // The rows changed their variables only on OK. The component fits its
    // bit outputs only to entries that changed: a closing that leaves the
    // list as it was leaves its outputs, and so its wires, as they were.
    const bool entriesChanged = result == mrOk && entries != Entries();
    if (result == mrOk) {
        DefaultIndex = preset;
        SetEntries(entries);
        options.ApplyTo(*this);
    }
    // The font takes the colour again.
    SetZeichenFarbe(text);
    if (entriesChanged && m_settingsChanged)
        m_settingsChanged();
    return result;
}

int TSetliste::EditProperties()
{
    TPropScrollbox& rows = listen::BeginDialog(*this, 18140);
    TColor text = m_textColour;
    adjustor::TElementOptions options(*this);
    rows.AddColorRow(Translate(QStringLiteral("Text")), text);
    if (listen::OffersBackground(*this))
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), options.Hintergrund);
    listen::AddClosingRows(rows, options, *this);
    const int result = the_Default_Dlg().ShowModal();
    if (result == mrOk) {
        SetTextColour(text);
        options.ApplyTo(*this);
    }
    update();
    return result;
}
