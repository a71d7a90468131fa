#pragma once
// The Y(t) recorder component: it samples up to four inputs "E1" .. "E4"
// at its element's sample period, paced by a precise timer of its own in
// the GUI thread (not by the simulation steps), starts and stops recordings
// on falling edges of "|REC" and "|STP" or on the element's commands, plays
// a recording back to "O1" .. "O4" when playback is allowed (falling edge
// of "|PLY"), saves each finished recording into the program's Data folder
// (or the user's copy of it, DataWritePlace) when its element names a file
// prefix, and loads the element's import file
// when a run starts.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"
#include "recorders/components/RecorderRun.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// What the Y(t) recorder component asks of its element.
class IYtRecorderElement {
public:
    virtual ~IYtRecorderElement() = default;
    // The element's requests: its sample period changed; record, play and
    // stop (buttons, menu, hotkeys, a full channel, a new time base during
    // a run). Empty functions unbind them.
    virtual void SetRecorderEvents(std::function<void()> rateChanged, std::function<void()> record,
                                   std::function<void()> play, std::function<void()> stop) = 0;
    virtual double SamplePeriod() const = 0;
    // Stores the period without telling anybody.
    virtual void SetSamplePeriodQuietly(double period) = 0;
    // The selected time base becomes the sample period (rate-changed fires;
    // the samples are cleared unless a playback runs).
    virtual void ApplyTimebase() = 0;
    // All samples and comments go; the view ends at t = 0.
    virtual void ClearRecording() = 0;
    // Appends a sample; a channel that reaches the limit asks to stop.
    virtual void AddSample(int channel, double t, double y) = 0;
    virtual std::size_t SampleCount(int channel) const = 0;
    virtual double SampleTime(int channel, std::size_t i) const = 0;
    virtual double SampleValue(int channel, std::size_t i) const = 0;
    // Sample indices at the view's left and right ends.
    virtual long long FirstVisibleSample() const = 0;
    virtual long long LastVisibleSample() const = 0;
    // The view follows the newest sample, n samples after the last update.
    virtual void FollowRecording(int n) = 0;
    // Locks the chart while running; false also ends the playback flag.
    virtual void SetRunning(bool running) = 0;
    virtual void SetPlayback(bool playback) = 0;
    virtual void SetStatus(const QString& text, TColor colour) = 0;
    // The playback cursor at time t.
    virtual void PlaceCursor(double t) = 0;
    // The play button and menu item shown or hidden.
    virtual void ShowPlayControls(bool visible) = 0;
    // The chart's start time (clock-time axis).
    virtual void SetStartTime(const QDateTime& start) = 0;
    virtual QString FilePrefix() const = 0;
    virtual bool OverwriteFile() const = 0;
    virtual QString ImportFile() const = 0;
    virtual bool ImportLoaded() const = 0;
    virtual void SetImportLoaded(bool loaded) = 0;
    // The recording as a recorder file's bytes, and a file read into the
    // element (false with a message in the user's language).
    virtual QByteArray RecordingBytes() = 0;
    virtual bool LoadRecording(const QString& fileName, QString* error) = 0;
};

class TBTGraf final : public TRecorderRun<TElementBound<IYtRecorderElement, TBTFront>> {
    QX_CLASS(TBTGraf)

public:
    TBTGraf();
    ~TBTGraf() override;

    QString GetTypeName() const override;
    void Paint(QPainter& painter) override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The plain inputs and no outputs, or with playback one input more and
    // the playback outputs.
    bool AllowsPinCounts(int inputs, int outputs) const override;
    int EditProperties() override;
    void Calculate() override;
    // Ends a recording or playback; unless an import file was loaded, the
    // samples go and the sample period is the stored one again. A run
    // resumed after a change of settings (TIOBauteil::SimResuming) with the
    // same period keeps the samples and goes on recording or playing.
    void SimStart() override;
    void NameInputs() override;
    void NameOutputs() override;
    void PrepareRun(TRunContext& run) override;
    void SetUpElement(TFP_Element& element) override;

    bool AllowPlayback() const { return m_allowPlayback; }
    // With playback: 7 inputs (adds "|PLY") and 6 outputs; without: 6 and 0.
    void SetAllowPlayback(bool allow);

    void StartRecording();
    void StartPlayback();
    void StopRecording();
    // One tick of the sample timer: a sample of every connected input (and
    // the samples a late tick missed, so that the time axis keeps to the
    // clock), or one record played back.
    void TimerTick();
    // The element's period changed: samples per display update follow it.
    void SampleRateChanged();

    bool Active() const { return m_active; }
    bool Playback() const { return m_playback; }
    int SampleCounter() const { return m_sampleCounter; }
    int SamplesPerRefresh() const { return m_samplesPerRefresh; }
    const QTimer& SampleTimer() const { return *m_timer; }

    // The name an automatic save gives: the prefix alone, or with the date
    // and time of `now`; ":" becomes "." and the characters a file name
    // cannot hold become "_", so the file stays in the Data folder.
    static QString AutoSaveName(const QString& prefix, bool overwrite, const QDateTime& now);

protected:
    // Ends a recording (saving it) or a playback.
    void EndRun() override;

private:
    IYtRecorderElement* element() const { return m_element; }
    void saveRecording(IYtRecorderElement& e);

    bool m_allowPlayback = false;
    int m_sampleCounter = 0;
    // The performance counter when the recording started.
    std::int64_t m_startCount = 0;
    double m_periodCopy = 0.1;
    // The period the samples shown were taken with.
    double m_runPeriod = 0.1;
    int m_longTickCount = 0;
    int m_refreshCounter = 0;
    int m_samplesPerRefresh = 1;
    bool m_active = false;
    bool m_playback = false;
    bool m_lastRec = false;
    bool m_lastStp = false;
    bool m_lastPly = false;
    bool m_connected[4] = {};
    long long m_playPosition = 0;
    bool m_inTick = false;
    bool m_stopPending = false;
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
