/*
 * Builds a stand-alone folder from a project. Compile checks the program name and the folder, then
 * CompileProject copies the program, its settings files and the data files, saves the project as
 * comp.mod and writes the hardware settings. A failed copy or save marks a status line and the
 * work goes on. The copying steps share m_compiledNames, so the program's own files must be
 * entered there before the data files are copied. The last two functions run inside a compiled
 * program and use the same board walk for HARDWARE.INI as the compile does.
 */
#include "workbench/ProjectCompiler.h"

#include "core/FileNames.h"
#include "core/FilePlaces.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/PanelRecord.h"
#include "core/Schaltung.h"
#include "core/PanelWindow.h"
#include "core/WholeFile.h"
#include "workbench/Project.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// ================================================================ names

namespace {

// Drops the folder and just the last extension, so "plans/Lamp.v2.prj" gives "Lamp.v2".
QString projectBaseName(const QString& projectFileName)
{
    return QFileInfo(projectFileName).completeBaseName();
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
    const bool copied = WriteWholeFile(target, [&](QSaveFile& out) {
        QByteArray chunk;
        while (!in.atEnd()) {
            // Pieces of 1 MiB keep a large file out of memory. An empty source skips the loop and
            // still yields an empty target.
            chunk = in.read(1 << 20);
            // An empty chunk alone is no proof of failure, so the file's error state decides.
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                return false;
            // A short write, as on a full disk, counts as a failure of the whole copy.
            if (out.write(chunk) != chunk.size())
                return false;
        }
        return true;
    });
    if (!copied)
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

QString sectionName(int number, const TIOBauteil& component)
{
    return QStringLiteral("%1.%2%3").arg(number).arg(component.TypePrefix()).arg(component.Number());
}

// Visits the hardware of one board first, then descends into its macros. `number` is shared by the
// whole recursion and moves on with each inner board. Example: board 1 holds macros A and B, and A
// holds macro C; then A gets 2, C gets 3, B gets 4, and `number` ends at 4.
template <class Visit>
void walkHardware(TPlatine& board, int& number, const Visit& visit)
{
    // The section names need this board's own number, kept apart from the shared counter.
    const int own = number;
    for (const auto& o : board.Objects())
        if (auto* host = dynamic_cast<THardwareHost*>(o.get()))
            if (auto* component = dynamic_cast<TIOBauteil*>(o.get()))
                visit(*host, sectionName(own, *component));
    for (const auto& o : board.Objects()) {
        auto* component = dynamic_cast<TIOBauteil*>(o.get());
        // A macro without an inner board takes no number. Reading and writing both depend on this,
        // as a different count would shift the sections of the boards that follow.
        if (!component || !component->IsMacro() || !component->InnerBoard())
            continue;
        ++number;
        walkHardware(*component->InnerBoard(), number, visit);
    }
}

} // namespace

// "plans/Lamp.v2.prj" gives "Compilation_LAMP.V2".
QString CompilationFolderName(const QString& projectFileName)
{
    const QString name = projectFileName.isEmpty() ? QString() : projectBaseName(projectFileName).toUpper();
    return QStringLiteral("Compilation_") + name;
}

QString CompiledProgramName(const QString& projectFileName)
{
    return projectFileName.isEmpty() ? QStringLiteral("compilation") : projectBaseName(projectFileName).toLower();
}

// The caller sets `number` to the number of the board passed in, which is 1 for the root board.
// Sections already in `ini` are not removed here, so callers that want a fresh file clear it
// first.
void WriteHardwareSettings(TPlatine& board, IniFile& ini, int& number)
{
    walkHardware(board, number, [&](THardwareHost& host, const QString& section) { host.SaveToIni(ini, section); });
}

// Sections are found by position in the walk, so settings fit only while the macros stand in the
// same order as when they were written.
void ReadHardwareSettings(TPlatine& board, const IniFile& ini, int& number)
{
    walkHardware(board, number, [&](THardwareHost& host, const QString& section) { host.LoadFromIni(ini, section); });
}

// ================================================================ the compile

TProjectCompiler::TProjectCompiler(TProject& project, QString programFile)
    : m_project(project), m_programFile(std::move(programFile))
{
}

// The listener gets the whole list, not just the new line.
void TProjectCompiler::addStatus(const QString& line)
{
    m_status << line;
    if (OnStatus)
        OnStatus(m_status);
}

// Completes the last line, so no other status line may be added between a "name ... " line and its
// result.
void TProjectCompiler::appendStatus(const QString& text)
{
    // last() needs at least one entry.
    if (m_status.isEmpty())
        m_status << QString();
    m_status.last() += text;
    if (OnStatus)
        OnStatus(m_status);
}

// May open a message box, so it needs a user at the screen. An empty folder name is refused
// without a message.
bool TProjectCompiler::PrepareTargetFolder(const QString& folder)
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
    // A path that names an existing file also ends up here: it is no directory, the creation fails
    // and the error is shown.
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    showMessage(Lang3("Zielverzeichnis konnte nicht angelegt werden.", "Error in creation of destination directory.",
                      "Erreur dans la création du dossier de destination."),
                Msg::Icon::Error, Msg::OkOnly, Lang3("Compiler", "Compiler", "Compilateur"));
    return false;
}

bool TProjectCompiler::Compile(const QString& folder, const QString& programName, QString* programPath)
{
    // The name is appended to the folder below, so a separator or a dot name would point to
    // another place. This is checked before the folder is touched.
    if (programName.isEmpty() || programName.contains(QLatin1Char('/')) || programName == QLatin1String(".") ||
        programName == QLatin1String("..")) {
        showMessage(Lang3("Der Name der ausführbaren Datei ist ungültig.", "The name of the executable file is invalid.",
                          "Le nom du fichier exécutable n´est pas valable."),
                    Msg::Icon::Error, Msg::OkOnly, QStringLiteral("Compiler"));
        return false;
    }
    if (!PrepareTargetFolder(folder)) {
        // Noted for each kind of refusal: an empty name, a "no" from the user, or a folder that
        // could not be created.
        addStatus(folder + Lang3(" ... *** NICHT ERSTELLT ***", " ... *** NOT CREATED ***", " ... *** NON CREE ***"));
        return false;
    }
    addStatus(folder + QStringLiteral(" ... OK"));
    const QString target = withSlash(QDir::cleanPath(folder));
    // CompileProject writes into Settings, so the folder has to exist before it runs.
    QDir().mkpath(target + QStringLiteral("Settings"));
    QDir().mkpath(target + QStringLiteral("Data"));
    const QString program = target + programName;
    CompileProject(program);
    if (programPath)
        *programPath = program;
    // True means that the compile ran. Files that failed show only in the status lines.
    return true;
}

bool TProjectCompiler::CopyProjectFile(const QString& source, const QString& target)
{
    // The line goes out before the copy starts, so a listener can show the name while a large file
    // is being copied.
    addStatus(QFileInfo(target).fileName().toLower() + QStringLiteral(" ... "));
    const bool ok = copyFileAtomically(source, target);
    appendStatus(ok ? QStringLiteral("OK") : errorMark());
    return ok;
}

// Looks in the project folder first, then beside the program. When neither has the file, the copy
// is tried all the same and its failure marks the status line, so a missing data file does not go
// unnoticed.
void TProjectCompiler::copyDataFile(const QString& stored, const QString& folder)
{
    if (stored.trimmed().isEmpty())
        return;
    QString source = resolveFileName(stored, ProjectFolder);
    if (!QFileInfo(source).isFile())
        source = resolveFileName(stored, ExeFolder);
    const QString name = storedFilePart(stored);
    // Lower case makes "Map.txt" and "map.txt" one name, since they would be one file on a file
    // system that ignores case.
    const QString key = name.toLower();
    const QString absolute = QFileInfo(source).absoluteFilePath();
    if (const auto taken = m_compiledNames.constFind(key); taken != m_compiledNames.constEnd()) {
        // The same file named twice is copied once; another file of the
        // same name would overwrite it.
        if (*taken != absolute)
            addStatus(key + QStringLiteral(" ... ") + errorMark() + QLatin1Char(' ') +
                      Lang3("Name schon vergeben: %1", "name already taken: %1", "nom déjà pris : %1")
                          .arg(QDir::toNativeSeparators(source)));
        return;
    }
    // The name stays taken even if the copy fails.
    m_compiledNames.insert(key, absolute);
    CopyProjectFile(source, folder + name);
}

// Files from inner boards land in the same flat folder as those of the outer board, which is why
// the names can clash.
void TProjectCompiler::CopyComponentFiles(TPlatine& board, const QString& folder)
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

void TProjectCompiler::CopyPanelFiles(TDesign& design, const QString& folder)
{
    for (const QString& file : design.DataFiles())
        copyDataFile(file, folder);
}

// Needs the target folder and its Settings subfolder to exist already. The steps run in order of
// precedence for file names: program, settings files, comp.mod, then data files.
void TProjectCompiler::CompileProject(const QString& programPath)
{
    const QString target = withSlash(QFileInfo(programPath).absolutePath());
    m_compiledNames.clear();
    // Reserves a name without testing it. The stored path is the target's, so a data file of that
    // name from elsewhere is reported by copyDataFile instead of replacing the program's file.
    const auto take = [this](const QString& path) {
        m_compiledNames.insert(QFileInfo(path).fileName().toLower(), QFileInfo(path).absoluteFilePath());
    };

    // The program and the files beside it (the user's copies of those the
    // program writes on its own).
    take(programPath);
    CopyProjectFile(m_programFile, programPath);
    for (const char* name : {"SPRACHE.INI", "Settings/Colors.dat", "Settings/SPEED.INI", "Settings/PORTS.INI"}) {
        const QString beside = resolveFileName(QString::fromLatin1(name), ExeFolder);
        const QString source = ReadPlace(beside);
        // These files are optional: a missing one is skipped without a status line.
        if (!QFileInfo(source).isFile())
            continue;
        // Taken from the place beside the program, not from `source`, so "Settings/SPEED.INI"
        // keeps its subfolder wherever the user's copy lies.
        const QString relative = QDir(ExeFolder).relativeFilePath(beside);
        take(target + relative);
        CopyProjectFile(source, target + relative);
    }

    // The project.
    take(target + QStringLiteral("comp.mod"));
    writeCompiledProject(target + QStringLiteral("comp.mod"));

    // The data files, the front panel's help document and icon.
    CopyComponentFiles(*m_project.RootBoard(), target);
    CopyPanelFiles(*m_project.RootDesign(), target);
    // Unlike the components' data files, a help or icon file that is not in the project folder is
    // left out silently.
    const TPanelWindowRecord record = m_project.CurrentRecord();
    for (const QString& file : {record.HelpFile, record.IconFile})
        if (!file.trimmed().isEmpty() && QFileInfo(resolveFileName(file, ProjectFolder)).isFile())
            copyDataFile(file, target);

    // The hardware settings, written anew.
    {
        IniFile ini(target + QStringLiteral("Settings/HARDWARE.INI"));
        // Drops sections left from an earlier compile into the same folder.
        ini.clear();
        int number = 1;
        WriteHardwareSettings(*m_project.RootBoard(), ini, number);
        QString error;
        if (!ini.save(&error, true))
            addStatus(QStringLiteral("hardware.ini ... ") + errorMark() + QLatin1Char(' ') + error);
    }

    // The panel's run-time states, which the compiled program reads when its
    // run starts.
    if (TFrontPanelWindow* panel = m_project.Panel(); panel && panel->AutoSave()) {
        // Run mode is on just while the states are collected. It is switched off after a failed
        // save too.
        panel->SetRunMode(true);
        IniFile states(TProject::StateFileName(target + QStringLiteral("comp.mod")));
        panel->SaveDefaultSettings(states);
        QString error;
        if (!states.save(&error, true))
            addStatus(QFileInfo(states.fileName()).fileName().toLower() + QStringLiteral(" ... ") + errorMark() +
                      QLatin1Char(' ') + error);
        panel->SetRunMode(false);
    }

    addStatus(QString());
    // Comes at the end even when lines above carry the error mark.
    addStatus(Lang3("Fertig.", "Completed.", "Terminé."));
}

bool TProjectCompiler::writeCompiledProject(const QString& path)
{
    addStatus(QStringLiteral("comp.mod ... "));
    // Written with the compiled program's filler integers; the project keeps
    // its own name.
    const QString name = m_project.ProjectName();
    // The flag covers this one save and is taken back whether or not it succeeded.
    m_project.SetCompiledProject(true);
    const bool saved = m_project.Save(path);
    m_project.SetCompiledProject(false);
    m_project.SetProjectName(name);
    appendStatus(saved ? QStringLiteral("OK") : errorMark());
    return saved;
}

// ================================================================ a compiled program

void TProjectCompiler::ReadCompiledHardwareSettings(TProject& project)
{
    if (!project.RootBoard())
        return;
    const IniFile ini(resolveFileName(QStringLiteral("Settings/HARDWARE.INI"), ExeFolder), IniPlace::ProgramWritten);
    // The root board must start at the same number as in the writing functions, or no section
    // would match.
    int number = 1;
    ReadHardwareSettings(*project.RootBoard(), ini, number);
}

bool TProjectCompiler::WriteCompiledHardwareSettings(TProject& project)
{
    // Without a board there is nothing to keep, which counts as success.
    if (!project.RootBoard())
        return true;
    IniFile ini(resolveFileName(QStringLiteral("Settings/HARDWARE.INI"), ExeFolder), IniPlace::ProgramWritten);
    // Written only when there is something new to keep: a project without
    // hardware makes no empty file, and settings as they are stay untouched.
    IniFile now;
    int number = 1;
    WriteHardwareSettings(*project.RootBoard(), now, number);
    // Compares the bytes a fresh file would have with those already loaded.
    if (now.toBytes() == ini.toBytes())
        return true;
    ini.clear();
    // The first walk moved the counter on: after two macros it stands at 3, and the root board's
    // sections would be written as board 3.
    number = 1;
    WriteHardwareSettings(*project.RootBoard(), ini, number);
    QString error;
    if (ini.save(&error, true))
        return true;
    showError(error);
    return false;
}
