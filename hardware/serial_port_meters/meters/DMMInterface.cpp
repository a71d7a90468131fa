/*
 * Connects serial measuring instruments to the circuit: the selected model decides which parser
 * object is created, and that parser's channels become the input pins. A model name is looked up
 * in a table to get a type number, the type creates the meter, and the pins are rebuilt from the
 * meter's channel names. During a run the meter itself holds the COM port, and each step takes a
 * reading from which the pin values are then served. The two later interface classes reuse all of
 * this with their own model tables, start types and captions.
 */
#include "hardware/serial_port_meters/meters/DMMInterface.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <algorithm>

// ---- the model tables (MeterTypes.cpp)

namespace {

// Compares the whole name and returns the type of the first match. A name that is not in the table
// gives the fallback, so loading a project with an unknown scale name still yields type 12.
int typeOf(const std::vector<TMeterModel>& models, const QString& name, int fallback)
{
    for (const TMeterModel& m : models)
        if (name == QLatin1String(m.Name))
            return m.Type;
    return fallback;
}

void appendNames(const std::vector<TMeterModel>& models, QStringList& list)
{
    for (const TMeterModel& m : models)
        list << QString::fromLatin1(m.Name);
}

}  // namespace

// ---- TDMMInPort

TDMMInPort::TDMMInPort()
{
    AddPin(Lang3("DMM-Kanal", "DMM channel", "Canal DMM"), QStringLiteral("Kx"), 0.0L, 5.0L, false);
    SetIsInput(true);
}

TDMMInPort::~TDMMInPort() = default;

// Rebuilds the pins as one per channel plus a final ERR pin, so a meter with 2 channels gives 3
// pins with ERR at index 2. Without a meter only ERR remains.
void RebuildMeterPins(TIOPort& port, const TMultimeter* meter)
{
    port.ClearPins();
    if (meter) {
        // Channel count and names are read under one lock, so they belong together. The loop stops
        // at the shorter of the two, and a missing short name becomes an empty string.
        std::lock_guard lock(meter->Lock());
        for (int i = 0; i < meter->KanalAnz() && i < int(meter->LongNames.size()); ++i)
            port.AddPin(meter->LongNames[i], meter->ShortNames.value(i), 0.0L, 5.0L, true);
    }
    port.AddPin(QStringLiteral("Error"), QStringLiteral("ERR"), 0.0L, 5.0L, true);
    port.SetIsInput(true);
}

void TDMMInPort::RebuildPins()
{
    RebuildMeterPins(*this, Meter.get());
    // Must follow the pin rebuild, because the reading is sized by the new pin count, ERR
    // included.
    m_reading.Resize(PinCount(), Meter.get());
}

void TDMMInPort::MachEsJetzt()
{
    // Takes the reading once per step; GetInputValue then answers from it and does not ask the
    // meter.
    m_reading.Take(Meter.get());
}

Extended TDMMInPort::GetInputValue(int k) const
{
    return m_reading.Value(k);
}

std::int64_t TDMMInPort::GetInputTime(int) const
{
    // The time is that of the query, not the moment the meter delivered the value.
    return Clock::instance().performanceCounter();
}

// ---- TDMMInterface

TDMMInterface::TDMMInterface()
{
    // Calls made in this constructor run this class's own versions, even when a derived object is
    // being built. Derived constructors therefore call setUp, which repeats the work with their
    // own tables.
    FillModelList(Models);
    auto port = std::make_unique<TDMMInPort>();
    port->Name = Lang3("DMM-Kanäle", "DMM channels", "Canaux DMM");
    port->Meter = CreateParser(0);
    AddSubPort(std::move(port));
    Name = QStringLiteral("M 3610 D");
    MeterPort().RebuildPins();
    BuildPinList();
    UpdateSubPorts();
    HelpContext = 36000;
}

TDMMInterface::~TDMMInterface()
{
    if (!SubPorts.empty())
        MeterPort().Meter.reset();
}

void TDMMInterface::setUp(const QString& portName, int t, const QString& name)
{
    // Both lists are emptied because filling appends; the empty sorted list also makes
    // getKonfigData sort anew.
    Models.clear();
    SortedModels.clear();
    FillModelList(Models);
    MeterPort().Name = portName;
    SetType(t);
    Name = name;
    BuildPinList();
    UpdateSubPorts();
}

int TDMMInterface::ModelType(const QString& name) const
{
    return typeOf(DMMModels(), name, 0);
}

TMeterPtr TDMMInterface::CreateParser(int type) const
{
    return CreateSerialMeter(type);
}

void TDMMInterface::FillModelList(QStringList& list) const
{
    appendNames(DMMModels(), list);
}

TDMMInPort& TDMMInterface::MeterPort() const
{
    // The cast is unchecked: the first sub-port must exist and be the TDMMInPort added in the
    // constructor.
    return static_cast<TDMMInPort&>(*SubPorts.front());
}

void TDMMInterface::replaceMeter()
{
    TDMMInPort& port = MeterPort();
    // The old meter gives up its port before its successor is created, so the two do not compete
    // for one device.
    if (port.Meter)
        port.Meter->SetPort(0);
    port.Meter.reset();
    port.Meter = CreateParser(MeterType);
    port.RebuildPins();
}

void TDMMInterface::SetType(int t)
{
    // The type is kept in one byte, so only 0 to 255 survive; 256 would become 0.
    MeterType = std::uint8_t(t);
    replaceMeter();
}

void TDMMInterface::UpdateSubPorts()
{
    TSerialInterface::UpdateSubPorts();
    TSerialMultimeter& meter = Meter();
    // Outside a run the wanted port is 0, meaning closed. SetPort is skipped only when the port is
    // closed and should stay so.
    const int wanted = m_run ? COM : 0;
    meter.ComPort.User = Name;
    if (wanted != 0 || meter.PortNumber != 0)
        meter.SetPort(wanted);
}

void TDMMInterface::ResetPins() {}

void TDMMInterface::SimStart()
{
    Meter().Watchdog.SetEnabled(true);
    // Must be set before UpdateSubPorts, which would otherwise want port 0 and leave the meter
    // closed.
    m_run = true;
    // The meter opens the port itself (UpdateSubPorts); the interface's own
    // port object stays closed, so the device is not asked for twice (the
    // second open would be refused as held).
    UpdateSubPorts();
    TIOInterface::SimStart();
}

void TDMMInterface::SimStop()
{
    // Cleared first, so that an UpdateSubPorts during the stop cannot open the port again.
    m_run = false;
    TSerialInterface::SimStop();
    Meter().StopTimers();
    Meter().SetPort(0);
}

QString TDMMInterface::dialogCaption() const
{
    return QStringLiteral("DMM (COM)");
}

void TDMMInterface::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (SortedModels.isEmpty()) {
        SortedModels = Models;
        SortedModels.sort();
    }
    // A name missing from the list gives index -1, which is raised to 0, so the first model is
    // preselected.
    ModelIndex = std::max<std::int32_t>(std::int32_t(SortedModels.indexOf(Name)), 0);
    COMEdit = COM;
    if (!Dialog)
        return;
    Dialog->Caption = dialogCaption();
    Dialog->PinButtonVisible = false;
    if (!RunTimeMode && !Running)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Gerät")), ModelIndex, SortedModels, 120);
    Dialog->PropScrollbox.AddComboRow(QStringLiteral("COM"), COMEdit, ComItems(), 90);
}

void TDMMInterface::setKonfigData()
{
    TSerialInterface::setKonfigData();
    // Same condition as for showing the model row: while running, the model stays and only the
    // other settings apply.
    if (!RunTimeMode && !Running && ModelIndex >= 0 && ModelIndex < SortedModels.size()) {
        const QString model = SortedModels[ModelIndex];
        MeterType = std::uint8_t(ModelType(model));
        Name = model;
    }
    // The meter is made anew in every case; during a run it stays without a
    // port until the next start.
    replaceMeter();
    BuildPinList();
}

void TDMMInterface::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    w.writeInteger(MeterType);
    w.writeInteger(COM);
}

void TDMMInterface::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    // The stored pins' settings (ranges, scaling) outlive the new meter
    // when it has as many pins, so a project is written again as it was read.
    std::vector<TPin> stored(MeterPort().Pins.size());
    // Copied before SetType, which clears the pins just loaded. With 3 stored pins and 3 new ones
    // the settings are put back; with 4 new ones the meter's defaults stay.
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i].Assign(*MeterPort().Pins[i]);
    SetType(ModelType(Name));
    if (stored.size() == MeterPort().Pins.size())
        for (size_t i = 0; i < stored.size(); ++i)
            MeterPort().Pins[i]->Assign(stored[i]);
    // Still has to be read, or the COM number after it would be taken from the wrong place.
    r.readInteger();  // the stored type: the name decides
    BuildPinList();
    // Noted before reading, so the error points at the start of the bad COM value.
    const qint64 at = r.stream().position();
    const std::int32_t com = r.readInteger();
    if (com < 0 || com >= TSerialPortTable::kSize)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("COM %1").arg(com));
    SetCom(com);
}

QString TDMMInterface::Praefix() const
{
    return QStringLiteral("DMM");
}

QString TDMMInterface::BiboName() const
{
    return Lang3("Multimeter\r(COM)", "Multimeter\r(COM)", "Multimètre\r(COM)");
}

QString TDMMInterface::Beschriftung() const
{
    return QStringLiteral("DMM");
}

// ---- TSartoriusInterface

TSartoriusInterface::TSartoriusInterface()
{
    // The start type 12 equals the fallback in ModelType, so a new block and one with an unknown
    // name get the same parser.
    setUp(Lang3("Sartorius-Waage", "Sartorius scales", "Balances Sartorius"), 12,
          Lang3("Sartorius-Waage", "Sartorius scale", "Balance Sartorius"));
    HelpContext = 18765;
}

int TSartoriusInterface::ModelType(const QString& name) const
{
    return typeOf(SartoriusModels(), name, 12);
}

void TSartoriusInterface::FillModelList(QStringList& list) const
{
    appendNames(SartoriusModels(), list);
}

QString TSartoriusInterface::Praefix() const
{
    return QStringLiteral("SAR");
}

QString TSartoriusInterface::BiboName() const
{
    return Lang3("Sartorius-Waage", "Sartorius-Scales", "Balances Sartorius");
}

QString TSartoriusInterface::Beschriftung() const
{
    return QStringLiteral("SAR");
}

QString TSartoriusInterface::dialogCaption() const
{
    return QStringLiteral("Sartorius");
}

// ---- THygrotecInterface

THygrotecInterface::THygrotecInterface()
{
    // Type 10 is likewise both the start type and the fallback for unknown names.
    setUp(Lang3("Kanäle", "channels", "canaux"), 10, QStringLiteral("Hygrometer 8711"));
}

int THygrotecInterface::ModelType(const QString& name) const
{
    return typeOf(HygrotecModels(), name, 10);
}

void THygrotecInterface::FillModelList(QStringList& list) const
{
    appendNames(HygrotecModels(), list);
}

QString THygrotecInterface::Praefix() const
{
    return QStringLiteral("HYG");
}

QString THygrotecInterface::BiboName() const
{
    return Lang3("HYGROSENS\rMessgeräte", "HYGROSENS\rmeter", "HYGROSENS\rvumètre");
}

QString THygrotecInterface::Beschriftung() const
{
    return QStringLiteral("HYG");
}

QString THygrotecInterface::dialogCaption() const
{
    return QStringLiteral("Hygrosens");
}
