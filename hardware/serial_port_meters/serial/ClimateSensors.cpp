/*
 * Turns the text lines of HYGROSENS sensors into pin values. In each step the line port appends
 * the waiting characters to its buffer and passes at most one finished line to the DecodeLine of
 * the concrete port, which reads channel and value from fixed positions and scales them. The
 * device classes supply the names, the single sub port and the line settings. The temperature
 * system also rebuilds its merged pin list when the sensor count or a pin description changes, and
 * the humidity sensor reuses that class with a port of its own.
 */
#include "hardware/serial_port_meters/serial/ClimateSensors.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The channel (positions 2..3) and the value (positions 4..7) of a line.
int channelOf(const QByteArray& l)
{
    // Positions count from 1 and mid() from 0, hence the shift. "V03092E" gives channel 3 and,
    // through wordAt(l, 4), the value 0x092E = 2350.
    return HexToWord(QString::fromLatin1(l.mid(1, 2)));
}

std::uint16_t wordAt(const QByteArray& l, int position)
{
    return HexToWord(QString::fromLatin1(l.mid(position - 1, 4)));
}

}  // namespace

// ---------------------------------------------------------------- line port

THT_LinePort::THT_LinePort()
{
    SetIsInput(true);
}

void THT_LinePort::MachEsJetzt()
{
    if (!line::HasLine(*this))
        return;
    // Receiving comes before taking a line, so a line split over several steps is completed in the
    // buffer and decoded as soon as its CR is there.
    line::Receive(*this, Received, 1000);
    if (std::optional<QByteArray> l = line::TakeLine(Received, 50))
        DecodeLine(*l);
    // A device that sends no CR at all leaves only its newest characters.
    else
        line::Bound(Received, kReceiveBound);
}

// ---------------------------------------------------------- weather station

THT_WetterAInPort::THT_WetterAInPort()
{
    Name = Translate(QStringLiteral("Kanäle"));
    const struct {
        const char *pin, *description;
        Extended min, max;
    } pins[] = {
        {"TA", "Air temperature [°C]", -300, 300}, {"RH", "Rel. humidity [%]", 0, 100},
        {"TD", "Dew point [°C]", -300, 300},       {"AH", "Abs. humidity [g/m3]", 0, 100},
        {"L1", "Light1/AUX1 [Lx]", 0, 65535},      {"L2", "Light2/AUX2 [Lx]", 0, 65535},
        {"L3", "Light3/AUX3 [Lx]", 0, 65535},      {"L4", "Light4/AUX4 [Lx]", 0, 65535},
        {"PA", "Air pressure [Pa]", 0, 1000000},
    };
    // The table order is the channel order: DecodeLine maps channel n to pin n - 1, so a row must
    // not be moved or inserted.
    for (const auto& p : pins)
        AddPin(QString::fromUtf8(p.description), QString::fromLatin1(p.pin), p.min, p.max, false);
    SetIsInput(true);
}

void THT_WetterAInPort::DecodeLine(const QByteArray& l)
{
    // "I" lines are read and ignored.
    if (l.size() < 7 || l[0] != 'V')
        return;
    const int channel = channelOf(l);
    if (channel < 1 || channel > 9 || channel > PinCount())
        return;
    const std::uint16_t value = wordAt(l, 4);
    TPin& pin = Pin(channel - 1);
    switch (channel) {
    // Temperatures are signed hundredths: 0xFF38 is -200 and gives -2.00 °C.
    case 1:
    case 3: pin.SetValue(Extended(std::int16_t(value)) / 100); break;
    // Humidity comes in steps of 1/200 percent: 0x2710 = 10000 gives 50 %.
    case 2: pin.SetValue(Extended(std::int16_t(value)) / 200); break;
    case 4: pin.SetValue(Extended(value) / 100); break;
    // Air pressure is a 32-bit float sent as eight hex digits, high word first, so the line needs
    // 11 characters instead of 7. "V0947C5E680" gives the bits 0x47C5E680, which is 101325 Pa.
    case 9: {
        if (l.size() < 11)
            return;
        const std::uint32_t bits = std::uint32_t(value) << 16 | wordAt(l, 8);
        // A NaN or an infinity (all exponent bits set) leaves the pin, and
        // is never loaded as a number, so no fault flag is raised.
        if ((bits & 0x7F800000u) == 0x7F800000u)
            return;
        pin.SetValue(Extended(std::nearbyint(double(std::bit_cast<float>(bits)))));
        break;
    }
    // Channels 5 to 8, the light inputs, are unsigned and taken unscaled, 0..65535.
    default: pin.SetValue(value); break;
    }
}

THT_Wetter::THT_Wetter()
{
    Name = QStringLiteral("HYGROSENS ") + Translate(QStringLiteral("Wetter"));
    SetTexts(QStringLiteral("HSW"), QStringLiteral("HYGROSENS\r") + Translate(QStringLiteral("Wetter")), Name);
    BaseAddress = 0;
    OutputCount = 0;
    AddSubPort(std::make_unique<THT_WetterAInPort>());
    BuildPinList();
    UpdateSubPorts();
}

void THT_Wetter::SetLineDefaults(TKavo& comm)
{
    // The inherited defaults come first so that the device's own line setting is the last one
    // applied.
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k4800_8N1);
}

THT_WetterAInPort& THT_Wetter::Port()
{
    // The cast holds because the constructor adds exactly this port type as sub port 0.
    return static_cast<THT_WetterAInPort&>(SubPort(0));
}




// ------------------------------------------------------- temperature system

THT_Temp16AInPort::THT_Temp16AInPort()
{
    Name = Lang3("Temperatursensoren", "Temperature sensors", "Capteurs température");
    SetSensorCount(20);
}

// The pins are made anew, so their values and the identifications added to their descriptions are
// lost until new lines arrive. The count is not clamped here and the merged list of the device is
// not touched; THT_Temp16::SetSensorCount does both.
void THT_Temp16AInPort::SetSensorCount(int n)
{
    ClearPins();
    for (int k = 1; k <= n; ++k) {
        TPin& pin = AddPin(QStringLiteral("Sensor %1").arg(k), QStringLiteral("T%1").arg(k), -55, 125, false);
        pin.RawMin = 0;
        pin.RawMax = 0xFFFF;
    }
    SetIsInput(true);
}

void THT_Temp16AInPort::DecodeLine(const QByteArray& l)
{
    if (l.size() < 7)
        return;
    const int channel = channelOf(l);
    // Lines of sensors beyond the configured count are dropped, so a lower count simply hides
    // them.
    if (channel < 1 || channel > PinCount())
        return;
    TPin& pin = Pin(channel - 1);
    // The '#' added to the description doubles as the mark that the pin is identified, so repeated
    // "I" lines neither lengthen the text nor raise the flag again.
    if (l[0] == 'V') {
        pin.SetValue(Extended(std::int16_t(wordAt(l, 4))) / 100);
    } else if (l[0] == 'I' && !pin.Description.contains(QLatin1Char('#'))) {
        // The sensor's identification, once per pin.
        pin.Description += QStringLiteral(" #") + QString::fromLatin1(l.mid(7, 12));
        DescriptionsChanged = true;
    }
}

THT_Temp16::THT_Temp16()
{
    SetTexts(QStringLiteral("Tmp"),
             Lang3("HYGROSENS\rTemperatursystem", "HYGROSENS\rtemperature system", "Température sys.\rHYGROSENS"),
             QStringLiteral("HYGROSENS Temp."));
    Name = BiboName();
    BaseAddress = 0;
    OutputCount = 0;
    AddSubPort(std::make_unique<THT_Temp16AInPort>());
    BuildPinList();
    UpdateSubPorts();
}

void THT_Temp16::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k4800_8N1);
}

THT_Temp16AInPort& THT_Temp16::Port()
{
    return static_cast<THT_Temp16AInPort&>(SubPort(0));
}

void THT_Temp16::SetSensorCount(int n)
{
    // The port's pins must exist in their new number before the merged list is built from them.
    Port().SetSensorCount(std::clamp(n, kMinSensors, kMaxSensors));
    BuildPinList();
}

void THT_Temp16::MachEsJetzt()
{
    // The inherited step comes first because it is the port's decoding that raises
    // DescriptionsChanged; the new text then reaches the merged list in the same step.
    TSerialDevice::MachEsJetzt();
    THT_Temp16AInPort& port = Port();
    if (port.DescriptionsChanged) {
        port.DescriptionsChanged = false;
        BuildPinList();
    }
}

void THT_Temp16::getKonfigData()
{
    TSerialDevice::getKonfigData();
    CountEdit = Port().PinCount();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddSpinRow(Translate(QStringLiteral("Kanäle")), CountEdit, kMinSensors, kMaxSensors, 90);
    TProp& row = rows.LastRow();
    // A device with a fixed count still shows the row, but disabled and without a change handler.
    row.Enabled = CountSettable();
    if (!CountSettable())
        return;
    row.OnChange = [this](const QVariant& value) {
        SetSensorCount(value.toInt());
        line::RefreshPinPorts(*this);
    };
}

void THT_Temp16::setKonfigData()
{
    TSerialDevice::setKonfigData();
    // The count row has usually applied its change already. Comparing first keeps the existing
    // pins, with their values and identifications, when the count is the same.
    if (CountSettable() && CountEdit != Port().PinCount())
        SetSensorCount(CountEdit);
    BuildPinList();
}




// ------------------------------------------------------ humidity sensor

THT_FeuchteAInPort::THT_FeuchteAInPort()
{
    Name = Lang3("Feuchte/Temperatursensor", "Humidity/temperature sensor", "Capteur Humidité/température");
    // The base constructor has already made 20 temperature pins; they must go before the two real
    // ones are added.
    ClearPins();
    AddPin(Lang3("Temperatur", "Temperature", "Température"), QStringLiteral("T"), -55, 125, false);
    AddPin(Lang3("Feuchte", "Humidity", "Humidité"), Lang3("F", "H", "H"), 0, 100, false);
    SetIsInput(true);
}

void THT_FeuchteAInPort::DecodeLine(const QByteArray& l)
{
    if (l.size() < 7 || l[0] != 'V')
        return;
    // Both channels are read as signed words, but with different divisors: 0x092E on channel 1 is
    // 23.5 °C, 0x2328 = 9000 on channel 2 is 45 %.
    const Extended value = std::int16_t(wordAt(l, 4));
    switch (channelOf(l)) {
    case 1: line::SetPin(*this, 0, value / 100); break;
    case 2: line::SetPin(*this, 1, value / 200); break;
    default: break;
    }
}

THT_Feuchte::THT_Feuchte()
{
    // The THT_Temp16 constructor has already added its temperature port. It is removed so that the
    // humidity port becomes sub port 0, the one Port() returns; the cast there stays valid since
    // this port derives from THT_Temp16AInPort.
    ClearSubPorts();
    Name = QStringLiteral("HYGROSENS");
    SetTexts(QStringLiteral("HTF"),
             Lang3("HYGROSENS Feuchte-\rTemperatursensor", "HYGROSENS humidity-\rtemperature sens.",
                   "Capteur humidité-\rtempérature HYGROSENS"),
             QStringLiteral("HTF"));
    AddSubPort(std::make_unique<THT_FeuchteAInPort>());
    BuildPinList();
    UpdateSubPorts();
}



