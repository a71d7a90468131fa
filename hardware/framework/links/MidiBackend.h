#pragma once
// The MIDI device layer: what the MIDI administrator (Midi.h) asks of the
// system's MIDI devices. A device id counts the devices of one direction
// from 0 in the order of the last listing: inputs are the ports one can
// read from, outputs the ports one can write to.
//
// Short messages are 32-bit words: bits 0..7 the status byte, bits 8..15
// the first data byte, bits 16..23 the second.
//
// Received messages go to the receiver the administrator sets, called from
// the layer's own thread (never the GUI thread) for every input device that
// is open; once CloseInput has returned no further message of that device
// is delivered, and once SetReceiver has returned the old receiver is not
// called again. Everything else is called from the GUI thread.
//
// The layer is replaceable: InstallMidiBackend() puts another in place
// (tests: a fake that records sends and feeds messages from a thread of its
// own); nullptr brings back the system one, the ALSA sequencer. Without a
// sequencer the system layer lists no device and refuses every open,
// silently.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>

class MidiBackend {
public:
    // (context, device id, short message); called on the layer's thread.
    using Receiver = void (*)(void* context, int device, std::uint32_t message);

    MidiBackend() = default;
    virtual ~MidiBackend() = default;
    MidiBackend(const MidiBackend&) = delete;
    MidiBackend& operator=(const MidiBackend&) = delete;

    // The device names, each at most 32 characters, in device id order;
    // every call lists the devices anew.
    virtual QStringList InputNames() = 0;
    virtual QStringList OutputNames() = 0;
    // Opens a device of the last listing; false when it cannot be opened
    // (no such id, no sequencer). An input starts delivering at once.
    virtual bool OpenInput(int device) = 0;
    virtual void CloseInput(int device) = 0;
    virtual bool OpenOutput(int device) = 0;
    virtual void CloseOutput(int device) = 0;
    // Sends one short message to an open output; false when it did not go.
    virtual bool Send(int device, std::uint32_t message) = 0;
    // Lets the system forward everything the input device sends to the
    // output device, without passing through this program; false when the
    // connection could not be made.
    virtual bool Connect(int input, int output) = 0;
    virtual void Disconnect(int input, int output) = 0;

    // Sets (or with nullptr clears) the receiver; waits for a delivery in
    // progress.
    void SetReceiver(Receiver receiver, void* context);

protected:
    // Hands a message to the receiver (the layer's thread).
    void Deliver(int device, std::uint32_t message);

private:
    std::mutex m_receiverLock;
    Receiver m_receiver = nullptr;
    void* m_context = nullptr;
};

// The process-wide MIDI layer: the installed one, else the ALSA sequencer
// (opened on first use, kept until the process ends or another is
// installed).
MidiBackend& MidiBackendLayer();
void InstallMidiBackend(MidiBackend* backend);

// The ALSA sequencer layer, for the process-wide one and for bench runs.
std::unique_ptr<MidiBackend> CreateAlsaMidiBackend();
