// The help module, or the viewer a test installs (core/HelpSeam.h).

#include "core/HelpSeam.h"

#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

HelpViewer& installedHelpViewer()
{
    // Starts empty, which makes ShowHelpPage turn to the module.
    static HelpViewer viewer;
    return viewer;
}

QString helpModulePath()
{
    // The name has no suffix; QLibrary tries the platform's own prefixes and suffixes when
    // loading.
    return ExeFolder + QString::fromLatin1(kHelpModuleName);
}

// The module's entry, loaded once it is there (none until then: the
// background set-up may still be building it).
HelpModuleEntry helpModuleEntry()
{
    // Only a found entry is remembered. After a failed load the pointer stays null, so the next
    // request for help tries again and finds a module that has been put there meanwhile, without a
    // restart.
    static HelpModuleEntry entry = nullptr;
    if (!entry) {
        static QLibrary module;
        module.setFileName(helpModulePath());
        if (module.load())
            entry = reinterpret_cast<HelpModuleEntry>(module.resolve(kHelpModuleEntry));
    }
    return entry;
}

} // namespace

void SetHelpViewer(HelpViewer viewer)
{
    installedHelpViewer() = std::move(viewer);
}

bool ShowHelpPage(int context, const QString& className)
{
    // Filled by the viewer or the module when no page is found. When neither is there, it gets the
    // module's full path, so the message can name the missing file.
    QString sought;
    // Stands when there is neither a viewer nor a module entry to ask.
    THelpAnswer answer = THelpAnswer::NotInstalled;
    if (const HelpViewer& viewer = installedHelpViewer())
        answer = viewer(context, className, &sought);
    else if (const HelpModuleEntry entry = helpModuleEntry())
        answer = THelpAnswer(entry(ExeFolder + QStringLiteral("help"), Language, context, className, &sought));
    else
        sought = QDir::toNativeSeparators(QFileInfo(helpModulePath()).absoluteFilePath());
    if (answer == THelpAnswer::Shown)
        return true;
    // Every answer other than Shown and NoPage ends in the message that help is not installed,
    // also a number from the module that the enumeration does not name.
    if (answer == THelpAnswer::NoPage)
        showMessage(Lang3("Für dieses Thema ist keine Hilfeseite installiert.\n\nGesucht wurde:\n%1",
                          "No help page is installed for this topic.\n\nLooked for:\n%1",
                          "Aucune page d'aide n'est installée pour ce sujet.\n\nRecherché :\n%1")
                        .arg(sought),
                    Msg::Icon::Information, Msg::OkOnly, Translate("Hilfe"));
    else
        showMessage(Lang3("Die Hilfe ist noch nicht installiert. Beim ersten Start richtet das Setup sie im "
                          "Hintergrund ein; versuchen Sie es in einigen Minuten noch einmal.\n\nGesucht wurde:\n%1",
                          "The help is not installed yet. On the first start the set-up installs it in the "
                          "background; try again in a few minutes.\n\nLooked for:\n%1",
                          "L'aide n'est pas encore installée. Au premier démarrage, l'installation la met en "
                          "place en arrière-plan ; réessayez dans quelques minutes.\n\nRecherché :\n%1")
                        .arg(sought),
                    Msg::Icon::Information, Msg::OkOnly, Translate("Hilfe"));
    return false;
}

bool ShowComponentHelp(const TIOBauteil& component)
{
    QString name = component.ClassName();
    // A cast across to an unrelated base, decided at run time by the object's real class. While
    // the host has no interface the name is empty, and the component's own class name is kept.
    if (const auto* host = dynamic_cast<const THardwareHost*>(&component))
        if (!host->InterfaceClassName().isEmpty())
            name = host->InterfaceClassName();
    return ShowHelpPage(component.HelpContext, name);
}
