#pragma once
// The sampler: records 1..16 input channels into its sample file and plays
// such a file back on its outputs.
//
// Pins: inputs "RUN", "P/R", "E1" .. "En"; outputs "An" .. "A1", "PLY",
// "REC". A change of "RUN" starts or ends a recording ("P/R" high) or a
// playback ("P/R" low); the first sample is taken in that same step, each
// further one when PeriodMs milliseconds of the performance counter have
// passed since the last. A recording appends the channel inputs as 4-byte
// little-endian singles, channel 1 first; a playback puts each value read
// on its channel output and, at the end of the file, starts again (loop
// playback) or ends ("PLY" low). While idle or recording the outputs follow
// the inputs.
//
// The sample file is a temporary file of the sampler's own ("SMPXXXXXX" in
// the temporary folder), made when it is first needed and removed with the
// component; a sampler that never ran leaves no file, and a missing file
// plays as empty. With record to file on, a finished recording (by "RUN"
// or by the end of the run) is copied to the .smp file, and a playback
// starts from a copy of the .smp file (its name resolved as a data file and
// kept). A copy or a sample file that fails is reported once per run; the
// run goes on. The file is written and read through a buffer of its own:
// no system call and no allocation per sample. The buffer holds whole
// records and goes to the file whole or not at all: records that cannot be
// written (a full disk) are lost, the box says how many, and the recording
// goes on with the next buffer that fits. A recording that lost records
// does not replace the .smp file.
//
// Stream after the TIOBauteil part: channel count (held into 1..16),
// period in ms, record to file, loop playback, .smp file name (not taken
// from a library file, whose samples keep the name beside this program).

#include "components/analog/AnalogBase.h"

#include <array>
#include <cstdint>
#include <memory>

class QFile;
class QTemporaryFile;

class TBTSampler : public AnalogComponent {
    QX_CLASS(TBTSampler)

public:
    static constexpr int kMaxChannels = 16;

    TBTSampler();
    ~TBTSampler() override;

    void Calculate() override;
    // Every output 0; idle, nothing open, the next step sees a change of
    // "RUN" when it is high.
    void SimStart() override;
    // A recording still going on is finished (and copied to the .smp file
    // when record to file is on); then as SimStart. A run resumed after a
    // change of settings (TIOBauteil::SimResuming) goes on as it was: a
    // recording records on into the same file, a playback plays on.
    void SimStop() override;
    // "SMP" in Arial 36, its top left 38 units left of and 32 units above
    // the body centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
    // The inherited hint; with record to file, the .smp file's name part;
    // then "T = " and the period in ms.
    QString GetHint() const override;
    int EditProperties() override;  // BT_SamplingDialogs.cpp
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // n + 2 inputs and as many outputs, n from 1 to kMaxChannels.
    bool AllowsPinCounts(int inputs, int outputs) const override
    {
        return inputs == outputs && inputs >= 3 && inputs <= kMaxChannels + 2;
    }
    // The .smp file, when record to file is on.
    QStringList DataFiles() const override;

    int ChannelCount() const { return m_channels; }
    // n (held into 1..kMaxChannels) channels: n + 2 inputs and outputs.
    void SetChannelCount(int n);
    int PeriodMs() const { return m_periodMs; }
    void SetPeriodMs(int ms) { m_periodMs = ms; }
    bool LoopPlayback() const { return m_loop; }
    void SetLoopPlayback(bool on) { m_loop = on; }
    bool RecordToFile() const { return m_toFile; }
    void SetRecordToFile(bool on) { m_toFile = on; }
    // The stored name of the .smp file (default ExeFolder "DATA\SAMPLE.SMP").
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name; }
    // The temporary sample file's path; empty until it is first made.
    QString SampleFilePath() const;

    // Output indices.
    int ChannelOutput(int channel) const { return m_channels - channel; }  // channel 1..n
    int PlayOutput() const { return m_channels; }
    int RecordOutput() const { return m_channels + 1; }

protected:
    // The layout follows the channel count read after the pin counts.
    void ImposePinCounts() override {}

private:
    void applyLayout(bool keepFlags);
    void setModeOutputs(bool pr);
    void passThrough();
    void sample();
    void startRecording();
    void startPlayback();
    // Closes the sample file; a recording with record to file on is copied.
    void endRecording();
    // The temporary file, made on first use; false (reported) when it
    // cannot be made.
    bool ensureSampleFile();
    bool copyToSmpFile();
    bool copyFromSmpFile();
    void report(const QString& text);

    // Buffered access to the sample file.
    bool openSampleFile(bool forWriting);
    void closeSampleFile();
    // Appends a value to the buffer; the caller makes room for the record.
    void writeSingle(float value);
    bool readSingle(float& value);
    // Appends the buffered records to the file, whole or none; records that
    // cannot be written are lost (counted, the first loss of a recording
    // reported), and the next flush tries again.
    bool flushBuffer();
    void reportLostRecords(int failure, qint64 lost);
    int recordSize() const { return m_channels * int(sizeof(float)); }
    // Where a finished recording is copied with record to file on.
    QString smpTarget() const;

    int m_channels = 4;
    int m_periodMs = 1000;
    bool m_loop = true;
    bool m_toFile = false;
    QString m_fileName;

    std::unique_ptr<QTemporaryFile> m_sampleFile;
    std::unique_ptr<QFile> m_io;
    static constexpr int kBufferSize = 64 * 1024;
    std::unique_ptr<std::array<char, kBufferSize>> m_buffer;
    int m_bufferUsed = 0;  // writing: bytes waiting; reading: bytes held
    int m_bufferPos = 0;   // reading: next byte
    // Records of the current recording that could not be written.
    qint64 m_lostRecords = 0;

    bool m_lastRun = false;
    bool m_active = false;
    bool m_recording = false;
    bool m_sampleNow = false;
    std::int64_t m_timeBase = 0;
    bool m_reported = false;
};
