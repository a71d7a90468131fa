// The properties dialogs of the input elements: the hex selector, the
// numeric and text inputs and the keyboard field. Rows change their
// variables only on OK; each element takes the copies back afterwards.

#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/inputs/FP_HexInput.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/inputs/FP_Tastatur.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The literals are read as UTF-8, so a label with an umlaut reaches the translation intact.
QString T(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

// "Hotkeys" with a row per hotkey, then "Optionen" with "Hinweistext" and,
// in edit mode, "Zur Laufzeit einstellbar".
void AddClosingRows(TPropScrollbox& rows, adjustor::TElementOptions& options, const TPanelElement& element)
{
    rows.AddCaptionRow(T("Hotkeys"));
    // Each row is bound to an entry of options.Hotkeys, so the vector must neither grow nor shrink
    // until the dialog has closed. The numbering shown starts at 1, the index at 0.
    for (size_t i = 0; i < options.Hotkeys.size(); ++i)
        rows.AddHotkeyRow(T("Hotkey") + QStringLiteral(" %1").arg(i + 1), options.Hotkeys[i],
                          &element.HotkeyActions);
    rows.AddCaptionRow(T("Optionen"));
    rows.AddEditRow(T("Hinweistext"), options.Hint, 0, 190);
    if (element.userEdit)
        rows.AddCheckRow(T("Zur Laufzeit einstellbar"), options.Laufzeit);
}

// "Hintergrund" where the background is the element's own and shows.
void AddBackgroundRow(TPropScrollbox& rows, adjustor::TElementOptions& options, const TPanelElement& element)
{
    if (!element.BackgroundFollowsPanel && !element.GetBisteTransparent())
        rows.AddColorRow(T("Hintergrund"), options.Hintergrund);
}

} // namespace

// Edits copies and writes them back without looking at the result. That works because the rows
// change their variables only on OK: after Cancel the copies still hold the values read here, and
// the element gets its own settings again.
int THexInput::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 18120;
    TPropScrollbox& rows = dlg.PropScrollbox;
    TColor digit = m_zeichenFarbe;
    // The combo index stands for the flag: 0 is the list 0..9 (Dezimal set), 1 is 0..15. The same
    // mapping is undone after the dialog, so the order of the two entries must not change.
    int range = Dezimal ? 0 : 1;
    int preset = Vorgabe;
    adjustor::TElementOptions options(*this);
    rows.AddColorRow(T("Farbe"), digit);
    if (!BackgroundFollowsPanel)
        rows.AddColorRow(T("Hintergrund"), options.Hintergrund);
    rows.AddComboRow(T("Bereich"), range, {QStringLiteral("0..9"), QStringLiteral("0..15")}, 64);
    rows.AddSpinRow(T("Vorgabe"), preset, 0, 15, 64);
    AddClosingRows(rows, options, *this);
    const int result = dlg.ShowModal();
    Dezimal = range == 0;
    Vorgabe = std::clamp(preset, 0, 15);
    options.ApplyTo(*this);
    SetZeichenFarbe(digit);
    return result;
}

// Shared by the numeric and the text input. The caller's preset string is bound to the row and so
// holds the new text after OK. SchriftFarbe is bound directly as well, which is why ShowColours
// has to run once the dialog is confirmed.
int TEntryField::EditEntry(int helpContext, QString& preset, int presetWidth, TextRule presetRule)
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = helpContext;
    TPropScrollbox& rows = dlg.PropScrollbox;
    adjustor::TElementOptions options(*this);
    rows.AddColorRow(T("Farbe"), SchriftFarbe);
    AddBackgroundRow(rows, options, *this);
    rows.AddNumberRow(T("Vorgabe"), preset, 0, presetWidth, presetRule);
    AddClosingRows(rows, options, *this);
    const int result = dlg.ShowModal();
    if (result != mrOk)
        return result;
    options.ApplyTo(*this);
    ShowColours();
    return result;
}

int TNumEingabe::EditProperties()
{
    // The number is edited as text and turned back only after OK. Text that yields no value makes
    // the preset 0.
    QString preset = FloatToText(Vorgabe);
    const int result = EditEntry(18160, preset, 64, TextRule::Number);
    if (result == mrOk)
        Vorgabe = RowValue(preset, Vorgabe).value_or(0);
    return result;
}

int TFP_Str_Edit::EditProperties()
{
    // Vorgabe is itself a string, so it is bound to the row directly and needs no conversion
    // afterwards.
    return EditEntry(18180, Vorgabe, 190, TextRule::Text);
}

int TTastatur::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    TPropScrollbox& rows = dlg.PropScrollbox;
    // The dialog edits the size in points (96 pixels to the inch).
    TFont font = m_font;
    // Adding 48, half of 96, rounds to the nearest point: a height of -16 gives (1152 + 48) / 96 =
    // 12. A height of 0 would give 0 points and is raised to 1.
    font.Size = std::max((std::abs(font.Height) * 72 + 48) / 96, 1);
    const int points = font.Size;
    adjustor::TElementOptions options(*this);
    rows.AddCaptionRow(T("Farbe"));
    rows.AddColorRow(T("Text"), font.Color);
    AddBackgroundRow(rows, options, *this);
    rows.AddCaptionRow(T("Schriftart"));
    rows.AddFontNameRow(T("Schriftart"), font);
    rows.AddFontStyleRow(T("Stil"), font);
    AddClosingRows(rows, options, *this);
    const int result = dlg.ShowModal();
    options.ApplyTo(*this);
    // The height is worked out again only for another size, because the way through points is not
    // exact: 14 pixels show as 11 points, and 11 points would come back as 15 pixels.
    if (font.Size != points)
        font.Height = -((font.Size * 96 + 36) / 72);
    SetMemoFont(font);
    return result;
}
