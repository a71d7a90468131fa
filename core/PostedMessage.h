#pragma once
// A message shown from the event loop, never from inside the caller: for
// messages that arise in a simulation step or on another thread.

#include "core/Messages.h"

// Hands the message to the event loop of the application (the message
// service shows it there); without an application it is shown at once.
void showMessageLater(const QString& text, Msg::Icon icon, const QString& caption = {});
