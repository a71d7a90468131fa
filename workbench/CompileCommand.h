#pragma once
// TCompileCommand: the compile command (menu "&Compilieren..." and its tool
// button). The dialog names the target folder and the program; the compile
// itself is TProjectCompiler's, on the project, and the dialog lists its
// status lines.

#include <QString>

#include <functional>

class QPushButton;
class QWidget;
class TCompiler;
class TProject;
class TProjectCompiler;

class TCompileCommand {
public:
    // `window` is the parent of the dialog and is drawn afresh before a
    // compile; `programFile` is the running program, which a compile copies.
    TCompileCommand(TProject& project, QString programFile, QWidget* window);
    ~TCompileCommand();
    TCompileCommand(const TCompileCommand&) = delete;
    TCompileCommand& operator=(const TCompileCommand&) = delete;

    // Fills the compile dialog and shows it modally.
    void Run();
    // The dialog (created on first use, a child of the window).
    TCompiler& Dialog();
    // The dialog's compile and compile-and-start buttons.
    void ButtonClicked(QPushButton* button);
    // Compiles into the folder of `programPath`, the program's path there.
    void CompileProject(const QString& programPath);

    // Shows the status while a compile runs ("Compilation...", then "---").
    std::function<void(const QString& text)> ShowStatus;
    // Starts the compiled program (compile and start); tests replace it.
    std::function<bool(const QString& program)> StartCompiledProgram;

private:
    // A compiler of the project whose status lines the dialog shows.
    TProjectCompiler projectCompiler();
    // Runs a compile with the window busy; its result.
    bool compileWith(const std::function<bool()>& compile);

    TProject& m_project;
    QString m_programFile;
    QWidget* m_window;
    TCompiler* m_dialog = nullptr;  // a child of the window
};
