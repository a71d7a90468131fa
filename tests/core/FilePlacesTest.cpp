// Where the files the program writes on its own go when they cannot be
// written where they are named: the user's data folder by the base-directory
// rules, and the checks that keep other users from steering what is written
// there.

#include "core/FilePlaces.h"
#include "core/IniFile.h"
#include "core/Messages.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Sets an environment variable (or unsets it, for nullopt) for the
// fixture's lifetime.
class EnvScope {
public:
    EnvScope(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvScope()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_saved;
};

// The program's own folder below a data home.
QString programFolderBelow(const QString& dataHome)
{
    QString folder = dataHome;
    if (!QCoreApplication::organizationName().isEmpty())
        folder += QLatin1Char('/') + QCoreApplication::organizationName();
    return folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1Char('/');
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool makeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool giveToNobody(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

gid_t groupOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_gid : gid_t(-1);
}

// Sets a folder's access list from its text form ("u::rwx,g::rwx,...");
// false where the file system has none.
bool setAcl(const QString& path, const QString& text)
{
    const std::unique_ptr<void, int (*)(void*)> acl(::acl_from_text(text.toLatin1().constData()), &::acl_free);
    return acl && ::acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS,
                                 static_cast<acl_t>(acl.get())) == 0;
}

// Sets the umask for the fixture's lifetime.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_saved;
};

using Members = std::optional<std::vector<uid_t>>;

// Answers who is in a group in place of the system's lists, for its
// lifetime: the members given for each group, or for every group.
class GroupMembers {
public:
    explicit GroupMembers(std::map<gid_t, Members> groups)
    {
        SetGroupMembersLookup([groups = std::move(groups)](gid_t group) -> Members {
            const auto it = groups.find(group);
            return it != groups.end() ? it->second : std::nullopt;
        });
    }
    explicit GroupMembers(const Members& everyGroup)
    {
        SetGroupMembersLookup([everyGroup](gid_t) { return everyGroup; });
    }
    ~GroupMembers() { SetGroupMembersLookup({}); }
    GroupMembers(const GroupMembers&) = delete;
    GroupMembers& operator=(const GroupMembers&) = delete;
};

} // namespace

TEST(FilePlaces, TheDataFolderFollowsTheBaseDirectoryRules)
{
    const std::optional<QByteArray> unset;
    const struct {
        std::optional<QByteArray> xdgDataHome;
        std::optional<QByteArray> home;
        const char* dataHome;  // none: no data folder
    } cases[] = {
        {"/data/dh", "/home/u", "/data/dh"},
        {"/data/dh", unset, "/data/dh"},
        // Relative to the working folder, which moves with each project
        // loaded: ignored, as an empty one is.
        {"rel/dh", "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {unset, "/home/u", "/home/u/.local/share"},
        // No home folder ("//.local/share"): no data folder at all.
        {unset, unset, nullptr},
        {"rel/dh", unset, nullptr},
        {unset, "", nullptr},
        {unset, "home/u", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)").toStdString() + " " + c.home.value_or("(unset)").toStdString());
        const EnvScope xdg("XDG_DATA_HOME", c.xdgDataHome);
        const EnvScope home("HOME", c.home);
        const QString expected = c.dataHome ? programFolderBelow(QLatin1String(c.dataHome)) : QString();
        EXPECT_EQ(UserDataFolder(), expected);
        EXPECT_EQ(UserCopyOf(QStringLiteral("/opt/q/Settings/QXCONF.INI")),
                  c.dataHome ? expected + QStringLiteral("opt/q/Settings/QXCONF.INI") : QString());
    }
    // Without a data folder a file that cannot be written where it is named
    // stays there, to be reported with its own cause.
    const EnvScope xdg("XDG_DATA_HOME", unset);
    const EnvScope home("HOME", unset);
    SetWriteRefusal([](const QString&) { return true; });
    EXPECT_EQ(WritePlace(QStringLiteral("/opt/q/Backup.prj")), QStringLiteral("/opt/q/Backup.prj"));
    SetWriteRefusal({});
}

// A user's copy is written only where no other user can redirect the
// write; what stops it is named, and nothing is written anywhere.
TEST(FilePlaces, OtherUsersCannotSteerTheUsersCopies)
{
    const bool root = ::geteuid() == 0;  // may hand files to another user
    const GroupMembers groups(Members(std::vector<uid_t>{::geteuid(), 4242}));
    const struct {
        const char* name;
        bool needsRoot;
        // Prepares the places (the exe folder, the data home, the data
        // folder, the copy) and returns what stops the write, "" for none.
        std::function<QString(const TempExeFolder&, const QString&, const QString&, const QString&)> plant;
        const char* why;
    } cases[] = {
        {"a data home others may write into", false,
         [](const TempExeFolder&, const QString& home, const QString&, const QString&) {
             return setMode(home, 0777) ? QStringLiteral("Ordner \"%1\"").arg(home.chopped(1)) : QString();
         },
         "auch andere Benutzer dürfen darin schreiben"},
        {"a sticky data folder others may write into", false,
         [](const TempExeFolder&, const QString&, const QString& data, const QString&) {
             return QDir().mkpath(data) && setMode(data, 01777) ? QStringLiteral("Ordner \"%1\"").arg(data.chopped(1))
                                                                : QString();
         },
         "auch andere Benutzer dürfen darin schreiben"},
        {"a folder on the way a group with another member may write into", false,
         [](const TempExeFolder&, const QString&, const QString&, const QString& copy) {
             const QString folder = QFileInfo(copy).absolutePath();
             return QDir().mkpath(folder) && setMode(folder, 0775) ? QStringLiteral("Ordner \"%1\"").arg(folder)
                                                                   : QString();
         },
         "auch andere Benutzer dürfen darin schreiben"},
        {"a folder on the way of another user", true,
         [](const TempExeFolder&, const QString&, const QString&, const QString& copy) {
             const QString folder = QFileInfo(copy).absolutePath();
             return QDir().mkpath(folder) && giveToNobody(folder) ? QStringLiteral("Ordner \"%1\"").arg(folder)
                                                                  : QString();
         },
         "gehört einem anderen Benutzer"},
        {"another user's link at the copy's name", true,
         [](const TempExeFolder& exe, const QString&, const QString&, const QString& copy) {
             return makeLink(exe.file(QStringLiteral("victim.txt")), copy) && giveToNobody(copy)
                        ? QStringLiteral("Verknüpfung \"%1\"").arg(copy)
                        : QString();
         },
         "gehört einem anderen Benutzer"},
        {"another user's link in place of the data folder", true,
         [](const TempExeFolder& exe, const QString&, const QString& data, const QString&) {
             return QDir().mkpath(exe.file(QStringLiteral("elsewhere"))) &&
                            makeLink(exe.file(QStringLiteral("elsewhere")), data.chopped(1)) &&
                            giveToNobody(data.chopped(1))
                        ? QStringLiteral("Verknüpfung \"%1\"").arg(data.chopped(1))
                        : QString();
         },
         "gehört einem anderen Benutzer"},
        {"a link the user made leads into a folder others may write into", false,
         [](const TempExeFolder& exe, const QString&, const QString&, const QString& copy) {
             const QString shared = exe.file(QStringLiteral("shared"));
             return QDir().mkpath(shared) && setMode(shared, 0777) &&
                            makeLink(shared, QFileInfo(copy).absolutePath())
                        ? QStringLiteral("Ordner \"%1\"").arg(shared)
                        : QString();
         },
         "auch andere Benutzer dürfen darin schreiben"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue;
        const TempExeFolder exe;
        const QString victim = exe.file(QStringLiteral("victim.txt"));
        ASSERT_TRUE(writeTestFile(victim, "victim"));
        const QString data = UserDataFolder();
        const QString copy = UserCopyOf(exe.file(QStringLiteral("Settings/QXCONF.INI")));
        ASSERT_TRUE(copy.startsWith(data));
        const QString where = c.plant(exe, exe.dataHome(), data, copy);
        ASSERT_FALSE(where.isEmpty());
        QString error;
        EXPECT_FALSE(writeFileAtomically(copy, "[OPTIONS]\r\n", &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ").arg(copy)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(where + QStringLiteral(": ") + QString::fromUtf8(c.why) + QStringLiteral(".\n")))
            << error.toStdString();
        EXPECT_EQ(readTestFile(victim), QByteArray("victim"));
        EXPECT_TRUE(QFileInfo(copy).isSymLink() || !QFileInfo::exists(copy));
        EXPECT_TRUE(QDir(exe.file(QStringLiteral("elsewhere"))).isEmpty());
        EXPECT_TRUE(QDir(exe.file(QStringLiteral("shared"))).isEmpty());
        setMode(exe.dataHome(), 0700);
    }
}

// Where nobody else can change anything, the copy is written: in folders
// made for the user alone, and through the links the user made. The copy
// is the user's alone (0600) whatever the umask.
TEST(FilePlaces, TheUsersOwnPlacesStayUsable)
{
    const UmaskScope groupWrites(002);
    const struct {
        const char* name;
        // Prepares the places; returns the file the copy is written to.
        std::function<QString(const TempExeFolder&, const QString& data, const QString& copy)> plant;
    } cases[] = {
        {"folders still to be made", [](const TempExeFolder&, const QString&, const QString& copy) { return copy; }},
        {"the user's link at the copy's name",
         [](const TempExeFolder& exe, const QString&, const QString& copy) {
             const QString mine = exe.file(QStringLiteral("mine/QXCONF.INI"));
             return QDir().mkpath(QFileInfo(mine).absolutePath()) && makeLink(mine, copy) ? mine : QString();
         }},
        {"the user's relative link in place of the data folder",
         [](const TempExeFolder& exe, const QString& data, const QString& copy) {
             const QString mine = exe.file(QStringLiteral("mine"));
             return QDir().mkpath(mine) && makeLink(QDir(exe.dataHome()).relativeFilePath(mine), data.chopped(1))
                        ? mine + QLatin1Char('/') + copy.mid(data.size())
                        : QString();
         }},
        // Nobody may move or replace another's entries in a sticky folder.
        {"a data home in a sticky folder everyone may write into",
         [](const TempExeFolder& exe, const QString&, const QString&) {
             const QString shared = exe.file(QStringLiteral("shared"));
             if (!QDir().mkpath(shared) || !setMode(shared, 01777))
                 return QString();
             qputenv("XDG_DATA_HOME", QFile::encodeName(shared + QStringLiteral("/dh")));
             return UserCopyOf(exe.file(QStringLiteral("Settings/QXCONF.INI")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempExeFolder exe;
        const QString target = c.plant(exe, UserDataFolder(), UserCopyOf(exe.file(QStringLiteral("Settings/QXCONF.INI"))));
        ASSERT_FALSE(target.isEmpty());
        const QString copy = UserCopyOf(exe.file(QStringLiteral("Settings/QXCONF.INI")));
        QString error;
        EXPECT_TRUE(writeFileAtomically(copy, "[OPTIONS]\r\n", &error)) << error.toStdString();
        EXPECT_EQ(readTestFile(target), QByteArray("[OPTIONS]\r\n"));
        EXPECT_EQ(readTestFile(copy), QByteArray("[OPTIONS]\r\n"));
        EXPECT_EQ(modeOf(target), mode_t(0600));
        // The folders it made are the user's alone.
        for (QString folder = QFileInfo(target).absolutePath(); folder.startsWith(exe.dataHome());
             folder = QFileInfo(folder).absolutePath())
            EXPECT_EQ(modeOf(folder), mode_t(0700)) << folder.toStdString();
    }
}

// A copy found where others can steer the user's copies is not the user's:
// the file it stands for is read (settings name programs the program
// starts). Once the place is the user's alone, the copy is read again.
TEST(FilePlaces, ACopyInAPlaceOthersCanSteerIsNotRead)
{
    const TempExeFolder exe;
    const QString original = exe.file(QStringLiteral("Settings/QXCONF.INI"));
    ASSERT_TRUE(writeTestFile(original, "beside the program"));
    const QString copy = UserCopyOf(original);
    ASSERT_TRUE(writeTestFile(copy, "planted"));
    ASSERT_TRUE(setMode(exe.dataHome(), 0777));
    EXPECT_EQ(ReadPlace(original), original);
    ASSERT_TRUE(setMode(exe.dataHome(), 0700));
    EXPECT_EQ(ReadPlace(original), copy);
}

// A folder its group may write into is the user's alone when the group has
// nobody but the user in it (as the group Debian makes for each user, so
// that folders made with umask 002 are 0775), above the data folder as in
// it and below it. A group with anyone else in it, or whose members are not
// known, lets others write; so does an access list that lets another user,
// or a group not of the user alone, write. Where the place is refused the
// copy is neither written nor read.
TEST(FilePlaces, AFolderOfAGroupOfTheUsersOwnIsTheUsers)
{
    const uid_t user = ::geteuid();
    const uid_t other = 4242;
    const gid_t usersGroup = 4243, sharedGroup = 4244;  // named by access lists
    enum Where { DataHome, DataFolder, Below, Copy };
    const Members alone = std::vector<uid_t>{user};
    const Members withOther = std::vector<uid_t>{user, other};
    const struct {
        const char* name;
        Where where;
        Members members;  // of the folder's group
        const char* acl;  // extended entries of its access list, if any
        bool usable;
    } cases[] = {
        {"the data home of a group of the user alone", DataHome, alone, nullptr, true},
        {"the data folder of a group of the user alone", DataFolder, alone, nullptr, true},
        {"a folder below of a group of the user alone", Below, alone, nullptr, true},
        {"the data home of a group with another member", DataHome, withOther, nullptr, false},
        {"the data folder of a group with another member", DataFolder, std::vector<uid_t>{other, user}, nullptr, false},
        {"a folder below of another user's group", Below, std::vector<uid_t>{other}, nullptr, false},
        {"a folder of a group without members", DataFolder, std::vector<uid_t>{}, nullptr, false},
        {"a folder of a group nobody knows", DataFolder, std::nullopt, nullptr, false},
        {"an access list that lets another user write", DataFolder, alone, "u:4242:rwx", false},
        {"an access list that lets another user write above", DataHome, alone, "u:4242:rwx", false},
        {"an access list that lets a group with another member write", Below, alone, "g:4244:rwx", false},
        {"an access list that lets a group of the user alone write", Below, alone, "g:4243:rwx", true},
        {"an access list that names the user", DataFolder, alone, "u:%1:rwx", true},
        {"an access list that lets another user read", DataFolder, alone, "u:4242:r-x", true},
        {"a copy of a group of the user alone", Copy, alone, nullptr, true},
        {"a copy of a group with another member", Copy, withOther, nullptr, false},
        {"a copy whose access list lets another user write", Copy, alone, "u:4242:rw-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempExeFolder exe;
        const QString original = exe.file(QStringLiteral("SPRACHE.INI"));
        ASSERT_TRUE(writeTestFile(original, "beside the program"));
        const QString copy = UserCopyOf(original);
        ASSERT_TRUE(writeTestFile(copy, "the user's copy"));
        const QString data = UserDataFolder().chopped(1);
        const QString folder = c.where == DataHome     ? exe.dataHome().chopped(1)
                               : c.where == DataFolder ? data
                               : c.where == Below      ? QFileInfo(copy).absolutePath()
                                                       : copy;
        if (c.acl) {
            const QString entries = QString::fromLatin1(c.acl).arg(user);
            const QString base = c.where == Copy ? QStringLiteral("u::rw-,g::rw-,o::r--,m::rw-,")
                                                 : QStringLiteral("u::rwx,g::rwx,o::r-x,m::rwx,");
            if (!setAcl(folder, base + entries))
                GTEST_SKIP() << "no access lists on this file system";
        } else {
            ASSERT_TRUE(setMode(folder, c.where == Copy ? 0664 : 0775));
        }
        const GroupMembers groups(
            {{groupOf(folder), c.members}, {usersGroup, alone}, {sharedGroup, withOther}});
        EXPECT_EQ(ReadPlace(original), c.usable ? copy : original);
        QString error;
        EXPECT_EQ(writeFileAtomically(copy, "written", &error), c.usable) << error.toStdString();
        EXPECT_EQ(readTestFile(copy), c.usable ? QByteArray("written") : QByteArray("the user's copy"));
        if (!c.usable) {
            EXPECT_TRUE(error.contains(QStringLiteral("%1 \"%2\": auch andere Benutzer dürfen darin schreiben")
                                           .arg(c.where == Copy ? QStringLiteral("Datei") : QStringLiteral("Ordner"),
                                                folder)))
                << error.toStdString();
        }
    }
}

// In a data home made with umask 002 in a group with another member,
// every folder on the way and the copy itself let others write: one box
// names them all, in the order of the way, so that one start tells the
// user everything to mend; nothing is written or read there.
TEST(FilePlaces, EveryPlaceOthersCanSteerIsNamedInOneBox)
{
    const GroupMembers groups(Members(std::vector<uid_t>{::geteuid(), 4242}));
    const RecordingMessages messages;
    const TempExeFolder exe;
    const QString original = exe.file(QStringLiteral("Settings/QXCONF.INI"));
    ASSERT_TRUE(writeTestFile(original, "beside the program"));
    const QString copy = UserCopyOf(original);
    ASSERT_TRUE(writeTestFile(copy, "planted"));
    ASSERT_TRUE(setMode(copy, 0666));
    QStringList places;
    for (QString folder = QFileInfo(copy).absolutePath(); folder.size() >= exe.dataHome().size() - 1;
         folder = QFileInfo(folder).absolutePath()) {
        ASSERT_TRUE(setMode(folder, 0775)) << folder.toStdString();
        places.prepend(QStringLiteral("Ordner \"%1\": auch andere Benutzer dürfen darin schreiben").arg(folder));
    }
    ASSERT_GE(places.size(), 5);
    places << QStringLiteral("Datei \"%1\": auch andere Benutzer dürfen darin schreiben").arg(copy);
    EXPECT_EQ(ReadPlace(original), original);
    QString error;
    EXPECT_FALSE(writeFileAtomically(copy, "written", &error));
    showError(error);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2.\n")
                                                   .arg(copy, places.join(QStringLiteral("; ")))))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(readTestFile(copy), QByteArray("planted"));
}

// A group number may stand under several names (groupadd -o): its members
// are those of every entry. A first entry that lists only the user does not
// make it the user's while another lets another user in.
TEST(FilePlaces, EveryEntryOfAGroupNumberCounts)
{
    const QByteArray user = ::getpwuid(::geteuid()) ? QByteArray(::getpwuid(::geteuid())->pw_name) : QByteArray();
    QByteArray other;
    for (const char* name : {"nobody", "daemon", "root"})
        if (const struct passwd* entry = ::getpwnam(name); entry && entry->pw_uid != ::geteuid()) {
            other = name;
            break;
        }
    if (user.isEmpty() || other.isEmpty())
        GTEST_SKIP() << "needs the user's name and another user";
    const struct {
        const char* name;
        const char* entries;  // $G the group's number, $U the user, $O another user
        bool usable;
    } cases[] = {
        {"one entry of the user alone", "solo:x:$G:$U\n", true},
        {"two entries of the user alone", "solo:x:$G:$U\nalias:x:$G:$U\n", true},
        {"a second entry with another user", "solo:x:$G:$U\nshared:x:$G:$U,$O\n", false},
        {"a second entry of another user alone", "solo:x:$G:$U\nshared:x:$G:$O\n", false},
        {"no entry of the number", "elsewhere:x:4249:$U\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempExeFolder exe;
        const QString original = exe.file(QStringLiteral("SPRACHE.INI"));
        ASSERT_TRUE(writeTestFile(original, "beside the program"));
        const QString copy = UserCopyOf(original);
        ASSERT_TRUE(writeTestFile(copy, "the user's copy"));
        const QString data = UserDataFolder().chopped(1);
        ASSERT_TRUE(setMode(data, 0775));
        const QString groupFile = exe.file(QStringLiteral("group"));
        ASSERT_TRUE(writeTestFile(groupFile, QByteArray(c.entries)
                                                 .replace("$G", QByteArray::number(groupOf(data)))
                                                 .replace("$U", user)
                                                 .replace("$O", other)));
        SetGroupFile(groupFile);
        EXPECT_EQ(ReadPlace(original), c.usable ? copy : original);
        SetGroupFile({});
    }
}

// The system's own lists: a group another user has as primary group lets
// that user write (only root can hand a folder to it).
TEST(FilePlaces, TheSystemsGroupsSayWhoIsInAGroup)
{
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    const TempExeFolder exe;
    const QString copy = UserCopyOf(exe.file(QStringLiteral("Settings/QXCONF.INI")));
    const QString data = UserDataFolder().chopped(1);
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(::chown(QFile::encodeName(data).constData(), 0, nobody->pw_gid) == 0);
    ASSERT_TRUE(setMode(data, 0775));
    QString error;
    EXPECT_FALSE(writeFileAtomically(copy, "written", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ordner \"%1\": auch andere Benutzer dürfen darin schreiben").arg(data)))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A place others can steer refuses every file alike, so it is said once
// in a session: with the first text naming it that is shown, not the first
// one made (a save whose error nobody shows says nothing). The box names
// the folder and why, and says what is not kept. A place refused for
// another cause has its own box.
TEST(FilePlaces, APlaceOthersCanSteerIsSaidOnceWhenShown)
{
    const RecordingMessages messages;
    const TempExeFolder exe;
    ASSERT_TRUE(setMode(exe.dataHome(), 0777));
    const QString settings = UserCopyOf(exe.file(QStringLiteral("Settings/QXCONF.INI")));
    const QString backup = UserCopyOf(exe.file(QStringLiteral("Backup.prj")));
    QString dropped, first, later;
    EXPECT_FALSE(writeFileAtomically(settings, "x", &dropped));
    EXPECT_FALSE(writeFileAtomically(backup, "x", &first));
    EXPECT_FALSE(writeFileAtomically(settings, "x", &later));
    showError(first);
    showError(later);
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
    const QString text = messages.texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Ordner \"%2\": "
                                               "auch andere Benutzer dürfen darin schreiben.\n")
                                    .arg(backup, exe.dataHome().chopped(1))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("legt das Programm nichts in Ihrem Datenordner \"%1\" ab")
                                  .arg(UserDataFolder().chopped(1))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Einstellungen, zuletzt geöffnete Projekte, Sicherung und Zustände")))
        << text.toStdString();

    const TempExeFolder another;
    ASSERT_TRUE(setMode(another.dataHome(), 0777));
    QString elsewhere;
    EXPECT_FALSE(writeFileAtomically(UserCopyOf(another.file(QStringLiteral("Backup.prj"))), "x", &elsewhere));
    showError(elsewhere);
    showError(first);
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.texts()[1].contains(QStringLiteral("Ordner \"%1\"").arg(another.dataHome().chopped(1))));
}
