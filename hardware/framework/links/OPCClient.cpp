#include "hardware/framework/links/OPCClient.h"

#include "core/Globals.h"

namespace {

// Linux has no COM or DCOM: no server is registered anywhere and none can
// be created.
class NoComOpc final : public OpcService {
public:
    QStringList Servers(const QString&) override { return {}; }
    std::unique_ptr<OpcServerConnection> CreateServer(const QString& host, const QString& progId) override
    {
        throw OpcError(OpcUnavailableMessage(host, progId));
    }
};

NoComOpc& production()
{
    static NoComOpc service;
    return service;
}

OpcService* s_installed = nullptr;

} // namespace

OpcService& Opc()
{
    return s_installed ? *s_installed : production();
}

void InstallOpc(OpcService* service)
{
    s_installed = service;
}

QString OpcUnavailableMessage(const QString& host, const QString& progId)
{
    // Both names come from the project file: quoted, so that no byte of
    // theirs can break or stretch the message.
    const QString where = host.isEmpty() ? QString() : QStringLiteral(" (Host \"%1\")").arg(QuotedFileText(host));
    return Lang3("Der OPC-Server \"%1\"%2 kann nicht erstellt werden: OPC DA braucht COM/DCOM, "
                 "das es unter Linux nicht gibt.",
                 "The OPC server \"%1\"%2 cannot be created: OPC DA needs COM/DCOM, "
                 "which Linux does not have.",
                 "Le serveur OPC \"%1\"%2 ne peut pas être créé : OPC DA nécessite COM/DCOM, "
                 "absent sous Linux.")
        .arg(QuotedFileText(progId), where);
}
