/*
 * Turns one language's Markdown pages and the program's class data into HTML pages and the two Qt
 * help projects that bind them. WriteHelpBook drives the work around one map of pages, keyed by
 * path without suffix: it merges written notes with generated pin and dialog lists, rewrites
 * links, renders HTML, and only then checks the links, because that needs the headings of all
 * pages. Table of contents, keyword index and file list then come from the same map, and partly
 * rely on its sorted order. Mistakes in the pages are gathered as fault lines and do not stop the
 * run. ContextPages decides which page answers a help context, from the classes and from the rows
 * that ReadContextTable reads.
 */
#include "tools/make_help/HelpBook.h"

#include "core/Globals.h"
#include "workbench/LibraryCategories.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Picks a text by language number: 0 is German, 1 is English, and any other value gives French.
// The literals are read as UTF-8, which the umlauts and accents need.
QString inLanguage(int language, const char* german, const char* english, const char* french)
{
    return QString::fromUtf8(language == 0 ? german : language == 1 ? english : french);
}

// Between a pin's or row's name and the writer's note: French sets a
// no-break space before the colon.
QString noteSeparator(int language)
{
    return language == 2 ? QStringLiteral("\u00A0: ") : QStringLiteral(": ");
}

// The anchor of a heading, as GitHub forms it: lower case, blanks as
// hyphens, without punctuation.
QString headingAnchor(const QString& heading)
{
    QString anchor;
    // Blanks are replaced one by one and not merged, so "Inputs / Outputs" gives
    // "inputs--outputs": the slash is dropped and the blanks on both sides of it each become a
    // hyphen.
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
        else if (c.isSpace())
            anchor += QLatin1Char('-');
    }
    return anchor;
}

// Puts a backslash before each character that Markdown could read as markup, so names taken from
// the program show literally. A pin "/Q_1" becomes "/Q\_1".
QString escapeMarkdown(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (QStringLiteral("\\`*_[]<>|#!").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString categoryCaption(int category, int language)
{
    // The caption is looked up through the global Language, so it is switched for the one call and
    // then put back. The caption is held in a variable of its own before the switch back.
    const std::uint8_t before = Language;
    Language = std::uint8_t(language);
    QString caption = CategoryCaption(category);
    Language = before;
    // Menu texts double an ampersand to show one; in a help page the doubled form would be
    // visible, so "A && B" becomes "A & B".
    return caption.replace(QLatin1String("&&"), QLatin1String("&"));
}

QString groupCaption(int group, int language)
{
    // The same switch of the global Language as in categoryCaption; the old value must be back
    // before returning, since other code sees the same variable.
    const std::uint8_t before = Language;
    Language = std::uint8_t(language);
    const QString caption = CategoryGroupCaption(group);
    Language = before;
    return caption;
}

// The group of the category menu that offers a category: where its item
// is, else the group its row names; -1 for no category.
int categoryGroup(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return -1;
    // A negative group in the place means that the category has no item of its own in the menu;
    // only then does the group in the category's own row count.
    const TCategoryPlace place = FindCategory(category);
    return place.Group >= 0 ? place.Group : LibraryCategories[size_t(category)].Group;
}

// Where the library strip offers a category: "group → category".
QString libraryPlace(int category, int language)
{
    return groupCaption(categoryGroup(category), language) + QStringLiteral(" \u2192 ") + categoryCaption(category, language);
}

// A heading's anchor made unique within its page as GitHub does it: the
// second heading of one anchor gets "-1", the third "-2", ...
QString uniqueAnchor(const QString& anchor, std::map<QString, int>& seen)
{
    // The first lookup creates the count as 0, so the first heading keeps its plain anchor. The
    // map has to be fresh for each page and the calls must follow the order of the headings, or
    // the numbers shift.
    const int n = seen[anchor]++;
    return n == 0 ? anchor : anchor + QStringLiteral("-%1").arg(n);
}

// The classes by where the library strip offers them: the groups of the
// category menu and their categories in menu order, each category's
// classes by type name; the classes of no category last (group -1).
struct TLibraryCategoryEntry {
    // -1 marks the entry that holds the classes without a category; it gets no heading or contents
    // section of its own.
    int Category = -1;
    std::vector<const THelpClass*> Members;
};
struct TLibraryGroupEntry {
    int Group = -1;
    std::vector<TLibraryCategoryEntry> Categories;
};
// The tree holds pointers into the given classes, so that vector must outlive the tree and must
// not be resized meanwhile.
std::vector<TLibraryGroupEntry> libraryTree(const std::vector<THelpClass>& classes, int language)
{
    // Category numbers outside the valid range are all filed under -1, so a class with a bad
    // number still turns up in the last group and is not lost.
    std::map<int, std::vector<const THelpClass*>> byCategory;
    for (const THelpClass& c : classes)
        byCategory[c.Category < 0 || c.Category >= kCategoryCount ? -1 : c.Category].push_back(&c);
    // Sorting compares the type names of the requested language by locale rules, so the order of
    // the same classes can differ from one language to the next.
    for (auto& [category, members] : byCategory)
        std::sort(members.begin(), members.end(), [&](const THelpClass* a, const THelpClass* b) {
            return a->TypeName[language].localeAwareCompare(b->TypeName[language]) < 0;
        });
    std::vector<TLibraryGroupEntry> tree;
    const auto& order = CategoryMenuOrder();
    for (int g = 0; g < kCategoryGroupCount; ++g) {
        // The menu order comes first, without its separators; after that come the categories that
        // have classes but no menu item, in rising number because the map is sorted.
        TLibraryGroupEntry group{g, {}};
        std::vector<int> categories;
        for (const int category : order[size_t(g)])
            if (category != kSeparatorTag)
                categories.push_back(category);
        // Categories without a menu item of their own follow their group's.
        for (const auto& [category, members] : byCategory)
            if (category >= 0 && FindCategory(category).Group < 0 && categoryGroup(category) == g)
                categories.push_back(category);
        // Testing with count first leaves out categories that no class belongs to, and keeps the
        // lookup from creating empty entries for them.
        for (const int category : categories)
            if (byCategory.count(category))
                group.Categories.push_back({category, byCategory[category]});
        // A group in which no category has a class is dropped, so no empty heading appears in the
        // overview or the contents.
        if (!group.Categories.empty())
            tree.push_back(std::move(group));
    }
    if (byCategory.count(-1))
        tree.push_back({-1, {{-1, byCategory[-1]}}});
    return tree;
}

// Matches a Markdown heading of one to six hashes and captures the hashes and the bare text;
// closing hashes are left out. "## Pins ##" gives "##" and "Pins". The length of the first capture
// is the heading's level.
const QRegularExpression& headingLine()
{
    static const QRegularExpression re(QStringLiteral(R"(^(#{1,6})\s+(.*?)\s*#*\s*$)"));
    return re;
}

// One writer's note: a pin or row name (or several) and its text.
struct TNote {
    QStringList Names;
    QString Text;
    // Counted from 1, as an editor shows it, for the fault message about a note that matches
    // nothing.
    int Line = 0;
    // Set by joinNotes once a pin, row or group has taken the note. Notes still unset after the
    // section is built are reported by the check in addPage.
    bool Used = false;
};

// A section of the writer's notes: where it stands and what it holds.
struct TNoteSection {
    int First = -1;  // the heading's line index
    int End = -1;    // one past its last line
    // The lines between the heading and the first bullet, blank ones included; they are put back
    // ahead of the generated list.
    QStringList Before;
    std::vector<TNote> Notes;
    // The text that follows the bullets, from the first line that is neither blank, indented nor a
    // bullet. It goes back in after the generated list.
    QStringList After;
};

// Finds the first level-two heading with the given text, ignoring case, and sorts the lines below
// it into introduction, notes and closing text. Without such a heading First stays -1 and the rest
// stays empty, which callers use to tell a missing section from an empty one. The lines themselves
// are not changed.
TNoteSection readNoteSection(const QStringList& lines, const QString& heading)
{
    TNoteSection section;
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = headingLine().match(lines[i]);
        if (match.hasMatch() && match.captured(1).size() == 2
            && match.captured(2).compare(heading, Qt::CaseInsensitive) == 0) {
            section.First = i;
            break;
        }
    }
    if (section.First < 0)
        return section;
    // The names stand in bold and may be several, parted by commas: "- **E1, E2**: text" gives the
    // names E1 and E2 and the rest ": text".
    static const QRegularExpression bullet(QStringLiteral(R"(^-\s+\*\*(.+?)\*\*(.*)$)"));
    // The colon between the names and the text, wherever the writer set it
    // ("**E1**: text", "**E1** : text", or at the start of the next line),
    // is left out: the program sets its own.
    const auto addText = [](TNote& note, const QString& more) {
        QString text = more.trimmed();
        // A colon is dropped only while the note has no text yet, so one at the start of a later
        // continuation line survives as part of the sentence.
        if (note.Text.isEmpty() && text.startsWith(QLatin1Char(':')))
            text = text.mid(1).trimmed();
        if (!text.isEmpty())
            note.Text += (note.Text.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    };
    int i = section.First + 1;
    for (; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Any heading ends the section, whatever its level; a subheading inside the notes
        // therefore stays outside and is left where it is.
        if (headingLine().match(line).hasMatch())
            break;
        const auto match = bullet.match(line);
        // Once closing text has begun, further bullets are no longer notes: they fall through to
        // the last branch and are kept as plain lines.
        if (match.hasMatch() && section.After.isEmpty()) {
            TNote note;
            for (const QString& name : match.captured(1).split(QLatin1Char(',')))
                note.Names << name.trimmed();
            addText(note, match.captured(2));
            note.Line = i + 1;
            section.Notes.push_back(note);
        } else if (!section.Notes.empty() && section.After.isEmpty() && !line.isEmpty() && line.front().isSpace()) {
            // An indented line continues the note above it and is joined to its text with one
            // blank.
            addText(section.Notes.back(), line);
        } else if (section.Notes.empty()) {
            section.Before << line;
        } else if (!line.trimmed().isEmpty() || !section.After.isEmpty()) {
            // Blank lines between the bullets are dropped, but after closing text has started they
            // are kept, so its paragraphs stay apart.
            section.After << line;
        }
    }
    // Either the index of the next heading or the number of lines, so First to End can be erased
    // as a half-open range.
    section.End = i;
    return section;
}

// Joins, in the writer's order, the texts of the notes for which the test accepts a name, and
// marks them as used. A note that names several pins can be taken by each of them, so its text
// then appears at each; within one call it is added once, however many of its names match.
QString joinNotes(std::vector<TNote>& notes, const std::function<bool(const QString&)>& names)
{
    QStringList texts;
    for (TNote& note : notes) {
        for (const QString& name : note.Names) {
            if (names(name)) {
                note.Used = true;
                texts << note.Text;
                break;
            }
        }
    }
    return texts.join(QLatin1Char(' '));
}

// Strips the leading mark characters from a pin's name: "/|CLK" becomes "CLK", while "A/B" stays
// as it is because only the front is looked at. A pin made of marks alone gives an empty name,
// which pinSection treats as nameless.
QString pinName(const QString& pin)
{
    QString name = pin;
    while (!name.isEmpty() && QStringLiteral("/|$").contains(name.front()))
        name.remove(0, 1);
    return name;
}

// Spells out the same leading marks that pinName strips, and stops at the first other character.
// In English "/|CLK" gives " (active low, edge-triggered)"; without marks the result is empty. The
// two functions must know the same characters, or a mark would be dropped without being explained.
QString pinMarks(const QString& pin, int language)
{
    QStringList marks;
    for (const QChar c : pin) {
        if (c == QLatin1Char('/'))
            marks << inLanguage(language, "aktiv Low", "active low", "actif bas");
        else if (c == QLatin1Char('|'))
            marks << inLanguage(language, "flankengesteuert", "edge-triggered", "sur front");
        else if (c == QLatin1Char('$'))
            marks << inLanguage(language, "Text", "text", "texte");
        else
            break;
    }
    return marks.isEmpty() ? QString() : QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The generated list of pins with the writer's notes; the notes that name
// no pin are left unused.
QStringList pinSection(const THelpClass& cls, int language, TNoteSection& notes)
{
    QStringList out;
    out << QStringLiteral("## ") + inLanguage(language, "Anschlüsse", "Pins", "Broches");
    out << notes.Before;
    // The introduction and closing text are still put out for a class without pins, and any notes
    // then stay unused, so they are reported.
    if (cls.Inputs[language].isEmpty() && cls.Outputs[language].isEmpty()) {
        out << QString() << inLanguage(language, "Keine Anschlüsse.", "No pins.", "Aucune broche.");
    }
    for (int side = 0; side < 2; ++side) {
        const QStringList& pins = side == 0 ? cls.Inputs[language] : cls.Outputs[language];
        if (pins.isEmpty())
            continue;
        const QString group = side == 0 ? inLanguage(language, "Eingänge", "Inputs", "Entrées")
                                        : inLanguage(language, "Ausgänge", "Outputs", "Sorties");
        // A note may also name the whole side, such as "Inputs"; its text then follows the group's
        // caption and not a single pin.
        const QString groupText = joinNotes(notes.Notes, [&](const QString& n) { return n.compare(group, Qt::CaseInsensitive) == 0; });
        out << QString() << QStringLiteral("**") + group + QStringLiteral("**")
                                + (groupText.isEmpty() ? QString() : noteSeparator(language) + groupText);
        out << QString();
        for (int i = 0; i < pins.size(); ++i) {
            const QString& pin = pins[i];
            // A nameless pin is labelled by its place on its own side, counted from 1: the third
            // input without a name becomes "Input 3". A named pin keeps its marks in the label.
            const QString label = pinName(pin).isEmpty()
                                      ? (side == 0 ? inLanguage(language, "Eingang %1", "Input %1", "Entrée %1")
                                                   : inLanguage(language, "Ausgang %1", "Output %1", "Sortie %1"))
                                            .arg(i + 1)
                                      : pin;
            // The writer may give the name with or without its marks, so both "/CLK" and "CLK"
            // reach the pin "/CLK". Case matters here. The test for an empty name keeps a nameless
            // pin from matching an empty entry, such as the one a trailing comma leaves.
            const QString text = joinNotes(notes.Notes, [&](const QString& n) {
                return n == label || (!pinName(pin).isEmpty() && n == pinName(pin));
            });
            out << QStringLiteral("- **") + escapeMarkdown(label) + QStringLiteral("**") + pinMarks(pin, language)
                       + (text.isEmpty() ? QString() : noteSeparator(language) + text);
        }
    }
    if (!notes.After.isEmpty())
        out << QString() << notes.After;
    return out;
}

// Brings a row's caption and a writer's name for it to one form: no outer blanks, no colons at the
// end, lower case. "Delay [ms]:" becomes "delay [ms]".
QString rowKey(QString caption)
{
    caption = caption.trimmed();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed().toLower();
}

// Lists the dialog's rows with the writer's notes, as pinSection does for pins, and marks the
// notes it uses. The caller runs it only for generic dialogs.
QStringList rowSection(const THelpClass& cls, int language, TNoteSection& notes)
{
    QStringList out;
    out << QStringLiteral("## ") + inLanguage(language, "Dialog", "Dialog", "Dialogue");
    out << notes.Before << QString();
    for (const THelpRow& row : cls.Rows[language]) {
        const QString caption = row.Caption.trimmed();
        const QString key = rowKey(caption);
        // Lets a note leave out the unit: for "delay [ms]" the bracket part starts at 5, so the
        // name "Delay" matches through the first five characters. Without a unit the index is -1
        // and only the whole key counts.
        const int unit = key.indexOf(QLatin1String(" ["));
        const QString text = joinNotes(notes.Notes, [&](const QString& n) {
            const QString k = rowKey(n);
            return k == key || (unit > 0 && k == key.left(unit));
        });
        // A group caption stands as a paragraph between blank lines, which ends the list before
        // it; the rows that follow start a new one.
        if (row.Group)
            out << QString() << QStringLiteral("**") + escapeMarkdown(caption) + QStringLiteral("**")
                                    + (text.isEmpty() ? QString() : noteSeparator(language) + text)
                << QString();
        else
            out << QStringLiteral("- **") + escapeMarkdown(caption) + QStringLiteral("**")
                       + (text.isEmpty() ? QString() : noteSeparator(language) + text);
    }
    if (!notes.After.isEmpty())
        out << QString() << notes.After;
    return out;
}

// A link found in a page, kept until the headings of all pages are known and its target can be
// checked.
struct TLink {
    QString Page;  // the target page's key
    // Empty when the link leads to the page as a whole; then only the page's existence is checked.
    QString Anchor;
    QString File;
    int Line = 0;
};

struct TPage {
    QString Key;  // "pages/board", "classes/TBTAnd"
    QString Title;
    // For a class page the type name comes last. The keyword index depends on that position when
    // it gives the entry the class's identifier.
    QStringList Keywords;
    // The links in it point to .md files until the link pass in WriteHelpBook rewrites them to
    // .html.
    QString Markdown;
    QString Id;  // the identifier of a class page
};

// Title and keywords out of the lines; false when the first line is no title.
bool takeTitle(QStringList& lines, QString* title, QStringList* keywords)
{
    // Takes a comment line such as "<!-- keywords: timer; delay -->" and gives "timer" and
    // "delay"; empty parts are skipped, and several such lines add up.
    static const QRegularExpression keywordLine(QStringLiteral(R"(^\s*<!--\s*keywords:(.*)-->\s*$)"));
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = keywordLine.match(lines[i]);
        if (match.hasMatch()) {
            for (const QString& k : match.captured(1).split(QLatin1Char(';')))
                if (!k.trimmed().isEmpty())
                    *keywords << k.trimmed();
            lines[i].clear();  // kept as a blank line, so line numbers stay
        }
    }
    // The keyword lines have been blanked by now, so one placed first makes the title test fail:
    // the title has to be the very first line. It stays in the lines, as the page's heading.
    if (lines.isEmpty() || !lines.front().startsWith(QLatin1String("# ")))
        return false;
    *title = lines.front().mid(2).trimmed();
    return !title->isEmpty();
}

// A file that cannot be opened gives an empty list; addPage then reports the page for its missing
// title. An empty file gives one empty line and ends the same way.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Windows line ends are reduced to a single newline before splitting, so no line carries a
    // carriage return at its end.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

// Creates the missing folders and writes through QSaveFile, which replaces the target only on
// commit. If opening or writing fails, an existing file keeps its old content. True only when all
// bytes were written and the commit succeeded.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

// The language is used as an index without a range check, here and in the two functions below, so
// it must be a valid place in kHelpLanguageFolders.
QString HelpNamespace(int language)
{
    return QStringLiteral("org.quendrix.help.") + QString::fromLatin1(kHelpLanguageFolders[size_t(language)]);
}

// Ends in .qhc, the suffix of a Qt help collection; the documentation name below ends in .qch, the
// compressed help file that a collection registers.
QString HelpCollectionName(int language)
{
    return QStringLiteral("quendrix-%1.qhc").arg(QString::fromLatin1(kHelpLanguageFolders[size_t(language)]));
}

// WriteHelpBook uses this name both for the file to be generated and for the one to be registered,
// so the two entries agree.
QString HelpDocumentationName(int language)
{
    return QStringLiteral("quendrix-%1.qch").arg(QString::fromLatin1(kHelpLanguageFolders[size_t(language)]));
}

// The keyword identifier under which a context's page can be looked up: context 12 gives
// "context-12". WriteHelpBook writes the same form into the index.
QString ContextIdentifier(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

// Appends the rows of a tab-separated table to the given list. On a bad row it stops with the file
// and line in the error text, and the rows before it remain in the list, so the caller should not
// use the list after a failure. Both pointers must be valid.
bool ReadContextTable(const QString& file, std::vector<THelpContextPage>* pages, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read").arg(file);
        return false;
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    // Starts at 1 because the first line holds the column names. It still counts as a line, hence
    // i + 1 in the message.
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        bool ok = false;
        // A missing first field reads as an empty string, which is no number, so it is caught by
        // the same test as a malformed one.
        const int context = fields.value(0).toInt(&ok);
        if (!ok || fields.size() < 2 || fields[1].trimmed().isEmpty()) {
            *error = QStringLiteral("%1:%2: expected context, page, where").arg(file).arg(i + 1);
            return false;
        }
        // The third column may be missing and is then empty. Trimming also removes the carriage
        // return that a Windows line end leaves on the last field.
        pages->push_back({context, fields[1].trimmed(), fields.value(2).trimmed()});
    }
    return true;
}

// Puts the classes, in the order given, into a tab-separated table with a header line. The fields
// of each row must keep the order of the header's columns.
QByteArray ClassTable(const std::vector<THelpClass>& classes, const QHash<QString, QString>& sources)
{
    QStringList lines;
    lines << QStringLiteral("class\tfamily\tcategory\tcontext\ttype_de\ttype_en\ttype_fr\tinputs_de\toutputs_de\t"
                            "inputs_en\toutputs_en\trows_en\tsource");
    // A nameless pin is shown as "-", so the position of each pin can still be counted in the
    // blank-separated list.
    const auto list = [](const QStringList& names) {
        QStringList shown;
        for (const QString& n : names)
            shown << (n.isEmpty() ? QStringLiteral("-") : n);
        return shown.join(QLatin1Char(' '));
    };
    for (const THelpClass& c : classes) {
        QStringList rows;
        // Uses the English rows, with group captions in brackets: a group "Timing" with a row
        // "Delay" gives "[Timing]; Delay".
        for (const THelpRow& row : c.Rows[1])
            rows << (row.Group ? QStringLiteral("[") + row.Caption + QStringLiteral("]") : row.Caption);
        QString dialog = rows.join(QStringLiteral("; "));
        // A dialog that is not generic is named as such, in place of the list of its rows.
        if (c.HasDialog && !c.GenericDialog)
            dialog = QStringLiteral("(own dialog)");
        // A class without an entry in the sources gets an empty last field.
        lines << QStringList{c.ClassName,
                             c.Family,
                             c.Category < 0 ? QStringLiteral("-") : categoryCaption(c.Category, 1),
                             QString::number(c.Context),
                             c.TypeName[0],
                             c.TypeName[1],
                             c.TypeName[2],
                             list(c.Inputs[0]),
                             list(c.Outputs[0]),
                             list(c.Inputs[1]),
                             list(c.Outputs[1]),
                             dialog,
                             sources.value(c.ClassName)}
                     .join(QLatin1Char('\t'));
    }
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Maps each help context to the key of its page. A context that one class uses leads straight to
// that class's page; one that several share leads to a page of its own, such as "contexts/12",
// which WriteHelpBook then generates. Context 0 counts as none.
std::map<int, QString> ContextPages(const std::vector<THelpClass>& classes, const std::vector<THelpContextPage>& fixed)
{
    std::map<int, QStringList> byContext;
    for (const THelpClass& c : classes)
        if (c.Context != 0)
            byContext[c.Context] << c.ClassName;
    std::map<int, QString> pages;
    for (const auto& [context, names] : byContext)
        pages[context] = names.size() == 1 ? QStringLiteral("classes/") + names.front()
                                           : QStringLiteral("contexts/%1").arg(context);
    // emplace does not overwrite, so a context used by classes keeps their page even if the table
    // names another, and of two table rows with one context the first wins.
    for (const THelpContextPage& page : fixed)
        pages.emplace(page.Context, page.Page);
    return pages;
}

// Writes the whole book of one language into the given folder and returns the faults found, an
// empty list when there were none. Faults do not hold back the output: the pages and projects are
// still written, so the caller has to look at the list before using them.
QStringList WriteHelpBook(const QString& helpFolder, int language, const std::vector<THelpClass>& classes,
                          const std::vector<THelpContextPage>& fixed, const QString& folder)
{
    const QString helpRoot = QFileInfo(helpFolder).absoluteFilePath();
    QStringList faults;
    const QString lang = QString::fromLatin1(kHelpLanguageFolders[size_t(language)]);
    const QDir source(QDir(helpRoot).filePath(lang));
    // Being sorted by key, the map yields the class pages first, then the components overview, the
    // context pages and the writers' pages. The spelling chosen for keywords depends on this
    // order.
    std::map<QString, TPage> pages;
    std::map<QString, QString> sourceFiles;  // page key -> file shown in faults

    // The writers' pages.
    std::map<QString, QStringList> sourceLines;
    QDirIterator it(source.path(), {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString key = source.relativeFilePath(path);
        // Drops ".md", so the file pages/board.md gets the key "pages/board". Links and contents
        // use these keys, and the HTML file is the key plus ".html".
        key.chop(3);
        sourceLines[key] = readLines(path);
        sourceFiles[key] = QDir(helpRoot).relativeFilePath(path).prepend(QStringLiteral("help/"));
    }
    std::map<QString, const THelpClass*> classByName;
    for (const THelpClass& c : classes)
        classByName[c.ClassName] = &c;
    // The first 8 characters are the folder "classes/", the rest is the class name. Files reported
    // here are not turned into pages, as the loops below take only "pages/" keys and known
    // classes.
    for (const auto& [key, lines] : sourceLines) {
        if (key.startsWith(QLatin1String("classes/")) && !classByName.count(key.mid(8)))
            faults << QStringLiteral("%1:1: no class %2 in the program").arg(sourceFiles[key], key.mid(8));
        else if (!key.startsWith(QLatin1String("classes/")) && !key.startsWith(QLatin1String("pages/")))
            faults << QStringLiteral("%1:1: pages belong in pages/ or classes/").arg(sourceFiles[key]);
    }

    // Makes a finished page from its lines and stores it under its key. The lines are a copy,
    // since the title step and the merging change them. With a class given, the pin and dialog
    // sections and the footer are added; without one the text goes in as written.
    const auto addPage = [&](const QString& key, QStringList lines, const THelpClass* cls) {
        TPage page;
        page.Key = key;
        // Generated pages have no source file, so their faults name the key.
        const QString file = sourceFiles.count(key) ? sourceFiles[key] : key;
        if (!takeTitle(lines, &page.Title, &page.Keywords)) {
            faults << QStringLiteral("%1:1: the first line must be the title (# Title)").arg(file);
            // A page without a title gets its key as a stand-by, so the contents and the index
            // still have something to show.
            page.Title = key;
        }
        if (cls) {
            page.Id = cls->ClassName;
            // Has to be added after the writer's keywords: the index recognises the type name as
            // the last one.
            page.Keywords << cls->TypeName[language];
            // Reports each note that nothing has taken, along with the names that would have
            // matched. It must run after the section is built, which sets the marks, and before
            // the lines are replaced, because it quotes the heading by its index.
            const auto check = [&](TNoteSection& notes, const QString& what, const QStringList& have) {
                for (const TNote& note : notes.Notes)
                    if (!note.Used)
                        faults << QStringLiteral("%1:%2: %3 names %4 %5, which %6 does not have (it has: %7)")
                                      .arg(file)
                                      .arg(note.Line)
                                      .arg(notes.First < 0 ? QString() : lines[notes.First].trimmed(),
                                           what, note.Names.join(QStringLiteral(", ")), cls->ClassName,
                                           have.isEmpty() ? QStringLiteral("none") : have.join(QStringLiteral(", ")));
            };
            // Both sections are read before any line is changed, so their indexes refer to the
            // same state of the page.
            TNoteSection pinNotes = readNoteSection(lines, inLanguage(language, "Anschlüsse", "Pins", "Broches"));
            TNoteSection rowNotes = readNoteSection(lines, inLanguage(language, "Dialog", "Dialog", "Dialogue"));
            const QStringList pinText = pinSection(*cls, language, pinNotes);
            QStringList pinsHad;
            for (const QStringList* side : {&cls->Inputs[language], &cls->Outputs[language]})
                for (const QString& p : *side)
                    if (!p.isEmpty())
                        pinsHad << p;
            check(pinNotes, QStringLiteral("the pin"), pinsHad);
            QStringList rowText;
            // Three cases: a generic dialog gets its generated rows; a class without a dialog gets
            // a sentence saying so, unless the writer has a section; otherwise the text stays
            // empty and what the writer wrote is left untouched.
            if (cls->GenericDialog) {
                rowText = rowSection(*cls, language, rowNotes);
                QStringList rowsHad;
                for (const THelpRow& r : cls->Rows[language])
                    rowsHad << r.Caption.trimmed();
                check(rowNotes, QStringLiteral("the row"), rowsHad);
            } else if (!cls->HasDialog && rowNotes.First < 0) {
                rowText << QStringLiteral("## ") + inLanguage(language, "Dialog", "Dialog", "Dialogue") << QString()
                        << inLanguage(language, "Dieses Bauteil hat auf der Platine keinen Eigenschaftendialog.",
                                      "This component has no properties dialog on the board.",
                                      "Ce composant n'a pas de dialogue de propriétés sur la platine.");
            }
            // The writer's sections are replaced in place, the later one
            // first so the place of the earlier stays; a missing one is
            // appended, pins before the dialog.
            const auto replace = [&](const TNoteSection& notes, const QStringList& text) {
                if (notes.First < 0 || text.isEmpty())
                    return;
                QStringList replacement = text;
                // The blank line keeps the new section apart from the heading that followed the
                // old one.
                replacement << QString();
                lines.erase(lines.begin() + notes.First, lines.begin() + notes.End);
                // Inserting from the last line to the first at one fixed index leaves the lines in
                // their proper order.
                for (qsizetype i = replacement.size() - 1; i >= 0; --i)
                    lines.insert(notes.First, replacement[i]);
            };
            if (rowNotes.First > pinNotes.First) {
                replace(rowNotes, rowText);
                replace(pinNotes, pinText);
            } else {
                replace(pinNotes, pinText);
                replace(rowNotes, rowText);
            }
            if (pinNotes.First < 0)
                lines << QString() << pinText;
            if (rowNotes.First < 0 && !rowText.isEmpty())
                lines << QString() << rowText;
            QStringList foot;
            if (cls->Category >= 0 && cls->Category < kCategoryCount)
                foot << inLanguage(language, "Bibliotheksleiste: %1", "Library strip: %1", "Barre de bibliothèque : %1")
                            .arg(libraryPlace(cls->Category, language));
            foot << inLanguage(language, "Klasse %1", "Class %1", "Classe %1").arg(cls->ClassName);
            foot << inLanguage(language, "Hilfekontext %1", "Help context %1", "Contexte d'aide %1").arg(cls->Context);
            // The blank line before the dashes is needed: directly below a line of text, Markdown
            // would read them as the underline of a heading and not as a rule.
            lines << QString() << QStringLiteral("---") << QString() << foot.join(QStringLiteral(" · "));
        }
        page.Markdown = lines.join(QLatin1Char('\n'));
        pages[key] = page;
    };

    for (const auto& [key, lines] : sourceLines)
        if (key.startsWith(QLatin1String("pages/")))
            addPage(key, lines, nullptr);
    // Each class gets a page, written or not. Without a source file it starts as a title line made
    // of the type name, and addPage fills in the rest.
    for (const THelpClass& c : classes) {
        const QString key = QStringLiteral("classes/") + c.ClassName;
        if (sourceLines.count(key))
            addPage(key, sourceLines[key], &c);
        else
            addPage(key, {QStringLiteral("# ") + c.TypeName[language]}, &c);
    }
    if (!pages.count(QStringLiteral("pages/index")))
        faults << QStringLiteral("help/%1/pages/index.md:1: the contents page is missing").arg(lang);

    // The pages of contexts that several classes share.
    const std::map<int, QString> contextPages = ContextPages(classes, fixed);
    for (const auto& [context, key] : contextPages) {
        // Contexts that lead to a class page or to a page from the table need nothing generated.
        if (!key.startsWith(QLatin1String("contexts/")))
            continue;
        QStringList titles;
        QStringList lines{QString(), inLanguage(language, "Diese Bauteile teilen sich diese Hilfeseite:",
                                                "These components share this help page:",
                                                "Ces composants partagent cette page d'aide :"),
                          QString()};
        for (const THelpClass& c : classes)
            if (c.Context == context) {
                titles << c.TypeName[language];
                // Context pages lie in a folder of their own, so the link first goes up one level.
                // It ends in .md like a written link, and the link pass treats it the same way.
                lines << QStringLiteral("- [%1](../classes/%2.md)").arg(escapeMarkdown(c.TypeName[language]), c.ClassName);
            }
        // Variants with one type name appear once in the title, though each keeps its own line in
        // the list.
        titles.removeDuplicates();
        lines.prepend(QStringLiteral("# ") + titles.join(QStringLiteral(" / ")));
        addPage(key, lines, nullptr);
    }

    // The overview of the components by where the library strip offers
    // them; the contents lead to its headings, whose anchors are made here
    // as the page's HTML makes them.
    const std::vector<TLibraryGroupEntry> tree = libraryTree(classes, language);
    const QString outsideLibrary = inLanguage(language, "Ohne Bibliothek", "Not in the library", "Hors bibliothèque");
    std::map<int, QString> groupAnchors;     // group -> anchor on the overview
    std::map<int, QString> categoryAnchors;  // category -> anchor on the overview
    {
        std::map<QString, int> seen;
        const QString title = inLanguage(language, "Bauteile", "Components", "Composants");
        QStringList lines{QStringLiteral("# ") + title};
        // The result is not needed, but the title has to be counted: the HTML pass counts it too,
        // and a group of the same name would otherwise get a different anchor there.
        uniqueAnchor(headingAnchor(title), seen);
        for (const TLibraryGroupEntry& group : tree) {
            const QString heading = group.Group < 0 ? outsideLibrary : groupCaption(group.Group, language);
            lines << QString() << QStringLiteral("## ") + heading;
            // Groups and categories share one count in page order. If a group and its category are
            // both called "Timer", the anchors are "timer" and "timer-1".
            groupAnchors[group.Group] = uniqueAnchor(headingAnchor(heading), seen);
            for (const TLibraryCategoryEntry& category : group.Categories) {
                if (category.Category >= 0) {
                    const QString caption = categoryCaption(category.Category, language);
                    lines << QString() << QStringLiteral("### ") + caption;
                    categoryAnchors[category.Category] = uniqueAnchor(headingAnchor(caption), seen);
                }
                lines << QString();
                // Counts the names within the category, so that only names occurring more than
                // once get the class name in brackets.
                std::map<QString, int> nameCount;
                for (const THelpClass* c : category.Members)
                    ++nameCount[c->TypeName[language]];
                for (const THelpClass* c : category.Members) {
                    const QString& name = c->TypeName[language];
                    lines << QStringLiteral("- [%1](classes/%2.md)")
                                 .arg(escapeMarkdown(nameCount[name] > 1 ? QStringLiteral("%1 (%2)").arg(name, c->ClassName) : name),
                                      c->ClassName);
                }
            }
        }
        addPage(QStringLiteral("components"), lines, nullptr);
    }

    // Links and anchors.
    static const QRegularExpression linkPattern(QStringLiteral(R"(\[([^\]]*)\]\(([^)\s]+)\))"));
    // Only collected in this pass; whether page and heading exist is tested after the HTML pass
    // has listed the headings.
    std::vector<TLink> links;
    for (auto& [key, page] : pages) {
        const QString file = sourceFiles.count(key) ? sourceFiles[key] : key;
        QStringList lines = page.Markdown.split(QLatin1Char('\n'));
        // The folder that relative links start from: "pages" for "pages/board", and "." for a key
        // without a folder, such as "components".
        const QString dir = QFileInfo(key).path();
        for (int i = 0; i < lines.size(); ++i) {
            QString& line = lines[i];
            qsizetype from = 0;
            for (auto match = linkPattern.match(line, from); match.hasMatch(); match = linkPattern.match(line, from)) {
                const QString target = match.captured(2);
                // Moves past the link at once, so that the branches which skip it do not find it
                // again.
                from = match.capturedEnd();
                if (target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:")))
                    continue;
                // Splits at the first hash: "board.md#keys" gives the path "board.md" and the
                // anchor "keys". A link "#keys" has an empty path and stays within its own page.
                const QString path = target.section(QLatin1Char('#'), 0, 0);
                const QString anchor = target.section(QLatin1Char('#'), 1);
                QString targetKey = key;
                if (!path.isEmpty()) {
                    if (!path.endsWith(QLatin1String(".md"))) {
                        faults << QStringLiteral("%1:%2: link %3 does not lead to a .md page").arg(file).arg(i + 1).arg(target);
                        continue;
                    }
                    // Resolves the path against the page's folder: in "contexts/12" the link
                    // "../classes/X.md" becomes "classes/X.md", and without the suffix the key
                    // "classes/X".
                    targetKey = QDir::cleanPath(dir == QLatin1String(".") ? path : dir + QLatin1Char('/') + path);
                    targetKey.chop(3);
                }
                links.push_back({targetKey, anchor, file, i + 1});
                QString html = path;
                if (!html.isEmpty())
                    html = html.left(html.size() - 3) + QStringLiteral(".html");
                if (!anchor.isEmpty())
                    html += QLatin1Char('#') + anchor;
                line.replace(match.capturedStart(2), match.capturedLength(2), html);
                // The new target can differ in length from the old one, so the position is set
                // again, just behind the closing bracket. Counted from the old text, the search
                // could skip the next link.
                from = match.capturedStart(2) + html.size() + 1;
            }
        }
        page.Markdown = lines.join(QLatin1Char('\n'));
    }

    // The HTML of every page, with an anchor at each heading.
    std::map<QString, std::set<QString>> anchors;
    for (auto& [key, page] : pages) {
        QTextDocument document;
        document.setMarkdown(page.Markdown, QTextDocument::MarkdownDialectGitHub);
        document.setMetaInformation(QTextDocument::DocumentTitle, page.Title);
        QStringList headings;
        std::map<QString, int> seen;
        // Takes the headings from the parsed document and not from the Markdown lines, so the
        // anchors come from the text as shown, without markup.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.blockFormat().headingLevel() > 0)
                headings << uniqueAnchor(headingAnchor(block.text()), seen);
        anchors[key] = {headings.begin(), headings.end()};
        QString html = document.toHtml();
        static const QRegularExpression headingTag(QStringLiteral(R"(<h([1-6])([^>]*)>)"));
        qsizetype from = 0;
        // Pairs the headings with the heading tags of the HTML by order alone: the first anchor
        // goes into the first tag, and so on. Moving the start behind each inserted anchor keeps a
        // tag from being taken twice.
        for (const QString& anchor : headings) {
            const auto match = headingTag.match(html, from);
            if (!match.hasMatch())
                break;
            const QString tag = match.captured(0) + QStringLiteral("<a name=\"%1\"></a>").arg(anchor);
            html.replace(match.capturedStart(), match.capturedLength(), tag);
            from = match.capturedStart() + tag.size();
        }
        // The key may contain a folder, which writeFile creates below the target folder.
        if (!writeFile(QDir(folder).filePath(key + QStringLiteral(".html")), html.toUtf8()))
            faults << QStringLiteral("%1: cannot write %2.html").arg(folder, key);
    }
    for (const TLink& link : links) {
        // The page is tested first, since a link to a missing page has no list of headings to look
        // in.
        if (!pages.count(link.Page))
            faults << QStringLiteral("%1:%2: the link leads to no page (%3.md)").arg(link.File).arg(link.Line).arg(link.Page);
        else if (!link.Anchor.isEmpty() && !anchors[link.Page].count(link.Anchor))
            faults << QStringLiteral("%1:%2: %3.md has no heading #%4").arg(link.File).arg(link.Line).arg(link.Page, link.Anchor);
    }
    // The table applies to each language, so a page it names must also exist in this one.
    for (const THelpContextPage& p : fixed)
        if (!pages.count(p.Page))
            faults << QStringLiteral("help/contexts.tsv: context %1 leads to no page %2 in %3").arg(p.Context).arg(p.Page, lang);

    // The project: contents, keywords, files.
    QByteArray project;
    QXmlStreamWriter xml(&project);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("QtHelpProject"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeTextElement(QStringLiteral("namespace"), HelpNamespace(language));
    xml.writeTextElement(QStringLiteral("virtualFolder"), QString::fromLatin1(kHelpFolder));
    xml.writeStartElement(QStringLiteral("filterSection"));
    // Opens a contents entry and leaves it open so that others can be nested in it; each call
    // needs its own writeEndElement. An empty title stands for the page's own.
    const auto section = [&](const QString& key, const QString& title) {
        xml.writeStartElement(QStringLiteral("section"));
        xml.writeAttribute(QStringLiteral("title"), title.isEmpty() ? pages[key].Title : title);
        xml.writeAttribute(QStringLiteral("ref"), key + QStringLiteral(".html"));
    };
    xml.writeStartElement(QStringLiteral("toc"));
    // Stays open until the end of the contents, which makes the index page the root of all other
    // entries.
    section(QStringLiteral("pages/index"), {});
    // Sets the order of the main pages in the contents. Names without a page are passed over, and
    // written pages not listed here follow in key order, so a new page shows up without a change
    // to this list.
    const QStringList general{QStringLiteral("main-window"), QStringLiteral("board"), QStringLiteral("macros"),
                              QStringLiteral("front-panel"), QStringLiteral("recorders"),
                              QStringLiteral("compiled-programs"), QStringLiteral("hardware"), QStringLiteral("languages")};
    QStringList order;
    for (const QString& slug : general)
        if (pages.count(QStringLiteral("pages/") + slug))
            order << QStringLiteral("pages/") + slug;
    for (const auto& [key, page] : pages)
        if (key.startsWith(QLatin1String("pages/")) && key != QLatin1String("pages/index") && !order.contains(key))
            order << key;
    for (const QString& key : order) {
        section(key, {});
        xml.writeEndElement();
    }
    section(QStringLiteral("components"), {});
    // Group, category and class, as the library strip's category menu
    // offers them: a caption that two categories share is told apart by
    // its group.
    for (const TLibraryGroupEntry& group : tree) {
        xml.writeStartElement(QStringLiteral("section"));
        xml.writeAttribute(QStringLiteral("title"), group.Group < 0 ? outsideLibrary : groupCaption(group.Group, language));
        // Groups and categories have no pages of their own; they lead to their headings on the
        // components overview, through the anchors recorded while it was made.
        xml.writeAttribute(QStringLiteral("ref"), QStringLiteral("components.html#") + groupAnchors[group.Group]);
        for (const TLibraryCategoryEntry& category : group.Categories) {
            if (category.Category >= 0) {
                xml.writeStartElement(QStringLiteral("section"));
                xml.writeAttribute(QStringLiteral("title"), categoryCaption(category.Category, language));
                xml.writeAttribute(QStringLiteral("ref"), QStringLiteral("components.html#") + categoryAnchors[category.Category]);
            }
            // Classes of one title in one category (variants of a device)
            // are told apart by their class names.
            std::map<QString, int> titleCount;
            // Counts page titles and not type names, because a written class page can carry a
            // title of its own.
            for (const THelpClass* c : category.Members)
                ++titleCount[pages[QStringLiteral("classes/") + c->ClassName].Title];
            for (const THelpClass* c : category.Members) {
                const QString key = QStringLiteral("classes/") + c->ClassName;
                const QString& title = pages[key].Title;
                section(key, titleCount[title] > 1 ? QStringLiteral("%1 (%2)").arg(title, c->ClassName) : title);
                xml.writeEndElement();
            }
            if (category.Category >= 0)
                xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();  // components
    xml.writeEndElement();  // index
    xml.writeEndElement();  // toc
    // The keywords: name, identifier, page.
    struct TKeyword {
        QString Name;
        // Empty for an entry that is found by its name alone.
        QString Id;
        QString Key;
    };
    std::vector<TKeyword> keywords;
    // A class page's identifier (its class name) rides on its type name.
    for (const auto& [key, page] : pages)
        for (const QString& word : page.Keywords)
            keywords.push_back({word, !page.Id.isEmpty() && word == page.Keywords.back() ? page.Id : QString(), key});
    // The page of each context, under a name the index has already (the
    // page's title; for a page that several classes share, the first
    // class's type name), so the index gains no entry of its own for it.
    for (const auto& [context, key] : contextPages) {
        // A table row may name a page that does not exist, already reported above. Without this
        // test the lookup below would add an empty page to the map, and the file list would name
        // it.
        if (!pages.count(key))
            continue;
        QString name = pages[key].Title;
        if (key.startsWith(QLatin1String("contexts/")))
            for (const THelpClass& c : classes)
                if (c.Context == context) {
                    // The first class in the order given supplies the name, which the index
                    // already has as that class's keyword.
                    name = c.TypeName[language];
                    break;
                }
        keywords.push_back({name, ContextIdentifier(context), key});
    }
    // Names that differ by case alone are one entry of the index, under the
    // spelling met first (class pages first), leading to the pages of every
    // spelling.
    QHash<QString, QString> spelling;
    // Only the first spelling is stored: if "Timer" is met before "timer", both entries are
    // written as "Timer", and each still leads to its own page.
    for (const TKeyword& k : keywords)
        if (!spelling.contains(k.Name.toCaseFolded()))
            spelling.insert(k.Name.toCaseFolded(), k.Name);
    xml.writeStartElement(QStringLiteral("keywords"));
    for (const TKeyword& k : keywords) {
        xml.writeStartElement(QStringLiteral("keyword"));
        xml.writeAttribute(QStringLiteral("name"), spelling.value(k.Name.toCaseFolded()));
        if (!k.Id.isEmpty())
            xml.writeAttribute(QStringLiteral("id"), k.Id);
        xml.writeAttribute(QStringLiteral("ref"), k.Key + QStringLiteral(".html"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("files"));
    // Runs over the same map that the HTML was written from, so generated and written pages are
    // listed alike.
    for (const auto& [key, page] : pages)
        xml.writeTextElement(QStringLiteral("file"), key + QStringLiteral(".html"));
    xml.writeEndElement();
    xml.writeEndElement();  // filterSection
    xml.writeEndElement();
    xml.writeEndDocument();
    const QString base = QStringLiteral("quendrix-") + lang;
    if (!writeFile(QDir(folder).filePath(base + QStringLiteral(".qhp")), project))
        faults << QStringLiteral("%1: cannot write the project").arg(folder);

    // The second project tells Qt's help generator to compile the first one into the documentation
    // file and to register that file in the collection. It names the files without a folder, as
    // both projects are written side by side.
    QByteArray collection;
    QXmlStreamWriter qhcp(&collection);
    qhcp.setAutoFormatting(true);
    qhcp.writeStartDocument();
    qhcp.writeStartElement(QStringLiteral("QHelpCollectionProject"));
    qhcp.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    qhcp.writeStartElement(QStringLiteral("docFiles"));
    qhcp.writeStartElement(QStringLiteral("generate"));
    qhcp.writeStartElement(QStringLiteral("file"));
    qhcp.writeTextElement(QStringLiteral("input"), base + QStringLiteral(".qhp"));
    qhcp.writeTextElement(QStringLiteral("output"), HelpDocumentationName(language));
    qhcp.writeEndElement();
    qhcp.writeEndElement();
    qhcp.writeStartElement(QStringLiteral("register"));
    qhcp.writeTextElement(QStringLiteral("file"), HelpDocumentationName(language));
    qhcp.writeEndElement();
    qhcp.writeEndElement();
    qhcp.writeEndElement();
    qhcp.writeEndDocument();
    if (!writeFile(QDir(folder).filePath(base + QStringLiteral(".qhcp")), collection))
        faults << QStringLiteral("%1: cannot write the collection project").arg(folder);
    return faults;
}
