// The properties dialog of the e-mail component.

#include "components/common/KitDlg.h"
#include "components/misc/BT_Email.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <optional>

namespace {

// The port a text names: a whole number from 1 to 65535.
std::optional<int> portOf(const QString& text)
{
    // "1" and "65535" pass; "0", "65536" and text that is no whole number give nullopt.
    const std::optional<std::int32_t> n = WholeNumber(text);
    if (!n || *n < 1 || *n > 65535)
        return std::nullopt;
    return *n;
}

} // namespace

// Edits copies of the settings and writes them back only when the dialog returns mrOk, so any
// other result leaves the component's settings as they were.
int TBTEmailSenden::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    TPropScrollbox& rows = dialog.Rows();
    int k = ParameterCount();
    SmtpAccount account = Account;
    QString port = QString::number(Account.Port);
    QStringList recipients = Recipients;
    QStringList body = Body;
    QStringList attachments = Attachments;
    rows.AddSpinRow(Translate(QStringLiteral("Eingänge")), k, kMinParameters, kMaxParameters, 64);
    rows.AddCaptionRow(QStringLiteral("SMTP"));
    rows.AddEditRow(QStringLiteral("Server"), account.Host, 0, 220);
    rows.AddEditRow(QStringLiteral("Login name"), account.User, 0, 220);
    rows.AddEditRow(QStringLiteral("Password"), account.Password, 0, 220);
    // LastRow() is the row added just before, so this must stay directly behind the password row.
    rows.LastRow().Masked = true;
    rows.AddNumberRow(QStringLiteral("Port"), port, 0, 64, TextRule::WholeNumber);
    // A whole number that is no port keeps the dialog open; the stored port
    // may stay as it is.
    the_Default_Dlg().CanAccept = [&row = rows.LastRow(), shown = port] {
        const QString text = row.Pending.toString();
        // A stored port of 0 shows as "0" and passes as long as it is not edited; portOf then
        // gives nothing below and the stored number stays.
        if (text == shown || portOf(text))
            return true;
        showError(Lang3("\"%1\" ist keine gültige Portnummer.", "\"%1\" is not a valid port number.",
                        "« %1 » n'est pas un numéro de port valide.")
                      .arg(text));
        return false;
    };
    rows.AddEditRow(QStringLiteral("Email address"), account.Sender, 0, 220);
    rows.AddCaptionRow(QStringLiteral("Message"));
    rows.AddMemoRow(Translate(QStringLiteral("Empfänger")), recipients, 220, 50);
    rows.AddMemoRow(Translate(QStringLiteral("Text")), body, 220, 150);
    rows.AddMemoRow(QStringLiteral("Attachments"), attachments, 220, 50);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result != mrOk)
        return result;
    // Three inputs are there besides the parameters, so 2 parameters make 5 inputs when the range
    // allows 2.
    SetInputCount(3 + misc::ClampCount(k, kMinParameters, kMaxParameters));
    const std::optional<int> portNumber = portOf(port);
    // account still holds the old port, since the dialog edits the port as separate text; the new
    // number is therefore set after this copy.
    Account = account;
    Recipients = recipients;
    Body = body;
    Attachments = attachments;
    if (portNumber)
        Account.Port = *portNumber;
    return result;
}
