// The X/Y recorder's properties dialog, on the generic properties dialog.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/FP_XY.h"

// Copies by value in the element's order; TakeHotkeys relies on that order to match them by index.
std::vector<THotkey> recorderdlg::HotkeyCopies(const TPanelElement& element)
{
    std::vector<THotkey> copies;
    for (const auto& h : element.Hotkeys)
        copies.push_back(*h);
    return copies;
}

// The rows edit the entries of hotkeys and get a pointer to actions, so both must outlive the
// dialog's run and the vector must not grow meanwhile.
void recorderdlg::AddHotkeyRows(TPropScrollbox& rows, std::vector<THotkey>& hotkeys, const QStringList& actions)
{
    rows.AddCaptionRow(Translate("Hotkeys"));
    for (std::size_t i = 0; i < hotkeys.size(); ++i)
        rows.AddHotkeyRow(Translate("Hotkey") + QStringLiteral(" %1").arg(i + 1), hotkeys[i], &actions);
}

// Takes over the key, the modifiers and the action, and leaves the rest of the element's hotkey as
// it was. Surplus entries on either side are ignored.
void recorderdlg::TakeHotkeys(TPanelElement& element, const std::vector<THotkey>& edited)
{
    for (std::size_t i = 0; i < edited.size() && i < element.Hotkeys.size(); ++i) {
        THotkey& h = *element.Hotkeys[i];
        h.Key = edited[i].Key;
        h.Shift = edited[i].Shift;
        h.Ctrl = edited[i].Ctrl;
        h.Alt = edited[i].Alt;
        h.Action = edited[i].Action;
    }
}

int TFPXY::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    TPropScrollbox& rows = dlg.PropScrollbox;
    // The dialog object is shared, so rows from an earlier use have to go first.
    rows.Clear();
    QString xLow = FloatToText(xRangeLow), xHigh = FloatToText(xRangeHigh), xUnit = xRangeUnit;
    QString yLow = FloatToText(yRangeLow), yHigh = FloatToText(yRangeHigh), yUnit = yRangeUnit;
    TColor background = HintergrundFarbe;
    TColor grid = Graf().Raster->GridLineColour;
    TColor zero = Graf().Raster->ZeroColour;
    TColor text = UnitColour();
    std::vector<THotkey> hotkeys = recorderdlg::HotkeyCopies(*this);
    QString hint = HintText();
    rows.AddCaptionRow(Translate("Bereich") + QStringLiteral(" X"));
    rows.AddRangeRow(Translate("Bereich"), xLow, xHigh);
    rows.AddEditRow(Translate("Einheit"), xUnit, 10, 64);
    rows.AddCaptionRow(Translate("Bereich") + QStringLiteral(" Y"));
    rows.AddRangeRow(Translate("Bereich"), yLow, yHigh);
    rows.AddEditRow(Translate("Einheit"), yUnit, 10, 64);
    rows.AddCaptionRow(Translate("Farbe"));
    rows.AddColorRow(Translate("Hintergrund"), background);
    rows.AddColorRow(Translate("Raster"), grid);
    rows.AddColorRow(Translate("Nulllinien"), zero);
    rows.AddColorRow(Translate("Text"), text);
    recorderdlg::AddHotkeyRows(rows, hotkeys, HotkeyActions);
    rows.AddCaptionRow(Translate("Optionen"));
    rows.AddEditRow(Translate("Hinweistext"), hint, 0, 140);
    const int result = dlg.ShowModal();
    // Any result but 1 leaves before the first assignment, so the element stays untouched.
    if (result != 1)
        return result;
    xRangeUnit = xUnit.left(10);
    yRangeUnit = yUnit.left(10);
    // The old ends, in the order of the comparison below; they must be saved before the fields are
    // overwritten.
    const double ranges[] = {xRangeLow, xRangeHigh, yRangeLow, yRangeHigh};
    // The ends were edited as text; where RowValue gives no number, the end becomes 0.
    xRangeLow = RowValue(xLow, xRangeLow).value_or(0);
    xRangeHigh = RowValue(xHigh, xRangeHigh).value_or(0);
    yRangeLow = RowValue(yLow, yRangeLow).value_or(0);
    yRangeHigh = RowValue(yHigh, yRangeHigh).value_or(0);
    // The points keep their places unless a range moved them: colours,
    // units, hotkeys and the hint leave the picture's points as they are.
    const bool moved = ranges[0] != xRangeLow || ranges[1] != xRangeHigh || ranges[2] != yRangeLow ||
                       ranges[3] != yRangeHigh;
    SetHintergrundFarbe(background);
    Graf().Raster->GridLineColour = grid;
    Graf().Raster->ZeroColour = zero;
    SetUnitColour(text);
    recorderdlg::TakeHotkeys(*this, hotkeys);
    SetHint(hint);
    // Needed even when no range moved, because the units may have changed and the labels get them
    // here.
    ShowRanges();
    // A slot belongs to its range: on 200 columns, x = 5 is column 150 in -10 .. 10 but column 100
    // in 0 .. 10, so the old slots would be wrong.
    if (moved)
        Clear();
    return result;
}
