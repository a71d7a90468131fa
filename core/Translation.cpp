/*
 * Translates interface words from their German form and manages the choice of language. The
 * constant rows are copied into g_table, which Translate searches on each call, picking the column
 * by the global Language; a changed Language therefore shows at the next lookup, without a
 * rebuild. LoadLanguage ties the rest together: it reads the stored number, reduces it to 0
 * (German), 1 (English) or 2 (French), sets Language and has Qt's own locale and texts follow.
 * Qt's texts for German and French can only be installed once an application object exists.
 */
#include "core/Translation.h"

#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <iterator>
#include <memory>

namespace {

// Plain pointers to UTF-8 literals, so the table can be a compile-time constant; the QStrings are
// made when BuildTranslations runs.
struct Row {
    const char* german;
    const char* english;
    const char* french;
};

// The table in its fixed order (UTF-8 here; every text lies in code page
// 1252). Some German keys occur twice; only their first row is ever found.
// French rows use the acute accent in place of an apostrophe, as always.
constexpr Row kRows[] = {
    {"Eingänge", "Inputs", "Entrées"},  // 1
    {"Ausgänge", "Outputs", "Sorties"},
    {"Adressbereich", "Address range", "Gamme d´adress"},
    {"Kanäle", "Channels", "Canaux"},
    {"Verzögerung", "Delay", "Retard"},
    {"Intervall", "Interval", "Intervalle"},
    {"Frequenz", "Frequency", "Fréquence"},
    {"Dauer", "Duration", "Durée"},
    {"Einschaltverzögerung", "On delay", "Retard à l´enclenchement"},
    {"Ausschaltverzögerung", "Off delay", "Retard au déclenchement"},
    {"Auflösung", "Resolution", "Résolution"},  // 11
    {"Bereich", "Range", "Gamme"},
    {"Schwelle", "Threshold", "Seuil"},
    {"Wert", "Value", "Valeur"},
    {"Abtastrate", "Sample rate", "Taux d´échantillonnage"},
    {"Anzahl der Messwerte zur Bildung des Mittelwertes", "Number of samples for the mean value",
     "Nombre de mesures pour la moyenne"},
    {"Formel", "Formula", "Formule"},
    {"Zeitbasis", "Timebase", "Base de temps"},
    {"Bezeichnung", "Label", "Désignation"},
    {"Systemtakte", "System cycles", "Cycles système"},
    {"Ausgang", "Output", "Sortie"},  // 21
    {"Eingang", "Input", "Entrée"},
    {"Analog", "Analog", "Analogique"},
    {"Digital", "Digital", "Digitale"},
    {"Datei", "File", "Fichier"},
    {"Parameter", "Parameter", "Paramètre"},
    {"Fenster", "Window", "Fenêtre"},
    {"Aktion", "Action", "Action"},
    {"Normal", "Normal", "Normal"},
    {"Maximiert", "Maximized", "Agrandi"},
    {"Minimiert", "Minimized", "Réduit"},  // 31
    {"Datei überschreiben", "Overwrite file", "Ré-écriture fichier"},
    {"Zeit aufzeichnen", "Record time", "Enregistrer l´heure"},
    {"Zeit", "Time", "Temps"},
    {"Datum aufzeichnen", "Record date", "Enregistrer la date"},
    {"Dateipräfix", "File prefix", "Préfixe de fichier"},
    {"Datei überschreiben", "Overwrite file", "Fichier recouvrir"},
    {"Funktion", "Function", "Fonction"},
    {"Wiedergabeschleife", "Playback loop", "Boucle de lecture"},
    {"Aufzeichnung in Datei", "Record to file", "Enregistrement dans fichier"},
    {"Frontplatte", "Front panel", "Face avant"},  // 41
    {"Titel", "Title", "Titre"},
    {"Schriftart", "Font", "Fonte"},
    {"Stil", "Style", "Style"},
    {"Text", "Text", "Texte"},
    {"Farbe", "Colour", "Couleur"},
    {"Fett", "Bold", "Bold"},
    {"Kursiv", "Italic", "Italic"},
    {"Durchgestrichen", "Strikeout", "Strikeout"},
    {"Unterstrichen", "Underline", "Underline"},
    {"Links", "Left", "Gauche"},  // 51
    {"Mitte", "Center", "Centrer"},
    {"Rechts", "Right", "Droite"},
    {"Oben", "Top", "Haut"},
    {"Unten", "Bottom", "Bas"},
    {"Ausrichtung", "Alignment", "Alignement"},
    {"Zur Laufzeit einstellbar", "Editable at run-time", "Modifiable en mode-RUN"},
    {"Hinweistext", "Hint", "Commentaire"},
    {"Stellen", "Digits", "Chiffres"},
    {"Vorgabe", "Default", "Défaut"},
    {"Hintergrund", "Background", "Fond"},  // 61
    {"Server", "Server", "Serveur"},
    {"Thema", "Topic", "Sujet"},
    {"Objekt", "Item", "Objet"},
    {"Kreis", "Circle", "Cercle"},
    {"Ellipse", "Ellipse", "Ellipse"},
    {"Dreieck", "Triangle", "Triangle"},
    {"Rechteck", "Rectangle", "Rectangle"},
    {"Rechteck, abgerundet", "Rectangle, rounded", "Rectangle, arrondi"},
    {"Quadrat", "Square", "Carré"},
    {"Quadrat, abgerundet", "Square, rounded", "Carré, arrondi"},  // 71
    {"Halbkreis", "Semicircle", "Demi-cercle"},
    {"Trapez", "Trapezium", "Trapèze"},
    {"Raute", "Rhomb", "Losange"},
    {"Stiftbreite", "Pen width", "Largeur du crayon"},
    {"Stiftfarbe", "Pen color", "Couleur du crayon"},
    {"Füllfarbe", "Fill color", "Couleur de remplissage"},
    {"Fläche", "Area", "Surface"},
    {"Mittelstellung einrastend", "Center detent", "Cran au milieu"},
    {"Automatische Rückstellung", "Automatic return", "Rappel automatique"},
    {"Rund", "Circle", "Cercle"},  // 81
    {"Eckig", "Rectangle", "Rectangle"},
    {"Dreieck oben", "Triangle up", "Triangle 1"},
    {"Dreieck unten", "Triangle down", "Triangle 2"},
    {"Dreieck links", "Triangle left", "Triangle 3"},
    {"Dreieck rechts", "Triangle right", "Triangle 4"},
    {"Leuchttext", "Illuminated text", "Texte lumineux"},
    {"Optionen", "Options", "Options"},
    {"Blau", "Blue", "Bleu"},
    {"Grün", "Green", "Vert"},
    {"Gelb", "Yellow", "Jaune"},  // 91
    {"Rot", "Red", "Rouge"},
    {"Silber", "Silver", "Argent"},
    {"Grau", "Gray", "Gris"},
    {"Anzahl", "Number", "Nombre"},
    {"Abstand", "Distance", "Distance"},
    {"Auf", "Up", "Haut"},
    {"Ab", "Down", "Bas"},
    {"Form", "Shape", "Forme"},
    {"Orientierung", "Orientation", "Orientation"},
    {"Modus", "Mode", "Mode"},  // 101
    {"Balken", "Beam", "Rampe"},
    {"Punkt", "Point", "Point"},
    {"Anstiegszeit", "Attack time", "Temps d´hausse"},
    {"Abfallzeit", "Decay time", "Temps de descente"},
    {"Grenze", "Limit", "Limite"},
    {"Waagerecht", "Horizontal", "Horizontal"},
    {"Senkrecht", "Vertical", "Vertical"},
    {"Horizontal", "Horizontal", "Horizontal"},
    {"Vertikal", "Vertical", "Vertical"},
    {"Rad", "Wheel", "Roue"},  // 111
    {"Rändelung", "Knurling", "Moletage"},
    {"Teilungen", "Divisions", "Divisions"},
    {"Start", "Start", "Début"},
    {"Skale", "Scale", "Echelle"},
    {"Charakteristik", "Characteristic", "Caractéristique"},
    {"Linear", "Linear", "Linéaire"},
    {"Logarithmisch", "Logarithmic", "Logarithmique"},
    {"Kein", "None", "Aucun"},
    {"Keine", "None", "Aucune"},
    {"Knopf", "Knob", "Bouton"},  // 121
    {"Zeiger", "Pointer", "Pointeur"},
    {"Metallisch", "Metallic", "Métallique"},
    {"Plastik", "Plastic", "Plastique"},
    {"Ganze Werte", "Whole numbers", "Valeurs entières"},
    {"Einheit", "Unit", "Unité"},
    {"Kartesisch", "Cartesian", "Cartésien"},
    {"Polar", "Polar", "Polaire"},
    {"Raster", "Grid", "Grille"},
    {"Raster im Vordergrund", "Grid in front", "Grille au premier plan"},
    {"Mittellinie", "Center line", "Ligne médiane"},  // 131
    {"Nulllinien", "Zero-lines", "Lignes zéro"},
    {"Export", "Export", "Exporter"},
    {"Import", "Import", "Importer"},
    {"Format", "Format", "Format"},
    {"Druckgrösse", "Print size", "Taille d´impression"},
    {"Zeitbasis", "Timebase", "Base de temps"},
    {"Kanal", "Channel", "Canal"},
    {"Dauer", "Duration", "Durée"},
    {"Überschrift", "Caption", "Légende"},
    {"Spalte", "Column", "Colonne"},  // 141
    {"Höhe", "Height", "Hauteur"},
    {"Breite", "Width", "Largeur"},
    {"Fest", "Fixed", "Fixe"},
    {"Fliesskomma", "Float", "Flottante"},
    {"Hexadezimal", "Hexadecimal", "Hexadécimaux"},
    {"Binär", "Binary", "Binairement"},
    {"Exponentiell", "Exponential", "Exponentiel"},
    {"Erzeugen", "Create", "Créez"},
    {"Vorlagen", "Templates", "Templates"},
    {"Name", "Name", "Nom"},  // 151
    {"Dicke", "Thickness", "Épaisseur"},
    {"Anzeige", "Display", "Affichage"},
    {"Inaktive Segmente", "Inactive segments", "Segments inactifs"},
    {"Drehung", "Rotation", "Rotation"},
    {"Rand", "Border", "Bordure"},
    {"Erhöhung", "Raised", "Surélevée"},
    {"Vertiefung", "Lowered", "Sous jacente"},
    {"Spannung", "Voltage", "Tension"},
    {"Messwerk", "Meter", "Vumètre"},
    {"Charakteristik", "Characteristic", "Caractéristique"},  // 161
    {"Spiegel", "Mirror", "Miroir"},
    {"Trägheit", "Damping", "Amortissement"},
    {"Typ", "Type", "Type"},
    {"Alarm", "Alarm", "Alarme"},
    {"Täglich", "Daily", "Quotidien"},
    {"Montag", "Monday", "Lundi"},
    {"Dienstag", "Tuesday", "Mardi"},
    {"Mittwoch", "Wednesday", "Mercredi"},
    {"Donnerstag", "Thursday", "Jeudi"},
    {"Freitag", "Friday", "Vendredi"},  // 171
    {"Samstag", "Saturday", "Samedi"},
    {"Sonntag", "Sunday", "Dimanche"},
    {"Wochentag", "Weekday", "Jour de semaine"},
    {"Filter", "Filter", "Filtre"},
    {"Sensorausgänge", "Sensor outputs", "Sorties de sonde"},
    {"Polarität", "Polarity", "Polarité"},
    {"Oszillator", "Oscillator", "Oscillateur"},
    {"Basisadresse", "Base address", "Adresse de base"},
    {"Unipolar", "Unipolar", "Unipolaire"},
    {"Bipolar", "Bipolar", "Bipolaire"},  // 181
    {"Karte", "Card", "Carte"},
    {"Karten", "Cards", "Cartes"},
    {"Richtung", "Direction", "Direction"},
    {"A/D", "A/D", "A/N"},
    {"Adresse", "Address", "Adresse"},
    {"Sensor", "Sensor", "Capteur"},
    {"Zähler", "Counter", "Compteur"},
    {"Gerät", "Device", "Appareil"},
    {"Kanal deaktivieren", "Disable channel", "Désactiver canal"},
    {"Übertragung", "Transfer", "Transmission"},  // 191
    {"Signal", "Signal", "Signal"},
    {"Seriennummer", "Serial number", "Numéro de série"},
    {"Treiber", "Driver", "Driver module"},
    {"Unformatiert", "Unformated", "Unformated"},
    {"Temperatur", "Temperature", "Température"},
    {"Eigenschaften", "Properties", "Propriétés"},
    {"Sämtliche Eigenschaften für gewählte Objekte übernehmen?", "Assign all properties to selected objects?",
     "Assignez toutes les propriétés aux objets choisis?"},
    {"Linie", "Line", "Ligne"},
    {"Rahmen", "Frame", "Cadre"},
    {"Panel", "Panel", "Panneau"},  // 201
    {"Grösse", "Size", "Taille"},
    {"Trennzeichen", "Separator", "Séparateur"},
    {"Verstärkung", "Gain", "Gain"},
    {"Aktivieren", "Enable", "Activer"},
    {"Drucken", "Print", "Imprimer"},
    {"Kopieren", "Copy", "Copier"},
    {"Kleine Titelzeile", "Small title bar", "Petite barre de titre"},
    {"Letzte Einstellung merken", "Remember last setting", "Mémoriser le dernier réglage"},
    {"Hinweistexte anzeigen", "Show hints", "Afficher les commentaires"},
    {"Laufzeit-Optionen", "Run-time options", "Options mode-RUN"},  // 211
    {"Einstellungen laden", "Load settings", "Charger les réglages"},
    {"Einstellungen speichern", "Save settings", "Enregistrer les réglages"},
    {"Konfiguration", "Configuration", "Configuration"},
    {"Hinweistexte ein-/ausschaltbar", "Hints o&n/off", "Commentaires on/off"},
    {"Zwischenablage", "Clipboard", "Presse-papiers"},
    {"Grösse einstellbar", "Resizable", "Taille modifiable"},
    {"Vollbild", "Full screen", "Plein écran"},
    {"Hilfe", "Help", "Aide"},
    {"Werkzeugleiste", "Toolbar", "Barre d´outils"},
    {"Anwendung", "Application", "Application"},  // 221
    {"Hardware", "Hardware", "Matériel"},
    {"Offen", "Open", "Ouvert"},
    {"Geschlossen", "Closed", "Fermé"},
    {"Wiedergabe", "Playback", "Lecture"},
    {"Hotkey", "Hotkey", "Raccourci"},
    {"Hotkeys", "Hotkeys", "Raccourci"},
    {"Hinzufügen", "Add", "Ajouter"},
    {"Löschen", "Delete", "Supprimer"},
    {"String", "String", "Chaîne"},
    {"Empfänger", "Recipient", "Destinataire"},  // 231
    {"Zeitfenster", "Time window", "Fenêtre de temps"},
    {"Wetter", "Weather", "Météo"},
    {"Sprung", "Jump", "Report"},
    {"Ziel", "Destination", "Destination"},  // 235
};

// Adding or removing a row stops the build until kTranslationRows is changed as well. The row
// numbers in the table's margin count from 1, so row 235 has index 234 in the built table.
static_assert(std::size(kRows) == kTranslationRows, "the translation table has a fixed number of rows");

// The table; null while it does not exist (before start-up builds it and
// after FreeTranslations()).
std::unique_ptr<std::vector<TTranslation>> g_table;

// Section and key share one name; English is stored as the value 1 under key Sprache in section
// Sprache.
const QString kSection = QStringLiteral("Sprache");
const QString kKey = QStringLiteral("Sprache");

} // namespace

// Starts from an empty table each time, so rows added earlier through AddTranslation are dropped,
// and a reference obtained from Translations() no longer holds. The rows keep their order, which
// decides between duplicate keys.
void BuildTranslations()
{
    g_table = std::make_unique<std::vector<TTranslation>>();
    g_table->reserve(std::size(kRows));
    for (const Row& row : kRows)
        AddTranslation(QString::fromUtf8(row.german), QString::fromUtf8(row.english), QString::fromUtf8(row.french));
}

// Appends at the end, so a row already there with the same German text keeps winning: a second
// "Datei" would never be found behind row 25. Rows meant to extend the built-in ones must be added
// after BuildTranslations. If no table exists, a new one is started with this row alone, and
// Translate then uses it as it stands, because it builds the built-in rows only when there is no
// table.
void AddTranslation(const QString& german, const QString& english, const QString& french)
{
    if (!g_table)
        g_table = std::make_unique<std::vector<TTranslation>>();
    g_table->push_back({german, english, french});
}

// For string literals, which are taken as UTF-8; umlauts in the source text must be in that
// encoding to match a key.
QString Translate(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

// Searches from the top for an exact match, upper and lower case included, and stops at the first.
// "Farbe" gives "Colour" with Language 1. "Datei überschreiben" stands in rows 32 and 37 with
// different French texts; row 32 answers, with "Ré-écriture fichier". The key must be in the table
// even when the language is German.
QString Translate(const QString& german)
{
    // Makes the first lookup work without a prior BuildTranslations, and also brings the table
    // back if a lookup comes after FreeTranslations.
    if (!g_table)
        BuildTranslations();
    for (const TTranslation& row : *g_table) {
        if (row.German != german)
            continue;
        switch (Language) {
        case 0: return row.German;
        case 1: return row.English;
        case 2: return row.French;
        // Not reached with a Language set by LoadLanguage, which lies between 0 and 2.
        default: return QStringLiteral("???");
        }
    }
    // An unknown key shows up as question marks in the interface instead of as an empty label.
    return QStringLiteral("???");
}

// Ends the life of the rows, so references from Translations() must not be used afterwards.
// Calling it without a table does nothing.
void FreeTranslations()
{
    g_table.reset();
}

// Unlike Translate, this does not build a missing table but returns an empty list. The reference
// to a real table lasts until the table is rebuilt or freed; AddTranslation may move the rows in
// memory, so iterators and references to single rows do not outlast it.
const std::vector<TTranslation>& Translations()
{
    // Static, so that the returned reference stays valid after the call.
    static const std::vector<TTranslation> none;
    return g_table ? *g_table : none;
}

// Reading and writing both take the name from here, so they agree on the file.
QString LanguageFileName()
{
    return resolveFileName(QStringLiteral("SPRACHE.INI"), ExeFolder);
}

// Returns the number as it was stored, without a range check; it has to pass through
// LanguageFromStored before it is used as a language. The last argument is the fallback, 0 for
// German.
int ReadLanguage()
{
    const IniFile ini(LanguageFileName(), IniPlace::ProgramWritten);
    return ini.readInteger(kSection, kKey, 0);
}

// Only stores the choice: Language and Qt's texts stay as they are until they are set separately,
// for instance by LoadLanguage. The index is written unchecked, since the range is enforced on
// reading. The result is that of saving the file, with `error` handed on to it.
bool WriteLanguage(std::uint8_t index, QString* error)
{
    IniFile ini(LanguageFileName(), IniPlace::ProgramWritten);
    ini.writeInteger(kSection, kKey, index);
    return ini.save(error);
}

// Anything outside 0 to 2 becomes German. The test is made on the int, before narrowing: 257 gives
// 0, whereas cast first it would turn into 1 and pass for English.
std::uint8_t LanguageFromStored(int stored)
{
    return stored >= 0 && stored <= 2 ? static_cast<std::uint8_t>(stored) : 0;
}

// The result of LoadQtTranslations is ignored on purpose of the return value, which is the
// language in force: where Qt's texts cannot be loaded, the program's own words still appear in
// the chosen language.
std::uint8_t LoadLanguage()
{
    Language = LanguageFromStored(ReadLanguage());
    LoadQtTranslations(Language);
    return Language;
}

// Prefers the system's locale when it already speaks the chosen language, which keeps regional
// formats: German on an Austrian system stays Austrian, while German on a French system becomes
// German as in Germany.
QLocale LanguageLocale(std::uint8_t language, const QLocale& system)
{
    struct Place {
        QLocale::Language language;
        QLocale::Territory territory;
    };
    // Indexed by the language number, so the order must stay German, English, French, as in the
    // switch in Translate.
    static constexpr Place kPlaces[] = {
        {QLocale::German, QLocale::Germany},
        {QLocale::English, QLocale::UnitedKingdom},
        {QLocale::French, QLocale::France},
    };
    // The number is reduced to 0 to 2 first, so the index cannot leave the array.
    const Place& place = kPlaces[LanguageFromStored(language)];
    if (system.language() == place.language)
        return system;
    return QLocale(place.language, place.territory);
}

// Switches the default locale, then exchanges Qt's translator. True means that Qt's texts fit the
// language, false that there is no application object yet or no translation could be loaded; the
// locale has been set in either case.
bool LoadQtTranslations(std::uint8_t language)
{
    // Qt's dates, sizes and names (file dialogs, calendars, document types)
    // speak the language too.
    QLocale::setDefault(LanguageLocale(language));
    // Keeps the translator alive between calls, because installTranslator does not take ownership
    // and Qt goes on asking the object for texts.
    static std::unique_ptr<QTranslator> installed;
    // The previous language's translator goes first, ahead of the early returns below; otherwise a
    // change from French to English would leave Qt's texts French.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // Qt's own texts are English.
    if (LanguageFromStored(language) == 1)
        return true;
    // Without an application object there is nothing to install into. A call made this early has
    // to be repeated once the object exists if Qt's texts are to follow.
    if (!QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // Qt builds the file name from the prefix and the locale and tries shorter forms in turn, so
    // for German a file qt_de.qm in Qt's translations folder is found. On failure the new
    // translator is deleted on return, `installed` stays empty and Qt's texts remain English.
    if (!translator->load(LanguageLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Moving the pointer hands over ownership but leaves the object where it is, so the address
    // given to Qt stays valid.
    installed = std::move(translator);
    return true;
}
