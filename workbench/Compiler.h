#pragma once
// Compiling a project into a stand-alone program: a folder with a copy of
// the running program under the project's name, the project as comp.mod,
// the settings and language files, the data files the components and panel
// elements read, and the hardware settings Settings/HARDWARE.INI. Started
// under its own name the copy runs the project at once (run-time mode).
//
// The main window's part (the compile command and its steps) is declared
// in workbench/Main.h; these are the parts that need no window.

#include <QString>

class IniFile;
class TPlatine;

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
