#pragma once
// The message service of the running program: modal message boxes.

#include "core/Messages.h"

class MessageBoxService final : public MessageService {
public:
    int show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons) override;
};
