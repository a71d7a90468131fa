/*
 * Sends one mail through libcurl and builds the header lines it needs. Send() prepares a handle,
 * the recipient list, the headers and a MIME body with attachments, then runs the whole exchange
 * in one blocking call. The helpers before it turn free text into header values: line breaks are
 * removed first, then text that is not printable ASCII is encoded, and long values are folded.
 * What libcurl only points to, such as the lists and the MIME tree, has to live until that call
 * returns, so smart pointers in Send() hold it.
 */
#include "components/misc/SmtpMail.h"

#include "core/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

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

namespace {

// Whether every character is printable ASCII.
bool isPrintableAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Joins words by blanks, replacing a blank by a line break and a blank
// wherever the line would grow past kMaxHeaderLine (a word longer than a
// line stays whole). The first line starts at column `used`.
QByteArray foldWords(const QList<QByteArray>& words, int used)
{
    QByteArray out;
    // `column` counts what the current line already holds. With 69 used, a word of 8 still fits
    // (69 + 1 + 8 = 78), while one of 9 moves to a new line, where the count restarts at 1 for the
    // leading blank.
    qsizetype column = used;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0) {
            const bool fits = column + 1 + words[i].size() <= kMaxHeaderLine;
            out += fits ? " " : "\r\n ";
            column = fits ? column + 1 : 1;
        }
        out += words[i];
        column += words[i].size();
    }
    return out;
}

// UTF-8 encoded words of whole characters, the first at most
// kMaxHeaderLine - used characters long, every one at most 75 (the limit of
// an encoded word).
QList<QByteArray> encodedWords(const QString& text, int used)
{
    static constexpr int kMaxWord = 75;
    static constexpr int kFrame = 12;  // "=?UTF-8?B?" and "?="
    // Base64 turns 3 bytes into 4 characters, so only whole groups count: a word of 75 has 63
    // characters inside its frame, which is 15 groups or 45 bytes.
    const auto bytesFor = [](int length) { return (length - kFrame) / 4 * 3; };
    QList<QByteArray> words;
    QByteArray chunk;
    // Only the first word shares its line with the field name. After the 9 characters of "Subject:
    // " it may be 69 long, which gives 42 bytes; later words get the full 45.
    int room = bytesFor(std::min(kMaxWord, kMaxHeaderLine - used));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, since half of it has no valid UTF-8 form.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // The test for an empty chunk lets a character through even when `room` is smaller than
        // it, so each word carries at least one character and the loop moves on.
        if (!chunk.isEmpty() && chunk.size() + character.size() > room) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
            room = bytesFor(kMaxWord);
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words;
}

} // namespace

QByteArray HeaderText(const QString& text, int used)
{
    const QString line = OneLine(text);
    // Line breaks must be gone before this test, as they are not printable and would force the
    // encoded form. Splitting at single blanks keeps runs of blanks: they become empty words and
    // are joined again.
    if (isPrintableAscii(line))
        return foldWords(line.toLatin1().split(' '), used);
    // Mail readers drop the blank between two neighbouring encoded words, so the folding adds
    // nothing to the text shown.
    return foldWords(encodedWords(line, used), used);
}

QByteArray MessageId(const QString& sender)
{
    const QString address = OneLine(sender).trimmed();
    // Without an @, lastIndexOf() gives -1 and mid(0) returns the whole address, which is why
    // `usable` also asks for the @ itself.
    QString domain = address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
    domain.remove(QLatin1Char('>'));
    const bool usable = address.contains(QLatin1Char('@')) && !domain.isEmpty() && isPrintableAscii(domain) &&
                        !domain.contains(QLatin1Char(' ')) && !domain.contains(QLatin1Char('<'));
    return "<" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
           (usable ? domain.toLatin1() : QByteArray("localhost")) + ">";
}

QByteArray AttachmentDisposition(const QString& fileName)
{
    const QByteArray head = "Content-Disposition: attachment;";
    const QString name = OneLine(fileName);
    // A quote or backslash would need escaping inside the quoted form, so such names take the
    // percent-encoded form below, as do names too long for one line.
    if (isPrintableAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\'))) {
        const QByteArray line = head + " filename=\"" + name.toLatin1() + "\"";
        if (line.size() <= kMaxHeaderLine)
            return line;
    }
    // RFC 2231: the UTF-8 bytes, all but the attribute characters written
    // as %XX.
    QByteArray value = "UTF-8''" + name.toUtf8().toPercentEncoding("!#$&+^`|");
    // 11 is the length of " filename*=". With the 32 characters of `head`, that leaves 35 for the
    // value.
    if (head.size() + 11 + value.size() <= kMaxHeaderLine)
        return head + " filename*=" + value;
    // Numbered sections, one a line, never splitting a %XX.
    QByteArray out = head;
    for (int section = 0; !value.isEmpty(); ++section) {
        const QByteArray key = " filename*" + QByteArray::number(section) + "*=";
        // The 1 is kept back for the semicolon. Section 0 has a key of 13 characters, so it takes
        // at most 64 of the value. The charset mark stands at the front of the value and thus
        // falls into section 0 alone.
        qsizetype take = std::min<qsizetype>(value.size(), kMaxHeaderLine - key.size() - 1);
        const qsizetype percent = value.lastIndexOf('%', take - 1);
        // A %XX starting at either of the last two places would be cut. With `take` 64, one at 62
        // covers 62..64, so the cut moves back to 62; one at 61 ends at 63 and stays.
        if (take < value.size() && percent >= 0 && percent >= take - 2)
            take = percent;
        out += "\r\n" + key + value.left(take) + (take < value.size() ? ";" : "");
        value.remove(0, take);
    }
    return out;
}

namespace {

// One overload for each libcurl type, so a single deleter serves the handle, the lists and the
// MIME tree.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// curl_slist_append() returns null on failure and leaves the list as it was. Returning the old
// list then keeps it owned, so it is still freed.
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
    // 7 stands for "From: " and the opening quote. An encoded name stays without quotes, because
    // readers do not decode encoded words inside a quoted string.
    QByteArray shown = HeaderText(name, 7);
    if (!shown.startsWith("=?")) {
        // Backslashes come first; the other way round, those added before the quotes would be
        // doubled too.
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
    // The global set-up belongs to the process, not to a handle, so it runs once however many
    // mails are sent and from whichever thread.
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
    // Keeps libcurl from using signals for its time limits, which would affect the whole process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // What the server answers is not printed anywhere.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    // The limits of SmtpMail.h, all libcurl's own: an exchange dropped from
    // outside would still be ended with the body's closing dot.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_limits.ConnectMs));
    // curl_easy_setopt() takes variable arguments and reads these options as long, hence the casts
    // from int here and around.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_limits.ReplySeconds));
    // Together with the next option: less than 1 byte a second for ReplySeconds ends the transfer.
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
        // release() has to come first. append() mostly returns the same head, and reset() on a
        // pointer still owned would free the list in use.
        recipients.reset(append(recipients.release(), envelope(r)));
        shownRecipients << OneLine(r).trimmed();
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    CurlPtr<curl_slist> headers;
    // The temporaries live until the loop ends, and curl_slist_append() copies each line. The 9 is
    // the length of "Subject: ".
    for (const QByteArray& h :
         {"Date: " + Clock::instance().now().toString(Qt::RFC2822Date).toLatin1(),
          fromHeader(mail.SenderName, account.Sender), "To: " + shownRecipients.join(QStringLiteral(", ")).toUtf8(),
          "Subject: " + HeaderText(mail.Subject, 9), "Message-ID: " + MessageId(account.Sender)})
        headers.reset(append(headers.release(), h));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(curl_mime_init(c));
    // Mail lines end in CR LF, the last one included; a mail without text still gets one empty
    // line.
    const QByteArray body = mail.BodyLines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // Keeps the body within 7-bit characters and short lines, whatever the circuit's text holds.
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& path : mail.Attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        const QByteArray local = QFile::encodeName(path);
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        curl_mime_filedata(part, local.constData());
        // The name only chooses the content type; the disposition header
        // carries it encoded for mail readers.
        curl_mime_filename(part, name.constData());
        // The last argument of curl_mime_headers() passes ownership to the MIME part, so this list
        // is not put into a CurlPtr, which would free it a second time.
        curl_slist* disposition = append(nullptr, AttachmentDisposition(QFileInfo(path).fileName()));
        if (disposition)
            curl_mime_headers(part, disposition, 1);
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // Blocks until the mail is accepted or a limit ends it. Every kind of failure comes back as
    // the same false.
    return curl_easy_perform(c) == CURLE_OK;
}

