// The knob's properties dialog, and the closing rows the knob and the
// slider dialogs share.

#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"

using adjustor::TwoWords;

// Takes copies of what the closing rows edit, the hotkeys by value, so that the dialog never
// touches the element's own objects. ApplyTo is the way back.
adjustor::TElementOptions::TElementOptions(const TPanelElement& element)
    : Hintergrund(element.HintergrundFarbe), Hint(element.HintText()), Laufzeit(element.LaufzeitEinstellbar)
{
    for (const auto& hotkey : element.Hotkeys)
        Hotkeys.push_back(*hotkey);
}

// Binds the rows to this object's members, so it must stay alive and its hotkey list unchanged
// until the dialog has closed.
void adjustor::TElementOptions::AddRows(TPropScrollbox& rows, const TPanelElement& element)
{
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (size_t i = 0; i < Hotkeys.size(); ++i)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QStringLiteral(" %1").arg(i + 1), Hotkeys[i],
                          &element.HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    // A background that follows the panel or is transparent gets no row; its stored colour passes
    // through ApplyTo unchanged.
    if (!element.BackgroundFollowsPanel && !element.GetBisteTransparent())
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), Hintergrund);
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), Hint, 255, 190);
    if (element.userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), Laufzeit);
}

// The references are kept by the rows beyond this call, so the caller's variables must last until
// ShowModal returns.
void adjustor::AddScaleRows(TPropScrollbox& rows, TColor& colour, int& divisions, int& distance, int& start,
                            int& characteristic)
{
    rows.AddCaptionRow(Translate(QStringLiteral("Skale")));
    rows.AddColorRow(Translate(QStringLiteral("Farbe")), colour);
    rows.AddSpinRow(Translate(QStringLiteral("Teilungen")), divisions, 1, 100, 64);
    rows.AddSpinRow(Translate(QStringLiteral("Abstand")), distance, 1, 100, 64);
    rows.AddSpinRow(Translate(QStringLiteral("Start")), start, 1, 100, 64);
    // Index 0 means no scale here, so the curves start at 1, while the knob's own characteristic
    // starts with linear at 0. The two numbers must not be exchanged.
    rows.AddComboRow(Translate(QStringLiteral("Charakteristik")), characteristic,
                     {Translate(QStringLiteral("Keine")), Translate(QStringLiteral("Linear")),
                      TwoWords("Logarithmisch", "Auf"), TwoWords("Logarithmisch", "Ab")},
                     120);
}

void adjustor::TElementOptions::ApplyTo(TPanelElement& element) const
{
    // Copies are matched to hotkeys by position, and the double bound keeps the loop inside the
    // shorter list.
    for (size_t i = 0; i < Hotkeys.size() && i < element.Hotkeys.size(); ++i) {
        // The fields are written into the hotkey the element already owns, so the object itself
        // stays where it is and pointers to it remain valid.
        THotkey& h = *element.Hotkeys[i];
        h.Key = Hotkeys[i].Key;
        h.Shift = Hotkeys[i].Shift;
        h.Alt = Hotkeys[i].Alt;
        h.Ctrl = Hotkeys[i].Ctrl;
        h.Action = Hotkeys[i].Action;
    }
    element.SetHintergrundFarbe(Hintergrund);
    element.SetHint(Hint);
    element.LaufzeitEinstellbar = Laufzeit;
}

// Most rows edit copies that are written back after OK. Pointer colour, detent and scale colour
// are bound to the members directly, so for them the closing Redraw is enough.
int TPoti::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = m_digital ? 18110 : 18150;
    TPropScrollbox& rows = dlg.PropScrollbox;
    QString low = FloatToText(m_minWert), high = FloatToText(m_maxWert), preset = FloatToText(Vorgabe);
    int steps = m_aufloesung, characteristic = m_charakteristik, knob = m_knopf;
    int divisions = Teilungen, distance = Abstand, start = SkalenStart, scale = SkalenCharakteristik;
    adjustor::TElementOptions options(*this);
    // The digital knob offers neither range nor resolution. Its low, high and steps then keep the
    // values read above, and the code after OK passes them on like the others.
    if (!m_digital)
        rows.AddRangeRow(Translate(QStringLiteral("Bereich")), low, high);
    rows.AddNumberRow(Translate(QStringLiteral("Vorgabe")), preset, 40, 64);
    if (!m_digital)
        rows.AddSpinRow(Translate(QStringLiteral("Auflösung")), steps, kMinSteps, kMaxSteps, 64);
    rows.AddComboRow(Translate(QStringLiteral("Charakteristik")), characteristic,
                     {Translate(QStringLiteral("Linear")), TwoWords("Logarithmisch", "Rechts"),
                      TwoWords("Logarithmisch", "Links")},
                     120);
    rows.AddCaptionRow(Translate(QStringLiteral("Knopf")));
    rows.AddComboRow(Translate(QStringLiteral("Knopf")), knob, adjustor::KnobNames(), 120);
    rows.AddColorRow(Translate(QStringLiteral("Zeiger")), ZeigerFarbe);
    rows.AddCheckRow(Translate(QStringLiteral("Mittelstellung einrastend")), Einrasten);
    adjustor::AddScaleRows(rows, SkalenFarbe, divisions, distance, start, scale);
    options.AddRows(rows, *this);
    const int result = dlg.ShowModal();

    // Cancel leaves the knob as it was, where it was turned; OK takes every
    // row, and in edit mode the knob goes to its preset.
    if (result == mrOk) {
        // RowValue gets the stored value along with the text, so an end that was not touched is
        // not cut to its displayed digits. Text that yields no number becomes 0.
        SetBereich(RowValue(low, m_minWert).value_or(0), RowValue(high, m_maxWert).value_or(0));
        Vorgabe = RowValue(preset, Vorgabe).value_or(0);
        SetAufloesung(steps);
        SetCharakteristik(characteristic);
        // Limits the index to the four entries of the scale list, none to logarithmic down.
        SkalenCharakteristik = std::clamp(scale, 0, 3);
        Teilungen = divisions;
        Abstand = distance;
        SkalenStart = start;
        options.ApplyTo(*this);
        SetKnopf(knob);
        // Comes after range, preset, resolution and characteristic, so that the knob goes to the
        // new preset under the new settings.
        if (userEdit)
            ResetToDefault();
        Redraw();
        Aktualisiere();
    }
    // Either way the double click that opened the dialog ends any drag, and
    // the press that follows it turns nothing.
    EndDrag();
    // Set after Cancel as well, since the press follows however the dialog was closed.
    m_klickIgnorieren = true;
    return result;
}
