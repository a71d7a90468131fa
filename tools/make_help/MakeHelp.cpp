// make_help: builds the help collections of the three languages.
//
//   make_help HELP WORK OUT QHELPGENERATOR
//       reads the sources in HELP (help/ of the source tree), writes the
//       pages and Qt Help projects into WORK/<lang>/ and the collections
//       (quendrix-<lang>.qch and .qhc) into OUT; fails naming every fault
//       of the sources.
//   make_help --tables HELP SOURCES
//       writes HELP/classes.tsv from the classes of the program (SOURCES is
//       the source root, for the file of each class).

#include "tools/make_help/HelpBook.h"

#include "app/Families.h"
#include "core/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

// The messages a class's dialog gives while its rows are read (a missing
// device driver, ...) are none of the build's business.
class QuietMessages final : public MessageService {
public:
    int show(const QString&, const QString&, Msg::Icon, Msg::Buttons) override { return Msg::Cancel; }
};

int tables(const QString& help, const QString& sources)
{
    QSaveFile file(QDir(help).filePath(QStringLiteral("classes.tsv")));
    const QByteArray table = ClassTable(HelpClasses(), ClassSources(sources));
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size() || !file.commit()) {
        std::fprintf(stderr, "make_help: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}

int books(const QString& help, const QString& work, const QString& out, const QString& generator)
{
    std::vector<THelpContextPage> fixed;
    QString error;
    if (!ReadContextTable(QDir(help).filePath(QStringLiteral("contexts.tsv")), &fixed, &error)) {
        std::fprintf(stderr, "make_help: %s\n", qPrintable(error));
        return 1;
    }
    const std::vector<THelpClass> classes = HelpClasses();
    QStringList faults;
    for (int language = 0; language < kHelpLanguages; ++language)
        faults << WriteHelpBook(help, language, classes, fixed,
                                QDir(work).filePath(QString::fromLatin1(kHelpLanguageFolders[size_t(language)])));
    for (const QString& fault : faults)
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    if (!faults.isEmpty())
        return 1;
    QDir().mkpath(out);
    for (int language = 0; language < kHelpLanguages; ++language) {
        QDir folder(QDir(work).filePath(QString::fromLatin1(kHelpLanguageFolders[size_t(language)])));
        const QString collection = HelpCollectionName(language);
        const QString documentation = HelpDocumentationName(language);
        folder.remove(collection);
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(generator, {collection.left(collection.size() - 4) + QStringLiteral(".qhcp"), QStringLiteral("-o"), collection});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // Its report only when it fails: it tells every step.
            std::fprintf(stderr, "%s", process.readAll().constData());
            std::fprintf(stderr, "make_help: %s failed for %s\n", qPrintable(generator), qPrintable(collection));
            return 1;
        }
        for (const QString& name : {documentation, collection}) {
            QFile::remove(QDir(out).filePath(name));
            if (!QFile::copy(folder.filePath(name), QDir(out).filePath(name))) {
                std::fprintf(stderr, "make_help: cannot copy %s into %s\n", qPrintable(name), qPrintable(out));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform remarks on each dialog a class shows.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
        if (type == QtFatalMsg)
            std::abort();
    });
    // Classes with a dialog of their own show it; it is closed at once.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    static QuietMessages quiet;
    MessageService::install(&quiet);
    RegisterProgramClasses();
    if (args.size() == 4 && args[1] == QLatin1String("--tables"))
        return tables(args[2], args[3]);
    if (args.size() == 5)
        return books(args[1], args[2], args[3], args[4]);
    std::fprintf(stderr, "usage: make_help HELP WORK OUT QHELPGENERATOR | make_help --tables HELP SOURCES\n");
    return 2;
}
