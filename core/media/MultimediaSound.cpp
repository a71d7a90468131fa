/*
 * Plays one wave file at a time through a sink that pulls its data from memory. PlayFile stops the
 * previous sound, gets the decoded samples, from the kept copy if the file is unchanged, and has
 * them converted to a format the device accepts. The sink reads from the buffer and the buffer
 * from the byte array, so all three are members that outlive the call and are released in that
 * order.
 */
#include "core/media/MultimediaSound.h"

#include "core/Globals.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>

namespace {

// The samples in the sink's sample format (float or 16-bit).
QByteArray samplesFor(const WaveSound& sound, QAudioFormat::SampleFormat format)
{
    // NaN would pass through std::clamp, so values that are not finite become silence. The factor
    // 32767 below maps 1.0 to the largest qint16; 32768 would not fit.
    const auto clamped = [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; };
    QByteArray out;
    if (format == QAudioFormat::Float) {
        out.resize(qsizetype(sound.Samples.size() * sizeof(float)));
        auto* p = reinterpret_cast<float*>(out.data());
        for (const float s : sound.Samples)
            *p++ = clamped(s);
    } else {
        out.resize(qsizetype(sound.Samples.size() * sizeof(qint16)));
        auto* p = reinterpret_cast<qint16*>(out.data());
        for (const float s : sound.Samples)
            *p++ = qint16(std::lround(clamped(s) * 32767.0f));
    }
    return out;
}

} // namespace

MultimediaSound::MultimediaSound() = default;

MultimediaSound::~MultimediaSound()
{
    stop();
}

void MultimediaSound::stop()
{
    if (m_sink)
        m_sink->stop();
    // The sink goes before the buffer it reads from, and the buffer before its bytes.
    m_sink.reset();
    m_buffer.reset();
    m_samples.clear();
}

const WaveSound* MultimediaSound::decoded(const QString& path, QString* why)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    // Path, size and modification time must all match. A failed decode leaves m_sound empty, so
    // that file is read afresh next time.
    if (m_sound && absolute == m_path && info.isFile() && info.size() == m_size && info.lastModified() == m_modified)
        return &*m_sound;
    m_sound = ReadWaveFile(path, why);
    m_path = absolute;
    m_size = info.size();
    m_modified = info.lastModified();
    // The pointer leads into m_sound and holds only until the next file is decoded.
    return m_sound ? &*m_sound : nullptr;
}

QString MultimediaSound::play(const WaveSound& sound)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return Lang3("kein Audioausgang", "no audio output", "aucune sortie audio");
    QAudioFormat format;
    format.setSampleRate(sound.SampleRate);
    format.setChannelCount(sound.Channels);
    format.setSampleFormat(QAudioFormat::Float);
    // Only the sample format has a fallback; the rate and the channel count stay those of the
    // file, and a device that takes neither format is refused.
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return Lang3("der Audioausgang kann dieses Format nicht abspielen",
                     "the audio output cannot play this format",
                     "la sortie audio ne peut pas jouer ce format");
    m_samples = samplesFor(sound, format.sampleFormat());
    // The buffer refers to m_samples without copying it, so the array must not change while the
    // sink plays.
    m_buffer = std::make_unique<QBuffer>(&m_samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    // Played to the end, the sink gives the output back.
    QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_sink.get(), [sink = m_sink.get()](QAudio::State state) {
        // The sink is only stopped here, not deleted, because this runs inside its own signal; the
        // next stop() frees it.
        if (state == QAudio::IdleState)
            sink->stop();
    });
    m_sink->start(m_buffer.get());
    if (m_sink->error() != QAudio::NoError) {
        stop();
        return Lang3("der Audioausgang lässt sich nicht öffnen", "the audio output cannot be opened",
                     "la sortie audio ne peut pas être ouverte");
    }
    return {};
}

QString MultimediaSound::PlayFile(const QString& path)
{
    // A new sound replaces the one still playing.
    stop();
    QString why;
    // The reason comes from decoded() when there is no sound and otherwise from play(), so an
    // empty text means that playing has started.
    if (const WaveSound* sound = decoded(path, &why))
        why = play(*sound);
    if (!why.isEmpty())
        QApplication::beep();
    return why;
}
