/*
 * Runs a compile from the dialog or directly for a given program path. Run fills the dialog and
 * waits in exec, while its buttons come back through OnCompile to ButtonClicked. Both ways build a
 * fresh TProjectCompiler whose status goes to the dialog, and both pass through compileWith, which
 * shows the dialog and the wait cursor around the work.
 */
#include "workbench/CompileCommand.h"

#include "core/Globals.h"
#include "workbench/CompileDlg.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

TCompileCommand::TCompileCommand(TProject& project, QString programFile, QWidget* window)
    : m_project(project), m_programFile(std::move(programFile)), m_window(window)
{
}

TCompileCommand::~TCompileCommand() = default;

TCompiler& TCompileCommand::Dialog()
{
    if (!m_dialog) {
        m_dialog = new TCompiler(m_window);
        m_dialog->setWindowModality(Qt::ApplicationModal);
    }
    return *m_dialog;
}

TProjectCompiler TCompileCommand::projectCompiler()
{
    // The status callback captures this, so the compiler must not outlive the command.
    TProjectCompiler compiler(m_project, m_programFile);
    // Each status line shows as soon as it is there.
    compiler.OnStatus = [this](const QStringList& lines) {
        TCompiler& dialog = Dialog();
        dialog.ClearStatus();
        for (const QString& line : lines)
            dialog.AddStatus(line);
        // Painted directly, because the compile runs inside the click handler and the event loop
        // gets no turn until it ends.
        dialog.repaint();
    };
    return compiler;
}

void TCompileCommand::Run()
{
    TCompiler& dialog = Dialog();
    dialog.CompilationFolder = CompilationFolderName(ProjectFileName);
    // The assignment outlasts the dialog: later readers of ProjectFolder see ExeFolder too.
    if (ProjectFolder.isEmpty())
        ProjectFolder = ExeFolder;
    // Only the folder name added here is lower case: the user's own path
    // keeps its letters, since this file system tells them apart.
    dialog.CompilePath->setText(dialog.TargetFor(ProjectFolder));
    dialog.FileEdit->setText(CompiledProgramName(ProjectFileName));
    dialog.OnCompile = [this](QPushButton* button) { ButtonClicked(button); };
    dialog.exec();
    dialog.OnCompile = nullptr;
}

void TCompileCommand::ButtonClicked(QPushButton* button)
{
    TCompiler& dialog = Dialog();
    dialog.ClearStatus();
    TProjectCompiler compiler = projectCompiler();
    QString programPath;
    // A failed compile ends here, so nothing is started and the status lines stay on view.
    if (!compileWith([&] {
            return compiler.Compile(dialog.CompilePath->text().trimmed(), dialog.FileEdit->text().trimmed(),
                                    &programPath);
        }))
        return;
    if (button == dialog.StartBtn) {
        if (StartCompiledProgram)
            StartCompiledProgram(programPath);
        else
            QProcess::startDetached(programPath, {}, QFileInfo(programPath).absolutePath());
    }
}

bool TCompileCommand::compileWith(const std::function<bool()>& compile)
{
    m_window->repaint();
    // Must come before the compile: showing a hidden dialog clears its status lines. When Run
    // already has it open, this changes nothing.
    Dialog().show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ShowStatus)
        ShowStatus(QStringLiteral("Compilation..."));
    const bool done = compile();
    if (ShowStatus)
        ShowStatus(QStringLiteral("---"));
    // Qt stacks override cursors, so each one set needs its own restore.
    QApplication::restoreOverrideCursor();
    return done;
}

void TCompileCommand::CompileProject(const QString& programPath)
{
    TProjectCompiler compiler = projectCompiler();
    compileWith([&] {
        compiler.CompileProject(programPath);
        return true;
    });
}
