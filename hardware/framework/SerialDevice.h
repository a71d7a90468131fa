#pragma once
// The serial device layer: what the serial port object (Comm.h) asks of the
// system's serial lines, one call each. Every call returns 0 (or a count)
// on success and the negated system error number on failure.
//
// COM n (1..31) names a device through Settings/PORTS.INI in ExeFolder
// (the user's own copy of it first, as for every settings file),
// section "COM", key "COMn" (for example COM1=/dev/ttyUSB0); a COM number
// without a key is the n-th ttyS device (COM1 = /dev/ttyS0). USB adapters
// and pseudo terminals are set there.
//
// A device that one port object holds is refused to every other open of the
// program (-EBUSY), whichever path names it; TIOCEXCL keeps other processes
// out (except root's).
//
// The layer is replaceable: InstallSerialDevices() puts another in place
// (tests: a pseudo terminal mapping, a fake line driver); nullptr brings
// back the system one. Calls come from the GUI thread, except Wait, the
// queue counts, ModemLines and LineCounts, which a port's event thread
// also makes.

#include <QString>

#include <cstdint>

// Line settings as the port object applies them. 4 data bits and 1.5 stop
// bits are kept here but cannot be set on a line (-EINVAL).
struct SerialLineSettings {
    int BaudRate = 9600;
    int DataBits = 8;   // 4..8
    int Parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int StopBits = 0;   // 0: 1, 1: 1.5, 2: 2 stop bits
    quint8 XonChar = 17;
    quint8 XoffChar = 19;
    quint8 ErrorChar = 0;
    quint8 EofChar = 0;
    quint8 EvtChar = 0;
    int XonLimit = 1024;   // receive queue fill levels of software flow
    int XoffLimit = 1024;  // control; kept, no line of this system uses them
    bool operator==(const SerialLineSettings&) const = default;
};

// Modem lines, as bits of ModemLines and SetModemLines.
namespace SerialLine {
inline constexpr unsigned kDTR = 0x01;
inline constexpr unsigned kRTS = 0x02;
inline constexpr unsigned kCTS = 0x04;
inline constexpr unsigned kDSR = 0x08;
inline constexpr unsigned kRI = 0x10;
inline constexpr unsigned kDCD = 0x20;
}

// Counters of line events since the device was set up (drivers that count
// them; pseudo terminals do not).
struct SerialLineCounts {
    quint32 Cts = 0, Dsr = 0, Ring = 0, Dcd = 0;
    quint32 Frame = 0, Overrun = 0, Parity = 0, Break = 0, BufferOverrun = 0;
};

class SerialDevices {
public:
    SerialDevices() = default;
    virtual ~SerialDevices() = default;
    SerialDevices(const SerialDevices&) = delete;
    SerialDevices& operator=(const SerialDevices&) = delete;

    // The device COM n names; empty for numbers outside 1..31 and for a
    // path in PORTS.INI that holds a NUL (reported as a bad value).
    virtual QString DevicePath(int com) const;

    // Opens COM n for reading and writing without blocking and returns its
    // descriptor: -ENOENT and the like when there is no such device,
    // -EBUSY when it is held (by this program or, through TIOCEXCL, by
    // another), -ENOTTY when the path names no terminal (a directory, a
    // FIFO, a file, /dev/null). `user` names what opens it (a block of the
    // circuit), for the notice of a later open that finds it held.
    int Open(int com, const QString& user = {});
    // Gives the device free again and closes the descriptor.
    void Close(int fd);
    // Whether the device that COM n names is held by an open of this program.
    bool Held(int com) const;
    // The user named by the open of this program that holds the device COM
    // n names; empty when none holds it or it was opened without a name.
    QString HolderOf(int com) const;

    // Applies baud rate, data bits, parity, stop bits and the special
    // characters in raw mode without flow control; -EINVAL for settings
    // the line cannot take, which then keeps its old ones.
    virtual int Configure(int fd, const SerialLineSettings& settings);
    // Bytes read (0 when none are queued) or -errno; never waits.
    virtual int Read(int fd, void* buffer, int count);
    // Bytes written (possibly fewer than count) or -errno; never waits.
    virtual int Write(int fd, const void* buffer, int count);
    // Bytes in the receive / transmit queue, or -errno.
    virtual int InQueue(int fd);
    virtual int OutQueue(int fd);
    // The modem lines (SerialLine bits); -ENOTTY on lines without them.
    virtual int ModemLines(int fd, unsigned& lines);
    // Sets (on) or clears the given output lines (kDTR, kRTS).
    virtual int SetModemLines(int fd, unsigned lines, bool on);
    virtual int SetBreak(int fd, bool on);
    // Discards received (in) and unsent (out) data.
    virtual int Purge(int fd, bool in, bool out);
    virtual int LineCounts(int fd, SerialLineCounts& counts);
    // Waits up to timeoutMs (-1: without limit) until the line has data to
    // read (wantIn), room to write (wantOut), or wakeFd (when not -1) can be
    // read. Returns a mask: 1 readable, 2 writable, 4 woken, 8 hung up (the
    // far end is gone: with wantIn or wantOut); 0 on time-out; or -errno.
    virtual int Wait(int fd, bool wantIn, bool wantOut, int wakeFd, int timeoutMs);

    static constexpr int kReadable = 1;
    static constexpr int kWritable = 2;
    static constexpr int kWoken = 4;
    static constexpr int kHungUp = 8;

protected:
    // Opens the path and returns a descriptor or -errno; the base class
    // checks the device, takes it exclusively and registers it.
    virtual int OpenDevice(const QString& path);
    virtual void CloseDevice(int fd);
};

// The process-wide serial device layer.
SerialDevices& SerialDeviceLayer();
void InstallSerialDevices(SerialDevices* devices);

// Settings/PORTS.INI in ExeFolder, or the user's own copy of it where
// there is one (ReadPlace, FilePlaces.h).
QString PortsFileName();
