// TForm1: printing the board of the current tab through the print preview,
// and the commands of the compiler, the update check and the info box.

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/Schaltung.h"
#include "core/ui/PreviewDlg.h"
#include "workbench/BoardPrint.h"
#include "workbench/CompileCommand.h"
#include "workbench/InfoBox.h"
#include "workbench/UpdateCheck.h"

#include <QAction>

void TForm1::connectToolCommands()
{
    TCommandTable& table = Commands();
    table.Add({QStringLiteral("print"), [this] { Drucken1Click(); }, {Drucken1, ToolButton4},
               [this] { return CurrentBoard() && CurrentBoard()->ObjectCount() > 0; }});
    table.Add({QStringLiteral("update"),
               [this] {
                   if (!RunTimeMode)
                       ShowUpdateDialog(m_settings, m_setup.ProgramFile, this);
               },
               {InternetUpdate1}});
    table.Add({QStringLiteral("info"), [this] { ShowInfoBox(this); }, {Info}});
    table.Add({QStringLiteral("compile"), [this] { m_compile->Run(); }, {Compilieren, tb_Compile}});
}

TPreviewDlg& TForm1::PreviewDialog()
{
    if (!m_previewDlg) {
        m_previewDlg = new TPreviewDlg(this);
        m_previewDlg->setWindowModality(Qt::ApplicationModal);
    }
    return *m_previewDlg;
}

void TForm1::Drucken1Click()
{
    TPlatine* board = CurrentBoard();
    if (!board)
        return;
    board->SelectAll(false);
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("Quendrix");
    // The board printout has neither a background nor an inscription.
    job.ShowBackground = false;
    job.ShowInscription = false;
    job.Paint = [board](QPainter& painter, QSize area, bool preview, TPrintSettings& settings) {
        PrintBoard(*board, painter, area, preview, settings);
    };
    RunPreview(PreviewDialog(), board->PrintSettings, job);
}
