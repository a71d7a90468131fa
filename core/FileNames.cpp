/*
 * Takes apart and joins file names as text, and looks at the disk only where resolveFileName
 * matches the parts of a path. Folders are returned with a closing slash so that a file name can
 * be appended directly.
 */
#include "core/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString storedFilePart(const QString& stored)
{
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('\\')), stored.lastIndexOf(QLatin1Char('/')));
    QString name = stored.mid(cut + 1);
    if (cut < 0 && name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        name = name.mid(2);  // "C:file.txt"
    return name;
}

QString resolveFileName(const QString& stored, const QString& base)
{
    if (stored.isEmpty())
        return {};
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive without a slash leaves a relative name: "C:data/a.wav" becomes "data/a.wav" and is
    // looked up below `base`.
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        path = path.mid(2);
    bool absolute = path.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : (base.isEmpty() ? QDir::currentPath() : base);
    if (!current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');

    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool lost = false;  // once a part matches nothing, the rest is kept as given
    QString result = current;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString chosen = part;
        // An exact match is taken before the folder is listed, so where "A.wav" and "a.wav" lie
        // side by side each name finds its own file.
        if (!lost && part != QLatin1String(".") && part != QLatin1String("..") &&
            !QFileInfo::exists(result + part)) {
            QDir dir(result);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                      QDir::Name);
            // The entries are sorted by name, so the choice among several that differ only in case
            // does not depend on the disk's order.
            auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it != entries.end())
                chosen = *it;
            else
                lost = true;
        }
        result += chosen;
        if (i + 1 < parts.size())
            result += QLatin1Char('/');
    }
    // ".." is resolved only here and as text: "/a/b/../c" becomes "/a/c".
    return QDir::cleanPath(result);
}

QString withSlash(QString folder)
{
    // A slash added to an empty folder would turn it into the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString folderOf(const QString& fileName)
{
    return QFileInfo(fileName).absolutePath() + QLatin1Char('/');
}

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
