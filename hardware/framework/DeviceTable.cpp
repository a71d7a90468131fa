#include "hardware/framework/DeviceTable.h"

#include "core/Cp1252.h"
#include "core/FileNames.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <shapefil.h>

#include <memory>

namespace {

struct FieldSpec {
    const char* Name;
    int Width;
};

constexpr std::array<FieldSpec, kDeviceFieldCount> kFields = {{
    {"MANUFACT", 24},
    {"DEVICE", 40},
    {"CONNECTION", 10},
    {"DI", 4},
    {"DO", 4},
    {"PIO", 4},
    {"AI", 4},
    {"AO", 4},
    {"REL", 4},
    {"COUNT", 4},
    {"OTHER", 60},
    {"TYPE", 32},
}};

// MANUFACT, DEVICE, CONNECTION, DI, DO, PIO, AI, AO, REL, COUNT, OTHER, TYPE.
using Row = std::array<const char*, kDeviceFieldCount>;

// Meters and instruments on a serial line: their readings are analog inputs.
constexpr Row kDevices[] = {
    // Serial multimeters and scales.
    {"Metex", "M 3610 D", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 3640 D", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 3650 D", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 3830", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 3850", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 3850 M", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 3860 M", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 4650 CR", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M 4660", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "MXD 4660A", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "MS 9150", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "MS 9160", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "MS-1280", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
    {"Metex", "M-3890D", "USB", "", "", "", "1", "", "", "", "Multimeter (HID)", "THID_DMM"},
    {"Protek", "Protek 506", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Mastech", "MAS-345", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"UNI-T", "UT60E", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "GDM 703", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "GDM 704", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "GDM 705", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "DMM 750", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "ME-22", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "ME-32", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "ME-42", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "DVM 345 DI", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "VC 350", "COM", "", "", "", "1", "", "", "", "Multimeter (old and new)", "TDMMInterface"},
    {"Voltcraft", "VC 608", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "VC 630 / 650 / 670", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "VC 635 / 655 / 675", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "VC 820 / 840", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "VC 820 / 840", "USB", "", "", "", "1", "", "", "", "Multimeter, USB cable 121598",
     "THID_DMM"},
    {"Voltcraft", "VC 920 / 940 / 960", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "VC 920 / 940 / 960", "USB", "", "", "", "1", "", "", "", "Multimeter, USB cable 121598",
     "THID_DMM"},
    {"Voltcraft", "DT 4000 ZC", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
    {"Voltcraft", "LX 1108", "COM", "", "", "", "1", "", "", "", "Luxmeter", "TDMMInterface"},
    {"Sartorius", "Sartorius scale", "COM", "", "", "", "1", "", "", "", "Scale", "TSartoriusInterface"},
    {"HYGROSENS", "Hygrometer 87...", "COM", "", "", "", "2", "", "", "", "Humidity, temperature",
     "THygrotecInterface"},
    {"HYGROSENS", "Anemometer 89...", "COM", "", "", "", "2", "", "", "", "Wind speed", "THygrotecInterface"},
    {"HYGROSENS", "Thermometer 8851 / 8856", "COM", "", "", "", "#", "", "", "", "Temperature",
     "THygrotecInterface"},
    {"HYGROSENS", "Manometer 82...", "COM", "", "", "", "1", "", "", "", "Pressure", "THygrotecInterface"},
    {"HYGROSENS", "Schallpegel 89...", "COM", "", "", "", "1", "", "", "", "Sound level",
     "THygrotecInterface"},
    {"HYGROSENS", "pH/mV-Meter 86...", "COM", "", "", "", "1", "", "", "", "pH, mV", "THygrotecInterface"},
    // Serial instruments, sensors and supplies.
    {"ELV", "Weather sensor receiver", "COM", "", "", "", "#", "", "", "", "Radio weather sensors",
     "TWettersensor"},
    {"Voltcraft", "MXG-9810A", "COM", "", "", "", "1", "", "", "", "Frequency counter", "TVoltcraft_MXG9810A"},
    {"Dostmann", "P500", "COM", "", "", "", "1", "", "", "", "Thermometer", "TP500"},
    {"Voltcraft", "AN-80", "COM", "", "", "", "#", "", "", "", "Anemometer", "TAN80"},
    {"Voltcraft", "LCR 4080", "COM", "", "", "", "#", "", "", "", "LCR meter", "TLCR4080"},
    {"HYGROSENS", "Weather station", "COM", "", "", "", "9", "", "", "", "Climate sensors", "THT_Wetter"},
    {"HYGROSENS", "Temperature system", "COM", "", "", "", "#", "", "", "", "1..64 sensors", "THT_Temp16"},
    {"HYGROSENS", "Humidity sensor", "COM", "", "", "", "2", "", "", "", "Humidity, temperature",
     "THT_Feuchte"},
    {"MOTECH", "LPS-300 series", "COM", "", "#", "", "#", "2", "", "", "Power supply", "TMotech_LPS305"},
    {"Voltcraft", "DIGI 35 CPU", "COM", "", "", "", "", "2", "", "", "Power supply", "TVoltcraft_Digi35CPU"},
    // Serial relay cards and I/O boxes.
    {"Velleman", "K8056", "COM", "", "", "", "", "", "8", "", "Up to 255 cards", "TK8056"},
    {"Conrad", "Relay card", "COM", "", "", "", "", "", "8", "", "Up to 60 cascaded cards", "TSerRelais"},
    {"ELV", "CSI 7002", "COM", "8", "", "", "", "", "8", "", "", "TCSI7002"},
    {"Ravar / Elexol", "USB I/O 24", "USB", "", "", "24", "", "", "", "", "Virtual COM port",
     "TRavar_USB_IO24"},
    {"ELV", "IO88", "COM", "8", "8", "", "", "", "", "", "", "TIO88"},
    {"ELV", "PC-IO", "COM", "16", "16", "", "", "", "", "", "", "TELVInterface"},
    {"ELV", "M232", "COM", "", "", "8", "6", "", "", "", "", "TM232"},
    {"H-TRONIC", "USB analog module", "USB", "", "", "", "8", "", "", "", "Virtual COM port",
     "THTronic_USB_Modul"},
    {"SIOS", "SIOS interface", "COM", "8", "8", "", "4", "2", "", "", "", "TSios"},
    {"CompuLAB", "CompuLAB RS232", "COM", "8", "8", "", "2", "", "", "", "", "TCompuLab"},
    {"CompuLAB", "CompuLAB USB", "USB", "8", "8", "", "2", "", "", "", "", "TCompulab_USB"},
    {"fischertechnik", "Intelligent Interface 30402", "COM", "8", "8", "", "2", "", "", "",
     "4 motors, extension 16554", "TFT_Intelligent"},
    {"fischertechnik", "ROBO Interface", "USB", "8", "8", "", "#", "", "", "", "Up to 3 extensions",
     "TRoboInterface"},
    // Converters and modules clocked through the control lines.
    {"Kolter", "Opto 4 In", "USB", "4", "", "", "", "", "", "", "", "TOpto4In"},
    {"Kolter", "Opto 4 Out", "USB", "", "4", "", "", "", "", "", "", "TOpto4Out"},
    {"Kolter", "Mini-Proto", "USB", "#", "#", "", "", "", "", "", "", "TMini_Proto"},
    {"Kolter", "Mini-IO", "USB", "#", "#", "", "", "", "", "", "", "TMini_IO"},
    {"Kolter", "Mini-DAC", "USB", "", "", "", "", "#", "", "", "", "TMini_DAC"},
    {"Kolter", "Mini-Counter", "USB", "", "", "", "", "", "", "#", "", "TMini_Counter"},
    {"Kolter", "Mini-AD", "USB", "", "", "", "1", "", "", "", "", "TMini_AD"},
    {"Kolter", "VModul AD", "COM", "", "", "", "16", "", "", "", "", "TVModulAD"},
    {"Kolter", "VModul AD USB", "USB", "", "", "", "16", "", "", "", "", "TVModulADUSB"},
    {"Kolter", "VModul", "COM", "16", "", "", "", "", "16", "", "Opto inputs", "TVModul"},
    {"Kolter", "VModul USB", "USB", "16", "", "", "", "", "16", "", "Opto inputs", "TVModulUSB"},
    {"Kolter", "xcom USB", "USB", "16", "16", "", "", "", "", "", "TTL", "TxcomUSB"},
    {"SERAI", "SERAI 8-12", "COM", "", "", "", "8", "", "", "", "", "TSerai812_API"},
    {"SERAI", "SERAI 6-10", "COM", "", "", "", "6", "", "", "", "", "TSerai610_API"},
    {"SERAI", "SERAI 1-8", "COM", "", "", "", "1", "", "", "", "", "TSerai18_API"},
    {"SERAI", "SERAI 8/12 USB", "USB", "", "", "", "8", "", "", "", "", "TSerai812_USB"},
    {"Conrad", "8-channel A/D converter", "COM", "", "", "", "8", "", "", "", "", "T8KanalInterface_API"},
    {"ELV", "ADS12", "COM", "", "", "", "#", "", "", "", "", "TADS12_API"},
    {"ELV", "24-bit converter LTC2400", "COM", "", "", "", "1", "", "", "", "", "TLTC2400"},
    {"(generic)", "COM port lines", "COM", "4", "3", "", "", "", "", "", "CTS, DSR, RI, DCD; DTR, RTS, TXD",
     "TCOM_D"},
    // Printer port and plug-in cards by direct port I/O.
    {"(generic)", "Printer port", "LPT", "5", "11", "", "", "", "", "", "", "TLPTInterface"},
    {"ELV", "CSI 7001", "LPT", "8", "", "", "", "", "8", "", "", "TCSI7001"},
    {"ELV", "Analyser board", "LPT", "12", "12", "", "", "", "", "", "Latches, input multiplexer",
     "TELVAnalyser"},
    {"(generic)", "Relay card with watchdog", "LPT", "", "", "", "", "", "#", "", "Hardware watchdog",
     "TWatchdogRel"},
    {"(generic)", "Relay card on the printer device", "LPT", "", "", "", "", "", "8", "", "",
     "TRelaiskarte"},
    {"(generic)", "8255 card", "ISA", "", "", "24", "", "", "", "", "Any I/O address", "T8255Interface"},
    {"(generic)", "PIO32 card", "ISA", "32", "32", "", "", "", "", "", "", "TPIO32"},
    {"(generic)", "Port read and write", "ISA", "", "", "#", "", "", "", "", "8 or 16 bits per clock",
     "TwPort16"},
    {"Kolter", "PCI digital card", "PCI", "#", "#", "", "", "", "#", "", "Relays, opto, TTL",
     "TPCIDigitalkarte"},
    {"Kolter", "PCI analog card", "PCI", "", "", "", "#", "#", "", "", "", "TPCIAnalogkarte"},
    {"Kolter", "PCI counter card", "PCI", "", "3", "", "", "", "", "3", "24 bits", "TCounter1"},
    {"Kolter", "PCI-DAC 416/412", "PCI", "", "2", "", "", "4", "", "", "", "TDAC416"},
    {"Kolter", "DAC 4", "ISA", "", "", "", "", "4", "", "", "Address 300 hex", "TDAC4"},
    {"Kolter", "AD GVT", "ISA", "", "", "", "16", "", "", "", "12/16 bits", "TADGVT"},
    {"Kolter", "Opto 3", "ISA", "16", "16", "", "", "", "", "", "", "TOpto3"},
    {"Kolter", "AD 12 LC", "ISA", "", "", "8", "16", "", "", "", "", "TAD12LC"},
    {"ELV", "ADA16-2", "ISA", "", "", "", "8", "8", "", "", "9..16 bits", "TADA162"},
    {"ELV", "ADA8", "ISA", "", "", "", "8", "8", "", "", "", "TADA8"},
    // Devices reached through their makers' libraries.
    {"Velleman", "K8055", "USB", "5", "8", "", "2", "2", "", "2", "", "TK8055"},
    {"Velleman", "K8000", "LPT", "", "", "16", "4", "9", "", "", "Up to 4 cards", "TK8000"},
    {"Code Mercenaries", "IO-Warrior 24 / 40", "USB", "#", "#", "", "", "", "", "", "", "TWarrior"},
    {"Quancom", "USBREL8 / USBREL8LC", "USB", "", "", "", "", "", "8", "", "", "TQuancom_USBREL8"},
    {"HYGROSENS", "USB box 8841", "USB", "8", "8", "", "4", "1", "", "", "", "THT_USB_8841"},
    {"HYGROSENS", "USB 32 In / 32 Out", "USB", "32", "32", "", "", "", "", "", "", "THT_USB_32In32Out"},
    {"HYGROSENS", "USB relay card", "USB", "8", "", "", "", "", "8", "", "", "THT_USB_REL"},
    {"ELV", "UAD 8", "USB", "", "", "", "8", "", "", "", "", "TUAD8"},
    {"ELV", "UIO88", "USB", "8", "8", "", "", "", "", "", "", "TUIO88"},
    {"Phidgets", "Interface Kit", "USB", "#", "#", "", "#", "", "", "", "", "TPhidgets"},
    {"Phidgets", "Accelerometer", "USB", "", "", "", "#", "", "", "", "", "TPhidgets"},
    {"Phidgets", "Temperature sensor", "USB", "", "", "", "#", "", "", "", "", "TPhidgets"},
    {"Phidgets", "RFID reader", "USB", "", "", "", "", "", "", "", "RFID", "TPhidgets"},
    {"Phidgets", "Servo controller", "USB", "", "", "", "", "#", "", "", "Servos", "TPhidgets"},
    {"Phidgets", "Encoder", "USB", "", "", "", "", "", "", "#", "Encoder", "TPhidgets"},
    {"LabJack", "U3", "USB", "", "", "#", "#", "2", "", "2", "2 timers, buzzer", "TLabJack_U3"},
    {"LabJack", "UE9", "USB", "", "", "23", "14", "2", "", "2", "6 timers; also Ethernet", "TLabJack_UE9"},
    {"LabJack", "U12", "USB", "", "", "20", "8", "2", "", "1", "LED", "TLabJack_U12"},
    {"Meilhaus", "RedLab / PMD-1208LS", "USB", "", "", "16", "8", "2", "", "1", "", "TPMD1208LS"},
    {"Meilhaus", "RedLab / PMD-1208FS", "USB", "", "", "16", "8", "2", "", "1", "", "TPMD1208FS"},
    {"Meilhaus", "RedLab / PMD-1008", "USB", "", "", "#", "8", "2", "", "1", "", "TPMD1008"},
    {"Meilhaus", "RedLab / PMD-1608", "USB", "", "", "#", "8", "", "", "1", "16 bits", "TPMD1608"},
    {"Meilhaus", "RedLab / PMD-1024", "USB", "", "", "24", "", "", "", "1", "", "TPMD1024"},
    {"Meilhaus", "RedLab TEMP / TC", "USB", "", "", "#", "8", "", "", "", "Thermocouples", "TPMD_Temp"},
    {"Meilhaus", "ME-1000", "PCI", "", "", "#", "", "", "", "", "", "TME1000"},
    {"Meilhaus", "ME-1400", "PCI", "", "", "#", "", "", "", "#", "8254 counters", "TME1400"},
    {"Meilhaus", "ME-8100", "PCI", "#", "#", "", "", "", "", "#", "8254 counters", "TME8100"},
    {"Meilhaus", "ME-94", "PCI", "#", "", "", "", "", "", "", "Opto inputs", "TME94"},
    {"Meilhaus", "ME-95", "PCI", "", "#", "", "", "", "", "", "Opto outputs", "TME95"},
    {"Meilhaus", "ME-96", "PCI", "#", "#", "", "", "", "", "", "Opto", "TME96"},
    {"Meilhaus", "ME-630", "PCI", "#", "", "", "", "", "#", "", "", "TME630"},
    {"Meilhaus", "ME-4600", "PCI", "", "", "32", "32", "4", "", "#", "8254 counters", "TME4600"},
    {"WASCO", "WASCO PCI card", "PCI", "", "", "#", "", "", "", "", "Register access", "TWasco"},
    {"Voltcraft", "AD-USB 4", "USB", "8", "8", "", "8", "2", "", "", "", "TVoltcraft_AD_USB4"},
    {"Voltcraft", "AD-USB 3", "USB", "8", "8", "", "8", "2", "", "", "", "TVoltcraft_AD_USB3"},
    {"BMC", "LIBADX device", "USB", "#", "#", "#", "#", "#", "", "#", "One LIBADX function per port",
     "TBMC_LIBADX"},
    {"BMC", "iM-AD25a", "LAN", "", "4", "", "16", "", "", "", "Network module", "TBMC_AD25A"},
    {"BMC", "meM-ADDA", "USB", "4", "4", "", "16", "1", "", "", "", "TBMCMEMADDA"},
    {"BMC", "USB-AD12", "USB", "4", "4", "", "16", "1", "", "", "", "TBMC_USB_AD12"},
    {"BMC", "meM-ADfo", "USB", "8", "", "", "16", "1", "8", "", "Opto inputs", "TBMCMEMADFO"},
    {"BMC", "meM-PIO", "USB", "", "", "24", "", "", "", "", "8255 ports", "TBMCMEMPIO"},
    {"BMC", "USB-PIO", "USB", "", "", "24", "", "", "", "", "8255 ports", "TBMCUSBPIO"},
    {"BMC", "PC16 / PC20", "ISA", "", "", "32", "16", "2", "", "", "", "TBMC_PC20"},
    // Displays.
    {"(generic)", "HD44780 character LCD", "LPT", "", "", "", "", "", "", "", "Text display", "TLCD"},
};

QString errorText(const char* german, const char* english, const char* french, const QString& file)
{
    return Lang3(german, english, french).arg(QDir::toNativeSeparators(file));
}

QString missingText(const QString& file)
{
    return errorText("Die Tabelle der unterstützten Hardware \"%1\" fehlt.",
                     "The table of supported hardware \"%1\" is missing.",
                     "La table du matériel supporté \"%1\" est introuvable.", file);
}

QString corruptText(const QString& file)
{
    return errorText("Die Tabelle der unterstützten Hardware \"%1\" ist beschädigt.",
                     "The table of supported hardware \"%1\" is damaged.",
                     "La table du matériel supporté \"%1\" est endommagée.", file);
}

QString unwritableText(const QString& file)
{
    return errorText("Die Tabelle \"%1\" kann nicht geschrieben werden.", "The table \"%1\" cannot be written.",
                     "La table \"%1\" ne peut pas être écrite.", file);
}

struct DbfCloser {
    void operator()(DBFInfo* handle) const { DBFClose(handle); }
};
using Dbf = std::unique_ptr<DBFInfo, DbfCloser>;

// The table's fields by number; false when one is missing.
bool fieldIndexes(DBFHandle dbf, std::array<int, kDeviceFieldCount>& indexes)
{
    for (size_t f = 0; f < indexes.size(); ++f) {
        indexes[f] = DBFGetFieldIndex(dbf, kFields[f].Name);
        if (indexes[f] < 0)
            return false;
    }
    return true;
}

// The file holds every record its header promises.
bool recordsComplete(const QString& fileName, DBFHandle dbf)
{
    const qint64 size = QFileInfo(fileName).size();
    return size >= qint64(dbf->nHeaderLength) + qint64(dbf->nRecordLength) * qint64(dbf->nRecords);
}

} // namespace

const char* DeviceFieldName(TDeviceField field)
{
    return kFields[size_t(field)].Name;
}

int DeviceFieldWidth(TDeviceField field)
{
    return kFields[size_t(field)].Width;
}

std::vector<TDeviceRecord> SupportedDevices()
{
    std::vector<TDeviceRecord> records;
    records.reserve(std::size(kDevices));
    for (const Row& row : kDevices) {
        TDeviceRecord& record = records.emplace_back();
        for (size_t f = 0; f < row.size(); ++f)
            record.Fields[f] = QString::fromUtf8(row[f]);
    }
    return records;
}

bool WriteDeviceTable(const QString& fileName, std::span<const TDeviceRecord> records, QString* error)
{
    const auto fail = [&] {
        if (error)
            *error = unwritableText(fileName);
        return false;
    };
    // shapelib names the file it creates itself (".dbf"): the table is made
    // in a folder of its own and moved into place when complete.
    QTemporaryDir scratch(QFileInfo(fileName).absolutePath() + QStringLiteral("/devices-XXXXXX"));
    if (!scratch.isValid())
        return fail();
    const QString made = scratch.filePath(QStringLiteral("devices.dbf"));
    {
        // Language driver 87: Windows ANSI (code page 1252).
        Dbf dbf(DBFCreateEx(QFile::encodeName(made).constData(), "LDID/87"));
        if (!dbf)
            return fail();
        for (const FieldSpec& field : kFields)
            if (DBFAddField(dbf.get(), field.Name, FTString, field.Width, 0) < 0)
                return fail();
        int row = 0;
        for (const TDeviceRecord& record : records) {
            for (size_t f = 0; f < record.Fields.size(); ++f) {
                const QByteArray text = toCp1252(record.Fields[f]).left(kFields[f].Width);
                if (!DBFWriteStringAttribute(dbf.get(), row, int(f), text.constData()))
                    return fail();
            }
            ++row;
        }
    }
    QFile::remove(fileName);
    if (!QFile::rename(made, fileName))
        return fail();
    return true;
}

bool ReadDeviceTable(const QString& fileName, std::vector<TDeviceRecord>& records, QString* error)
{
    records.clear();
    if (!QFileInfo(fileName).isFile()) {
        if (error)
            *error = missingText(fileName);
        return false;
    }
    Dbf dbf(DBFOpen(QFile::encodeName(fileName).constData(), "rb"));
    std::array<int, kDeviceFieldCount> indexes{};
    if (!dbf || !fieldIndexes(dbf.get(), indexes) || !recordsComplete(fileName, dbf.get())) {
        if (error)
            *error = corruptText(fileName);
        return false;
    }
    const int count = DBFGetRecordCount(dbf.get());
    records.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        if (DBFIsRecordDeleted(dbf.get(), row))
            continue;
        TDeviceRecord& record = records.emplace_back();
        for (size_t f = 0; f < indexes.size(); ++f) {
            const char* text = DBFReadStringAttribute(dbf.get(), row, indexes[f]);
            record.Fields[f] = text ? fromCp1252(QByteArrayView(text)).trimmed() : QString();
        }
    }
    return true;
}

bool WriteDeviceField(const QString& fileName, int record, TDeviceField field, const QString& value,
                      QString* error)
{
    Dbf dbf(DBFOpen(QFile::encodeName(fileName).constData(), "rb+"));
    const int index = dbf ? DBFGetFieldIndex(dbf.get(), DeviceFieldName(field)) : -1;
    const QByteArray text = toCp1252(value).left(DeviceFieldWidth(field));
    if (index < 0 || record < 0 || record >= DBFGetRecordCount(dbf.get())
        || !DBFWriteStringAttribute(dbf.get(), record, index, text.constData())) {
        if (error)
            *error = unwritableText(fileName);
        return false;
    }
    return true;
}

QString DeviceTableFileName()
{
    return resolveFileName(QStringLiteral("DEVICES.DBF"), ExeFolder);
}
