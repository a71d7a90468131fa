// The pen plotter's properties dialog, on the generic properties dialog.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"

#include <algorithm>

namespace {

QString tr3(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

} // namespace

int TStiftplotter::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 18081;
    TPropScrollbox& rows = dlg.PropScrollbox;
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
    rows.AddEditRow(tr3("Einheit") + QStringLiteral(" [X]"), xUnit, 0, 64);
    rows.AddEditRow(tr3("Einheit") + QStringLiteral(" [Y]"), yUnit, 0, 64);
    rows.AddCaptionRow(tr3("Bereich"));
    rows.AddCheckRow(tr3("Oben"), top);
    rows.AddCheckRow(tr3("Unten"), bottom);
    rows.AddCheckRow(tr3("Links"), left);
    rows.AddCheckRow(tr3("Rechts"), right);
    rows.AddCaptionRow(tr3("Raster"));
    rows.AddComboRow(tr3("Raster"), grid, {tr3("Kein"), tr3("Kartesisch"), tr3("Polar")}, 120);
    rows.AddCheckRow(tr3("Mittellinie") + QStringLiteral(" [X]"), centreX);
    rows.AddCheckRow(tr3("Mittellinie") + QStringLiteral(" [Y]"), centreY);
    rows.AddCheckRow(tr3("Raster im Vordergrund"), inFront);
    rows.AddCaptionRow(tr3("Farbe"));
    rows.AddColorRow(tr3("Raster"), gridColour);
    rows.AddColorRow(tr3("Text"), text);
    rows.AddColorRow(tr3("Hintergrund"), background);
    rows.AddCaptionRow(tr3("Export"));
    rows.AddComboRow(tr3("Format"), format, {QStringLiteral("JPEG (*.JPG)"), QStringLiteral("BITMAP (*.BMP)")}, 120);
    recorderdlg::AddHotkeyRows(rows, hotkeys, HotkeyActions);
    rows.AddCaptionRow(tr3("Optionen"));
    rows.AddEditRow(tr3("Hinweistext"), hint, 0, 120);
    if (userEdit)
        rows.AddCheckRow(tr3("Zur Laufzeit einstellbar"), runTime);
    const int result = dlg.ShowModal();
    if (result == 1) {
        // The stored labels take the new units after their numbers.
        const auto relabel = [](QString& label, const QString& oldUnit, const QString& newUnit) {
            if (label.endsWith(oldUnit))
                label = label.left(label.size() - oldUnit.size()) + newUnit;
        };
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
        Clear();
    }
    update();
    return result;
}
