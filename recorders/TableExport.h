#pragma once
// The value table's exports: the text with ";" separators, the clipboard
// text with tabs, and the layer that hands the table to an outside
// spreadsheet, word processor or text editor.
//
// Line rules shared by the text file and the clipboard, S the separator:
//  - header: each channel header followed by S, the time word, S, the date
//    word ("Zeit"/"Time"/"Heure", "Datum"/"Date"/"Date"); the table's own
//    time and date headers are not used;
//  - one line per data row: each channel cell followed by S, the time cell,
//    S; then, when the decimal separator is not ".", every "." of the line
//    so far becomes the separator; last the date cell as it stands;
//  - every line ends with CR LF.

#include <QByteArray>
#include <QString>

class TTableModel;

// The time and date words of the header line in the current language.
QString TableTimeWord();
QString TableDateWord();

// The decimal separator of the user's locale, or the one set for tests
// (an empty text gives the locale's back).
QString TableDecimalSeparator();
void SetTableDecimalSeparator(const QString& separator);

// The whole table as text by the line rules.
QString TableText(const TTableModel& table, const QString& separator, const QString& decimalSeparator);

// The text file (";", code page 1252), written as a whole or not at all.
// False, with an error text in the user's language, when it could not be
// written.
bool WriteTableTextFile(const TTableModel& table, const QString& path, QString* error = nullptr);

// The table as a rich-text document holding one table, in the given font:
// what a word processor opens as a table.
QByteArray TableRichText(const TTableModel& table, const QString& fontName, int pointSize);

// ---- outside programs

enum class TableApp { Spreadsheet, WordProcessor, TextEditor };

// The section of Settings/QXCONF.INI that names the programs, and the key of
// each export: the program (a path or a name found on the search path),
// optionally followed by arguments of its own, split as a command line but
// never handed to a shell. An empty or missing key leaves the file to the
// desktop's default program for its type.
inline constexpr const char* kTableExportSection = "TABLEEXPORT";
QString TableAppKey(TableApp app);

// The file each export hands over: the ";" text with the line rules
// (".csv") for the spreadsheet, TableRichText (".rtf") for the word
// processor, the tab text (".txt") for the text editor; UTF-8.
QString TableAppExtension(TableApp app);

// Writes `content` to a new file in the program's private temporary folder
// (made for the current user only, kept so that the program started can
// still read it) and starts the program set for the export with the
// template, when one is given and exists, and the file as its arguments;
// without a program set the desktop opens the file. The file's path, or an
// empty text with an error text in the user's language when the file could
// not be written or no program started.
QString StartTableApp(TableApp app, const QByteArray& content, const QString& templatePath, QString* error);
