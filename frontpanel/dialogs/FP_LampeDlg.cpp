// The plastic lamp's properties dialog, on the generic properties dialog.

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/lights/FP_Lampe.h"

// Works on copies of the lamp's and its face's settings and writes them back only after OK. The
// repaint at the end happens either way.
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
    // Angles count in tenths of a degree. Negative ones are brought up by full turns first, so
    // -900 becomes 2700 and selects index 3, 270°.
    while (angle < 0)
        angle += 3600;
    // The division drops anything between quarter turns: 1350 selects 90°, and OK then stores 900.
    // The mask wraps full turns, so 3600 gives 4 & 3 = 0.
    int rotation = (angle / 900) & 3;
    int style = m_face->OuterBorderStyle();
    int depth = m_face->OuterBorderDepth();
    QString hint = HintText();
    bool runTime = LaufzeitEinstellbar;
    rows.AddNumberRow(Translate("Spannung") + QStringLiteral(" [V]"), volts, 20, 64);
    rows.AddColorRow(Translate("Farbe"), colour);
    rows.AddComboRow(Translate("Form"),
                     shape,
                     {Translate("Rechteck"), Translate("Kreis"), Translate("Raute"), Translate("Halbkreis"), Translate("Dreieck"), Translate("Trapez")},
                     120);
    rows.AddComboRow(Translate("Drehung"), rotation, {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"),
                                                QStringLiteral("270°")},
                     64);
    rows.AddCaptionRow(Translate("Rand"));
    rows.AddComboRow(Translate("Stil"), style, {Translate("Erhöhung"), Translate("Vertiefung"), Translate("Kein")}, 120);
    rows.AddSpinRow(Translate("Breite"), depth, 0, 6, 64);
    rows.AddCaptionRow(Translate("Optionen"));
    rows.AddEditRow(Translate("Hinweistext"), hint, 255, 190);
    if (userEdit)
        rows.AddCheckRow(Translate("Zur Laufzeit einstellbar"), runTime);
    const int result = dlg.ShowModal();
    if (result == 1) {
        // The colour has to be in place before the SetNennSpannung calls below, which work the
        // shown colour out from it.
        LampColor = colour;
        SetHint(hint);
        LaufzeitEinstellbar = runTime;
        m_face->SetLedClass(shape);
        m_face->SetAngle(rotation * 900);
        m_face->SetOuterBorderStyle(style);
        m_face->SetOuterBorderDepth(depth);
        // Twice, so that the colour is worked out again even when the value
        // stays: the lamp then shows its colour at full.
        const Extended entered = RowValue(volts, m_nominal).value_or(0);
        SetNennSpannung(entered + 1);
        SetNennSpannung(entered);
    }
    update();
    return result;
}
