#pragma once
// The e-mail component: on a falling edge of "|SND" one mail goes through
// the SMTP server of its settings, to the trimmed non-empty lines of its
// recipient list and the trimmed "$TO", with "$SUB" as the subject and the
// body lines with "$Pn" replaced by the text of parameter input n (the
// highest n first, so "$P10" is never read as "$P1" and a "0"). Existing
// attachment files go with it, missing ones are left out; a mail without
// any recipient is not sent. The mail goes through the mail service
// (core/ComponentServices.h). A mail that cannot be sent is dropped
// silently and the run goes on; the next edge tries again. The send blocks
// the step within the time limits of the program's transport
// (components/misc/SmtpMail.h: a few seconds per reply of the server).
//
// The recipient list is kept only while the component lives (the stream
// has no place for it); the password is stored with the project as it
// stands.

#include "components/misc/MiscBase.h"
#include "core/ComponentServices.h"

class TBTEmailSenden : public MiscComponent {
    QX_CLASS(TBTEmailSenden)

public:
    static constexpr int kMinParameters = 1;
    static constexpr int kMaxParameters = 20;

    TBTEmailSenden();
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    int ParameterCount() const { return InputCount() - 3; }
    // The mail a falling edge sends now.
    SmtpMail Message() const;

    SmtpAccount Account;
    QStringList Recipients;
    QStringList Body;
    QStringList Attachments;

private:
    bool m_last = false;
};
