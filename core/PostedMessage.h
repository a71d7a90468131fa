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

// While one lives (a run's start, where every driver opens its device), a
// box that only informs (OkOnly) is held instead of shown. When the last
// one goes, the held boxes come from the event loop - after the windows the
// start shows - one after another in the order they arose, none inside
// another's loop; until the last of them is answered, a further box that
// only informs joins them. A box that asks is shown at once. Without an
// application the held boxes are shown at once when the hold ends.
class THeldBoxes {
public:
    THeldBoxes();
    ~THeldBoxes();
    THeldBoxes(const THeldBoxes&) = delete;
    THeldBoxes& operator=(const THeldBoxes&) = delete;

    // Ends the hold now and shows the held boxes at once, and those that
    // join them meanwhile (a refused start: what its devices said, then the
    // reason).
    void ShowNow();

private:
    bool m_holds = true;
};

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
