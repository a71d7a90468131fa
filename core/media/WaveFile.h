#pragma once
// Wave files (RIFF WAVE) read for playing: the file is checked and its
// samples are decoded before anything reaches the audio device, so a file
// that is empty, only a header, cut short, or in a format the program does
// not decode is refused with the reason and never handed on.
//
// Decoded: PCM with 8 (unsigned), 16, 24 or 32 bits and IEEE float with 32
// or 64 bits per sample, also inside WAVE_FORMAT_EXTENSIBLE; 1 to 8
// channels. A data chunk longer than the file is cut at its end; chunks
// other than "fmt " and "data" are passed over.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct WaveSound {
    int SampleRate = 0;
    int Channels = 0;
    // The samples, interleaved channel by channel, scaled to -1 .. 1.
    std::vector<float> Samples;

    qint64 Frames() const { return Channels > 0 ? qint64(Samples.size()) / Channels : 0; }
};

// The largest file read (256 MB); a larger one is refused.
inline constexpr qint64 kMaxWaveFileSize = qint64(256) << 20;

// The sound of a wave file's bytes; nullopt with the reason, in the current
// language, in *why when there is none to play.
std::optional<WaveSound> DecodeWave(const QByteArray& bytes, QString* why);

// The sound of the wave file at path, as DecodeWave; a missing, unreadable
// or too large file is refused as well.
std::optional<WaveSound> ReadWaveFile(const QString& path, QString* why);
