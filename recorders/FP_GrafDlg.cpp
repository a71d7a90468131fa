// The properties dialog of the Y(t) recorder element.

#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/FP_Graf.h"

#include <QComboBox>

using namespace recorder;

namespace {

QString tr(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

QString channel(int k)
{
    return tr("Kanal") + QStringLiteral(" %1").arg(k + 1);
}

} // namespace

int TFPGraf::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    TPropScrollbox& rows = dlg.PropScrollbox;
    rows.Clear();
    QString low = FloatToText(m_model.yRangeLow);
    QString high = FloatToText(m_model.yRangeHigh);
    QString unit = m_model.yRangeUnit;
    int timebase = m_model.TimebaseIndex;
    int display = std::clamp(int(Graf->TimeMode()) - 1, 0, 1);
    QString window = FloatToText(m_model.TimeWindow);
    TColor colours[kChannelCount];
    int pens[kChannelCount];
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

    rows.AddCaptionRow(tr("Bereich"));
    rows.AddRangeRow(tr("Bereich"), low, high);
    rows.AddEditRow(tr("Einheit"), unit, 10, 64);
    rows.AddCaptionRow(tr("Zeitbasis"));
    rows.AddComboRow(tr("Abtastrate"), timebase, timebases, 120);
    rows.AddComboRow(tr("Anzeige"), display, {tr("Relativ"), tr("Absolut")}, 120);
    rows.AddEditRow(tr("Zeitfenster") + QStringLiteral(" [s]"), window, 10, 64);
    rows.AddCaptionRow(tr("Farbe"));
    for (int k = 0; k < kChannelCount; ++k)
        rows.AddColorRow(channel(k), colours[k]);
    rows.AddCaptionRow(tr("Stiftbreite"));
    for (int k = 0; k < kChannelCount; ++k)
        rows.AddSpinRow(channel(k), pens[k], 0, 10, 64);
    rows.AddCaptionRow(tr("Farbe"));
    rows.AddColorRow(tr("Hintergrund"), back);
    rows.AddColorRow(tr("Raster"), grid);
    rows.AddColorRow(tr("Nulllinien"), zero);
    rows.AddColorRow(tr("Text"), text);
    rows.AddCaptionRow(tr("Export"));
    rows.AddEditRow(tr("Dateipräfix"), prefix, 0, 120);
    rows.AddCheckRow(tr("Datei überschreiben"), overwrite);
    rows.AddCaptionRow(tr("Import"));
    rows.AddFileRow(tr("Datei"), import, 0, 200, QStringLiteral("Graph (*.GRF)|*.GRF"), QStringLiteral("GRF"));
    rows.AddCaptionRow(tr("Hotkeys"));
    for (int i = 0; i < int(Hotkeys.size()); ++i)
        rows.AddHotkeyRow(tr("Hotkey") + QStringLiteral(" %1").arg(i + 1), *Hotkeys[size_t(i)], &HotkeyActions);
    rows.AddCaptionRow(tr("Optionen"));
    rows.AddCheckRow(QStringLiteral("Soft-Scrolling"), softScroll);
    rows.AddCheckRow(QStringLiteral("Auto-Zoom"), autoZoom);
    rows.AddEditRow(tr("Hinweistext"), hint, 0, 200);

    dlg.Caption = HintText();
    dlg.HelpContext = 0;
    const int result = dlg.ShowModal();
    if (result != mrOk)
        return result;
    Graf->SetTimeMode(TTimeMode(display + 1));
    if (timebase != m_model.TimebaseIndex && timebase >= 0 && timebase < kTimebaseCount) {
        m_model.TimebaseIndex = timebase;
        ApplyTimebase();
    }
    m_model.yRangeUnit = unit.left(10);
    m_model.yRangeLow = TextToFloat(low);
    m_model.yRangeHigh = TextToFloat(high);
    m_model.TimeWindow = TextToFloat(window);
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
    showUnit(m_model.yRangeUnit);
    applyRange();
    Graf->Raster->update();
    for (TKurve* c : Graf->Curves)
        c->update();
    return result;
}
