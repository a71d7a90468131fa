#pragma once
// The text data recorder: at every falling edge of "|Add" (while "/RST" is
// high) one line with the values of its 1..16 channel inputs, each in its
// own number format (an unformatted channel takes the input's text),
// separated by ";", optionally followed by the time and the date, ended by
// CR LF. Time and date follow the desktop's regional formats (LC_TIME: its
// long time and short date, DesktopTimeText and DesktopDateText), not the
// program's language.
//
// The file lies in the Data folder beside the program (created when
// missing), or where that cannot be written in the user's copy of it, as
// the program's other files (DataWritePlace): prefix + ".TXT" with overwrite on, else prefix + k + ".TXT" with
// the first k from 1 that names no file yet. Characters not allowed in file
// names ("/" and "\" among them) become "_", so the file stays in Data. The
// file is created empty at the start of a run and at each falling edge of
// "/RST" (overwrite off: the next free number); a file that cannot be
// created or written is reported once per run, and the run goes on. A line
// is appended whole or not at all (a full disk loses the line, never part
// of it), and the next line that fits follows the last whole one. A run
// resumed after a change of settings (TIOBauteil::SimResuming) appends to
// the file it filled; only a changed prefix or overwrite setting, which
// name another file, starts that other file.
//
// Pins: inputs "E1" .. "En", "|Add", "/RST". Stream after the TIOBauteil
// part: Int channel count, String prefix, Bool date, Bool time, Bool
// overwrite, then (from file version 40) one TFormat per channel.

#include "components/misc/MiscBase.h"
#include "core/Format.h"

#include <array>

class TBTMesswertRecorder : public MiscComponent {
    QX_CLASS(TBTMesswertRecorder)

public:
    static constexpr int kMaxChannels = 16;

    TBTMesswertRecorder();

    void Paint(QPainter& painter) override;
    QString GetHint() const override;
    void SimStart() override;
    // Nothing to do: the file is open only while a line is written.
    void SimStop() override {}
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // One input per channel and the two control inputs; no outputs.
    bool AllowsPinCounts(int inputs, int outputs) const override
    {
        return inputs >= 3 && inputs <= kMaxChannels + 2 && outputs == 0;
    }

    int Channels() const { return m_channels; }
    // Sets the channel count (held into 1..16) and renames the inputs.
    void SetChannels(int n);

    QString Prefix;
    bool RecordTime = true;
    bool RecordDate = false;
    bool Overwrite = true;
    std::array<TFormat, kMaxChannels> Formats;

    // The file of the current run.
    QString FilePath() const { return m_path; }
    // The line one record writes now (without CR LF).
    QString Line() const;

protected:
    // The counts read are put right by SetChannels once the channel count
    // has been read.
    void ImposePinCounts() override {}

private:
    void createFile();
    void report(const QString& reason);
    // A line that could not be appended: lost, the recording goes on.
    void reportLostLine(const QString& reason);

    int m_channels = 1;
    QString m_path;
    // The prefix and overwrite setting m_path was made for.
    QString m_pathPrefix;
    bool m_pathOverwrite = true;
    bool m_lastAdd = false;
    bool m_lastReset = false;
    bool m_reported = false;
};
