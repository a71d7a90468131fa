#include "core/Messages.h"
#include "core/PostedMessage.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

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
        default: return Msg::Ok;
        }
    }
};

StderrMessages g_fallback;

} // namespace

MessageService* MessageService::s_current = &g_fallback;

void MessageService::install(MessageService* service)
{
    s_current = service ? service : &g_fallback;
}

int showMessage(const QString& text, Msg::Icon icon, Msg::Buttons buttons, const QString& caption)
{
    return MessageService::instance().show(caption.isEmpty() ? QStringLiteral("Quendrix") : caption, text, icon,
                                           buttons);
}

void showError(const QString& text, const QString& caption)
{
    // An empty error was said before (see writeFileAtomically).
    if (text.isEmpty())
        return;
    showMessage(text, Msg::Icon::Error, Msg::OkOnly, caption);
}

void showMessageLater(const QString& text, Msg::Icon icon, const QString& caption)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        showMessage(text, icon, Msg::OkOnly, caption);
        return;
    }
    QMetaObject::invokeMethod(
        app, [text, icon, caption] { showMessage(text, icon, Msg::OkOnly, caption); }, Qt::QueuedConnection);
}
