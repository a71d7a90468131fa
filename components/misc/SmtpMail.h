#pragma once
// The program's mail service (core/ComponentServices.h): each mail handed
// to an SMTP server through libcurl, in a session of its own that is closed
// afterwards whether the mail went or not, so a failed attempt never leaves
// a dead session for the next one. STARTTLS is used whenever the server
// offers it; the login is given only when a user name is set. The password
// goes to the server and nowhere else: nothing of the exchange is printed
// or logged.
//
// Time limits. A step that sends waits for the server, so every wait of the
// exchange is bounded by libcurl's own limits:
// - connecting (host name lookup included) and opening the session (the
//   server's greeting, EHLO, STARTTLS, login): at most ConnectMs in all;
// - each later reply of the server: at most ReplySeconds after the command
//   it answers; a body the server stops taking alike (ReplySeconds without
//   a byte going out); libcurl looks at these about once a second, so each
//   may take up to a second longer;
// - the whole mail: at most TotalMs.
// A server that takes the connection and never answers thus fails the mail
// after ConnectMs. The defaults (5 s, 5 s, 30 s) give a busy server time and
// hold the run no longer than a few seconds per reply.

#include "core/ComponentServices.h"

#include <QByteArray>
#include <QString>

struct SmtpLimits {
    int ConnectMs = 5000;
    int ReplySeconds = 5;
    int TotalMs = 30000;
};

class SmtpTransport final : public MailService {
public:
    explicit SmtpTransport(SmtpLimits limits = {}) : m_limits(limits) {}

    bool Send(const SmtpAccount& account, const SmtpMail& mail) override;

private:
    SmtpLimits m_limits;
};

namespace smtp {

// The text without carriage returns and line feeds: a header value taken
// from the circuit can never start a header line of its own.
QString OneLine(const QString& text);

// Header lines are at most this long (line end not counted); longer ones
// are folded onto continuation lines that start with a blank.
inline constexpr int kMaxHeaderLine = 78;

// A header value that follows `used` characters already on its first line
// (the field name, its colon and blank): as it stands when it is printable
// ASCII, else UTF-8 encoded words of at most 75 characters, each holding
// whole characters. Folded between words so that no line passes
// kMaxHeaderLine where a break is possible.
QByteArray HeaderText(const QString& text, int used);

// The value of a Message-ID header: a unique local part and the domain of
// the sender's address ("localhost" when it has none), in angle brackets.
QByteArray MessageId(const QString& sender);

// The Content-Disposition header of an attachment named fileName: the name
// quoted when it is printable ASCII, else encoded as RFC 2231 gives
// (filename*=UTF-8''%C3%84..., split into numbered sections on lines of at
// most kMaxHeaderLine characters).
QByteArray AttachmentDisposition(const QString& fileName);

} // namespace smtp
