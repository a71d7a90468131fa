/*
 * Checks how file names written the Windows way are mapped to files on a case-sensitive file
 * system, and how the bare file name is cut from a stored path. The first test works on a real
 * folder tree, the second on strings alone.
 */
#include "core/FileNames.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FileNames, WindowsNamesResolveWithoutRegardToCase)
{
    TempExeFolder dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data/Sub"));
    // Opening for writing creates the empty file; the temporary QFile closes it at once.
    QFile(dir.file(QStringLiteral("Data/Sub/Sample.smp"))).open(QIODevice::WriteOnly);

    const QString want = QDir::cleanPath(dir.file(QStringLiteral("Data/Sub/Sample.smp")));
    EXPECT_EQ(resolveFileName(QStringLiteral("DATA\\sub\\SAMPLE.SMP"), dir.path()), want);
    EXPECT_EQ(resolveFileName(QStringLiteral("data/SUB/sample.smp"), dir.path()), want);
    // An absolute Windows name: the drive letter goes, the rest resolves.
    const QString windows = QStringLiteral("C:") + QString(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')) +
                            QStringLiteral("data\\sub\\sample.SMP");
    // No base folder is passed, so the name has to resolve from the root by itself.
    EXPECT_EQ(resolveFileName(windows), want);
    // What does not exist is kept as given after the last match.
    EXPECT_EQ(resolveFileName(QStringLiteral("data\\Missing\\x.WAV"), dir.path()),
              QDir::cleanPath(dir.file(QStringLiteral("Data/Missing/x.WAV"))));
    EXPECT_EQ(resolveFileName({}), QString());
}

TEST(FileNames, FilePartOfStoredNames)
{
    EXPECT_EQ(storedFilePart(QStringLiteral("C:\\x\\a.wav")), QStringLiteral("a.wav"));
    EXPECT_EQ(storedFilePart(QStringLiteral("Data/SAMPLE.SMP")), QStringLiteral("SAMPLE.SMP"));
    // A drive letter without a slash also ends the folder part.
    EXPECT_EQ(storedFilePart(QStringLiteral("C:b.txt")), QStringLiteral("b.txt"));
    EXPECT_EQ(storedFilePart(QStringLiteral("plain")), QStringLiteral("plain"));
}
