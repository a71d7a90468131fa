#pragma once
// The joystick device layer: what the joystick interface asks of the
// system's game controllers, over the kernel joystick API
// (linux/joystick.h). Joystick index i (0-based) is /dev/input/js<i>; the
// user-facing joystick number is i + 1, 0 meaning none.
//
// A joystick descriptor delivers js_event records. Right after the open the
// kernel queues one record per axis and button flagged JS_EVENT_INIT, which
// give the first state; later records report changes. Reads never wait.
//
// The layer is replaceable: InstallJoystickDevices() puts another in place
// (tests: records fed through a pipe); nullptr brings back the system one.
// Calls come from the GUI thread.

#include <QString>

#include <linux/joystick.h>

#include <array>
#include <cstdint>
#include <vector>

class JoystickDevices {
public:
    JoystickDevices() = default;
    virtual ~JoystickDevices() = default;
    JoystickDevices(const JoystickDevices&) = delete;
    JoystickDevices& operator=(const JoystickDevices&) = delete;

    // The device of joystick index i: /dev/input/js<i>.
    virtual QString DevicePath(int index) const;
    // The number of joysticks the system supports: one more than the highest
    // js device number present, 0 when there is none.
    virtual int Count() const;
    // Opens joystick index i for reading without blocking and returns its
    // descriptor, or -errno (-ENOENT when there is no such device).
    virtual int Open(int index);
    virtual void Close(int fd);
    // Reads up to count whole records without waiting: the number read, 0
    // when none are queued, or -errno.
    virtual int Read(int fd, js_event* events, int count);
};

// The process-wide joystick device layer.
JoystickDevices& JoystickDeviceLayer();
void InstallJoystickDevices(JoystickDevices* devices);

// The raw position of an axis: -32767 .. 32767 mapped linearly onto
// 0 .. 65535 (the kernel's -32768 counts as -32767).
int JoystickRawAxis(int value);

// The position of one joystick as its records leave it: three axes in the
// kernel's scale and the buttons as bit flags (bit k: button k + 1).
struct JoystickState {
    std::array<std::int16_t, 3> Axes{};
    std::uint32_t Buttons = 0;
    // Takes one record in (initial or change); axes beyond the third and
    // buttons beyond the 32nd are ignored.
    void Apply(const js_event& event);
};

// One open joystick: its descriptor and the state its records gave so far.
// Closes the descriptor when destroyed.
class JoystickReader {
public:
    JoystickReader() = default;
    ~JoystickReader();
    JoystickReader(const JoystickReader&) = delete;
    JoystickReader& operator=(const JoystickReader&) = delete;

    // Opens joystick index i of the installed layer and takes in the
    // records queued so far (the initial state). False when the device
    // cannot be opened or read; the reader is then closed.
    bool Open(int index);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Takes in every queued record without waiting. False on a read error
    // (the state keeps what it had).
    bool Poll();
    const JoystickState& State() const { return m_state; }

private:
    int m_fd = -1;
    JoystickState m_state;
};

// The indices (0-based) of the system's joysticks (0 .. Count() - 1) whose
// position can be read now, in order.
std::vector<int> ReadableJoysticks();

// One item of a joystick choice: its text and the joystick number it
// stands for.
struct JoystickChoice {
    QString Text;
    int Number = 0;
};

// The joystick choices of a settings row: Translate("Kein") with number 0,
// then "Joystick #" + (i + 1) with number i + 1 for every joystick i of the
// system (0 .. Count() - 1) whose position can be read now.
std::vector<JoystickChoice> JoystickChoices();
