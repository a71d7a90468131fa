/*
 * Edits the recorder's settings on local copies and takes them over together when the dialog ends
 * with mrOk.
 */
#include "components/common/KitDlg.h"
#include "components/misc/BT_Recorder.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBTMesswertRecorder::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    TPropScrollbox& rows = dialog.Rows();
    int channels = m_channels;
    QString prefix = Prefix;
    bool overwrite = Overwrite, time = RecordTime, date = RecordDate;
    auto formats = Formats;
    // Without this row the local count keeps the value of m_channels, so OK during a run or in
    // run-time mode leaves the number of inputs alone.
    if (!SimulationRunning && !RunTimeMode)
        rows.AddSpinRow(Translate(QStringLiteral("Kanäle")), channels, 1, kMaxChannels, 64);
    rows.AddEditRow(Translate(QStringLiteral("Dateipräfix")), prefix, 0, 120);
    rows.AddCheckRow(Translate(QStringLiteral("Datei überschreiben")), overwrite);
    rows.AddCheckRow(Translate(QStringLiteral("Zeit aufzeichnen")), time);
    rows.AddCheckRow(Translate(QStringLiteral("Datum aufzeichnen")), date);
    rows.AddCaptionRow(Translate(QStringLiteral("Format")));
    // The rows follow the count at opening: going from 2 to 5 channels shows formats 1 and 2 now,
    // and those of 3 to 5 when the dialog is next opened.
    for (int k = 1; k <= m_channels; ++k)
        rows.AddFormatRow(Translate(QStringLiteral("Kanal")) + QLatin1Char(' ') + QString::number(k),
                          formats[size_t(k - 1)]);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk) {
        Prefix = prefix;
        Overwrite = overwrite;
        RecordTime = time;
        RecordDate = date;
        Formats = formats;
        SetChannels(channels);
    } else {
        SetChannels(m_channels);
    }
    return result;
}
