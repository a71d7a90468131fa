#pragma once
// The language setting and the translation table.
//
// Texts reach the user either through Lang3() (three literals chosen in
// place) or through Translate(), which looks a German text up in a fixed
// table of German/English/French triples. The language index lives in
// SPRACHE.INI beside the program (section and key "Sprache").

#include <QLocale>
#include <QString>

#include <cstdint>
#include <vector>

// One row of the table. The German text is the key.
struct TTranslation {
    QString German;
    QString English;
    QString French;
};

// Number of rows BuildTranslations() appends.
inline constexpr int kTranslationRows = 235;

// Creates the table (emptying an existing one) and appends the fixed rows in
// their order, duplicate German keys included. Start-up calls it before it
// reads the language. Translate() builds the table itself when nobody has.
void BuildTranslations();

// Appends one row (creating the table when there is none).
void AddTranslation(const QString& german, const QString& english, const QString& french);

// The text of the current Language for a German key. The first row whose
// German text equals the key exactly (case-sensitive, no trimming) decides;
// later rows with the same key are never reached. "???" when no row matches
// or when Language is not 0, 1 or 2 - never the key itself.
QString Translate(const QString& german);
// The same for a German text in UTF-8.
QString Translate(const char* german);

// Frees every row and the table; called when the main window goes away.
void FreeTranslations();

// The rows in table order (empty when the table does not exist).
const std::vector<TTranslation>& Translations();

// The integer stored under [Sprache] Sprache= in ExeFolder's SPRACHE.INI;
// 0 when the file or the key is missing. Returned unchanged, also when it is
// no valid language: assign it through LanguageFromStored().
int ReadLanguage();

// Stores the index under [Sprache] Sprache= in SPRACHE.INI, creating the file
// when missing. Returns false (with the reason in *error) when it cannot be written.
bool WriteLanguage(std::uint8_t index, QString* error = nullptr);

// The language index for a stored value: 0, 1 and 2 stay, anything else
// means German (0). Every assignment of a stored value to Language goes
// through here, so a damaged SPRACHE.INI cannot leave the program without texts.
std::uint8_t LanguageFromStored(int stored);

// Language = LanguageFromStored(ReadLanguage()), and Qt's own texts follow
// it (LoadQtTranslations); returns the new index.
std::uint8_t LoadLanguage();

// Qt's own texts - file dialogs, standard buttons, key names such as
// "Strg+N" - in the language: Qt's German or French catalogue from Qt's
// translations folder, none for English (Qt's own language). Replaces the
// catalogue an earlier call installed. Qt's default locale becomes the
// language's (LanguageLocale), so that what Qt formats itself (dates and
// sizes in file dialogs, document type names, calendars) speaks it too.
// False when the catalogue cannot be loaded (Qt's texts then stay English)
// or there is no application object.
bool LoadQtTranslations(std::uint8_t language);

// The locale in which dates are shown to a user of the language: the
// system's own locale when it speaks that language (its country's formats),
// else Germany, the United Kingdom or France.
QLocale LanguageLocale(std::uint8_t language, const QLocale& system = QLocale::system());

// The path of SPRACHE.INI (an existing file is matched without regard to
// case); read and written where core/FilePlaces.h puts the files the
// program writes on its own.
QString LanguageFileName();
