/*
 * Receives weather sensor records from a serial line and turns them into pin values. Sensors on
 * one COM number share a record assembler: each port feeds it a byte per step and takes a finished
 * record whose code matches its own. That code decides everything else, namely the port's name,
 * its pins and the decoding of the data bytes. The configuration dialog composes it from a kind
 * and an address, and the stream stores it as one number. PrepareDevice must have linked the port
 * to the assembler before a step can do anything.
 */
#include "hardware/serial_port_meters/serial/WeatherReceiver.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "core/Stream.h"
#include "core/Translation.h"

namespace {

// s13(x, y): (x and 0x3F) x 128 + y, minus 8192 when x has bit 0x40.
int s13(std::uint8_t x, std::uint8_t y)
{
    // With y below 128 the range is -8192..8191. In tenths of a degree 0x01, 0x48 gives 200, or
    // 20.0; 0x7F, 0x4E gives 8142 - 8192 = -50, or -5.0.
    return (x & 0x3F) * 128 + y - ((x & 0x40) ? 8192 : 0);
}

// u14(x, y): (x and 0x7F) x 128 + y, an unsigned 14-bit value.
int u14(std::uint8_t x, std::uint8_t y)
{
    return (x & 0x7F) * 128 + y;
}

struct Kind {
    const char *de, *en, *fr;
    std::uint8_t base;
};

// The index is the kind number used by the dialog, so the order of the rows matters. Apart from
// the remote control with its single code, a kind owns eight codes from its base on, one per
// address. kKinds fixes the size: a row too many does not compile, a row too few leaves null
// names.
const Kind kKindTable[TWettersensor::kKinds] = {
    {"Fernbedienung", "Remote control", "Commande", 127},
    {"Aussensensor I   V1.1", "Outdoor sensor I  V1.1", "Capteur extérieur I  V1.1", 0},
    {"Aussensensor I   V1.2", "Outdoor sensor I  V1.2", "Capteur extérieur I  V1.2", 8},
    {"Aussensensor II  V1.1", "Outdoor sensor II V1.1", "Capteur extérieur II V1.1", 16},
    {"Aussensensor II  V1.2", "Outdoor sensor II V1.2", "Capteur extérieur II V1.2", 24},
    {"Regensensor V1.1", "Rain sensor V1.1", "Capteur de pluie V1.1", 32},
    {"Regensensor V1.2", "Rain sensor V1.2", "Capteur de pluie V1.2", 40},
    {"Windsensor V1.1", "Wind sensor V1.1", "Anémomètre V1.1", 48},
    {"Windsensor V1.2", "Wind sensor V1.2", "Anémomètre V1.2", 56},
    {"Innensensor V1.1", "Indoor sensor V1.1", "Capteur intérieur V1.1", 64},
    {"Innensensor V1.2", "Indoor sensor V1.2", "Capteur intérieur V1.2", 72},
    {"Helligkeitssensor V1.2", "Luminocity sensor V1.2", "Capteur de luminosité V1.2", 88},
    {"Pyranometer V1.2", "Pyranometer V1.2", "Pyranomètre V1.2", 104},
};

// The groups of codes with the same pins: outdoor, outdoor with humidity,
// rain, wind, indoor, brightness, pyranometer, remote control.
enum class Group { None, Outdoor, OutdoorHumidity, Rain, Wind, Indoor, Brightness, Pyranometer, Remote };

// The order of the tests matters: an upper bound alone is enough while the ranges adjoin. Codes
// 80..87, 96..103 and those from 112 on belong to no sensor group, apart from the remote control,
// which is tested first.
Group groupOf(std::uint8_t code)
{
    if (code == TWettersensor::kRemoteControl)
        return Group::Remote;
    if (code < 16)
        return Group::Outdoor;
    if (code < 32)
        return Group::OutdoorHumidity;
    if (code < 48)
        return Group::Rain;
    if (code < 64)
        return Group::Wind;
    if (code < 80)
        return Group::Indoor;
    if (code >= 88 && code < 96)
        return Group::Brightness;
    if (code >= 104 && code < 112)
        return Group::Pyranometer;
    return Group::None;
}

}  // namespace

// ---------------------------------------------------------------- records

void TWeatherRecords::Feed(std::uint8_t b)
{
    // A start byte restarts the record at any position, so a broken record costs no more than
    // itself. The raw byte is compared: 0x82 is stored as 2 but does not restart anything.
    if (b == 0x02) {
        m_pos = 1;
        m_complete = false;
    }
    m_bytes[size_t(m_pos - 1)] = b & 0x7F;
    // The end byte counts only in eighth place, after the start byte, the code and five data
    // bytes.
    if (b == 0x03 && m_pos == 8)
        m_complete = true;
    // Wrapping keeps the index within 0..7 even when bytes arrive without a start byte.
    m_pos = m_pos == 8 ? 1 : m_pos + 1;
}

// The COM number in the key lets sensors on one line find the same receiver and keeps different
// lines apart.
QString WeatherReceiverKey(int com)
{
    return QStringLiteral("ELV weather receiver COM%1").arg(com);
}

// ------------------------------------------------------------------- port

TWettersensorInPort::TWettersensorInPort()
{
    SetIsInput(true);
    SetSensorCode(0);
}

void TWettersensorInPort::SetSensorCode(std::uint8_t code)
{
    // An unchanged code keeps the existing pins instead of replacing them.
    if (code == SensorCode)
        return;
    SensorCode = code;
    ClearPins();
    // Codes come in blocks of eight that alternate between the versions: 48 / 8 = 6 is even, so
    // V1.1; 56 / 8 = 7 is odd, so V1.2.
    const QString version = (code / 8) % 2 == 0 ? QStringLiteral("V1.1") : QStringLiteral("V1.2");
    // The maximum comes before the minimum so that the minimum can default to 0; AddPin takes them
    // the other way round. The order of the calls below fixes the pin indexes that TakeRecord
    // writes to.
    const auto add = [this](const QString& description, const QString& pin, Extended max, Extended min = 0) {
        AddPin(description, pin, min, max, false);
    };
    const auto temperature = [&] {
        add(Lang3("Temperatur", "Temperature", "Température"), QStringLiteral("T"), 70, -30);
    };
    const auto humidity = [&] { add(Lang3("Feuchte", "Humidity", "Humidité"), Lang3("F", "H", "H"), 100); };
    switch (groupOf(code)) {
    case Group::Remote:
        Name = Lang3("Fernbedienung", "Remote control", "Commandes");
        add(Lang3("Hauscode", "ID", "ID"), Lang3("C", "I", "I"), 7);
        add(Lang3("Typ", "Type", "Type"), QStringLiteral("T"), 7);
        add(Lang3("Gruppe", "Group", "Groupe"), QStringLiteral("G"), 7);
        add(Lang3("Adresse", "Address", "Addresse"), QStringLiteral("A"), 7);
        add(Lang3("Befehl", "Command", "Commande"), Lang3("B", "C", "C"), 7);
        break;
    case Group::Outdoor:
        Name = Lang3("Aussensensor ", "Outdoor sensor ", "Capteur extérieur ") + version;
        temperature();
        break;
    case Group::OutdoorHumidity:
        Name = Lang3("Aussensensor %1 mit Feuchte", "Outdoor sensor %1 with humidity",
                     "Capteur extérieur %1 avec humidité")
                   .arg(version);
        temperature();
        humidity();
        break;
    case Group::Rain:
        Name = Lang3("Regensensor ", "Rain sensor ", "Capteur de pluie ") + version;
        add(Lang3("Zählerstand", "Counter", "Compteur"), QStringLiteral("Z"), 4095);
        break;
    case Group::Wind:
        Name = Lang3("Windsensor ", "Wind sensor ", "Anémomètre ") + version;
        add(Lang3("Geschwindigkeit", "Velocity", "Vélocité"), QStringLiteral("V"), 500);
        add(Lang3("Richtung", "Direction", "Direction"), Lang3("W", "D", "D"), 360);
        add(Lang3("Schwankungsbreite", "Variation", "Variation"), Lang3("D", "R", "R"), 3);
        break;
    case Group::Indoor:
        Name = Lang3("Innensensor ", "Indoor sensor ", "Capteur intérieur ") + version;
        temperature();
        humidity();
        add(Lang3("Luftdruck", "Pressure", "Pression"), QStringLiteral("P"), 0);
        break;
    case Group::Brightness:
        Name = Lang3("Helligkeitssensor V1.2", "Luminocity sensor V1.2", "Luxmètre V1.2");
        add(Lang3("Helligkeit", "Luminocity", "Luminosité"), Lang3("H", "L", "L"), 0);
        break;
    case Group::Pyranometer:
        Name = Lang3("Pyranometer V1.2", "Pyranometer V1.2", "Pyranomètre V1.2");
        add(Lang3("Strahlungsleistung", "Radiation", "Radiation"), QStringLiteral("P"), 0);
        break;
    case Group::None: break;
    }
    SetIsInput(true);
}

void TWettersensorInPort::MachEsJetzt()
{
    // The port does not own the assembler. Before PrepareDevice, or once the receiver is gone, the
    // lock yields null and the step does nothing.
    const std::shared_ptr<TWeatherRecords> records = Records.lock();
    if (!records)
        return;
    std::uint8_t byte = 0;
    if (line::Waiting(*this) > 0 && Comm->Read(&byte, 1) == 1)
        records->Feed(byte);
    // A complete record stays so until the next STX: every port of its code
    // takes it, whichever port fed its last byte.
    if (records->Complete() && records->At(2) == SensorCode)
        TakeRecord(*records);
}

void TWettersensorInPort::TakeRecord(const TWeatherRecords& r)
{
    const std::uint8_t r3 = r.At(3), r4 = r.At(4), r5 = r.At(5), r6 = r.At(6), r7 = r.At(7);
    const auto set = [this](int pin, Extended value) { line::SetPin(*this, pin, value); };
    switch (groupOf(SensorCode)) {
    case Group::Outdoor: set(0, Extended(s13(r3, r4)) / 10); break;
    case Group::OutdoorHumidity:
        set(0, Extended(s13(r3, r4)) / 10);
        set(1, r5);
        break;
    case Group::Rain: set(0, (r3 & 0x0F) * 128 + r4); break;
    // The direction is in the last two data bytes: 0x02 and 0x0E give 2 x 128 + 14 = 270. The
    // variation is the low two bits of the byte between, hence 0..3.
    case Group::Wind:
        set(0, Extended(s13(r3, r4)) / 10);
        set(1, u14(r6, r7));
        set(2, r5 & 3);
        break;
    case Group::Indoor:
        set(0, Extended(s13(r3, r4)) / 10);
        set(1, r5);
        // The air pressure in tenths of a hectopascal is unsigned: a real
        // pressure (300..1100 hPa) needs the 14th bit.
        set(2, Extended(u14(r6, r7)) / 10);
        break;
    case Group::Brightness:
    // The low two bits of the fifth byte choose the decimal factor: 0x03, 0x10 give 400, and with
    // a factor index of 2 the pin gets 40000. The largest product, 16383 x 1000, fits an int.
    case Group::Pyranometer: {
        static constexpr int powers[] = {1, 10, 100, 1000};
        set(0, Extended(u14(r3, r4) * powers[r5 & 3]));
        break;
    }
    // The five pins take record positions 3..7 in order, three bits each.
    case Group::Remote:
        for (int i = 0; i < 5; ++i)
            set(i, r.At(3 + i) & 7);
        break;
    case Group::None: break;
    }
}

// -------------------------------------------------------------- interface

TWettersensor::TWettersensor()
{
    Name = Lang3("ELV-Wettersensor", "ELV weather sensor", "Capteur météo ELV");
    SetTexts(QStringLiteral("W-"), QStringLiteral("ELV\r") + Lang3("Wettersensor", "Weather sensor", "Capteur météo"),
             QStringLiteral("W"));
    AddSubPort(std::make_unique<TWettersensorInPort>());
    OutputCount = 0;
    BuildPinList();
    UpdateSubPorts();
}

void TWettersensor::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k19200_8O2);
}

void TWettersensor::PrepareDevice(TRunContext& run)
{
    TSerialDevice::PrepareDevice(run);
    // The key is formed from the COM number valid at this moment.
    TWeatherReceiver* receiver =
        run.Shared<TWeatherReceiver>(WeatherReceiverKey(COM), [] { return std::make_unique<TWeatherReceiver>(); });
    Port().Records = receiver->Records;
}

TWettersensorInPort& TWettersensor::Port()
{
    return static_cast<TWettersensorInPort&>(SubPort(0));
}

QStringList TWettersensor::KindNames()
{
    QStringList names;
    for (const Kind& k : kKindTable)
        names << Lang3(k.de, k.en, k.fr);
    return names;
}

// A kind outside the table, such as the -1 from KindOf, falls back to kind 1 with base 0.
std::uint8_t TWettersensor::BaseCode(int kind)
{
    return kind >= 0 && kind < kKinds ? kKindTable[kind].base : kKindTable[1].base;
}

// The reverse of CodeOf: 53 lies in 48..55 and gives kind 7. A code in a gap, such as 80, gives
// -1.
int TWettersensor::KindOf(std::uint8_t code)
{
    if (code == kRemoteControl)
        return 0;
    for (int k = 1; k < kKinds; ++k)
        if (code >= kKindTable[k].base && code < kKindTable[k].base + 8)
            return k;
    return -1;
}

std::uint8_t TWettersensor::CodeOf(int kind, int address)
{
    const std::uint8_t base = BaseCode(kind);
    // The mask keeps the address inside the kind's block: kind 7 with address 5 gives 48 + 5 = 53.
    // The remote control ignores the address.
    return base == kRemoteControl ? base : std::uint8_t(base + (address & 7));
}

void TWettersensor::getKonfigData()
{
    TSerialDevice::getKonfigData();
    // Row pointers from an earlier dialog must not survive, since applyKind reads through them
    // whenever they are set.
    m_kindRow = m_addressRow = nullptr;
    line::RefreshPinPorts(*this);
    if (const int kind = KindOf(Port().SensorCode); kind >= 0)
        KindIndex = kind;
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    if (!RunTimeMode && !Running) {
        rows.AddComboRow(Translate(QStringLiteral("Sensor")), KindIndex, KindNames(), 180);
        // LastRow has to be fetched before the next row is added, or the handler would be tied to
        // the wrong row.
        m_kindRow = &rows.LastRow();
        m_kindRow->OnChange = [this](const QVariant&) { applyKind(); };
    }
    SensorAddress = Port().SensorCode & 7;
    rows.AddSpinRow(Translate(QStringLiteral("Adresse")), SensorAddress, 0, 7, 50);
    m_addressRow = &rows.LastRow();
    m_addressRow->OnChange = [this](const QVariant&) { applyKind(); };
    // Called once by hand so that the address row starts enabled or disabled to suit the kind.
    applyKind();
}

void TWettersensor::applyKind()
{
    // A row's pending value wins over the stored field. While the simulation runs there is no kind
    // row, so KindIndex stands in and only the address can change.
    const int kind = m_kindRow ? m_kindRow->Pending.toInt() : KindIndex;
    const int address = m_addressRow ? m_addressRow->Pending.toInt() : SensorAddress;
    const std::uint8_t code = CodeOf(kind, address);
    Port().SetSensorCode(code);
    line::RefreshPinPorts(*this);
    if (m_addressRow)
        m_addressRow->SetEnabled(code != kRemoteControl);
}

void TWettersensor::setKonfigData()
{
    TSerialDevice::setKonfigData();
    m_kindRow = m_addressRow = nullptr;
    // The final code comes from the fields, not from the rows. A changed code replaces the port's
    // pins, so the pin list is rebuilt after it.
    Port().SetSensorCode(CodeOf(KindIndex, SensorAddress));
    BuildPinList();
}

void TWettersensor::writeToStream(StreamWriter& w)
{
    // The code precedes the inherited record; readFromStream relies on this order.
    w.writeInteger(Port().SensorCode);
    TSerialDevice::writeToStream(w);
}

void TWettersensor::readFromStream(StreamReader& r)
{
    // Taken before the read, so an error reports where the number starts.
    const qint64 at = r.stream().position();
    const std::int32_t code = r.readInteger();
    // Checked before narrowing: 256 would otherwise become 0, a valid outdoor sensor. Codes in the
    // gaps are accepted and give a port without pins.
    if (code < 0 || code > 255)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Sensorcode %1", "sensor code %1", "code de capteur %1").arg(code));
    // Received bytes are cut to seven bits, so a code of 255 could never match a record; it is
    // read as the remote control. The pins are set up before the inherited part is read.
    Port().SetSensorCode(code == 255 ? kRemoteControl : std::uint8_t(code));
    TSerialDevice::readFromStream(r);
}



