// The desktop implementations of the component services, and installing a
// double in their place.

#include "core/ComponentServices.h"
#include "core/Globals.h"
#include "tests/support/OtherUser.h"
#include "core/SystemErrors.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

TEST(ComponentServices, FilesAreReplacedWholeOrAppendedAndAMissingFolderFails)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.txt"));
    FileSystemService& fs = FileSystem();

    EXPECT_TRUE(fs.AppendToFile(file, "ab"));  // created
    EXPECT_TRUE(fs.AppendToFile(file, "cd"));
    EXPECT_EQ(readTestFile(file), QByteArray("abcd"));
    EXPECT_TRUE(fs.WriteFile(file, "new"));
    EXPECT_EQ(readTestFile(file), QByteArray("new"));
    // Empty content must leave an empty file, not remove it or keep the old text.
    EXPECT_TRUE(fs.WriteFile(file, {}));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QFileInfo(file).size(), 0);

    const QString nowhere = dir.filePath(QStringLiteral("missing/out.txt"));
    EXPECT_FALSE(fs.WriteFile(nowhere, "x"));
    EXPECT_FALSE(fs.AppendToFile(nowhere, "x"));
    // The failed calls must not have created the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    // A folder in the file's place keeps what it holds.
    EXPECT_FALSE(fs.WriteFile(dir.path(), "x"));
    EXPECT_TRUE(QFileInfo(file).isFile());
}

// A file replaced whole keeps its mode, whatever the umask.
TEST(ComponentServices, AReplacedFileKeepsItsMode)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.txt"));
    ASSERT_TRUE(writeTestFile(file, "old"));
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a mode that
    // was not carried over would show.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(FileSystem().WriteFile(file, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readTestFile(file), QByteArray("new"));
}

// Where a link another user made leads is that user's to say: nothing is
// written or appended through it, wherever it stands on the way (the file's
// own name, a folder's, a link a link of the user's leads to), and the
// refusal names the link and its owner. The user's own links are followed.
TEST(ComponentServices, NothingIsWrittenThroughAnotherUsersLink)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << "a link of another user needs root to be made";
    Language = 0;
    QTemporaryDir dir;
    const QString privateFile = dir.filePath(QStringLiteral("private/notes.txt"));
    const QString group = dir.filePath(QStringLiteral("group"));
    ASSERT_TRUE(QDir().mkpath(group));
    const QString others = QString::fromLocal8Bit(::getpwuid(OtherUser::kNobody)->pw_name);
    // Makes a link and gives it an owner. lchown changes the link itself, where chown would follow
    // it and change the target's owner.
    const auto link = [](const QString& target, const QString& at, uid_t owner) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0 &&
               ::lchown(QFile::encodeName(at).constData(), owner, owner) == 0;
    };
    // Each plant runs only when its case is reached, because the group folder is emptied between
    // cases.
    const struct {
        const char* name;
        std::function<bool()> plant;
        QString written;  // the name written to
        QString link;     // the link named; none: written through
    } cases[] = {
        {"another user's link in the file's place",
         [&] { return link(privateFile, group + QStringLiteral("/Counter.prj"), OtherUser::kNobody); },
         group + QStringLiteral("/Counter.prj"), group + QStringLiteral("/Counter.prj")},
        {"another user's link in a folder's place",
         [&] { return link(dir.filePath(QStringLiteral("private")), group + QStringLiteral("/sub"), OtherUser::kNobody); },
         group + QStringLiteral("/sub/notes.txt"), group + QStringLiteral("/sub")},
        {"the user's link to another user's link",
         [&] {
             // Here mine leads to theirs and that to the private file. The refusal has to name
             // theirs, the link of the other user, and not the name that was written to.
             return link(privateFile, group + QStringLiteral("/theirs"), OtherUser::kNobody) &&
                    link(group + QStringLiteral("/theirs"), group + QStringLiteral("/mine"), 0);
         },
         group + QStringLiteral("/mine"), group + QStringLiteral("/theirs")},
        {"the user's own link", [&] { return link(privateFile, group + QStringLiteral("/own"), 0); },
         group + QStringLiteral("/own"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the content afresh for each case and also creates the private folder, which nothing
        // else in this test does.
        ASSERT_TRUE(writeTestFile(privateFile, "private"));
        ASSERT_TRUE(c.plant());
        QString reason;
        // An empty link field means the write is expected to succeed; the same condition picks the
        // expected content in the checks that follow.
        EXPECT_EQ(FileSystem().WriteFile(c.written, "project", &reason), c.link.isEmpty());
        EXPECT_EQ(readTestFile(privateFile), c.link.isEmpty() ? QByteArray("project") : QByteArray("private"));
        EXPECT_EQ(FileSystem().AppendToFile(c.written, "+", &reason), c.link.isEmpty());
        EXPECT_EQ(readTestFile(privateFile), c.link.isEmpty() ? QByteArray("project+") : QByteArray("private"));
        if (!c.link.isEmpty()) {
            EXPECT_TRUE(reason.contains(QStringLiteral("\"%1\"").arg(c.link))) << reason.toStdString();
            EXPECT_TRUE(reason.contains(QStringLiteral("\"%1\"").arg(others))) << reason.toStdString();
        }
        // No planted link may be left for the next case, so the folder is removed and made anew.
        QDir(group).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(group));
    }
}

TEST(ComponentServices, AnAppendOntoAFullDiskWritesNothingAndTheNextOneFollowsTheLastWholeOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(FileSystem().AppendToFile(file, "one\r\n"));
    struct Case {
        const char* name;
        qint64 room;  // what the disk still takes
    };
    const Case cases[] = {{"full", 0}, {"room for part of it", 4}, {"room for all but its last byte", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The disk is full only while this object lives. The inner block ends it, so the
            // append after the block finds room again.
            FullDisk disk(c.room);
            QString reason;
            EXPECT_FALSE(FileSystem().AppendToFile(file, "-0004,86\r\n", &reason));
            // Bytes that still fitted must not stay behind, or the next record would be joined to
            // a torn one.
            EXPECT_EQ(readTestFile(file), QByteArray("one\r\n"));
            // The reason has to carry the system's own text for a full disk, even when part of the
            // record was written before the error.
            EXPECT_TRUE(reason.contains(SystemErrorText(ENOSPC))) << reason.toStdString();
        }
        // Space again: the next record follows the last whole one.
        EXPECT_TRUE(FileSystem().AppendToFile(file, "two\r\n"));
        EXPECT_EQ(readTestFile(file), QByteArray("one\r\ntwo\r\n"));
        // Back to one record, since every case expects the same starting content.
        ASSERT_TRUE(FileSystem().WriteFile(file, "one\r\n"));
    }
}

TEST(ComponentServices, AProgramGetsItsArgumentsAsTheyStand)
{
    QTemporaryDir dir;
    // Blanks, quotes and a shell variable reach the program untouched.
    const QString name = QStringLiteral("a b \"c\" $HOME;x");
    // touch creates a file named exactly as its argument, in the working folder given last, which
    // makes the argument visible. A shell would have split it at the blanks and the semicolon and
    // replaced $HOME.
    ASSERT_TRUE(Processes().StartDetached(QStringLiteral("touch"), {name}, dir.path()));
    const QString created = dir.filePath(name);
    // The detached program may finish after the call returns, so the file is polled for, up to ten
    // seconds.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(created) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(created));

    EXPECT_FALSE(Processes().StartDetached(dir.filePath(QStringLiteral("no such program")), {}));
    EXPECT_FALSE(Processes().StartDetached(QString(), {}));
    EXPECT_FALSE(Processes().OpenWithDesktop(QString()));
}

TEST(ComponentServices, AConnectionSendsAndReadsLines)
{
    QTcpServer server;
    // Without a port number the system picks a free one, which serverPort() then tells.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    auto connection = Network().Connect(QStringLiteral("127.0.0.1"), server.serverPort(), 5000);
    ASSERT_TRUE(connection);
    // Connect could return before this wait, in the same thread, because the system completes
    // connections to a listening port before they are accepted.
    ASSERT_TRUE(server.waitForNewConnection(5000));
    // The socket belongs to the server, so it is not deleted here.
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(peer);

    // One and a half lines in a single write: ReadLine must hand out the first with its line end
    // and hold back "250 o" for later.
    peer->write("220 ready\r\n250 o");
    ASSERT_TRUE(peer->waitForBytesWritten(5000));
    EXPECT_EQ(connection->ReadLine(5000), QByteArray("220 ready\r\n"));
    EXPECT_TRUE(connection->Write("HELO me\r\n", 5000));
    ASSERT_TRUE(peer->waitForReadyRead(5000));
    EXPECT_EQ(peer->readAll(), QByteArray("HELO me\r\n"));
    // The server closes after half a line: what came is handed out.
    peer->close();
    EXPECT_EQ(connection->ReadLine(5000), QByteArray("250 o"));
    // With the connection closed and the rest handed out, an empty array means that nothing more
    // came.
    EXPECT_EQ(connection->ReadLine(100), QByteArray());

    // A port nobody listens on gives no connection.
    const quint16 closed = server.serverPort();
    server.close();
    EXPECT_FALSE(Network().Connect(QStringLiteral("127.0.0.1"), closed, 5000));
}

TEST(ComponentServices, ADoubleStandsInForItsLifetime)
{
    FileSystemService* desktop = &FileSystem();
    {
        // The double installs itself when constructed and gives the place back at the end of the
        // block, as the address checks show.
        MemoryFileSystem memory;
        memory.Failing << QStringLiteral("locked");
        EXPECT_EQ(&FileSystem(), &memory);
        EXPECT_TRUE(FileSystem().AppendToFile(QStringLiteral("log"), "1"));
        EXPECT_TRUE(FileSystem().AppendToFile(QStringLiteral("log"), "2"));
        // A name listed in Failing is refused, and the refused write leaves no entry in Files.
        EXPECT_FALSE(FileSystem().WriteFile(QStringLiteral("locked"), "x"));
        EXPECT_EQ(memory.Files.value(QStringLiteral("log")), QByteArray("12"));
        EXPECT_FALSE(memory.Files.contains(QStringLiteral("locked")));
    }
    EXPECT_EQ(&FileSystem(), desktop);

    RecordingSound sound;
    Sound().PlayFile(QStringLiteral("ding.wav"));
    EXPECT_EQ(sound.Played, QStringList{QStringLiteral("ding.wav")});

    ScriptedNetwork network;
    // Serve hands out the scripted server by reference. Asking again with the same host and port,
    // as below, reaches the same one with what it has received.
    network.Serve(QStringLiteral("mail"), 25).Replies = {"220 ready\r\n"};
    EXPECT_FALSE(Network().Connect(QStringLiteral("other"), 25, 0));
    auto c = Network().Connect(QStringLiteral("MAIL"), 25, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ReadLine(0), QByteArray("220 ready\r\n"));
    EXPECT_TRUE(c->Write("QUIT\r\n", 0));
    EXPECT_EQ(network.Serve(QStringLiteral("mail"), 25).Received, QByteArray("QUIT\r\n"));
    // Refused attempts are recorded too. The host was asked for as MAIL but is found and listed as
    // mail.
    EXPECT_EQ(network.Attempts, (QStringList{QStringLiteral("other:25"), QStringLiteral("mail:25")}));
}

} // namespace
