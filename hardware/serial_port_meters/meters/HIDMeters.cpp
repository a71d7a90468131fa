/*
 * Decodes the reports of USB multimeters into channel values and offers these as the pins of an
 * interface's input port. A meter's PollTimer calls Tick, which runs Poll and then ReadReport;
 * ReadReport gathers report bytes in RxText until a telegram ends, and Parse turns them into
 * Values. TMetexHID requests its telegrams, while the cable meters are switched on once per run
 * and then only listen. THID_DMM picks the meter from the model name, and its port owns that
 * meter, so replacing the meter also means rebuilding the pins.
 */
#include "hardware/serial_port_meters/meters/HIDMeters.h"

#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/meters/HidDevice.h"
#include "hardware/serial_port_meters/meters/SegmentDecode.h"
#include "hardware/serial_port_meters/meters/TelegramText.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <algorithm>
#include <array>

// ------------------------------------------------------------ THIDMultimeter

THIDMultimeter::THIDMultimeter()
{
    SetKanalAnz(1);
    PollTimer.SetInterval(kPollInterval);
    // The callback holds the meter's address, so the meter must stay where it was created; the
    // port keeps it behind a unique_ptr.
    PollTimer.OnTimer = [this](TTickTimer*) { Tick(); };
    PollTimer.SetEnabled(true);
}

THIDMultimeter::~THIDMultimeter()
{
    PollTimer.SetEnabled(false);
}

void THIDMultimeter::SetKanalAnz(int n)
{
    TMultimeter::SetKanalAnz(n);
    // Channels count from 1, the name lists from 0. Every call writes the default names again, so
    // a meter's own names must be set after it.
    for (int k = 1; k <= KanalAnz(); ++k) {
        LongNames[k - 1] = QStringLiteral("Kanal %1").arg(k);
        ShortNames[k - 1] = QStringLiteral("K%1").arg(k);
    }
}

void THIDMultimeter::SetValue(int channel, Extended value)
{
    if (channel >= 1 && channel <= KanalAnz())
        Values[size_t(channel - 1)] = double(value);
}

void THIDMultimeter::Tick()
{
    // For the cable meters Poll judges validity before new bytes are read, so a telegram decoded
    // in this tick shows as valid from the next one.
    Poll();
    ReadReport();
}

void THIDMultimeter::Parse()
{
    SetValue(1, 0.0L);
}

// ----------------------------------------------------------------- TMetexHID

namespace {

struct MetexUnit {
    std::uint8_t Code;
    const char* Unit[3];
};

// The unit of each value by byte 6 of the telegram; codes not listed give
// no unit.
constexpr MetexUnit kMetexUnits[] = {
    {0x00, {"mV", " ", "mV"}},     {0x01, {"V", " ", "V"}},        {0x20, {"Ohm", " ", "Ohm"}},
    {0x21, {"kOhm", " ", "kOhm"}}, {0x22, {"MOhm", " ", "MOhm"}},  {0x30, {"uA", " ", "uA"}},
    {0x31, {"mA", " ", "mA"}},     {0x40, {"mA", " ", "mA"}},      {0x50, {"A", " ", "A"}},
    {0x60, {"uA", "uA", "kHz"}},   {0x61, {"mA", "mA", "kHz"}},    {0x70, {"mA", "mA", "kHz"}},
    {0x80, {"A", "A", "kHz"}},     {0x90, {"kHz", "kHz", "V"}},    {0x91, {"MHz", "MHz", "V"}},
    {0xA0, {"nF", " ", "nF"}},     {0xA1, {"uF", " ", "uF"}},      {0xB0, {"Hz", " ", "V"}},
    {0xE1, {"mV", "mV", " "}},     {0xE2, {"hFE", " ", "hFE"}},    {0xE3, {"°C", "°C", "°F"}},
    {0xE4, {" ", " ", "V"}},       {0xF6, {"V", "db", "kHz"}},
};

// The table index is the value's place in the telegram, 0 to 2: code 0x90 gives kHz for the first
// two values and V for the third.
QString metexUnit(std::uint8_t code, int table)
{
    for (const MetexUnit& u : kMetexUnits)
        if (u.Code == code)
            return QString::fromUtf8(u.Unit[table]);
    return {};
}

// Where each value of the telegram lies: sign bit, the two bytes of packed
// digits and the two point bits.
struct MetexField {
    int Sign;
    int First, Second;
    int P, Q;
};

constexpr MetexField kMetexFields[] = {{16, 3, 4, 14, 15}, {48, 7, 8, 46, 47}, {88, 12, 13, 86, 87}};

// The two point bits together choose one of four layouts. Bytes 0x12 and 0x34 give "1234" with
// neither bit, "12.34" with P alone, "123.4" with Q alone and "1.234" with both; the sign bit puts
// "-" in front.
QString metexValueText(const QByteArray& t, const MetexField& f)
{
    const auto digit = [](int nibble) { return QChar(u'0' + nibble); };
    const auto first = std::uint8_t(t[f.First]);
    const auto second = std::uint8_t(t[f.Second]);
    const bool p = SegmentBit(t, f.P);
    const bool q = SegmentBit(t, f.Q);
    QString text;
    if (SegmentBit(t, f.Sign))
        text += u'-';
    text += digit(first >> 4);
    if (p && q)
        text += u'.';
    text += digit(first & 0x0F);
    if (p && !q)
        text += u'.';
    text += digit(second >> 4);
    if (q && !p)
        text += u'.';
    text += digit(second & 0x0F);
    return text;
}

}  // namespace

TMetexHID::TMetexHID()
{
    // The fourth channel is no measured value but the overrange flag that Parse sets to 0 or 5.
    SetKanalAnz(4);
    LongNames[3] = QStringLiteral("Overrange");
    ShortNames[3] = QStringLiteral("OL");
}

void TMetexHID::Parse()
{
    // A full telegram is two reports of nine bytes, 18 in all; anything shorter leaves the values
    // and the valid flag untouched.
    if (RxText.size() <= 17)
        return;
    const auto unitCode = std::uint8_t(RxText[6]);
    QString firstText;
    for (int k = 0; k < 3; ++k) {
        const QString text = metexValueText(RxText, kMetexFields[k]);
        if (k == 0)
            firstText = text;
        // A nibble above 9 (":" to "?") is no digit: the display cannot be
        // read, and the value is 0.
        const bool readable = std::none_of(text.begin(), text.end(), [](QChar c) { return c > u'9'; });
        SetValue(k + 1, readable ? ChannelValue(MeterNumber(text), MeterUnitFactor(metexUnit(unitCode, k))) : 0.0L);
    }
    // Only a nibble of 15, shown as "?", in the first value raises the flag; nibbles 10 to 14 make
    // that value 0 without it.
    SetValue(4, firstText.contains(u'?') ? 5.0L : 0.0L);
    SetDataValid(true);
}

void TMetexHID::Poll()
{
    if (Handle < 0)
        return;
    static constexpr std::uint8_t kRequest[] = {0x00, 0x41, 0x41};
    // A failed write clears the values at once; the next telegram parsed makes them valid again.
    if (HidDeviceLayer().Write(Handle, kRequest, int(sizeof kRequest)) < 0) {
        SetDataValid(false);
        ZeroValues();
    }
}

void TMetexHID::ReadReport()
{
    if (Handle < 0)
        return;
    std::array<std::uint8_t, 9> report{};
    if (HidDeviceLayer().Read(Handle, report.data(), int(report.size())) <= 0)
        return;
    // All nine bytes are appended even after a shorter read, the rest being zeros, so the buffer
    // grows in steps of nine.
    RxText.append(reinterpret_cast<const char*>(report.data()), qsizetype(report.size()));
    // Two reports (18 bytes) fit, a third (27) empties the buffer. If that third report carries
    // the end mark, Parse finds too little text and returns, and collecting starts afresh.
    if (RxText.size() > 20)
        RxText.clear();
    if (report[8] == 0xFA) {
        Parse();
        RxText.clear();
    }
}

// ------------------------------------------------------------ THIDCableMeter

THIDCableMeter::THIDCableMeter() = default;

// Needs the open handle, so THID_DMM::SimStart calls it only after the inherited start.
void THIDCableMeter::InitDevice()
{
    if (Handle < 0)
        return;
    static constexpr std::uint8_t kSwitchOn[] = {0x00, 0x18, 0x09, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
    HidDeviceLayer().SendFeatureReport(Handle, kSwitchOn, int(sizeof kSwitchOn));
}

void THIDCableMeter::Poll()
{
    // The flag is taken before the count goes down: after Decoded sets 20, the next 20 ticks
    // report valid data, and the one after them reports invalid data and zeroes the values. Each
    // further telegram starts the count again.
    SetDataValid(ValidCount != 0);
    if (ValidCount > 0)
        --ValidCount;
    else
        ZeroValues();
}

void THIDCableMeter::ReadReport()
{
    constexpr int kReport = 9;
    if (Handle >= 0) {
        std::array<std::uint8_t, 900> read{};
        const int n = HidDeviceLayer().Read(Handle, read.data(), int(read.size()));
        if (n > 0)
            ReportBuffer.append(reinterpret_cast<const char*>(read.data()), n);
    }
    while (ReportBuffer.size() > kReport) {
        const QByteArray report = ReportBuffer.left(kReport);
        ReportBuffer.remove(0, kReport);
        // The low four bits hold the payload length: 0xF3 means three bytes, at positions 2 to 4.
        // Lengths 0 to 7 fit the report.
        const int count = std::uint8_t(report[1]) & 0x0F;
        // Bytes 2..count + 1 are the payload; a count beyond the report's
        // own bytes drops the report.
        if (count + 2 > kReport)
            continue;
        for (int i = 2; i < count + 2; ++i) {
            // Bounds the text when no end byte arrives. The new byte is appended before TakeByte
            // sees it, so the length tests there include it.
            if (RxText.size() >= kMaxTelegram)
                RxText.clear();
            RxText.append(report[i]);
            TakeByte(std::uint8_t(report[i]));
        }
    }
}

void THIDCableMeter::Decoded()
{
    ValidCount = 20;
}

// ----------------------------------------------------------------- TVC8x0USB

TVC8x0USB::TVC8x0USB() = default;

void TVC8x0USB::TakeByte(std::uint8_t byte)
{
    // The text needs at least 14 bytes including the end byte. One of these values arriving
    // earlier counts as data and stays in the text.
    if ((byte == 0xE1 || byte == 0xE8) && RxText.size() > 13) {
        Parse();
        Decoded();
        RxText.clear();
    }
}

void TVC8x0USB::Parse()
{
    SetValue(1, DecodeVC8x0(RxText).Value);
}

// ----------------------------------------------------------------- TVC9x0USB

TVC9x0USB::TVC9x0USB() = default;

void TVC9x0USB::TakeByte(std::uint8_t byte)
{
    if (byte != 0x0D)
        return;
    // At least 11 bytes, the lead byte 0x8A and the closing 0x0D included. Whatever fails the test
    // is dropped at the 0x0D, so a telegram joined midway costs only itself.
    if (RxText.size() > 10 && std::uint8_t(RxText[0]) == 0x8A) {
        RxText.remove(0, 1);
        Parse();
        Decoded();
    }
    RxText.clear();
}

void TVC9x0USB::Parse()
{
    SetValue(1, DecodeVC9x0(RxText).Value);
}

// ------------------------------------------------------------- THIDDMMInPort

THIDDMMInPort::THIDDMMInPort() : m_meter(std::make_unique<THIDMultimeter>())
{
    Name = Lang3("DMM-Kanäle", "DMM channels", "Canaux DMM");
    AddPin(Lang3("DMM-Kanal", "DMM channel", "Canal DMM"), QStringLiteral("Kx"), 0.0L, 5.0L, true);
    SetIsInput(true);
}

THIDDMMInPort::~THIDDMMInPort() = default;

void THIDDMMInPort::SetHandle(int handle)
{
    THIDPort::SetHandle(handle);
    m_meter->Handle = handle;
}

// Destroys the old meter, whose destructor stops its timer. RebuildPins must follow, since the
// pins and the stored reading are laid out for one particular meter.
void THIDDMMInPort::SetMeter(std::unique_ptr<THIDMultimeter> meter)
{
    m_meter = std::move(meter);
}

void THIDDMMInPort::RebuildPins()
{
    RebuildMeterPins(*this, m_meter.get());
    m_reading.Resize(PinCount(), m_meter.get());
}

void THIDDMMInPort::MachEsJetzt()
{
    m_reading.Take(m_meter.get());
}

Extended THIDDMMInPort::GetInputValue(int i) const
{
    return m_reading.Value(i);
}

std::int64_t THIDDMMInPort::GetInputTime(int) const
{
    return Clock::instance().performanceCounter();
}

// ------------------------------------------------------------------ THID_DMM

namespace {

struct HidModel {
    const char* Name;
    int Type;
};

// The row order is the order of the model list, and the numbers are those CreateParser knows. A
// stored project finds its type through the name, so a changed name would fall back to type 0.
constexpr HidModel kHidModels[] = {
    {"Multimeter M-3890D USB", 0},
    {"VC920 (@USB via Voltcraft 121598)", 1},
    {"VC960 (@USB via Voltcraft 121598)", 1},
    {"VC820 (@USB via Voltcraft 121598)", 2},
    {"VC840 (@USB via Voltcraft 121598)", 2},
    {"VC940 (@USB via Voltcraft 121598)", 1},
};

}  // namespace

THID_DMM::THID_DMM()
{
    auto port = std::make_unique<THIDDMMInPort>();
    m_port = port.get();
    FillModelList(Models);
    m_port->SetMeter(CreateParser(0));
    Name = QStringLiteral("Multimeter M-3890D USB");
    m_port->RebuildPins();
    // The interface takes ownership here; m_port remains as a plain pointer to the same port.
    AddSubPort(std::move(port));
    OutputCount = 0;
    BuildPinList();
    UpdateSubPorts();
    HelpContext = 36000;
}

THID_DMM::~THID_DMM() = default;

std::unique_ptr<THIDMultimeter> THID_DMM::CreateParser(int type) const
{
    switch (type) {
    case 0:
        return std::make_unique<TMetexHID>();
    case 1:
        return std::make_unique<TVC9x0USB>();
    case 2:
        return std::make_unique<TVC8x0USB>();
    // The meter is used without a null test, so MeterType must stay within 0 to 2; SetType and the
    // model table keep it there.
    default:
        return nullptr;
    }
}

int THID_DMM::ModelType(const QString& model) const
{
    for (const HidModel& m : kHidModels)
        if (model == QLatin1String(m.Name))
            return m.Type;
    return 0;
}

void THID_DMM::FillModelList(QStringList& list) const
{
    list.clear();
    for (const HidModel& m : kHidModels)
        list << QString::fromLatin1(m.Name);
}

void THID_DMM::SetType(int type)
{
    if (type < 0 || type > 2)
        return;
    MeterType = std::uint8_t(type);
    ReplaceMeter();
}

void THID_DMM::ReplaceMeter()
{
    m_port->SetMeter(CreateParser(MeterType));
    m_port->RebuildPins();
    BuildPinList();
}

QString THID_DMM::Praefix() const
{
    return QStringLiteral("DMM");
}

QString THID_DMM::BiboName() const
{
    return Lang3("Multimeter\r(USB)", "Multimeter\r(USB)", "Multimètre\r(USB)");
}

QString THID_DMM::Beschriftung() const
{
    return QStringLiteral("DMM");
}

void THID_DMM::UpdateSubPorts()
{
    m_port->Meter().Handle = Handle;
}

void THID_DMM::ResetPins() {}

void THID_DMM::getKonfigData()
{
    TIOInterface::getKonfigData();
    // DriverIndex is an index into this fresh list, and setKonfigData reads it against the same
    // Devices.
    EnumerateDevices(Devices);
    if (ModelsCopy.isEmpty())
        ModelsCopy = Models;
    DriverNames.clear();
    for (const TDeviceInfo& d : Devices)
        DriverNames << d.DisplayName;
    if (!Dialog)
        return;
    Dialog->Caption = QStringLiteral("DMM (USB)");
    Dialog->PinButtonVisible = false;
    // A name outside the list gives -1, which setKonfigData takes as no choice and keeps the
    // model.
    ModelIndex = std::int32_t(ModelsCopy.indexOf(Name));
    if (!RunTimeMode && !Running)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Gerät")), ModelIndex, ModelsCopy, 250);
    DriverIndex = FindDevice(ChosenDevice);
    Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Treiber")) + QStringLiteral(" [HID]"), DriverIndex,
                                      DriverNames, 250);
}

void THID_DMM::setKonfigData()
{
    if (DriverIndex >= 0 && size_t(DriverIndex) < Devices.size()) {
        const TDeviceInfo& chosen = Devices[size_t(DriverIndex)];
        ChosenDevice = chosen;
        std::uint16_t index = 0;
        // The reverse of FindDevice: with entries none, A, B, A and DriverIndex 3, entries 1 and 3
        // match and the index is 2. For the "none" entry the loop does not run and the index is 0.
        for (std::int32_t i = 1; i <= DriverIndex; ++i)
            if (Devices[size_t(i)].VendorID == chosen.VendorID && Devices[size_t(i)].ProductID == chosen.ProductID)
                ++index;
        ChosenDevice.DeviceIndex = index;
        BaseAddress = index;
    }
    if (!RunTimeMode && !Running && ModelIndex >= 0 && ModelIndex < ModelsCopy.size()) {
        MeterType = std::uint8_t(ModelType(ModelsCopy[ModelIndex]));
        Name = ModelsCopy[ModelIndex];
    }
    ReplaceMeter();
    TIOInterface::setKonfigData();
}

void THID_DMM::writeToStream(StreamWriter& writer)
{
    BaseAddress = ChosenDevice.DeviceIndex;
    TIOInterface::writeToStream(writer);
    // The casts only change the type: an id of 0x8000 or more is written as a negative number and
    // comes back unchanged when read.
    writer.writeRawInt16(std::int16_t(ChosenDevice.VendorID));
    writer.writeRawInt16(std::int16_t(ChosenDevice.ProductID));
}

void THID_DMM::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    ChosenDevice.VendorID = std::uint16_t(reader.readRawInt16());
    ChosenDevice.ProductID = std::uint16_t(reader.readRawInt16());
    ChosenDevice.DeviceIndex = BaseAddress;
    // Comes last because it needs the name read above; it also replaces the meter and rebuilds the
    // pins.
    SetType(ModelType(Name));
}

void THID_DMM::SimStart()
{
    // Opens the device first, because InitDevice and the request sent by Poll need the handle.
    THIDInterface::SimStart();
    THIDMultimeter& meter = Meter();
    meter.ZeroValues();
    meter.InitDevice();
    meter.SetDataValid(false);
    meter.Poll();
    if (Handle >= 0) {
        // The device's first answer comes within the pause; nothing else
        // runs meanwhile.
        m_port->Wait(-200);
        FlushInput();
    }
    // SimStop switched the timer off, so a second run with the same meter would otherwise never
    // poll.
    meter.PollTimer.SetEnabled(true);
}

void THID_DMM::SimStop()
{
    // Stopped first, so that no tick uses the device while it is being closed.
    Meter().PollTimer.SetEnabled(false);
    THIDInterface::SimStop();
}
