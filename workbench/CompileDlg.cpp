/*
 * Builds the compile form, works out the target folder and keeps the list of status lines. The
 * dialog compiles nothing itself: its two compile buttons hand themselves to OnCompile, and the
 * receiver reads the path and name fields. CompilationFolder has to be set before TargetFor or the
 * browse button is used, since both paths are built from it. Each showing of the dialog empties
 * the status list, so lines belong in it only once it is visible.
 */
#include "workbench/CompileDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

TCompiler::TCompiler(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Compiler"));
    setWindowTitle(QStringLiteral("Compiler"));
    resize(470, 400);

    // The German texts are set here first; TranslateForm at the end replaces them for the other
    // two languages.
    Label5 = new QLabel(QStringLiteral("Der Compiler macht aus Ihrem Projekt ein eigenständiges Programm, das auch "
                                       "ohne Quendrix lauffähig ist..."));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("Das Projekt wird in diesen Ordner compiliert. Der Ordner wird ggf. angelegt."));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    CompilePath = new QLineEdit;
    CompilePath->setObjectName(QStringLiteral("CompilePath"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    Label2 = new QLabel(QStringLiteral("Name der ausführbaren Datei: (ohne Endung)"));
    Label2->setObjectName(QStringLiteral("Label2"));
    FileEdit = new QLineEdit;
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    Label4 = new QLabel(QStringLiteral("Status:"));
    Label4->setObjectName(QStringLiteral("Label4"));
    StatusLines = new QListWidget;
    StatusLines->setObjectName(QStringLiteral("StatusLines"));
    CancelBtn = new QPushButton(QStringLiteral("&Schliessen"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    StartBtn = new QPushButton(QStringLiteral("Compilieren + &Starten"));
    StartBtn->setObjectName(QStringLiteral("StartBtn"));
    CompileBtn = new QPushButton(QStringLiteral("&Compilieren"));
    CompileBtn->setObjectName(QStringLiteral("CompileBtn"));
    CompileBtn->setDefault(true);
    // A push button in a dialog is otherwise auto-default and takes over the Enter key when it has
    // the focus. With this off, Enter stays with the compile button.
    for (QPushButton* b : {CancelBtn, StartBtn})
        b->setAutoDefault(false);

    // The widgets above were made without a parent; placing them in the dialog's layout makes the
    // dialog their owner, which deletes them with itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label5);
    layout->addSpacing(6);
    layout->addWidget(Label1);
    auto* path = new QHBoxLayout;
    path->addWidget(CompilePath, 1);
    path->addWidget(SpeedButton1);
    layout->addLayout(path);
    layout->addWidget(Label2);
    auto* name = new QHBoxLayout;
    name->addWidget(FileEdit, 1);
    // The program file has no extension on this system.
    layout->addLayout(name);
    layout->addWidget(Label4);
    layout->addWidget(StatusLines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    buttons->addWidget(StartBtn);
    buttons->addWidget(CompileBtn);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Closes with result 2, which is neither Accepted (1) nor Rejected (0).
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
    // OnCompile is looked up at the click, so it can be set or cleared after construction; while
    // it is empty the button does nothing.
    connect(CompileBtn, &QPushButton::clicked, this, [this] {
        if (OnCompile)
            OnCompile(CompileBtn);
    });
    connect(StartBtn, &QPushButton::clicked, this, [this] {
        if (OnCompile)
            OnCompile(StartBtn);
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 opens the help only outside run-time mode.
    connect(f1, &QShortcut::activated, this, [] {
        if (!RunTimeMode)
            ShowHelpContext(HelpContext);
    });
    // Comes last because it writes to labels and buttons that must exist by then.
    TranslateForm();
}

void TCompiler::TranslateForm()
{
    // For any other value the texts stay as they are, so the first argument of the Lang3 calls
    // below is not used.
    if (Language != 1 && Language != 2)
        return;
    Label5->setText(Lang3("", "The compiler creates an executable file from your project, that can be run without "
                              "having Quendrix installed.",
                          "Le compilateur créé un fichier exécutable à partir de votre projet, lequel pourra être "
                          "lancé sans avoir besoin de disposer de Quendrix."));
    Label1->setText(Lang3("", "The project is compiled to this directory. The directory will be created, if necessary.",
                          "Le projet est compilé dans ce répertoire. Le répertoire sera créé, si nécessaire."));
    Label2->setText(Lang3("", "Name of executable file. (without extension)",
                          "Nom du fichier exécutable. (sans extension)"));
    CancelBtn->setText(Lang3("", "&Close", "&Fermer"));
    CompileBtn->setText(Lang3("", "C&ompile", "C&ompiler"));
    StartBtn->setText(Lang3("", "Compile + &Run", "Compiler + &Exécuter"));
}

// Adds the slash only where it is missing, and lowers only the added name: with CompilationFolder
// "Demo_Out", both "/home/Work" and "/home/Work/" give "/home/Work/demo_out/".
QString TCompiler::TargetFor(const QString& chosenFolder) const
{
    QString folder = chosenFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + CompilationFolder.toLower() + QLatin1Char('/');
}

void TCompiler::SpeedButton1Click()
{
    // Browsing starts at the path now in the field. Cancelling returns an empty string, and the
    // field then keeps its text.
    const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), CompilePath->text());
    if (!chosen.isEmpty())
        CompilePath->setText(TargetFor(chosen));
}

void TCompiler::ClearStatus()
{
    StatusLines->clear();
}

void TCompiler::AddStatus(const QString& line)
{
    StatusLines->addItem(line);
    // Keeps the newest line in view when the list is longer than its box.
    StatusLines->scrollToBottom();
}

void TCompiler::AppendStatus(const QString& text)
{
    // With an empty list there is no last line, so an empty one is made first; count() - 1 is then
    // 0 and valid. Appending " ok" to "Copy" gives "Copy ok".
    if (StatusLines->count() == 0)
        StatusLines->addItem(QString());
    QListWidgetItem* last = StatusLines->item(StatusLines->count() - 1);
    last->setText(last->text() + text);
}

QStringList TCompiler::StatusTexts() const
{
    QStringList lines;
    for (int i = 0; i < StatusLines->count(); ++i)
        lines << StatusLines->item(i)->text();
    return lines;
}

void TCompiler::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ClearStatus();
}
