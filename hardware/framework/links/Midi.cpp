/*
 * Turns circuit pin values into MIDI short messages and incoming messages back into pin values,
 * with one administrator standing between the ports and the devices. On the way out, a port's
 * MachEsJetzt reads its pins, packs a message and passes it through send to the installed
 * administrator and on to the backend. On the way in, the backend calls receive, Dispatch offers
 * the message to the registered ports, PutMessage filters and queues it, and a later MachEsJetzt
 * puts it on the pins. Ports reach the administrator only through the installed pointer, so
 * nothing is sent until InstallMidiAdministrator has run.
 */
#include "hardware/framework/links/Midi.h"

#include "core/Translation.h"

#include <algorithm>
#include <cmath>

// ----------------------------------------------------------------- helpers

namespace {

// The range is tested before rounding, so huge or infinite values never reach lrint, whose result
// would be unspecified for them. NaN needs its own test because both comparisons are false for it.
// With max 127, 126.5 gives 126, 127.2 gives 127 and -0.3 gives 0.
int clampRounded(Extended value, int max)
{
    if (std::isnan(value) || value < 0)
        return 0;
    if (value > max)
        return max;
    return int(std::lrint(value));
}

// Built on first use, so it is valid however early a caller asks. ListMidiDevices assigns to the
// same object, so a reference obtained earlier shows the new names.
QStringList& outputList()
{
    static QStringList list;
    return list;
}

QStringList& inputList()
{
    static QStringList list;
    return list;
}

// Returns the pointer itself by reference, so that the getter and the installer work on one slot.
TMidiAdministrator*& installedAdministrator()
{
    static TMidiAdministrator* a = nullptr;
    return a;
}

} // namespace

int ClampMidi7(Extended value)
{
    return clampRounded(value, 127);
}

int ClampMidi4(Extended value)
{
    return clampRounded(value, 15);
}

std::uint32_t SplitMidi14(Extended value)
{
    const auto v = std::uint32_t(clampRounded(value, 16383));
    // Leaves bit 7 clear, so each half is a valid MIDI data byte. For example 300 has low part 44
    // and high part 2, giving 0x022C; 16383 gives 0x7F7F.
    return (v & 0x7Fu) | (v >> 7) << 8;
}

void ListMidiDevices()
{
    // An installed administrator may run on a backend of its own; the names must come from that
    // one for list positions to match its device ids.
    MidiBackend& backend = MidiAdministrator() ? MidiAdministrator()->Backend() : MidiBackendLayer();
    const QString none = Translate(QStringLiteral("Kein"));
    outputList() = QStringList{none} + backend.OutputNames();
    inputList() = QStringList{none} + backend.InputNames();
}

const QStringList& MidiOutputDevices()
{
    return outputList();
}

const QStringList& MidiInputDevices()
{
    return inputList();
}

// ----------------------------------------------------------- administrator

TMidiAdministrator::TMidiAdministrator(MidiBackend& backend) : m_backend(backend)
{
    m_inputs.reserve(16);
    // The callback is a plain function, so this object travels along as the context that receive
    // casts back.
    m_backend.SetReceiver(&TMidiAdministrator::receive, this);
}

TMidiAdministrator::~TMidiAdministrator()
{
    // Detached first, so that no message is delivered to this object while its clients are being
    // removed. Each loop pass erases at least the front entry, whose key it passes, so both loops
    // end.
    m_backend.SetReceiver(nullptr, nullptr);
    while (!m_inputs.empty())
        CloseInput(m_inputs.front().Key);
    while (!m_outputs.empty())
        CloseOutput(m_outputs.front().Key);
    // Clears the slot only if it still names this object; an administrator installed later stays
    // in place.
    if (MidiAdministrator() == this)
        InstallMidiAdministrator(nullptr);
}

void TMidiAdministrator::receive(void* self, int device, std::uint32_t message)
{
    static_cast<TMidiAdministrator*>(self)->Dispatch(device, message);
}

std::int32_t TMidiAdministrator::OpenInput(const void* client, int device, TMidiPort* port)
{
    bool shared = false;
    {
        // Search and registration form one locked step. The lock ends before the backend is
        // called, because Dispatch needs the same lock and an open that waited for a delivery
        // would otherwise hang.
        const std::lock_guard lock(m_lock);
        // Must come before the push_back, or the new client would find itself and the device would
        // never be opened.
        shared = std::any_of(m_inputs.begin(), m_inputs.end(), [device](const Client& c) { return c.Device == device; });
        m_inputs.push_back(Client{client, device, port});
    }
    // The client is already registered here, so even the device's first message finds its port.
    if (!shared)
        m_backend.OpenInput(device);
    return device;
}

void TMidiAdministrator::CloseInput(const void* client)
{
    int device = -1;
    bool last = false;
    {
        const std::lock_guard lock(m_lock);
        const auto it = std::find_if(m_inputs.begin(), m_inputs.end(), [client](const Client& c) { return c.Key == client; });
        if (it == m_inputs.end())
            return;
        // Copied before the erase, which invalidates the iterator. With two clients on device 2,
        // closing the first leaves last false and the device open; closing the second makes it
        // true. Once the lock is released, Dispatch can no longer reach the erased entry's port.
        device = it->Device;
        m_inputs.erase(it);
        last = std::none_of(m_inputs.begin(), m_inputs.end(), [device](const Client& c) { return c.Device == device; });
    }
    if (last)
        m_backend.CloseInput(device);
}

std::int32_t TMidiAdministrator::OpenOutput(const void* client, int device)
{
    if (device < 0)
        return kNoMidiHandle;
    const bool shared =
        std::any_of(m_outputs.begin(), m_outputs.end(), [device](const Client& c) { return c.Device == device; });
    m_outputs.push_back(Client{client, device, nullptr});
    if (!shared)
        m_backend.OpenOutput(device);
    return device;
}

void TMidiAdministrator::CloseOutput(const void* client)
{
    const auto it = std::find_if(m_outputs.begin(), m_outputs.end(), [client](const Client& c) { return c.Key == client; });
    if (it == m_outputs.end())
        return;
    const int device = it->Device;
    m_outputs.erase(it);
    if (std::none_of(m_outputs.begin(), m_outputs.end(), [device](const Client& c) { return c.Device == device; }))
        m_backend.CloseOutput(device);
}

void TMidiAdministrator::Dispatch(int device, std::uint32_t message)
{
    // Held across the PutMessage calls, so a port cannot be unregistered while it is being handed
    // a message. PutMessage must therefore not call OpenInput or CloseInput, which take this
    // non-recursive lock again.
    const std::lock_guard lock(m_lock);
    for (const Client& c : m_inputs)
        if (c.Device == device && c.Port)
            c.Port->PutMessage(message);
}

void TMidiAdministrator::Send(std::int32_t handle, std::uint32_t message)
{
    if (handle != kNoMidiHandle)
        m_backend.Send(handle, message);
}

bool TMidiAdministrator::Connect(std::int32_t input, std::int32_t output)
{
    return input != kNoMidiHandle && output != kNoMidiHandle && m_backend.Connect(input, output);
}

void TMidiAdministrator::Disconnect(std::int32_t input, std::int32_t output)
{
    if (input != kNoMidiHandle && output != kNoMidiHandle)
        m_backend.Disconnect(input, output);
}

TMidiAdministrator* MidiAdministrator()
{
    return installedAdministrator();
}

void InstallMidiAdministrator(TMidiAdministrator* administrator)
{
    installedAdministrator() = administrator;
}

// ------------------------------------------------------------------- ports

namespace {

// Pins of a port: short name, description, maximum.
struct PinSpec {
    const char* Short;
    const char* Description;
    int Max;
};

// Appends the listed pins in order and the clock after them. The clock has to be last because
// clockPin() takes the highest index; the other pins are addressed by fixed positions that follow
// from this order.
void addPins(TIOPort& port, std::initializer_list<PinSpec> pins, int clockMax)
{
    for (const PinSpec& p : pins)
        port.AddPin(QLatin1String(p.Description), QLatin1String(p.Short), 0.0L, Extended(p.Max), false);
    port.AddPin(QStringLiteral("Clock"), QStringLiteral("|CLK"), 0.0L, Extended(clockMax), false);
}

constexpr PinSpec kChannel{"CHN", "Channel", 15};
constexpr PinSpec kNote{"NOTE", "Note", 127};

// The casts in these three helpers drop the higher bits. From 0x00643C91 they give status 0x91,
// data1 60 and data2 100.
std::uint8_t status(std::uint32_t m)
{
    return std::uint8_t(m);
}
std::uint8_t data1(std::uint32_t m)
{
    return std::uint8_t(m >> 8);
}
std::uint8_t data2(std::uint32_t m)
{
    return std::uint8_t(m >> 16);
}

// Names of the system-message ports by code.
const char* systemMessageName(int code)
{
    switch (code) {
    case 2:
        return "Song Position";
    case 3:
        return "Song Select";
    case 6:
        return "Tune Request";
    case 8:
        return "Timing Clock";
    case 10:
        return "Start";
    case 11:
        return "Continue";
    case 12:
        return "Stop";
    case 14:
        return "Active Sensing";
    case 15:
        return "System Reset";
    default:
        return "System Message";
    }
}

// The name and pins of a system-message port: the position (code 2) or
// the song (code 3), then the clock.
void addSystemMessagePins(TIOPort& port, int code, bool receive)
{
    port.Name = (receive ? QStringLiteral("Receive ") : QStringLiteral("Send ")) + QLatin1String(systemMessageName(code));
    if (code == 2)
        addPins(port, {{"POS", receive ? "Song Position" : "Position", 0}}, 0);
    else if (code == 3)
        addPins(port, {{"SONG", "Song", 0}}, 0);
    else
        addPins(port, {}, 0);
    port.SetIsInput(receive);
}

} // namespace

TMidiPort::TMidiPort()
{
    Name = QStringLiteral("MIDI");
}

void TMidiPort::MachEsJetzt()
{
    // A falling edge is reported for one step only, so derived send ports call this method first
    // and read SendNow right after it.
    SendNow = false;
    TPin& clock = Pin(clockPin());
    if (Sends()) {
        const bool level = clock.IsHigh();
        if (level == LastClock)
            return;
        LastClock = level;
        if (!level)
            SendNow = true;
        return;
    }
    // Holds the current clock level. A message applied in step 0 keeps the clock low through step
    // 5, step 6 raises it, and step 12 is the earliest that can take the next message.
    if (PulseCount > 0) {
        --PulseCount;
        return;
    }
    // The clock must be high before a message is taken, since otherwise applying it would produce
    // no falling edge.
    if (!clock.IsHigh()) {
        clock.SetValue(kHigh);
        PulseCount = 5;
        return;
    }
    std::uint32_t message = 0;
    if (!takeMessage(message))
        return;
    // The data pins are set before the clock falls, so whatever reacts to the edge finds the new
    // values.
    ApplyMessage(message);
    clock.SetValue(kLow);
    PulseCount = 5;
}

void TMidiPort::SimStart()
{
    LastClock = true;
    PulseCount = 0;
    // Discards what was queued before the start, so that stale messages do not appear in the new
    // run.
    dropMessages();
    TIOPort::SimStart();
}

// The base port ignores incoming messages; receive ports override this pair.
void TMidiPort::PutMessage(std::uint32_t) {}

void TMidiPort::ApplyMessage(std::uint32_t) {}

void TMidiPort::SetChannelFilter(bool on)
{
    ChannelFilter = on;
}

void TMidiPort::SetDataFilter(bool on)
{
    DataFilter = on;
}

std::vector<std::uint32_t> TMidiPort::QueuedMessages()
{
    const std::uint32_t taken = m_taken.load(std::memory_order_relaxed);
    const std::uint32_t appended = m_appended.load(std::memory_order_acquire);
    std::vector<std::uint32_t> messages;
    // Compares with != because the counters wrap at 32 bits: from taken 0xFFFFFFFF to appended 1
    // it visits slots 255 and 0, where a less-than test would visit none. Nothing is removed from
    // the queue.
    for (std::uint32_t i = taken; i != appended; ++i)
        messages.push_back(m_ring[i % kMidiQueueSize]);
    return messages;
}

void TMidiPort::send(std::uint32_t message) const
{
    if (Handle == kNoMidiHandle)
        return;
    if (TMidiAdministrator* admin = MidiAdministrator())
        admin->Send(Handle, message);
}

// The ring: the writer fills a slot, then publishes it by a release store
// of m_appended; the reader sees it by an acquire load, and frees the slot
// by a release store of m_taken, which the writer loads with acquire before
// it fills the slot again.
void TMidiPort::enqueue(std::uint32_t message)
{
    const std::uint32_t appended = m_appended.load(std::memory_order_relaxed);
    // The unsigned difference is the number of waiting messages even after a wrap: appended 3 and
    // taken 0xFFFFFF03 give 256, a full ring. The new message is then dropped and the older ones
    // are kept.
    if (appended - m_taken.load(std::memory_order_acquire) == kMidiQueueSize)
        return;
    m_ring[appended % kMidiQueueSize] = message;
    m_appended.store(appended + 1, std::memory_order_release);
}

bool TMidiPort::takeMessage(std::uint32_t& message)
{
    const std::uint32_t taken = m_taken.load(std::memory_order_relaxed);
    if (taken == m_appended.load(std::memory_order_acquire))
        return false;
    // Copied out before m_taken is advanced, because the writer may refill the slot from that
    // moment on.
    message = m_ring[taken % kMidiQueueSize];
    m_taken.store(taken + 1, std::memory_order_release);
    return true;
}

void TMidiPort::dropMessages()
{
    // Moves the reader's position up to the writer's, leaving the ring's contents alone. It writes
    // m_taken, so it belongs to the reader's thread; a message appended after the load stays
    // queued.
    m_taken.store(m_appended.load(std::memory_order_acquire), std::memory_order_release);
}

// -------------------------------------------------------------- send ports

TMidiSendNotePort::TMidiSendNotePort()
{
    Name = QStringLiteral("Send Note ON/OFF");
    // The order fixes the indices that MachEsJetzt uses: ON 0, channel 1, note 2, velocity 3,
    // clock 4.
    AddPin(QStringLiteral("ON/OFF"), QStringLiteral("ON"), 0.0L, 5.0L, false);
    addPins(*this, {kChannel, kNote, {"VEL", "Velocity", 127}}, 5);
    SetIsInput(false);
}

// Sends when the ON pin changes level or the clock falls, and once if both happen in the same
// step. A change of channel, note or velocity alone sends nothing. ON going high with channel 2,
// note 60 and velocity 100 sends 0x00643C92; going low, the status becomes 0x82 and the velocity
// is still included.
void TMidiSendNotePort::MachEsJetzt()
{
    TMidiPort::MachEsJetzt();
    const bool on = Pin(0).IsHigh();
    if (on == LastSent && !SendNow)
        return;
    LastSent = on;
    const int channel = ClampMidi4(Pin(1).Value);
    send(MidiShortMsg((on ? 0x90u : 0x80u) + unsigned(channel), unsigned(ClampMidi7(Pin(2).Value)),
                      unsigned(ClampMidi7(Pin(3).Value))));
}

TMidiSendValuePort::TMidiSendValuePort(unsigned status, Layout layout) : m_status(status), m_layout(layout) {}

// Returns the value already clamped and rounded, so that the comparison in MachEsJetzt ignores
// changes too small to alter the message: 64.2 and 64.4 both count as 64.
std::uint32_t TMidiSendValuePort::value() const
{
    const Extended v = Pin(m_layout == Layout::BehindData1 ? 2 : 1).Value;
    return m_layout == Layout::Fourteen ? SplitMidi14(v) : std::uint32_t(ClampMidi7(v));
}

void TMidiSendValuePort::MachEsJetzt()
{
    TMidiPort::MachEsJetzt();
    const std::uint32_t v = value();
    // Only the value pin is compared; a new channel, note or controller number goes out with the
    // next value change or falling clock.
    if (v == LastSent && !SendNow)
        return;
    LastSent = v;
    // The clamp to 0..15 keeps the channel from carrying into the kind nibble: 0xB0 with channel 3
    // gives 0xB3.
    const unsigned status = m_status + unsigned(ClampMidi4(Pin(0).Value));
    switch (m_layout) {
    case Layout::Data1:
        send(MidiShortMsg(status, v, 0));
        break;
    case Layout::BehindData1:
        send(MidiShortMsg(status, unsigned(ClampMidi7(Pin(1).Value)), v));
        break;
    case Layout::Fourteen:
        // The value is already split, so its halves sit at bits 0 and 8. A pin value of 8192
        // arrives as 0x4000 and sends data bytes 0x00 and 0x40.
        send(MidiShortMsg(status, v & 0x7Fu, (v >> 8) & 0x7Fu));
        break;
    }
}

// BehindData1 makes value() read pin 2, so the value must be the third pin added, behind channel
// and note.
TMidiSendPolyAftertouchPort::TMidiSendPolyAftertouchPort() : TMidiSendValuePort(0xA0, Layout::BehindData1)
{
    Name = QStringLiteral("Send Poly Aftertouch");
    addPins(*this, {kChannel, kNote, {"PAT", "Polyphonic Aftertouch", 127}}, 0);
    SetIsInput(false);
}

TMidiSendControlChangePort::TMidiSendControlChangePort() : TMidiSendValuePort(0xB0, Layout::BehindData1)
{
    Name = QStringLiteral("Send Control Change");
    addPins(*this, {kChannel, {"CTL", "Control", 127}, {"VAL", "Value", 127}}, 0);
    SetIsInput(false);
}

// Data1 makes value() read pin 1, directly behind the channel; the second data byte is sent as 0.
TMidiSendPrgChangePort::TMidiSendPrgChangePort() : TMidiSendValuePort(0xC0, Layout::Data1)
{
    Name = QStringLiteral("Send Program Change");
    addPins(*this, {kChannel, {"PRG", "Program", 127}}, 0);
    SetIsInput(false);
}

TMidiSendChannelAftertouchPort::TMidiSendChannelAftertouchPort() : TMidiSendValuePort(0xD0, Layout::Data1)
{
    Name = QStringLiteral("Send Channel Aftertouch");
    addPins(*this, {kChannel, {"CAT", "Channel Aftertouch", 127}}, 0);
    SetIsInput(false);
}

TMidiSendPitchwheelPort::TMidiSendPitchwheelPort() : TMidiSendValuePort(0xE0, Layout::Fourteen)
{
    Name = QStringLiteral("Send Pitchwheel");
    addPins(*this, {kChannel, {"PTCH", "Pitchwheel", 16383}}, 0);
    SetIsInput(false);
}

TMidiSendOthersPort::TMidiSendOthersPort()
{
    SetCode(10);
}

void TMidiSendOthersPort::SetCode(int code)
{
    // Keeps the code within 0..15, so that 0xF0 + Code always fits the status byte.
    Code = std::uint8_t(code & 0x0F);
    // The old pins must go because the layout depends on the code: codes 2 and 3 have a data pin
    // at 0 and the clock at 1, the others only the clock at 0.
    ClearPins();
    addSystemMessagePins(*this, Code, false);
}

void TMidiSendOthersPort::MachEsJetzt()
{
    TMidiPort::MachEsJetzt();
    if (!SendNow)
        return;
    unsigned d1 = 0;
    unsigned d2 = 0;
    // A position of 300 splits into 0x2C and 0x02 and goes out as 0x00022CF2. Codes other than 2
    // and 3 leave both data bytes 0, as pin 0 is then the clock.
    if (Code == 2) {
        const std::uint32_t w = SplitMidi14(Pin(0).Value);
        d1 = w & 0x7Fu;
        d2 = (w >> 8) & 0x7Fu;
    } else if (Code == 3) {
        d1 = unsigned(ClampMidi7(Pin(0).Value));
    }
    send(MidiShortMsg(0xF0u + Code, d1, d2));
}

// ----------------------------------------------------------- receive ports

TMidiReceivePort::TMidiReceivePort(unsigned kind, int channelPin, int dataPin, int valuePin, Value value)
    : m_kind(kind), m_channelPin(channelPin), m_dataPin(dataPin), m_valuePin(valuePin), m_value(value)
{
}

// Runs on the MIDI layer's thread and so reads no pins, only the filter word. That word is loaded
// once, so both tests use the same state.
void TMidiReceivePort::PutMessage(std::uint32_t message)
{
    const std::uint8_t s = status(message);
    if (!takes(s))
        return;
    const std::uint32_t filter = m_filter.load(std::memory_order_acquire);
    if ((filter & 1u) && (s & 0x0Fu) != ((filter >> 8) & 0x0Fu))
        return;
    if ((filter & 2u) && data1(message) != ((filter >> 16) & 0x7Fu))
        return;
    enqueue(message);
}

void TMidiReceivePort::keepFilterValues()
{
    // A flag counts only if the port has the matching pin, so setting a filter on a port without
    // one blocks nothing. With both filters on, channel 3 and data 60, the word is 0x003C0303:
    // status 0x93 with first data byte 60 passes, 0x94 does not.
    const bool channel = m_channelPin >= 0 && ChannelFilter;
    const bool data = m_dataPin >= 0 && DataFilter;
    const std::uint32_t channelValue = m_channelPin >= 0 ? std::uint32_t(ClampMidi4(Pin(m_channelPin).Value)) : 0;
    const std::uint32_t dataValue = m_dataPin >= 0 ? std::uint32_t(ClampMidi7(Pin(m_dataPin).Value)) : 0;
    m_filter.store(std::uint32_t(channel) | std::uint32_t(data) << 1 | channelValue << 8 | dataValue << 16,
                   std::memory_order_release);
}

void TMidiReceivePort::SetPinValue(int i, Extended value)
{
    // Stored first, because keepFilterValues reads the values back from the pins.
    TMidiPort::SetPinValue(i, value);
    keepFilterValues();
}

void TMidiReceivePort::SimStart()
{
    TMidiPort::SimStart();
    keepFilterValues();
}

void TMidiReceivePort::ApplyMessage(std::uint32_t message)
{
    // A filtered pin supplies the value to compare with, so a message must not overwrite it.
    if (m_channelPin >= 0 && !ChannelFilter)
        Pin(m_channelPin).SetValue(status(message) & 0x0F);
    if (m_dataPin >= 0 && !DataFilter)
        Pin(m_dataPin).SetValue(data1(message));
    switch (m_value) {
    case Value::None:
        break;
    case Value::Data1:
        Pin(m_valuePin).SetValue(data1(message));
        break;
    case Value::Data2:
        Pin(m_valuePin).SetValue(data2(message));
        break;
    case Value::Fourteen:
        // Reverses the split done when sending: data bytes 0 and 64 give 8192, 127 and 127 give
        // 16383.
        Pin(m_valuePin).SetValue(data2(message) * 128 + data1(message));
        break;
    }
}

void TMidiReceivePort::SetChannelFilter(bool on)
{
    ChannelFilter = on;
    if (m_channelPin >= 0)
        Pin(m_channelPin).IsOutput = on;
    // Comes after the flag is stored, since the new word is built from it; until then arriving
    // messages meet the old filter.
    keepFilterValues();
}

void TMidiReceivePort::SetDataFilter(bool on)
{
    DataFilter = on;
    if (m_dataPin >= 0)
        Pin(m_dataPin).IsOutput = on;
    keepFilterValues();
}

// The indices are one higher than in the other channel ports because ON/OFF occupies pin 0. The
// kind 9 does not decide what is accepted, as this class overrides takes to admit 8 as well.
TMidiReceiveNotePort::TMidiReceiveNotePort() : TMidiReceivePort(9, 1, 2, 3, Value::Data2)
{
    Name = QStringLiteral("Receive Note ON/OFF");
    AddPin(QStringLiteral("ON/OFF"), QStringLiteral("ON"), 0.0L, 5.0L, false);
    addPins(*this, {kChannel, kNote, {"VEL", "Velocity", 127}}, 5);
    SetIsInput(true);
}

void TMidiReceiveNotePort::ApplyMessage(std::uint32_t message)
{
    // A note-on with velocity 0 counts as off, as MIDI devices commonly use it: 0x90, 60, 0 sets
    // the pin low, while 0x90, 60, 1 sets it high.
    Pin(0).SetBool((status(message) >> 4) == 9 && data2(message) > 0);
    TMidiReceivePort::ApplyMessage(message);
}

TMidiReceivePolyAftertouchPort::TMidiReceivePolyAftertouchPort() : TMidiReceivePort(0xA, 0, 1, 2, Value::Data2)
{
    Name = QStringLiteral("Receive Poly Aftertouch");
    addPins(*this, {kChannel, kNote, {"PAT", "PolyAftertouch", 127}}, 5);
    SetIsInput(true);
}

TMidiReceiveControlChangePort::TMidiReceiveControlChangePort() : TMidiReceivePort(0xB, 0, 1, 2, Value::Data2)
{
    Name = QStringLiteral("Receive Control Change");
    addPins(*this, {kChannel, {"CTL", "Control", 127}, {"VAL", "Value", 127}}, 5);
    SetIsInput(true);
}

// The program number is the data pin rather than a value pin, which lets the data filter select a
// single program.
TMidiReceivePrgChangePort::TMidiReceivePrgChangePort() : TMidiReceivePort(0xC, 0, 1, -1, Value::None)
{
    Name = QStringLiteral("Receive Program Change");
    addPins(*this, {kChannel, {"PRG", "Program", 127}}, 5);
    SetIsInput(true);
}

// There is no data pin, so the data filter has no effect here and the first data byte goes to the
// value pin.
TMidiReceiveChannelAftertouchPort::TMidiReceiveChannelAftertouchPort()
    : TMidiReceivePort(0xD, 0, -1, 1, Value::Data1)
{
    Name = QStringLiteral("Receive Channel Aftertouch");
    addPins(*this, {kChannel, {"CAT", "Channel Aftertouch", 127}}, 5);
    SetIsInput(true);
}

TMidiReceivePitchwheelPort::TMidiReceivePitchwheelPort() : TMidiReceivePort(0xE, 0, -1, 1, Value::Fourteen)
{
    Name = QStringLiteral("Receive Pitchwheel");
    addPins(*this, {kChannel, {"PTCH", "Pitchwheel", 127}}, 5);
    SetIsInput(true);
}

// Has no channel pin because the low nibble of a system status byte is the message code; takes
// compares the whole byte instead.
TMidiReceiveOthersPort::TMidiReceiveOthersPort() : TMidiReceivePort(0xF, -1, -1, -1, Value::None)
{
    SetCode(10);
}

void TMidiReceiveOthersPort::SetCode(int code)
{
    Code = std::uint8_t(code & 0x0F);
    ClearPins();
    // Pin and source must change together: ApplyMessage uses m_valuePin whenever m_value is not
    // None, so -1 may only go with None. For the codes without data, pin 0 is the clock and must
    // not receive a value.
    m_valuePin = Code == 2 || Code == 3 ? 0 : -1;
    m_value = Code == 2 ? Value::Fourteen : Code == 3 ? Value::Data1 : Value::None;
    addSystemMessagePins(*this, Code, true);
}
