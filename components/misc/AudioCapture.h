#pragma once
// The sound card's recording side as the audio input component uses it:
// the list of recording devices and a device recording 16-bit stereo at
// 44100 Hz. The program installs its Qt Multimedia implementation
// (components/misc/media); without it there is no device, and tests
// install their own source and feed it frames.
//
// A frame is 4 bytes: the left sample, then the right one, each a signed
// 16-bit little-endian value.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioFrameBytes = 4;

class AudioRecording {
public:
    virtual ~AudioRecording() = default;
    // What was recorded since the last call, possibly nothing; never
    // blocks. Called from the GUI thread.
    virtual QByteArray Take() = 0;
};

class AudioCaptureService {
public:
    virtual ~AudioCaptureService() = default;
    // The names of the recording devices, in device order.
    virtual QStringList Devices() = 0;
    // Starts recording on device `index` (0 the first); none, with the
    // reason in `error`, when it cannot be opened.
    virtual std::unique_ptr<AudioRecording> Open(int index, QString& error) = 0;
};

AudioCaptureService& AudioCapture();
// Puts another service in place; nullptr gives the default (no device)
// back. The caller keeps ownership.
void InstallAudioCapture(AudioCaptureService* service);
