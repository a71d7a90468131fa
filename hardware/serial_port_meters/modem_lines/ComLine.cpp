/*
 * Switches and senses the modem lines of a COM port in two ways: through a device handle that a
 * driver opens for itself, and through the shared port object. For the own handle a negative
 * number means closed, and each line call tests it before it touches the device layer. The
 * interface base ties that handle to the run, the INI file and the dialog's COM row. The wait and
 * the reset sequence at the end know no port; the sequence gets its line switching from the
 * caller.
 */
#include "hardware/serial_port_meters/modem_lines/ComLine.h"

#include "core/Clock.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/IniNumber.h"
#include "hardware/framework/SerialDevice.h"

TComLine::~TComLine()
{
    Close();
}

bool TComLine::Open(int com, const QString& user)
{
    // Closing first means a failed open never leaves the previous device held, and the fields
    // below are set only on success.
    Close();
    if (com < 1)
        return false;
    SerialDevices& devices = SerialDeviceLayer();
    const int fd = devices.Open(com, user);
    if (fd < 0) {
        NoticeNotOpened(com, devices.DevicePath(com), fd, user);
        return false;
    }
    m_fd = fd;
    m_devices = &devices;
    return true;
}

void TComLine::Close()
{
    // m_devices is null while the line is closed, so the handle must be tested before the pointer
    // is used.
    if (m_fd >= 0)
        m_devices->Close(m_fd);
    m_fd = -1;
    m_devices = nullptr;
}

void TComLine::SetDTR(bool on)
{
    if (m_fd >= 0)
        m_devices->SetModemLines(m_fd, SerialLine::kDTR, on);
}

void TComLine::SetRTS(bool on)
{
    if (m_fd >= 0)
        m_devices->SetModemLines(m_fd, SerialLine::kRTS, on);
}

void TComLine::SetBreak(bool on)
{
    if (m_fd >= 0)
        m_devices->SetBreak(m_fd, on);
}

unsigned TComLine::Inputs() const
{
    unsigned lines = 0;
    if (m_fd < 0 || m_devices->ModemLines(m_fd, lines) < 0)
        return 0;
    return lines & (SerialLine::kCTS | SerialLine::kDSR | SerialLine::kRI | SerialLine::kDCD);
}

bool TComLine::Cts() const
{
    return Inputs() & SerialLine::kCTS;
}

void TComLine::WriteZero()
{
    const char zero = 0;
    if (m_fd >= 0)
        m_devices->Write(m_fd, &zero, 1);
}

bool TComLine::SetUsbLine()
{
    if (m_fd < 0)
        return false;
    SerialLineSettings s;
    s.BaudRate = 256000;
    s.DataBits = 7;
    s.Parity = 0;
    s.StopBits = 0;
    return m_devices->Configure(m_fd, s) == 0;
}

// Busy wait on the calling thread. With a frequency of 10,000,000 a wait of 5 ms ends once the
// counter has advanced 50,000; a frequency of 0 means no such counter, and the tick count serves
// instead. A wait of 0 or less returns at the first test.
void PlainSleep(double milliseconds)
{
    const Clock& clock = Clock::instance();
    const std::int64_t frequency = clock.performanceFrequency();
    if (frequency != 0) {
        const std::int64_t start = clock.performanceCounter();
        while (double(clock.performanceCounter() - start) / double(frequency) * 1000.0 < milliseconds) {
        }
        return;
    }
    const std::uint32_t start = clock.tickCount();
    while (double(clock.tickCount() - start) < milliseconds) {
    }
}

bool TModemLinePort::LineOpen() const
{
    return Comm && Comm->IsOpen();
}

void TModemLinePort::Dtr(bool on)
{
    CommSetDTR(Comm.get(), on);
}

void TModemLinePort::Rts(bool on)
{
    CommSetRTS(Comm.get(), on);
}

void TModemLinePort::Break(bool on)
{
    CommSetBreak(Comm.get(), on);
}

bool TModemLinePort::Cts() const
{
    return CommModemLine(Comm.get(), 1);
}

bool TModemLinePort::Dsr() const
{
    return CommModemLine(Comm.get(), 2);
}

void TOwnComInterface::PrepareDevice(TRunContext& run)
{
    ShareSerialNotices(run);
    TTextedInterface::PrepareDevice(run);
}

void TOwnComInterface::SimStop()
{
    TIOInterface::SimStop();
    Line.Close();
}

void TOwnComInterface::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(QStringLiteral("COM"), BaseAddressEdit, TSerialInterface::ComItems(), 130);
}

void TOwnComInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeInteger(section, QStringLiteral("COM"), BaseAddress);
}

void TOwnComInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    // The test is for a number being present, not for its value, so a stored 0 is taken and means
    // no port. The range keeps the cast to 16 bits exact.
    if (const std::optional<int> com =
            ReadIniNumber(ini, section, QStringLiteral("COM"), 0, TSerialPortTable::kSize - 1))
        BaseAddress = std::uint16_t(*com);
    UpdateSubPorts();
}

void TOwnComInterface::OpenLine()
{
    Line.Close();
    if (BaseAddress != 0)
        Line.Open(BaseAddress, Name);
}

void TOwnComInterface::RestartAndResetPins()
{
    const bool wasActive = Active;
    if (wasActive)
        SimStop();
    SimStart();
    // The base version is named outright: an override of ResetPins may itself call this function,
    // as TCOM_D does, and a virtual call would then recurse without end.
    TIOInterface::ResetPins();
    if (!wasActive)
        SimStop();
}

// Takes at least 5 + 8 * 3 = 29 ms, all of it blocking. An exception out of `set` ends the
// sequence where it stands.
void LineResetSequence(const std::function<void(unsigned line, bool on)>& set)
{
    set(0, false);
    set(SerialLine::kDTR, false);
    set(SerialLine::kRTS, false);
    PlainSleep(5.0);
    for (int i = 0; i < 8; ++i) {
        set(SerialLine::kDTR, false);
        set(SerialLine::kRTS, true);
        PlainSleep(3.0);
        set(SerialLine::kDTR, false);
        set(SerialLine::kRTS, false);
    }
}
