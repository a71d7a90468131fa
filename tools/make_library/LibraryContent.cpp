/*
 * Turns the samples of the component families into library files: LibraryContent joins their
 * lists, and MakeLibrary creates each sample, puts it on the board of its category's file and
 * writes one file per board. All samples are created before the first file is written, so a class
 * that cannot be created leaves the files as they were.
 */
#include "tools/make_library/LibraryContent.h"

#include "core/ClassRegistry.h"
#include "core/Iobt.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryCategories.h"

#include <QDir>

#include <map>

std::vector<TLibrarySample> LibraryContent(const std::vector<const TComponentFamily*>& families)
{
    std::vector<TLibrarySample> content;
    for (const TComponentFamily* family : families) {
        std::vector<TLibrarySample> samples = family->Samples();
        content.insert(content.end(), std::make_move_iterator(samples.begin()), std::make_move_iterator(samples.end()));
    }
    return content;
}

bool MakeLibrary(const QString& folder, QString* error, const std::vector<const TComponentFamily*>& families)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    // One board per file, in the order the categories name the files.
    std::map<QString, std::unique_ptr<TPlatine>> boards;
    std::vector<QString> files;
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString file = CategoryFile(c);
        // Names that differ only in case share one board, as they would be one file on a file
        // system that ignores case; the first spelling is the one written.
        if (!boards.count(file.toLower())) {
            boards[file.toLower()] = std::make_unique<TPlatine>();
            files.push_back(file);
        }
    }
    for (const TLibrarySample& e : LibraryContent(families)) {
        std::unique_ptr<TIOBauteil> component = CreateLibrarySample(e);
        if (!component) {
            if (error)
                *error = QStringLiteral("category %1: class %2 cannot be created")
                             .arg(int(e.Category))
                             .arg(e.InterfaceClass.isEmpty() ? e.ClassName : e.InterfaceClass);
            return false;
        }
        // The first loop made a board for every category, so the lookup finds one for a category
        // from 0 to kCategoryCount - 1.
        boards[CategoryFile(e.Category).toLower()]->InsertObject(std::move(component));
    }
    for (const QString& file : files) {
        if (!WriteLibraryFile(QDir(folder).filePath(file), *boards[file.toLower()], error))
            return false;
    }
    return true;
}
