#pragma once
// Compiling a project into a stand-alone program: a folder with a copy of
// the running program under the project's name, the project as comp.mod,
// the settings and language files, the data files the components and panel
// elements read, and the hardware settings Settings/HARDWARE.INI. Started
// under its own name the copy runs the project at once (run-time mode).
//
// TProjectCompiler does the work on a TProject and needs no window; the
// main window's compile command (workbench/Compiler.cpp) fills the compile
// dialog, runs it and shows its status lines.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class IniFile;
class TDesign;
class TPlatine;
class TProject;

// "Compilation_" + the project's name (file name without folder and
// extension) in upper case; "Compilation_" alone for an unnamed project.
QString CompilationFolderName(const QString& projectFileName);
// The program name the compile dialog proposes: the project's name in lower
// case, "compilation" for an unnamed project.
QString CompiledProgramName(const QString& projectFileName);

// The hardware settings file: one section per hardware component, named by
// its board's number, a point, its type prefix and its number ("1.P3").
// The boards are numbered depth first in list order: `number` is this
// board's; each macro met in the list takes the next number after the
// board's own hardware components, and its inner board is numbered before
// the next macro of the outer board. `number` comes back as the last number
// given. Writing and reading walk the same way, so the numbers match.
void WriteHardwareSettings(TPlatine& board, IniFile& ini, int& number);
void ReadHardwareSettings(TPlatine& board, const IniFile& ini, int& number);

class TProjectCompiler {
public:
    // `programFile` is the running program, which the compile copies under
    // the program name.
    TProjectCompiler(TProject& project, QString programFile);

    // Every status line of the compile, as the compile dialog lists them;
    // OnStatus runs whenever they changed (a line added or completed).
    const QStringList& StatusLines() const { return m_status; }
    std::function<void(const QStringList& lines)> OnStatus;

    // True when compiling into the folder may go on: an existing folder
    // after the user agreed, a missing one once it is created (reported
    // when it cannot be).
    static bool PrepareTargetFolder(const QString& folder);
    // The whole compile into the folder: a program name that cannot be a
    // file name is reported and a refused folder noted in the status lines,
    // and nothing is written; otherwise Settings and Data are made in the
    // folder and the project is compiled. True with the program's path.
    bool Compile(const QString& folder, const QString& programName, QString* programPath = nullptr);
    // Compiles into the folder of `programPath`, the program's path there.
    // A file that cannot be copied is marked in the status lines and the
    // compile goes on.
    void CompileProject(const QString& programPath);
    // Copies a file (overwriting, never leaving half a file) and says so in
    // a status line; true on success.
    bool CopyProjectFile(const QString& source, const QString& target);
    // The data files of the board's components (macros' boards where the
    // macro stands) and of the design's elements, into the folder; a file
    // name taken by another file is reported and the file left out.
    void CopyComponentFiles(TPlatine& board, const QString& folder);
    void CopyPanelFiles(TDesign& design, const QString& folder);

    // A compiled program's Settings/HARDWARE.INI in ExeFolder: read at each
    // start of a run, written anew when the program closes (false, reported,
    // when it cannot be written).
    static void ReadCompiledHardwareSettings(TProject& project);
    static bool WriteCompiledHardwareSettings(TProject& project);

private:
    void addStatus(const QString& line);
    void appendStatus(const QString& text);
    // Copies one stored data file name into the folder under its own name.
    void copyDataFile(const QString& stored, const QString& folder);
    // The project as comp.mod (with its status line); true on success.
    bool writeCompiledProject(const QString& path);

    TProject& m_project;
    QString m_programFile;
    QStringList m_status;
    // The file names taken in the target folder (lower case) and the file
    // that took each.
    QHash<QString, QString> m_compiledNames;
};
