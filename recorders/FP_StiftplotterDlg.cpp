// The pen plotter's properties dialog, on the generic properties dialog.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"

#include <algorithm>

// The rows work on local copies, and the element takes them over only when the dialog returns 1.
// After any other result the settings, hotkeys and labels stay as they were, and the caller gets
// that result either way.
int TStiftplotter::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 18081;
    TPropScrollbox& rows = dlg.PropScrollbox;
    // The dialog is one shared object, so rows left by an earlier use have to go before these are
    // added.
    rows.Clear();
    QString xUnit = XUnit, yUnit = YUnit;
    bool top = ShowTop, bottom = ShowBottom, left = ShowLeft, right = ShowRight;
    int grid = Grid;
    bool centreX = CentreLineX, centreY = CentreLineY, inFront = GridInFront;
    TColor gridColour = GridColour, text = TextColour, background = HintergrundFarbe;
    int format = Format;
    std::vector<THotkey> hotkeys = recorderdlg::HotkeyCopies(*this);
    QString hint = HintText();
    bool runTime = LaufzeitEinstellbar;
    rows.AddEditRow(Translate("Einheit") + QStringLiteral(" [X]"), xUnit, 0, 64);
    rows.AddEditRow(Translate("Einheit") + QStringLiteral(" [Y]"), yUnit, 0, 64);
    rows.AddCaptionRow(Translate("Bereich"));
    rows.AddCheckRow(Translate("Oben"), top);
    rows.AddCheckRow(Translate("Unten"), bottom);
    rows.AddCheckRow(Translate("Links"), left);
    rows.AddCheckRow(Translate("Rechts"), right);
    rows.AddCaptionRow(Translate("Raster"));
    // The chosen index is stored as the GridKind itself: 0 is NoGrid, 1 Cartesian, 2 Polar. A
    // reordered or inserted entry must be matched in that enum, and the Format row depends on
    // ExportFormat in the same way.
    rows.AddComboRow(Translate("Raster"), grid, {Translate("Kein"), Translate("Kartesisch"), Translate("Polar")}, 120);
    rows.AddCheckRow(Translate("Mittellinie") + QStringLiteral(" [X]"), centreX);
    rows.AddCheckRow(Translate("Mittellinie") + QStringLiteral(" [Y]"), centreY);
    rows.AddCheckRow(Translate("Raster im Vordergrund"), inFront);
    rows.AddCaptionRow(Translate("Farbe"));
    rows.AddColorRow(Translate("Raster"), gridColour);
    rows.AddColorRow(Translate("Text"), text);
    rows.AddColorRow(Translate("Hintergrund"), background);
    rows.AddCaptionRow(Translate("Export"));
    rows.AddComboRow(Translate("Format"), format, {QStringLiteral("JPEG (*.JPG)"), QStringLiteral("BITMAP (*.BMP)")}, 120);
    recorderdlg::AddHotkeyRows(rows, hotkeys, HotkeyActions);
    rows.AddCaptionRow(Translate("Optionen"));
    rows.AddEditRow(Translate("Hinweistext"), hint, 0, 120);
    // Without userEdit the row is missing, and runTime hands the old value back unchanged.
    if (userEdit)
        rows.AddCheckRow(Translate("Zur Laufzeit einstellbar"), runTime);
    const int result = dlg.ShowModal();
    if (result == 1) {
        // The stored labels take the new units after their numbers.
        const auto relabel = [](QString& label, const QString& oldUnit, const QString& newUnit) {
            // With the old unit "V" and the new one "mV", "-10V" becomes "-10mV". A label that
            // does not end in the old unit keeps its text.
            if (label.endsWith(oldUnit))
                label = label.left(label.size() - oldUnit.size()) + newUnit;
        };
        // This has to come before XUnit and YUnit are assigned, because the old units are what the
        // label ends are compared with.
        relabel(m_storedLabels[0], XUnit, xUnit);
        relabel(m_storedLabels[1], XUnit, xUnit);
        relabel(m_storedLabels[2], YUnit, yUnit);
        relabel(m_storedLabels[3], YUnit, yUnit);
        XUnit = xUnit;
        YUnit = yUnit;
        ShowTop = top;
        ShowBottom = bottom;
        ShowLeft = left;
        ShowRight = right;
        // An index outside the list is held to the nearest kind, so -1 gives NoGrid.
        Grid = std::clamp(grid, int(NoGrid), int(Polar));
        CentreLineX = centreX;
        CentreLineY = centreY;
        GridInFront = inFront;
        GridColour = gridColour;
        TextColour = text;
        HintergrundFarbe = background;
        Format = std::clamp(format, int(ExportJpeg), int(ExportBmp));
        recorderdlg::TakeHotkeys(*this, hotkeys);
        SetHint(hint);
        LaufzeitEinstellbar = runTime;
        // This runs after every accepted dialog, even one in which nothing was changed.
        Clear();
    }
    update();
    return result;
}
