/*
 * Makes one device interface usable as a circuit component: pin counts, names, caption and help
 * page come from the interface, and levels cross between the two in every step. SetInterface and
 * ReadFromStream bring the interface in, and both end in takeCounts, which sizes and names the
 * pins that Calculate relies on. Calculate and ClockTick share one fault flag, which SimStart
 * clears. The last part maps older component class names to interface classes, creates components
 * from either kind of name, and installs these functions as hooks for the core.
 */
#include "hardware/framework/BT_Hardware.h"

#include "hardware/framework/Comm.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/NT40.h"

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PostedMessage.h"
#include "core/RunContext.h"
#include "core/Stream.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Help page while no interface is hosted; takeCounts replaces it with the interface's own.
constexpr int kNoInterfaceHelp = 35500;
constexpr int kMaxCaptionLength = 40;

// The caption on the body is one rotated line: a two-line library name
// ("COM", line break, "Byte senden") is joined as TextOnOneLine joins it.
QString bodyCaption(const TIOInterface& iface)
{
    // The cut comes before the joining, so a line break in the library name counts towards the 40
    // characters.
    return TextOnOneLine(iface.Beschriftung().left(kMaxCaptionLength));
}

// Older component class names and the interface class each now hosts.
const std::pair<const char*, const char*> kLegacy[] = {
    {"TBTRelaiskarte", "TRelaiskarte"}, {"TBTRelaisSeriell", "TSerRelais"}, {"TBTHardware", "TIOInterface"},
    {"TBTUSBDMM", "THID_DMM"}, {"TBTCompuLab", "TCompuLab"}, {"TBTSIOS", "TSios"}, {"TBTPIO32", "TPIO32"},
    {"TBTELV_Analyzer", "TELVAnalyser"}, {"TBTLPT", "TLPTInterface"}, {"TBTChip8255", "T8255Interface"},
    {"TBTCSI7001", "TCSI7001"}, {"TBTCSI7002", "TCSI7002"}, {"TBTELVInterface", "TELVInterface"},
    {"TBTCOMD", "TCOM_D"}, {"TBTMemPIO", "TBMCMEMPIO"}, {"TBTAD12", "TAD12LC"},
    {"TBTHygroTec", "THygrotecInterface"}, {"TBTOpto_3", "TOpto3"}, {"TBTDAC4", "TDAC4"}, {"TBTADGVT", "TADGVT"},
    {"TBTPCI_Analog", "TPCIAnalogkarte"}, {"TBTPCI_Digital", "TPCIDigitalkarte"}, {"TBTPort_W", "TwPort"},
    {"TBTPort_R", "TrPort"}, {"TBTPort16_R", "TrPort16"}, {"TBTPort16_W", "TwPort16"},
    {"TBTSartorius", "TSartoriusInterface"}, {"TBTConrad8", "T8KanalInterface"},
    {"TBTConrad8_API", "T8KanalInterface_API"}, {"TBTCOM_SendByte", "TComByteSenden"},
    {"TBTCOM_SendText", "TComBytefolgeSenden"}, {"TBTCOM_SendValue", "TComZahlSenden"},
    {"TBTCOM_ReceiveByte", "TComByteEmpfangen"}, {"TBTCOM_ReceiveValue", "TComZahlEmpfangen"},
    {"TBTSERAI18", "TSerai18"}, {"TBTSERAI18API", "TSerai18_API"}, {"TBTSERAI610", "TSerai610"},
    {"TBTSERAI610API", "TSerai610_API"}, {"TBTSERAI812", "TSerai812"}, {"TBTSERAI812API", "TSerai812_API"},
    {"TBTVModul", "TVModul"}, {"TBTM232", "TM232"}, {"TBTADS12", "TADS12"}, {"TBTADS12_API", "TADS12_API"},
    {"TBTADA8", "TADA8"}, {"TBTADA16_2", "TADA162"}, {"TBTCounter1", "TCounter1"}, {"TBTVModulAD", "TVModulAD"},
    {"TBTDAC416", "TDAC416"}, {"TBTWetter", "TWettersensor"}, {"TBTVModulUSB", "TVModulUSB"},
    {"TBTxcomUSB", "TxcomUSB"}, {"TBTVModulADUSB", "TVModulADUSB"}, {"TBTP500", "TP500"},
    {"TBTHT_Feuchte", "THT_Feuchte"}, {"TBTHT_Temp16", "THT_Temp16"}, {"TBTUSB_Counter", "TMini_Counter"},
    {"TBT_USB_DAC", "TMini_DAC"}, {"TBT_USB_IO", "TMini_IO"}, {"TBT_USB_Proto", "TMini_Proto"},
    {"TBT_USB_AD", "TMini_AD"}, {"TBTJoystick", "TJoystick"}, {"TBTDMM", "TDMMInterface"},
    {"TBTWatchdogRelaiskarte", "TWatchdogRel"}, {"TBT_USB_Opto4_In", "TOpto4In"},
    {"TBT_USB_Opto4_Out", "TOpto4Out"}, {"TBTBMC_PC20", "TBMC_PC20"}, {"TBTSerai812USB", "TSerai812_USB"},
    {"TBTCompuLabUSB", "TCompulab_USB"}, {"TBTMotech300", "TMotech_LPS305"},
    {"TBTVoltcraft_MXG9810A", "TVoltcraft_MXG9810A"}, {"TBTVoltcraft_DIGI_35_CPU", "TVoltcraft_Digi35CPU"},
    {"TBTLabJack_U12", "TLabJack_U12"}, {"TBTIntelligent", "TFT_Intelligent"},
    {"TBTIntelligentExtension", "TFT_IntelligentExtension"},
};

// Built on the first call and kept until the program ends. The keys are upper case because
// LegacyHardwareClass turns its argument to upper case before it looks: "tbtlpt" and "TBTLPT" both
// find "TLPTInterface".
const QHash<QString, QString>& legacyIndex()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> h;
        for (const auto& [old, iface] : kLegacy)
            h.insert(QString::fromLatin1(old).toUpper(), QString::fromLatin1(iface));
        return h;
    }();
    return index;
}

// A serial fault is asked for its translated text, since its what() holds the untranslated message
// with the code; other exceptions go through ExceptionText.
QString faultText(const std::exception& e)
{
    if (const auto* c = dynamic_cast<const ECommError*>(&e))
        return c->UserText();
    return ExceptionText(e);
}

} // namespace

// ------------------------------------------------------------ construction

TBTHardware::TBTHardware()
{
    HelpContext = kNoInterfaceHelp;
    HasDialog = true;
    SetFPElementClass({});
    BodyColor1 = RGB(144, 144, 144);
    BodyColor2 = RGB(208, 208, 208);
}

// The default constructor runs first, so its help page and colours are set before SetInterface
// takes over what the interface decides.
TBTHardware::TBTHardware(std::unique_ptr<TIOInterface> iface) : TBTHardware()
{
    SetInterface(std::move(iface));
}

TBTHardware::~TBTHardware() = default;

void TBTHardware::SetInterface(std::unique_ptr<TIOInterface> iface)
{
    // The assignment frees the interface hosted before. With a null argument only the help page is
    // set back; pins, prefix and caption stay as they were.
    m_interface = std::move(iface);
    if (!m_interface) {
        HelpContext = kNoInterfaceHelp;
        return;
    }
    SetTypePrefix(m_interface->Praefix());
    m_caption = bodyCaption(*m_interface);
    takeCounts();
}

// The directions cross over: the interface's outputs size the component's inputs, and its inputs
// the component's outputs. The counts must be set before the names, because NameInputs and
// NameOutputs run over the pins that exist by then.
void TBTHardware::takeCounts()
{
    WantsClockTick = m_interface->WantsClockTick();
    SetInputCount(m_interface->OutputCount);
    SetOutputCount(m_interface->GetInputCount());
    NameInputs();
    NameOutputs();
    HelpContext = m_interface->HelpContext;
}

// ----------------------------------------------------------- THardwareHost

void TBTHardware::SaveToIni(IniFile& ini, const QString& section)
{
    if (m_interface)
        m_interface->SaveToIni(ini, section);
}

void TBTHardware::LoadFromIni(const IniFile& ini, const QString& section)
{
    if (m_interface)
        m_interface->LoadFromIni(ini, section);
}

QString TBTHardware::InterfaceClassName() const
{
    return m_interface ? m_interface->ClassName() : QString();
}

// -------------------------------------------------------------- drawing

void TBTHardware::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCaption(painter, m_caption, BlackWhite ? clBlack : clWhite);
}

void TBTHardware::DrawPinLevel(QPainter& painter, const TBauteilPin& pin, bool isInput, bool high)
{
    if (ShowStates)
        TGrundBT::DrawPinLevel(painter, pin, isInput, high);
    DrawPinArrow(painter, pin, isInput, high);
}

// Without an interface the address shown is 0.
QString TBTHardware::GetHint() const
{
    const std::uint16_t base = m_interface ? m_interface->BaseAddress : 0;
    return TGrundBT::GetHint() + QLatin1Char('\r') + QStringLiteral("Port ") + HexWord(base) +
           QStringLiteral("h ( ") + QString::number(base) + QStringLiteral(" )");
}

// ---------------------------------------------------------------- stream

void TBTHardware::WriteToStream(StreamWriter& w)
{
    TGrundBT::WriteToStream(w);
    if (!m_interface)
        return;
    // The class name goes ahead of the interface's record because ReadFromStream has to create the
    // object before that object can read its own data.
    w.writeString(m_interface->ClassName());
    m_interface->writeToStream(w);
}

void TBTHardware::ReadFromStream(StreamReader& r, int fileVersion)
{
    TGrundBT::ReadFromStream(r, fileVersion);
    // Only a component without an interface may read a name here. If one is already hosted, the
    // next bytes belong to its record, and reading a name would shift everything after it.
    if (!m_interface) {
        // The position is taken before the name is read, so a class that cannot be created is
        // reported at the place where its name stands.
        const qint64 at = r.stream().position();
        const QString name = r.readString();
        m_interface = HardwareInterfaceClasses().CreateOrThrow(name, at);
        SetTypePrefix(m_interface->Praefix());
        m_caption = bodyCaption(*m_interface);
    }
    const qint64 at = r.stream().position();
    m_interface->readFromStream(r);
    // The counts are checked only now because the record just read may have changed them, and
    // before takeCounts passes them to the component's pins. A count above kMaxPinCount fails the
    // load with the position where the interface's record began.
    const int inputs = m_interface->GetInputCount();
    if (m_interface->OutputCount > kMaxPinCount || inputs > kMaxPinCount)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Pins der Schnittstelle %1 + %2", "interface pins %1 + %2",
                                "broches de l´interface %1 + %2")
                              .arg(m_interface->OutputCount)
                              .arg(inputs));
    takeCounts();
}

// ------------------------------------------------------------------ run

void TBTHardware::Calculate()
{
    TIOInterface* iface = m_interface.get();
    if (!iface)
        return;
    // Only pins that both sides have are served, should the interface's count differ from the
    // component's.
    const int nIn = std::min(InputCount(), int(iface->OutputCount));
    const int nOut = OutputCount();
    try {
        {
            // The circuit hands the step's values over at one time.
            const TTransferStamp handOver;
            for (int i = 0; i < nIn; ++i) {
                iface->SetPinValue(i, GetInputLevel(i));
                if (Input(i).IsText()) [[unlikely]]
                    iface->SetPinString(i, GetInputString(i));
            }
        }
        // The outputs are read only after this call has returned. Both handlers below leave the
        // method, so a failed transfer never reaches the output loop.
        iface->MachEsJetzt();
    } catch (const std::exception& e) {
        reportFault(faultText(e));
        return;
    } catch (...) {
        reportFault(Lang3("Unbekannter Fehler", "Unknown error", "Erreur inconnue"));
        return;
    }
    for (int k = 0; k < nOut; ++k) {
        // With three outputs, k = 0, 1, 2 reads interface inputs 2, 1, 0. NameOutputs uses the
        // same index; changing one without the other would put a name on another pin's level.
        const int j = nOut - 1 - k;
        SetOutputLevel(k, iface->GetInputValue(j));
        if (Output(k).IsText()) [[unlikely]]
            SetOutputString(k, iface->GetInputString(j));
    }
}

// Uses the same once-per-run report as Calculate, so a tick that fails after a reported transfer
// fault stays silent. The exception ends here and does not reach the caller.
void TBTHardware::ClockTick()
{
    if (!m_interface)
        return;
    try {
        m_interface->ClockTick();
    } catch (const std::exception& e) {
        reportFault(faultText(e));
    }
}

void TBTHardware::reportFault(const QString& message)
{
    if (m_faultReported)
        return;
    // Set before the message is built and posted, so further faults of the run, which may come
    // with every step, add no more boxes.
    m_faultReported = true;
    const QString caption = GetName();
    const QString text = Lang3("Fehler bei der Übertragung:\r%1", "Transfer fault:\r%1", "Erreur de transfert :\r%1")
                             .arg(message);
    // Shown from the event loop, never from inside the step.
    showMessageLater(text, Msg::Icon::Warning, caption);
}

void TBTHardware::SimStart()
{
    // Cleared even without an interface, so each run can report its own first fault.
    m_faultReported = false;
    if (!m_interface)
        return;
    // A line that fails at the start ends the start: its fault, in the
    // user's language and naming the device, is the one thing the user reads.
    try {
        // Only serial faults are reworded here; any other exception leaves SimStart unchanged.
        m_interface->SimStart();
    } catch (const ECommError& e) {
        throw MessageError(GetName() + QStringLiteral(": ") + e.UserText());
    }
}

void TBTHardware::SimStop()
{
    if (m_interface)
        m_interface->SimStop();
}

void TBTHardware::PrepareRun(TRunContext& run)
{
    if (!m_interface)
        return;
    SharePortAccessNotice(run);
    // The idle step is handed to the interface and to each of its sub-ports before PrepareDevice,
    // so that it is already in place when the device is prepared.
    m_interface->OnIdle = run.IdleStep();
    for (const auto& s : m_interface->SubPorts)
        s->OnIdle = run.IdleStep();
    m_interface->PrepareDevice(run);
}

QStringList TBTHardware::DataFiles() const
{
    return m_interface ? m_interface->DataFiles() : QStringList();
}

void TBTHardware::ReleaseBeforeSettingsCopy()
{
    // With the interface gone, ReadFromStream takes the branch that reads a class name and creates
    // a matching object. If the old one stayed, the copied record would be read into it, whatever
    // its class.
    m_interface.reset();
}

// ---------------------------------------------------------------- names

void TBTHardware::NameInputs()
{
    // The names do more than label: a pin tells from its name whether it carries text, and
    // Calculate passes strings only for such pins. Names longer than kMaxPinNameLength are cut.
    if (!m_interface)
        return;
    const int n = std::min(InputCount(), int(m_interface->OutputCount));
    for (int i = 0; i < n; ++i)
        Input(i).SetName(m_interface->GetOutputPinName(i).left(kMaxPinNameLength));
}

void TBTHardware::NameOutputs()
{
    if (!m_interface)
        return;
    const int nOut = OutputCount();
    // The interface numbers its input pins from 0, apart from its outputs, so their number is all
    // pins less the outputs. The loop ends at the smaller of this number and the component's
    // output count.
    const int inputs = m_interface->PinCount() - m_interface->OutputCount;
    for (int k = 0; k < nOut && k < inputs; ++k)
        Output(k).SetName(m_interface->GetInputPinName(nOut - 1 - k).left(kMaxPinNameLength));
}

QString TBTHardware::GetTypeName() const
{
    return m_interface ? m_interface->BiboName() : QStringLiteral("Hardware");
}

QString TBTHardware::GetName() const
{
    return m_interface ? m_interface->Name : QStringLiteral("Hardware");
}

// The name is stored in both places: GetName answers with the interface's while one is hosted, and
// the base class keeps its own copy.
void TBTHardware::SetName(const QString& name)
{
    if (m_interface)
        m_interface->Name = name;
    TGrundBT::SetName(name);
}

// ------------------------------------------------------------ legacy map

QString LegacyHardwareClass(const QString& componentClass)
{
    // A name missing from the index gives an empty string, which CreateLegacyHardwareComponent
    // takes as "not a legacy name".
    return legacyIndex().value(componentClass.toUpper());
}

QStringList LegacyHardwareNames()
{
    QStringList names;
    for (const auto& entry : kLegacy)
        names << QString::fromLatin1(entry.first);
    return names;
}

// There are three outcomes. A name outside the map gives null, so the caller can try elsewhere;
// "TBTHardware" maps to the base class and gives a component without an interface; any other name
// gives a component with its interface, or an exception if that class cannot be created. The 0
// stands where a stream position would go, since none is known here.
std::unique_ptr<TIOBauteil> CreateLegacyHardwareComponent(const QString& componentClass)
{
    const QString iface = LegacyHardwareClass(componentClass);
    if (iface.isEmpty())
        return nullptr;
    if (iface == TIOInterface::StaticClassName())
        return std::make_unique<TBTHardware>();
    return std::make_unique<TBTHardware>(HardwareInterfaceClasses().CreateOrThrow(iface, 0));
}

// Unlike the legacy path this uses Create, so a class the registry cannot supply gives null
// instead of an exception.
std::unique_ptr<TIOBauteil> CreateHardwareComponentFor(const QString& interfaceClass)
{
    std::unique_ptr<TIOInterface> iface = HardwareInterfaceClasses().Create(interfaceClass);
    if (!iface)
        return nullptr;
    return std::make_unique<TBTHardware>(std::move(iface));
}

// The settings are collected in an IniFile object and returned as bytes. A component that is no
// THardwareHost gives an empty array, as the failed cast shows.
QByteArray HardwareConnectionSettings(TIOBauteil& component)
{
    auto* host = dynamic_cast<THardwareHost*>(&component);
    if (!host)
        return {};
    IniFile ini;
    host->SaveToIni(ini, QStringLiteral("Hardware"));
    return ini.toBytes();
}

void InstallHardwareCreators()
{
    SetLegacyHardwareCreator(CreateLegacyHardwareComponent);
    SetHardwareComponentCreator(CreateHardwareComponentFor);
    SetConnectionSettingsReader(HardwareConnectionSettings);
}
