// The dialog of the dynamic blocks: the sample period, the output limits,
// the integration start value and the input filter, as far as a block has
// them.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_Regler.h"
#include "components/analog/SampledTime.h"
#include "core/Helpers.h"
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

    QString lower, upper, init, corner;
    bool filterOn = false;
    if (s.Lower && s.Upper) {
        lower = NumberToText(*s.Lower);
        upper = NumberToText(*s.Upper);
        rows.AddCaptionRow(Translate(QStringLiteral("Ausgang")));
        rows.AddRangeRow(Translate(QStringLiteral("Grenze")) + QStringLiteral(" [min/max]"), lower, upper);
    }
    if (s.Init) {
        init = NumberToText(*s.Init);
        rows.AddCaptionRow(QStringLiteral("Integration"));
        rows.AddNumberRow(QStringLiteral("Init"), init, 0, 64);
    }
    if (s.Filter) {
        filterOn = s.Filter->Enabled;
        corner = NumberToText(s.Filter->CornerFrequency());
        rows.AddCaptionRow(Translate(QStringLiteral("Filter")));
        rows.AddCheckRow(Translate(QStringLiteral("Aktivieren")), filterOn);
        rows.AddNumberRow(Translate(QStringLiteral("Filter")) + QStringLiteral(" fo [Hz]"), corner, 0, 64);
    }
    dialog.AddStandardRows();
    const int result = dialog.Show();

    // Whatever the result: after Cancel the rows still hold what was shown.
    if (s.Filter) {
        s.Filter->Enabled = filterOn;
        s.Filter->SetCornerFrequency(DialogNumber(corner));
    }
    if (s.Lower && s.Upper) {
        *s.Lower = DialogNumber(lower);
        *s.Upper = DialogNumber(upper);
    }
    if (s.Init)
        *s.Init = DialogNumber(init);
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
