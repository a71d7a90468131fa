#include "core/DialogStates.h"

#include <utility>

namespace {

TDialogStateKeeper& installedKeeper()
{
    static TDialogStateKeeper keeper;
    return keeper;
}

} // namespace

void SetDialogStateKeeper(TDialogStateKeeper keeper)
{
    installedKeeper() = std::move(keeper);
}

int RunPropertiesDialog(const TPropertiesDialog& dialog)
{
    // A copy: the keeper may be replaced while the dialog is open.
    const TDialogStateKeeper keeper = installedKeeper();
    return keeper ? keeper(dialog) : dialog();
}
