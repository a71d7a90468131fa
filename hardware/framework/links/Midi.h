#pragma once
// MIDI: the administrator that shares one device among the interfaces that
// use it, the device name lists, the short-message helpers and the fourteen
// ports: seven send ports that build a message from their pins and seven
// receive ports that queue matching messages and put them on their pins one
// at a time with a clock pulse. The interfaces owning them are in
// MidiInterface.h; the devices are reached through MidiBackend.h.
//
// A short message is a 32-bit word: bits 0..7 the status byte (upper
// nibble the kind, lower nibble the channel, or for system messages the
// code of 0xF0..0xFF), bits 8..15 the first data byte, bits 16..23 the
// second.
//
// Threads: received messages arrive on the MIDI layer's thread, which runs
// Dispatch and the ports' PutMessage; everything else runs in the GUI
// thread. The administrator's lock guards its input client list (OpenInput,
// CloseInput change it, Dispatch walks it); devices are opened and closed
// outside it. It is the only lock a message passes: Dispatch holds it while
// it hands the message to the ports, so one PutMessage runs at a time, and a
// receive port's queue is a ring of one writer (PutMessage) and one reader
// (the GUI thread, which takes a message or empties the queue), its two
// positions atomic. The filter a message meets (both flags and both values)
// is one atomic word, written whole by the GUI thread whenever a filter pin
// or flag changes, so a message sees the filter before or after a change,
// never half of it.

#include "hardware/framework/IOPort.h"
#include "hardware/framework/links/MidiBackend.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class TMidiPort;

// No device: an administrator handle that names none.
inline constexpr std::int32_t kNoMidiHandle = -1;

// status + data1 x 256 + data2 x 65536, each byte's low 8 bits.
constexpr std::uint32_t MidiShortMsg(unsigned status, unsigned data1, unsigned data2)
{
    return (status & 0xFFu) | (data1 & 0xFFu) << 8 | (data2 & 0xFFu) << 16;
}
// 0..127: negative values 0, above 127 127, else rounded to the nearest
// integer (halves to even). Not a number gives 0.
int ClampMidi7(Extended value);
// 0..15 likewise.
int ClampMidi4(Extended value);
// A negative value 0, else v := the value limited to 16383 and rounded:
// bits 0..6 hold v's low 7 bits, bits 8..14 v shifted right by 7.
std::uint32_t SplitMidi14(Extended value);

// The device name lists: entry 0 Translate("Kein"), entry i + 1 device id i
// (at most 32 characters). ListMidiDevices fills both anew from the MIDI
// layer, the outputs first.
void ListMidiDevices();
const QStringList& MidiOutputDevices();
const QStringList& MidiInputDevices();

// Shares one open device per device id among its clients (by the client's
// key, an interface). The handle is the device id, kNoMidiHandle for none.
class TMidiAdministrator {
public:
    explicit TMidiAdministrator(MidiBackend& backend = MidiBackendLayer());
    // Closes every device still open; the layer delivers nothing more.
    ~TMidiAdministrator();
    TMidiAdministrator(const TMidiAdministrator&) = delete;
    TMidiAdministrator& operator=(const TMidiAdministrator&) = delete;

    // Registers the client, whose messages go to `port` (none: only kept
    // open, as for a forwarding connection), and opens and starts the
    // device when no other client holds it. Returns the device id.
    std::int32_t OpenInput(const void* client, int device, TMidiPort* port);
    // The client's first registration goes; the device is stopped and
    // closed when no other client names it. An unknown client: nothing.
    void CloseInput(const void* client);
    // A device id below 0 opens nothing and registers nothing
    // (kNoMidiHandle); else as OpenInput.
    std::int32_t OpenOutput(const void* client, int device);
    void CloseOutput(const void* client);
    // PutMessage of the port of every input client of that device, in
    // order of registration (the MIDI layer's thread).
    void Dispatch(int device, std::uint32_t message);
    // Sends on an output handle; nothing for kNoMidiHandle.
    void Send(std::int32_t handle, std::uint32_t message);
    // The system forwards the input's messages to the output.
    bool Connect(std::int32_t input, std::int32_t output);
    void Disconnect(std::int32_t input, std::int32_t output);

    MidiBackend& Backend() { return m_backend; }

private:
    struct Client {
        const void* Key = nullptr;
        int Device = -1;
        TMidiPort* Port = nullptr;
    };
    static void receive(void* self, int device, std::uint32_t message);

    MidiBackend& m_backend;
    std::mutex m_lock;
    std::vector<Client> m_inputs;
    // GUI thread only.
    std::vector<Client> m_outputs;
};

// The program's administrator (the MIDI service's), nullptr without one.
TMidiAdministrator* MidiAdministrator();
void InstallMidiAdministrator(TMidiAdministrator* administrator);

// ------------------------------------------------------------------ ports

// Messages a receive port holds before it drops further ones.
inline constexpr int kMidiQueueSize = 256;

class TMidiPort : public TIOPort {
    QX_CLASS(TMidiPort)
public:
    TMidiPort();

    // The clock: send ports note a falling edge of the circuit's clock in
    // SendNow; receive ports make the pulse that shows each message (low
    // in the step that applies it and five more, then high for six steps
    // at least).
    void MachEsJetzt() override;
    // LastClock high (a clock low in the first step is a falling edge),
    // the pulse count 0, the queue empty.
    void SimStart() override;

    // Appends a message that the port takes and its filters pass; a full
    // queue drops it (the MIDI layer's thread, one call at a time; takes
    // no lock and allocates nothing).
    virtual void PutMessage(std::uint32_t message);
    // Puts a message on the pins (GUI thread).
    virtual void ApplyMessage(std::uint32_t message);
    // Store the flag; the receive ports with such a pin let the circuit
    // drive it while the filter is on.
    virtual void SetChannelFilter(bool on);
    virtual void SetDataFilter(bool on);
    // Whether the port sends (its pins are the circuit's).
    virtual bool Sends() const { return false; }

    // Messages waiting, oldest first (GUI thread).
    std::vector<std::uint32_t> QueuedMessages();

    bool ChannelFilter = false;
    bool DataFilter = false;
    // The administrator's handle: an output for send ports.
    std::int32_t Handle = kNoMidiHandle;
    bool SendNow = false;
    bool LastClock = false;
    std::uint8_t PulseCount = 0;

protected:
    int clockPin() const { return PinCount() - 1; }
    // Sends a message on Handle.
    void send(std::uint32_t message) const;
    // The writer's side (PutMessage): appends when there is room.
    void enqueue(std::uint32_t message);

private:
    static_assert((kMidiQueueSize & (kMidiQueueSize - 1)) == 0, "the positions wrap with the ring");
    // The reader's side (GUI thread): the oldest message, false when none.
    bool takeMessage(std::uint32_t& message);
    // The reader's side: every waiting message dropped.
    void dropMessages();

    std::array<std::uint32_t, kMidiQueueSize> m_ring{};
    // Messages appended and taken since the port was made; slot = count
    // modulo the ring's size. Each is written by one side only.
    std::atomic<std::uint32_t> m_appended{0};
    std::atomic<std::uint32_t> m_taken{0};
};

// ------------------------------------------------------------- send ports

class TMidiSendNotePort : public TMidiPort {
    QX_CLASS(TMidiSendNotePort)
public:
    TMidiSendNotePort();
    void MachEsJetzt() override;
    bool Sends() const override { return true; }
    bool LastSent = false;
};

// The ports that send one value when it changes or on a falling clock:
// poly aftertouch, control change, program change, channel aftertouch and
// the pitch wheel. The value is the first data byte, or the second behind
// the note or controller, or both for the 14-bit pitch wheel.
class TMidiSendValuePort : public TMidiPort {
public:
    void MachEsJetzt() override;
    bool Sends() const override { return true; }
    // The value sent last (the pitch wheel's in SplitMidi14's layout).
    std::uint32_t LastSent = 0;

protected:
    enum class Layout { Data1, BehindData1, Fourteen };
    // The pins after CHN: the first data pin (BehindData1 only), the value
    // pin, then the clock.
    TMidiSendValuePort(unsigned status, Layout layout);
    std::uint32_t value() const;

private:
    unsigned m_status;
    Layout m_layout;
};

class TMidiSendPolyAftertouchPort : public TMidiSendValuePort {
    QX_CLASS(TMidiSendPolyAftertouchPort)
public:
    TMidiSendPolyAftertouchPort();
};

class TMidiSendControlChangePort : public TMidiSendValuePort {
    QX_CLASS(TMidiSendControlChangePort)
public:
    TMidiSendControlChangePort();
};

class TMidiSendPrgChangePort : public TMidiSendValuePort {
    QX_CLASS(TMidiSendPrgChangePort)
public:
    TMidiSendPrgChangePort();
};

class TMidiSendChannelAftertouchPort : public TMidiSendValuePort {
    QX_CLASS(TMidiSendChannelAftertouchPort)
public:
    TMidiSendChannelAftertouchPort();
};

class TMidiSendPitchwheelPort : public TMidiSendValuePort {
    QX_CLASS(TMidiSendPitchwheelPort)
public:
    TMidiSendPitchwheelPort();
};

// System messages 0xF0 + Code, sent on falling clock edges only; created
// with code 10 (Start).
class TMidiSendOthersPort : public TMidiPort {
    QX_CLASS(TMidiSendOthersPort)
public:
    TMidiSendOthersPort();
    void MachEsJetzt() override;
    bool Sends() const override { return true; }
    // Frees the pins, names the port and adds the pins of the code.
    void SetCode(int code);
    std::uint8_t Code = 10;
};

// ---------------------------------------------------------- receive ports

// A receive port: its kind (the status byte's upper nibble), the channel
// and data filter pins it has (-1: none), and the pin that shows the value
// (-1: none) with where the value comes from.
class TMidiReceivePort : public TMidiPort {
public:
    // Compares with the filter pins' values as integers, kept whenever a
    // pin or filter is set and at the start.
    void PutMessage(std::uint32_t message) override;
    // Channel and data pins from the message, unless filtered, then the
    // value pin.
    void ApplyMessage(std::uint32_t message) override;
    void SetChannelFilter(bool on) override;
    void SetDataFilter(bool on) override;
    void SetPinValue(int i, Extended value) override;
    void SimStart() override;

protected:
    enum class Value { None, Data1, Data2, Fourteen };
    TMidiReceivePort(unsigned kind, int channelPin, int dataPin, int valuePin, Value value);
    // Whether the status byte is the port's kind.
    virtual bool takes(std::uint8_t status) const { return (status >> 4) == m_kind; }

    unsigned m_kind;
    int m_channelPin;
    int m_dataPin;
    int m_valuePin;
    Value m_value;

private:
    // The filter word made anew from the flags and the filter pins.
    void keepFilterValues();
    // Bit 0: the channel filter applies, bit 1: the data filter applies,
    // bits 8..11 the channel, bits 16..22 the data byte a message must have.
    std::atomic<std::uint32_t> m_filter{0};
};

class TMidiReceiveNotePort : public TMidiReceivePort {
    QX_CLASS(TMidiReceiveNotePort)
public:
    TMidiReceiveNotePort();
    void ApplyMessage(std::uint32_t message) override;

protected:
    bool takes(std::uint8_t status) const override { return (status >> 4) == 8 || (status >> 4) == 9; }
};

class TMidiReceivePolyAftertouchPort : public TMidiReceivePort {
    QX_CLASS(TMidiReceivePolyAftertouchPort)
public:
    TMidiReceivePolyAftertouchPort();
};

class TMidiReceiveControlChangePort : public TMidiReceivePort {
    QX_CLASS(TMidiReceiveControlChangePort)
public:
    TMidiReceiveControlChangePort();
};

class TMidiReceivePrgChangePort : public TMidiReceivePort {
    QX_CLASS(TMidiReceivePrgChangePort)
public:
    TMidiReceivePrgChangePort();
};

class TMidiReceiveChannelAftertouchPort : public TMidiReceivePort {
    QX_CLASS(TMidiReceiveChannelAftertouchPort)
public:
    TMidiReceiveChannelAftertouchPort();
};

class TMidiReceivePitchwheelPort : public TMidiReceivePort {
    QX_CLASS(TMidiReceivePitchwheelPort)
public:
    TMidiReceivePitchwheelPort();
};

// System messages 0xF0 + Code; created with code 10 (Start).
class TMidiReceiveOthersPort : public TMidiReceivePort {
    QX_CLASS(TMidiReceiveOthersPort)
public:
    TMidiReceiveOthersPort();
    // Frees the pins, names the port and adds the pins of the code.
    void SetCode(int code);
    std::uint8_t Code = 10;

protected:
    bool takes(std::uint8_t status) const override { return status == 0xF0 + Code; }
};
