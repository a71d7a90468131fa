// The properties dialogs of the recorders and instruments in German,
// English and French: every row caption, the dialog's caption and the
// Y(t) recorder's display list read as their Parts give them.

#include "core/PropertyDlg.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_Scope.h"
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/FP_XY.h"
#include "recorders/Oscillograph.h"
#include "tests/components/common/KitTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The German text isn't stored here, being the key in partWords. Both strings are UTF-8 and have
// to be read with fromUtf8.
struct Words {
    const char* english;
    const char* french;
};

// The row texts of these dialogs in English and French, from the Parts'
// translation lists.
const std::map<QString, Words>& partWords()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The keys are bare words without number or unit: "Kanal 3" is found under "Kanal".
    // Translations are compared character by character, accents and apostrophes included.
    static const std::map<QString, Words> words = {
        {"Bereich", {"Range", "Gamme"}},
        {"Einheit", {"Unit", "Unité"}},
        {"Zeitbasis", {"Timebase", "Base de temps"}},
        {"Abtastrate", {"Sample rate", "Taux d´échantillonnage"}},
        {"Anzeige", {"Display", "Affichage"}},
        {"Zeitfenster", {"Time window", "Fenêtre de temps"}},
        {"Farbe", {"Colour", "Couleur"}},
        {"Kanal", {"Channel", "Canal"}},
        {"Stiftbreite", {"Pen width", "Largeur du crayon"}},
        {"Hintergrund", {"Background", "Fond"}},
        {"Raster", {"Grid", "Grille"}},
        {"Nulllinien", {"Zero-lines", "Lignes zéro"}},
        {"Text", {"Text", "Texte"}},
        {"Export", {"Export", "Exporter"}},
        {"Dateipräfix", {"File prefix", "Préfixe de fichier"}},
        {"Datei überschreiben", {"Overwrite file", "Ré-écriture fichier"}},
        {"Import", {"Import", "Importer"}},
        {"Datei", {"File", "Fichier"}},
        {"Hotkeys", {"Hotkeys", "Raccourci"}},
        {"Hotkey", {"Hotkey", "Raccourci"}},
        {"Optionen", {"Options", "Options"}},
        {"Hinweistext", {"Hint", "Commentaire"}},
        {"Zur Laufzeit einstellbar", {"Editable at run-time", "Modifiable en mode-RUN"}},
        {"Titel", {"Title", "Titre"}},
        {"Überschrift", {"Caption", "Légende"}},
        {"Spalte", {"Column", "Colonne"}},
        {"Breite", {"Width", "Largeur"}},
        {"Format", {"Format", "Format"}},
        {"Schriftart", {"Font", "Fonte"}},
        {"Vorlagen", {"Templates", "Templates"}},
        {"Name", {"Name", "Nom"}},
        {"Schwelle", {"Threshold", "Seuil"}},
        {"Blau", {"Blue", "Bleu"}},
        {"Grün", {"Green", "Vert"}},
        {"Gelb", {"Yellow", "Jaune"}},
        {"Relativ", {"Relative", "Relatif"}},
        {"Oben", {"Top", "Haut"}},
        {"Unten", {"Bottom", "Bas"}},
        {"Links", {"Left", "Gauche"}},
        {"Rechts", {"Right", "Droite"}},
        {"Mittellinie", {"Center line", "Ligne médiane"}},
        {"Raster im Vordergrund", {"Grid in front", "Grille au premier plan"}},
        {"Absolut", {"Absolute", "Absolu"}},
        // Texts that are the same in every language.
        {"Soft-Scrolling", {"Soft-Scrolling", "Soft-Scrolling"}},
        {"Auto-Zoom", {"Auto-Zoom", "Auto-Zoom"}},
        {"MS-Word", {"MS-Word", "MS-Word"}},
        {"MS-Excel", {"MS-Excel", "MS-Excel"}},
    };
    return words;
}

// A German text in a language: its word translated, a number or a unit
// after it (" 1", " [s]", " X") kept.
QString inLanguage(const QString& german, int language)
{
    // German needs no lookup, so a word missing from the list shows only in the other two
    // languages.
    if (language == 0)
        return german;
    // Splits off at most one ending: "Zeitfenster [s]" gives "Zeitfenster" and " [s]", "Bereich X"
    // gives "Bereich" and " X", while "Raster im Vordergrund" stays whole. The first group has to
    // be lazy; a greedy one would swallow the ending, since the second group may be empty.
    static const QRegularExpression tail(QStringLiteral("^(.*?)((?: \\d+| \\[\\w+\\]| [XY])?)$"));
    const QRegularExpressionMatch m = tail.match(german);
    const auto found = partWords().find(m.captured(1));
    // Returns a text that names the missing word, so the failed comparison says what to add to the
    // list.
    if (found == partWords().end())
        return QStringLiteral("no word for ") + german;
    // The ending goes back on unchanged: "Zeitfenster [s]" becomes "Time window [s]" or "Fenêtre
    // de temps [s]".
    return QString::fromUtf8(language == 1 ? found->second.english : found->second.french) + m.captured(2);
}

// The third argument is a count, not the last number: ("Kanal", 0, 8) gives "Kanal 0" to "Kanal
// 7".
QStringList numbered(const QString& word, int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out << word + QStringLiteral(" %1").arg(i);
    return out;
}

// A heading and ten numbered rows, in German like the other expected rows, so that inLanguage
// translates them along with the rest.
QStringList hotkeyRows()
{
    return QStringList{"Hotkeys"} + numbered("Hotkey", 1, 10);
}

// Copies of what the dialog showed, to be compared after it has closed. displayItems stays empty
// if the dialog has no such row.
struct Opened {
    QString caption;
    QStringList rows;
    // The items of the row captioned (in the dialog's language) `Anzeige`.
    QStringList displayItems;
};

// Opens the dialog with the language set and cancels it.
Opened open(int language, const std::function<void()>& show)
{
    // A named local, so the language holds until this function returns: while the element is made,
    // while the dialog opens and while its rows are read.
    const ScopedLanguage scoped{std::uint8_t(language)};
    ScriptedPresenter presenter;
    // Set before the dialog opens, as this is the answer it will get.
    presenter.result = mrCancel;
    Opened opened;
    // Runs while show() has the dialog open, the only time its rows can be reached, so the items
    // are copied out. Capturing by reference is fine here, because the presenter and the call both
    // end within this function.
    presenter.edit = [&](TDefault_Dlg& d) {
        for (const auto& r : d.PropScrollbox.Rows())
            if (r->Caption == inLanguage(QStringLiteral("Anzeige"), language))
                opened.displayItems = r->Items;
    };
    // Caption and rows are filled in by this call and can be read only after it.
    show();
    opened.caption = presenter.caption;
    opened.rows = presenter.rows;
    return opened;
}

// Returns a function that makes the element only when it is called. The table of dialogs can thus
// be built first, and each language gets a new element, made after the language has been set.
// `prepare` is captured by value because the returned function outlives the argument; left out, it
// is empty and skipped.
template <class T>
std::function<void()> elementDialog(const std::function<void(T&)>& prepare = {})
{
    return [prepare] {
        T element;
        if (prepare)
            prepare(element);
        element.EditProperties();
    };
}

// Opens each of the seven dialogs once per language, 21 times in all, and compares the caption and
// the complete list of rows, order and repeated headings included.
TEST(RecorderDialogTexts, EveryRowInEveryLanguageAsThePartsGiveIt)
{
    // Used twice for the Y(t) recorder, once under the colours and once under the pen widths.
    const QStringList channels = numbered("Kanal", 1, 4);
    // Rows are given in German only and translated by inLanguage; the captions are written out in
    // all three languages because they aren't in the word list. The entries that set userEdit are
    // the ones whose rows end with "Zur Laufzeit einstellbar".
    const struct {
        const char* name;
        std::function<void()> show;
        const char* captions[3];
        QStringList germanRows;
    } dialogs[] = {
        {"Y(t) recorder",
         elementDialog<TFPGraf>(),
         {"Y(t)-Schreiber", "Y(t)-Plotter", "Plotteur-Y(t)"},
         QStringList{"Bereich", "Bereich", "Einheit", "Zeitbasis", "Abtastrate", "Anzeige", "Zeitfenster [s]",
                     "Farbe"} +
             channels + QStringList{"Stiftbreite"} + channels +
             QStringList{"Farbe", "Hintergrund", "Raster", "Nulllinien", "Text", "Export", "Dateipräfix",
                         "Datei überschreiben", "Import", "Datei"} +
             hotkeyRows() + QStringList{"Optionen", "Soft-Scrolling", "Auto-Zoom", "Hinweistext"}},
        {"X/Y recorder",
         elementDialog<TFPXY>(),
         {"XY-Schreiber", "XY-Plotter", "Plotteur-XY"},
         QStringList{"Bereich X", "Bereich", "Einheit", "Bereich Y", "Bereich", "Einheit", "Farbe", "Hintergrund",
                     "Raster", "Nulllinien", "Text"} +
             hotkeyRows() + QStringList{"Optionen", "Hinweistext"}},
        {"value table",
         elementDialog<TTabelle>([](TTabelle& t) { t.userEdit = true; }),
         {"Tabelle", "Table", "Table"},
         QStringList{"Farbe", "Text", "Hintergrund", "Titel", "Überschrift", "Spalte 1", "Breite", "Spalte 1",
                     "Format", "Spalte 1", "Schriftart", "Schriftart", "Vorlagen", "MS-Word", "MS-Excel"} +
             hotkeyRows() + QStringList{"Optionen", "Hinweistext", "Zur Laufzeit einstellbar"}},
        {"oscilloscope",
         elementDialog<TFP_Scope>(),
         {"2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope\r2 canaux"},
         QStringList{"Farbe", "Anzeige"} + hotkeyRows() + QStringList{"Optionen", "Hinweistext"}},
        {"oscilloscope threshold",
         [] {
             // This dialog belongs to a button in the scope's window and not to EditProperties, so
             // elementDialog can't open it.
             TFP_Scope scope;
             scope.Window()->SchwelleBtnClick();
         },
         {"Trigger", "Trigger", "Trigger"},
         {"Schwelle"}},
        {"pen plotter",
         elementDialog<TStiftplotter>([](TStiftplotter& p) { p.userEdit = true; }),
         {"Stiftplotter", "Pen plotter", "Plotteur"},
         QStringList{"Einheit [X]", "Einheit [Y]", "Bereich", "Oben", "Unten", "Links", "Rechts", "Raster",
                     "Raster", "Mittellinie [X]", "Mittellinie [Y]", "Raster im Vordergrund", "Farbe", "Raster",
                     "Text", "Hintergrund", "Export", "Format"} +
             hotkeyRows() + QStringList{"Optionen", "Hinweistext", "Zur Laufzeit einstellbar"}},
        {"logic analyser",
         elementDialog<TFP_Analyser>([](TFP_Analyser& a) { a.userEdit = true; }),
         {"", "", ""},
         QStringList{"Name"} + numbered("Kanal", 0, 8) + QStringList{"Farbe"} + numbered("Kanal", 0, 8) +
             QStringList{"Hintergrund"} + hotkeyRows() +
             QStringList{"Optionen", "Hinweistext", "Zur Laufzeit einstellbar"}},
    };
    for (const auto& d : dialogs)
        for (int language = 0; language < 3; ++language) {
            // EXPECT is used on the results below, so one wrong dialog doesn't hide the state of
            // the others.
            const Opened opened = open(language, d.show);
            QStringList expected;
            for (const QString& row : d.germanRows)
                expected << inLanguage(row, language);
            EXPECT_EQ(opened.caption, QString::fromUtf8(d.captions[language])) << d.name << " " << language;
            EXPECT_EQ(opened.rows, expected) << d.name << " " << language;
        }
}

// The row comparison sees captions only; the choices inside the display row are checked here.
TEST(RecorderDialogTexts, TheYtRecordersDisplayListInEveryLanguage)
{
    for (int language = 0; language < 3; ++language) {
        const Opened opened = open(language, elementDialog<TFPGraf>());
        // The order counts: "Relative" before "Absolute" in English. A row that wasn't found
        // leaves the list empty and fails here as well.
        EXPECT_EQ(opened.displayItems,
                  (QStringList{inLanguage("Relativ", language), inLanguage("Absolut", language)}))
            << language;
    }
}

} // namespace
