#pragma once
// The message service of the running program: modal message boxes.

#include "core/Messages.h"

class QMessageBox;

class MessageBoxService final : public MessageService {
public:
    int show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons) override;
};

// The width a message box needs to show its window title whole in the
// window frame: the title in the bold application font, with room for the
// frame's icon and buttons.
int MessageTitleWidth(const QString& caption);
// Makes the box at least that wide (QMessageBox sizes itself to its text).
void FitTitle(QMessageBox& box);
