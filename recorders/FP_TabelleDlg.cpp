// The value table's properties dialog.

#include "core/Hotkey.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"
#include "recorders/FP_Tabelle.h"

namespace {

// Read as UTF-8 because titles such as "Überschrift" go beyond ASCII.
QString tx(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

} // namespace

// The rows edit local copies, which go back to the table once ShowModal returns; the result itself
// is just passed on to the caller. The column formats are the exception: their rows get the
// table's own entries, so nothing is written back for them.
int TTabelle::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 18060;
    TPropScrollbox& rows = dlg.PropScrollbox;
    const int channels = Kanal();
    // Columns count from 0 in the code and from 1 on screen: c = 0 shows "Spalte 1".
    auto column = [](int c) { return tx("Spalte") + QStringLiteral(" %1").arg(c + 1); };

    TFont font = GridFont;
    // The copy holds its size in points while the dialog is open, so it must go through
    // TakePointSize before it becomes GridFont again.
    font.Size = display::PointSize(font);
    TColor background = HintergrundFarbe;
    TColor title = TitleColour;
    QStringList headers;
    std::vector<int> widths;
    // The channel count leaves out the time and date columns: with 3 channels, columns 0 to 2 get
    // rows here, 3 and 4 do not.
    for (int c = 0; c < channels; ++c) {
        headers << Model().Cell(c, 0);
        widths.push_back(ColumnWidth(c));
    }
    // Filled completely before the rows are made, since growing the vector later could move the
    // copies the rows edit.
    std::vector<THotkey> hotkeys;
    for (const auto& h : Hotkeys)
        hotkeys.push_back(*h);
    QString hint = HintText(), word = WordVorlage, excel = ExcelVorlage;
    bool runTime = LaufzeitEinstellbar;

    rows.AddCaptionRow(tx("Farbe"));
    rows.AddColorRow(tx("Text"), font.Color);
    rows.AddColorRow(tx("Hintergrund"), background);
    rows.AddColorRow(tx("Titel"), title);
    rows.AddCaptionRow(tx("Überschrift"));
    for (int c = 0; c < channels; ++c)
        rows.AddEditRow(column(c), headers[c], 0, 140);
    rows.AddCaptionRow(tx("Breite"));
    for (int c = 0; c < channels; ++c)
        rows.AddSpinRow(column(c), widths[size_t(c)], 10, 400, 64);
    rows.AddCaptionRow(tx("Format"));
    for (int c = 0; c < channels; ++c)
        rows.AddFormatRow(column(c), Spaltenformate[size_t(c)]);
    rows.AddCaptionRow(tx("Schriftart"));
    rows.AddFontNameRow(tx("Schriftart"), font);
    rows.AddCaptionRow(tx("Vorlagen"));
    rows.AddFileRow(QStringLiteral("MS-Word"), word, 0, 180, QStringLiteral("*.DOT"), QStringLiteral("DOT"));
    rows.AddFileRow(QStringLiteral("MS-Excel"), excel, 0, 180, QStringLiteral("*.XLT"), QStringLiteral("XLT"));
    rows.AddCaptionRow(tx("Hotkeys"));
    for (size_t i = 0; i < hotkeys.size(); ++i)
        rows.AddHotkeyRow(tx("Hotkey") + QStringLiteral(" %1").arg(i + 1), hotkeys[i], &HotkeyActions);
    rows.AddCaptionRow(tx("Optionen"));
    rows.AddEditRow(tx("Hinweistext"), hint, 0, 140);
    // Without userEdit there is no row for it, and runTime goes back unchanged.
    if (userEdit)
        rows.AddCheckRow(tx("Zur Laufzeit einstellbar"), runTime);
    const int result = dlg.ShowModal();

    // The rows changed their copies only on OK; the table takes them in
    // either case (after Cancel they are the values it had).
    display::TakePointSize(font);
    GridFont = font;
    TitleColour = title;
    // The copies were taken from these hotkeys: their handlers are the same.
    for (size_t i = 0; i < hotkeys.size() && i < Hotkeys.size(); ++i)
        *Hotkeys[i] = hotkeys[i];
    SetHint(hint);
    LaufzeitEinstellbar = runTime;
    WordVorlage = word;
    ExcelVorlage = excel;
    for (int c = 0; c < channels; ++c) {
        SetHeader(c, headers[c]);
        SetColumnWidth(c, widths[size_t(c)]);
    }
    SetHintergrundFarbe(background);
    // Needs GridFont and TitleColour already stored, since it carries them to the grid.
    ApplyLook();
    update();
    return result;
}
