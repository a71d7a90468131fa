/*
 * Keeps one service pointer for the program: AudioCapture() returns the installed service, or a
 * built-in one that lists no devices and fails Open() with a reason.
 */
#include "components/misc/AudioCapture.h"

namespace {

class NoAudio final : public AudioCaptureService {
public:
    QStringList Devices() override { return {}; }
    std::unique_ptr<AudioRecording> Open(int, QString& error) override
    {
        error = QStringLiteral("No audio device");
        return nullptr;
    }
};

NoAudio noAudio;
AudioCaptureService* installed = nullptr;

} // namespace

AudioCaptureService& AudioCapture()
{
    return installed ? *installed : noAudio;
}

void InstallAudioCapture(AudioCaptureService* service)
{
    installed = service;
}
