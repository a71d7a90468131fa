/*
 * Moves values between the pins of a run and a USB module, through library entry points looked up
 * at run time. The interface owns the library check, the module handle and the ready flag; its
 * sub-ports hold copies of the handle and work only while the interface is ready. SimStart checks
 * the library, opens the module and passes the handle down, the ports' MachEsJetzt then writes or
 * reads pin by pin, and SimStop closes the handle. Outside a run, ProbeDevice opens a short-lived
 * handle of its own to size the ports, so it leaves DeviceHandle alone.
 */
#include "hardware/usb_daq/vendor_libraries/Phidgets.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <cmath>
#include <optional>

namespace {

// Every entry point the driver calls: the library counts as missing
// without one of them.
bool loadPhidgets()
{
    TPhidgetsLibrary& l = PhidgetsLibrary();
    // An entry point newly used in the driver must be added to this list as well; otherwise a
    // library that lacks it would still count as loaded and the call would fail later.
    return LoadWith(l, l.CPhidget_open, l.CPhidget_waitForAttachment, l.CPhidget_close, l.CPhidget_delete,
                    l.CPhidgetInterfaceKit_create, l.CPhidgetAccelerometer_create,
                    l.CPhidgetTemperatureSensor_create, l.CPhidgetRFID_create, l.CPhidgetServo_create,
                    l.CPhidgetEncoder_create, l.CPhidgetInterfaceKit_getOutputCount,
                    l.CPhidgetInterfaceKit_getInputCount, l.CPhidgetInterfaceKit_getSensorCount,
                    l.CPhidgetInterfaceKit_getInputState, l.CPhidgetInterfaceKit_getSensorRawValue,
                    l.CPhidgetAccelerometer_getAcceleration, l.CPhidgetTemperatureSensor_getTemperature,
                    l.CPhidgetServo_getPosition, l.CPhidgetEncoder_getPosition, l.CPhidgetInterfaceKit_setOutputState,
                    l.CPhidgetRFID_setOutputState, l.CPhidgetServo_setPosition);
}

// The create call of a kind.
const TEntry<TPhidgetsLibrary::Create>& createCall(PhidgetKind kind)
{
    TPhidgetsLibrary& l = PhidgetsLibrary();
    // There is no default label, so a compiler can warn when a new kind has no case here. The
    // Interface Kit leaves the switch and shares the final return, which gives every path a
    // result.
    switch (kind) {
    case PhidgetKind::Accelerometer: return l.CPhidgetAccelerometer_create;
    case PhidgetKind::Temperature: return l.CPhidgetTemperatureSensor_create;
    case PhidgetKind::Rfid: return l.CPhidgetRFID_create;
    case PhidgetKind::Servo: return l.CPhidgetServo_create;
    case PhidgetKind::Encoder: return l.CPhidgetEncoder_create;
    case PhidgetKind::InterfaceKit: break;
    }
    return l.CPhidgetInterfaceKit_create;
}

// How long an open waits for the module to attach. The library opens in
// the background; a module that is not there fails the calls on its handle.
constexpr std::int32_t kAttachWaitMs = 1000;

// Opens the module of the kind with the serial number (-1 any module): a
// handle of the kind, opened and waited for; none when the library makes no
// handle.
void* openModule(PhidgetKind kind, std::int32_t serial)
{
    TPhidgetsLibrary& l = PhidgetsLibrary();
    void* handle = nullptr;
    // A success status with a null handle counts as a failure too, so callers need only test the
    // pointer.
    if (createCall(kind)(&handle) != 0 || !handle)
        return nullptr;
    // Neither status is looked at: the handle comes back even when no module attached in time, and
    // the later calls on it report that themselves. The caller owns the handle in that case too
    // and has to give it to closeModule.
    l.CPhidget_open(handle, serial);
    l.CPhidget_waitForAttachment(handle, kAttachWaitMs);
    return handle;
}

// Closes and frees a handle openModule gave.
void closeModule(void* handle)
{
    if (!handle)
        return;
    TPhidgetsLibrary& l = PhidgetsLibrary();
    // Closing comes first because the delete call frees the handle, which must not be used
    // afterwards.
    l.CPhidget_close(handle);
    l.CPhidget_delete(handle);
}

// A count the module reports; 0 when the call fails.
int countOf(const TEntry<TPhidgetsLibrary::GetInt>& call, void* handle)
{
    std::int32_t n = 0;
    // A negative count is treated like a failed call. A count above kMaxPortPins is cut down to it
    // below, so a module's answer cannot make a port larger than that.
    if (call(handle, &n) != 0 || n < 0)
        return 0;
    return n > kMaxPortPins ? kMaxPortPins : n;
}

// A number read into a pin: only from a call that succeeded and only when
// finite (std::isfinite raises no floating-point flag).
void readingIntoPin(TPin& pin, std::int32_t status, double value)
{
    if (status == 0 && std::isfinite(value))
        pin.SetValue(Extended(value));
}

// The value range of the servo pins, shared by the motor outputs and the position readings so that
// both use the same scale.
constexpr Extended kServoMin = -23.0L;
constexpr Extended kServoMax = 232.0L;

// A serial number as typed: a whole number of 0 to 65535; none otherwise.
std::optional<std::uint16_t> serialOf(const QString& text)
{
    const std::optional<std::int32_t> n = WholeNumber(text);
    // The range is checked before the cast to 16 bits: 65535 passes, while 65536 would wrap to 0,
    // which stands for any module.
    if (!n || *n < 0 || *n > 0xFFFF)
        return std::nullopt;
    return std::uint16_t(*n);
}

} // namespace

// ------------------------------------------------------------ ports

bool TPhidgets_Port::Ready() const
{
    // The owner's flag covers the time from SimStart to SimStop, so the ports make no library call
    // outside a run even though the library may be loaded.
    return m_owner.Ready() && PhidgetsLibrary().IsLoaded();
}

void TPhidgets_Port::ReadDevice()
{
    if (!Ready())
        return;
    // Kind is set by the interface's constructor after the port exists; the wait is spent once per
    // call for the whole port, not once per pin.
    switch (Kind) {
    case PhidgetKind::Accelerometer: Wait(10.0); break;
    case PhidgetKind::Temperature: Wait(200.0); break;
    default: Wait(50.0); break;
    }
}

TPhidgets_DOutPort::TPhidgets_DOutPort(const TPhidgets& owner) : TPhidgets_Port(owner)
{
    // A virtual call in a constructor runs this class's own override. Kind still has its default
    // here, so these are digital pins even for a servo module.
    SetPinCount(8);
}

void TPhidgets_DOutPort::SetPinCount(int n)
{
    // The old pins go first, so repeated calls replace the list instead of extending it. The
    // interface has to call BuildPinList afterwards, as ProbeDevice does.
    ClearPins();
    const bool servo = Kind == PhidgetKind::Servo;
    Name = servo ? Lang3("Motoren", "Motors", "Moteurs")
                 : Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    for (int i = 0; i < n; ++i) {
        if (servo)
            AddPin(QStringLiteral("Mot %1").arg(i), QStringLiteral("M%1").arg(i), kServoMin, kServoMax, false);
        else
            AddPin(QStringLiteral("DOut%1").arg(i), QStringLiteral("DO%1").arg(i), 0.0L, 5.0L, false);
    }
    SetIsInput(false);
}

void TPhidgets_DOutPort::SimStart()
{
    TPhidgets_Port::SimStart();
    // With LastState opposite to the level, the comparison in MachEsJetzt fails for each pin once.
    // Without this, an output already at its remembered level would not be sent to a freshly
    // opened module.
    for (const auto& pin : Pins)
        pin->LastState = pin->IsHigh() ? 0 : 1;
}

void TPhidgets_DOutPort::MachEsJetzt()
{
    if (!Ready())
        return;
    TPhidgetsLibrary& l = PhidgetsLibrary();
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        if (Kind == PhidgetKind::Servo) {
            // Servo positions skip the LastState comparison, which knows only high and low and
            // would miss a move from, say, 10 to 20.
            l.CPhidgetServo_setPosition(DeviceHandle, i, double(pin.Value));
            continue;
        }
        const std::uint8_t level = pin.IsHigh() ? 1 : 0;
        // Only changed levels go to the module, which keeps an idle step free of output calls. A
        // pin going from low to high has level 1 against LastState 0, is written once, and is then
        // skipped until it falls again.
        if (level == pin.LastState)
            continue;
        if (Kind == PhidgetKind::Rfid)
            l.CPhidgetRFID_setOutputState(DeviceHandle, i, level);
        else
            l.CPhidgetInterfaceKit_setOutputState(DeviceHandle, i, level);
        pin.LastState = level;
    }
}

TPhidgets_DInPort::TPhidgets_DInPort(const TPhidgets& owner) : TPhidgets_Port(owner)
{
    SetPinCount(8);
}

void TPhidgets_DInPort::SetPinCount(int n)
{
    ClearPins();
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    for (int i = 0; i < n; ++i)
        AddPin(QStringLiteral("DIn%1").arg(i), QStringLiteral("DI%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TPhidgets_DInPort::MachEsJetzt()
{
    ReadDevice();
    // ReadDevice returns nothing, so the ready test is repeated here before the library is used.
    if (!Ready())
        return;
    TPhidgetsLibrary& l = PhidgetsLibrary();
    for (int i = 0; i < PinCount(); ++i) {
        std::int32_t state = 0;
        // The pin changes only when the call succeeds, so the initial 0 in state never reaches it
        // as a false low.
        if (l.CPhidgetInterfaceKit_getInputState(DeviceHandle, i, &state) == 0)
            Pin(i).SetBool(state > 0);
    }
}

TPhidgets_Sensors::TPhidgets_Sensors(const TPhidgets& owner) : TPhidgets_Port(owner)
{
    SetPinCount(8);
}

void TPhidgets_Sensors::SetPinCount(int n)
{
    // The same replace-all scheme as in the output port; Kind decides between servo positions and
    // general sensor pins with a range of 0 to 5.
    ClearPins();
    const bool servo = Kind == PhidgetKind::Servo;
    Name = servo ? QStringLiteral("Position") : Lang3("Sensoreingänge", "Sensor inputs", "Entrées sondes");
    for (int i = 0; i < n; ++i) {
        if (servo)
            AddPin(QStringLiteral("Position %1").arg(i), QStringLiteral("P%1").arg(i), kServoMin, kServoMax, false);
        else
            AddPin(Lang3("Sensor ", "Sensor ", "Sondes ") + QString::number(i), QStringLiteral("S%1").arg(i), 0.0L,
                   5.0L, false);
    }
    SetIsInput(true);
}

void TPhidgets_Sensors::MachEsJetzt()
{
    ReadDevice();
    if (!Ready())
        return;
    TPhidgetsLibrary& l = PhidgetsLibrary();
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        std::int32_t whole = 0;
        double number = 0.0;
        // The status starts as a failure, so a kind that makes no call, such as the RFID reader,
        // leaves its pins untouched in readingIntoPin.
        std::int32_t status = -1;
        switch (Kind) {
        case PhidgetKind::InterfaceKit:
            // The raw sensor value and the encoder position arrive as integers and are copied to
            // number, so that one shared check below serves all kinds. After a failed call the
            // copied value is meaningless, but the status keeps it out of the pin.
            status = l.CPhidgetInterfaceKit_getSensorRawValue(DeviceHandle, i, &whole);
            number = whole;
            break;
        case PhidgetKind::Accelerometer:
            status = l.CPhidgetAccelerometer_getAcceleration(DeviceHandle, i, &number);
            break;
        case PhidgetKind::Temperature:
            status = l.CPhidgetTemperatureSensor_getTemperature(DeviceHandle, i, &number);
            break;
        case PhidgetKind::Servo: status = l.CPhidgetServo_getPosition(DeviceHandle, i, &number); break;
        case PhidgetKind::Encoder:
            status = l.CPhidgetEncoder_getPosition(DeviceHandle, i, &whole);
            number = whole;
            break;
        case PhidgetKind::Rfid: break;
        }
        readingIntoPin(pin, status, number);
    }
}

// ------------------------------------------------------------ interface

TPhidgets::TPhidgets(PhidgetKind kind) : m_kind(kind)
{
    // The result is ignored: creating an interface without the library gives no warning here. That
    // comes from CheckLibrary.
    loadPhidgets();
    static const char* const names[] = {"Interface Kit", "Accelerometer", "Temp. Sensor", "RFID", "Servo",
                                        "Encoder"};
    // The kind's number is the index, so the order of this table must follow PhidgetKind; the
    // tables in Praefix and Beschriftung depend on it too. Servo is 4 and gives "Servo", "SRV-"
    // and "SERVO".
    Name = QString::fromLatin1(names[int(kind)]);
    if (kind == PhidgetKind::InterfaceKit || kind == PhidgetKind::Servo)
        m_outputs = &AddSubPort(std::make_unique<TPhidgets_DOutPort>(*this));
    if (kind == PhidgetKind::InterfaceKit)
        m_inputs = &AddSubPort(std::make_unique<TPhidgets_DInPort>(*this));
    // Every kind gets this port, which is why ProbeDevice uses m_sensors without a null test but
    // tests m_outputs and m_inputs.
    m_sensors = &AddSubPort(std::make_unique<TPhidgets_Sensors>(*this));
    // The ports learn the kind after their pins are made.
    for (const auto& port : SubPorts)
        static_cast<TPhidgets_Port&>(*port).Kind = kind;
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TPhidgets::CheckLibrary() const
{
    return ReportMissingLibrary(loadPhidgets(), Name);
}

void TPhidgets::ProbeDevice()
{
    if (!loadPhidgets())
        return;
    TPhidgetsLibrary& l = PhidgetsLibrary();
    void* handle = openModule(m_kind, BaseAddress);
    int outputs = countOf(l.CPhidgetInterfaceKit_getOutputCount, handle);
    int inputs = countOf(l.CPhidgetInterfaceKit_getInputCount, handle);
    int sensors = 0;
    // Only the Interface Kit takes its counts from the module; the other kinds use fixed numbers
    // for the ports they have. An Interface Kit that does not answer gets 0 from countOf and so
    // ends up without pins.
    switch (m_kind) {
    case PhidgetKind::InterfaceKit: sensors = countOf(l.CPhidgetInterfaceKit_getSensorCount, handle); break;
    case PhidgetKind::Accelerometer:
    case PhidgetKind::Temperature: sensors = 2; break;
    case PhidgetKind::Rfid:
        sensors = 1;
        outputs = 4;
        break;
    case PhidgetKind::Servo:
        outputs = 4;
        sensors = 4;
        break;
    case PhidgetKind::Encoder:
        inputs = 0;
        sensors = 1;
        break;
    }
    // The counts are plain numbers by now, so the module can be released before the ports are
    // rebuilt.
    closeModule(handle);
    if (m_outputs)
        m_outputs->SetPinCount(outputs);
    if (m_inputs)
        m_inputs->SetPinCount(inputs);
    m_sensors->SetPinCount(sensors);
    // The ports have just replaced their pins, so the interface's combined list has to be made
    // anew.
    BuildPinList();
}

void TPhidgets::getKonfigData()
{
    TIOInterface::getKonfigData();
    CheckLibrary();
    SerialText = QString::number(BaseAddress);
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    // The check below takes LastRow, so it must directly follow this call; a row added in between
    // would be tested as the serial number instead.
    rows.AddNumberRow(Translate(QStringLiteral("Seriennummer")), SerialText, 0, 100, TextRule::WholeNumber);
    // A whole number beyond a word keeps the dialog open.
    Dialog->CanAccept = [&row = rows.LastRow(), caption = Name] {
        if (serialOf(row.Pending.toString()))
            return true;
        showMessage(Lang3("Die Seriennummer muss eine ganze Zahl von 0 bis 65535 sein.",
                          "The serial number must be a whole number from 0 to 65535.",
                          "Le numéro de série doit être un nombre entier de 0 à 65535."),
                    Msg::Icon::Warning, Msg::OkOnly, caption);
        return false;
    };
}

void TPhidgets::setKonfigData()
{
    // The serial number is set before ProbeDevice, which opens the module by it.
    if (const std::optional<std::uint16_t> serial = serialOf(SerialText))
        BaseAddress = *serial;
    TIOInterface::setKonfigData();
    ProbeDevice();
    BuildPinList();
    UpdateSubPorts();
}

int TPhidgets::Configure()
{
    if (!loadPhidgets())
        return mrCancel;
    return TIOInterface::Configure();
}

void TPhidgets::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    ProbeDevice();
}

void TPhidgets::SimStart()
{
    m_ready = CheckLibrary();
    if (!m_ready)
        return;
    // The library's value for any module is -1 while BaseAddress is unsigned and uses 0 for it,
    // hence the conversion.
    DeviceHandle = openModule(m_kind, BaseAddress == 0 ? -1 : std::int32_t(BaseAddress));
    for (const auto& port : SubPorts)
        static_cast<TPhidgets_Port&>(*port).DeviceHandle = DeviceHandle;
    // The ports have their handles before the inherited start runs, so nothing it triggers works
    // with a handle from an earlier run.
    TIOInterface::SimStart();
    UpdateSubPorts();
}

void TPhidgets::SimStop()
{
    const bool present = CheckLibrary();
    TIOInterface::SimStop();
    // The inherited stop runs before this, while the handle is still open. m_ready is tested as
    // well because a run that began without the library opened nothing.
    if (present && m_ready)
        closeModule(DeviceHandle);
    DeviceHandle = nullptr;
    // The ports still hold their copies of the closed handle; clearing this flag makes their Ready
    // false and keeps them from using it.
    m_ready = false;
}

void TPhidgets::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    // Serial number 12345 is stored as "3039", its value in hexadecimal.
    ini.writeString(section, QStringLiteral("Device"), HexWord(BaseAddress));
}

void TPhidgets::LoadFromIni(const IniFile& ini, const QString& section)
{
    // A missing entry reads as 0, any module. The number must be in place before ProbeDevice opens
    // the module.
    BaseAddress = HexToWord(ini.readString(section, QStringLiteral("Device"), QStringLiteral("0000")));
    UpdateSubPorts();
    ProbeDevice();
}

QString TPhidgets::Praefix() const
{
    static const char* const prefixes[] = {"IFK-", "ACC-", "TMP-", "RFID-", "SRV-", "ENC-"};
    return QString::fromLatin1(prefixes[int(m_kind)]);
}

QString TPhidgets::BiboName() const
{
    return QStringLiteral("Phidgets\r") + Name;
}

QString TPhidgets::Beschriftung() const
{
    static const char* const captions[] = {"IFK", "ACC", "TEMP", "RFID", "SERVO", "ENC"};
    return QString::fromLatin1(captions[int(m_kind)]);
}
