/*
 * Keeps the supported-hardware list behind its window: the fixed texts in three languages, the
 * device records, the filter, the sort order and the HTML report. Open loads the records and
 * derives the two drop-down lists from them. The setters store just indexes and flags, and
 * Matches, FilterText and Shown work out their answers from that state at every call. Record
 * values stay in their stored wording for comparing and sorting and are translated on the way out
 * through DeviceTableText. ReportHtml takes its rows from Shown, so the report follows the same
 * filter and order as the list.
 */
#include "hardware/framework/HardwareList.h"

#include "core/AppServices.h"
#include "core/IniFile.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <set>

namespace {

// German is the fallback: a language number other than 1 or 2, such as 3 or -1, gives the German
// text. The literals hold accented letters as UTF-8, so they go through fromUtf8.
QString pick(int language, const char* german, const char* english, const char* french)
{
    switch (language) {
    case 1:
        return QString::fromUtf8(english);
    case 2:
        return QString::fromUtf8(french);
    default:
        return QString::fromUtf8(german);
    }
}

// The list counterpart of pick, with the same fallback to German. Callers rely on positions, so
// the three lists must name the same things in the same order.
QStringList pickList(int language, std::initializer_list<const char*> german,
                     std::initializer_list<const char*> english, std::initializer_list<const char*> french)
{
    // The operands are variables of one type, so the reference binds to the chosen parameter
    // itself and not to a temporary.
    const auto& chosen = language == 1 ? english : language == 2 ? french : german;
    QStringList list;
    for (const char* text : chosen)
        list << QString::fromUtf8(text);
    return list;
}

// The function boxes' conditions in the order they join the filter.
struct FunctionCondition {
    // The box whose state Function() reports.
    THardwareFunction Function;
    // The record field that must not be empty while the box is ticked. Box and field names differ
    // for CNT, whose field is Count.
    TDeviceField Field;
    // Set for DI and DO alone: a record with an empty DI but PIO='24' still passes the DI box.
    bool OrProgrammable;  // "(not DI='' or not PIO='')"
};
// FilterText and Matches both walk this table, which keeps the written filter and the actual test
// in agreement. A function box without an entry here would have no effect on either. The order
// shows in the text only, since Matches requires all active conditions anyway.
constexpr FunctionCondition kConditions[] = {
    {THardwareFunction::AI, TDeviceField::AI, false},
    {THardwareFunction::AO, TDeviceField::AO, false},
    {THardwareFunction::PIO, TDeviceField::PIO, false},
    {THardwareFunction::CNT, TDeviceField::Count, false},
    {THardwareFunction::REL, TDeviceField::REL, false},
    {THardwareFunction::DI, TDeviceField::DI, true},
    {THardwareFunction::DO, TDeviceField::DO, true},
};

QString quoted(const QString& value)
{
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Table texts and captions may contain &, < or quotes, which would otherwise be read as markup in
// the report.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}


// The descriptive texts of the device table in the other two languages.
// The table holds them in English; a text not listed here (a product name,
// or one a maintainer wrote into the file) is shown as it stands.
struct DeviceText {
    // The lookup key. It must equal the stored text exactly, including case and punctuation, and
    // is compared as Latin-1, so it should stay plain ASCII.
    const char* English;
    // UTF-8, like the French text; both are decoded when returned.
    const char* German;
    const char* French;
};
// Searched from the top until the first match, so the order has no effect on the result. The
// lookup does not know which column a text came from: one row serves a text wherever it appears,
// and one English text cannot have different translations for different columns.
constexpr DeviceText kDeviceTexts[] = {
    // Manufacturer.
    {"(generic)", "(allgemein)", "(générique)"},
    // Device names.
    {"24-bit converter LTC2400", "24-Bit-Wandler LTC2400", "Convertisseur 24 bits LTC2400"},
    {"8-channel A/D converter", "8-Kanal-A/D-Wandler", "Convertisseur A/N à 8 canaux"},
    {"8255 card", "8255-Karte", "Carte 8255"},
    {"Accelerometer", "Beschleunigungssensor", "Accéléromètre"},
    {"Analyser board", "Analysatorkarte", "Carte d´analyse"},
    {"COM port lines", "Leitungen der COM-Schnittstelle", "Lignes du port COM"},
    {"Encoder", "Drehgeber", "Codeur"},
    {"HD44780 character LCD", "Text-LCD HD44780", "Afficheur LCD à caractères HD44780"},
    {"Humidity sensor", "Feuchtesensor", "Capteur d´humidité"},
    {"LIBADX device", "LIBADX-Gerät", "Appareil LIBADX"},
    {"LPS-300 series", "Serie LPS-300", "Série LPS-300"},
    {"PCI analog card", "PCI-Analogkarte", "Carte analogique PCI"},
    {"PCI counter card", "PCI-Zählerkarte", "Carte de comptage PCI"},
    {"PCI digital card", "PCI-Digitalkarte", "Carte numérique PCI"},
    {"PIO32 card", "PIO32-Karte", "Carte PIO32"},
    {"Port read and write", "Port lesen und schreiben", "Lecture et écriture de port"},
    {"Printer port", "Druckerschnittstelle", "Port imprimante"},
    {"RFID reader", "RFID-Leser", "Lecteur RFID"},
    {"Relay card", "Relaiskarte", "Carte relais"},
    {"Relay card on the printer device", "Relaiskarte am Druckergerät", "Carte relais sur l´imprimante"},
    {"Relay card with watchdog", "Relaiskarte mit Watchdog", "Carte relais avec chien de garde"},
    {"Sartorius scale", "Sartorius-Waage", "Balance Sartorius"},
    {"Servo controller", "Servosteuerung", "Contrôleur de servos"},
    {"SIOS interface", "SIOS-Interface", "Interface SIOS"},
    {"Temperature sensor", "Temperatursensor", "Capteur de température"},
    {"Temperature system", "Temperatursystem", "Système de température"},
    {"USB analog module", "USB-Analogmodul", "Module analogique USB"},
    {"USB relay card", "USB-Relaiskarte", "Carte relais USB"},
    {"WASCO PCI card", "WASCO-PCI-Karte", "Carte PCI WASCO"},
    {"Weather sensor receiver", "Empfänger für Wettersensoren", "Récepteur de capteurs météo"},
    {"Weather station", "Wetterstation", "Station météo"},
    // Other functions.
    {"1..64 sensors", "1..64 Sensoren", "1..64 capteurs"},
    {"12/16 bits", "12/16 Bit", "12/16 bits"},
    {"16 bits", "16 Bit", "16 bits"},
    {"2 timers, buzzer", "2 Timer, Summer", "2 temporisateurs, buzzer"},
    {"24 bits", "24 Bit", "24 bits"},
    {"4 motors, extension 16554", "4 Motoren, Erweiterung 16554", "4 moteurs, extension 16554"},
    {"6 timers; also Ethernet", "6 Timer; auch Ethernet", "6 temporisateurs ; aussi Ethernet"},
    {"8 or 16 bits per clock", "8 oder 16 Bit je Takt", "8 ou 16 bits par impulsion"},
    {"8254 counters", "8254-Zähler", "Compteurs 8254"},
    {"8255 ports", "8255-Ports", "Ports 8255"},
    {"9..16 bits", "9..16 Bit", "9..16 bits"},
    {"Address 300 hex", "Adresse 300 hex", "Adresse 300 hex"},
    {"Anemometer", "Windmesser", "Anémomètre"},
    {"Any I/O address", "Beliebige E/A-Adresse", "Toute adresse d´E/S"},
    {"Climate sensors", "Klimasensoren", "Capteurs climatiques"},
    {"Frequency counter", "Frequenzzähler", "Fréquencemètre"},
    {"Hardware watchdog", "Hardware-Watchdog", "Chien de garde matériel"},
    {"Humidity, temperature", "Feuchte, Temperatur", "Humidité, température"},
    {"LCR meter", "LCR-Messgerät", "LCR-mètre"},
    {"Latches, input multiplexer", "Latches, Eingangsmultiplexer", "Verrous, multiplexeur d´entrée"},
    {"Luxmeter", "Luxmeter", "Luxmètre"},
    {"Multimeter", "Multimeter", "Multimètre"},
    {"Multimeter (HID)", "Multimeter (HID)", "Multimètre (HID)"},
    {"Multimeter (old and new)", "Multimeter (alt und neu)", "Multimètre (ancien et nouveau)"},
    {"Multimeter, USB cable 121598", "Multimeter, USB-Kabel 121598", "Multimètre, câble USB 121598"},
    {"Network module", "Netzwerkmodul", "Module réseau"},
    {"One LIBADX function per port", "Eine LIBADX-Funktion je Port", "Une fonction LIBADX par port"},
    {"Opto", "Opto", "Opto"},
    {"Opto inputs", "Optoeingänge", "Entrées opto"},
    {"Opto outputs", "Optoausgänge", "Sorties opto"},
    {"Power supply", "Netzgerät", "Alimentation"},
    {"Pressure", "Druck", "Pression"},
    {"Radio weather sensors", "Funk-Wettersensoren", "Capteurs météo radio"},
    {"Register access", "Registerzugriff", "Accès aux registres"},
    {"Relays, opto, TTL", "Relais, Opto, TTL", "Relais, opto, TTL"},
    {"Scale", "Waage", "Balance"},
    {"Servos", "Servos", "Servos"},
    {"Sound level", "Schallpegel", "Niveau sonore"},
    {"Temperature", "Temperatur", "Température"},
    {"Text display", "Textanzeige", "Afficheur de texte"},
    {"Thermocouples", "Thermoelemente", "Thermocouples"},
    {"Thermometer", "Thermometer", "Thermomètre"},
    {"Up to 255 cards", "Bis zu 255 Karten", "Jusqu´à 255 cartes"},
    {"Up to 3 extensions", "Bis zu 3 Erweiterungen", "Jusqu´à 3 extensions"},
    {"Up to 4 cards", "Bis zu 4 Karten", "Jusqu´à 4 cartes"},
    {"Up to 60 cascaded cards", "Bis zu 60 kaskadierte Karten", "Jusqu´à 60 cartes en cascade"},
    {"Virtual COM port", "Virtuelle COM-Schnittstelle", "Port COM virtuel"},
    {"Wind speed", "Windgeschwindigkeit", "Vitesse du vent"},
};

} // namespace

// Maps a stored text to its translation for display only. The result must not be compared with
// record fields, because those keep the stored wording.
QString DeviceTableText(const QString& stored, int language)
{
    // Only 0 and 2 have something to look up. English and all other numbers return the stored
    // text, unlike pick, which falls back to German.
    if (language != 0 && language != 2)
        return stored;
    // Whole texts are compared: "Temperature" is found and becomes "Temperatur" for language 0,
    // while "Temperature 2" would pass through unchanged.
    for (const DeviceText& t : kDeviceTexts)
        if (stored == QLatin1String(t.English))
            return QString::fromUtf8(language == 0 ? t.German : t.French);
    return stored;
}

// The three columns handled by name have an empty Title in HardwareColumns and take their words
// from the given texts. The other titles are signs that are the same in all languages.
QString HardwareColumnTitle(const THardwareColumn& column, const THardwareListTexts& texts)
{
    switch (column.Field) {
    case TDeviceField::Manufact:
        return texts.ManufacturerLabel;
    case TDeviceField::Device:
        return texts.DeviceTitle;
    case TDeviceField::Other:
        return texts.OtherTitle;
    default:
        return column.Title;
    }
}

// Builds the complete set anew at each call, so a caller that needs the texts repeatedly should
// keep the result.
THardwareListTexts HardwareListTexts(int language)
{
    THardwareListTexts t;
    const int l = language;
    t.Caption = pick(l, "Hardwareunterstützung von Vorlik-Software-Produkten",
                     "Hardware support of Vorlik software products", "Soutien matériel de logiciels de Vorlik");
    // In Qt captions a single & marks the shortcut letter, so the doubled one is needed to show an
    // ampersand.
    t.PrintGroup = pick(l, "Drucken und Sortieren", "Print && Sort", "Imprimer et trier");
    t.PrintButton = pick(l, "&Drucken...", "&Print report...", "&Imprimer...");
    t.SortLabel = pick(l, "sortiert nach...", "sorted by...", "Trié par...");
    // The items stand in the order of THardwareSort: Manufacturer is 0 and Connection is 1.
    t.SortItems = pickList(l, {"Hersteller", "Anschluss"}, {"Manufacturer", "Connection"},
                           {"Fabricant", "Raccordement"});
    t.Legend = pick(l, "Legende:", "Legend:", "Légende:");
    t.LegendLines = pickList(l, {"# = Abhängig vom Gerätetyp", "Leer = Nicht vorhanden oder nicht unterstützt"},
                             {"# = Depends on device type", "Empty = Not available or not supported"},
                             {"# = Dépendante du type d´appareil", "Vide = Non supporté ou pas existant"});
    t.FilterGroup = pick(l, "Datenbankfilter", "Database filter", "Filtre de base de données");
    t.ResetButton = pick(l, "Alle Filter AUS", "All filters OFF", "Désactiver");
    t.FunctionsLabel = pick(l, "Gerätefunktionen und Anzahl der Kanäle", "Device functions and number of channels",
                            "Fonctions d´appareil et nombre des canaux");
    t.ManufacturerLabel = pick(l, "Hersteller", "Manufacturer", "Fabricant");
    t.ConnectionLabel = pick(l, "Anschluss", "Connection", "Raccordement");
    t.DeviceTitle = pick(l, "Gerät", "Device", "Appareil");
    t.OtherTitle = pick(l, "Sonstiges", "Other", "Autres");
    // These labels follow the order of THardwareFunction (DI, DO, PIO, AI, AO, REL, CNT), not the
    // order of kConditions. A new function must be inserted at the same position in all three
    // languages.
    t.FunctionLabels = pickList(
        l, {"Digital IN", "Digital OUT", "Progr. IN/OUT", "Analog IN", "Analog OUT", "Relais", "Zähler"},
        {"Digital IN", "Digital OUT", "Progr. IN/OUT", "Analogue IN", "Analogue OUT", "Relay", "Counter"},
        {"Entrées numériq.", "Sorties numériq.", "E/S programm.", "Entrées analog.", "Sorties analog.", "Relais",
         "Compteurs"});
    t.CloseButton = pick(l, "&Schliessen", "&Close", "&Fermer");
    // The wording is free, because the filter recognises this item by its index 0 and not by its
    // text.
    t.AllItem = pick(l, "Alle", "All", " ");
    // The signs explained here are the column titles from HardwareColumns, where the fields AI and
    // AO appear as AD and DA. A changed title there needs the same change in all three lists.
    t.ReportLegend = pickList(
        l,
        {"@ = Anschlussart", "DI = Anzahl digitaler Eingänge", "DO = Anzahl digitaler Ausgänge",
         "PIO = Anzahl programmierbarer Ein-/Ausgänge", "AD = Anzahl analoger Eingänge",
         "DA = Anzahl analoger Ausgänge", "REL = Anzahl der Relaisausgänge", "CNT = Anzahl der Hardwarezähler",
         "# = Abhängig vom Gerätetyp", "Leer = Nicht vorhanden oder nicht unterstützt"},
        {"@ = Connection type", "DI = Number of digital inputs", "DO = Number of digital outputs",
         "PIO = Number of programmable inputs/outputs", "AD = Number of analogue inputs",
         "DA = Number of analogue outputs", "REL = Number of relay outputs", "CNT = Number of hardware counters",
         "# = Depends on device type", "Empty = Not available or not supported"},
        {"@ = Type de raccordement", "DI = Nombre des entrées numériques", "DO = Nombre des sorties numériques",
         "PIO = Nombre des entrées/sorties programmables", "AD = Nombre des entrées analogiques",
         "DA = Nombre des sorties analogiques", "REL = Nombre des sorties relais",
         "CNT = Nombre des compteurs matériels", "# = Dépendante du type d´appareil",
         "Vide = Non supporté ou pas existant"});
    t.ReportNote = pick(l, "Die Spalten nennen die Anzahl der Kanäle je Gerät oder Karte.",
                        "The columns give the number of channels of one device or card.",
                        "Les colonnes donnent le nombre des canaux d´un appareil ou d´une carte.");
    t.ReportHint = pick(l,
                        "Jedes Gerät wird über die Hardware-Komponente der Bibliothek eingebunden; "
                        "ihr Dialog wählt den Treiber und den Anschluss.",
                        "Each device is used through the library's hardware component; its dialog chooses "
                        "the driver and the connection.",
                        "Chaque appareil est utilisé par le composant matériel de la bibliothèque ; son dialogue "
                        "choisit le pilote et le raccordement.");
    t.VendorsTitle = pick(l, "Hersteller und Bezugsquellen", "Manufacturers and suppliers",
                          "Fabricants et fournisseurs");
    return t;
}

// The table is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<THardwareColumn>& HardwareColumns()
{
    // The order here is the order of the report's headings and cells. Widths above 32 become
    // percentages in ReportHtml by integer division by 5: 94, 123 and 111 give 18, 24 and 22
    // percent. The columns of width 32 and 23 get no width there.
    static const std::vector<THardwareColumn> columns = {
        {TDeviceField::Manufact, QString(), 94, 0},
        {TDeviceField::Device, QString(), 123, 0},
        {TDeviceField::Connection, QStringLiteral("@"), 32, 0},
        {TDeviceField::DI, QStringLiteral("DI"), 23, 1},
        {TDeviceField::DO, QStringLiteral("DO"), 23, 1},
        {TDeviceField::PIO, QStringLiteral("PIO"), 23, 1},
        {TDeviceField::AI, QStringLiteral("AD"), 23, 2},
        {TDeviceField::AO, QStringLiteral("DA"), 23, 2},
        {TDeviceField::REL, QStringLiteral("REL"), 23, 3},
        {TDeviceField::Count, QStringLiteral("CNT"), 23, 3},
        {TDeviceField::Other, QString(), 111, 0},
    };
    return columns;
}

bool IsMaintenanceProgram(const QString& programFile)
{
    // The directory is dropped and the case evened out first, so that the two comparisons below
    // need one spelling only: "C:/Tools/Mawidol.exe" becomes "MAWIDOL.EXE".
    QString name = QFileInfo(programFile).fileName().toUpper();
    // Just this extension is removed, so "MAWIDOL.EXE" and "MAWIDOL" both match while
    // "MAWIDOL.BIN" does not.
    if (name.endsWith(QLatin1String(".EXE")))
        name.chop(4);
    return name == QLatin1String("MAWIDOL");
}

// ---------------------------------------------------------------- the list

bool THardwareList::Open(const QString& fileName, QString* error)
{
    // Kept for SetField, which writes its changes back to this file.
    m_fileName = fileName;
    m_connections.clear();
    m_manufacturers.clear();
    // The chosen indexes point into the two lists just cleared, so they must go back to 0 together
    // with them.
    Reset();
    m_sort = THardwareSort::Manufacturer;
    // On failure the filter items are already empty and the filter is off, so nothing from a
    // previously opened table remains in the drop-downs.
    if (!ReadDeviceTable(fileName, m_records, error))
        return false;
    // The set removes duplicates and sorts in one step. QString compares by character code, so
    // capitals come before small letters, and the order follows the stored names, not the
    // translated ones.
    std::set<QString> manufacturers;
    for (const TDeviceRecord& record : m_records) {
        const QString& connection = record[TDeviceField::Connection];
        // The first appearance decides the position: records with USB, COM, USB give the items USB
        // and COM. The search is linear, which suits a handful of connection types.
        if (!m_connections.contains(connection))
            m_connections << connection;
        manufacturers.insert(record[TDeviceField::Manufact]);
    }
    for (const QString& m : manufacturers)
        m_manufacturers << m;
    return true;
}

// The filter survives a change of language, because it is held as indexes into lists of stored
// texts.
void THardwareList::SetLanguage(int language)
{
    m_allItem = HardwareListTexts(language).AllItem;
    m_language = language;
}

QString THardwareList::ShownText(const TDeviceRecord& record, TDeviceField field) const
{
    // Just these three fields hold descriptive words. The others are channel numbers or signs,
    // which are shown as stored.
    switch (field) {
    case TDeviceField::Manufact:
    case TDeviceField::Device:
    case TDeviceField::Other:
        return DeviceTableText(record[field], m_language);
    default:
        return record[field];
    }
}

QStringList THardwareList::ConnectionItems() const
{
    // The extra first item shifts the numbering by one: item 1 is m_connections[0]. The code that
    // uses m_connection therefore subtracts 1.
    return QStringList{m_allItem} + m_connections;
}

QStringList THardwareList::ManufacturerItems() const
{
    QStringList items{m_allItem};
    // The items must stay in the order of m_manufacturers even if a translation sorts differently,
    // because SetManufacturer takes the item's position as the choice.
    for (const QString& manufacturer : m_manufacturers)
        items << DeviceTableText(manufacturer, m_language);
    return items;
}

void THardwareList::SetConnection(int index)
{
    // Valid choices run from 1 up to and including the list size, because item 0 is the "no
    // filter" item. With 4 connections, 4 is accepted and means the last entry, while 5 or -1 (an
    // empty selection in a Qt combo box) switches the filter off.
    m_connection = index > 0 && index <= m_connections.size() ? index : 0;
}

void THardwareList::SetManufacturer(int index)
{
    // The same limits as for the connection. FilterText and Matches index the list with this value
    // minus 1 and do not check it again.
    m_manufacturer = index > 0 && index <= m_manufacturers.size() ? index : 0;
}

void THardwareList::SetFunction(THardwareFunction function, bool checked)
{
    // The enum value is the array index, so the members of THardwareFunction must stay numbered
    // from 0 and below kHardwareFunctionCount.
    m_functions[size_t(function)] = checked;
}

// The sort order is not part of the filter and stays as it is; Open sets it back separately.
void THardwareList::Reset()
{
    m_connection = 0;
    m_manufacturer = 0;
    m_functions.fill(false);
}

// With connection USB and the Digital IN box ticked the result is: Connection='USB' and (not DI=''
// or not PIO=''). Filtered() relies on the text being empty exactly when no condition is active.
QString THardwareList::FilterText() const
{
    QStringList conditions;
    // The stored values go into the expression, never the translated ones, because it describes
    // the contents of the table.
    if (m_connection > 0)
        conditions << QStringLiteral("Connection=") + quoted(m_connections[m_connection - 1]);
    if (m_manufacturer > 0)
        conditions << QStringLiteral("Manufact=") + quoted(m_manufacturers[m_manufacturer - 1]);
    for (const FunctionCondition& c : kConditions) {
        if (!Function(c.Function))
            continue;
        const QString present = QStringLiteral("not %1=''").arg(QLatin1String(DeviceFieldName(c.Field)));
        // The parentheses are essential: "and" binds tighter than "or", so without them a device
        // with PIO lines would pass whatever connection was chosen.
        conditions << (c.OrProgrammable ? QStringLiteral("(%1 or not PIO='')").arg(present) : present);
    }
    return conditions.join(QStringLiteral(" and "));
}

// Tests on the record itself what FilterText expresses as text. A change to the conditions in one
// must be made in the other too.
bool THardwareList::Matches(const TDeviceRecord& record) const
{
    if (m_connection > 0 && record[TDeviceField::Connection] != m_connections[m_connection - 1])
        return false;
    if (m_manufacturer > 0 && record[TDeviceField::Manufact] != m_manufacturers[m_manufacturer - 1])
        return false;
    // Looked up once before the loop, as both the DI and the DO condition may need it.
    const bool programmable = !record[TDeviceField::PIO].isEmpty();
    for (const FunctionCondition& c : kConditions) {
        // A field counts as present as soon as it holds any text, so "#" passes like a number.
        // With DI and AI ticked, a record with PIO='24' and empty DI and AI gets past DI through
        // its programmable lines and then fails on AI.
        if (Function(c.Function) && record[c.Field].isEmpty() && !(c.OrProgrammable && programmable))
            return false;
    }
    return true;
}

// Must name the same field that Shown sorts by, or the groups would not match the order of the
// rows.
QString THardwareList::GroupExpression() const
{
    return m_sort == THardwareSort::Manufacturer ? QStringLiteral("[MANUFACT]") : QStringLiteral("[CONNECTION]");
}

// Returns positions in m_records, not copies, so a result can be used directly as the record
// number for SetField.
std::vector<int> THardwareList::Shown() const
{
    std::vector<int> shown;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (Matches(m_records[i]))
            shown.push_back(int(i));
    const TDeviceField key = m_sort == THardwareSort::Manufacturer ? TDeviceField::Manufact : TDeviceField::Connection;
    // The positions start out ascending and a stable sort keeps equal keys that way, which gives
    // table order within a group. Connections USB, COM, USB in records 0, 1, 2 give 1, 0, 2.
    // ReportHtml needs equal keys side by side for its group headings.
    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        return m_records[size_t(a)][key] < m_records[size_t(b)][key];
    });
    return shown;
}

bool THardwareList::SetField(int record, TDeviceField field, const QString& value, QString* error)
{
    // A wrong record number is refused before the file is touched, and *error is left as it was.
    if (record < 0 || size_t(record) >= m_records.size())
        return false;
    // The file is written first, so a failed write leaves the record in memory unchanged.
    if (!WriteDeviceField(m_fileName, record, field, value, error))
        return false;
    // The value is cut to the field width and then trimmed, in that order: at a width of 5, "
    // USB-1" becomes "  USB" and then "USB".
    m_records[size_t(record)][field] = value.left(DeviceFieldWidth(field)).trimmed();
    return true;
}

QString THardwareList::ReportHtml(const THardwareListTexts& texts) const
{
    const std::vector<THardwareColumn>& columns = HardwareColumns();
    // The same choice as in Shown. With a different key the rows would not be grouped and headings
    // would repeat.
    const TDeviceField key = m_sort == THardwareSort::Manufacturer ? TDeviceField::Manufact : TDeviceField::Connection;
    QString html = QStringLiteral("<html><body style=\"font-family:sans-serif; font-size:9pt\">");
    html += QStringLiteral("<h2>%1</h2>").arg(escaped(texts.Caption));
    html += QStringLiteral("<p><b>%1</b><br/>").arg(escaped(texts.Legend));
    QStringList legend;
    // Each line is escaped before joining; escaping afterwards would turn the line breaks between
    // them into visible text.
    for (const QString& line : texts.ReportLegend)
        legend << escaped(line);
    html += legend.join(QStringLiteral("<br/>"));
    // Both texts are passed in one arg() call, so a percent sign followed by a digit in the note
    // is not taken for the second placeholder.
    html += QStringLiteral("</p><p>%1</p><p><i>%2</i></p>").arg(escaped(texts.ReportNote), escaped(texts.ReportHint));
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
    // Computed once and used for both the table and the vendors below, so that both cover the same
    // records.
    const std::vector<int> shown = Shown();
    // Needed because group starts empty: if the first record's key were empty too, comparing alone
    // would leave out its heading.
    bool first = true;
    QString group;
    for (int index : shown) {
        const TDeviceRecord& record = m_records[size_t(index)];
        // A new group starts where the key differs from the row before. Keys A, A, B give headings
        // before the first and the third row. The stored value is compared, and the translation is
        // used only in the heading.
        if (first || record[key] != group) {
            group = record[key];
            first = false;
            // The string ends by opening the row for the column headings, which is closed after
            // the loop below. The group title spans all columns, 11 at present.
            html += QStringLiteral("<tr><td colspan=\"%1\" style=\"padding-top:8px\"><b>%2</b></td></tr><tr>")
                        .arg(columns.size())
                        .arg(escaped(DeviceTableText(group, m_language)));
            // The text columns share the page as in the grid; the narrow
            // ones take what their headings need.
            for (const THardwareColumn& c : columns)
                html += QStringLiteral("<th align=\"left\" bgcolor=\"#e0e0e0\"%1>%2</th>")
                            .arg(c.Width > 32 ? QStringLiteral(" width=\"%1%\"").arg(c.Width / 5) : QString())
                            .arg(escaped(HardwareColumnTitle(c, texts)));
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("<tr>");
        // ShownText comes before escaping, because the translation is found by the unescaped
        // stored text.
        for (const THardwareColumn& c : columns)
            html += QStringLiteral("<td>%1</td>").arg(escaped(ShownText(record, c.Field)));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    // The vendors of the shown devices, each with the web links the
    // manufacturer window keeps for its devices' driver classes.
    std::map<QString, QStringList> vendors;
    // The map sorts the vendors by stored name whichever sort order the list has, and merges a
    // vendor's devices even when they are spread over several connection groups.
    for (int index : shown) {
        const TDeviceRecord& record = m_records[size_t(index)];
        // The access creates the entry, so a vendor without links is still listed by name.
        QStringList& links = vendors[record[TDeviceField::Manufact]];
        // Without a links file the loop ends at once. Otherwise the keys Link1 to Link3 are read
        // from the section named by the record's Type field.
        for (int i = 1; LinksIniFile && i <= 3; ++i) {
            const QString link =
                LinksIniFile->readString(record[TDeviceField::Type], QStringLiteral("Link%1").arg(i)).trimmed();
            // Devices of one vendor may share a Type and therefore the same links, so repeats are
            // left out.
            if (!link.isEmpty() && !links.contains(link))
                links << link;
        }
    }
    html += QStringLiteral("<h3>%1</h3><p>").arg(escaped(texts.VendorsTitle));
    for (const auto& [vendor, links] : vendors) {
        html += escaped(DeviceTableText(vendor, m_language));
        if (!links.isEmpty())
            html += QStringLiteral(": ") + escaped(links.join(QStringLiteral(", ")));
        html += QStringLiteral("<br/>");
    }
    html += QStringLiteral("</p></body></html>");
    return html;
}
