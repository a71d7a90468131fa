/*
 * Turns the value table into separated text or a rich-text document and hands the result to a file
 * or an outside program. The text and rich-text builders only read the table model and return the
 * content; writing and starting programs go through the FileSystem and Processes services.
 * StartTableApp takes finished content, puts it under a fresh name in a private folder and then
 * launches the configured program or the desktop's choice. The state kept between calls is the
 * decimal separator override, the folder and the file counter.
 */
#include "recorders/TableExport.h"

#include "core/ComponentServices.h"
#include "core/Cp1252.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/NumberConventions.h"
#include "core/SystemErrors.h"
#include "recorders/TableModel.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace {

// Override for the decimal separator; while empty, TableDecimalSeparator asks the desktop.
QString g_decimalSeparator;

QString Line(QString text)
{
    return text + QStringLiteral("\r\n");
}

// A field as spreadsheet programs read it: one that holds the separator, a
// double quote or a line end goes in double quotes, its quotes doubled.
QString Field(QString text, const QString& separator)
{
    // Fields without special characters stay bare. With ";" as separator, a;b becomes "a;b", and
    // 5" pipe becomes "5"" pipe" because of its quote alone.
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "\", "{", "}" escaped, characters beyond ASCII as \uN? (N signed 16 bit).
QString RtfEscaped(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            out += QLatin1Char('\\') + ch;
        else if (u < 0x20)
            out += QLatin1Char(' ');
        else if (u < 0x80)
            out += ch;
        else
            out += QStringLiteral("\\u%1?").arg(int(std::int16_t(u)));
    }
    return out;
}

// The program's private temporary folder, made once for the current user;
// empty when it cannot be made, with the error number its making left in
// `failure`.
QString PrivateFolder(int* failure)
{
    // Kept for the whole run, but made anew if the folder has been deleted from disk in the
    // meantime.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir()) {
        // Cleared first so that an older error is not reported as the reason. `failure` is set
        // only when a folder is being made, so the caller must initialise it.
        errno = 0;
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quendrix-XXXXXX"));
        *failure = errno;
        // Otherwise the destructor would delete the folder at exit, while a started program may
        // still need its file.
        folder->setAutoRemove(false);
    }
    return folder->isValid() ? folder->path() + QLatin1Char('/') : QString();
}

QString CannotWrite(const QString& path, const QString& reason)
{
    // Both values go into a single arg() call, which replaces in one pass; with chained calls a
    // "%2" inside the path would be taken for a placeholder.
    return Lang3("Die Datei \"%1\" kann nicht geschrieben werden: %2.", "The file \"%1\" cannot be written: %2.",
                 "Impossible d'écrire le fichier \"%1\" : %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString TableTimeWord()
{
    return Lang3("Zeit", "Time", "Heure");
}

QString TableDateWord()
{
    return Lang3("Datum", "Date", "Date");
}

QString TableDecimalSeparator()
{
    return g_decimalSeparator.isEmpty() ? DesktopDecimalSeparator() : g_decimalSeparator;
}

void SetTableDecimalSeparator(const QString& separator)
{
    g_decimalSeparator = separator;
}

// Columns 0 to channels - 1 are the channels, then come time and date; row 0 holds the headers, so
// data starts at row 1.
QString TableText(const TTableModel& table, const QString& separator, const QString& decimalSeparator)
{
    const int channels = table.Channels();
    QString text;
    QString header;
    for (int c = 0; c < channels; ++c)
        header += Field(table.Cell(c, 0), separator) + separator;
    text += Line(header + TableTimeWord() + separator + TableDateWord());
    const bool replace = decimalSeparator != QStringLiteral(".");
    for (int r = 1; r < table.RowCountWithHeader(); ++r) {
        QString line;
        for (int c = 0; c <= channels; ++c)
            line += Field(table.Cell(c, r), separator) + separator;
        // Done before the date is appended, so its dots survive: with "," the cells 1.5, 0.25 and
        // 01.02.2024 become 1,5;0,25;01.02.2024. The whole line is affected, including dots in
        // cells that are not numbers.
        if (replace)
            line.replace(QLatin1Char('.'), decimalSeparator);
        text += Line(line + Field(table.Cell(channels + 1, r), separator));
    }
    return text;
}

bool WriteTableTextFile(const TTableModel& table, const QString& path, QString* error)
{
    // Text and separator are settled before the file is touched; `reason` is filled by WriteFile
    // and wrapped in a translated message only if the caller passed `error`.
    const QByteArray bytes = toCp1252(TableText(table, QStringLiteral(";"), TableDecimalSeparator()));
    QString reason;
    if (FileSystem().WriteFile(path, bytes, &reason))
        return true;
    if (error)
        *error = CannotWrite(path, reason);
    return false;
}

QByteArray TableRichText(const TTableModel& table, const QString& fontName, int pointSize)
{
    const int columns = table.ColumnCount();
    // RTF gives font sizes in half points, so 10 points are written as \fs20; sizes below 1 count
    // as 1.
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 %1;}}\\f0\\fs%2\r\n")
                      .arg(RtfEscaped(fontName))
                      .arg(std::max(1, pointSize) * 2);
    // Appends one table row. RTF describes the cells anew for every row, so borders and edges are
    // repeated each time; `cellText` supplies the text of a column.
    auto row = [&](auto cellText) {
        rtf += QStringLiteral("\\trowd\\trgaph70");
        // \cellx is the cell's right edge from the table's left, not its width, so the edges add
        // up: 1400, 2800, 4200 twips.
        for (int c = 1; c <= columns; ++c)
            rtf += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                       .arg(c * 1400);
        rtf += QLatin1Char(' ');
        for (int c = 0; c < columns; ++c)
            rtf += QStringLiteral("\\pard\\intbl ") + RtfEscaped(cellText(c)) + QStringLiteral("\\cell ");
        rtf += QStringLiteral("\\row\r\n");
    };
    // The header row replaces the model's own time and date headers with the translated words, as
    // TableText does.
    row([&](int c) {
        if (c == table.Channels())
            return TableTimeWord();
        return c == table.Channels() + 1 ? TableDateWord() : table.Cell(c, 0);
    });
    for (int r = 1; r < table.RowCountWithHeader(); ++r)
        row([&](int c) { return table.Cell(c, r); });
    // \pard leaves the table's paragraph settings, and the brace closes the group opened with
    // \rtf1.
    rtf += QStringLiteral("\\pard\\par}\r\n");
    // Nothing is lost here, because RtfEscaped has already turned everything beyond ASCII into
    // escapes.
    return rtf.toLatin1();
}

QString TableAppKey(TableApp app)
{
    // There is no default branch, so a compiler can warn when a new TableApp value is not handled;
    // the return after the switch serves the text editor.
    switch (app) {
    case TableApp::Spreadsheet:
        return QStringLiteral("Spreadsheet");
    case TableApp::WordProcessor:
        return QStringLiteral("WordProcessor");
    case TableApp::TextEditor:
        break;
    }
    return QStringLiteral("TextEditor");
}

QString TableAppExtension(TableApp app)
{
    switch (app) {
    case TableApp::Spreadsheet:
        return QStringLiteral("csv");
    case TableApp::WordProcessor:
        return QStringLiteral("rtf");
    case TableApp::TextEditor:
        break;
    }
    return QStringLiteral("txt");
}

QString StartTableApp(TableApp app, const QByteArray& content, const QString& templatePath, QString* error)
{
    int failure = 0;
    const QString folder = PrivateFolder(&failure);
    // A new name for every export: the program started last may still
    // have its file open.
    static int next = 1;
    QString path;
    // Skips names already taken in the folder, and does not run at all without a folder, which
    // leaves `path` empty as the sign of that failure.
    while (!folder.isEmpty() && path.isEmpty()) {
        const QString candidate = folder + QStringLiteral("Table%1.%2").arg(next++).arg(TableAppExtension(app));
        if (!QFileInfo::exists(candidate))
            path = candidate;
    }
    QString reason;
    if (path.isEmpty() || !FileSystem().WriteFile(path, content, &reason)) {
        if (error)
            *error = path.isEmpty() ? TemporaryFolderErrorText(failure) : CannotWrite(path, reason);
        return {};
    }
    const IniFile ini(resolveFileName(QStringLiteral("Settings/QXCONF.INI"), ExeFolder), IniPlace::ProgramWritten);
    // Splits at spaces but keeps double-quoted parts together, so a program path containing spaces
    // must be quoted in the INI file.
    QStringList command =
        QProcess::splitCommand(ini.readString(QString::fromLatin1(kTableExportSection), TableAppKey(app)));
    bool started = false;
    QString program;
    if (command.isEmpty()) {
        started = Processes().OpenWithDesktop(path);
    } else {
        // The first part is the program. Its own arguments stay in front, then the template if it
        // exists, and the exported file comes last.
        program = command.takeFirst();
        if (!templatePath.isEmpty() && QFileInfo(templatePath).isFile())
            command << templatePath;
        command << path;
        started = Processes().StartDetached(program, command);
    }
    if (started)
        return path;
    // `program` is still empty when the desktop was asked to open the file, which selects the
    // message that no program is set up.
    if (error)
        *error = program.isEmpty()
                     ? Lang3("Für \"%1\" ist kein Programm eingerichtet.", "No program is set up for \"%1\".",
                             "Aucun programme n'est configuré pour \"%1\".")
                           .arg(QDir::toNativeSeparators(path))
                     : Lang3("Das Programm \"%1\" kann nicht gestartet werden.", "The program \"%1\" cannot be started.",
                             "Impossible de démarrer le programme \"%1\".")
                           .arg(program);
    return {};
}
