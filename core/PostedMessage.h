#pragma once
// A message shown from the event loop, never from inside the caller: for
// messages that arise in a simulation step or on another thread.

#include "core/Messages.h"

#include <QStringList>

#include <functional>
#include <memory>

// Hands the message to the event loop of the application (the message
// service shows it there); without an application it is shown at once.
void showMessageLater(const QString& text, Msg::Icon icon, const QString& caption = {});

// One box, shown from the event loop, that lists what went wrong (one line
// each, said once per list): the lines added before the box is shown go
// into it, a line added after it was shown starts the next box. A run keeps
// one such list per kind of failure, so its start, where every driver opens
// its device before the event loop turns, ends in one box naming them all.
class TPostedList {
public:
    // The box's text for its lines and its caption, asked when it is shown
    // (in the language of that moment).
    using Text = std::function<QString(const QStringList& lines)>;
    using Caption = std::function<QString()>;
    // Whether a box still tells the truth when its turn comes; a box no
    // longer due is dropped with its lines.
    using Due = std::function<bool()>;
    TPostedList(Text text, Caption caption, Msg::Icon icon = Msg::Icon::Warning, Due due = {});

    void Add(const QString& line);

private:
    struct Box {
        QStringList Lines;
        bool Shown = false;
    };
    Text m_text;
    Caption m_caption;
    Msg::Icon m_icon;
    Due m_due;
    QStringList m_said;
    std::shared_ptr<Box> m_box;
};
