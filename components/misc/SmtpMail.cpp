#include "components/misc/SmtpMail.h"

#include "core/Clock.h"

#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace smtp {

QString OneLine(const QString& text)
{
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return line;
}

QByteArray HeaderText(const QString& text)
{
    const QString line = OneLine(text);
    bool plain = true;
    for (QChar c : line)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (plain)
        return line.toLatin1();
    return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

curl_slist* append(curl_slist* list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list, line.constData());
    return grown ? grown : list;
}

// "<address>" for the envelope.
QByteArray envelope(const QString& address)
{
    return "<" + OneLine(address).trimmed().toUtf8() + ">";
}

// The sender as the From header shows it: "name" <address>.
QByteArray fromHeader(const QString& name, const QString& address)
{
    QByteArray shown = HeaderText(name);
    if (!shown.startsWith("=?")) {
        shown.replace('\\', "\\\\");
        shown.replace('"', "\\\"");
        shown = '"' + shown + '"';
    }
    return "From: " + shown + " " + envelope(address);
}

} // namespace

} // namespace smtp

bool SmtpTransport::Send(const SmtpAccount& account, const SmtpMail& mail)
{
    using namespace smtp;
    if (mail.Recipients.isEmpty())
        return false;  // the server would refuse it
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return false;
    CURL* c = curl.get();

    const QByteArray url = "smtp://" + OneLine(account.Host).trimmed().toUtf8() + ":" +
                           QByteArray::number(account.Port) + "/";
    const QByteArray from = envelope(account.Sender);
    const QByteArray user = account.User.toUtf8();
    const QByteArray password = account.Password.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // What the server answers is not printed anywhere.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    // The limits of SmtpMail.h, all libcurl's own: an exchange dropped from
    // outside would still be ended with the body's closing dot.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_limits.ConnectMs));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_limits.ReplySeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_limits.ReplySeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_limits.TotalMs));
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    CurlPtr<curl_slist> recipients;
    QStringList shownRecipients;
    for (const QString& r : mail.Recipients) {
        recipients.reset(append(recipients.release(), envelope(r)));
        shownRecipients << OneLine(r).trimmed();
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    CurlPtr<curl_slist> headers;
    for (const QByteArray& h :
         {"Date: " + Clock::instance().now().toString(Qt::RFC2822Date).toLatin1(),
          fromHeader(mail.SenderName, account.Sender), "To: " + shownRecipients.join(QStringLiteral(", ")).toUtf8(),
          "Subject: " + HeaderText(mail.Subject)})
        headers.reset(append(headers.release(), h));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(curl_mime_init(c));
    const QByteArray body = mail.BodyLines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& path : mail.Attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        const QByteArray local = QFile::encodeName(path);
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        curl_mime_filedata(part, local.constData());
        curl_mime_filename(part, name.constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    return curl_easy_perform(c) == CURLE_OK;
}

