// TForm1: the calls into subsystems that come after the main window. Each
// one does what can be done without its subsystem and says clearly when
// the rest is not there yet; its subsystem replaces the body.

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/Messages.h"

void TForm1::reportUnavailable(const QString& what)
{
    showMessage(Lang3("%1 ist in dieser Version noch nicht verfügbar.", "%1 is not available in this version yet.",
                      "%1 n´est pas encore disponible dans cette version.")
                    .arg(what),
                Msg::Icon::Information);
}

