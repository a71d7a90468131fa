// The help collections of the build against the program: every help
// context the program can open has its page in each language, every link
// and keyword resolves, and each class page lists the pins and dialog rows
// of its class. Also the faults the build refuses in the sources.

#include "app/Families.h"
#include "core/Globals.h"
#include "workbench/LibraryCategories.h"
#include "workbench/help/HelpIndexChoice.h"
#include "tools/make_help/HelpBook.h"
#include "tools/make_help/HelpClasses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

const QString kSources = QStringLiteral(QX_SOURCE_DIR);
const QString kHelp = QStringLiteral(QX_SOURCE_DIR "/help");

const std::vector<THelpClass>& classes()
{
    static const std::vector<THelpClass> list = [] {
        RegisterProgramClasses();
        return HelpClasses();
    }();
    return list;
}

std::vector<THelpContextPage> fixedContexts()
{
    std::vector<THelpContextPage> fixed;
    QString error;
    EXPECT_TRUE(ReadContextTable(kHelp + QStringLiteral("/contexts.tsv"), &fixed, &error)) << error.toStdString();
    return fixed;
}

// Every help context written as a number in the program's sources: the
// contexts of dialogs and windows, and of the classes.
std::map<int, QString> contextsInTheSources()
{
    static const QRegularExpression literal(QStringLiteral(
        R"((?:HelpContext\w*\s*(?:=|\{)\s*|ShowHelpContext\(|Help\w*Context\w*\s*=\s*|help\s*=\s*)(\d+))"));
    std::map<int, QString> found;
    for (const char* top : {"core", "components", "frontpanel", "recorders", "hardware", "workbench"}) {
        QDirIterator it(kSources + QLatin1Char('/') + QLatin1String(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const int context = m.next().captured(1).toInt();
                if (context != 0)
                    found.emplace(context, QDir(kSources).relativeFilePath(file.fileName()));
            }
        }
    }
    return found;
}

class Collection {
public:
    explicit Collection(int language)
        : m_language(language), m_engine(m_dir.filePath(HelpCollectionName(language)))
    {
        // A copy, so the test leaves the build's collection as it is.
        for (const QString& name : {HelpCollectionName(language), HelpDocumentationName(language)})
            QFile::copy(QStringLiteral(QX_HELP_FOLDER "/") + name, m_dir.filePath(name));
        m_engine.setCollectionFile(m_dir.filePath(HelpCollectionName(language)));
        m_engine.setupData();
    }
    QHelpEngineCore& engine() { return m_engine; }
    QUrl url(const QString& page) const
    {
        return QUrl(QStringLiteral("qthelp://%1/%2/%3").arg(HelpNamespace(m_language), QLatin1String(kHelpFolder), page));
    }
    QString html(const QUrl& url) { return QString::fromUtf8(m_engine.fileData(url)); }

private:
    int m_language;
    QTemporaryDir m_dir;
    QHelpEngineCore m_engine;
};

// The list items under a page's second-level heading, up to the next.
QStringList itemsUnder(const QString& html, const QString& heading)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList items;
    bool inside = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            inside = block.blockFormat().headingLevel() == 2 && block.text().trimmed() == heading;
            continue;
        }
        if (inside && block.textList())
            items << block.text();
    }
    return items;
}

// The project file the build made the language's collection from.
QString projectFile(int language)
{
    return QStringLiteral(QX_HELP_WORK "/%1/quendrix-%1.qhp").arg(QLatin1String(kHelpLanguageFolders[size_t(language)]));
}

// A text of the program's tables in a language.
QString inProgramLanguage(int language, const std::function<QString()>& text)
{
    const std::uint8_t before = Language;
    Language = std::uint8_t(language);
    QString shown = text();
    Language = before;
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}

// Writes an English source page (`page` as "pages/index.md") below root.
bool writeEnglishSource(const QTemporaryDir& root, const char* page, const char* text)
{
    const QString path = root.filePath(QStringLiteral("en/") + QLatin1String(page));
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(qstrlen(text));
}

class HelpBook : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Languages, HelpBook, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kHelpLanguageFolders[size_t(info.param)]); });

// The pages a help context opens: each class's, each dialog's and window's
// (help/contexts.tsv), and each context written in the sources.
TEST_P(HelpBook, EveryContextTheProgramCanOpenHasItsPage)
{
    Collection help(GetParam());
    ASSERT_TRUE(help.engine().registeredDocumentations().contains(HelpNamespace(GetParam())));
    std::map<int, QString> contexts;  // context -> where it comes from
    for (const THelpClass& c : classes())
        if (c.Context != 0)
            contexts.emplace(c.Context, c.ClassName);
    for (const THelpContextPage& p : fixedContexts())
        contexts.emplace(p.Context, QStringLiteral("help/contexts.tsv"));
    for (const auto& [context, where] : contextsInTheSources())
        contexts.emplace(context, where);
    for (const auto& [context, where] : contexts) {
        const QList<QHelpLink> links = help.engine().documentsForIdentifier(ContextIdentifier(context));
        ASSERT_FALSE(links.isEmpty()) << "context " << context << " of " << where.toStdString();
        EXPECT_FALSE(help.html(links.front().url).isEmpty()) << context;
    }
    for (const THelpClass& c : classes()) {
        const QList<QHelpLink> links = help.engine().documentsForIdentifier(c.ClassName);
        ASSERT_EQ(links.size(), 1) << c.ClassName.toStdString();
        EXPECT_EQ(links.front().url, help.url(QStringLiteral("classes/%1.html").arg(c.ClassName)));
    }
    EXPECT_FALSE(help.html(help.url(QStringLiteral("pages/index.html"))).isEmpty());
}

TEST_P(HelpBook, EveryLinkAndKeywordResolves)
{
    Collection help(GetParam());
    const QList<QUrl> files = help.engine().files(HelpNamespace(GetParam()), QStringList(), QStringLiteral("html"));
    ASSERT_GT(files.size(), int(classes().size()));
    static const QRegularExpression href(QStringLiteral(R"x(href="([^"]+)")x"));
    int links = 0;
    for (const QUrl& file : files) {
        const QString html = help.html(file);
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QUrl target = file.resolved(QUrl(m.next().captured(1)));
            if (target.scheme() != QLatin1String("qthelp"))
                continue;
            ++links;
            QUrl page = target;
            page.setFragment({});
            const QString shown = help.html(page);
            ASSERT_FALSE(shown.isEmpty()) << file.toString().toStdString() << " -> " << target.toString().toStdString();
            if (target.hasFragment())
                EXPECT_TRUE(shown.contains(QStringLiteral("name=\"%1\"").arg(target.fragment())))
                    << file.toString().toStdString() << " -> " << target.toString().toStdString();
        }
    }
    EXPECT_GT(links, 0);

    // The keywords, as the project that made the collection lists them. A
    // component's type name opens its page, also where other pages share
    // the word (the index opens the page titled by the word); a type name
    // of several components leaves the choice to the user.
    std::map<QString, QStringList> classesNamed;  // case-folded type name -> classes
    for (const THelpClass& c : classes())
        classesNamed[c.TypeName[GetParam()].toCaseFolded()] << c.ClassName;
    int sharedTypeNames = 0;
    QFile project(projectFile(GetParam()));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&project);
    int keywords = 0;
    QHash<QString, QString> spellings;  // case-folded -> as written
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("keyword"))
            continue;
        ++keywords;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        // One entry of the index for names that differ by case alone.
        const QString before = spellings.value(name.toCaseFolded(), name);
        EXPECT_TRUE(before == name) << "the index lists both " << before.toStdString() << " and " << name.toStdString();
        spellings.insert(name.toCaseFolded(), before);
        const QList<QHelpLink> found = help.engine().documentsForKeyword(name);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        for (const QHelpLink& link : found)
            EXPECT_FALSE(help.html(link.url).isEmpty()) << name.toStdString();
        const auto named = classesNamed.find(name.toCaseFolded());
        if (named == classesNamed.end())
            continue;
        const QUrl opened = PageOfIndexWord(found, name);
        if (named->second.size() == 1) {
            sharedTypeNames += found.size() > 1;
            EXPECT_EQ(opened, help.url(QStringLiteral("classes/%1.html").arg(named->second.front())))
                << name.toStdString() << " opens " << opened.toString().toStdString();
        } else {
            EXPECT_FALSE(opened.isValid()) << name.toStdString() << " opens " << opened.toString().toStdString();
        }
    }
    EXPECT_GT(keywords, int(classes().size()));
    // Type names that other pages name too ("LED" of the duo LED) are met.
    EXPECT_GT(sharedTypeNames, 0);
}

// The pins and dialog rows a class page lists are those of its class, in
// their order.
TEST_P(HelpBook, EachClassPageListsThePinsAndRowsOfItsClass)
{
    const int language = GetParam();
    Collection help(language);
    const QString pinsHeading = QString::fromUtf8(language == 0 ? "Anschlüsse" : language == 1 ? "Pins" : "Broches");
    const QString rowsHeading = QString::fromUtf8(language == 2 ? "Dialogue" : "Dialog");
    for (const THelpClass& c : classes()) {
        SCOPED_TRACE(c.ClassName.toStdString());
        const QString html = help.html(help.url(QStringLiteral("classes/%1.html").arg(c.ClassName)));
        // Titled by the type name on one line, as the program's lists show it.
        QTextDocument page;
        page.setHtml(html);
        EXPECT_EQ(page.metaInformation(QTextDocument::DocumentTitle), c.TypeName[language]);
        const QStringList pins = itemsUnder(html, pinsHeading);
        ASSERT_EQ(pins.size(), c.Inputs[language].size() + c.Outputs[language].size());
        int i = 0;
        for (const QStringList* side : {&c.Inputs[language], &c.Outputs[language]})
            for (const QString& pin : *side) {
                // A pin without a name of its own ("", "$") is listed by its place.
                static const QRegularExpression marks(QStringLiteral("^[/|$]*"));
                if (!QString(pin).remove(marks).isEmpty())
                    EXPECT_TRUE(pins[i].startsWith(pin)) << pins[i].toStdString() << " / " << pin.toStdString();
                ++i;
            }
        // A writer's note follows its name after one colon, in French after
        // a space.
        static const QRegularExpression colonAfterWord(QStringLiteral(R"(^[^:]*[^\s\x{00A0}]:\s)"));
        static const QRegularExpression secondColon(QStringLiteral(R"(^[^:]*:[\s\x{00A0}]*:)"));
        for (const QString& item : pins)
            EXPECT_FALSE(secondColon.match(item).hasMatch()) << item.toStdString();
        if (language == 2) {
            for (const QString& item : pins)
                EXPECT_FALSE(colonAfterWord.match(item).hasMatch()) << item.toStdString();
        }
        if (!c.GenericDialog)
            continue;
        const QStringList rows = itemsUnder(html, rowsHeading);
        for (const QString& item : rows)
            EXPECT_FALSE(secondColon.match(item).hasMatch()) << item.toStdString();
        if (language == 2) {
            for (const QString& item : rows)
                EXPECT_FALSE(colonAfterWord.match(item).hasMatch()) << item.toStdString();
        }
        QStringList captions;
        for (const THelpRow& row : c.Rows[language])
            if (!row.Group)
                captions << row.Caption.trimmed();
        ASSERT_EQ(rows.size(), captions.size());
        for (int r = 0; r < rows.size(); ++r)
            EXPECT_TRUE(rows[r].startsWith(captions[r])) << rows[r].toStdString() << " / " << captions[r].toStdString();
    }
}

// A component is found in the help where the library strip offers it: the
// contents list it under its category and that category's group of the
// category menu, no two entries side by side share a title (two categories
// of one caption stand in different groups), and its page's foot names
// group and category.
TEST_P(HelpBook, EachComponentIsFoundWhereTheLibraryStripOffersIt)
{
    const int language = GetParam();
    QFile project(projectFile(language));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&project);
    QStringList path;  // the titles of the open sections
    // The titles of the entries met so far under each open section (the
    // contents' top first).
    std::vector<QSet<QString>> siblings(1);
    std::map<QString, QStringList> parents;  // class -> titles above it
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("section")) {
            const QString title = xml.attributes().value(QLatin1String("title")).toString();
            const QString ref = xml.attributes().value(QLatin1String("ref")).toString();
            EXPECT_FALSE(siblings.back().contains(title))
                << "two entries " << title.toStdString() << " under " << path.join(QStringLiteral(" / ")).toStdString();
            siblings.back().insert(title);
            if (ref.startsWith(QLatin1String("classes/")))
                parents[ref.mid(8).section(QLatin1Char('.'), 0, 0)] = path;
            path << title;
            siblings.emplace_back();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("section")) {
            path.removeLast();
            siblings.pop_back();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    Collection help(language);
    const QString outside = QString::fromUtf8(language == 0 ? "Ohne Bibliothek" : language == 1 ? "Not in the library" : "Hors bibliothèque");
    for (const THelpClass& c : classes()) {
        SCOPED_TRACE(c.ClassName.toStdString());
        ASSERT_TRUE(parents.count(c.ClassName));
        const QStringList& above = parents[c.ClassName];
        if (c.Category < 0) {
            EXPECT_EQ(above.last(), outside);
            continue;
        }
        const TCategoryPlace place = FindCategory(c.Category);
        const int group = place.Group >= 0 ? place.Group : LibraryCategories[size_t(c.Category)].Group;
        const QString category = inProgramLanguage(language, [&] { return CategoryCaption(c.Category); });
        const QString groupCaption = inProgramLanguage(language, [&] { return CategoryGroupCaption(group); });
        ASSERT_GE(above.size(), 2);
        EXPECT_EQ(above.last(), category);
        EXPECT_EQ(above[above.size() - 2], groupCaption);
        QTextDocument page;
        page.setHtml(help.html(help.url(QStringLiteral("classes/%1.html").arg(c.ClassName))));
        EXPECT_TRUE(page.toPlainText().contains(groupCaption + QStringLiteral(" \u2192 ") + category))
            << page.toPlainText().right(200).toStdString();
    }
}

// The index has one entry for a word, whatever the case in which pages
// name it.
TEST_P(HelpBook, IndexEntriesDifferingInCaseAloneAreOne)
{
    QFile project(projectFile(GetParam()));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&project);
    std::map<QString, QString> spelt;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("keyword"))
            continue;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        const auto [first, added] = spelt.emplace(name.toLower(), name);
        EXPECT_EQ(first->second, name);
    }
    EXPECT_FALSE(spelt.empty());
}

// help/classes.tsv is the table the program gives now.
TEST(HelpTables, TheClassTableIsUpToDate)
{
    QFile file(kHelp + QStringLiteral("/classes.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == ClassTable(classes(), ClassSources(kSources)))
        << "help/classes.tsv is out of date: run make_help --tables help .";
}

// Keywords of several pages that differ by case alone are one entry of the
// index, under the spelling met first, leading to every page of each.
TEST(HelpSources, KeywordsThatDifferByCaseAloneAreOneEntry)
{
    const struct {
        const char* page;
        const char* text;
    } pages[] = {
        {"pages/index.md", "# Help\n<!-- keywords: Counter; help -->\n"},
        {"pages/board.md", "# Board\n<!-- keywords: counter; COUNTER; wires -->\n"},
        {"pages/macros.md", "# Macros\n<!-- keywords: Wires -->\n"},
    };
    QTemporaryDir root;
    for (const auto& p : pages)
        ASSERT_TRUE(writeEnglishSource(root, p.page, p.text));
    const QStringList faults = WriteHelpBook(root.path(), 1, {}, {}, root.filePath(QStringLiteral("out")));
    ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    QFile project(root.filePath(QStringLiteral("out/quendrix-en.qhp")));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    std::map<QString, std::set<QString>> index;  // name -> pages
    QXmlStreamReader xml(&project);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("keyword"))
            index[xml.attributes().value(QLatin1String("name")).toString()].insert(
                xml.attributes().value(QLatin1String("ref")).toString());
    // Each name once, whatever its case, with the pages of all its spellings.
    std::map<QString, std::vector<QString>> spellings;  // case-folded -> names
    for (const auto& [name, refs] : index)
        spellings[name.toCaseFolded()].push_back(name);
    using Pages = std::set<QString>;
    const struct {
        const char* folded;
        Pages pages;
    } expected[] = {
        {"counter", {QStringLiteral("pages/index.html"), QStringLiteral("pages/board.html")}},
        {"wires", {QStringLiteral("pages/board.html"), QStringLiteral("pages/macros.html")}},
        {"help", {QStringLiteral("pages/index.html")}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.folded);
        const std::vector<QString>& names = spellings[QLatin1String(e.folded)];
        ASSERT_EQ(names.size(), 1u) << QStringList(names.begin(), names.end()).join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(index[names.front()], e.pages);
    }
}

// Wherever the writer sets the colon between a pin's name and the note (after
// the name, after a blank, or opening the next line), the page shows the
// note after one colon.
TEST(HelpSources, ANoteFollowsItsPinAfterOneColonWhereverTheWriterSetIt)
{
    const struct {
        const char* pins;
        const char* shown;
    } cases[] = {
        {"- **Input 1**: the first input\n", "Input 1: the first input"},
        {"- **Input 1** : the first input\n", "Input 1: the first input"},
        {"- **Input 1**\xC2\xA0: the first input\n", "Input 1: the first input"},
        {"- **Input 1, Input 2**\n  : the first input\n", "Input 1: the first input"},
        {"- **Input 1**\n  the first input\n  : as a time\n", "Input 1: the first input : as a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pins);
        QTemporaryDir root;
        ASSERT_TRUE(writeEnglishSource(root, "pages/index.md", "# Help\n"));
        const QByteArray page = QByteArray("# AND\n\n## Pins\n") + c.pins;
        ASSERT_TRUE(writeEnglishSource(root, "classes/TBTAnd.md", page.constData()));
        const QString out = root.filePath(QStringLiteral("out"));
        ASSERT_EQ(WriteHelpBook(root.path(), 1, classes(), {}, out), QStringList());
        QFile html(out + QStringLiteral("/classes/TBTAnd.html"));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        const QStringList items = itemsUnder(QString::fromUtf8(html.readAll()), QStringLiteral("Pins"));
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.front(), QString::fromUtf8(c.shown));
    }
}

// What the build refuses in a writer's page: a pin or row the class does
// not have, a link to no page or heading, a page without its title.
TEST(HelpSources, FaultsOfTheSourcesAreNamed)
{
    const struct {
        const char* page;
        const char* text;
        const char* fault;
    } cases[] = {
        {"classes/TBTAnd.md", "# AND\n\n## Pins\n- **Q7**: none\n", "classes/TBTAnd.md:4: ## Pins names the pin Q7"},
        {"classes/TBTAnd.md", "# AND\n\n## Dialog\n- **Colour**: none\n", "classes/TBTAnd.md:4: ## Dialog names the row Colour"},
        {"pages/index.md", "# Help\n\n[gone](gone.md)\n", "pages/index.md:3: the link leads to no page"},
        {"pages/index.md", "# Help\n\n[AND](../classes/TBTAnd.md#nowhere)\n", "pages/index.md:3: classes/TBTAnd.md has no heading #nowhere"},
        {"pages/index.md", "Help\n", "pages/index.md:1: the first line must be the title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QTemporaryDir root;
        for (const char* page : {"pages/index.md", c.page})
            ASSERT_TRUE(writeEnglishSource(root, page, QByteArray(page) == c.page ? c.text : "# Help\n"));
        const QStringList faults = WriteHelpBook(root.path(), 1, classes(), {}, root.filePath(QStringLiteral("out")));
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.front().contains(QLatin1String(c.fault))) << faults.front().toStdString();
    }
}

} // namespace
