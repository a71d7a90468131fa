/*
 * Adds the LED bar's own settings to the level bar dialog through three steps that
 * TLevelBar::EditProperties calls in order: rows before the dialog opens, then two applying steps
 * after OK. The values wait in m_dialog between the calls, because the rows stay bound to them
 * after AddOwnRows has returned.
 */
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"

void TLEDBAR::AddOwnRows(TPropScrollbox& rows)
{
    m_dialog.Count = m_count;
    m_dialog.Gap = LEDGap;
    m_dialog.Shape = m_shape;
    m_dialog.PeakHold = m_peakHold;
    const auto tr = [](const char* german) { return Translate(QLatin1String(german)); };
    rows.AddCheckRow(QStringLiteral("Peak hold"), m_dialog.PeakHold);
    rows.AddCaptionRow(QStringLiteral("LEDs"));
    // The lists offer up to 50 LEDs; a bar of more keeps its count.
    rows.AddSpinRow(tr("Anzahl") + QStringLiteral(" [LEDs]"), m_dialog.Count, kMinLEDs, std::max(50, m_count), 64);
    // A stored gap above 50 raises the limit, so a gap of 70 can still be shown and confirmed.
    rows.AddSpinRow(tr("Abstand"), m_dialog.Gap, 0, std::max(50, LEDGap), 64);
    const QString triangle = tr("Dreieck") + QLatin1Char(' ');
    rows.AddComboRow(tr("Form"), m_dialog.Shape,
                     {tr("Kreis"), tr("Rechteck"), triangle + tr("Auf"), triangle + tr("Ab"), triangle + tr("Links"),
                      triangle + tr("Rechts")},
                     120);
}

void TLEDBAR::ApplyOwnRowsBeforeSwap()
{
    SetLEDShape(m_dialog.Shape);
    m_peakHold = m_dialog.PeakHold;
}

void TLEDBAR::ApplyOwnRowsAfterOrientation()
{
    // Count and gap wait until the orientation and the swapped size are set, so that they meet the
    // new run.
    SetLEDAnzahl(m_dialog.Count);
    LEDGap = std::max(m_dialog.Gap, 0);
}
