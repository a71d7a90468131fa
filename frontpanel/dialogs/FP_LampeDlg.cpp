// The plastic lamp's properties dialog, on the generic properties dialog.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/FP_Lampe.h"

namespace {

QString tr3(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

} // namespace

int TPLampe::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 18015;
    TPropScrollbox& rows = dlg.PropScrollbox;
    rows.Clear();
    QString volts = FloatToText(double(m_nominal));
    TColor colour = LampColor;
    int shape = m_face->LedClass();
    int angle = m_face->Angle();
    while (angle < 0)
        angle += 3600;
    int rotation = (angle / 900) & 3;
    int style = m_face->OuterBorderStyle();
    int depth = m_face->OuterBorderDepth();
    QString hint = HintText();
    bool runTime = LaufzeitEinstellbar;
    rows.AddEditRow(tr3("Spannung") + QStringLiteral(" [V]"), volts, 20, 64);
    rows.AddColorRow(tr3("Farbe"), colour);
    rows.AddComboRow(tr3("Form"),
                     shape,
                     {tr3("Rechteck"), tr3("Kreis"), tr3("Raute"), tr3("Halbkreis"), tr3("Dreieck"), tr3("Trapez")},
                     120);
    rows.AddComboRow(tr3("Drehung"), rotation, {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"),
                                                QStringLiteral("270°")},
                     64);
    rows.AddCaptionRow(tr3("Rand"));
    rows.AddComboRow(tr3("Stil"), style, {tr3("Erhöhung"), tr3("Vertiefung"), tr3("Kein")}, 120);
    rows.AddSpinRow(tr3("Breite"), depth, 0, 6, 64);
    rows.AddCaptionRow(tr3("Optionen"));
    rows.AddEditRow(tr3("Hinweistext"), hint, 255, 190);
    if (userEdit)
        rows.AddCheckRow(tr3("Zur Laufzeit einstellbar"), runTime);
    const int result = dlg.ShowModal();
    if (result == 1) {
        LampColor = colour;
        SetHint(hint);
        LaufzeitEinstellbar = runTime;
        m_face->SetLedClass(shape);
        m_face->SetAngle(rotation * 900);
        m_face->SetOuterBorderStyle(style);
        m_face->SetOuterBorderDepth(depth);
        // Twice, so that the colour is worked out again even when the value
        // stays: the lamp then shows its colour at full.
        const Extended entered = TextToFloat(volts);
        SetNennSpannung(entered + 1);
        SetNennSpannung(entered);
    }
    update();
    return result;
}
