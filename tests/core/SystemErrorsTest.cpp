// System error texts are shown in the interface language.

#include "core/SystemErrors.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <system_error>
#include <unistd.h>

namespace {

TEST(SystemErrors, SystemErrorTextsInTheInterfaceLanguage)
{
    struct Case {
        int Error;
        const char *De, *En, *Fr;
    };
    const Case cases[] = {
        {EIO, "Ein-/Ausgabefehler (Fehler 5)", "Input/output error (error 5)", "Erreur d'entrée/sortie (erreur 5)"},
        {EACCES, "Zugriff verweigert (Fehler 13)", "Permission denied (error 13)", "Accès refusé (erreur 13)"},
        {EBUSY, "Gerät belegt (Fehler 16)", "Device busy (error 16)", "Périphérique occupé (erreur 16)"},
        {ECONNREFUSED, "Verbindung abgelehnt (Fehler 111)", "Connection refused (error 111)",
         "Connexion refusée (erreur 111)"},
        {4711, "Systemfehler 4711", "System error 4711", "Erreur système 4711"},
    };
    const std::uint8_t saved = Language;
    for (const Case& c : cases) {
        const char* texts[] = {c.De, c.En, c.Fr};
        for (std::uint8_t l = 0; l < 3; ++l) {
            Language = l;
            EXPECT_EQ(SystemErrorText(c.Error), QString::fromUtf8(texts[l])) << c.Error << " language " << int(l);
        }
    }
    Language = saved;
}

// The errors a file's way can meet are told in words, not as a bare number:
// each case makes the kernel raise its error on a real path.
TEST(SystemErrors, ErrorsOfAFilesWayAreToldInWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path());
    ASSERT_EQ(::symlink((base + "/b").constData(), (base + "/a").constData()), 0);
    ASSERT_EQ(::symlink((base + "/a").constData(), (base + "/b").constData()), 0);
    const struct {
        const char* What;
        QByteArray Path;
        int Error;
    } cases[] = {
        {"a link loop", base + "/a/QXCONF.INI", ELOOP},
        {"a name longer than a folder entry holds", base + '/' + QByteArray(300, 'x'), ENAMETOOLONG},
    };
    const std::uint8_t saved = Language;
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(::open(c.Path.constData(), O_WRONLY | O_CREAT, 0600), -1) << c.What;
        ASSERT_EQ(errno, c.Error) << c.What;
        for (std::uint8_t l = 0; l < 3; ++l) {
            Language = l;
            const QString text = SystemErrorText(c.Error);
            EXPECT_FALSE(text.startsWith(QStringLiteral("Systemfehler")) || text.startsWith(QStringLiteral("System error"))
                         || text.startsWith(QStringLiteral("Erreur système")))
                << c.What << ": " << text.toStdString();
        }
    }
    Language = saved;
}

// A message that gives a system error's reason gives it in the program's
// language with its number, whatever language the C library speaks: never
// the system's own text.
TEST(SystemErrors, MessagesGiveTheReasonInTheProgramsLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString loop = dir.filePath(QStringLiteral("a"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("b"))).constData(),
                        QFile::encodeName(loop).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("b"))).constData()),
              0);
    const struct {
        const char* What;
        std::function<QString()> Message;
        int Error;
    } cases[] = {
        {"a project read through a link loop",
         [&] {
             QByteArray bytes;
             QString error;
             ReadProjectFile(loop + QStringLiteral("/P.PRJ"), bytes, &error);
             return error;
         },
         ELOOP},
        {"a folder read as a project",
         [&] {
             QByteArray bytes;
             QString error;
             ReadProjectFile(dir.path(), bytes, &error);
             return error;
         },
         EISDIR},
        {"a file written through a link loop",
         [&] {
             QString error;
             writeFileAtomically(loop + QStringLiteral("/QXCONF.INI"), "x", &error);
             return error;
         },
         ELOOP},
        {"a system error thrown",
         [] { return ExceptionText(std::system_error(EAGAIN, std::generic_category(), "thread")); }, EAGAIN},
    };
    const std::uint8_t saved = Language;
    for (const auto& c : cases) {
        for (std::uint8_t l = 0; l < 3; ++l) {
            Language = l;
            const QString text = c.Message();
            // The reason closes the message, a write failure's with its full stop.
            const QString reason = SystemErrorText(c.Error);
            EXPECT_TRUE(text.endsWith(reason) || text.endsWith(reason + QLatin1Char('.')))
                << c.What << ": " << text.toStdString();
            // The C library speaks the desktop's language: its text may
            // stand in the message only where it is the program's own.
            const QString system = QString::fromLocal8Bit(std::strerror(c.Error));
            if (!SystemErrorText(c.Error).contains(system)) {
                EXPECT_FALSE(text.contains(system)) << c.What << ": " << text.toStdString();
            }
        }
    }
    Language = saved;
}

}  // namespace
