/*
 * Replaces Qt's What's This mode with the form's help page.
 */
#include "components/digital/forms/FormHelp.h"

#include "core/Globals.h"
#include "core/Helpers.h"

#include <QEvent>
#include <QWhatsThis>

namespace digitalforms {

void OfferHelpButton(QWidget& form)
{
    Qt::WindowFlags flags = form.windowFlags() & ~Qt::WindowMinMaxButtonsHint;
    if (!RunTimeMode)
        flags |= Qt::WindowContextHelpButtonHint;
    // Qt hides a visible window when its flags change, so call this before showing.
    form.setWindowFlags(flags);
}

bool HelpEvent(QEvent* event, int context)
{
    if (event->type() != QEvent::EnterWhatsThisMode)
        return false;
    // Otherwise the mode would stay on and take the next click.
    QWhatsThis::leaveWhatsThisMode();
    if (context != 0 && !RunTimeMode)
        ShowHelpContext(context);
    return true;
}

} // namespace digitalforms
