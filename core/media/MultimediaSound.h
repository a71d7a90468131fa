#pragma once
// The program's sound player: wave files through Qt Multimedia. The program
// installs it at start-up (InstallSound); without it sound is silent, so
// nothing else needs Qt Multimedia.
//
// Each file is checked and decoded first (WaveFile.h) and its samples go to
// the default audio output through one QAudioSink: nothing waits on a file
// being loaded in the background, so no file, however broken, can hold the
// program, and a file that cannot be played (missing, damaged, empty, an
// unknown format, no audio output) gives the warning sound and its reason
// at once. The last file decoded is kept for the next play of the same
// unchanged file.

#include "core/ComponentServices.h"
#include "core/media/WaveFile.h"

#include <QByteArray>
#include <QDateTime>

#include <memory>

class QAudioSink;
class QBuffer;

class MultimediaSound final : public SoundService {
public:
    MultimediaSound();
    ~MultimediaSound() override;

    QString PlayFile(const QString& path) override;

private:
    // The decoded sound of the file, from the last one kept when the file
    // did not change; null with the reason when there is none.
    const WaveSound* decoded(const QString& path, QString* why);
    // Starts the sound on the default output; the reason when it cannot.
    QString play(const WaveSound& sound);
    void stop();

    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    std::optional<WaveSound> m_sound;

    QByteArray m_samples;  // what the sink plays, in its format
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};
