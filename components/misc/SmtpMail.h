#pragma once
// One e-mail handed to an SMTP server through libcurl: a session of its
// own for every mail, closed afterwards whether the mail went or not, so a
// failed attempt never leaves a dead session for the next one. STARTTLS is
// used whenever the server offers it; the login is given only when a user
// name is set. The password goes to the server and nowhere else.

#include <QString>
#include <QStringList>

struct SmtpAccount {
    QString Host;
    int Port = 25;
    QString User;
    QString Password;
    QString Sender;  // the sender's address
};

struct SmtpMail {
    QString SenderName;
    QStringList Recipients;
    QString Subject;
    QStringList BodyLines;
    QStringList Attachments;  // paths of existing files
};

namespace smtp {

// Limits of one mail: connecting, and the whole exchange.
inline constexpr long kConnectTimeoutMs = 5000;
inline constexpr long kTotalTimeoutMs = 30000;

// The text without carriage returns and line feeds: a header value taken
// from the circuit can never start a header line of its own.
QString OneLine(const QString& text);

// A header value: as it stands when it is printable ASCII, else one UTF-8
// encoded word.
QByteArray HeaderText(const QString& text);

// Sends the mail; false when it did not go (no server, refused login or
// recipient, broken connection). Blocks within the limits above.
bool Send(const SmtpAccount& account, const SmtpMail& mail);

} // namespace smtp
