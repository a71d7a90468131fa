#pragma once
// The help book of one language: the Markdown sources of help/<lang>/ with
// the generated sections of every class page (pins and dialog rows from
// THelpClass, help/README.md), as HTML pages with the Qt Help project that
// qhelpgenerator turns into a collection. Also the two tables of help/:
// classes.tsv (written from the classes) and contexts.tsv (the contexts of
// the program's windows and dialogs, read).

#include "tools/make_help/HelpClasses.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// The namespace of a language's documentation and its virtual folder.
QString HelpNamespace(int language);
inline constexpr const char* kHelpFolder = "doc";
// The file name of a language's collection and documentation, without
// the folder: "quendrix-en.qhc" and "quendrix-en.qch".
QString HelpCollectionName(int language);
QString HelpDocumentationName(int language);
// The identifier of the page a help context opens ("context-18235") and
// of a class's page (its class name).
QString ContextIdentifier(int context);

// A context that belongs to no class and the page it opens ("pages/board").
struct THelpContextPage {
    int Context = 0;
    QString Page;
    QString Where;  // the source file that opens it, for the reader
};

// Reads contexts.tsv (a header line, then context, page, where); false
// with a message for a line that does not read.
bool ReadContextTable(const QString& file, std::vector<THelpContextPage>* pages, QString* error);

// The text of classes.tsv.
QByteArray ClassTable(const std::vector<THelpClass>& classes, const QHash<QString, QString>& sources);

// The page each help context opens, relative to the documentation's
// folder without ".html" ("classes/TBTAnd", "contexts/25000", "pages/board").
std::map<int, QString> ContextPages(const std::vector<THelpClass>& classes,
                                    const std::vector<THelpContextPage>& fixed);

// Writes the pages of one language and its project file (.qhp) and
// collection project (.qhcp) into `folder`; the sources are read from
// helpRoot/<lang>/. Returns the faults of the sources ("file:line: what"),
// none when the book is whole: a missing title, a link to no page or
// heading, a pin or row a class does not have.
QStringList WriteHelpBook(const QString& helpRoot, int language, const std::vector<THelpClass>& classes,
                          const std::vector<THelpContextPage>& fixed, const QString& folder);
