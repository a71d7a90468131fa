#pragma once
// What the modem-line drivers share:
//
// TComLine: a COM device a driver opens for itself through the serial
// device layer (SerialDevice.h: the PORTS.INI map and its exclusive open),
// not through the table of shared port objects. Every line call does
// nothing while the line is closed; results of the calls are not checked
// (a line that refuses a change simply keeps its state).
//
// TModemLinePort: the sub-port of the drivers on the shared port object;
// their interfaces are serial devices (TSerialDevice, SerialInterface.h).
//
// PlainSleep: a wait on the clock during which nothing else runs (no idle
// callback, no events), for reset sequences that must not be re-entered.

#include "hardware/framework/SerialInterface.h"
#include "hardware/framework/TextedInterface.h"

#include <functional>

class SerialDevices;

// A sub-port that switches and senses the lines of the shared port object
// (Comm.h: nothing while it is closed; a refused change raises ECommError).
class TModemLinePort : public TSerialPort {
public:
    bool LineOpen() const;
    void Dtr(bool on);
    void Rts(bool on);
    // Sets or clears the break state and purges both directions.
    void Break(bool on);
    bool Cts() const;
    bool Dsr() const;
};

class TComLine {
public:
    TComLine() = default;
    ~TComLine();
    TComLine(const TComLine&) = delete;
    TComLine& operator=(const TComLine&) = delete;

    // Opens COM n (1..31) exclusively for `user` (the block named in
    // notices); false (and closed) when there is no such device or it is
    // held.
    bool Open(int com, const QString& user = {});
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    void SetDTR(bool on);
    void SetRTS(bool on);
    void SetBreak(bool on);
    // The input lines (SerialLine bits); 0 when closed or unreadable.
    unsigned Inputs() const;
    bool Cts() const;
    // Writes one byte 0x00 (the clock of the USB modules).
    void WriteZero();
    // 256000 baud, 7 data bits, no parity, 1 stop bit (the USB modules'
    // virtual port); false when the line does not take it.
    bool SetUsbLine();

private:
    int m_fd = -1;
    SerialDevices* m_devices = nullptr;  // the layer the line was opened on
};

// The base of the drivers that open their COM device themselves: the COM
// number is the base address (0 = none), copied to every sub-port. The
// line is closed until SimStart (OpenLine) and closed again at SimStop.
// INI: "Name" and "COM". The settings dialog adds the row "COM" (width
// 130: "Kein", "COM 1".."COM 19") on BaseAddressEdit.
class TOwnComInterface : public TTextedInterface<TIOInterface> {
public:
    // The run's serial notices (ShareSerialNotices), then the inherited
    // preparation.
    void PrepareDevice(TRunContext& run) override;
    // The inherited stop, then the line closed.
    void SimStop() override;
    void getKonfigData() override;
    void SaveToIni(IniFile& ini, const QString& section) override;
    // BaseAddress := "COM", then UpdateSubPorts; a missing or unreadable
    // "COM", or one outside 0..31, keeps the base address (ReadIniNumber
    // reports the text).
    void LoadFromIni(const IniFile& ini, const QString& section) override;

    TComLine Line;

protected:
    // Closes the line, then opens COM BaseAddress unless it is 0.
    void OpenLine();
    // The line reopened for the pins' reset: SimStop when active, SimStart,
    // the inherited ResetPins, and SimStop again when it was not active.
    void RestartAndResetPins();
};

void PlainSleep(double milliseconds);

// The bus reset of the Kolter modules through `set` (SerialLine::kDTR,
// kRTS, or 0 for the break state): break, DTR and RTS off; sleep 5 ms;
// 8 times: DTR off, RTS on, sleep 3 ms, DTR off, RTS off (the low phase of
// RTS has no wait). The sleeps run nothing else.
void LineResetSequence(const std::function<void(unsigned line, bool on)>& set);
