#pragma once
// The media player: opens one media file, sound or video, through Qt
// Multimedia and shows a video inside its frame. The medium loads in the
// background: its position and length count only once it has reported
// itself loaded, and a seek or a play asked for before that is done then.
// An opened medium stands at its middle, so a video shows a frame from
// there. Hotkeys play, stop, and ask the component to reset.
// Without an audio device Qt's player keeps no clock (its position creeps
// on by a millisecond a second): the medium then plays silently on the
// wall clock, which moves the player to where it stands every tick.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_MediaPlayer.h"

#include <QElapsedTimer>

#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoWidget;

class TMediPlayer : public TPanelElement, public IMediaPlayerElement {
    Q_OBJECT
    QX_CLASS(TMediPlayer)

public:
    // The hotkey actions after " ---".
    enum : int { ActionRun = 1, ActionStop = 2, ActionReset = 3 };
    static constexpr int kHotkeys = 10;

    explicit TMediPlayer(QWidget* parent = nullptr);
    ~TMediPlayer() override;

    // IMediaPlayerElement
    void BeginRun() override;
    void PlayMedium() override;
    void StopMedium() override;
    void SeekPercent(double percent) override;
    double PositionPercent() const override;
    QString MediaFile() const override { return m_file; }
    void SetResetHandler(std::function<void()> handler) override { m_onReset = std::move(handler); }

    // Stores the name and opens the medium anew.
    void SetMediaFile(const QString& file);
    // Closes the medium and opens the file again, standing at its middle.
    // A missing file opens nothing; a file Qt cannot play is reported by
    // the player and leaves a medium of length 0.
    void ReopenMedia();
    // The medium has reported itself loaded; its length in milliseconds
    // (0 before that, without a medium or after an error).
    bool MediumLoaded() const { return m_loaded; }
    qint64 Length() const;
    QMediaPlayer& Player() const { return *m_player; }
    // Where the medium stands, in milliseconds.
    qint64 Position() const;
    QVideoWidget& Video() const { return *m_video; }

    // Reopens the medium and takes no more mouse input.
    void ResetDisplay() override;
    QStringList DataFiles() const override;
    // The generic dialog: the file, the hotkeys, the background, the hint
    // and the run-time flag. The medium is opened anew in either case.
    int EditProperties() override;
    // After the base fields: the file name. Reading resolves it as a data
    // file and opens the medium.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

signals:
    // The medium reported itself loaded (pending seeks and plays are done).
    void mediumLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void layoutVideo();
    void mediaStatusChanged();
    // Plays the loaded medium from where it stands.
    void play();
    // The wall clock's tick while the medium plays silently: the player to
    // where it stands, paused at the end.
    void silentTick();
    void stopSilentClock();

    QMediaPlayer* m_player;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_video;
    QString m_file;
    std::function<void()> m_onReset;
    // The missing audio device was reported in this run.
    bool m_silenceReported = false;
    // What waits for the medium to load: where to stand (from the length)
    // and whether to play.
    std::function<qint64(qint64)> m_pendingSeek;
    bool m_pendingPlay = false;
    // The silent play: where it began and since when, and its tick (active
    // while it plays).
    qint64 m_silentFrom = 0;
    QElapsedTimer m_silentClock;
    QTimer* m_silentTick;
    bool m_opened = false;
    bool m_loaded = false;
};
