#pragma once
// TWettersensor: one sensor of the ELV weather sensor system, received
// through a receiver on a COM port. The user picks the sensor kind and its
// address 0..7 (or the remote control); the component's outputs are that
// sensor's readings.
//
// Every component on one COM number reads the same receiver: their ports
// take the bytes from the shared port object, one byte per port and step,
// and feed one record assembler, the run's resource under that COM's key,
// so two receivers on two COM numbers never mix their records. Each port
// takes only the records of its own sensor code. The assembler is taken
// when the run is prepared and starts empty at every run.

#include "hardware/framework/DeviceLine.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class TRunContext;
struct TProp;

// Bytes of the receiver into records: STX, sensor code, R3..R7, ETX; every
// byte kept with bit 7 cleared. A record is complete when the ETX stands at
// position 8, and stays so until the next STX.
class TWeatherRecords {
public:
    void Feed(std::uint8_t byte);
    bool Complete() const { return m_complete; }
    // Position 1..8 of the record.
    std::uint8_t At(int position) const { return m_bytes[size_t(position - 1)]; }

private:
    std::array<std::uint8_t, 8> m_bytes{};
    int m_pos = 1;
    bool m_complete = false;
};

// The run's assembler of one COM number; ports hold it weakly, so it goes
// with the run.
struct TWeatherReceiver {
    std::shared_ptr<TWeatherRecords> Records = std::make_shared<TWeatherRecords>();
};

// The key of the run's receiver resource of a COM number.
QString WeatherReceiverKey(int com);

class TWettersensorInPort : public TSerialPort {
    QX_CLASS(TWettersensorInPort)
public:
    // Code 0: outdoor sensor I V1.1, address 0.
    TWettersensorInPort();
    // A new code: the port name and pins of its kind; nothing when unchanged.
    void SetSensorCode(std::uint8_t code);
    // One waiting byte into the assembler; then a complete record of this
    // code sets the pins.
    void MachEsJetzt() override;
    // The pins from a record of this port's code.
    void TakeRecord(const TWeatherRecords& record);

    std::uint8_t SensorCode = 255;
    std::weak_ptr<TWeatherRecords> Records;
};

class TWettersensor : public TSerialDevice {
    QX_CLASS(TWettersensor)
public:
    static constexpr std::uint8_t kRemoteControl = 127;
    static constexpr int kKinds = 13;

    TWettersensor();
    // 19200 baud, 8 data bits, odd parity, 2 stop bits.
    void SetLineDefaults(TKavo& comm) override;
    // The port takes the run's receiver of this COM number.
    void PrepareDevice(TRunContext& run) override;
    // The COM row, then (outside run-time mode and runs) the kind and the
    // address, which set the sensor at once while the dialog is open.
    void getKonfigData() override;
    void setKonfigData() override;
    // The sensor code, the interface record, the COM number as one byte.
    void writeToStream(StreamWriter& writer) override;
    // A stored code 255 loads as the remote control.
    void readFromStream(StreamReader& reader) override;

    TWettersensorInPort& Port();
    // The kind list in the current language.
    static QStringList KindNames();
    // The base code of kind 0..12 (127 for the remote control).
    static std::uint8_t BaseCode(int kind);
    // The kind whose codes hold the code; -1 for none.
    static int KindOf(std::uint8_t code);
    // The code of the kind and address (the remote control has none).
    static std::uint8_t CodeOf(int kind, int address);

    std::int32_t KindIndex = 1;
    std::int32_t SensorAddress = 0;

private:
    // The dialog's kind and address to the port, while it is open.
    void applyKind();
    TProp* m_kindRow = nullptr;
    TProp* m_addressRow = nullptr;
};
