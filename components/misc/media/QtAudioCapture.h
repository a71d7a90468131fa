#pragma once
// The program's recording devices: Qt Multimedia's audio inputs, recorded
// at 44100 Hz, two channels, 16 bit. The program installs it at start-up
// (InstallAudioCapture); without it there is no device, so nothing else
// needs Qt Multimedia.

#include "components/misc/AudioCapture.h"

class QtAudioCapture final : public AudioCaptureService {
public:
    QStringList Devices() override;
    std::unique_ptr<AudioRecording> Open(int index, QString& error) override;
};
