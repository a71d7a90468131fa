#pragma once
// Where the files go that the program writes on its own: its settings
// beside it (Settings/QXCONF.INI, SPEED.INI, HardwareLinks.ini,
// Colors.dat), the backup of each run, the state file of an unnamed
// project beside it and the state file of a project beside the project.
//
// Such a file stays where it is named as long as it can be written there.
// Where its folder cannot be written (a program installed by root and run
// by a user, a project on a read-only medium) it goes to the user's own
// copy: the file's absolute path below the user's data folder
// (QStandardPaths' application data location, ~/.local/share/<program>/
// or $XDG_DATA_HOME/<program>/), so that several installations and
// compiled programs keep their files apart. Once the user has a copy it is
// read and written in place of the file it stands for; a file written
// beside the program before is read as long as there is no copy of it.
//
// Nobody else may steer what is written there: a copy is written only when
// every folder on its way belongs to the user (or root) and no other user
// can change what lies in it (see SafeWritePlace).

#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

// The user's data folder with a trailing '/': the program's folder below
// $XDG_DATA_HOME, or below ~/.local/share where that is empty or no
// absolute path (a relative one would move with the working folder). Empty
// when there is none: no absolute XDG_DATA_HOME and no absolute HOME.
QString UserDataFolder();

// The user's copy of a file (empty when there is no user data folder).
QString UserCopyOf(const QString& path);

// Where a file is read: the user's copy when it exists in a place nobody
// else can steer (as SafeWritePlace checks it), else the file.
QString ReadPlace(const QString& path);

// Where a file is written: the user's copy when it exists or when the file
// cannot be written where it is named, else the file.
QString WritePlace(const QString& path);

// Whether a file can be written where it is named: the file, when it
// exists, is writable, and the nearest folder on its way that exists (the
// others are made) is a folder the user may write into.
bool CanWriteFile(const QString& path);

// Where a file dialog for a file the user saves starts when it would start
// in `folder`: the folder while the user can write into it, else the user's
// copy of it (made when missing), where the program's own files go then,
// else the user's home folder.
QString WritableFolder(const QString& folder);
// The error number that stops a file from being written where it is named
// (as CanWriteFile checks it, without a test's refusal); 0 when none does.
int WriteErrorOf(const QString& path);

// Where a file is written so that no other user can redirect the write.
// A file outside the user's data folder: as named. A user's copy: only when
// every folder from the data folder's parents down to the copy's folder
// belongs to the user or root, the data folder and the folders below it
// cannot be written by others, the folders above it neither unless they are
// sticky (as /tmp, where nobody may move another's entries), and every link
// on the way (the copy's own name included) was made by the user or root;
// the place a link leads to is checked the same way; the copy itself, when
// it exists, belongs to the user or root and nobody else may write it.
// Others may write into a folder or file when its other bits allow it, or
// when its access list lets a user other than the user write, or a group
// that is not the user's alone (see GroupMembersLookup): a folder made with
// umask 002 in a group of the user's own passes. Missing folders are made
// for the user alone (0700). Returns the file to write, where such links
// lead; else empty, with every folder, link and file on the way that
// others could steer, and the one that stops it otherwise, each with why,
// in `why` (as WriteBlockText words each, joined by "; "), and in
// `othersCanSteer` whether it stops the write because other users could
// steer it (rather than, say, a missing right).
QString SafeWritePlace(const QString& path, QString* why = nullptr, bool* othersCanSteer = nullptr);

// Why a file cannot be written where it is named, in the interface
// language, naming the file, folder or link that stops it ("Ordner
// \"/opt/q\": Zugriff verweigert (Fehler 13)"); empty when nothing stops it
// there. A file of another user in a sticky folder of someone else, which
// only its owner may replace there, stops it too, with both named.
QString WriteBlockText(const QString& path);

// Nothing is written through a link another user made (the system's
// protected_symlinks rule covers sticky folders only): the text naming the
// first link on the way to `path` (a folder's name or the file's own, and
// where such links lead) that belongs to neither the user nor root, with
// its owner; empty when there is none.
QString ForeignLinkText(const QString& path);

// Why another user stops the file at `path` from being written: a link of
// theirs on the way (ForeignLinkText), or their file in a sticky folder,
// which only they may replace there (as WriteBlockText words it); empty
// when no other user does.
QString OtherUserBlockText(const QString& path);

// For tests that run as root, where a folder without write permission can
// still be written: while `refuses` is set, a file it answers true for
// cannot be written where it is named (CanWriteFile is false).
void SetWriteRefusal(std::function<bool(const QString& path)> refuses);

// Who is in a group: the users its entries list (every entry of its
// number, which several names may share) and those whose primary group it
// is; none when that cannot be told. A group whose members are the
// user alone (the group Debian makes for each user) counts as the user's
// own where SafeWritePlace asks who may write into a folder.
using GroupMembersLookup = std::function<std::optional<std::vector<uid_t>>(gid_t group)>;
// For tests: while `lookup` is set, it answers in place of the system's
// group and user lists.
void SetGroupMembersLookup(GroupMembersLookup lookup);
// For tests: while `file` is set, the group list is read from it (in the
// format of /etc/group) in place of the system's.
void SetGroupFile(const QString& file);
