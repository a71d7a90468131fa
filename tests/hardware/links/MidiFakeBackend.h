#pragma once
// A MIDI layer in the process: two inputs and two outputs, every open,
// close, send and forwarding connection recorded, and received messages fed
// from a thread of its own, as the system's layer delivers them. The scope
// installs it with an administrator over it for the program.

#include "hardware/framework/links/Midi.h"

#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

class FakeMidiBackend final : public MidiBackend {
public:
    QStringList Inputs{QStringLiteral("Keyboard"), QStringLiteral("Drum pad")};
    QStringList Outputs{QStringLiteral("Synth"), QStringLiteral("Sampler")};
    std::vector<int> InputOpens, InputCloses, OutputOpens, OutputCloses;
    std::vector<std::pair<int, std::uint32_t>> Sent;
    std::vector<std::pair<int, int>> Connects, Disconnects;

    QStringList InputNames() override { return Inputs; }
    QStringList OutputNames() override { return Outputs; }
    bool OpenInput(int device) override
    {
        InputOpens.push_back(device);
        const std::lock_guard lock(m_lock);
        m_open.insert(device);
        return true;
    }
    void CloseInput(int device) override
    {
        InputCloses.push_back(device);
        const std::lock_guard lock(m_lock);
        m_open.erase(device);
    }
    bool OpenOutput(int device) override
    {
        OutputOpens.push_back(device);
        return true;
    }
    void CloseOutput(int device) override { OutputCloses.push_back(device); }
    bool Send(int device, std::uint32_t message) override
    {
        Sent.emplace_back(device, message);
        return true;
    }
    bool Connect(int input, int output) override
    {
        Connects.emplace_back(input, output);
        return true;
    }
    void Disconnect(int input, int output) override { Disconnects.emplace_back(input, output); }

    // The device sends the messages: delivered on a thread of the layer's
    // own while the device is open; returns when all are through.
    void Feed(int device, std::vector<std::uint32_t> messages)
    {
        std::thread feeder([this, device, messages = std::move(messages)] {
            for (const std::uint32_t m : messages) {
                const std::lock_guard lock(m_lock);
                if (m_open.count(device))
                    Deliver(device, m);
            }
        });
        feeder.join();
    }

private:
    std::mutex m_lock;
    std::set<int> m_open;
};

// The fake layer and an administrator on it, installed for a scope.
class ScopedFakeMidi {
public:
    ScopedFakeMidi()
    {
        InstallMidiBackend(&Backend);
        InstallMidiAdministrator(&Administrator);
    }
    ~ScopedFakeMidi()
    {
        InstallMidiAdministrator(nullptr);
        InstallMidiBackend(nullptr);
    }
    ScopedFakeMidi(const ScopedFakeMidi&) = delete;
    ScopedFakeMidi& operator=(const ScopedFakeMidi&) = delete;

    FakeMidiBackend Backend;
    TMidiAdministrator Administrator{Backend};
};
