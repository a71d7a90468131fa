#include "core/IniFile.h"

#include "core/Cp1252.h"

#include "tests/support/DesktopScope.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include <QSaveFile>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Exit status of the child below that could not leave root's rights.
constexpr int kStillRoot = 3;

// The message of a failed write of one byte, written by a child process as
// a user whom the permissions bind (root, who may write anywhere, becomes
// "nobody" for it); empty when the write succeeded, none when root's
// rights could not be given up.
std::optional<QString> failedWriteMessage(const QString& path)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            _exit(kStillRoot);
        QString error;
        writeFileAtomically(path, "x", &error);
        const QByteArray text = error.toUtf8();
        _exit(::write(pipeEnds[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kStillRoot)
        return std::nullopt;
    return QString::fromUtf8(text);
}

// Every section and entry in file order, "[section]" and "section/key=value",
// with a NUL shown as "<NUL>".
QStringList iniEntries(const IniFile& ini)
{
    QStringList out;
    for (const QString& section : ini.readSections()) {
        out << QLatin1Char('[') + section + QLatin1Char(']');
        for (const QString& key : ini.readSection(section))
            out << section + QLatin1Char('/') + key + QLatin1Char('=') + ini.readString(section, key);
    }
    return out.replaceInStrings(QString(QChar(0)), QStringLiteral("<NUL>"));
}

// Every byte of code page 1252 a value can hold: all but NUL and the line breaks.
QByteArray everyValueByte()
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += char(b);
    return bytes;
}

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray literalBytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

} // namespace

TEST(IniFile, LookupsIgnoreCaseAndWritesUseTheStoredForm)
{
    TempExeFolder dir;
    const QString path = dir.file(QStringLiteral("SPRACHE.INI"));
    writeAll(path, "[Sprache]\r\nSprache=2\r\n[OPTIONS]\r\nFPGrid=16\r\nName=M\xFC" "ller\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("sprache"), QStringLiteral("SPRACHE"), 0), 2);
    EXPECT_EQ(ini.readInteger(QStringLiteral("options"), QStringLiteral("fpgrid"), 0), 16);
    EXPECT_EQ(ini.readString(QStringLiteral("Options"), QStringLiteral("name")), QStringLiteral("Müller"));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("OpTiOnS")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("OPTIONS"), QStringLiteral("NAME")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("OPTIONS"), QStringLiteral("Missing")));

    ini.writeInteger(QStringLiteral("options"), QStringLiteral("FPGRID"), 20);
    ini.writeBool(QStringLiteral("OPTIONS"), QStringLiteral("Hints"), true);
    ASSERT_TRUE(ini.save());
    const QByteArray text = readAll(path);
    EXPECT_TRUE(text.contains("FPGrid=20")) << text.constData();
    EXPECT_TRUE(text.contains("Hints=1"));
    EXPECT_TRUE(text.contains("Name=M\xFCller"));  // cp1252 kept
    EXPECT_FALSE(text.contains("FPGrid = "));
}

TEST(IniFile, TypedReadsUseDefaultsForMissingOrBadValues)
{
    IniFile ini;
    ini.loadBytes("[S]\nI=12\nH=$1F\nX=0x10\nBad=12a\nB0=0\nB7=7\nF1=0,5\nF2=-1.25e3\nF3=abc\n");
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("I"), -1), 12);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("H"), -1), 31);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("X"), -1), 16);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Bad"), -1), -1);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("None"), 7), 7);
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("B0"), true));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("B7"), false));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("None"), true));
    EXPECT_EQ(ini.readFloat(s, QStringLiteral("F1"), 0), 0.5L);
    EXPECT_EQ(ini.readFloat(s, QStringLiteral("F2"), 0), -1250.0L);
    EXPECT_EQ(ini.readFloat(s, QStringLiteral("F3"), 9), 9.0L);
}

TEST(IniFile, FloatsRoundTripExactly)
{
    IniFile ini;
    for (Extended v : {0.1L, 1.0L / 3.0L, -2.5e-300L, 1e4000L}) {
        ini.writeFloat(QStringLiteral("S"), QStringLiteral("V"), v);
        EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("V"), 0), v);
    }
    ini.writeFloat(QStringLiteral("S"), QStringLiteral("V"), 0.5L);
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("V")), QStringLiteral("0.5"));
}

// A desktop's locale changes neither the written text nor what is read:
// the file has a decimal point on every desktop, and a file written on a
// comma desktop still loads there and elsewhere.
TEST(IniFile, FloatsIgnoreTheDesktopsLocale)
{
    struct Case {
        Extended value;
        const char* text;
    };
    static const Case kCases[] = {
        {1.25L, "1.25"}, {-0.001L, "-0.001"}, {1e300L, "1e+300"}, {100000.0L, "100000"},
    };
    for (const char* desktop : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        const DesktopScope locale(desktop);
        ASSERT_TRUE(locale.ok()) << locale.why();
        IniFile ini;
        for (const Case& c : kCases) {
            ini.writeFloat(QStringLiteral("S"), QStringLiteral("V"), c.value);
            EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("V")), QLatin1String(c.text)) << desktop;
            EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("V"), 7), c.value) << desktop << " " << c.text;
        }
        ini.loadBytes("[S]\r\nComma=1,25\r\nPoint=-2.5E-3\r\nPlus=+3\r\nBad=1,2,3\r\nUnit=4 V\r\n");
        EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("Comma"), 7), 1.25L) << desktop;
        EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("Point"), 7), -0.0025L) << desktop;
        EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("Plus"), 7), 3.0L) << desktop;
        EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("Bad"), 7), 7.0L) << desktop;
        EXPECT_EQ(ini.readFloat(QStringLiteral("S"), QStringLiteral("Unit"), 7), 7.0L) << desktop;
    }
}

TEST(IniFile, SectionsListEraseAndKeepFileOrder)
{
    IniFile ini;
    ini.loadBytes("[MAIN.AND1]\nQ=1\n[MAIN.JK1]\nQ=0\nZ=3\n[Other]\nA=1\n");
    EXPECT_EQ(ini.readSections(), (QStringList{"MAIN.AND1", "MAIN.JK1", "Other"}));
    EXPECT_EQ(ini.readSection(QStringLiteral("main.jk1")), (QStringList{"Q", "Z"}));
    ini.eraseSection(QStringLiteral("MAIN.and1"));
    ini.deleteKey(QStringLiteral("MAIN.JK1"), QStringLiteral("q"));
    EXPECT_EQ(ini.readSections(), (QStringList{"MAIN.JK1", "Other"}));
    EXPECT_EQ(ini.readSection(QStringLiteral("MAIN.JK1")), QStringList{"Z"});
    EXPECT_TRUE(ini.isModified());
}

TEST(IniFile, LineBreaksInValuesCannotInjectLines)
{
    IniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\n[Evil]\nX=1"));
    IniFile copy;
    copy.loadBytes(ini.toBytes());
    EXPECT_FALSE(copy.sectionExists(QStringLiteral("Evil")));
}

// One reader serves every INI file the program reads. A file without NUL
// reads and writes back as it always did; a NUL byte spoils no more than
// its own line: the lines and sections after it are read, a value it
// spoils keeps it and is no number, and a save writes back what was read.
TEST(IniFile, ANulByteSpoilsNoMoreThanItsLine)
{
    const struct {
        const char* what;
        QByteArray file;
        QStringList read;
        QByteArray saved;
    } cases[] = {
        {"an ordinary file",
         "\xEF\xBB\xBF[Main]\r\nName=M\xFCller \x80\r\n; note\r\ncom = 3\nGr\xF6\xDF" "e=2\n\n[Other]\r\nX=\r\n",
         {"[Main]", "Main/Name=Müller €", "Main/com=3", "Main/Größe=2", "[Other]", "Other/X="},
         "[Main]\nName=M\xFCller \x80\n\n; note\ncom=3\nGr\xF6\xDF" "e=2\n\n\n[Other]\nX=\n"},
        {"every byte a value can hold",
         "[S]\r\nV=" + everyValueByte() + "\r\n",
         {"[S]", "S/V=" + fromCp1252(everyValueByte())},
         "[S]\nV=" + everyValueByte() + "\n"},
        {"a NUL inside a value",
         literalBytes("[A]\r\nCOM=3\0\r\nBaud=9600\r\n[B]\r\nCOM=5\r\n"),
         {"[A]", "A/COM=3<NUL>", "A/Baud=9600", "[B]", "B/COM=5"},
         literalBytes("[A]\nCOM=3\0\nBaud=9600\n\n\n[B]\nCOM=5\n")},
        {"a NUL right after \"=\"",
         literalBytes("[A]\r\nCOM=\0" "3\r\n[B]\r\nCOM=5\r\n"),
         {"[A]", "A/COM=<NUL>3", "[B]", "B/COM=5"},
         literalBytes("[A]\nCOM=\0" "3\n\n\n[B]\nCOM=5\n")},
        // Before the first character of a line a NUL counts as a blank:
        // the section after it is no part of the one before.
        {"a NUL at the start of a line",
         literalBytes("[A]\r\nCOM=1\r\n\0[B]\r\nCOM=5\r\n\0\0Baud=9600\r\n"),
         {"[A]", "A/COM=1", "[B]", "B/COM=5", "B/Baud=9600"},
         "[A]\nCOM=1\n\n\n[B]\nCOM=5\nBaud=9600\n"},
        {"a NUL in a section name",
         literalBytes("[A]\r\nCOM=1\r\n[B\0]\r\nCOM=5\r\n[C]\r\nCOM=6\r\n"),
         {"[A]", "A/COM=1", "[B<NUL>]", "B<NUL>/COM=5", "[C]", "C/COM=6"},
         literalBytes("[A]\nCOM=1\n\n\n[B\0]\nCOM=5\n\n\n[C]\nCOM=6\n")},
        {"a NUL as the first byte",
         literalBytes("\0[A]\r\nCOM=1\r\n[B]\r\nCOM=5\r\n"),
         {"[A]", "A/COM=1", "[B]", "B/COM=5"},
         "[A]\nCOM=1\n\n\n[B]\nCOM=5\n"},
        {"several NULs",
         literalBytes("[A]\r\nCOM=\0\0\0\r\nNa\0me=x\r\n\0\0\0\0\0\0\r\n[B]\r\nCOM=5\0\r\n[C]\r\nCOM=6\r\n\0\0\0\0"),
         {"[A]", "A/COM=<NUL><NUL><NUL>", "A/Na<NUL>me=x", "[B]", "B/COM=5<NUL>", "[C]", "C/COM=6"},
         literalBytes("[A]\nCOM=\0\0\0\nNa\0me=x\n\n\n[B]\nCOM=5\0\n\n\n[C]\nCOM=6\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini;
        ini.loadBytes(c.file);
        EXPECT_EQ(iniEntries(ini), c.read);
        for (const QString& section : ini.readSections())
            for (const QString& key : ini.readSection(section))
                if (ini.readString(section, key).contains(QChar(0))) {
                    SCOPED_TRACE(key.toStdString());
                    EXPECT_EQ(ini.readInteger(section, key, -7), -7);
                    EXPECT_TRUE(ini.readBool(section, key, true));
                    EXPECT_FALSE(ini.readBool(section, key, false));
                    EXPECT_EQ(ini.readFloat(section, key, 0.5L), 0.5L);
                }
        EXPECT_EQ(ini.toBytes(), c.saved);
        IniFile back;
        back.loadBytes(ini.toBytes());
        EXPECT_EQ(iniEntries(back), c.read);
    }

    // A value the program writes puts no NUL into the file: it becomes the
    // '?' that no number reader takes, where a blank would turn a spoiled
    // number read back into a valid one.
    IniFile written;
    written.writeString(QStringLiteral("A"), QStringLiteral("COM"), QStringLiteral("3") + QChar(0));
    EXPECT_EQ(written.toBytes(), QByteArray("[A]\nCOM=3?\n"));
}

TEST(IniFile, AKilledWriteLeavesTheOldFileIntact)
{
    TempExeFolder dir;
    const QString path = dir.file(QStringLiteral("QXCONF.INI"));
    writeAll(path, "[OPTIONS]\nFPGrid=16\n");

    // A process that dies in the middle of writing: the old file must stay.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("[OPTIONS]\nFPGr");
            f.flush();
        }
        ::kill(::getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readAll(path), QByteArray("[OPTIONS]\nFPGrid=16\n"));

    // A write that fails reports it and changes nothing.
    IniFile bad(path + QStringLiteral("/not/a/folder.ini"));
    bad.writeInteger(QStringLiteral("A"), QStringLiteral("B"), 1);
    QString error;
    EXPECT_FALSE(bad.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("[OPTIONS]\nFPGrid=16\n"));
}

TEST(IniFile, AFailedWriteNamesItsCause)
{
    TempExeFolder dir;
    // Everyone may look into the test's folder; no one may write into the
    // folder "installed" or the file "locked.ini".
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner | QFile::WriteUser));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("installed"))));
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("installed")), readOnly));
    writeAll(dir.file(QStringLiteral("locked.ini")), "[A]\n");
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("locked.ini")), QFile::ReadOwner | QFile::ReadOther));
    writeAll(dir.file(QStringLiteral("plain")), "no folder");
    const struct {
        const char* file;   // written
        const char* where;  // what stops it
        const char* cause;
    } cases[] = {
        {"plain/Settings/QXCONF.INI", "Ordner \"%1plain\"", "Kein Verzeichnis"},
        // A folder that would have to be made in a folder the user may not write.
        {"installed/Settings/QXCONF.INI", "Ordner \"%1installed\"", "Zugriff verweigert"},
        {"installed/Backup.prj", "Ordner \"%1installed\"", "Zugriff verweigert"},
        {"locked.ini", "Datei \"%1locked.ini\"", "Zugriff verweigert"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> written = failedWriteMessage(dir.file(QLatin1String(c.file)));
        if (!written)
            GTEST_SKIP() << "root's rights cannot be given up here, and root may write anywhere";
        const QString& message = *written;
        EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ")
                                           .arg(dir.file(QLatin1String(c.file)))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.where).arg(dir.path()) + QStringLiteral(": ") +
                                     QLatin1String(c.cause)))
            << message.toStdString();
    }
}
