// The dialog of the dynamic blocks: the sample period, the output limits,
// the integration start value and the input filter, as far as a block has
// them.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_Regler.h"
#include "components/analog/SampledTime.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int SampledComponent::EditSampled(const SampledSettings& s)
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    TPropScrollbox& rows = dialog.Rows();

    // An index outside the list shows no entry; unless the user picks one,
    // the block keeps its index and its stored period.
    int index = m_periodIndex;
    rows.AddComboRow(Translate(QStringLiteral("Abtastrate")), index, sampled::PeriodLabels(), 64);

    if (s.Lower && s.Upper) {
        rows.AddCaptionRow(Translate(QStringLiteral("Ausgang")));
        rows.AddRangeRow(Translate(QStringLiteral("Grenze")) + QStringLiteral(" [min/max]"), *s.Lower, *s.Upper);
    }
    if (s.Init) {
        rows.AddCaptionRow(QStringLiteral("Integration"));
        rows.AddNumberRow(QStringLiteral("Init"), *s.Init, 0, 64);
    }
    bool filterOn = false;
    // The corner frequency as the filter gives it; set again only when the
    // user changed it.
    const Extended shownCorner = s.Filter ? s.Filter->CornerFrequency() : 0;
    Extended corner = shownCorner;
    if (s.Filter) {
        filterOn = s.Filter->Enabled;
        rows.AddCaptionRow(Translate(QStringLiteral("Filter")));
        rows.AddCheckRow(Translate(QStringLiteral("Aktivieren")), filterOn);
        rows.AddNumberRow(Translate(QStringLiteral("Filter")) + QStringLiteral(" fo [Hz]"), corner, 0, 64);
    }
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    if (s.Filter) {
        s.Filter->Enabled = filterOn;
        if (corner != shownCorner)
            s.Filter->SetCornerFrequency(corner);
    }
    SetPeriodIndex(index);
    return result;
}

int SampledComponent::EditProperties()
{
    return EditSampled({});
}

int ControllerBase::EditProperties()
{
    return EditSampled({.Lower = &Lower,
                        .Upper = &Upper,
                        .Init = Has(Integrating) ? &Init : nullptr,
                        .Filter = Has(Filtered) ? &m_filter : nullptr});
}
