/*
 * Keeps the class names of board objects and hardware interfaces, as fixed tables plus two lists
 * that grow when component families are installed. InstallFamilies registers the families' classes
 * and records the names the tables lack; DeclareStoredClasses passes tables and recorded names to
 * the two registries. IsCatalogued searches all of them regardless of case, and InstallFamilies
 * uses it to keep the growing lists free of repeats. CreatableClassNames joins most of the lists
 * into one sorted list. Results that include family names depend on which families have been
 * installed by the time of the call.
 */
#include "workbench/ClassCatalogue.h"

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"
#include "core/HardwareSeam.h"

#include <QSet>

namespace {

// Components bound to a front-panel element (TBTFront descendants).
const char* const kPanelComponents[] = {
    "TBTLed", "TBTDuoLED", "TBTRGB_LED", "TBTLampe", "TBTLedBar", "TBTLeuchtbalken", "TBTNumDisplay",
    "TBTLEDDisplay", "TBTTextDisplay", "TBTHexDisplay", "TBT7Segment", "TBTCounter", "TBTZeiger",
    "TBTTabelle", "TBTGraf", "TBTXY", "TBT_Scope", "TBTProjektor", "TBTMediaPlayer", "TBTStiftplotter",
    "TBTTaster", "TBTSchalter", "TBTDPoti", "TBTDSlider", "TBTHexInput", "TBTAuswahlliste", "TBTTastatur",
    "TBTRaendel", "TBTSetliste", "TBTPoti", "TBTSlider", "TBTNumEingabe", "TBTAnalogSchalter",
    "TBTAnalogSchalter2", "TBTAnalogTaster", "TBTAnalogTaster2", "TBTJoyst", "TBTStopUhr", "TBTSchaltUhr",
    "TBTTagesSchaltuhr", "TBTWochenSchaltuhr", "TBTStrDisplay", "TBTStrEdit", "TBT_Analyser",
    "TBTASCII_Display",
};

// Ordinary components (TGrundBT descendants).
const char* const kComponents[] = {
    "TBT_DDE_Server", "TBT_DDE_Client", "TBTSysTime", "TBTSysDate", "TBTInverter", "TBTAnd", "TBTOr",
    "TBTNand", "TBTNor", "TBTExor", "TBTTaktgeber", "TBTHiTakt", "TBTTaktgeber_ES", "TBTVCO", "TBTMonoFlop",
    "TBTMonoFlopDyn", "TBTOnOffDelay", "TBTPulse", "TBTVerzoegerung", "TBTRSFF", "TBTRSFFZ", "TBTRSFFF",
    "TBTJKFF", "TBTDFFZ", "TBTDFFF", "TBTADC", "TBTDAC", "TBTMasse", "TBTVcc", "TBTPowerOnReset", "TBTRandom",
    "TBTSound", "TBtSendMessage", "TBTStop", "TBTFPActivate", "TBTTestpunkt", "TBTRangeCheck", "TBTFest",
    "TBTStrPlus", "TBTStrCopy", "TBTStrReplace", "TBTStrCompare", "TBTStrChr", "TBTStrASCII", "TBTStrInsert",
    "TBTStrLength", "TBTStrPos", "TBTStrTrim", "TBTStrUpper", "TBTStrIndex", "TBTStrDelete", "TBTStrBuffer",
    "TBTStrMux", "TBTStrHold", "TBTStrInfo", "TBTStrFormat", "TBTStrParts", "TBT_Str_Fest", "TBT_Str_Value",
    "TBTHotkey_Senden", "TBTHotkey_Empfangen", "TBT_I2C_Master", "TBTVerstaerker", "TBTGain", "TBTOffset",
    "TBTKorrekturtabelle", "TBTTrigger", "TBTRelais", "TBTRelais_2", "TBTSample", "TBTAnalogVgl",
    "TBTMittelwert", "TBTFktGenerator", "TBTRampenGenerator", "TBTLimiter", "TBTAnalogMux", "TBTAnalogDemux",
    "TBTFormel", "TBTAdd", "TBTSub", "TBTMul", "TBTDiv", "TBTIntegrierer", "TBTDifferenzierer", "TBTPT1",
    "TBTPT2", "TBTDT1", "TBT_P_Regler", "TBT_PI_Regler", "TBT_PID_Regler", "TBT_PD_Regler",
    "TBT_2_Punkt_Regler", "TBT_Spiel", "TBT_Totzone", "TBT_Inkretment", "TBT_AnalogDelay", "TBTMath",
    "TBTPolynom", "TBTMesswertRecorder", "TBTSampler", "TBTCNT4", "TBTCNT8", "TBTCNT16", "TBTCNT4D",
    "TBTCNTL", "TBTCNTL8", "TBTCNTL16", "TBTCNTLD", "TBTSREG", "TBTSREG8", "TBTSREG16", "TBTSREGL",
    "TBTSREGL8", "TBTSREGL16", "TBTMUX2", "TBTMUX4", "TBTMUX8", "TBTMUX16", "TBTDMUX2", "TBTDMUX4",
    "TBTDMUX8", "TBTDMUX16", "TBTBCDDekoder", "TBTSeg7Decoder", "TBTBustreiber", "TBTAdressdekoder",
    "TBTREG2", "TBTREG4", "TBTREG8", "TBTREG16", "TBTREG2_T", "TBTREG4_T", "TBTREG8_T", "TBTREG16_T",
    "TBTADD2", "TBTADD4", "TBTADD8", "TBTVGL4", "TBTVGL8", "TBTRAM", "TBTROM", "TBTFileRead", "TBTFileWrite",
    "TBTFreqCount", "TBTEmailSenden", "TBTDLL", "TBTEXE", "TBTAudioTrigger",
};

// Other board objects: text label, macro, macro pin, jump and jump target.
const char* const kBoardObjects[] = {
    "TText", "TMakro", "TBTPin", "TBTJump", "TBTJumpTarget",
};

// Hardware interfaces (TIOInterface descendants), hosted by TBTHardware.
const char* const kInterfaces[] = {
    "TRelaiskarte", "TSerRelais", "TLPTInterface", "TK8056", "THT_USB_REL", "TQuancom_USBREL8", "TLCD",
    "TTCP", "TJoystick", "T8255Interface", "TCOM_D", "TDMMInterface", "THID_DMM", "TLCR4080", "TAN80",
    "TCompuLab", "TCompulab_USB", "TSios", "TPIO32", "TELVAnalyser", "TELVInterface", "TCSI7001", "TCSI7002",
    "TIO88", "TUIO88", "TBMCMEMPIO", "TBMCUSBPIO", "TWasco", "TRavar_USB_IO24", "TWarrior",
    "THT_USB_32In32Out", "TPMD1024", "TME1000", "TFT_Intelligent", "TFT_IntelligentExtension",
    "TRoboInterface", "TOPC_DA2_ReadClient", "TOPC_DA2_WriteClient", "TMIDIInterface",
    "TMIDIReceiveInterface", "TMIDIThruInterface", "TwPort", "TrPort", "TrPort16", "TwPort16",
    "TComByteSenden", "TComBytefolgeSenden", "TComZahlSenden", "TComStringSenden", "TComStringEmpfangen",
    "TComByteEmpfangen", "TComZahlEmpfangen", "TComControl", "THygrotecInterface", "THT_Feuchte",
    "THT_Wetter", "THT_Temp16", "TWatchdogRel", "TBMC_PC20", "TBMCMEMADFO", "TBMC_AD25A", "TBMC_LIBADX",
    "TM232", "TADS12", "TADS12_API", "TADA8", "TADA162", "TWettersensor", "TUAD8", "TLTC2400", "TSerai18",
    "TSerai18_API", "TSerai610", "TSerai610_API", "TSerai812", "TSerai812_API", "TSerai812_USB",
    "TSartoriusInterface", "T8KanalInterface", "T8KanalInterface_API", "TP500", "TMotech_LPS305",
    "TVoltcraft_MXG9810A", "TVoltcraft_Digi35CPU", "TVoltcraft_AD_USB3", "TVoltcraft_AD_USB4",
    "THTronic_USB_Modul", "TLabJack_U12", "TLabJack_UE9", "TLabJack_UE9_Timer_Counter", "TLabJack_U3",
    "TK8000", "TK8055", "THT_USB_8841", "TAD12LC", "TOpto3", "TDAC4", "TADGVT", "TPCIAnalogkarte",
    "TPCIDigitalkarte", "TVModul", "TVModulUSB", "TVModulAD", "TVModulADUSB", "TCounter1", "TDAC416",
    "TxcomUSB", "TMini_Counter", "TMini_DAC", "TMini_IO", "TMini_Proto", "TMini_AD", "TOpto4Out", "TOpto4In",
    "TPMD1008", "TPMD1208LS", "TPMD1208FS", "TPMD1608", "TPMD_Temp", "TME94", "TME95", "TME96", "TME630",
    "TME1400", "TME8100", "TME8254", "TME4600", "TBMCMEMADDA", "TBMC_USB_AD12", "TPhidgets_IFK",
    "TPhidgets_TEMP", "TPhidgets_ACCEL", "TPhidgets_RFID", "TPhidgets_Servo", "TPhidgets_Encoder",
};

// N is deduced from the table itself, so a name can be added to a table without a count to keep in
// step. The names must stay within Latin-1.
template <size_t N>
QStringList toList(const char* const (&names)[N])
{
    QStringList out;
    out.reserve(qsizetype(N));
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// The classes families brought that the stored names lack: board objects
// and hardware interfaces.
QStringList& familyClassNames()
{
    // Created on first use and handed out by mutable reference: InstallFamilies appends to it, and
    // the other functions see the new names at their next call.
    static QStringList names;
    return names;
}

// Kept apart from the board object names because DeclareStoredClasses declares these in the other
// registry, HardwareInterfaceClasses().
QStringList& familyInterfaceNames()
{
    static QStringList names;
    return names;
}

// Every stored name, upper case.
const QSet<QString>& storedKeys()
{
    // Runs once, so only lists that never change may go in here. The family names grow later and
    // would be missed, which is why IsCatalogued looks through them separately. A new fixed list
    // has to be added here as well, or its names count as not catalogued.
    static const QSet<QString> keys = [] {
        QSet<QString> k;
        for (const QStringList* family : {&BaseClassNames(), &HardwareComponentClassNames(),
                                          &PanelComponentClassNames(), &ComponentClassNames(),
                                          &OtherBoardObjectClassNames(), &InterfaceClassNames()})
            for (const QString& name : *family)
                k.insert(name.toUpper());
        return k;
    }();
    return keys;
}

} // namespace

// These names are declared with the registry and count as catalogued, but CreatableClassNames
// leaves them out.
const QStringList& BaseClassNames()
{
    static const QStringList names{QStringLiteral("TBauteil"), QStringLiteral("TIOBauteil"),
                                   QStringLiteral("TSegment"), QStringLiteral("TGrundBT")};
    return names;
}

// The class that hosts the hardware interfaces. Like the base classes it is absent from
// CreatableClassNames, where the interfaces themselves are listed instead.
const QStringList& HardwareComponentClassNames()
{
    static const QStringList names{QStringLiteral("TBTHardware")};
    return names;
}

// Converted from the table on the first call; every later call returns the same list, so callers
// may keep the reference. The three functions below work alike.
const QStringList& PanelComponentClassNames()
{
    static const QStringList names = toList(kPanelComponents);
    return names;
}

const QStringList& ComponentClassNames()
{
    static const QStringList names = toList(kComponents);
    return names;
}

const QStringList& OtherBoardObjectClassNames()
{
    static const QStringList names = toList(kBoardObjects);
    return names;
}

const QStringList& InterfaceClassNames()
{
    static const QStringList names = toList(kInterfaces);
    return names;
}

// Takes the family names as they stand at the moment of the call; names that InstallFamilies
// records afterwards are not declared by this run.
void DeclareStoredClasses()
{
    TBauteilRegistry& board = BoardObjectClasses();
    const QStringList& fromFamilies = familyClassNames();
    for (const QStringList* family : {&BaseClassNames(), &HardwareComponentClassNames(), &PanelComponentClassNames(),
                                      &ComponentClassNames(), &OtherBoardObjectClassNames(), &fromFamilies})
        for (const QString& name : *family)
            board.Declare(name);
    // Interfaces need a loop of their own, since their names go to a different registry than the
    // board objects.
    const QStringList& interfacesFromFamilies = familyInterfaceNames();
    for (const QStringList* family : {&InterfaceClassNames(), &interfacesFromFamilies})
        for (const QString& name : *family)
            HardwareInterfaceClasses().Declare(name);
}

// Each family registers twice: first into the program's registries, which makes its classes
// available, then into two empty ones that serve only to find out its names. The pointers are used
// without a test, so none may be null.
void InstallFamilies(const std::vector<const TComponentFamily*>& families)
{
    for (const TComponentFamily* family : families) {
        family->RegisterAll(BoardObjectClasses(), HardwareInterfaceClasses());
        // What this family registers, whatever else is registered already.
        TBauteilRegistry own;
        // Both local registries are created anew for each family and dropped at the end of the
        // pass, so they never hold another family's names.
        TClassRegistry<TIOInterface> ownInterfaces;
        family->RegisterAll(own, ownInterfaces);
        // The test runs again for each name against the list as it has grown so far. A family that
        // registers "TBTLed" adds nothing, as the panel table has it, and a new name brought by
        // two families, or by installing one family twice, is recorded once.
        for (const QString& name : own.AvailableNames())
            if (!IsCatalogued(name))
                familyClassNames() << name;
        // IsCatalogued covers both kinds, so a name just recorded as a board object is not
        // recorded again as an interface.
        for (const QString& name : ownInterfaces.AvailableNames())
            if (!IsCatalogued(name))
                familyInterfaceNames() << name;
    }
}

// Ignores case: "tbtled" and "TBTLed" both become "TBTLED", the key stored for the table entry.
bool IsCatalogued(const QString& name)
{
    if (storedKeys().contains(name.toUpper()))
        return true;
    // No cached keys here, because these lists can change between calls; they are searched name by
    // name.
    return familyClassNames().contains(name, Qt::CaseInsensitive) ||
           familyInterfaceNames().contains(name, Qt::CaseInsensitive);
}

// Builds a new list on each call, so it includes the families installed up to then and the caller
// may alter it freely.
QStringList CreatableClassNames()
{
    QStringList names = PanelComponentClassNames() + ComponentClassNames() + OtherBoardObjectClassNames() +
                        InterfaceClassNames() + familyClassNames() + familyInterfaceNames();
    // Only this list drops the name. It stays in the interface table, so it is still declared and
    // IsCatalogued still finds it.
    names.removeAll(QStringLiteral("TLTC2400"));
    // Without the case option "TrPort" would come after "TWettersensor", since small letters sort
    // behind capitals; this way it follows "TRoboInterface".
    names.sort(Qt::CaseInsensitive);
    return names;
}
