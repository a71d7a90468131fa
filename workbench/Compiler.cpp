// TForm1: compiling the project into a stand-alone program.

#include "workbench/Compiler.h"

#include "core/FileNames.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/PanelRecord.h"
#include "core/Schaltung.h"
#include "workbench/CompileDlg.h"
#include "workbench/Main.h"
#include "workbench/PanelWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>

// ================================================================ names

namespace {

QString projectBaseName(const QString& projectFileName)
{
    return QFileInfo(projectFileName).completeBaseName();
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString errorMark()
{
    return Lang3("*** FEHLER ***", "*** ERROR ***", "*** ERREUR ***");
}

// Copies in pieces into a temporary file that replaces the target only when
// complete; the copy keeps the source's permissions (a program stays
// executable).
bool copyFileAtomically(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

QString sectionName(int number, const TIOBauteil& component)
{
    return QStringLiteral("%1.%2%3").arg(number).arg(component.TypePrefix()).arg(component.Number());
}

template <class Visit>
void walkHardware(TPlatine& board, int& number, const Visit& visit)
{
    const int own = number;
    for (const auto& o : board.Objects())
        if (auto* host = dynamic_cast<THardwareHost*>(o.get()))
            if (auto* component = dynamic_cast<TIOBauteil*>(o.get()))
                visit(*host, sectionName(own, *component));
    for (const auto& o : board.Objects()) {
        auto* component = dynamic_cast<TIOBauteil*>(o.get());
        if (!component || !component->IsMacro() || !component->InnerBoard())
            continue;
        ++number;
        walkHardware(*component->InnerBoard(), number, visit);
    }
}

} // namespace

QString CompilationFolderName(const QString& projectFileName)
{
    const QString name = projectFileName.isEmpty() ? QString() : projectBaseName(projectFileName).toUpper();
    return QStringLiteral("Compilation_") + name;
}

QString CompiledProgramName(const QString& projectFileName)
{
    return projectFileName.isEmpty() ? QStringLiteral("compilation") : projectBaseName(projectFileName).toLower();
}

void WriteHardwareSettings(TPlatine& board, IniFile& ini, int& number)
{
    walkHardware(board, number, [&](THardwareHost& host, const QString& section) { host.SaveToIni(ini, section); });
}

void ReadHardwareSettings(TPlatine& board, const IniFile& ini, int& number)
{
    walkHardware(board, number, [&](THardwareHost& host, const QString& section) { host.LoadFromIni(ini, section); });
}

// ================================================================ main window

TCompiler& TForm1::CompilerDialog()
{
    if (!m_compiler) {
        m_compiler = new TCompiler(this);
        m_compiler->setWindowModality(Qt::ApplicationModal);
    }
    return *m_compiler;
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
    const QString folder = dialog.CompilePath->text().trimmed();
    const QString program = dialog.FileEdit->text().trimmed();
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program == QLatin1String(".") ||
        program == QLatin1String("..")) {
        showMessage(Lang3("Der Name der ausführbaren Datei ist ungültig.", "The name of the executable file is invalid.",
                          "Le nom du fichier exécutable n´est pas valable."),
                    Msg::Icon::Error, Msg::OkOnly, QStringLiteral("Compiler"));
        return;
    }
    if (!PrepareTargetFolder(folder)) {
        dialog.AddStatus(folder + Lang3(" ... *** NICHT ERSTELLT ***", " ... *** NOT CREATED ***", " ... *** NON CREE ***"));
        return;
    }
    dialog.AddStatus(folder + QStringLiteral(" ... OK"));
    const QString target = withSlash(QDir::cleanPath(folder));
    QDir().mkpath(target + QStringLiteral("Settings"));
    QDir().mkpath(target + QStringLiteral("Data"));
    const QString programPath = target + program;
    CompileProject(programPath);
    if (button == dialog.StartBtn) {
        if (StartCompiledProgram)
            StartCompiledProgram(programPath);
        else
            QProcess::startDetached(programPath, {}, target);
    }
}

bool TForm1::PrepareTargetFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (QFileInfo(folder).isDir()) {
        const QString question =
            Lang3("Das Zielerzeichnis existiert schon. Darin enthaltene Dateien werden überschrieben.\r"
                  "Möchten Sie das Projekt trotzdem compilieren?",
                  "The destination directory already exists! Existing files will be overwritten.\rContinue compilation?",
                  "Le dossier de destination existe déjà ! Les fichiers existants seront écrasés.\r"
                  "Continuer la compilation?");
        return showMessage(question, Msg::Icon::Question, Msg::YesNo, QStringLiteral("Compiler")) == Msg::Yes;
    }
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    showMessage(Lang3("Zielverzeichnis konnte nicht angelegt werden.", "Error in creation of destination directory.",
                      "Erreur dans la création du dossier de destination."),
                Msg::Icon::Error, Msg::OkOnly, Lang3("Compiler", "Compiler", "Compilateur"));
    return false;
}

bool TForm1::CopyProjectFile(const QString& source, const QString& target)
{
    TCompiler& dialog = CompilerDialog();
    dialog.AddStatus(QFileInfo(target).fileName().toLower() + QStringLiteral(" ... "));
    dialog.repaint();
    const bool ok = copyFileAtomically(source, target);
    dialog.AppendStatus(ok ? QStringLiteral("OK") : errorMark());
    return ok;
}

void TForm1::copyDataFile(const QString& stored, const QString& folder)
{
    if (stored.trimmed().isEmpty())
        return;
    QString source = resolveFileName(stored, ProjectFolder);
    if (!QFileInfo(source).isFile())
        source = resolveFileName(stored, ExeFolder);
    const QString name = storedFilePart(stored);
    const QString key = name.toLower();
    const QString absolute = QFileInfo(source).absoluteFilePath();
    if (const auto taken = m_compiledNames.constFind(key); taken != m_compiledNames.constEnd()) {
        // The same file named twice is copied once; another file of the
        // same name would overwrite it.
        if (*taken != absolute)
            CompilerDialog().AddStatus(key + QStringLiteral(" ... ") + errorMark() + QLatin1Char(' ') +
                                       Lang3("Name schon vergeben: %1", "name already taken: %1", "nom déjà pris : %1")
                                           .arg(QDir::toNativeSeparators(source)));
        return;
    }
    m_compiledNames.insert(key, absolute);
    CopyProjectFile(source, folder + name);
}

void TForm1::CopyComponentFiles(TPlatine& board, const QString& folder)
{
    for (const auto& o : board.Objects()) {
        auto* component = dynamic_cast<TIOBauteil*>(o.get());
        if (!component)
            continue;
        for (const QString& file : component->DataFiles())
            copyDataFile(file, folder);
        if (component->IsMacro() && component->InnerBoard())
            CopyComponentFiles(*component->InnerBoard(), folder);
    }
}

void TForm1::CopyPanelFiles(TDesign& design, const QString& folder)
{
    for (const QString& file : design.DataFiles())
        copyDataFile(file, folder);
}

void TForm1::CompileProject(const QString& programPath)
{
    TCompiler& dialog = CompilerDialog();
    const QString target = withSlash(QFileInfo(programPath).absolutePath());
    repaint();
    dialog.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status->setText(QStringLiteral("Compilation..."));
    m_compiledNames.clear();
    const auto take = [this](const QString& path) {
        m_compiledNames.insert(QFileInfo(path).fileName().toLower(), QFileInfo(path).absoluteFilePath());
    };

    // The program and the files beside it.
    take(programPath);
    CopyProjectFile(m_setup.ProgramFile, programPath);
    for (const char* name : {"SPRACHE.INI", "Settings/Colors.dat", "Settings/SPEED.INI"}) {
        const QString source = resolveFileName(QString::fromLatin1(name), ExeFolder);
        if (!QFileInfo(source).isFile())
            continue;
        const QString relative = QDir(ExeFolder).relativeFilePath(source);
        take(target + relative);
        CopyProjectFile(source, target + relative);
    }

    // The project.
    take(target + QStringLiteral("comp.mod"));
    writeCompiledProject(target + QStringLiteral("comp.mod"));

    // The data files, the front panel's help document and icon.
    CopyComponentFiles(*RootBoard(), target);
    if (TDesign* design = RootDesign())
        CopyPanelFiles(*design, target);
    const TPanelWindowRecord record = m_frontPanel ? m_frontPanel->ProjectRecord() : PanelRecord();
    for (const QString& file : {record.HelpFile, record.IconFile})
        if (!file.trimmed().isEmpty() && QFileInfo(resolveFileName(file, ProjectFolder)).isFile())
            copyDataFile(file, target);

    // The hardware settings, written anew.
    {
        IniFile ini(target + QStringLiteral("Settings/HARDWARE.INI"));
        ini.clear();
        int number = 1;
        WriteHardwareSettings(*RootBoard(), ini, number);
        QString error;
        if (!ini.save(&error, true))
            dialog.AddStatus(QStringLiteral("hardware.ini ... ") + errorMark() + QLatin1Char(' ') + error);
    }

    // The panel's run-time states, which the compiled program reads when its
    // run starts.
    if (m_frontPanel && m_frontPanel->AutoSave()) {
        m_frontPanel->SetRunMode(true);
        IniFile states(StateFileName(target + QStringLiteral("comp.mod")));
        m_frontPanel->SaveDefaultSettings(states);
        QString error;
        if (!states.save(&error, true))
            dialog.AddStatus(QFileInfo(states.fileName()).fileName().toLower() + QStringLiteral(" ... ") +
                             errorMark() + QLatin1Char(' ') + error);
        m_frontPanel->SetRunMode(false);
    }

    Status->setText(QStringLiteral("---"));
    QApplication::restoreOverrideCursor();
    dialog.AddStatus(QString());
    dialog.AddStatus(Lang3("Fertig.", "Completed.", "Terminé."));
}

bool TForm1::writeCompiledProject(const QString& path)
{
    TCompiler& dialog = CompilerDialog();
    dialog.AddStatus(QStringLiteral("comp.mod ... "));
    // Written with the compiled program's filler integers; the project keeps
    // its own name.
    const QString name = ProjectName();
    SetCompiledProject(true);
    const bool saved = SaveProject(path);
    SetCompiledProject(false);
    SetProjectCaption(name);
    dialog.AppendStatus(saved ? QStringLiteral("OK") : errorMark());
    return saved;
}

void TForm1::ReadCompiledHardwareSettings()
{
    if (!RootBoard())
        return;
    const IniFile ini(resolveFileName(QStringLiteral("Settings/HARDWARE.INI"), ExeFolder));
    int number = 1;
    ReadHardwareSettings(*RootBoard(), ini, number);
}

void TForm1::WriteCompiledHardwareSettings()
{
    if (!RootBoard())
        return;
    IniFile ini(resolveFileName(QStringLiteral("Settings/HARDWARE.INI"), ExeFolder));
    ini.clear();
    int number = 1;
    WriteHardwareSettings(*RootBoard(), ini, number);
    QString error;
    if (!ini.save(&error, true))
        showError(error);
}
