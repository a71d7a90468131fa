/*
 * Records up to four inputs over time, plays recordings back to outputs and saves finished ones.
 * Calculate only watches the control inputs for falling edges; samples are taken or played in
 * TimerTick, which a timer drives independently of it. StartRecording and StartPlayback prepare
 * the element, start the timer and mark the component active; StopRecording ends either one. The
 * element can call back into these methods even during a tick, so a stop asked for there is held
 * until the tick is done.
 */
#include "recorders/components/BT_Graf.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/ComponentServices.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/RecordingPlace.h"
#include "core/Messages.h"
#include "core/PostedMessage.h"
#include "core/Stream.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChannels = 4;
constexpr int kPlainInputs = 6;
// Inputs 0 and 1 are the record and stop controls and 2 .. 5 the channels (channel k is input k +
// 2), so the play control follows as 6.
constexpr int kPlayInput = 6;
constexpr int kPlayOutputs = 6;
// Periods above a minute are counted out in ticks of a minute.
constexpr double kLongPeriod = 60.0;
constexpr int kLongInterval = 60000;

// An event that calls the component only while it lives.
std::function<void()> guarded(const std::shared_ptr<int>& alive, std::function<void()> call)
{
    // The weak token does not keep the component alive: once m_alive is gone, an event the element
    // still holds does nothing instead of calling a destroyed object.
    return [token = std::weak_ptr<int>(alive), call = std::move(call)] {
        if (!token.expired())
            call();
    };
}

// Output of channel k (O1 is output 5, O4 output 2).
int outputOfChannel(int k)
{
    return 5 - k;
}

} // namespace

TBTGraf::TBTGraf() : m_timer(std::make_unique<QTimer>())
{
    SetFPElementClass(QStringLiteral("TFPGraf"));
    SetTypePrefix(QStringLiteral("YT"));
    HelpContext = 18065;
    HasDialog = true;
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { TimerTick(); });
    SetInputCount(kPlainInputs);
    SetOutputCount(0);
}

TBTGraf::~TBTGraf()
{
    m_alive.reset();
    m_timer->stop();
}

QString TBTGraf::GetTypeName() const
{
    return Lang3("Y(t)-Schreiber", "Y(t)-plotter", "Plotteur Y(t)");
}

void TBTGraf::SetAllowPlayback(bool allow)
{
    m_allowPlayback = allow;
    SetOutputCount(allow ? kPlayOutputs : 0);
    SetInputCount(allow ? kPlainInputs + 1 : kPlainInputs);
}

void TBTGraf::NameInputs()
{
    static const char* const names[] = {"|REC", "|STP", "E1", "E2", "E3", "E4", "|PLY"};
    for (int i = 0; i < InputCount() && i < 7; ++i)
        Input(i).SetName(QString::fromLatin1(names[i]));
}

void TBTGraf::NameOutputs()
{
    static const char* const names[] = {"REC", "PLY", "O4", "O3", "O2", "O1"};
    for (int i = 0; i < OutputCount() && i < 6; ++i)
        Output(i).SetName(QString::fromLatin1(names[i]));
}

void TBTGraf::WriteToStream(StreamWriter& writer)
{
    TBTFront::WriteToStream(writer);
    writer.writeBoolean(m_allowPlayback);
}

bool TBTGraf::AllowsPinCounts(int inputs, int outputs) const
{
    return (inputs == kPlainInputs && outputs == 0) || (inputs == kPlainInputs + 1 && outputs == kPlayOutputs);
}

void TBTGraf::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    if (fileVersion >= 40)
        m_allowPlayback = reader.readBoolean();
    // The pins follow the setting, whatever a damaged file gave.
    if (InputCount() != (m_allowPlayback ? kPlainInputs + 1 : kPlainInputs) ||
        OutputCount() != (m_allowPlayback ? kPlayOutputs : 0))
        SetAllowPlayback(m_allowPlayback);
    NameInputs();
    NameOutputs();
}

void TBTGraf::SetUpElement(TFP_Element& fp)
{
    if (auto* e = dynamic_cast<IYtRecorderElement*>(&fp))
        e->SetRecorderEvents(guarded(m_alive, [this] { SampleRateChanged(); }),
                             guarded(m_alive, [this] { StartRecording(); }),
                             guarded(m_alive, [this] { StartPlayback(); }),
                             guarded(m_alive, [this] { StopRecording(); }));
}

void TBTGraf::PrepareRun(TRunContext&)
{
    IYtRecorderElement* e = element();
    if (!e)
        return;
    // Reset before the file is tried, because SimStart clears the old samples unless this flag is
    // set; a missing or damaged file leaves it false.
    e->SetImportLoaded(false);
    const QString import = e->ImportFile();
    if (!import.isEmpty()) {
        const QString path = ResolveDataFile(import);
        // A missing import file is skipped; a damaged one is reported.
        if (QFileInfo::exists(path)) {
            QString error;
            if (e->LoadRecording(path, &error))
                e->SetImportLoaded(true);
            else
                showError(error);
        }
    }
    e->ShowPlayControls(m_allowPlayback);
}

void TBTGraf::SimStart()
{
    // A run resumed after a change of settings keeps the samples taken and
    // a recording or playback goes on, unless the time base changed, which
    // the samples taken cannot share.
    if (SimResuming() && m_periodCopy == m_runPeriod) {
        // Only the wiring is read again, as connections may differ after the change; counters,
        // last levels and start time stay.
        for (int k = 0; k < kChannels; ++k)
            m_connected[k] = Input(k + 2).Source != nullptr;
        return;
    }
    // Comes before the clearing, since stopping may save the samples the element still holds.
    StopRecording();
    if (IYtRecorderElement* e = element()) {
        if (!e->ImportLoaded()) {
            e->SetSamplePeriodQuietly(m_periodCopy);
            e->ClearRecording();
        }
    }
    m_runPeriod = m_periodCopy;
    m_sampleCounter = 0;
    m_longTickCount = 0;
    m_refreshCounter = 0;
    for (int k = 0; k < kChannels; ++k)
        m_connected[k] = Input(k + 2).Source != nullptr;
    m_lastRec = m_lastStp = m_lastPly = false;
}

void TBTGraf::EndRun()
{
    StopRecording();
    m_lastRec = m_lastStp = m_lastPly = false;
}

void TBTGraf::Calculate()
{
    // The outputs show the state before this call's edges, so a start or stop made below appears
    // on them one call later.
    if (m_allowPlayback && OutputCount() >= 2) {
        SetOutputBool(1, m_playback);
        SetOutputBool(0, m_active && !m_playback);
    }
    const bool rec = GetInputBool(0);
    const bool stp = GetInputBool(1);
    // Stop is tested before record and play, so falling edges of |STP and |REC in one call end
    // what runs and start a new recording. The last levels are false at first, so an input that is
    // low from the start gives no edge.
    if (m_active && !stp && m_lastStp)
        StopRecording();
    if (!m_active && !rec && m_lastRec)
        StartRecording();
    if (m_allowPlayback && InputCount() > kPlayInput) {
        const bool ply = GetInputBool(kPlayInput);
        if (!m_active && !ply && m_lastPly)
            StartPlayback();
        m_lastPly = ply;
    }
    m_lastStp = stp;
    m_lastRec = rec;
}

void TBTGraf::SampleRateChanged()
{
    if (IYtRecorderElement* e = element())
        m_periodCopy = e->SamplePeriod();
    // The number of samples in 0.1 s: a period of 0.01 s gives 10 per display update, while 1 s
    // rounds to 0 and is held at 1. A result above 255 also becomes 1.
    const double perRefresh = m_periodCopy > 0 ? std::nearbyint(0.1 / m_periodCopy) : 1;
    m_samplesPerRefresh = perRefresh >= 1 && perRefresh <= 255 ? int(perRefresh) : 1;
    // One short of the threshold, so the next sample updates the display at once.
    m_refreshCounter = m_samplesPerRefresh - 1;
}

namespace {

// The timer's interval for a period: a minute above a minute.
int timerInterval(double period)
{
    if (period > kLongPeriod)
        return kLongInterval;
    // In milliseconds and at least 1: 0.025 s gives 25, while 0.0004 s would round to 0, and a
    // QTimer with interval 0 fires on every pass of the event loop.
    return std::max(1, int(std::nearbyint(period * 1000)));
}

} // namespace

void TBTGraf::StartRecording()
{
    IYtRecorderElement* e = element();
    if (!e)
        return;
    if (m_active)
        StopRecording();
    // Runs ahead of ApplyTimebase, whose rate-changed event sets m_refreshCounter for an immediate
    // first update; the reset in SimStart would undo that.
    SimStart();
    e->SetStatus(QStringLiteral("REC"), TColor(0x0000FF));
    e->ApplyTimebase();
    m_timer->setInterval(timerInterval(e->SamplePeriod()));
    m_longTickCount = 0;
    // The zero point of the sample times, taken right before the timer starts; TimerTick measures
    // the elapsed time from here.
    m_startCount = Clock::instance().performanceCounter();
    m_timer->start();
    m_active = true;
    m_playback = false;
    m_playPosition = e->FirstVisibleSample();
    e->SetRunning(true);
    e->SetStartTime(Clock::instance().now());
}

void TBTGraf::StartPlayback()
{
    IYtRecorderElement* e = element();
    if (!e || !m_allowPlayback || m_playback)
        return;
    // Has to happen while m_playback is still false, because StopRecording decides by that flag
    // whether to save.
    if (m_active)
        StopRecording();
    m_playback = true;
    // The element must know of the playback before ApplyTimebase, which otherwise clears the
    // samples about to be played.
    e->SetPlayback(true);
    e->SetStatus(QStringLiteral("PLAY"), TColor(0x008000));
    e->ApplyTimebase();
    m_timer->setInterval(timerInterval(e->SamplePeriod()));
    m_longTickCount = 0;
    m_timer->start();
    m_active = true;
    m_playPosition = e->FirstVisibleSample();
    e->SetRunning(true);
}

void TBTGraf::StopRecording()
{
    if (!m_active)
        return;
    // A channel that fills up during a tick stops the recording once every
    // channel has its sample of that tick.
    if (m_inTick) {
        m_stopPending = true;
        return;
    }
    IYtRecorderElement* e = element();
    const bool wasPlayback = m_playback;
    // Idle before anything can fail, so a failed save is reported once and
    // the next start and stop work again.
    m_active = false;
    m_playback = false;
    m_timer->stop();
    if (!e)
        return;
    m_playPosition = e->FirstVisibleSample();
    e->SetStatus(QStringLiteral("STOP"), clBlack);
    e->SetRunning(false);
    if (!wasPlayback && !e->FilePrefix().isEmpty())
        saveRecording(*e);
}

QString TBTGraf::AutoSaveName(const QString& prefix, bool overwrite, const QDateTime& now)
{
    QString name = prefix;
    // Done before the general replacement, so that ":" turns into "." and not "_": "Lab:2" with
    // overwrite gives "Lab.2.GRF", a name that later recordings with this prefix use again.
    name.replace(QLatin1Char(':'), QLatin1Char('.'));
    name = ReplaceInvalidChars(name);
    if (!overwrite)
        name += QLatin1Char(' ') + ReplaceInvalidChars(DesktopDateText(now.date())) +
                QLatin1Char(' ') + ReplaceInvalidChars(now.toString(QStringLiteral("hh:mm:ss")));
    return name + QStringLiteral(".GRF");
}

void TBTGraf::saveRecording(IYtRecorderElement& e)
{
    const QString path = DataWritePlace(AutoSaveName(e.FilePrefix(), e.OverwriteFile(), Clock::instance().now()));
    QString reason;
    if (FileSystem().WriteFile(path, e.RecordingBytes(), &reason))
        TellRecordingPlace(path);
    else
        showMessageLater(Lang3("Die Aufnahme kann nicht in \"%1\" gespeichert werden:\n%2.",
                               "Cannot save the recording to \"%1\":\n%2.",
                               "Impossible d´enregistrer l´enregistrement dans \"%1\" :\n%2.")
                             .arg(QDir::toNativeSeparators(path), DataWriteFailure(path, reason)),
                         Msg::Icon::Error);
}

void TBTGraf::TimerTick()
{
    if (!m_active)
        return;
    IYtRecorderElement* e = element();
    if (!e)
        return;
    // Periods above a minute let ticks pass until enough minutes have gone by: for 120 s the first
    // tick (60 < 120) only counts, and the second (120 < 120 is false) goes on.
    if (m_periodCopy > kLongPeriod && (m_longTickCount + 1) * kLongPeriod < m_periodCopy) {
        ++m_longTickCount;
        return;
    }
    if (m_playback) {
        if (m_playPosition < 0)
            m_playPosition = 0;
        bool any = false;
        for (int k = 0; k < kChannels; ++k) {
            // A channel with fewer samples is passed over and its output is not set again;
            // playback ends when no channel has a record left or the view's right end is passed.
            if (m_playPosition >= static_cast<long long>(e->SampleCount(k)))
                continue;
            any = true;
            const std::size_t i = std::size_t(m_playPosition);
            if (OutputCount() > outputOfChannel(k))
                SetOutputValue(outputOfChannel(k), e->SampleValue(k, i));
            if (k == 0)
                e->PlaceCursor(e->SampleTime(0, i));
            m_longTickCount = 0;
        }
        const bool beyond = !any || e->LastVisibleSample() < m_playPosition;
        ++m_playPosition;
        ++m_sampleCounter;
        if (beyond)
            StopRecording();
        return;
    }
    // Sample i is stamped i periods after the start, so the tick takes every
    // sample the time since the start holds: a tick that comes late (the
    // system's timer does not keep a millisecond) takes the ones it missed,
    // with the inputs as they are now; at least one. Minute ticks count
    // themselves (above).
    long long samples = 1;
    const double period = e->SamplePeriod();
    if (m_periodCopy <= kLongPeriod && period > 0) {
        const Clock& clock = Clock::instance();
        const double elapsed =
            double(clock.performanceCounter() - m_startCount) / double(std::max<std::int64_t>(1, clock.performanceFrequency()));
        // At 0.42 s with a period of 0.1 s and 1 sample taken, llround(4.2) - 1 = 3 samples are
        // due, stamped 0.1, 0.2 and 0.3.
        samples = std::max(1LL, std::llround(elapsed / period) - m_sampleCounter);
    }
    // While this is set, StopRecording only notes the request in m_stopPending; AddSample can lead
    // there when a channel is full.
    m_inTick = true;
    m_stopPending = false;
    for (long long n = 0; n < samples && !m_stopPending; ++n) {
        bool took = false;
        // Multiplied out rather than summed up, so rounding errors do not build up over a long
        // recording.
        const double t = m_sampleCounter * period;
        for (int k = 0; k < kChannels; ++k) {
            if (!m_connected[k])
                continue;
            const double v = double(GetInputValue(k + 2));
            if (m_allowPlayback && OutputCount() > outputOfChannel(k))
                SetOutputValue(outputOfChannel(k), v);
            e->AddSample(k, t, v);
            took = true;
            m_longTickCount = 0;
        }
        ++m_sampleCounter;
        if (++m_refreshCounter >= m_samplesPerRefresh) {
            if (took)
                e->FollowRecording(m_samplesPerRefresh);
            m_refreshCounter = 0;
        }
    }
    // Has to be cleared before StopRecording is called, which would otherwise defer itself again
    // and leave the recording running.
    m_inTick = false;
    if (m_stopPending) {
        m_stopPending = false;
        StopRecording();
    }
}

void TBTGraf::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    // The offsets below are taken from the centre of the body, with y growing downwards; save and
    // restore keep the font and pens from reaching later drawing.
    const int cx = b.Left + (b.Right - b.Left) / 2;
    const int cy = b.Top + (b.Bottom - b.Top) / 2;
    painter.save();
    painter.setFont(BoardFont(50, TFont::Bold | TFont::Italic));
    painter.setPen(toQColor(clGray));
    DrawTextAt(painter, cx - 46, cy - 100, QStringLiteral("Y( t )"));
    const TColor axis = BlackWhite ? clBlack : (GetSelected() ? clRed : SymbolColor);
    painter.setPen(BoardPen(axis, 3));
    painter.drawPolyline(QPolygon({{cx - 20, cy - 30}, {cx - 26, cy - 36}, {cx - 32, cy - 30}}));
    painter.drawLine(cx - 26, cy + 34, cx - 26, cy - 36);
    painter.drawLine(cx - 30, cy + 30, cx + 39, cy + 30);
    painter.drawPolyline(QPolygon({{cx + 33, cy + 36}, {cx + 39, cy + 30}, {cx + 33, cy + 24}}));
    painter.setPen(BoardPen(BlackWhite ? clBlack : clRed, 3));
    painter.drawPolyline(QPolygon({{cx - 26, cy + 30}, {cx - 6, cy - 10}, {cx + 29, cy - 10}}));
    painter.setPen(BoardPen(BlackWhite ? clBlack : clBlue, 3));
    painter.drawLine(cx - 26, cy + 18, cx + 29, cy + 18);
    painter.restore();
}
