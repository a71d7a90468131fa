#pragma once
// The message service of the running program: modal message boxes.

#include "core/Messages.h"
#include "core/ui/WindowSupport.h"

#include <QGuiApplication>

#include <optional>

class QMessageBox;

class MessageBoxService final : public MessageService {
public:
    // `windowAt` tells how the window manager stacks the program's windows.
    explicit MessageBoxService(WindowAtPoint windowAt = &QGuiApplication::topLevelAt);

    // A box over the program's window in front; afterwards that window is
    // in front again and the window that was active is active again
    // (WindowOrder).
    int show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons) override;
    // The boxes of a series belong to the window in front before the first;
    // after the last, the windows are stacked and activated as before it
    // (a box closed just before the next one opens has not yet given the
    // keys back).
    void SeriesBegins() override;
    void SeriesEnds() override;

private:
    WindowAtPoint m_windowAt;
    std::optional<WindowOrder> m_series;
};

// The width a message box needs to show its window title whole in the
// window frame: the title in the bold application font, with room for the
// frame's icon and buttons.
int MessageTitleWidth(const QString& caption);
// Makes the box at least that wide (QMessageBox sizes itself to its text).
void FitTitle(QMessageBox& box);
