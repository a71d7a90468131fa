// The dialogs of the mean value and the sampler.

#include "components/analog/AnalogDlg.h"
#include "components/analog/BT_Mittelwert.h"
#include "components/analog/BT_Sampler.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

// Shows the property dialogs of the mean value and the sampler and returns the dialog result. The
// mean value edits copies and takes them over only on OK, then calls SimStart to begin a new
// average. The sampler binds its rows directly to its fields, except for the channel count, which
// goes through a copy because changing it rebuilds the pins.
int TBTMittelwert::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    QStringList labels;
    for (int i = 0; i < PeriodCount; ++i)
        labels << PeriodLabel(i);
    int index = m_periodIndex;
    int samples = m_samples;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Abtastrate")), index, labels, 64);
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Anzahl der Messwerte zur Bildung des Mittelwertes")), samples,
                             kMinSamples, kSlots, 64);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // The averaging starts afresh.
    SetSampleCount(samples);
    SetPeriodIndex(index);
    SimStart();
    return result;
}

int TBTSampler::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    int channels = m_channels;
    // During a run, and in a compiled program, the row is left out; channels then still equals
    // m_channels, and the layout below is not touched.
    if (!SimulationRunning && !RunTimeMode)
        dialog.Rows().AddSpinRow(Translate(QStringLiteral("Kanäle")), channels, 1, kMaxChannels, 64);
    dialog.Rows().AddSpinRow(Translate(QStringLiteral("Abtastrate")) + QStringLiteral(" [ms]"), m_periodMs, 1, 1000, 64);
    dialog.Rows().AddCheckRow(Translate(QStringLiteral("Wiedergabeschleife")), m_loop);
    dialog.Rows().AddCheckRow(Translate(QStringLiteral("Aufzeichnung in Datei")), m_toFile);
    dialog.Rows().AddSaveFileRow(Translate(QStringLiteral("Datei")) + QStringLiteral(" [*.smp]"), m_fileName, 0, 200,
                                 QStringLiteral("Sample (*.smp)|*.smp"), QStringLiteral("SMP"));
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // SetChannelCount rebuilds all pins, so it is called only for a real change.
    if (channels != m_channels)
        SetChannelCount(channels);
    return result;
}
