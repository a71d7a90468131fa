#pragma once
// Joysticks played through pipes: a joystick device layer whose devices are
// kept in memory. Every open makes a pipe and writes the device's current
// state into it as records flagged JS_EVENT_INIT, as the kernel does; Move
// and Press change the state and write a change record into every open
// pipe of that device. A device marked broken refuses its opens.
//
// Install it for the lifetime of a test (ScopedJoysticks).

#include "hardware/framework/links/JoystickDevice.h"

#include <QString>

#include <cerrno>
#include <cstdint>
#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

class PipeJoysticks : public JoystickDevices {
public:
    struct Device {
        JoystickState State;
        bool Broken = false;
    };

    // count devices, all centred with no button pressed.
    explicit PipeJoysticks(int count = 1) : m_devices(size_t(count)) {}
    ~PipeJoysticks() override
    {
        for (const auto& [readFd, pipe] : m_pipes) {
            ::close(readFd);
            ::close(pipe.WriteFd);
        }
    }

    QString DevicePath(int index) const override { return QStringLiteral("pipe:js%1").arg(index); }
    int Count() const override { return int(m_devices.size()); }
    int Open(int index) override
    {
        ++Opens;
        if (index < 0 || index >= Count())
            return -ENOENT;
        if (m_devices[size_t(index)].Broken)
            return -EIO;
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            return -errno;
        m_pipes[fds[0]] = {index, fds[1]};
        const JoystickState& s = m_devices[size_t(index)].State;
        for (size_t a = 0; a < s.Axes.size(); ++a)
            write(fds[1], {0, s.Axes[a], JS_EVENT_AXIS | JS_EVENT_INIT, std::uint8_t(a)});
        for (std::uint8_t b = 0; b < 4; ++b)
            write(fds[1], {0, std::int16_t((s.Buttons >> b) & 1), JS_EVENT_BUTTON | JS_EVENT_INIT, b});
        return fds[0];
    }
    void Close(int fd) override
    {
        const auto it = m_pipes.find(fd);
        if (it == m_pipes.end())
            return;
        ::close(it->second.WriteFd);
        ::close(fd);
        m_pipes.erase(it);
    }
    int Read(int fd, js_event* events, int count) override
    {
        ++Reads;
        return JoystickDevices::Read(fd, events, count);
    }

    // Moves axis (0 X, 1 Y, 2 Z) of device index to value (kernel scale).
    void Move(int index, int axis, std::int16_t value)
    {
        send(index, {0, value, JS_EVENT_AXIS, std::uint8_t(axis)});
    }
    void Press(int index, int button, bool down)
    {
        send(index, {0, std::int16_t(down ? 1 : 0), JS_EVENT_BUTTON, std::uint8_t(button)});
    }
    Device& At(int index) { return m_devices.at(size_t(index)); }
    int OpenCount() const { return int(m_pipes.size()); }

    int Opens = 0;
    int Reads = 0;

private:
    struct Pipe {
        int Index = 0;
        int WriteFd = -1;
    };
    static void write(int fd, js_event e)
    {
        [[maybe_unused]] const ssize_t n = ::write(fd, &e, sizeof e);
    }
    void send(int index, js_event e)
    {
        m_devices.at(size_t(index)).State.Apply(e);
        for (const auto& [readFd, pipe] : m_pipes)
            if (pipe.Index == index)
                write(pipe.WriteFd, e);
    }

    std::vector<Device> m_devices;
    std::map<int, Pipe> m_pipes;
};

// Installs a pipe joystick layer while it lives.
class ScopedJoysticks {
public:
    explicit ScopedJoysticks(JoystickDevices& devices) { InstallJoystickDevices(&devices); }
    ~ScopedJoysticks() { InstallJoystickDevices(nullptr); }
    ScopedJoysticks(const ScopedJoysticks&) = delete;
    ScopedJoysticks& operator=(const ScopedJoysticks&) = delete;
};
