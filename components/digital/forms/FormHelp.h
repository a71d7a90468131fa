#pragma once
// The title-bar help button of the digital family's forms.

#include <QWidget>

namespace digitalforms {

// Offers the button unless the program is a compiled project.
void OfferHelpButton(QWidget& form);
// True when the event was the button's (the help at `context` is opened);
// the form's event() returns true then.
bool HelpEvent(QEvent* event, int context);

} // namespace digitalforms
