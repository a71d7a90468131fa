/*
 * Runs the properties dialog of a level bar, with room for rows of a derived bar. Copies of the
 * settings are bound to the rows, and a result other than mrOk returns before anything is written.
 * After OK the order counts: colours and limits, the bar's own first step, orientation and swapped
 * size, its second step, then the range. Last come the shared options and the current value, set
 * again under the new settings.
 */
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Translation.h"
#include "frontpanel/dialogs/FP_LEDDlg.h"
#include "frontpanel/elements/lights/FP_LevelBar.h"


namespace {

// A spin row of 0..max that never cuts a stored value it did not offer
// (a decay of 50 ms stays 50 when the dialog is only confirmed).
int spinMax(int max, int value)
{
    return std::max(max, value);
}

} // namespace

int TLevelBar::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.PropScrollbox.Clear();
    dlg.Caption = HintText();
    dlg.HelpContext = HelpContextOfDialog;
    TPropScrollbox& rows = dlg.PropScrollbox;
    ElementOptionRows options(*this);

    QString von = FloatToText(Von), bis = FloatToText(Bis);
    // orientation and modus are indices into the combo lists below, so the order of those entries
    // is part of their meaning.
    int orientation = m_orientation, modus = m_modus, attack = m_attack, decay = m_decay;
    int limit1 = Limit1, limit2 = Limit2, limit3 = Limit3;
    TColor colours[4] = {ZoneColor1, ZoneColor2, ZoneColor3, ZoneColor4};
    const auto tr = [](const char* german) { return Translate(QLatin1String(german)); };

    rows.AddRangeRow(tr("Bereich"), von, bis);
    rows.AddComboRow(tr("Orientierung"), orientation, {tr("Auf"), tr("Ab"), tr("Rechts"), tr("Links")}, 120);
    rows.AddComboRow(tr("Modus"), modus, {tr("Balken"), tr("Punkt")}, 120);
    rows.AddSpinRow(tr("Anstiegszeit"), attack, 0, spinMax(10, attack), 64);
    rows.AddSpinRow(tr("Abfallzeit"), decay, 0, spinMax(10, decay), 64);
    AddOwnRows(rows);
    rows.AddCaptionRow(tr("Farbe"));
    int* limits[3] = {&limit1, &limit2, &limit3};
    for (int i = 0; i < 4; ++i) {
        rows.AddColorRow(tr("Farbe") + QStringLiteral(" %1").arg(i + 1), colours[i]);
        // Three limits part four zones, so the fourth colour has no limit row after it.
        if (i < 3)
            rows.AddSpinRow(tr("Grenze") + QStringLiteral(" %1 [%]").arg(i + 1), *limits[i], 1, 100, 64);
    }
    options.AddOptionRows(rows);

    const int result = dlg.ShowModal();
    if (result != mrOk)
        return result;
    Limit1 = limit1;
    Limit2 = limit2;
    Limit3 = limit3;
    ZoneColor1 = colours[0];
    ZoneColor2 = colours[1];
    ZoneColor3 = colours[2];
    ZoneColor4 = colours[3];
    SetLEDAttack(attack);
    SetLEDDecay(decay);
    SetLEDModus(modus);
    ApplyOwnRowsBeforeSwap();
    // The orientation first: a bar that fits its length to the run fits
    // the swapped size along the new run.
    const bool across = IsVerticalRun(orientation) != IsVerticalRun(m_orientation);
    SetLEDOrientation(std::clamp(orientation, 0, 3));
    if (across)
        SetElementBounds(QRect(pos(), QSize(height(), width())));
    ApplyOwnRowsAfterOrientation();
    const std::optional<double> low = RowValue(von, Von), high = RowValue(bis, Bis);
    // Both ends must be numbers before they are compared. Equal or reversed ends fail the test: 10
    // to 5 gives -5. Then only the range stays as it was; the settings applied above remain
    // changed.
    if (low && high && *high - *low > 1e-4) {
        Von = *low;
        Bis = *high;
    } else {
        showMessage(Lang3("Der Bereich bleibt, wie er war: \"Bis\" muss eine Zahl größer als \"Von\" sein.",
                          "The range stays as it was: its upper end must be a number above its lower end.",
                          "La gamme reste inchangée : sa borne haute doit être un nombre supérieur à sa borne basse."),
                    Msg::Icon::Warning);
    }
    options.Apply();
    // The current value is set again because range, limits and mode may have changed around it.
    SetWert(m_wert);
    update();
    return result;
}
