#pragma once
// The audio input component: the sample recorded at this moment on two
// outputs, "R" and "L", in percent of full scale (32767 gives 100).
//
// TAudioInput holds the device list (entry 0 "no device", then the devices
// in order) and the open recording. The component records into four
// buffers of 0.25 s (11025 frames) in queue order; in every step it first
// takes what the device recorded into the queued buffers, queues again
// every buffer that is neither recorded nor queued, and then reads frame
// f = elapsed time since its current buffer became current x 44100. Past
// the buffer's end the current buffer goes back to the queue and the first
// recorded buffer becomes current; when none is ready the outputs keep
// their last values. The outputs therefore trail the input by about one
// buffer. Without a device nothing is recorded.

#include "components/misc/AudioCapture.h"
#include "components/misc/MiscBase.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

class TAudioInput {
public:
    // Entry 0 "KEIN" / "NONE" / "AUCUN", then the device names.
    static QStringList DeviceNames();

    // Device number (0 the first); any other number opens nothing.
    int DeviceID = -1;
    // Opens DeviceID and starts recording; a device that cannot be opened
    // is reported in an "Audio Device" box. True when recording.
    bool Open();
    void Close();
    bool IsOpen() const { return m_recording != nullptr; }
    // What was recorded since the last call.
    QByteArray Take();

private:
    std::unique_ptr<AudioRecording> m_recording;
};

class TBTAudioTrigger : public MiscComponent {
    QX_CLASS(TBTAudioTrigger)

public:
    static constexpr int kFrames = 11025;
    static constexpr int kBuffers = 4;

    TBTAudioTrigger();
    void Paint(QPainter& painter) override;
    void PrepareRun(TRunContext& run) override;
    void Calculate() override;
    void SimStop() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // Index into TAudioInput::DeviceNames(): 0 no device, k device k - 1.
    int Entry = 0;

private:
    struct Buffer {
        std::array<std::int16_t, 2 * kFrames> Samples{};
        int Filled = 0;  // frames recorded
        bool Done = false;
        bool Queued = false;
    };

    void queue(int index);
    void record(const QByteArray& bytes);
    std::int64_t frameNow(std::int64_t now) const;

    TAudioInput m_input;
    std::array<Buffer, kBuffers> m_buffers;
    std::deque<int> m_queue;
    QByteArray m_partial;  // an incomplete frame
    int m_current = 0;
    std::int64_t m_bufferStart = 0;
    std::int16_t m_left = 0;
    std::int16_t m_right = 0;
};
