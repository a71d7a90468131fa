#include "core/FilePlaces.h"

#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <grp.h>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

std::function<bool(const QString&)>& writeRefusal()
{
    static std::function<bool(const QString&)> refuses;
    return refuses;
}

// What stops a file from being written where it is named: an error number
// or a cause of its own, and the file, folder or link it concerns (nothing
// stops it when both are missing).
struct WriteBlock {
    enum Kind { File, Folder, Link };
    // OwnerOnlyReplaces: a file of another user (Owner) in a sticky folder
    // (InFolder) of someone else, where only its owner may replace it.
    enum Cause { None, OtherOwner, OthersWrite, OwnerOnlyReplaces };
    int Error = 0;
    QString Where;
    Kind What = File;
    Cause Why = None;
    // Who owns it, where that is named (uid_t(-1): not named).
    uid_t Owner = uid_t(-1);
    QString InFolder{};
    bool blocks() const { return Error != 0 || Why != None; }
};

// A user's name as the user list has it, else the number.
QString userName(uid_t user)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return error == 0 && found ? QString::fromLocal8Bit(found->pw_name) : QString::number(user);
}

QString blockText(const WriteBlock& block)
{
    QString where;
    switch (block.What) {
    case WriteBlock::File: where = Lang3("Datei \"%1\"", "file \"%1\"", "fichier \"%1\""); break;
    case WriteBlock::Folder: where = Lang3("Ordner \"%1\"", "folder \"%1\"", "dossier \"%1\""); break;
    case WriteBlock::Link: where = Lang3("Verknüpfung \"%1\"", "link \"%1\"", "lien \"%1\""); break;
    }
    QString why;
    switch (block.Why) {
    case WriteBlock::None: why = SystemErrorText(block.Error); break;
    case WriteBlock::OtherOwner:
        why = block.Owner == uid_t(-1)
                  ? Lang3("gehört einem anderen Benutzer", "belongs to another user", "appartient à un autre utilisateur")
                  : Lang3("gehört dem Benutzer \"%1\"; durch die Verknüpfung eines anderen Benutzers wird nicht "
                          "geschrieben",
                          "belongs to the user \"%1\"; nothing is written through another user's link",
                          "appartient à l´utilisateur \"%1\" ; rien n´est écrit à travers le lien d´un autre "
                          "utilisateur")
                        .arg(userName(block.Owner));
        break;
    case WriteBlock::OwnerOnlyReplaces:
        why = Lang3("gehört dem Benutzer \"%1\", und im Ordner \"%2\" darf nur der Eigentümer einer Datei sie "
                    "ersetzen",
                    "belongs to the user \"%1\", and in the folder \"%2\" only a file's owner may replace it",
                    "appartient à l´utilisateur \"%1\", et dans le dossier \"%2\" seul le propriétaire d´un "
                    "fichier peut le remplacer")
                  .arg(userName(block.Owner), QDir::toNativeSeparators(block.InFolder));
        break;
    case WriteBlock::OthersWrite:
        why = Lang3("auch andere Benutzer dürfen darin schreiben", "other users may write into it",
                    "d´autres utilisateurs peuvent y écrire");
        break;
    }
    return where.arg(QDir::toNativeSeparators(block.Where)) + QStringLiteral(": ") + why;
}

// Every place that stops a write, in the order of the way.
using WriteBlocks = std::vector<WriteBlock>;

QString blocksText(const WriteBlocks& blocks)
{
    QStringList texts;
    for (const WriteBlock& block : blocks)
        texts << blockText(block);
    return texts.join(QStringLiteral("; "));
}

int accessError(const QString& path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

// Where a link leads; empty with the error number in `error` when it
// cannot be read.
QString linkTarget(const QByteArray& link, int* error)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (size <= 0 || size >= target.size()) {
        *error = size < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    target.truncate(size);
    return QFile::decodeName(target);
}

WriteBlock writeBlock(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists()) {
        if (file.isDir())
            return {EISDIR, file.absoluteFilePath()};
        if (const int error = accessError(file.absoluteFilePath(), W_OK))
            return {error, file.absoluteFilePath()};
    }
    // The file is written through a temporary file beside it; missing
    // folders are made in the nearest one that exists.
    QString folder = file.absolutePath();
    while (!QFileInfo::exists(folder)) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    if (!QFileInfo(folder).isDir())
        return {ENOTDIR, folder, WriteBlock::Folder};
    if (const int error = accessError(folder, W_OK | X_OK))
        return {error, folder, WriteBlock::Folder};
    // The file is replaced by the temporary file: in a sticky folder (as
    // /tmp, or a shared folder) that is refused for another user's file,
    // even one the user may write into.
    struct stat fileStat {};
    struct stat folderStat {};
    const uid_t user = ::geteuid();
    if (user != 0 && ::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &fileStat) == 0 &&
        ::stat(QFile::encodeName(folder).constData(), &folderStat) == 0 && (folderStat.st_mode & S_ISVTX) != 0 &&
        fileStat.st_uid != user && folderStat.st_uid != user)
        return {EPERM, file.absoluteFilePath(), WriteBlock::File, WriteBlock::OwnerOnlyReplaces, fileStat.st_uid, folder};
    return {};
}

// The first link on the way to `path` (its folders' names and its own,
// and the links they lead through) that belongs to a user other than the
// user or root: where it leads is that user's to say.
WriteBlock foreignLinkOnWay(const QString& path, int depth = 0)
{
    if (depth > 40)
        return {};  // the system refuses so many links itself
    // As the system walks it: ".." after a link is the parent of where it leads.
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0)
            return {};  // nothing lies further on the way yet
        if (!S_ISLNK(st.st_mode))
            continue;
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return {0, at, WriteBlock::Link, WriteBlock::OtherOwner, st.st_uid};
        int error = 0;
        const QString target = linkTarget(native, &error);
        if (target.isEmpty())
            return {};
        // A relative target starts in the folder the link lies in.
        const QString leadsTo =
            target.startsWith(QLatin1Char('/')) ? target : at.left(at.lastIndexOf(QLatin1Char('/')) + 1) + target;
        if (const WriteBlock block = foreignLinkOnWay(leadsTo, depth + 1); block.blocks())
            return block;
    }
    return {};
}

// ---------------------------------------------------------------- the user's copies

// What a step on the way to a user's copy must be: a folder above the data
// folder, where a sticky folder will do (nobody may move or replace
// another's entries there); the data folder or a folder below it, which
// nobody else may write into; the copy itself.
enum class Rule { Above, Inside, File };

struct Step {
    QString Name;
    Rule What;
};

bool ownedByUser(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

GroupMembersLookup& groupMembersLookup()
{
    static GroupMembersLookup lookup;
    return lookup;
}

// A buffer for the reentrant user and group database calls.
std::vector<char> databaseBuffer(int sizeName)
{
    const long size = ::sysconf(sizeName);
    return std::vector<char>(size_t(size > 0 ? size : 16384));
}

// The user called `name`; a name without a user is nobody's (never the
// user's).
uid_t userNamed(const char* name)
{
    std::vector<char> buffer = databaseBuffer(_SC_GETPW_R_SIZE_MAX);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error;
    while ((error = ::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return error == 0 && found ? found->pw_uid : uid_t(-1);
}

QString& groupFileForTests()
{
    static QString file;
    return file;
}

// Who the entries of a group number list, by every entry of that number: a
// number may stand under several names (groupadd -o), and each one's
// members are in the group. None when no entry has the number or the list
// cannot be read to its end. `cursor` is held.
std::optional<std::vector<uid_t>> listedGroupMembers(gid_t group)
{
    std::vector<char> buffer = databaseBuffer(_SC_GETGR_R_SIZE_MAX);
    struct group entry {};
    struct group* next = nullptr;
    std::vector<uid_t> members;
    bool known = false;
    FILE* file = nullptr;
    int error;
    if (!groupFileForTests().isEmpty()) {
        file = ::fopen(QFile::encodeName(groupFileForTests()).constData(), "re");
        if (!file)
            return std::nullopt;
    } else {
        // The entry the number is looked up by is known even where the
        // group list cannot be walked (a directory service that lists none).
        while ((error = ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &next)) == ERANGE)
            buffer.resize(buffer.size() * 2);
        if (error != 0 || !next)
            return std::nullopt;
        known = true;
        for (char** name = entry.gr_mem; name && *name; ++name)
            members.push_back(userNamed(*name));
        ::setgrent();
    }
    for (;;) {
        error = file ? ::fgetgrent_r(file, &entry, buffer.data(), buffer.size(), &next)
                     : ::getgrent_r(&entry, buffer.data(), buffer.size(), &next);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);  // the same entry again
            continue;
        }
        if (error != 0 || !next)
            break;
        if (entry.gr_gid != group)
            continue;
        known = true;
        for (char** name = entry.gr_mem; name && *name; ++name)
            members.push_back(userNamed(*name));
    }
    if (file)
        ::fclose(file);
    else
        ::endgrent();
    if ((error != 0 && error != ENOENT) || !known)
        return std::nullopt;
    return members;
}

// Who is in a group by the system's group and user lists: the users its
// entries list and those whose primary group it is. None when the group or
// the user list cannot be read.
std::optional<std::vector<uid_t>> systemGroupMembers(gid_t group)
{
    // The group and user lists are walked through one cursor each for the
    // whole process.
    static std::mutex cursor;
    const std::lock_guard<std::mutex> hold(cursor);
    std::optional<std::vector<uid_t>> listed = listedGroupMembers(group);
    if (!listed)
        return std::nullopt;
    std::vector<uid_t> members = std::move(*listed);
    int error;
    std::vector<char> userBuffer = databaseBuffer(_SC_GETPW_R_SIZE_MAX);
    struct passwd user {};
    struct passwd* next = nullptr;
    ::setpwent();
    for (;;) {
        error = ::getpwent_r(&user, userBuffer.data(), userBuffer.size(), &next);
        if (error == ERANGE) {
            userBuffer.resize(userBuffer.size() * 2);  // the same entry again
            continue;
        }
        if (error != 0 || !next)
            break;
        if (user.pw_gid == group)
            members.push_back(user.pw_uid);
    }
    ::endpwent();
    if (error != 0 && error != ENOENT)
        return std::nullopt;  // a member may be missing
    return members;
}

// Whether a group has nobody in it but the user (as the group Debian makes
// for each user), so that what it may write only the user may write. A
// group without members is not the user's: programs run with it (setgid).
bool groupOfTheUser(gid_t group)
{
    const GroupMembersLookup& lookup = groupMembersLookup();
    const std::optional<std::vector<uid_t>> members = lookup ? lookup(group) : systemGroupMembers(group);
    const uid_t user = ::geteuid();
    return members && !members->empty()
           && std::all_of(members->begin(), members->end(), [user](uid_t member) { return member == user; });
}

// Whether a folder or file whose group bits allow writing lets others
// write into it. Its access list says who may: the owning group and, in
// extended entries, the users and groups it names, as far as the mask lets
// them (with extended entries the group bits are the mask). Only the user and
// groups of the user alone may write, or others may; so may they when the
// list cannot be read.
bool groupWritersAreOthers(const QString& folder, gid_t owningGroup)
{
    const std::unique_ptr<std::remove_pointer_t<acl_t>, int (*)(void*)> acl(
        ::acl_get_file(QFile::encodeName(folder).constData(), ACL_TYPE_ACCESS), &::acl_free);
    if (!acl)
        return true;
    struct Writer {
        acl_tag_t Tag;
        id_t Id;  // of a named user or group
    };
    std::vector<Writer> writers;
    bool maskWrites = true;  // a list without extended entries has no mask
    acl_entry_t entry = nullptr;
    int found;
    for (int which = ACL_FIRST_ENTRY; (found = ::acl_get_entry(acl.get(), which, &entry)) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            return true;
        const bool writes = ::acl_get_perm(permissions, ACL_WRITE) == 1;
        if (tag == ACL_MASK) {
            maskWrites = writes;
        } else if (writes && (tag == ACL_GROUP_OBJ || tag == ACL_USER || tag == ACL_GROUP)) {
            // The owner is the user or root; the others answer to the other bits.
            Writer writer{tag, id_t(-1)};
            if (tag != ACL_GROUP_OBJ) {
                void* id = ::acl_get_qualifier(entry);
                if (!id)
                    return true;
                writer.Id = *static_cast<id_t*>(id);
                ::acl_free(id);
            }
            writers.push_back(writer);
        }
    }
    if (found < 0)
        return true;
    if (!maskWrites)
        return false;
    return std::any_of(writers.begin(), writers.end(), [owningGroup](const Writer& writer) {
        switch (writer.Tag) {
        case ACL_USER: return uid_t(writer.Id) != ::geteuid();
        case ACL_GROUP: return !groupOfTheUser(gid_t(writer.Id));
        default: return !groupOfTheUser(owningGroup);
        }
    });
}

// Whether others may write into a folder or file reached with `st`.
bool othersWrite(const QString& path, const struct stat& st)
{
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && groupWritersAreOthers(path, st.st_gid));
}

// Whether a folder reached with `st` passes its rule.
WriteBlock folderBlock(const QString& folder, const struct stat& st, Rule rule)
{
    if (!S_ISDIR(st.st_mode))
        return {ENOTDIR, folder, WriteBlock::Folder};
    if (!ownedByUser(st.st_uid))
        return {0, folder, WriteBlock::Folder, WriteBlock::OtherOwner};
    if (othersWrite(folder, st) && (rule == Rule::Inside || (st.st_mode & S_ISVTX) == 0))
        return {0, folder, WriteBlock::Folder, WriteBlock::OthersWrite};
    return {};
}

// Whether the copy itself, a file reached with `st`, passes: the user's or
// root's, and nobody else may write it (a copy another user can edit
// steers the program as a folder of theirs would).
WriteBlock fileBlock(const QString& file, const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return {EISDIR, file, WriteBlock::File};
    if (!ownedByUser(st.st_uid))
        return {0, file, WriteBlock::File, WriteBlock::OtherOwner};
    if (othersWrite(file, st))
        return {0, file, WriteBlock::File, WriteBlock::OthersWrite};
    return {};
}


// Walks from the root to a user's copy (absolute and clean) below the data
// folder `data` (no trailing '/'), following links, checking each step by
// its rule and, with `make`, making missing folders for the user alone.
// `real` gets the file the walk arrives at, without links on its way.
// Returns every folder, link and file on the way that others could steer,
// so that all of them are named at once; the walk goes on past such a
// folder (making nothing below it), not past a link of another user (where
// it leads is theirs to say), and ends at the first error, which is named
// only when nothing before it was.
WriteBlocks walkToCopy(const QString& data, const QString& copy, QString* real, bool make = true)
{
    std::deque<Step> steps;
    const QStringList above = data.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < above.size(); ++i)
        steps.push_back({above[i], i + 1 < above.size() ? Rule::Above : Rule::Inside});
    const QStringList below = copy.mid(data.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < below.size(); ++i)
        steps.push_back({below[i], i + 1 < below.size() ? Rule::Inside : Rule::File});
    WriteBlocks blocks;
    // An error past a place others could steer (a folder of another user
    // that cannot be entered) adds nothing to what is to be mended.
    const auto stop = [&blocks](const WriteBlock& block) {
        if (blocks.empty() || block.Error == 0)
            blocks.push_back(block);
        return blocks;
    };
    // Notes a place others could steer; nothing is made below it.
    const auto note = [&blocks, &make](const WriteBlock& block) {
        blocks.push_back(block);
        make = false;
    };
    QString at;  // the folder reached, without links; empty for the root
    int links = 0;
    while (!steps.empty()) {
        const Step step = steps.front();
        steps.pop_front();
        struct stat st {};
        if (step.Name == QLatin1String(".") || step.Name == QLatin1String("..")) {
            // Only in a link's target; the folder it comes to answers to the step's rule.
            if (step.Name == QLatin1String(".."))
                at.truncate(std::max(qsizetype(0), at.lastIndexOf(QLatin1Char('/'))));
            const QString folder = at.isEmpty() ? QStringLiteral("/") : at;
            if (step.What == Rule::File)
                return stop({EISDIR, folder, WriteBlock::File});
            if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
                return stop({errno, folder, WriteBlock::Folder});
            if (const WriteBlock block = folderBlock(folder, st, step.What); block.Error != 0)
                return stop(block);
            else if (block.blocks())
                note(block);
            continue;
        }
        const QString next = at + QLatin1Char('/') + step.Name;
        const QByteArray native = QFile::encodeName(next);
        if (::lstat(native.constData(), &st) != 0) {
            if (errno != ENOENT)
                return stop({errno, next, step.What == Rule::File ? WriteBlock::File : WriteBlock::Folder});
            if (step.What == Rule::File) {
                *real = next;
                return blocks;
            }
            if (!blocks.empty())
                return blocks;  // nothing more to check below a refused place
            if (!make)
                return stop({ENOENT, next, WriteBlock::Folder});
            // Made for the user alone; what another user made there in the
            // meantime fails the checks below.
            if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
                return stop({errno, at.isEmpty() ? QStringLiteral("/") : at, WriteBlock::Folder});
            if (::lstat(native.constData(), &st) != 0)
                return stop({errno, next, WriteBlock::Folder});
        }
        if (S_ISLNK(st.st_mode)) {
            // The folder it lies in is checked: only the user or root can
            // have made it; where it leads is walked the same way.
            if (!ownedByUser(st.st_uid))
                return stop({0, next, WriteBlock::Link, WriteBlock::OtherOwner});
            int error = ELOOP;
            const QString target = ++links > 40 ? QString() : linkTarget(native, &error);
            if (target.isEmpty())
                return stop({error, next, WriteBlock::Link});
            if (target.startsWith(QLatin1Char('/')))
                at.clear();
            QStringList parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                parts << QStringLiteral(".");
            for (qsizetype i = parts.size() - 1; i >= 0; --i)
                steps.push_front({parts[i], i + 1 < parts.size() ? Rule::Above : step.What});
            continue;
        }
        if (step.What == Rule::File) {
            if (const WriteBlock block = fileBlock(next, st); block.blocks())
                return stop(block);
            *real = next;
            return blocks;
        }
        if (const WriteBlock block = folderBlock(next, st, step.What); block.Error != 0)
            return stop(block);
        else if (block.blocks())
            note(block);
        at = next;
    }
    return stop({EISDIR, copy, WriteBlock::File});  // the copy named a folder
}

} // namespace

QString UserDataFolder()
{
    // A relative or empty XDG_DATA_HOME counts as unset; without an
    // absolute home folder there is no data folder ("//.local/share").
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!base.startsWith(QLatin1Char('/'))) {
        const QString home = qEnvironmentVariable("HOME");
        if (!home.startsWith(QLatin1Char('/')))
            return {};
        base = home + QStringLiteral("/.local/share");
    }
    // The program's own folder below it, as the desktop names it.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return withSlash(QDir::cleanPath(base + QLatin1Char('/') + own.mid(generic.size())));
}

QString UserCopyOf(const QString& path)
{
    const QString folder = UserDataFolder();
    if (folder.isEmpty())
        return {};
    return folder + QFileInfo(path).absoluteFilePath().mid(1);
}

QString ReadPlace(const QString& path)
{
    const QString copy = UserCopyOf(path);
    if (copy.isEmpty() || !QFileInfo::exists(copy))
        return path;
    // A copy in a place others can steer is not the user's: it is not read
    // (settings name programs the program starts), and writing it is refused.
    QString real;
    return walkToCopy(UserDataFolder().chopped(1), QDir::cleanPath(copy), &real, false).empty() ? copy : path;
}

QString WritePlace(const QString& path)
{
    const QString copy = UserCopyOf(path);
    if (copy.isEmpty())
        return path;
    return QFileInfo::exists(copy) || !CanWriteFile(path) ? copy : path;
}

bool CanWriteFile(const QString& path)
{
    if (writeRefusal() && writeRefusal()(path))
        return false;
    return writeBlock(path).Error == 0;
}

QString WritableFolder(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A name that lies in the folder and is no file there.
    const QString inside = absolute + QStringLiteral("/?");
    if (CanWriteFile(inside))
        return absolute;
    const QString copy = UserCopyOf(inside);
    if (!copy.isEmpty() && !SafeWritePlace(copy).isEmpty() && QDir().mkpath(QFileInfo(copy).absolutePath()))
        return QFileInfo(copy).absolutePath();
    return QDir::homePath();
}

int WriteErrorOf(const QString& path)
{
    return writeBlock(path).Error;
}

QString SafeWritePlace(const QString& path, QString* why, bool* othersCanSteer)
{
    const QString data = UserDataFolder();
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (data.isEmpty() || !file.startsWith(data))
        return path;
    QString real;
    const WriteBlocks blocks = walkToCopy(data.chopped(1), file, &real);
    if (blocks.empty())
        return real;
    if (why)
        *why = blocksText(blocks);
    if (othersCanSteer)
        *othersCanSteer = blocks.front().Why != WriteBlock::None;
    return {};
}

QString ForeignLinkText(const QString& path)
{
    const WriteBlock block = foreignLinkOnWay(path);
    return block.blocks() ? blockText(block) : QString();
}

QString OtherUserBlockText(const QString& path)
{
    if (const QString link = ForeignLinkText(path); !link.isEmpty())
        return link;
    const WriteBlock block = writeBlock(path);
    return block.Why == WriteBlock::OwnerOnlyReplaces ? blockText(block) : QString();
}

QString WriteBlockText(const QString& path)
{
    if (const QString link = ForeignLinkText(path); !link.isEmpty())
        return link;
    WriteBlock block = writeBlock(path);
    if (!block.blocks() && writeRefusal() && writeRefusal()(path)) {
        // A test's refusal stands for a folder without write permission.
        QString folder = QFileInfo(path).absolutePath();
        while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
            folder = QFileInfo(folder).absolutePath();
        block = {EACCES, folder, WriteBlock::Folder};
    }
    return block.blocks() ? blockText(block) : QString();
}

void SetWriteRefusal(std::function<bool(const QString& path)> refuses)
{
    writeRefusal() = std::move(refuses);
}

void SetGroupMembersLookup(GroupMembersLookup lookup)
{
    groupMembersLookup() = std::move(lookup);
}

void SetGroupFile(const QString& file)
{
    groupFileForTests() = file;
}
