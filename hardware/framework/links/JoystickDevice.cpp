/*
 * Reads game controllers from the kernel's js device files and folds their event records into a
 * current state. JoystickReader fetches the layer anew for each open, read and close, so the layer
 * must not be swapped while a reader is open, or its descriptor would go to a different layer.
 * ReadableJoysticks probes the indices with short-lived readers, and JoystickChoices turns the
 * result into dialog items.
 */
#include "hardware/framework/links/JoystickDevice.h"

#include "core/Translation.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

QString JoystickDevices::DevicePath(int index) const
{
    return QStringLiteral("/dev/input/js%1").arg(index);
}

int JoystickDevices::Count() const
{
    static const QRegularExpression js(QStringLiteral("^js(\\d+)$"));
    int count = 0;
    // Qt lists device nodes only with QDir::System; QDir::Files alone would miss them.
    const QStringList names = QDir(QStringLiteral("/dev/input")).entryList(QDir::System | QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = js.match(name);
        // Numbers may have gaps: js0 and js3 give 4, and the missing indices show up later as
        // failed opens.
        if (m.hasMatch())
            count = std::max(count, m.captured(1).toInt() + 1);
    }
    return count;
}

int JoystickDevices::Open(int index)
{
    if (index < 0)
        return -ENOENT;
    const QByteArray path = DevicePath(index).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd < 0 ? -errno : fd;
}

void JoystickDevices::Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

int JoystickDevices::Read(int fd, js_event* events, int count)
{
    // The lower bound of 0 keeps a negative count from becoming a huge size_t.
    const ssize_t n = ::read(fd, events, sizeof(js_event) * size_t(std::max(count, 0)));
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -errno;
    return int(size_t(n) / sizeof(js_event));
}

namespace {
JoystickDevices*& installed()
{
    static JoystickDevices* devices = nullptr;
    return devices;
}
}

JoystickDevices& JoystickDeviceLayer()
{
    static JoystickDevices system;
    return installed() ? *installed() : system;
}

void InstallJoystickDevices(JoystickDevices* devices)
{
    installed() = devices;
}

int JoystickRawAxis(int value)
{
    // Held in 64 bits because the product below reaches 65534 * 65535, beyond a 32-bit int.
    const std::int64_t v = std::clamp(value, -32767, 32767) + 32767;  // 0 .. 65534
    // Adding half the divisor rounds to nearest: -32767 gives 0, 0 gives 32768 and 32767 gives
    // 65535.
    return static_cast<int>((v * 65535 + 32767) / 65534);
}

void JoystickState::Apply(const js_event& event)
{
    // The INIT flag is masked off so that initial records set the state just as changes do.
    switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS:
        if (event.number < Axes.size())
            Axes[event.number] = event.value;
        break;
    case JS_EVENT_BUTTON:
        // A shift by 32 or more would be undefined for a 32-bit value.
        if (event.number < 32) {
            const std::uint32_t bit = std::uint32_t(1) << event.number;
            Buttons = event.value ? (Buttons | bit) : (Buttons & ~bit);
        }
        break;
    default:
        break;
    }
}

JoystickReader::~JoystickReader()
{
    Close();
}

bool JoystickReader::Open(int index)
{
    Close();
    m_state = {};
    const int fd = JoystickDeviceLayer().Open(index);
    if (fd < 0)
        return false;
    m_fd = fd;
    if (!Poll()) {
        Close();
        return false;
    }
    return true;
}

void JoystickReader::Close()
{
    if (m_fd >= 0)
        JoystickDeviceLayer().Close(m_fd);
    m_fd = -1;
}

bool JoystickReader::Poll()
{
    if (m_fd < 0)
        return false;
    std::array<js_event, 32> events;
    for (;;) {
        const int n = JoystickDeviceLayer().Read(m_fd, events.data(), int(events.size()));
        if (n < 0)
            return false;
        for (int i = 0; i < n; ++i)
            m_state.Apply(events[size_t(i)]);
        // A full batch may have more behind it: 40 queued records take reads of 32 and 8, while
        // exactly 32 take a second read that returns 0.
        if (n < int(events.size()))
            return true;
    }
}

std::vector<int> ReadableJoysticks()
{
    std::vector<int> indices;
    const int count = JoystickDeviceLayer().Count();
    for (int i = 0; i < count; ++i) {
        // Declared inside the loop, so the destructor closes each device before the next one is
        // opened.
        JoystickReader reader;
        if (reader.Open(i))
            indices.push_back(i);
    }
    return indices;
}

std::vector<JoystickChoice> JoystickChoices()
{
    std::vector<JoystickChoice> choices{{Translate(QStringLiteral("Kein")), 0}};
    for (const int i : ReadableJoysticks())
        choices.push_back({QStringLiteral("Joystick #%1").arg(i + 1), i + 1});
    return choices;
}
