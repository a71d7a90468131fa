#pragma once
// The serial meter interfaces: a meter on a COM port, hosted by the
// hardware component.
//
// TDMMInterface: the user picks one of 40 meter models by name; the name's
// row of the model table (TMeterModel) gives the protocol type (ModelType),
// the type the meter object and its line (CreateParser), and the meter's channels become the pins of the one input
// port, TDMMInPort, followed by "ERR" (5.0 while the meter sends nothing).
// TSartoriusInterface is the same interface fixed to a Sartorius scale,
// THygrotecInterface offers the nine HYGROSENS hand-held instruments.
//
// The meter talks to the device on a port object of its own (its ComPort):
// the interface gives it the COM number when a run starts and takes it back
// when the run stops, so the meter's port is closed while editing. While
// the meter holds the device, the shared object of the serial interfaces for
// that number stays closed: the serial device layer refuses the second open
// and the base's start goes on without it.
//
// The stored record: the interface's, then the protocol type and the COM
// number as integers. The stored type is not read back: the model name
// decides, and a name that is not in the list gives the class's default
// type (0, Hygrotec 10, Sartorius 12). The meter's pins keep their stored
// settings when the meter of the name has as many pins as were stored.

#include "hardware/framework/SerialInterface.h"
#include "hardware/serial_port_meters/meters/Multimeter.h"

#include <QStringList>

#include <cstdint>

// The pins of a meter's input port, shared by the serial and the HID
// meters' ports: one per channel (LongNames, ShortNames, 0..5, scalable),
// then "Error" / "ERR" (0..5, scalable).
void RebuildMeterPins(TIOPort& port, const TMultimeter* meter);

// The input port of a meter interface; it owns the meter.
class TDMMInPort : public TSerialPort {
    QX_CLASS(TDMMInPort)
public:
    // An input port with one placeholder pin "DMM-Kanal" / "DMM channel" /
    // "Canal DMM", "Kx", 0..5.
    TDMMInPort();
    ~TDMMInPort() override;

    // One pin per meter channel (LongNames, ShortNames, 0..5, scalable),
    // then "Error" / "ERR" (0..5, scalable); a reading of the meter taken.
    void RebuildPins();

    // One reading of the meter (TMeterPinValues); never waits for a telegram.
    void MachEsJetzt() override;
    // Pin k of the last reading: channel pin k the meter's value of channel
    // k + 1; the pin after the channels ("ERR") 0 while the meter's data
    // was valid, else 5.0.
    Extended GetInputValue(int k) const override;
    // The time of the call (performance counter), not of the telegram.
    std::int64_t GetInputTime(int k) const override;

    TMeterPtr Meter;

private:
    TMeterPinValues m_reading;
};

class TDMMInterface : public TSerialInterface {
    QX_CLASS(TDMMInterface)
public:
    // The model "M 3610 D" (type 0), the port "DMM-Kanäle" / "DMM channels" /
    // "Canaux DMM", no output pins, help context 36000.
    TDMMInterface();
    // The meter's timers stopped, then the meter freed.
    ~TDMMInterface() override;

    // ---- virtual operations added, in this order

    // The protocol type of a model name: the type of the first entry of the
    // class's model list equal to the name (case-sensitive); 0 when none is.
    virtual int ModelType(const QString& name) const;
    // A new meter of a protocol type; a type without a meter of its own
    // gives the plain serial meter (one channel, 9600 8N1, request "D").
    virtual TMeterPtr CreateParser(int type) const;
    // Appends the model names in the order of the table.
    virtual void FillModelList(QStringList& list) const;

    // ---- operations

    // MeterType := t, the meter replaced by a new one of that type (the old
    // one's port closed first) and the pins rebuilt.
    void SetType(int t);
    TDMMInPort& MeterPort() const;
    TSerialMultimeter& Meter() const { return *MeterPort().Meter; }

    // ---- TIOInterface operations

    // The sub-ports take the shared object; during a run the meter's port
    // opens on COM (and sends the first request), otherwise it is closed.
    void UpdateSubPorts() override;
    // Nothing: the meter's port is not closed and opened again.
    void ResetPins() override;
    // The meter's watchdog on, then the inherited start (which opens the
    // meter's port through UpdateSubPorts).
    void SimStart() override;
    // The inherited stop, then the meter's timers off and its port closed.
    void SimStop() override;
    // Caption "DMM (COM)", no pins button; outside run-time mode and runs
    // the row "Gerät" (width 120) over the sorted model names; the COM row.
    void getKonfigData() override;
    // The COM number; outside run-time mode and runs the chosen model (its
    // type and name); the meter replaced either way.
    void setKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // ---- fields

    // The protocol type of the chosen model.
    std::uint8_t MeterType = 0;
    // The model names in table order; the index decides the type.
    QStringList Models;
    // A sorted copy, made when the dialog is first filled; ModelIndex is
    // the model row's index into it.
    QStringList SortedModels;
    std::int32_t ModelIndex = 0;

protected:
    // The name of a meter or scale is the user's.
    bool TakesStoredName() const override { return true; }
    // For the constructors of the derived interfaces: the model list made
    // again by their FillModelList, the port named, the meter of type t,
    // Name := name.
    void setUp(const QString& portName, int t, const QString& name);
    // The dialog's caption.
    virtual QString dialogCaption() const;

private:
    void replaceMeter();

    // From SimStart to SimStop: the meter's port is open.
    bool m_run = false;
};

// A Sartorius scale: one model, "Sartorius-Waage", type 12; help context
// 18765.
class TSartoriusInterface : public TDMMInterface {
    QX_CLASS(TSartoriusInterface)
public:
    TSartoriusInterface();

    int ModelType(const QString& name) const override;
    void FillModelList(QStringList& list) const override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

protected:
    QString dialogCaption() const override;
};

// The HYGROSENS instruments: nine models, "Hygrometer 8711" (type 10) when
// created; a name that is in no list gives type 10.
class THygrotecInterface : public TDMMInterface {
    QX_CLASS(THygrotecInterface)
public:
    THygrotecInterface();

    int ModelType(const QString& name) const override;
    void FillModelList(QStringList& list) const override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

protected:
    QString dialogCaption() const override;
};

// One meter model (MeterTypes.cpp): the name the user picks; the protocol
// type, the number a project stores with the interface; the line the
// meter talks on; and the meter object that decodes its telegrams, made
// without a line. Models of one protocol type share line and meter.
// Every model has a row of its interface in the table of supported devices
// (MetersFamily.cpp); DeviceRow is that row's DEVICE text where it is not
// the model's name: a row that stands for several models ("VC 630 / 650 /
// 670") or names the model otherwise.
struct TMeterModel {
    const char* Name;
    int Type;
    TLineSetting Line;
    TMeterPtr (*Make)();
    const char* DeviceRow = nullptr;
};
// The model tables in list order: the DMM interface's, the HYGROSENS
// instruments', the Sartorius scale's.
const std::vector<TMeterModel>& DMMModels();
const std::vector<TMeterModel>& HygrotecModels();
const std::vector<TMeterModel>& SartoriusModels();
// The first model of a protocol type in the three tables; none for a type
// without a model.
const TMeterModel* FirstModelOfType(int type);

// A new meter of a model: its meter, the model's line set on its port.
TMeterPtr CreateModelMeter(const TMeterModel& model);
// A new meter of a protocol type (the table of CreateParser): the meter of
// the type's first model; a type without a model gives the plain serial
// meter (one channel, 9600 8N1, request "D").
TMeterPtr CreateSerialMeter(int type);
