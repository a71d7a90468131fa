/*
 * Takes a board's hardware connections through a temporary INI file: they are written out, handed
 * to an edit callback, and read back only when the callback answers true. The command entry runs
 * that round trip on whichever root board the host has at the moment of the call.
 */
#include "workbench/HardwareCommand.h"

#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/SystemErrors.h"
#include "workbench/Commands.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ProjectCompiler.h"

#include <QTemporaryDir>

#include <cerrno>

bool EditHardwareConnections(TPlatine& root, const std::function<bool(const QString& fileName)>& edit)
{
    // A folder of its own: no other program reads or replaces the file.
    errno = 0;
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        showError(TemporaryFolderErrorText(errno));
        return false;
    }
    const QString fileName = folder.filePath(QStringLiteral("HARDWARE.INI"));
    {
        IniFile ini(fileName);
        // Counting starts at 1 here and again before the reading; both walks must begin alike, or
        // sections would go to the wrong components.
        int number = 1;
        WriteHardwareSettings(root, ini, number);
        QString error;
        // The callback gets only the file's name, so the settings must be on disk before it runs.
        if (!ini.save(&error, true)) {
            showError(error);
            return false;
        }
    }
    if (!edit || !edit(fileName))
        return false;
    const IniFile edited(fileName);
    int number = 1;
    ReadHardwareSettings(root, edited, number);
    return true;
}

void AddHardwareCommand(TMainWindowHost& host, std::function<bool(const QString& fileName)> edit)
{
    host.Commands().Add({.Id = kHardwareCommand,
                         .Handler =
                             [&host, edit = std::move(edit)] {
                                 if (TPlatine* root = host.RootBoard())
                                     EditHardwareConnections(*root, edit);
                             },
                         .Widgets = host.Controls(kHardwareCommand)});
}
