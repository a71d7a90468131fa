// The main window's settings files: every key with its default, stored
// values read back, folders from other machines, the speed file.

#include "workbench/MainSettings.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The three fields set here get fixed values so that the expected texts are known; the other rows
// show what a fresh TMainOptions holds. Switches are stored as 0 or 1, and the rectangle as
// position and size, so W is 800 and not a right edge.
TEST(MainSettings, DefaultsAreWrittenUnderTheirKeys)
{
    IniFile ini;
    TMainOptions o;
    o.Bounds = QRect(10, 20, 800, 600);
    o.Macros = QStringLiteral("/opt/q/");
    o.Projects = QStringLiteral("/home/u/");
    WriteOptions(ini, o);
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    const Key keys[] = {
        {"OPTIONS", "RASTER", "0"},      {"OPTIONS", "FPGridVisible", "0"},   {"OPTIONS", "FPGridColor", "12632256"},
        {"OPTIONS", "FPGrid", "16"},     {"OPTIONS", "UpdateInfo", "0"},      {"OPTIONS", "TextOnly", "0"},
        {"OPTIONS", "COMPONENTHINT", "1"}, {"OPTIONS", "HINT", "1"},          {"OPTIONS", "FPMAX", "0"},
        {"OPTIONS", "FPX", "270"},       {"OPTIONS", "FPY", "110"},            {"OPTIONS", "FPW", "300"},
        {"OPTIONS", "FPH", "200"},       {"HAUPTFENSTER", "MAX", "1"},        {"HAUPTFENSTER", "X", "10"},
        {"HAUPTFENSTER", "Y", "20"},     {"HAUPTFENSTER", "W", "800"},        {"HAUPTFENSTER", "H", "600"},
        {"DIRECTORIES", "MACROS", "/opt/q/"}, {"DIRECTORIES", "PROJECTS", "/home/u/"},
    };
    for (const Key& k : keys)
        EXPECT_EQ(ini.readString(QLatin1String(k.section), QLatin1String(k.key)), QLatin1String(k.value)) << k.key;
    // The table has 13 rows for this section, so a key that is written without a row here makes
    // the count fail.
    EXPECT_EQ(ini.readSection(QStringLiteral("OPTIONS")).size(), 13);
}

TEST(MainSettings, StoredValuesAndMissingKeys)
{
    IniFile ini;
    // Section and key names are matched without regard to letter case, and a leading $ marks a
    // hexadecimal number, so $FF reads as 255. Only W is stored for the bounds, which is why 640
    // is mixed with the default's 1, 2 and 4.
    ini.loadBytes("[options]\r\nfpgrid=10\r\nFPGridColor=$FF\r\nHINT=0\r\nRASTER=ja\r\n"
                  "[HAUPTFENSTER]\r\nMAX=0\r\nW=640\r\n");
    TMainOptions defaults;
    defaults.Bounds = QRect(1, 2, 3, 4);
    const TMainOptions o = ReadOptions(ini, defaults);
    EXPECT_EQ(o.FPGrid, 10);        // any size, the panel presses no grid button for it
    EXPECT_EQ(o.FPGridColor, 255);
    EXPECT_FALSE(o.Hint);
    EXPECT_FALSE(o.Raster);         // a garbled value keeps the default
    EXPECT_TRUE(o.ComponentHint);   // missing keys keep theirs
    EXPECT_EQ(o.FPBounds, QRect(kPanelWindowPlace, QSize(300, 200)));  // clear of the main window's bars
    EXPECT_FALSE(o.Max);
    EXPECT_EQ(o.Bounds, QRect(1, 2, 640, 4));  // missing bounds keep the window's
}

TEST(MainSettings, Folders)
{
    TempExeFolder exe;
    // A folder written on Windows, in other letter case.
    ASSERT_TRUE(QDir().mkpath(exe.file(QStringLiteral("Projekte/Neu"))));
    // For a temporary folder /tmp/t/ this builds C:\tmp\t\PROJEKTE\neu\. StoredFolder has to drop
    // the drive, turn the backslashes round and find the folder's real spelling on disk.
    QString windows = QStringLiteral("C:") + exe.path() + QStringLiteral("PROJEKTE\\neu\\");
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(StoredFolder(windows, QStringLiteral("/x/")), exe.file(QStringLiteral("Projekte/Neu/")));
    // A stored folder gains its closing slash, so file names can be appended directly; an empty
    // entry takes the fallback.
    EXPECT_EQ(StoredFolder(QStringLiteral("/daten/makros"), QStringLiteral("/x/")), QStringLiteral("/daten/makros/"));
    EXPECT_EQ(StoredFolder(QString(), QStringLiteral("/x/")), QStringLiteral("/x/"));

    // The result depends on what exists on disk, so this check has to come before makros/ttl is
    // created.
    EXPECT_EQ(DefaultMacroFolder(), exe.path());
    ASSERT_TRUE(QDir().mkpath(exe.file(QStringLiteral("makros/ttl"))));
    EXPECT_EQ(DefaultMacroFolder(), exe.file(QStringLiteral("makros/ttl/")));

    IniFile ini;
    TMainOptions o;
    o.Macros = QStringLiteral("/m/");
    o.Projects = QStringLiteral("/p/");
    // Without stored keys the folders already in o stay as they are; the second call replaces
    // Projects once its key exists.
    ReadFolders(ini, o);
    EXPECT_EQ(o.Macros, QStringLiteral("/m/"));
    ini.writeString(QStringLiteral("DIRECTORIES"), QStringLiteral("PROJECTS"), QStringLiteral("/home/me"));
    ReadFolders(ini, o);
    EXPECT_EQ(o.Projects, QStringLiteral("/home/me/"));
}

TEST(MainSettings, SpeedFile)
{
    TempExeFolder exe;
    // With no speed file yet, fast mode counts as on. That is why false is written next: reading
    // it back proves that the file was used.
    EXPECT_TRUE(ReadFastMode());
    ASSERT_TRUE(WriteFastMode(false));
    EXPECT_FALSE(ReadFastMode());
    EXPECT_TRUE(readTestFile(exe.file(QStringLiteral("Settings/SPEED.INI"))).contains("Fast=0"));
    // An existing file in other letter case is the same file.
    QFile::rename(exe.file(QStringLiteral("Settings/SPEED.INI")), exe.file(QStringLiteral("Settings/speed.ini")));
    EXPECT_FALSE(ReadFastMode());
    ASSERT_TRUE(WriteFastMode(true));
    // Reading the renamed file shows that the write went into it and did not leave it stale beside
    // a second SPEED.INI.
    EXPECT_TRUE(readTestFile(exe.file(QStringLiteral("Settings/speed.ini"))).contains("Fast=1"));
}

TEST(MainSettings, History)
{
    IniFile ini;
    ini.loadBytes("[History]\r\nD1=/a.prj\r\nD3=/c.prj\r\n");
    // Entries keep their slots: the missing D2 reads as an empty string between D1 and D3, and the
    // list is filled up to four.
    EXPECT_EQ(ReadHistory(ini), (QStringList{"/a.prj", "", "/c.prj", ""}));
    WriteHistory(ini, {"/x.prj"});
    // Writing a shorter list also clears the old slots, otherwise /c.prj would come back in third
    // place.
    EXPECT_EQ(ReadHistory(ini), (QStringList{"/x.prj", "", "", ""}));
}

TEST(MainSettings, RecentProjectsTakeNewProjectFilesFirst)
{
    struct Case {
        const char* name;
        bool changes;
        QStringList after;
    };
    TRecentProjects recent;
    IniFile ini;
    ini.loadBytes("[History]\r\nD1=/a.prj\r\nD2=/b.prj\r\nD3=/c.prj\r\n");
    recent.Read(ini);
    // The cases run in order on one list, so each expected list builds on the one before. A name
    // already present changes nothing, not even its position: /B.PRJ leaves /b.prj second.
    const Case cases[] = {
        {"/a.mak", false, {"/a.prj", "/b.prj", "/c.prj", ""}},     // not a project file
        {"/B.PRJ", false, {"/a.prj", "/b.prj", "/c.prj", ""}},     // there in other letter case
        {"/d.Prj", true, {"/d.Prj", "/a.prj", "/b.prj", "/c.prj"}},  // the empty entry drops out
        {"/e.prj", true, {"/e.prj", "/d.Prj", "/a.prj", "/b.prj"}},  // the oldest drops out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recent.Add(QLatin1String(c.name)), c.changes) << c.name;
        EXPECT_EQ(recent.Names(), c.after) << c.name;
    }
    EXPECT_EQ(recent.Name(1), QStringLiteral("/d.Prj"));
    // Indexes start at 0, so 4 is just past the last entry and gives an empty string instead of
    // failing.
    EXPECT_EQ(recent.Name(4), QString());
    recent.Write(ini);
    EXPECT_EQ(ReadHistory(ini), recent.Names());
}

TEST(MainSettings, TheSettingsFileIsOpenUntilClosedAndKeepsItsKeys)
{
    TempExeFolder exe;
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Settings/QXCONF.INI")),
                              "[History]\r\nD1=/a.prj\r\n[OPTIONS]\r\nHINT=0\r\n[DIRECTORIES]\r\nMACROS=/m\r\n"));
    // Fast mode lives in a file of its own. It is written before Open() because false differs from
    // the value used without a file, so the later check shows that the stored one was read.
    ASSERT_TRUE(WriteFastMode(false));
    TMainSettings settings;
    EXPECT_EQ(settings.File(), nullptr);
    settings.Open();
    ASSERT_NE(settings.File(), nullptr);
    EXPECT_EQ(settings.History().Name(0), QStringLiteral("/a.prj"));
    EXPECT_FALSE(settings.FastMode());
    EXPECT_EQ(settings.LibraryFolder(), ExeFolder + QStringLiteral("QXE_BIBO/"));

    // The rectangle passed in stands for the window's present bounds and is used where the file
    // has none.
    settings.ReadOptions(QRect(1, 2, 3, 4));
    EXPECT_FALSE(settings.Options().Hint);
    EXPECT_EQ(settings.Options().Bounds, QRect(1, 2, 3, 4));  // no stored bounds
    settings.ReadFolders(QStringLiteral("/p/"));
    EXPECT_EQ(settings.MacroFolder(), QStringLiteral("/m/"));
    EXPECT_EQ(settings.Options().Projects, QStringLiteral("/p/"));

    ASSERT_TRUE(settings.SetFastMode(true));
    // The free function reads the speed file again, so this proves that SetFastMode wrote at once
    // and not only when the settings close.
    EXPECT_TRUE(ReadFastMode());
    ASSERT_TRUE(settings.History().Add(QStringLiteral("/b.prj")));
    ASSERT_TRUE(settings.SaveHistory());
    // A second IniFile reads the disk while the settings are still open, showing that SaveHistory
    // does not wait for Close().
    IniFile written(exe.file(QStringLiteral("Settings/QXCONF.INI")));
    EXPECT_EQ(ReadHistory(written), (QStringList{"/b.prj", "/a.prj", "", ""}));

    TMainOptions options = settings.Options();
    options.Hint = true;
    // Close() takes over the changed copy, writes it and releases the file, so File() is null
    // again while Options() still answers.
    ASSERT_TRUE(settings.Close(&options));
    EXPECT_EQ(settings.File(), nullptr);
    EXPECT_TRUE(settings.Options().Hint);
    const IniFile closed(exe.file(QStringLiteral("Settings/QXCONF.INI")));
    // The default passed is false, so a missing HINT key would fail here as well as the old stored
    // 0.
    EXPECT_TRUE(closed.readBool(QStringLiteral("OPTIONS"), QStringLiteral("HINT"), false));
    // The file began with /m; the folder goes back in the completed form that ReadFolders gave it.
    EXPECT_EQ(closed.readString(QStringLiteral("DIRECTORIES"), QStringLiteral("MACROS")), QStringLiteral("/m/"));
    EXPECT_EQ(ReadHistory(closed), (QStringList{"/b.prj", "/a.prj", "", ""}));
}

} // namespace
