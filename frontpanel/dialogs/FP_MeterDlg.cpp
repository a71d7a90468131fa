// The pointer instrument's properties dialog: the generic property dialog
// with its colours, range, unit, characteristic, inertia, layout (a row of
// pictures drawn by the meter painter), scale and options. OK refuses a
// range end typed that is no number; a range end not touched keeps its
// stored value whole. Cancel leaves the meter as it was.

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/meters/FP_Meter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString logarithmic(const char* direction)
{
    return Translate(QStringLiteral("Logarithmisch")) + QLatin1Char(' ') + Translate(QString::fromUtf8(direction));
}

} // namespace

int TMeter::EditProperties()
{
    TDefault_Dlg& dialog = the_Default_Dlg();
    dialog.Caption = HintText();
    dialog.HelpContext = 18055;
    TPropScrollbox& rows = dialog.PropScrollbox;

    TColor scalePen = m_painter.ScalePenColor, pointer = m_painter.PointerColor, mirror = m_painter.MirrorColor;
    TColor background = HintergrundFarbe;
    QString low = FloatToText(m_links), high = FloatToText(m_rechts), unit = m_einheit, hint = HintText();
    int characteristic = m_characteristic, inertia = m_painter.Traegheit, type = m_painter.MeterType;
    int scaleKind = m_painter.ScaleKind, divisions = m_painter.Skalenteile, step = m_painter.GrossSchritt;
    int start = m_painter.GrossStart;
    const QStringList curves = {Translate(QStringLiteral("Linear")), logarithmic("Auf"), logarithmic("Ab")};

    rows.AddCaptionRow(Translate(QStringLiteral("Farbe")));
    rows.AddColorRow(Translate(QStringLiteral("Skale")), scalePen);
    rows.AddColorRow(Translate(QStringLiteral("Zeiger")), pointer);
    rows.AddColorRow(Translate(QStringLiteral("Spiegel")), mirror);
    if (!GetBisteTransparent() && !BackgroundFollowsPanel)
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), background);
    rows.AddCaptionRow(Translate(QStringLiteral("Messwerk")));
    rows.AddRangeRow(Translate(QStringLiteral("Bereich")), low, high);
    rows.AddEditRow(Translate(QStringLiteral("Einheit")), unit, 255, 64);
    rows.AddComboRow(Translate(QStringLiteral("Charakteristik")), characteristic, curves, 120);
    // A stored inertia beyond the spin's range stays as long as it is not
    // touched.
    rows.AddSpinRow(Translate(QStringLiteral("Trägheit")), inertia, 0, std::max(10, inertia), 64);
    rows.AddImageComboRow(Translate(QStringLiteral("Typ")), type, QStringList(kMeterTypes, QString()), 50,
                          TMesswerk::MeterBitmaps());
    rows.AddCaptionRow(Translate(QStringLiteral("Skale")));
    rows.AddComboRow(Translate(QStringLiteral("Skale")), scaleKind,
                     curves + QStringList{Translate(QStringLiteral("Keine"))}, 120);
    rows.AddSpinRow(Translate(QStringLiteral("Teilungen")), divisions, 1, 100, 64);
    rows.AddSpinRow(Translate(QStringLiteral("Abstand")), step, 1, 100, 64);
    rows.AddSpinRow(Translate(QStringLiteral("Start")), start, 1, 100, 64);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), hint, 255, 190);
    if (userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), LaufzeitEinstellbar);

    const int result = dialog.ShowModal();
    if (result != mrOk)
        return result;
    const std::optional<double> left = RowValue(low, m_links), right = RowValue(high, m_rechts);
    if (!left || !right) {
        showError(Lang3("\"%1\" ist keine Zahl.\rDie Einstellungen bleiben unverändert.",
                        "\"%1\" is not a number.\rThe settings are left unchanged.",
                        "\"%1\" n'est pas un nombre.\rLes réglages restent inchangés.")
                      .arg(!left ? low : high));
        return mrCancel;
    }

    m_painter.ScalePenColor = scalePen;
    m_painter.PointerColor = pointer;
    m_painter.MirrorColor = mirror;
    if (!GetBisteTransparent() && !BackgroundFollowsPanel)
        SetHintergrundFarbe(background);
    SetHint(hint);
    SetMSkalenteile(divisions);
    SetMGrossSchritt(step);
    SetMGrossStart(start);
    SetScaleKind(scaleKind);
    const double ratio = AspectRatio();
    SetMeterType(type);
    SetCharacteristic(characteristic);
    // Both ends at once, so that a reversed range is taken as a whole.
    SetRange(*left, *right);
    SetMEinheit(unit);
    SetMTraegheit(inertia);
    // Only a movement of another shape reshapes the instrument.
    if (AspectRatio() != ratio)
        KeepAspect();
    m_painter.LayoutLabels();
    SetMWert(m_wert);
    FaceChanged();
    return result;
}
