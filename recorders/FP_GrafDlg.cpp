// The properties dialog of the Y(t) recorder element.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/FP_Graf.h"

#include <QComboBox>

using namespace recorder;

namespace {

// Named apart from QObject::tr, which would hide it inside the element.
QString translated(const char* german)
{
    // The German literals in this file hold umlauts, such as "Dateipräfix", so their bytes are
    // read as UTF-8; another decoding would change the text handed to Translate.
    return Translate(QString::fromUtf8(german));
}

QString channel(int k)
{
    // Channels count from 0 in the code and from 1 on the screen: k = 0 gives "Kanal 1".
    return translated("Kanal") + QStringLiteral(" %1").arg(k + 1);
}

} // namespace

// The dialog edits local copies of the settings, which are written to the model, the chart and the
// element only after OK. A new setting therefore needs three parts: a copy here, a row, and a line
// that takes it back below.
int TFPGraf::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    TPropScrollbox& rows = dlg.PropScrollbox;
    rows.Clear();
    QString low = FloatToText(m_model.yRangeLow);
    QString high = FloatToText(m_model.yRangeHigh);
    QString unit = m_model.yRangeUnit;
    int timebase = m_model.TimebaseIndex;
    // Plain numbers on the x axis are no item of the list: kept unless chosen.
    int display = int(Graf->TimeMode()) - 1;
    QString window = FloatToText(m_model.TimeWindow);
    TColor colours[kChannelCount];
    int pens[kChannelCount];
    // Each curve's colour and pen width are collected by channel index; the two row loops and the
    // write-back loop use the same index, so the arrays stay in step.
    for (int k = 0; k < kChannelCount; ++k) {
        colours[k] = Graf->Curves[size_t(k)]->Color;
        pens[k] = Graf->Curves[size_t(k)]->PenWidth;
    }
    TColor back = HintergrundFarbe;
    TColor grid = Graf->Raster->GridLineColour;
    TColor zero = Graf->Raster->ZeroColour;
    TColor text = TextColour();
    QString prefix = FilePrefixText;
    bool overwrite = Overwrite;
    QString import = ImportFileName;
    bool softScroll = Graf->SoftScroll;
    bool autoZoom = Graf->AutoZoomOn;
    QString hint = HintText();
    QStringList timebases;
    for (int i = 0; i < kTimebaseCount; ++i)
        timebases << TimebaseName(i);

    rows.AddCaptionRow(translated("Bereich"));
    rows.AddRangeRow(translated("Bereich"), low, high);
    rows.AddEditRow(translated("Einheit"), unit, 10, 64);
    rows.AddCaptionRow(translated("Zeitbasis"));
    rows.AddComboRow(translated("Abtastrate"), timebase, timebases, 120);
    rows.AddComboRow(translated("Anzeige"), display,
                     {Lang3("Relativ", "Relative", "Relatif"), Lang3("Absolut", "Absolute", "Absolu")}, 120);
    rows.AddNumberRow(translated("Zeitfenster") + QStringLiteral(" [s]"), window, 10, 64);
    rows.AddCaptionRow(translated("Farbe"));
    for (int k = 0; k < kChannelCount; ++k)
        rows.AddColorRow(channel(k), colours[k]);
    rows.AddCaptionRow(translated("Stiftbreite"));
    for (int k = 0; k < kChannelCount; ++k)
        rows.AddSpinRow(channel(k), pens[k], 0, 10, 64);
    rows.AddCaptionRow(translated("Farbe"));
    rows.AddColorRow(translated("Hintergrund"), back);
    rows.AddColorRow(translated("Raster"), grid);
    rows.AddColorRow(translated("Nulllinien"), zero);
    rows.AddColorRow(translated("Text"), text);
    rows.AddCaptionRow(translated("Export"));
    rows.AddEditRow(translated("Dateipräfix"), prefix, 0, 120);
    rows.AddCheckRow(translated("Datei überschreiben"), overwrite);
    rows.AddCaptionRow(translated("Import"));
    rows.AddFileRow(translated("Datei"), import, 0, 200, QStringLiteral("Graph (*.GRF)|*.GRF"), QStringLiteral("GRF"));
    rows.AddCaptionRow(translated("Hotkeys"));
    // These rows get the hotkeys themselves, not copies, which is why no hotkey is written back
    // after OK.
    for (int i = 0; i < int(Hotkeys.size()); ++i)
        rows.AddHotkeyRow(translated("Hotkey") + QStringLiteral(" %1").arg(i + 1), *Hotkeys[size_t(i)], &HotkeyActions);
    rows.AddCaptionRow(translated("Optionen"));
    rows.AddCheckRow(QStringLiteral("Soft-Scrolling"), softScroll);
    rows.AddCheckRow(QStringLiteral("Auto-Zoom"), autoZoom);
    rows.AddEditRow(translated("Hinweistext"), hint, 0, 200);

    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    const int result = dlg.ShowModal();
    // With any result but OK the local copies are dropped here, before a setting is taken from
    // them.
    if (result != mrOk)
        return result;
    // The list index is one below the time mode: index 0 becomes TTimeMode(1). If the chart showed
    // plain numbers, display started at -1 and, with nothing chosen, the mode stays as it is.
    if (display == 0 || display == 1)
        Graf->SetTimeMode(TTimeMode(display + 1));
    // An unchanged time base skips ApplyTimebase, so OK alone does not apply it anew. The bounds
    // keep an index outside the list, such as -1, out of the model.
    if (timebase != m_model.TimebaseIndex && timebase >= 0 && timebase < kTimebaseCount) {
        // The index goes into the model first, because ApplyTimebase takes no argument and has to
        // find the new choice there.
        m_model.TimebaseIndex = timebase;
        ApplyTimebase();
    }
    m_model.yRangeUnit = unit.left(10);
    // Each number row hands RowValue its text and the present setting; where that yields no value,
    // the setting becomes 0.
    m_model.yRangeLow = RowValue(low, m_model.yRangeLow).value_or(0);
    m_model.yRangeHigh = RowValue(high, m_model.yRangeHigh).value_or(0);
    m_model.TimeWindow = RowValue(window, m_model.TimeWindow).value_or(0);
    for (int k = 0; k < kChannelCount; ++k) {
        Graf->Curves[size_t(k)]->Color = colours[k];
        Graf->Curves[size_t(k)]->PenWidth = pens[k];
    }
    SetHintergrundFarbe(back);
    Graf->Raster->GridLineColour = grid;
    Graf->Raster->ZeroColour = zero;
    SetTextColour(text);
    FilePrefixText = prefix;
    Overwrite = overwrite;
    ImportFileName = import;
    Graf->SoftScroll = softScroll;
    SetAutoZoom(autoZoom);
    SetHint(hint);
    // The unit label and the visible range are derived from the model, so both calls have to
    // follow the assignments to yRangeUnit, yRangeLow, yRangeHigh and TimeWindow.
    showUnit(m_model.yRangeUnit);
    applyRange();
    // Grid and curve colours were set as plain fields above, so the repaints are requested here,
    // once all of them are in place.
    Graf->Raster->update();
    for (TKurve* c : Graf->Curves)
        c->update();
    return result;
}
