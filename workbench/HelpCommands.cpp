/*
 * Feeds two help entries into the host's command table. For the forum, the handler and the
 * enabling rule use the same lambda, which fetches the address and passes it through ForumUrl, so
 * an address that ForumUrl rejects neither enables the entry nor gets opened.
 */
#include "workbench/HelpCommands.h"

#include "core/ComponentServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "workbench/Commands.h"
#include "workbench/MainWindowHost.h"

#include <QUrl>

QString ReadForumAddress(const IniFile& settings)
{
    return settings.readString(QStringLiteral("FORUM"), QStringLiteral("Address")).trimmed();
}

QString ForumUrl(const QString& address)
{
    // Strict mode rejects malformed addresses that Qt's tolerant mode would repair. A bare host
    // name without a scheme parses as a path, so its host is empty and the result is too.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString();
}

void AddSupportedHardwareCommand(TMainWindowHost& host, std::function<void()> show)
{
    host.Commands().Add({.Id = kSupportedHardwareCommand,
                         .Handler =
                             [show = std::move(show)] {
                                 if (!RunTimeMode && show)
                                     show();
                             },
                         .Widgets = host.Controls(kSupportedHardwareCommand),
                         .Enabled = [] { return !RunTimeMode; }});
}

void AddForumCommand(TMainWindowHost& host, std::function<QString()> address)
{
    // The address is fetched anew at each call, so a changed setting counts without adding the
    // command again.
    const auto url = [address = std::move(address)] { return address ? ForumUrl(address()) : QString(); };
    host.Commands().Add({.Id = kForumCommand,
                         .Handler =
                             [url] {
                                 const QString target = url();
                                 if (!RunTimeMode && !target.isEmpty())
                                     Processes().OpenWithDesktop(target);
                             },
                         .Widgets = host.Controls(kForumCommand),
                         .Enabled = [url] { return !RunTimeMode && !url().isEmpty(); }});
}
