#pragma once
// Every message box of the program goes through one service, so that tests
// can record messages instead of blocking on a modal box, and the core can
// report without knowing about widgets. Results are the fixed numbers of
// Msg::Result, the same as the modal results of dialogs.

#include <QString>

#include <exception>
#include <stdexcept>

namespace Msg {

enum Result { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
// OtherNameReplaceCancel: for a file that changed since it was read; the
// buttons answer No (save under another name, the default), Yes (replace)
// and Cancel.
enum Buttons { OkOnly, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel, OtherNameReplaceCancel };
enum class Icon { None, Information, Warning, Error, Question };

} // namespace Msg

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a message and returns the button chosen (a Msg::Result).
    virtual int show(const QString& caption, const QString& text, Msg::Icon icon, Msg::Buttons buttons) = 0;
    // Boxes shown one right after another (those held while a run starts)
    // come between these two calls: the windows as they stand before the
    // first are those to give back after the last.
    virtual void SeriesBegins() {}
    virtual void SeriesEnds() {}

    static MessageService& instance() { return *s_current; }
    // nullptr installs the fallback that prints to stderr and answers with
    // the first button.
    static void install(MessageService* service);

private:
    static MessageService* s_current;
};

// Shorthands. An empty caption means the program's name; line breaks in a
// caption become blanks (a title is one line).
int showMessage(const QString& text, Msg::Icon icon = Msg::Icon::Information, Msg::Buttons buttons = Msg::OkOnly,
                const QString& caption = {});
// An empty text shows nothing; nor does a text that names a cause said
// before (SayOnceInSession).
void showError(const QString& text, const QString& caption = {});

// A cause of errors that is said once in a session (a place of the user's
// data folder that other users could steer, which refuses every file
// alike). It counts as said once showError has shown a text that names it;
// a text that nobody showed leaves it unsaid. Texts naming it that come
// after are not shown.
void SayOnceInSession(const QString& cause);

// A text read from a file as a message quotes it: every character that
// prints nothing or breaks the line (control bytes, format characters, line
// and paragraph separators) shown as \xNN, or \uNNNN beyond U+00FF, and the
// result cut after at most 60 characters with "…" at the end. Damaged data
// cannot make a message unreadable or wider than the screen.
QString QuotedFileText(const QString& text);

// An error whose text is for the user's eyes. The text is kept whole, as it
// was made: a NUL or any other character in it reaches the box (what()
// holds it as UTF-8, cut at the first NUL, for logs only).
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// What an exception says to the user: the whole text of a MessageError, a
// stream error, a floating-point fault or a system error (std::system_error
// of an error number) in the current language, else what() read as UTF-8.
QString ExceptionText(const std::exception& error);
