/*
 * Asks CUPS three separate questions about printing and keeps no state of its own. Unreachable
 * tries plain sockets on the server's addresses until one connects, which yields the system's own
 * error when none does. Refuses looks the queue up and sends a second request for the cause when
 * the queue turns jobs away and the caller wants a reason. LastRefusal reads the status libcups
 * keeps for the calling thread; the requests made by Refuses replace that status, so it has to be
 * read before them.
 */
#include "core/ui/PrintService.h"

#include "core/SystemErrors.h"

#include <QStringList>

#include <cups/cups.h>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printservice {

namespace {

// Why no connection to `address` comes about within five seconds: the
// system's error number, 0 when it comes about.
int connectionError(const http_addr_t& address)
{
    const int socket = ::socket(httpAddrFamily(const_cast<http_addr_t*>(&address)),
                                SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return errno;
    int error = 0;
    if (::connect(socket, &address.addr, socklen_t(httpAddrLength(&address))) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd wait {socket, POLLOUT, 0};
            // The socket does not block, so the connection may still be under way here. poll gives
            // 0 after 5000 ms and -1 when it fails itself; a refused connection also gives a
            // positive result, so SO_ERROR has to tell how the attempt ended.
            const int ready = ::poll(&wait, 1, 5000);
            socklen_t size = sizeof error;
            if (ready <= 0)
                error = ready == 0 ? ETIMEDOUT : errno;
            else if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    ::close(socket);
    return error;
}

} // namespace

QString Unreachable()
{
    const QByteArray port = QByteArray::number(ippPort());
    http_addrlist_t* addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
    if (!addresses)
        return QString::fromUtf8(cupsLastErrorString());
    int error = 0;
    // When no address connects, the error of the last one tried is reported. Each address can take
    // its own five seconds.
    for (const http_addrlist_t* address = addresses; address; address = address->next) {
        error = connectionError(address->addr);
        if (error == 0)
            break;
    }
    httpAddrFreeList(addresses);
    return error == 0 ? QString() : SystemErrorText(error);
}

bool Refuses(const QString& queue, QString* reason)
{
    if (reason)
        reason->clear();
    // A queue's instance (name/instance) is a set of options on that queue.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    // Copied because the option strings belong to dest and go with cupsFreeDests. A missing option
    // gives an empty array.
    const QByteArray uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    cupsFreeDests(1, dest);
    if (!refuses || !reason || uri.isEmpty())
        return refuses;

    // The cause the administrator gave is the queue's state message, which
    // the list of queues does not carry: it is asked of the queue itself.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char* const wanted[] = {"printer-state-message", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the response is deleted here.
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
        if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            *reason = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
        if (reason->isEmpty()) {
            QStringList reasons;
            ipp_attribute_t* list = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD);
            // The keywords "paused" and "media-empty" become "paused, media-empty"; a lone "none"
            // leaves the reason empty.
            for (int i = 0; list && i < ippGetCount(list); ++i) {
                const QString one = QString::fromUtf8(ippGetString(list, i, nullptr));
                if (one != QLatin1String("none"))
                    reasons << one;
            }
            *reason = reasons.join(QStringLiteral(", "));
        }
        ippDelete(response);
    }
    return true;
}

QString LastRefusal()
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace printservice
