// System error texts are shown in the interface language.

#include "core/SystemErrors.h"

#include "core/Globals.h"

#include <gtest/gtest.h>

#include <cerrno>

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

}  // namespace
