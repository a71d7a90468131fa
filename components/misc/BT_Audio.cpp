/*
 * Passes recorded sound to two circuit outputs, one frame a step. PrepareRun() opens the device
 * and queues the buffers; Calculate() lets record() fill the buffer at the front of m_queue, then
 * picks the frame to show by elapsed clock time. Done and Queued pass a buffer round: queued,
 * filled, current, queued again.
 */
#include "components/misc/BT_Audio.h"

#include "components/misc/SystemComponents.h"
#include "core/Clock.h"
#include "core/ForeignFloat.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Stream.h"

#include <QtEndian>

// ---------------------------------------------------------------- device

QStringList TAudioInput::DeviceNames()
{
    return QStringList{Lang3("KEIN", "NONE", "AUCUN")} + AudioCapture().Devices();
}

bool TAudioInput::Open()
{
    // An open recording is kept, so another device needs Close() first. A number outside the list,
    // such as -1, opens nothing and shows no message.
    if (m_recording || DeviceID < 0 || DeviceID >= AudioCapture().Devices().size())
        return IsOpen();
    QString error;
    m_recording = AudioCapture().Open(DeviceID, error);
    if (!m_recording)
        showError(error, QStringLiteral("Audio Device"));
    return IsOpen();
}

void TAudioInput::Close()
{
    m_recording.reset();
}

QByteArray TAudioInput::Take()
{
    return m_recording ? m_recording->Take() : QByteArray();
}

// ---------------------------------------------------------------- component

TBTAudioTrigger::TBTAudioTrigger()
    : MiscComponent(misc::Texts{"Audioeingang", "Audio input", "Entrée Audio"}, "")
{
    SetPins({}, {QStringLiteral("R"), QStringLiteral("L")});
    SetTypePrefix(QStringLiteral("AUD"));
    HasDialog = true;
    HelpContext = 18566;
}

void TBTAudioTrigger::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawLoudspeaker(*this, painter);
}

// Resets the counters but not the samples, so a current buffer that is queued again gives its old
// frames until new ones overwrite them.
void TBTAudioTrigger::queue(int index)
{
    Buffer& b = m_buffers[size_t(index)];
    b.Filled = 0;
    b.Done = false;
    b.Queued = true;
    m_queue.push_back(index);
}

void TBTAudioTrigger::PrepareRun(TRunContext&)
{
    // The current buffer stays what it was in the run before.
    m_bufferStart = Clock::instance().performanceCounter();
    // Open() does nothing while a recording is held, so without this a changed Entry would have no
    // effect.
    m_input.Close();
    m_input.DeviceID = Entry - 1;
    m_input.Open();
    m_queue.clear();
    m_partial.clear();
    for (int i = 0; i < kBuffers; ++i)
        queue(i);
    m_left = m_right = 0;
}

void TBTAudioTrigger::SimStop()
{
    m_input.Close();
}

// The bytes may end inside a frame: of 10 bytes, two frames are stored and 2 bytes wait in
// m_partial for the next call.
void TBTAudioTrigger::record(const QByteArray& bytes)
{
    m_partial += bytes;
    const char* data = m_partial.constData();
    qsizetype at = 0;
    while (m_partial.size() - at >= kAudioFrameBytes) {
        if (m_queue.empty()) {
            // No buffer to record into: recording pauses.
            at = m_partial.size() - m_partial.size() % kAudioFrameBytes;
            break;
        }
        Buffer& b = m_buffers[size_t(m_queue.front())];
        // Bounded by the frames at hand and by the room left in this buffer; the outer loop
        // carries the rest into the next one.
        const qsizetype frames = std::min<qsizetype>((m_partial.size() - at) / kAudioFrameBytes, kFrames - b.Filled);
        for (qsizetype i = 0; i < frames; ++i, at += kAudioFrameBytes) {
            b.Samples[size_t(2 * b.Filled)] = qFromLittleEndian<qint16>(data + at);
            b.Samples[size_t(2 * b.Filled + 1)] = qFromLittleEndian<qint16>(data + at + 2);
            ++b.Filled;
        }
        if (b.Filled == kFrames) {
            b.Done = true;
            b.Queued = false;
            m_queue.pop_front();
        }
    }
    m_partial.remove(0, at);
}

std::int64_t TBTAudioTrigger::frameNow(std::int64_t now) const
{
    const std::int64_t frequency = Clock::instance().performanceFrequency();
    if (frequency <= 0 || now <= m_bufferStart)
        return 0;
    // At 10,000,000 ticks a second, 1,000,000 elapsed ticks are 0.1 s and give frame 4410.
    return std::int64_t(double(now - m_bufferStart) / double(frequency) * kAudioRate);
}

void TBTAudioTrigger::Calculate()
{
    // The audio library's floating-point flags are not the circuit's.
    if (m_input.IsOpen())
        record(foreignFloat([this] { return m_input.Take(); }));
    for (int i = 0; i < kBuffers; ++i)
        if (!m_buffers[size_t(i)].Done && !m_buffers[size_t(i)].Queued)
            queue(i);

    const std::int64_t now = Clock::instance().performanceCounter();
    std::int64_t f = frameNow(now);
    if (f >= kFrames) {
        // The current buffer goes back to be recorded again.
        m_buffers[size_t(m_current)].Done = false;
        for (int i = 0; i < kBuffers; ++i) {
            if (m_buffers[size_t(i)].Done) {
                m_current = i;
                m_bufferStart = now;
                f = frameNow(now);
                break;
            }
        }
    }
    // Still false when no recorded buffer was found, which also keeps the index inside Samples.
    if (f < kFrames) {
        const Buffer& b = m_buffers[size_t(m_current)];
        m_left = b.Samples[size_t(2 * f)];
        m_right = b.Samples[size_t(2 * f + 1)];
    }
    // 32767 gives 100; the lowest sample, -32768, gives slightly less than -100.
    SetOutputValue(0, Extended(m_right) / 32767 * 100);
    SetOutputValue(1, Extended(m_left) / 32767 * 100);
}

void TBTAudioTrigger::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeInteger(Entry);
}

void TBTAudioTrigger::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    Entry = reader.readInteger();
}
