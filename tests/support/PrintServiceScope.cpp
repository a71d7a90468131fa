/*
 * Chooses which CUPS server this process uses by rewriting an environment variable and telling the
 * library to read it again. UseNoPrintService keeps the starting value in a second variable, from
 * which a MachinePrintService takes it back until its destructor restores what it replaced. So
 * UseNoPrintService has to run first.
 */
#include "tests/support/PrintServiceScope.h"

#include "core/ui/PrintService.h"

#include <QProcess>
#include <QStringList>

#include <cups/cups.h>

namespace {

constexpr char kServer[] = "CUPS_SERVER";
// The print service the tests were started with (empty: the machine's default).
constexpr char kMachineServer[] = "QX_MACHINE_CUPS_SERVER";

void useServer(const QByteArray& server)
{
    if (server.isEmpty())
        qunsetenv(kServer);
    else
        qputenv(kServer, server);
    // The print service library reads the variable again at its next request.
    cupsSetServer(nullptr);
}

} // namespace

void UseNoPrintService()
{
    // Only the first call saves the value; a repeated call would otherwise save the dead socket
    // path as the machine's server.
    if (!qEnvironmentVariableIsSet(kMachineServer))
        qputenv(kMachineServer, qgetenv(kServer));
    useServer("/nonexistent/quendrix-tests/cups.sock");
}

MachinePrintService::MachinePrintService() : m_previous(qgetenv(kServer))
{
    useServer(qgetenv(kMachineServer));
}

MachinePrintService::~MachinePrintService()
{
    useServer(m_previous);
}

bool MachinePrintService::Answers(QString* why) const
{
    const QString problem = printservice::Unreachable();
    if (why)
        *why = problem;
    return problem.isEmpty();
}

bool MachinePrintService::Administer(const QString& tool, const QStringList& arguments, QString* output) const
{
    // The child inherits this process's environment, so the tool addresses the server selected by
    // the constructor.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // A tool that does not start, or runs longer than 30 s, also counts as failed.
    const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return ok;
}

bool MachinePrintService::AddQueue(const QString& queue, QString* output) const
{
    return Administer(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("file:/dev/null"), QStringLiteral("-m"), QStringLiteral("raw")},
                      output);
}
