/*
 * Brings message texts to the user through the installed MessageService and decides whether, when
 * and in what form they appear. showError drops a text that names a cause already said and hands
 * the others to showMessage, which calls the service at once or queues the box while boxes are
 * held. When the last hold ends, a posted turn of the event loop shows the queue in order.
 * TPostedList works beside this: it gathers lines into one box that a later turn shows. The
 * remaining functions turn file data and exceptions into text fit for a box.
 */
#include "core/Messages.h"
#include "core/FloatGuard.h"
#include "core/ForeignFloat.h"
#include "core/Helpers.h"
#include "core/PostedMessage.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <mutex>
#include <system_error>

namespace {

// Answers at once, without waiting for anybody. OkOnly and OkCancel both take the default branch
// and get Ok.
class StderrMessages final : public MessageService {
public:
    int show(const QString& caption, const QString& text, Msg::Icon, Msg::Buttons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        switch (buttons) {
        case Msg::AbortRetryIgnore: return Msg::Abort;
        case Msg::YesNoCancel:
        case Msg::YesNo: return Msg::Yes;
        case Msg::RetryCancel: return Msg::Retry;
        case Msg::OtherNameReplaceCancel: return Msg::Cancel;
        default: return Msg::Ok;
        }
    }
};

StderrMessages g_fallback;

// The causes said once in a session, each with whether it was said.
struct OnceCauses {
    // Guards `said`, which is both read and changed whenever an error is shown or a cause is
    // registered.
    std::mutex lock;
    QHash<QString, bool> said;
};

OnceCauses& onceCauses()
{
    static OnceCauses causes;
    return causes;
}

// Whether a text may be shown: it names no cause said before. The causes it
// names count as said from now on.
bool sayCausesOf(const QString& text)
{
    OnceCauses& once = onceCauses();
    const std::lock_guard<std::mutex> hold(once.lock);
    // Nothing is marked until every cause has been checked, so a refused text leaves its other
    // causes unsaid: with A said and B not, a text naming both returns false and B can still be
    // shown later. Marking after the loop also keeps the map unchanged while it is iterated.
    QStringList named;
    for (auto it = once.said.cbegin(); it != once.said.cend(); ++it) {
        if (!text.contains(it.key()))
            continue;
        if (it.value())
            return false;
        named << it.key();
    }
    for (const QString& cause : std::as_const(named))
        once.said[cause] = true;
    return true;
}

} // namespace

MessageService* MessageService::s_current = &g_fallback;

void MessageService::install(MessageService* service)
{
    // s_current is never null, so instance() dereferences it without a check. The pointer is not
    // owned: the service must live until another one is installed.
    s_current = service ? service : &g_fallback;
}

namespace {

int presentBox(const QString& title, const QString& text, Msg::Icon icon, Msg::Buttons buttons)
{
    // A box turns the event loop while it is open; what it and the events
    // meanwhile do leaves no fault flags to a step that shows it.
    return foreignFloat([&] { return MessageService::instance().show(title, text, icon, buttons); });
}

// The boxes that only inform, held by THeldBoxes (the application's thread
// alone holds and shows them).
struct HeldBoxes {
    struct Box {
        QString Title, Text;
        Msg::Icon Icon;
    };
    int Holds = 0;
    // A turn of the event loop is to show them.
    bool Posted = false;
    // One of them is open.
    bool Showing = false;
    QList<Box> Boxes;

    // Posted and Showing count as well as Holds, so a box raised after the last hold ended queues
    // behind those still waiting instead of overtaking them. Calls from other threads are turned
    // away, which is why the list needs no lock.
    bool Takes() const
    {
        const QCoreApplication* app = QCoreApplication::instance();
        return (Holds > 0 || Posted || Showing) && (!app || app->thread() == QThread::currentThread());
    }
};

HeldBoxes& heldBoxes()
{
    static HeldBoxes held;
    return held;
}

void showHeldBoxes()
{
    HeldBoxes& held = heldBoxes();
    // Cleared before the early return, or no later hold could post again. Returning loses no box:
    // the end of the open hold posts a new turn, and a series already showing empties the list
    // itself.
    held.Posted = false;
    if (held.Showing || held.Holds > 0)
        return;
    held.Showing = true;
    MessageService::instance().SeriesBegins();
    // Runs on an exception too; if Showing stayed set, every later box that only informs would be
    // queued and never shown.
    const auto done = qScopeGuard([&held] {
        held.Showing = false;
        MessageService::instance().SeriesEnds();
    });
    // Each box leaves the list before it opens, because an open box turns the event loop and
    // messages raised meanwhile are appended to the same list. The loop tests the list afresh each
    // time and so shows those as well.
    while (!held.Boxes.isEmpty()) {
        const HeldBoxes::Box box = held.Boxes.takeFirst();
        presentBox(box.Title, box.Text, box.Icon, Msg::OkOnly);
    }
}

} // namespace

int showMessage(const QString& text, Msg::Icon icon, Msg::Buttons buttons, const QString& caption)
{
    // A title is one line: a device name shown on two lines in the library
    // ("BMC\rmeM-ADDA") reads as TextOnOneLine joins it.
    const QString title = caption.isEmpty() ? QStringLiteral("Quendrix") : TextOnOneLine(caption);
    // Only an OkOnly box can wait: its answer is known beforehand, while a caller with other
    // buttons needs the user's choice now.
    if (HeldBoxes& held = heldBoxes(); buttons == Msg::OkOnly && held.Takes()) {
        held.Boxes.append({title, text, icon});
        return Msg::Ok;
    }
    return presentBox(title, text, icon, buttons);
}

THeldBoxes::THeldBoxes()
{
    ++heldBoxes().Holds;
}

THeldBoxes::~THeldBoxes()
{
    if (!m_holds)
        return;
    HeldBoxes& held = heldBoxes();
    // Holds nest: with two alive, the first to go brings the count to 1 and returns. Nothing is
    // posted either when a turn is already due or a series is open, since that one takes the
    // waiting boxes along.
    if (--held.Holds > 0 || held.Boxes.isEmpty() || held.Posted || held.Showing)
        return;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        held.Posted = true;
        QMetaObject::invokeMethod(app, &showHeldBoxes, Qt::QueuedConnection);
    } else {
        showHeldBoxes();
    }
}

void THeldBoxes::ShowNow()
{
    if (!m_holds)
        return;
    // Keeps the destructor from lowering the count a second time for this hold.
    m_holds = false;
    if (--heldBoxes().Holds == 0)
        showHeldBoxes();
}

void showError(const QString& text, const QString& caption)
{
    if (text.isEmpty() || !sayCausesOf(text))
        return;
    showMessage(text, Msg::Icon::Error, Msg::OkOnly, caption);
}

void SayOnceInSession(const QString& cause)
{
    // Every text contains the empty string, so an empty cause would silence all errors after the
    // first.
    if (cause.isEmpty())
        return;
    OnceCauses& once = onceCauses();
    const std::lock_guard<std::mutex> hold(once.lock);
    // Registering a cause again must not set it back to unsaid.
    if (!once.said.contains(cause))
        once.said.insert(cause, false);
}

void showMessageLater(const QString& text, Msg::Icon icon, const QString& caption)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        showMessage(text, icon, Msg::OkOnly, caption);
        return;
    }
    // The lambda holds copies, as it runs after the caller has returned. It goes through
    // showMessage, so a hold active by then still queues the box.
    QMetaObject::invokeMethod(
        app, [text, icon, caption] { showMessage(text, icon, Msg::OkOnly, caption); }, Qt::QueuedConnection);
}

TPostedList::TPostedList(Text text, Caption caption, Msg::Icon icon, Due due)
    : m_text(std::move(text)), m_caption(std::move(caption)), m_icon(icon), m_due(std::move(due))
{
}

void TPostedList::Add(const QString& line)
{
    // A line is taken once in the list's lifetime, even after its box has been shown.
    if (m_said.contains(line))
        return;
    m_said << line;
    // Lines join the waiting box until it is shown. A and B added before the event loop turns give
    // one box with both; C added afterwards starts a second one.
    if (m_box && !m_box->Shown) {
        m_box->Lines << line;
        return;
    }
    m_box = std::make_shared<Box>();
    m_box->Lines << line;
    // The box is shared, so lines added after posting still reach it, and it stays valid if the
    // list goes first. `due` is asked only at showing time; when it says no, the gathered lines
    // are dropped.
    const auto show = [box = m_box, text = m_text, caption = m_caption, icon = m_icon, due = m_due] {
        box->Shown = true;
        if (!due || due())
            showMessage(text(box->Lines), icon, Msg::OkOnly, caption());
    };
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), show, Qt::QueuedConnection);
    else
        show();
}

namespace {

bool printsVisibly(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    switch (QChar::category(c)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return QChar::isPrint(c);
    }
}

} // namespace

QString QuotedFileText(const QString& text)
{
    constexpr qsizetype kMaxLength = 60;
    const QString ellipsis = QStringLiteral("…");
    QString shown;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        // A proper surrogate pair is judged and copied as one character; a lone half falls through
        // and is escaped.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        QString piece;
        if (printsVisibly(c) && !QChar::isSurrogate(c))
            piece = text.mid(i, units);
        else
            piece = (c <= 0xFF ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                    + QString::number(uint(c), 16).toUpper().rightJustified(c <= 0xFF ? 2 : 4, QLatin1Char('0'));
        // While more text follows, `shown` stays at 59 characters or fewer, so the ellipsis always
        // fits within 60. A piece is never split: after 58 characters an escape of four does not
        // fit, and the result ends there with the ellipsis.
        i += units;
        // Room for the ellipsis unless this is the last piece.
        const qsizetype room = i < text.size() ? kMaxLength - ellipsis.size() : kMaxLength;
        if (shown.size() + piece.size() > room)
            return shown + ellipsis;
        shown += piece;
    }
    return shown;
}

MessageError::MessageError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

QString ExceptionText(const std::exception& error)
{
    // The types that carry their own QString come first, because what() would lose everything
    // after a NUL. A std::system_error of another category, whose code is no system error number,
    // falls through to what().
    if (const auto* e = dynamic_cast<const MessageError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const StreamError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const FloatFault*>(&error))
        return e->message();
    // A system error (a thread that cannot be started, a lock) in the
    // interface language with its number, not in the desktop's.
    if (const auto* e = dynamic_cast<const std::system_error*>(&error);
        e && (e->code().category() == std::generic_category() || e->code().category() == std::system_category()))
        return SystemErrorText(e->code().value());
    return QString::fromUtf8(error.what());
}
