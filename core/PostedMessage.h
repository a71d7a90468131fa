#pragma once
// A message from inside a step (an OK box, nothing to answer): shown from
// the event loop once the step has ended, so that the box never runs inside
// the step. Without an application object it is shown at once.

#include "core/Messages.h"

void postMessage(const QString& text, Msg::Icon icon, const QString& caption = {});
