/*
 * Plays one sound or video file inside a panel element, driving Qt's player and answering hotkeys.
 * ReopenMedia closes the old medium and starts loading; until the player reports a status that
 * ends the loading, SeekPercent and PlayMedium only leave notes in m_pendingSeek and
 * m_pendingPlay, which mediaStatusChanged carries out. Where there is no audio output, play starts
 * a timer and an elapsed clock, and while that timer is active Position is reckoned from the clock
 * instead of the player. Code that moves or halts the medium therefore has to deal with the silent
 * clock first.
 */
#include "frontpanel/elements/media/FP_MediPlayer.h"

#include "core/ForeignFloat.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PostedMessage.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEvent>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>
#include <utility>

TMediPlayer::TMediPlayer(QWidget* parent) : TPanelElement(parent)
{
    resize(128, 96);
    SetHint(QStringLiteral("Media"));
    setFocusPolicy(Qt::NoFocus);
    BackgroundFollowsPanel = true;
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    // An action number is an index into these texts, so they stand in the order of ActionRun,
    // ActionStop and ActionReset, with entry 0 for no action.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= RUN"), QStringLiteral("= STP"), QStringLiteral("= RST")};

    m_player = new QMediaPlayer(this);
    // Qt's audio output fails without any audio device; the medium then
    // plays silently, on the wall clock.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    m_silentTick = new QTimer(this);
    m_silentTick->setInterval(40);
    connect(m_silentTick, &QTimer::timeout, this, &TMediPlayer::silentTick);
    m_video = new QVideoWidget(this);
    m_video->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_video->hide();
    m_player->setVideoOutput(m_video);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &TMediPlayer::mediaStatusChanged);
    connect(m_player, &QMediaPlayer::hasVideoChanged, this, [this](bool video) { m_video->setVisible(video); });
    // After an error nothing that waited may start later, and the silent clock must not go on
    // counting.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] {
        m_pendingSeek = nullptr;
        m_pendingPlay = false;
        stopSilentClock();
    });
    layoutVideo();
}

// The player goes first, while the video widget and this object's members still exist. Left to the
// base destructor, which deletes child objects, it would outlive the members its signal handlers
// use.
TMediPlayer::~TMediPlayer()
{
    m_player->setVideoOutput(nullptr);
    delete m_player;
}

void TMediPlayer::SetMediaFile(const QString& file)
{
    m_file = file;
    ReopenMedia();
}

void TMediPlayer::ReopenMedia()
{
    // Done while m_loaded still holds, since the clock's last position is read through Length.
    stopSilentClock();
    m_player->stop();
    // Qt ignores a source equal to the present one, so without the empty source between, the same
    // file would not be loaded again.
    m_player->setSource(QUrl());
    m_loaded = false;
    m_pendingPlay = false;
    m_pendingSeek = nullptr;
    m_opened = !m_file.isEmpty() && QFileInfo(m_file).isFile();
    if (!m_opened)
        return;
    layoutVideo();
    // Set before the source, to be in place whenever the loading ends. A medium of 10000 ms then
    // stands at 5000; a SeekPercent made in the meantime replaces this seek.
    m_pendingSeek = [](qint64 length) { return length / 2; };
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(m_file).absoluteFilePath()));
}

// A status other than no medium or loading ends the wait, an unplayable file's too; with a length
// of 0 the seek is dropped. Later status changes of the same medium return at once through
// m_loaded.
void TMediPlayer::mediaStatusChanged()
{
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (m_loaded || !m_opened || status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia)
        return;
    // Has to come before the seek, because Length gives 0 until it is set.
    m_loaded = true;
    if (m_pendingSeek && Length() > 0)
        m_player->setPosition(std::clamp<qint64>(m_pendingSeek(Length()), 0, Length()));
    m_pendingSeek = nullptr;
    if (std::exchange(m_pendingPlay, false))
        play();
    emit mediumLoaded();
}

qint64 TMediPlayer::Length() const
{
    return m_loaded ? std::max<qint64>(m_player->duration(), 0) : 0;
}

void TMediPlayer::BeginRun()
{
    m_silenceReported = false;
}

void TMediPlayer::PlayMedium()
{
    if (!m_opened)
        return;
    // Without an audio device the medium plays without sound: said once a
    // run, as a missing device is.
    if (!m_audio && !m_silenceReported) {
        m_silenceReported = true;
        showMessageLater(Lang3("Es ist kein Audiogerät vorhanden: \"%1\" wird ohne Ton wiedergegeben.",
                          "There is no audio device: \"%1\" plays without sound.",
                          "Aucun périphérique audio : \"%1\" est lu sans son.")
                        .arg(QFileInfo(m_file).fileName()),
                    Msg::Icon::Error, HintText());
    }
    // Called from a step too: the flags the media library leaves do not
    // count as the circuit's faults.
    if (!m_loaded)
        m_pendingPlay = true;
    else
        foreignFloat([this] { play(); });
}

void TMediPlayer::play()
{
    // A second call during silent play leaves the clock alone, as the player's own position lags
    // behind it. A medium standing at its end, or one of length 0, does not start silently at all.
    if (!m_audio && !m_silentTick->isActive()) {
        if (m_player->position() >= Length())
            return;
        // Both are set before the timer starts, because Position uses them as soon as it is
        // active. Begun at 5000, the medium stands at 5120 after 120 ms.
        m_silentFrom = m_player->position();
        m_silentClock.start();
        m_silentTick->start();
    }
    m_player->play();
}

void TMediPlayer::silentTick()
{
    const qint64 at = Position();
    if (at < Length()) {
        m_player->setPosition(at);
        return;
    }
    stopSilentClock();
    m_player->pause();
}

void TMediPlayer::stopSilentClock()
{
    if (!m_silentTick->isActive())
        return;
    // Read before the timer stops; afterwards Position would give the player's own, lagging place.
    const qint64 at = Position();
    m_silentTick->stop();
    if (m_loaded)
        m_player->setPosition(at);
}

qint64 TMediPlayer::Position() const
{
    if (m_silentTick->isActive())
        return std::min(m_silentFrom + m_silentClock.elapsed(), Length());
    return m_player->position();
}

void TMediPlayer::StopMedium()
{
    // A play that still waits for loading is called off; a waiting seek stays and is done.
    m_pendingPlay = false;
    // Pausing keeps the position; a stopped player would stand at 0.
    if (m_loaded)
        foreignFloat([this] {
            stopSilentClock();
            m_player->pause();
        });
}

void TMediPlayer::SeekPercent(double percent)
{
    if (!m_opened || std::isnan(percent))
        return;
    // Percent to milliseconds, rounded to the nearest: 25 of a medium of 8000 ms gives 2000, and
    // 150 gives 12000, which the clamp brings back to 8000.
    const auto at = [percent](qint64 length) { return qint64(std::nearbyint(percent * (double(length) / 100))); };
    if (!m_loaded) {
        m_pendingSeek = at;
        return;
    }
    if (Length() > 0) {
        const qint64 to = std::clamp<qint64>(at(Length()), 0, Length());
        // The clock goes on from the new place; otherwise the next tick would set the player back
        // to the old course.
        if (m_silentTick->isActive()) {
            m_silentFrom = to;
            m_silentClock.restart();
        }
        foreignFloat([&] { m_player->setPosition(to); });
    }
}

double TMediPlayer::PositionPercent() const
{
    const qint64 length = Length();
    return length > 0 ? double(Position()) / double(length) * 100 : 0;
}

void TMediPlayer::ResetDisplay()
{
    ReopenMedia();
    setEnabled(false);
}

QStringList TMediPlayer::DataFiles() const
{
    return m_file.isEmpty() ? QStringList() : QStringList{m_file};
}

void TMediPlayer::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case ActionRun:
        PlayMedium();
        break;
    case ActionStop:
        StopMedium();
        break;
    case ActionReset:
        // The player does not reset itself here: the handler set through SetResetHandler is asked,
        // and without one the key does nothing.
        if (m_onReset)
            m_onReset();
        break;
    default:
        break;
    }
}

void TMediPlayer::layoutVideo()
{
    const int e = BevelExtent();
    m_video->setGeometry(e, e, std::max(width() - 2 * e, 0), std::max(height() - 2 * e, 0));
}

void TMediPlayer::changeEvent(QEvent* event)
{
    TPanelElement::changeEvent(event);
    // The design makes its elements take the mouse at run time; the player
    // never does (it has no control of its own), so that the elements
    // beneath it can be used. The design's switch is done first.
    if (event->type() == QEvent::EnabledChange)
        QMetaObject::invokeMethod(
            this, [this] { setAttribute(Qt::WA_TransparentForMouseEvents); }, Qt::QueuedConnection);
}

void TMediPlayer::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    layoutVideo();
}

void TMediPlayer::paintEvent(QPaintEvent*)
{
    // At run time only the video shows: the elements beneath the player's
    // rectangle stay in sight.
    if (!userEdit)
        return;
    QPainter p(this);
    PaintFrame(p);
    // A dotted frame while the panel is designed.
    const int e = BevelExtent();
    p.setPen(QPen(toQColor(userEdit ? clBlack : PanelColour), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(e, e, width() - 2 * e - 1, height() - 2 * e - 1));
}

int TMediPlayer::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = 18087;
    TPropScrollbox& rows = dlg.PropScrollbox;
    // The rows work on these copies, so a cancelled dialog leaves the file, hint, colour and flag
    // as they were.
    QString file = m_file, hint = HintText();
    TColor background = HintergrundFarbe;
    bool runTime = LaufzeitEinstellbar;
    rows.AddCaptionRow(QStringLiteral("Media"));
    rows.AddFileRow(Translate(QStringLiteral("Datei")) + QStringLiteral(" [*.*]"), file, 0, 300,
                    QStringLiteral("Media (*.*)|*.*"), QString());
    rows.AddCaptionRow(Translate(QStringLiteral("Hotkeys")));
    for (int n = 1; n <= int(Hotkeys.size()); ++n)
        rows.AddHotkeyRow(Translate(QStringLiteral("Hotkey")) + QLatin1Char(' ') + QString::number(n),
                          *Hotkeys[size_t(n - 1)], &HotkeyActions);
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    if (!BackgroundFollowsPanel && !GetBisteTransparent())
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), background);
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), hint, 0, 190);
    if (userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), runTime);
    const int result = dlg.ShowModal();
    if (result == mrOk) {
        m_file = file;
        SetHintergrundFarbe(background);
        SetHint(hint);
        LaufzeitEinstellbar = runTime;
    }
    // The name was stored without SetMediaFile, as the medium is opened here for both results.
    ReopenMedia();
    update();
    return result;
}

void TMediPlayer::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeString(m_file);
}

void TMediPlayer::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    SetMediaFile(ResolveDataFile(r.readString()));
}
