/*
 * Lists, opens and drives MIDI devices through the ALSA sequencer, and holds the choice between
 * that layer and an installed one. A listing fills a table of port addresses whose index is the
 * device id, and open, send and connect calls look their address up there. Incoming events arrive
 * on a second sequencer handle, where a reader thread decodes them, matches the sender against the
 * open inputs and passes them to the receiver. The open inputs and the receiver are shared between
 * threads, each under its own mutex; delivery takes the first, then the second.
 */
#include "hardware/framework/links/MidiBackend.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>
#include <vector>

void MidiBackend::SetReceiver(Receiver receiver, void* context)
{
    // Function and context change under one lock, so a delivery cannot pair the new function with
    // the old context.
    const std::lock_guard lock(m_receiverLock);
    m_receiver = receiver;
    m_context = context;
}

void MidiBackend::Deliver(int device, std::uint32_t message)
{
    // The lock stays held during the call, which is what makes SetReceiver wait. The mutex is not
    // recursive, so a receiver must not call SetReceiver itself.
    const std::lock_guard lock(m_receiverLock);
    if (m_receiver)
        m_receiver(m_context, device, message);
}

namespace {

// ALSA reports to stderr unless a handler is set; a machine without a
// sequencer ("No such file or directory") is no fault of this program.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

constexpr int kNameLength = 32;
// Input devices open at one time.
constexpr int kMaxOpenInputs = 64;

// Bytes a short message with that status byte takes on the wire.
int messageLength(std::uint8_t status)
{
    // Masking with 0xE0 puts 0xC0..0xDF together, the program changes and channel aftertouches
    // with one data byte: 0xC5 gives 0xC0 and so 2, while 0x95 gives 0x80 and 0xE3 gives 0xE0,
    // both 3.
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF2:
        return 3;
    case 0xF1:
    case 0xF3:
        return 2;
    default:
        return 1;
    }
}

class AlsaMidiBackend final : public MidiBackend {
public:
    AlsaMidiBackend();
    ~AlsaMidiBackend() override;

    QStringList InputNames() override { return list(true); }
    QStringList OutputNames() override { return list(false); }
    bool OpenInput(int device) override;
    void CloseInput(int device) override;
    bool OpenOutput(int device) override;
    void CloseOutput(int device) override;
    bool Send(int device, std::uint32_t message) override;
    bool Connect(int input, int output) override;
    void Disconnect(int input, int output) override;

private:
    struct OpenInputEntry {
        snd_seq_addr_t Address{};
        int Device = -1;
    };

    QStringList list(bool inputs);
    bool address(bool input, int device, snd_seq_addr_t& out) const;
    bool subscribe(const snd_seq_addr_t& sender, const snd_seq_addr_t& dest, bool on);
    void read();

    // The GUI thread's handle (listing, sending, subscribing) and the
    // reader thread's (receiving): a handle is used by one thread only.
    snd_seq_t* m_seq = nullptr;
    snd_seq_t* m_in = nullptr;
    // Source port of every sent event.
    int m_outPort = -1;
    snd_seq_addr_t m_inAddress{};
    // Used for sending alone; the reader thread makes a decoder of its own, so neither needs a
    // lock.
    snd_midi_event_t* m_encoder = nullptr;
    // Index is the device id. The next listing of the same direction replaces the table, and ids
    // then refer to the new one.
    std::vector<snd_seq_addr_t> m_inputs;
    std::vector<snd_seq_addr_t> m_outputs;

    // The open inputs by sender address, read by the reader thread.
    std::mutex m_openLock;
    // An entry with a negative Device is free. Guarded by m_openLock, as the GUI thread writes it
    // while the reader searches it.
    std::array<OpenInputEntry, kMaxOpenInputs> m_open{};

    // An eventfd counter that the reader polls beside the sequencer; writing to it ends the
    // thread.
    int m_wake = -1;
    std::thread m_reader;
};

AlsaMidiBackend::AlsaMidiBackend()
{
    snd_lib_error_set_handler(quietAlsa);
    if (snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        m_seq = nullptr;
        return;
    }
    // Non-blocking, so that the reader can drain the queue until it is empty and then wait in
    // poll, where the wake-up counter reaches it too.
    if (snd_seq_open(&m_in, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        m_in = nullptr;
        // Without the input handle the output handle goes as well: a null m_seq alone then means
        // that there is no sequencer, and that is what the other methods test.
        snd_seq_close(m_seq);
        m_seq = nullptr;
        return;
    }
    snd_seq_set_client_name(m_seq, "Quendrix");
    snd_seq_set_client_name(m_in, "Quendrix in");
    m_outPort = snd_seq_create_simple_port(m_seq, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_NO_EXPORT,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    const int inPort =
        snd_seq_create_simple_port(m_in, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    m_inAddress.client = std::uint8_t(snd_seq_client_id(m_in));
    m_inAddress.port = std::uint8_t(inPort < 0 ? 0 : inPort);
    snd_midi_event_new(16, &m_encoder);
    snd_midi_event_no_status(m_encoder, 1);
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, because the thread uses m_in and m_wake without a lock and they must be set by
    // then. After an early return above no thread exists.
    m_reader = std::thread([this] { read(); });
}

AlsaMidiBackend::~AlsaMidiBackend()
{
    // The thread has to end before the descriptor and the handle it polls are closed.
    if (m_reader.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof one);
        m_reader.join();
    }
    if (m_wake >= 0)
        close(m_wake);
    if (m_encoder)
        snd_midi_event_free(m_encoder);
    if (m_in)
        snd_seq_close(m_in);
    if (m_seq)
        snd_seq_close(m_seq);
}

QStringList AlsaMidiBackend::list(bool inputs)
{
    std::vector<snd_seq_addr_t>& addresses = inputs ? m_inputs : m_outputs;
    // Cleared before the sequencer test, so names and addresses always have the same length, even
    // when both are empty.
    addresses.clear();
    QStringList names;
    if (!m_seq)
        return names;
    const unsigned wanted = inputs ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                   : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_malloc(&client);
    snd_seq_port_info_malloc(&port);
    // The query returns the next client above the given number, so -1 starts with the first. The
    // port query below works the same way and is set back for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // Leaves out the sequencer's own system client and both clients of this object, which
        // would otherwise be offered as devices.
        if (id == SND_SEQ_CLIENT_SYSTEM || id == snd_seq_client_id(m_seq) || id == m_inAddress.client)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(m_seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // Both wanted bits must be present: a port that can be read but not subscribed to is
            // left out.
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            // Address and name are appended together, which keeps the name's position equal to the
            // device id. Shortened names may coincide; the position still tells them apart.
            addresses.push_back(*snd_seq_port_info_get_addr(port));
            names << QString::fromLocal8Bit(snd_seq_port_info_get_name(port)).left(kNameLength);
        }
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    return names;
}

// Translates a device id of the last listing into a port address. On false, out is left as it was;
// a true result also tells the caller that m_seq is open.
bool AlsaMidiBackend::address(bool input, int device, snd_seq_addr_t& out) const
{
    const std::vector<snd_seq_addr_t>& addresses = input ? m_inputs : m_outputs;
    if (!m_seq || device < 0 || size_t(device) >= addresses.size())
        return false;
    out = addresses[size_t(device)];
    return true;
}

// Makes or removes a connection between two ports. Needs an open m_seq, which callers ensure by
// getting an address from address() first.
bool AlsaMidiBackend::subscribe(const snd_seq_addr_t& sender, const snd_seq_addr_t& dest, bool on)
{
    snd_seq_port_subscribe_t* sub = nullptr;
    snd_seq_port_subscribe_malloc(&sub);
    snd_seq_port_subscribe_set_sender(sub, &sender);
    snd_seq_port_subscribe_set_dest(sub, &dest);
    const int result = on ? snd_seq_subscribe_port(m_seq, sub) : snd_seq_unsubscribe_port(m_seq, sub);
    snd_seq_port_subscribe_free(sub);
    return result >= 0;
}

bool AlsaMidiBackend::OpenInput(int device)
{
    snd_seq_addr_t sender{};
    if (!address(true, device, sender))
        return false;
    {
        // The entry is made before subscribing, since events may arrive as soon as the
        // subscription stands and the reader drops those without an entry. A full table refuses
        // the open.
        const std::lock_guard lock(m_openLock);
        auto free = std::find_if(m_open.begin(), m_open.end(), [](const OpenInputEntry& e) { return e.Device < 0; });
        if (free == m_open.end())
            return false;
        *free = OpenInputEntry{sender, device};
    }
    if (subscribe(sender, m_inAddress, true))
        return true;
    // Takes the entry back, so that a failed open does not use up a place.
    CloseInput(device);
    return false;
}

void AlsaMidiBackend::CloseInput(int device)
{
    snd_seq_addr_t sender{};
    if (address(true, device, sender))
        subscribe(sender, m_inAddress, false);
    // The reader delivers while holding this lock, so taking it waits for a delivery in progress.
    // Events still queued afterwards find no entry and are dropped. For the same reason a receiver
    // must not call CloseInput.
    const std::lock_guard lock(m_openLock);
    for (OpenInputEntry& e : m_open)
        if (e.Device == device)
            e = OpenInputEntry{};
}

// Only checks the id: each event is addressed to its port directly, so there is no connection to
// make here or to undo in CloseOutput.
bool AlsaMidiBackend::OpenOutput(int device)
{
    snd_seq_addr_t dest{};
    return address(false, device, dest);
}

void AlsaMidiBackend::CloseOutput(int) {}

bool AlsaMidiBackend::Send(int device, std::uint32_t message)
{
    snd_seq_addr_t dest{};
    if (!address(false, device, dest) || !m_encoder)
        return false;
    // Lowest byte first: 0x007F3C90 becomes 0x90, 0x3C, 0x7F, and messageLength(0x90) passes on
    // all three.
    const std::array<unsigned char, 3> bytes{std::uint8_t(message), std::uint8_t(message >> 8),
                                             std::uint8_t(message >> 16)};
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // Drops what an earlier incomplete message may have left in the encoder.
    snd_midi_event_reset_encode(m_encoder);
    // The encoder may accept bytes without completing an event; the type then stays NONE and
    // nothing is sent.
    if (snd_midi_event_encode(m_encoder, bytes.data(), messageLength(bytes[0]), &ev) <= 0
        || ev.type == SND_SEQ_EVENT_NONE)
        return false;
    snd_seq_ev_set_source(&ev, m_outPort);
    snd_seq_ev_set_dest(&ev, dest.client, dest.port);
    // Bypasses the queues, and the direct output below bypasses the handle's buffer, so no drain
    // call is needed.
    snd_seq_ev_set_direct(&ev);
    return snd_seq_event_output_direct(m_seq, &ev) >= 0;
}

bool AlsaMidiBackend::Connect(int input, int output)
{
    snd_seq_addr_t sender{};
    snd_seq_addr_t dest{};
    // Nothing is subscribed unless both ids are valid.
    return address(true, input, sender) && address(false, output, dest) && subscribe(sender, dest, true);
}

void AlsaMidiBackend::Disconnect(int input, int output)
{
    snd_seq_addr_t sender{};
    snd_seq_addr_t dest{};
    if (address(true, input, sender) && address(false, output, dest))
        subscribe(sender, dest, false);
}

// The reader thread: waits on the input handle and the wake-up counter,
// turns each event into a short message and hands it on.
void AlsaMidiBackend::read()
{
    snd_midi_event_t* decoder = nullptr;
    if (snd_midi_event_new(16, &decoder) < 0)
        return;
    // Turns off running status, so each decoded message begins with its status byte, as the test
    // and the packing below expect.
    snd_midi_event_no_status(decoder, 1);
    const int count = snd_seq_poll_descriptors_count(m_in, POLLIN);
    // One place more than ALSA needs; the last holds the wake-up counter, which fds.back() tests
    // below.
    std::vector<pollfd> fds(size_t(count) + 1);
    snd_seq_poll_descriptors(m_in, fds.data(), unsigned(count), POLLIN);
    fds[size_t(count)] = pollfd{m_wake, POLLIN, 0};
    for (;;) {
        snd_seq_event_t* ev = nullptr;
        while (snd_seq_event_input(m_in, &ev) >= 0 && ev) {
            // Zeroed for each event, so data bytes a short message lacks are 0: program change C2
            // 05 becomes 0x000005C2.
            std::array<unsigned char, 16> bytes{};
            snd_midi_event_reset_decode(decoder);
            const long n = snd_midi_event_decode(decoder, bytes.data(), long(bytes.size()), ev);
            // Passes on complete messages of one to three bytes that start with a status byte;
            // system exclusive data and events without a MIDI form are skipped.
            if (n < 1 || n > 3 || bytes[0] < 0x80 || bytes[0] == 0xF0 || bytes[0] == 0xF7)
                continue;
            const std::uint32_t message = bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
            // Held through Deliver, which CloseInput relies on.
            const std::lock_guard lock(m_openLock);
            for (const OpenInputEntry& e : m_open)
                if (e.Device >= 0 && e.Address.client == ev->source.client && e.Address.port == ev->source.port) {
                    Deliver(e.Device, message);
                    break;
                }
        }
        // A signal merely interrupts the wait and the loop goes on; other errors end the thread.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        if (fds.back().revents & POLLIN)
            break;
    }
    snd_midi_event_free(decoder);
}

// Returns a reference, so the same function serves to read and to replace the pointer. Null means
// that none is installed.
MidiBackend*& installedMidiBackend()
{
    static MidiBackend* b = nullptr;
    return b;
}

} // namespace

std::unique_ptr<MidiBackend> CreateAlsaMidiBackend()
{
    return std::make_unique<AlsaMidiBackend>();
}

MidiBackend& MidiBackendLayer()
{
    if (MidiBackend* b = installedMidiBackend())
        return *b;
    // Created on the first call that finds nothing installed, so a layer installed beforehand
    // keeps ALSA from being opened. Once made it stays, and InstallMidiBackend(nullptr) brings
    // back the same object.
    static const std::unique_ptr<MidiBackend> system = CreateAlsaMidiBackend();
    return *system;
}

// Takes no ownership: the caller keeps the layer alive while it is installed and deletes it
// afterwards.
void InstallMidiBackend(MidiBackend* backend)
{
    installedMidiBackend() = backend;
}
