/*
 * Lists the system's audio inputs by description and opens one as a recording that is polled for
 * its samples. Qt fills a buffer behind the device returned by start(), and Take empties it; a
 * failed Open gives null and a reason in error.
 */
#include "components/misc/media/QtAudioCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace {

class QtRecording final : public AudioRecording {
public:
    QtRecording(std::unique_ptr<QAudioSource> source, QIODevice* io) : m_source(std::move(source)), m_io(io) {}
    // m_io belongs to the source, so it is neither deleted here nor usable after the source is
    // gone.
    ~QtRecording() override { m_source->stop(); }
    QByteArray Take() override { return m_io->readAll(); }

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_io;
};

} // namespace

QStringList QtAudioCapture::Devices()
{
    QStringList names;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        names << device.description();
    return names;
}

std::unique_ptr<AudioRecording> QtAudioCapture::Open(int index, QString& error)
{
    // The list is fetched again, so an index from an earlier Devices() call may be out of range or
    // mean another device.
    const QList<QAudioDevice> devices = QMediaDevices::audioInputs();
    if (index < 0 || index >= devices.size()) {
        error = QStringLiteral("The audio device is no longer there.");
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(kAudioRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!devices[index].isFormatSupported(format)) {
        error = QStringLiteral("%1 cannot record 44100 Hz, 16 bit stereo.").arg(devices[index].description());
        return nullptr;
    }
    auto source = std::make_unique<QAudioSource>(devices[index], format);
    QIODevice* io = source->start();
    if (!io || source->error() != QAudio::NoError) {
        error = QStringLiteral("%1 cannot be opened.").arg(devices[index].description());
        return nullptr;
    }
    return std::make_unique<QtRecording>(std::move(source), io);
}
