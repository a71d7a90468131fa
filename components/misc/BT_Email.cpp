/*
 * Sends a mail when input 0 goes from high to low. Calculate() finds the edge, Message() builds
 * the mail from the inputs and lists as they are at that moment, and Mail() sends it with the
 * stored account. The two stream methods must keep the same order of fields, since nothing in the
 * stream names them.
 */
#include "components/misc/BT_Email.h"

#include "components/misc/SmtpMail.h"
#include "core/ForeignFloat.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <QFileInfo>

namespace {

const QString kParameter = QStringLiteral("$P");

// The count comes first, because readLines() uses it to know where the list ends.
void writeLines(StreamWriter& writer, const QStringList& lines)
{
    writer.writeInteger(int(lines.size()));
    for (const QString& line : lines)
        writer.writeString(line);
}

QStringList readLines(StreamReader& reader)
{
    const int count = reader.readInteger();
    if (count < 0)
        reader.fail(StreamError::Kind::BadLength,
                    Lang3("Zeilenzahl %1", "line count %1", "nombre de lignes %1").arg(count));
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << reader.readString();
    return lines;
}

} // namespace

TBTEmailSenden::TBTEmailSenden() : MiscComponent(misc::Texts{"@mail", "@mail", "@mail"}, "@mail")
{
    // Three fixed inputs and 1 to 20 parameters make 4 to 23 pins. All twenty parameter names are
    // set first; then the count is cut to 4.
    SetInputRange(3 + kMinParameters, 3 + kMaxParameters);
    SetPins(QStringList{QStringLiteral("|SND"), QStringLiteral("$TO"), QStringLiteral("$SUB")} +
                misc::NumberedNames(kParameter, 1, kMaxParameters),
            {});
    SetInputCount(3 + kMinParameters);
    SetTypePrefix(QStringLiteral("@mail"));
    HasDialog = true;
    HelpContext = 18567;
}

SmtpMail TBTEmailSenden::Message() const
{
    SmtpMail mail;
    mail.SenderName = GetName();
    // The text of input 1 is treated as one more line after the stored recipients. An address
    // given twice stays in twice.
    for (const QString& line : Recipients + QStringList{GetInputString(1)}) {
        const QString address = smtp::OneLine(line).trimmed();
        if (!address.isEmpty())
            mail.Recipients << address;
    }
    mail.Subject = smtp::OneLine(GetInputString(2));
    const int k = ParameterCount();
    QStringList values;
    // Parameter n sits on input 2 + n, so "$P1" is input 3 and its text is values[0].
    for (int n = 1; n <= k; ++n)
        values << GetInputString(2 + n);
    // Works on a copy of the line, so Body keeps its placeholders for the next mail.
    for (QString line : Body) {
        for (int n = k; n >= 1; --n)
            line.replace(kParameter + QString::number(n), values[n - 1]);
        mail.BodyLines << line;
    }
    for (const QString& line : Attachments) {
        const QString path = line.trimmed();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            mail.Attachments << path;
    }
    return mail;
}

void TBTEmailSenden::Calculate()
{
    const bool level = GetInputBool(0);
    const bool fell = m_last && !level;
    // Stored before the return, so a level that stays low sends only once. m_last starts false, so
    // a low input in the first step sends nothing.
    m_last = level;
    if (!fell)
        return;
    const SmtpMail mail = Message();
    // A mail that did not go is dropped. The mail library's floating-point
    // flags are not the circuit's.
    if (!mail.Recipients.isEmpty())
        foreignFloat([&] { return Mail().Send(Account, mail); });
}

void TBTEmailSenden::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeString(Account.Host);
    writer.writeInteger(Account.Port);
    writer.writeString(Account.User);
    writer.writeString(Account.Password);
    writer.writeString(Account.Sender);
    writeLines(writer, Body);
    writeLines(writer, Attachments);
}

void TBTEmailSenden::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    Account.Host = reader.readString();
    Account.Port = reader.readInteger();
    Account.User = reader.readString();
    Account.Password = reader.readString();
    Account.Sender = reader.readString();
    Body = readLines(reader);
    Attachments = readLines(reader);
}
