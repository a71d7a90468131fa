/*
 * Checks the German, English and French text table, the lookup by German key and the SPRACHE.INI
 * file that chooses the language. Translate reads the global Language at each call, so tests set
 * it directly or through LoadLanguage and then look a key up. Table and language are shared by the
 * whole process, and the fixture puts both back after each test. The file tests first create a
 * TempExeFolder, which takes the place of the program folder. Later tests follow the same choice
 * into Qt's own texts, the date locale and the README's example.
 */
#include "core/Translation.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/IniFile.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMimeDatabase>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <map>

namespace {

// Keeps the global language and a freshly built table for each test.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override { BuildTranslations(); }
    // Needed because tests empty the table, add rows and change the language; without this, the
    // outcome of later tests would depend on the order they run in.
    void TearDown() override
    {
        Language = m_saved;
        BuildTranslations();
    }

private:
    // Initialised when the fixture object is created, which happens anew for each test and before
    // its body runs, so it holds the language from before the test.
    std::uint8_t m_saved = Language;
};

// Leaves the global Language at the given value; the fixture's TearDown undoes that.
QString tr3(const QString& key, std::uint8_t language)
{
    Language = language;
    return Translate(key);
}

// Returns void because the ASSERT macros need it, and a failed assertion leaves only this helper,
// not the calling test. The file is closed on return, so the data is on disk before the code under
// test opens it.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened gives an empty array, so a check on its contents fails normally.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(TranslationTest, TableHoldsTheGermanKeysInTheirFixedOrder)
{
    // Position matters as much as spelling: a key's place here is its row, counted from 1 in the
    // messages and in the case tables of the other tests. Repeated keys are intended and must stay
    // in their places.
    static const char* const kKeys[] = {
        "Eingänge", "Ausgänge", "Adressbereich", "Kanäle", "Verzögerung", "Intervall", "Frequenz", "Dauer",
        "Einschaltverzögerung", "Ausschaltverzögerung", "Auflösung", "Bereich", "Schwelle", "Wert", "Abtastrate",
        "Anzahl der Messwerte zur Bildung des Mittelwertes", "Formel", "Zeitbasis", "Bezeichnung", "Systemtakte",
        "Ausgang", "Eingang", "Analog", "Digital", "Datei", "Parameter", "Fenster", "Aktion", "Normal", "Maximiert",
        "Minimiert", "Datei überschreiben", "Zeit aufzeichnen", "Zeit", "Datum aufzeichnen", "Dateipräfix",
        "Datei überschreiben", "Funktion", "Wiedergabeschleife", "Aufzeichnung in Datei", "Frontplatte", "Titel",
        "Schriftart", "Stil", "Text", "Farbe", "Fett", "Kursiv", "Durchgestrichen", "Unterstrichen", "Links",
        "Mitte", "Rechts", "Oben", "Unten", "Ausrichtung", "Zur Laufzeit einstellbar", "Hinweistext", "Stellen",
        "Vorgabe", "Hintergrund", "Server", "Thema", "Objekt", "Kreis", "Ellipse", "Dreieck", "Rechteck",
        "Rechteck, abgerundet", "Quadrat", "Quadrat, abgerundet", "Halbkreis", "Trapez", "Raute", "Stiftbreite",
        "Stiftfarbe", "Füllfarbe", "Fläche", "Mittelstellung einrastend", "Automatische Rückstellung", "Rund",
        "Eckig", "Dreieck oben", "Dreieck unten", "Dreieck links", "Dreieck rechts", "Leuchttext", "Optionen",
        "Blau", "Grün", "Gelb", "Rot", "Silber", "Grau", "Anzahl", "Abstand", "Auf", "Ab", "Form", "Orientierung",
        "Modus", "Balken", "Punkt", "Anstiegszeit", "Abfallzeit", "Grenze", "Waagerecht", "Senkrecht", "Horizontal",
        "Vertikal", "Rad", "Rändelung", "Teilungen", "Start", "Skale", "Charakteristik", "Linear", "Logarithmisch",
        "Kein", "Keine", "Knopf", "Zeiger", "Metallisch", "Plastik", "Ganze Werte", "Einheit", "Kartesisch", "Polar",
        "Raster", "Raster im Vordergrund", "Mittellinie", "Nulllinien", "Export", "Import", "Format", "Druckgrösse",
        "Zeitbasis", "Kanal", "Dauer", "Überschrift", "Spalte", "Höhe", "Breite", "Fest", "Fliesskomma",
        "Hexadezimal", "Binär", "Exponentiell", "Erzeugen", "Vorlagen", "Name", "Dicke", "Anzeige",
        "Inaktive Segmente", "Drehung", "Rand", "Erhöhung", "Vertiefung", "Spannung", "Messwerk", "Charakteristik",
        "Spiegel", "Trägheit", "Typ", "Alarm", "Täglich", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
        "Samstag", "Sonntag", "Wochentag", "Filter", "Sensorausgänge", "Polarität", "Oszillator", "Basisadresse",
        "Unipolar", "Bipolar", "Karte", "Karten", "Richtung", "A/D", "Adresse", "Sensor", "Zähler", "Gerät",
        "Kanal deaktivieren", "Übertragung", "Signal", "Seriennummer", "Treiber", "Unformatiert", "Temperatur",
        "Eigenschaften", "Sämtliche Eigenschaften für gewählte Objekte übernehmen?", "Linie", "Rahmen", "Panel",
        "Grösse", "Trennzeichen", "Verstärkung", "Aktivieren", "Drucken", "Kopieren", "Kleine Titelzeile",
        "Letzte Einstellung merken", "Hinweistexte anzeigen", "Laufzeit-Optionen", "Einstellungen laden",
        "Einstellungen speichern", "Konfiguration", "Hinweistexte ein-/ausschaltbar", "Zwischenablage",
        "Grösse einstellbar", "Vollbild", "Hilfe", "Werkzeugleiste", "Anwendung", "Hardware", "Offen", "Geschlossen",
        "Wiedergabe", "Hotkey", "Hotkeys", "Hinzufügen", "Löschen", "String", "Empfänger", "Zeitfenster", "Wetter",
        "Sprung", "Ziel"
    };
    // A key added or removed here without adjusting kTranslationRows stops the build.
    static_assert(std::size(kKeys) == kTranslationRows);
    const auto& rows = Translations();
    // Must be fatal: the loop below indexes kKeys by the table's size, and a longer table would
    // run past the array's end.
    ASSERT_EQ(rows.size(), std::size_t(kTranslationRows));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].German, QString::fromUtf8(kKeys[i])) << "row " << i + 1;

    // Only four keys occur twice, at these rows.
    std::map<QString, std::vector<int>> where;
    // Rows are visited in ascending order, so each key's list is already sorted and can be
    // compared directly with the expected one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        where[rows[i].German].push_back(int(i) + 1);
    std::map<QString, std::vector<int>> twice;
    for (const auto& [key, at] : where)
        if (at.size() > 1)
            twice[key] = at;
    const std::map<QString, std::vector<int>> expected = {
        {QStringLiteral("Dauer"), {8, 139}},
        {QStringLiteral("Zeitbasis"), {18, 137}},
        {QStringLiteral("Datei überschreiben"), {32, 37}},
        {QStringLiteral("Charakteristik"), {116, 161}},
    };
    // Compares keys and row lists as a whole, so a fifth repeated key fails just as a moved one
    // does.
    EXPECT_EQ(twice, expected);
}

TEST_F(TranslationTest, TellingRowsCarryTheirTexts)
{
    struct Case {
        int row;
        const char *german, *english, *french;
    };
    // The texts are pinned as the table holds them, including French columns with English words
    // and the "&" in row 215. Rows 32 and 37 share their German and English texts but differ in
    // French, so each is checked by number, which a lookup by key could not do.
    static const Case kCases[] = {
        {1, "Eingänge", "Inputs", "Entrées"},
        {2, "Ausgänge", "Outputs", "Sorties"},
        {3, "Adressbereich", "Address range", "Gamme d´adress"},
        {8, "Dauer", "Duration", "Durée"},
        {139, "Dauer", "Duration", "Durée"},
        {18, "Zeitbasis", "Timebase", "Base de temps"},
        {137, "Zeitbasis", "Timebase", "Base de temps"},
        {21, "Ausgang", "Output", "Sortie"},
        {22, "Eingang", "Input", "Entrée"},
        {24, "Digital", "Digital", "Digitale"},
        {32, "Datei überschreiben", "Overwrite file", "Ré-écriture fichier"},
        {37, "Datei überschreiben", "Overwrite file", "Fichier recouvrir"},
        {47, "Fett", "Bold", "Bold"},
        {48, "Kursiv", "Italic", "Italic"},
        {49, "Durchgestrichen", "Strikeout", "Strikeout"},
        {50, "Unterstrichen", "Underline", "Underline"},
        {57, "Zur Laufzeit einstellbar", "Editable at run-time", "Modifiable en mode-RUN"},
        {88, "Optionen", "Options", "Options"},
        {116, "Charakteristik", "Characteristic", "Caractéristique"},
        {161, "Charakteristik", "Characteristic", "Caractéristique"},
        {144, "Fest", "Fixed", "Fixe"},
        {145, "Fliesskomma", "Float", "Flottante"},
        {146, "Hexadezimal", "Hexadecimal", "Hexadécimaux"},
        {147, "Binär", "Binary", "Binairement"},
        {148, "Exponentiell", "Exponential", "Exponentiel"},
        {151, "Name", "Name", "Nom"},
        {194, "Treiber", "Driver", "Driver module"},
        {195, "Unformatiert", "Unformated", "Unformated"},
        {197, "Eigenschaften", "Properties", "Propriétés"},
        {198, "Sämtliche Eigenschaften für gewählte Objekte übernehmen?", "Assign all properties to selected objects?",
         "Assignez toutes les propriétés aux objets choisis?"},
        {215, "Hinweistexte ein-/ausschaltbar", "Hints o&n/off", "Commentaires on/off"},
        {234, "Sprung", "Jump", "Report"},
        {235, "Ziel", "Destination", "Destination"},
    };
    const auto& rows = Translations();
    // Guards the direct indexing below, which reaches up to row 235.
    ASSERT_EQ(rows.size(), std::size_t(kTranslationRows));
    for (const Case& c : kCases) {
        // Case rows count from 1, the table from 0.
        const TTranslation& row = rows[std::size_t(c.row - 1)];
        EXPECT_EQ(row.German, QString::fromUtf8(c.german)) << "row " << c.row;
        EXPECT_EQ(row.English, QString::fromUtf8(c.english)) << "row " << c.row;
        EXPECT_EQ(row.French, QString::fromUtf8(c.french)) << "row " << c.row;
    }
}

TEST_F(TranslationTest, EveryRowHasAllThreeTextsInCodePage1252)
{
    // The trimming makes a text of blanks count as missing. A character without a code in code
    // page 1252 does not come back from the conversion unchanged, so the comparison finds it.
    for (const TTranslation& row : Translations()) {
        for (const QString* text : {&row.German, &row.English, &row.French}) {
            EXPECT_FALSE(text->trimmed().isEmpty()) << row.German.toStdString();
            EXPECT_EQ(fromCp1252(toCp1252(*text)), *text) << text->toStdString();
        }
    }
}

TEST_F(TranslationTest, TranslateFindsTheFirstExactMatch)
{
    struct Case {
        const char* key;
        const char *german, *english, *french;
    };
    static const Case kCases[] = {
        {"Eingänge", "Eingänge", "Inputs", "Entrées"},
        {"Datei überschreiben", "Datei überschreiben", "Overwrite file", "Ré-écriture fichier"},  // row 37 is never reached
        {"Hinweistexte ein-/ausschaltbar", "Hinweistexte ein-/ausschaltbar", "Hints o&n/off", "Commentaires on/off"},
        {"Ziel", "Ziel", "Destination", "Destination"},
        // Rows whose texts the panel elements' dialogs show.
        {"Farbe", "Farbe", "Colour", "Couleur"},
        {"Hintergrund", "Hintergrund", "Background", "Fond"},
        {"Überschrift", "Überschrift", "Caption", "Légende"},
        {"Erzeugen", "Erzeugen", "Create", "Créez"},
        {"Dreieck links", "Dreieck links", "Triangle left", "Triangle 3"},
        {"Sensorausgänge", "Sensorausgänge", "Sensor outputs", "Sorties de sonde"},
        // Exact comparison only: other case, a trailing blank, nothing, an unknown key.
        {"eingänge", "???", "???", "???"},
        {"Eingänge ", "???", "???", "???"},
        {" Eingänge", "???", "???", "???"},
        {"", "???", "???", "???"},
        {"Inputs", "???", "???", "???"},
    };
    for (const Case& c : kCases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(tr3(key, 0), QString::fromUtf8(c.german)) << c.key;
        EXPECT_EQ(tr3(key, 1), QString::fromUtf8(c.english)) << c.key;
        EXPECT_EQ(tr3(key, 2), QString::fromUtf8(c.french)) << c.key;
    }
    // A language outside 0..2 that reaches Translate gives no text at all.
    EXPECT_EQ(tr3(QStringLiteral("Eingänge"), 3), QStringLiteral("???"));
    EXPECT_EQ(tr3(QStringLiteral("Eingänge"), 255), QStringLiteral("???"));
}

TEST_F(TranslationTest, AddedRowsKeepTheFirstMatchRuleAndFreeEmptiesTheTable)
{
    // Starts from an empty table so that the two rows added next are all there is.
    FreeTranslations();
    EXPECT_TRUE(Translations().empty());
    AddTranslation(QStringLiteral("Knoten"), QStringLiteral("Node"), QStringLiteral("Noeud"));
    AddTranslation(QStringLiteral("Knoten"), QStringLiteral("Knot"), QStringLiteral("Nœud"));
    ASSERT_EQ(Translations().size(), 2u);
    // Both rows have the same key; the one added first wins in English and in French.
    EXPECT_EQ(tr3(QStringLiteral("Knoten"), 1), QStringLiteral("Node"));
    EXPECT_EQ(tr3(QStringLiteral("Knoten"), 2), QStringLiteral("Noeud"));
    // A table that holds any rows is used as it is. Only an empty one is built on lookup, as the
    // last step of this test shows.
    EXPECT_EQ(tr3(QStringLiteral("Eingänge"), 1), QStringLiteral("???"));  // only what was added

    // Building again replaces whatever was there.
    BuildTranslations();
    // The exact count shows that the two added rows are gone and the standard rows were not
    // appended to them.
    EXPECT_EQ(Translations().size(), std::size_t(kTranslationRows));
    EXPECT_EQ(tr3(QStringLiteral("Knoten"), 1), QStringLiteral("???"));

    // Without a table, the first lookup builds it.
    FreeTranslations();
    EXPECT_EQ(tr3(QStringLiteral("Ausgänge"), 2), QStringLiteral("Sorties"));
    EXPECT_EQ(Translations().size(), std::size_t(kTranslationRows));
}

TEST_F(TranslationTest, LanguageFileReadsWritesAndFallsBackToGerman)
{
    // Has to exist before the language functions are called, since they look for SPRACHE.INI in
    // the folder it provides.
    TempExeFolder dir;
    const QString path = dir.file(QStringLiteral("SPRACHE.INI"));

    // No file: German.
    Language = 2;
    // ReadLanguage only reports the stored value, while LoadLanguage also sets the global.
    // Language was set to 2 just before, so the 0 found afterwards must come from LoadLanguage.
    EXPECT_EQ(ReadLanguage(), 0);
    EXPECT_EQ(LoadLanguage(), 0);
    EXPECT_EQ(Language, 0);
    // Looking for the language must not create the file.
    EXPECT_FALSE(QFile::exists(path));

    // A file without the key: German as well.
    writeAll(path, "[Sprache]\r\nAndere=2\r\n");
    // The value of another key in the same section must not be taken for the language.
    EXPECT_EQ(ReadLanguage(), 0);

    // Written and read back; French takes effect at the next lookup.
    ASSERT_TRUE(WriteLanguage(2));
    // Writing adds or changes the one key and leaves the rest of the file, here Andere=2, in
    // place.
    EXPECT_TRUE(readAll(path).contains("Sprache=2"));
    EXPECT_TRUE(readAll(path).contains("Andere=2"));
    IniFile ini(path);
    // The default of -1 cannot be mistaken for the stored 2 if the key were missing.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Sprache"), QStringLiteral("Sprache"), -1), 2);
    EXPECT_EQ(ReadLanguage(), 2);
    EXPECT_EQ(LoadLanguage(), 2);
    // Nothing is rebuilt in between: the table holds all three languages, and the new value of
    // Language is enough.
    EXPECT_EQ(Translate(QStringLiteral("Eingänge")), QStringLiteral("Entrées"));
}

TEST_F(TranslationTest, StoredValuesOutsideTheLanguagesMeanGerman)
{
    TempExeFolder dir;
    // The two results differ on purpose: read is the number as stored, language is what
    // LoadLanguage makes of it after limiting it to 0..2.
    struct Case {
        const char* stored;
        int read;
        int language;
    };
    // 257 is the telling value: its low byte is 1, so a range check made after narrowing to a byte
    // would choose English instead of German. Text that is no number reads as 0.
    static const Case kCases[] = {
        {"0", 0, 0}, {"1", 1, 1}, {"2", 2, 2}, {"3", 3, 0}, {"-1", -1, 0},
        {"257", 257, 0},  // not its low byte
        {"abc", 0, 0},
    };
    for (const Case& c : kCases) {
        writeAll(dir.file(QStringLiteral("SPRACHE.INI")), QByteArray("[Sprache]\r\nSprache=") + c.stored + "\r\n");
        EXPECT_EQ(ReadLanguage(), c.read) << c.stored;  // reported as stored
        // Starting from English makes the fallback to 0 visible as a change.
        Language = 1;
        EXPECT_EQ(LoadLanguage(), c.language) << c.stored;
        EXPECT_EQ(Language, c.language) << c.stored;
        // Whatever was stored, the language that results is one for which Translate finds a text.
        EXPECT_NE(Translate(QStringLiteral("Wert")), QStringLiteral("???")) << c.stored;
    }
}

// Qt's own texts (file dialogs, standard buttons, key names in menus) follow
// the language chosen at start; tools/setup installs Qt's catalogues.
TEST_F(TranslationTest, QtsOwnTextsFollowTheChosenLanguage)
{
    TempExeFolder dir;
    // Takes the default locale now, before LoadLanguage changes it, and puts it back at the end of
    // the test together with Qt's English texts. The saved locale is set last so that it is the
    // one that stays.
    const auto english = qScopeGuard([locale = QLocale()] {
        LoadQtTranslations(1);
        QLocale::setDefault(locale);
    });
    struct Case {
        const char* stored;
        const char* cancel;
        const char* lookIn;
        const char* ctrlN;
        const char* del;
        const char* bytes;
        const char* date;
        const char* type;
    };
    // English comes last on purpose: its expected button and label texts equal Qt's source texts,
    // so they appear only if the German and French catalogues loaded before are really out of use.
    static const Case kCases[] = {
        {"0", "Abbrechen", "Suchen in:", "Strg+N", "Entf", "5 Bytes", "14.12.26", "Einfaches Textdokument"},
        {"2", "Annuler", "Voir dans :", "Ctrl+N", "Suppr", "5 octets", "14/12/2026", "document texte brut"},
        {"1", "Cancel", "Look in:", "Ctrl+N", "Del", "5 bytes", "14/12/2026", "plain text document"},
    };
    for (const Case& c : kCases) {
        writeAll(dir.file(QStringLiteral("SPRACHE.INI")), QByteArray("[Sprache]\r\nSprache=") + c.stored + "\r\n");
        // The only call made before the checks, so loading the language must by itself switch Qt's
        // texts and the default locale.
        LoadLanguage();
        // Context and source text must match Qt's own exactly; for an unknown pair translate
        // returns the source text, which would look like English.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel)) << c.stored;
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8(c.lookIn)) << c.stored;
        // NativeText is the form shown to users and is translated; the portable form would stay
        // "Ctrl+N" in each language.
        EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText), QString::fromUtf8(c.ctrlN))
            << c.stored;
        EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QString::fromUtf8(c.del))
            << c.stored;
        // What Qt formats itself: sizes, dates and document types as the
        // file dialog shows them.
        EXPECT_EQ(QLocale().formattedDataSize(5), QString::fromUtf8(c.bytes)) << c.stored;
        // With 14 as the day, day and month cannot be confused. A default-constructed QLocale
        // takes the default locale in force at that moment, so it shows what LoadLanguage has set.
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat), QString::fromUtf8(c.date)) << c.stored;
        EXPECT_EQ(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(), QString::fromUtf8(c.type))
            << c.stored;
    }
}

TEST_F(TranslationTest, DatesAreShownInTheLanguagesLocale)
{
    // The system locale is passed in as an argument, so the results do not depend on the machine
    // running the test. The C locale speaks none of the three languages and therefore leads to the
    // fixed country for each.
    const QLocale c = QLocale::c();
    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    const QLocale canada(QLocale::French, QLocale::Canada);
    struct Case {
        int language;
        QLocale system;
        QLocale expected;
    } cases[] = {
        {0, c, QLocale(QLocale::German, QLocale::Germany)},
        {1, c, QLocale(QLocale::English, QLocale::UnitedKingdom)},
        {2, c, QLocale(QLocale::French, QLocale::France)},
        {0, swiss, swiss},  // the system's own country when it speaks the language
        {2, swiss, QLocale(QLocale::French, QLocale::France)},
        {2, canada, canada},
        {7, canada, QLocale(QLocale::German, QLocale::Germany)},  // no language: German
    };
    // A system locale is kept only if its language is the chosen one: Swiss German serves for 0,
    // but for 2 it gives way to France. Number 7 ends at Germany even on a French system.
    for (const Case& k : cases)
        EXPECT_EQ(LanguageLocale(std::uint8_t(k.language), k.system), k.expected)
            << k.language << " " << k.system.name().toStdString();
}

TEST_F(TranslationTest, LanguageFileFromWindowsIsFoundInAnyLetterCase)
{
    TempExeFolder dir;
    // Section and key are in capitals too, so the names inside the file must be matched without
    // regard to case, not just the file name.
    writeAll(dir.file(QStringLiteral("Sprache.ini")), "[SPRACHE]\r\nSPRACHE=1\r\n");
    EXPECT_EQ(ReadLanguage(), 1);
    // Has to update the file under the name it already has. A second file in capitals would leave
    // two with different languages on a case-sensitive file system.
    ASSERT_TRUE(WriteLanguage(2));
    EXPECT_EQ(ReadLanguage(), 2);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("SPRACHE.INI"))));  // the existing file was updated
}

// The README tells a user on an English or French desktop how to choose the
// language: its INI lines, put beside the program or, where the program
// folder cannot be written, in the user's copy of that folder, must choose
// each language they name.
TEST_F(TranslationTest, TheReadmesLanguageFileChoosesTheLanguage)
{
    const QString readme = QString::fromUtf8(readAll(testDataFile(QStringLiteral("../../README.md"))));
    // The line breaks around the heading keep a deeper heading or a mention in running text from
    // matching.
    const qsizetype start = readme.indexOf(QStringLiteral("\n## Language\n"));
    ASSERT_GE(start, 0) << "README.md has no section \"Language\"";
    // Searches from one past the start, because the Language heading itself begins with the same
    // characters and would be found again.
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = readme.mid(start, end - start);

    // The INI lines as the README shows them (indented by four blanks).
    QStringList ini;
    for (const QString& line : section.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("    [")) || line.startsWith(QStringLiteral("    Sprache=")))
            ini << line.trimmed();
    // Fatal, because the cases below are made by replacing "=1" in exactly these two lines.
    ASSERT_EQ(ini, QStringList({QStringLiteral("[Sprache]"), QStringLiteral("Sprache=1")}));
    // The user's copy: the README's folder below ~/.local/share, named for
    // a program in /opt/quendrix.
    const QString shown = QStringLiteral("~/.local/share/\"Quendrix 4.0\"/opt/quendrix");
    // Ties the README to the folder built by hand further down: a change to the path shown there
    // must be followed here.
    ASSERT_TRUE(section.contains(shown)) << section.toStdString();

    const QString savedName = QCoreApplication::applicationName();
    // Holds savedName by reference, which is declared before it and therefore still alive when the
    // guard runs. The locale is copied at this point, before the first LoadLanguage changes it.
    const auto restore = qScopeGuard([&, locale = QLocale()] {
        QCoreApplication::setApplicationName(savedName);
        LoadQtTranslations(1);
        QLocale::setDefault(locale);
    });
    QCoreApplication::setApplicationName(QStringLiteral("Quendrix 4.0"));  // as the program names itself

    struct Case {
        const char* value;
        std::uint8_t language;
        const char* inputs;
    };
    const Case cases[] = {{"0", 0, "Eingänge"}, {"1", 1, "Inputs"}, {"2", 2, "Entrées"}};
    // Runs the three languages twice: first with the file in the program folder, then with that
    // folder locked and the file in the user's copy.
    for (const bool readOnly : {false, true}) {
        for (const Case& c : cases) {
            // A new folder for each case, so no SPRACHE.INI from the case before can answer.
            TempExeFolder dir;
            // Changes only the value: for "2" the lines become [Sprache] and Sprache=2. The
            // replacement works on the joined temporary, so ini keeps the README's lines for the
            // next case.
            const QByteArray text =
                ini.join(QLatin1Char('\n')).replace(QStringLiteral("=1"), QLatin1Char('=') + QLatin1String(c.value)).toUtf8() +
                '\n';
            if (!readOnly) {
                writeAll(dir.file(QStringLiteral("SPRACHE.INI")), text);
                EXPECT_EQ(LoadLanguage(), c.language) << c.value;
            } else {
                // "~/.local/share/" is the data home; "/opt/quendrix" the program folder.
                const QString copyFolder = dir.dataHome() + QStringLiteral("Quendrix 4.0") + dir.path();
                // The folder does not exist yet in the fresh data home. dir.path() brings the
                // slashes on both sides of the program folder's path, so the file name can be
                // appended directly.
                ASSERT_TRUE(QDir().mkpath(copyFolder));
                writeAll(copyFolder + QStringLiteral("SPRACHE.INI"), text);
                // Gives the program folder a file that says German, so for 1 and 2 the expected
                // language can come only from the user's copy.
                writeAll(dir.file(QStringLiteral("SPRACHE.INI")), "[Sprache]\nSprache=0\n");
                // Comes after the write above, which needs the folder writable. It lasts to the
                // end of this block, so LoadLanguage runs while the folder is locked, and the lock
                // is gone again before the temporary folder is removed.
                ReadOnlyFolder locked(dir.path());
                EXPECT_EQ(LoadLanguage(), c.language) << "user's copy, " << c.value;
            }
            // Checks the effect a user sees, for both places of the file, beyond the number
            // LoadLanguage returned.
            EXPECT_EQ(Translate(QStringLiteral("Eingänge")), QString::fromUtf8(c.inputs)) << c.value;
        }
    }
}
