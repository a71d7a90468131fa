#pragma once
// TCompiler: the compile dialog. It names the target folder and the
// program, and lists what the compile did, one status line per step.
// The compiling itself is the main window's (workbench/Compiler.cpp).

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TCompiler : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 45000;

    explicit TCompiler(QWidget* parent = nullptr);
    // English and French texts; German keeps the form's own.
    void TranslateForm();

    // The compile and compile-and-start buttons run this with themselves.
    std::function<void(QPushButton* button)> OnCompile;
    // The folder name the compile adds to a chosen folder.
    QString CompilationFolder;

    // Browse: a folder chosen becomes the target folder with the
    // compilation folder added.
    void SpeedButton1Click();
    // The chosen folder + the compilation folder name (lower case).
    QString TargetFor(const QString& chosenFolder) const;

    // Status lines.
    void ClearStatus();
    void AddStatus(const QString& line);
    void AppendStatus(const QString& text);  // to the last line
    QStringList StatusTexts() const;

    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* CompilePath = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* FileEdit = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* StatusLines = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* CompileBtn = nullptr;

protected:
    // FormShow: the status lines start empty.
    void showEvent(QShowEvent* event) override;
};
