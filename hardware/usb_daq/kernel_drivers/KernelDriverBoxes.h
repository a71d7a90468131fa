#pragma once
// Two USB measurement boxes reached without a vendor library, polled in the
// simulation step on the GUI thread. The device number 1..9 (0: none) is
// kept in BaseAddress.
//
// TSerai812_USB: the SERAI 8/12 USB, an EZ-USB chip into whose 8051 the
// firmware is downloaded at every start (UsbTransport.h: the EZ-USB bus).
// The firmware is the device maker's program in two variants (port C as
// inputs or as outputs), read as Intel HEX files from the Settings folder;
// the vendor and product id are settings there too (SeraiUsbSettings).
// Without a firmware file or with a refused one (both reported at the
// start), or without a device, the box is absent: nothing is sent and the
// pins keep their values.
//
// TCompulab_USB: the CompuLAB USB; its driver's calls go through the
// CompuLAB bus, which the program does not have (the box is absent).

#include "hardware/framework/IOInterface.h"
#include "hardware/usb_daq/kernel_drivers/UsbTransport.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class IniFile;

// A box chosen by its device number (BaseAddress: 1..9, 0 none), kept in
// the connection settings as "Name" and "Device" (four hexadecimal digits);
// its prefix and names are given by the constructor.
class TUsbBoxInterface : public TIOInterface {
public:
    TUsbBoxInterface(QString prefix, QString name);

    void SaveToIni(IniFile& ini, const QString& section) override;
    // "Device" (default "0000"), then UpdateSubPorts.
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override { return m_prefix; }
    QString BiboName() const override { return m_name; }
    QString Beschriftung() const override { return m_name; }

    // The dialog's device row.
    int DeviceRow = 0;

protected:
    // The row "Gerät" over "Kein", then itemPrefix followed by 1 to 9.
    void AddDeviceRow(const QString& itemPrefix);
    // BaseAddress from the row.
    void TakeDeviceRow();

private:
    QString m_prefix;
    QString m_name;
};

// ---- SERAI 8/12 USB

// The settings of the SERAI box, in the Settings folder of ExeFolder:
// SERAI812USB.INI, section [USB], "VendorID" and "ProductID" as four
// hexadecimal digits (default 0547 and 2131, an EZ-USB without a program of
// its own), and the firmware files SERAI812USB_IN.HEX (port C as inputs)
// and SERAI812USB_OUT.HEX (port C as outputs).
struct TSeraiUsbSettings {
    std::uint16_t VendorId = 0x0547;
    std::uint16_t ProductId = 0x2131;
    QString FirmwareFile[2];
};
TSeraiUsbSettings SeraiUsbSettings();

// An.0..An7, 0..4.095 V from raw 0..4095.
class TSerai812USBAnalogInPort : public TAInPort {
    QX_CLASS(TSerai812USBAnalogInPort)
public:
    TSerai812USBAnalogInPort();
};

// PA4, PA5.
class TSerai812USBPortA : public TIOPort {
    QX_CLASS(TSerai812USBPortA)
public:
    TSerai812USBPortA();
};

// PB5, PB6, PB7.
class TSerai812USBPortB : public TIOPort {
    QX_CLASS(TSerai812USBPortB)
public:
    TSerai812USBPortB();
};

// PC0..PC7, inputs or outputs.
class TSerai812USBPortC : public TIOPort {
    QX_CLASS(TSerai812USBPortC)
public:
    TSerai812USBPortC();
};

class TSerai812_USB : public TUsbBoxInterface {
    QX_CLASS(TSerai812_USB)
public:
    // The memory the firmware keeps the analog values in, the port pin
    // registers, and the RAM byte the inputs' variant stores port C to.
    static constexpr std::uint16_t kAnalogData = 0x0200;
    static constexpr std::uint16_t kPortPins = 0x7F99;
    static constexpr std::uint16_t kPortCByte = 0x0210;

    TSerai812_USB();
    ~TSerai812_USB() override;

    // Nothing for device number 0. Otherwise the firmware of the present
    // variant is read and the device opened; the 8051 is held in reset, the
    // image downloaded and the 8051 let run; then the inherited start.
    void SimStart() override;
    // The inherited stop; the 8051 held in reset; the device closed.
    void SimStop() override;
    // At most one transfer per tick count: the analog values, the port
    // pins, and port C's byte when it is an output and changed.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The interface record, then PortCOutput.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    // Port C as outputs (the circuit drives PC0..PC7) or inputs, the
    // firmware variant with it, then BuildPinList.
    void SetPortCOutput(bool out);
    // The firmware image of the present variant; empty when the file is
    // missing, unreadable or refused, each reported naming the file (a
    // refused one also the line).
    std::optional<QByteArray> FirmwareImage() const;

    bool PortCOutput = false;
    std::int16_t LastPortC = -1;
    std::optional<std::uint32_t> LastTick;
    std::array<std::uint8_t, 41> Buffer{};
    std::unique_ptr<TEzUsbTransport> Device;
    // The dialog's port C row.
    int PortCRow = 0;
};

// ---- CompuLAB USB

// A, B, C, 0..5.
class TCompulabUSBAnalogInPort : public TAInPort {
    QX_CLASS(TCompulabUSBAnalogInPort)
public:
    TCompulabUSBAnalogInPort();
};

class TCompulab_USB : public TUsbBoxInterface {
    QX_CLASS(TCompulab_USB)
public:
    // The driver's control codes: the analog group select and the exchange.
    static constexpr std::uint32_t kGroupSelect = 4;
    static constexpr std::uint32_t kExchange = 8;
    // The analog groups: A/B/C, DI0..DI3, DI4..DI7.
    static constexpr std::uint8_t kGroupABC = 0x80;
    static constexpr std::uint8_t kGroupLow = 0x00;
    static constexpr std::uint8_t kGroupHigh = 0x40;

    TCompulab_USB();
    ~TCompulab_USB() override;

    // Nothing for device number 0. Group := A/B/C, the box opened, the
    // inherited start, the group selected.
    void SimStart() override;
    void SimStop() override;
    // 5 ms on the output port, the exchange, the digital inputs that are
    // not analog, the analog values of the group the answer holds, and the
    // next group selected.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The interface record, then AnalogLow and AnalogHigh.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    bool AnalogLow = false;
    bool AnalogHigh = false;
    std::uint8_t Group = kGroupABC;
    std::unique_ptr<TCompulabTransport> Device;
    int LowRow = 0;
    int HighRow = 0;

private:
    void selectGroup(std::uint8_t group);
};
