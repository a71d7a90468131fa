// TForm1: the compile command. The dialog names the target folder and the
// program; the compile itself is TProjectCompiler's, on the window's
// project, and the dialog lists its status lines.

#include "workbench/ProjectCompiler.h"

#include "core/Globals.h"
#include "workbench/CompileDlg.h"
#include "workbench/Main.h"
#include "workbench/Project.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

TCompiler& TForm1::CompilerDialog()
{
    if (!m_compiler) {
        m_compiler = new TCompiler(this);
        m_compiler->setWindowModality(Qt::ApplicationModal);
    }
    return *m_compiler;
}

TProjectCompiler TForm1::projectCompiler()
{
    TProjectCompiler compiler(*m_project, m_setup.ProgramFile);
    // Each status line shows as soon as it is there.
    compiler.OnStatus = [this](const QStringList& lines) {
        TCompiler& dialog = CompilerDialog();
        dialog.ClearStatus();
        for (const QString& line : lines)
            dialog.AddStatus(line);
        dialog.repaint();
    };
    return compiler;
}

void TForm1::CompilierenClick()
{
    TCompiler& dialog = CompilerDialog();
    dialog.CompilationFolder = CompilationFolderName(ProjectFileName);
    if (ProjectFolder.isEmpty())
        ProjectFolder = ExeFolder;
    // Only the folder name added here is lower case: the user's own path
    // keeps its letters, since this file system tells them apart.
    dialog.CompilePath->setText(dialog.TargetFor(ProjectFolder));
    dialog.FileEdit->setText(CompiledProgramName(ProjectFileName));
    dialog.OnCompile = [this](QPushButton* button) { CompileButtonClick(button); };
    dialog.exec();
    dialog.OnCompile = nullptr;
}

void TForm1::CompileButtonClick(QPushButton* button)
{
    TCompiler& dialog = CompilerDialog();
    dialog.ClearStatus();
    TProjectCompiler compiler = projectCompiler();
    QString programPath;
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

bool TForm1::compileWith(const std::function<bool()>& compile)
{
    repaint();
    CompilerDialog().show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status->setText(QStringLiteral("Compilation..."));
    const bool done = compile();
    Status->setText(QStringLiteral("---"));
    QApplication::restoreOverrideCursor();
    return done;
}

bool TForm1::PrepareTargetFolder(const QString& folder)
{
    return TProjectCompiler::PrepareTargetFolder(folder);
}

void TForm1::CompileProject(const QString& programPath)
{
    TProjectCompiler compiler = projectCompiler();
    compileWith([&] {
        compiler.CompileProject(programPath);
        return true;
    });
}

void TForm1::ReadCompiledHardwareSettings()
{
    TProjectCompiler::ReadCompiledHardwareSettings(*m_project);
}

void TForm1::WriteCompiledHardwareSettings()
{
    TProjectCompiler::WriteCompiledHardwareSettings(*m_project);
}
