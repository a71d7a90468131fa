// TForm1: project files. New, Open, Save, Save as, the examples, the
// recent-file history, saving the board shown as a macro file and importing
// a macro file. The stream itself is core/ProjectFile.

#include "workbench/Main.h"

#include "core/ui/ObjektListe.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/FileNames.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/PlatineView.h"
#include "workbench/BoardClipboard.h"
#include "workbench/PanelWindow.h"
#include "workbench/RunLoop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

namespace {

// The hourglass while a file is read or written.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

bool isMacroFile(const QString& fileName)
{
    return fileName.toUpper().endsWith(QLatin1String(".MAK"));
}

// "Projektdatei|*.prj|Makro|*.mak" as a Qt file dialog filter.
QString dialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

QString folderOf(const QString& fileName)
{
    return QFileInfo(fileName).absolutePath() + QLatin1Char('/');
}

QString loadFailedText(const QString& fileName, const QString& reason)
{
    return Lang3("Das Projekt \"%1\" kann nicht geladen werden:\n%2\n\nDie bisherige Schaltung bleibt erhalten.",
                 "The project \"%1\" cannot be loaded:\n%2\n\nThe previous circuit is kept.",
                 "Le projet \"%1\" ne peut pas être chargé :\n%2\n\nLe circuit précédent est conservé.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

// ---------------------------------------------------------------- set-up

void TForm1::connectProjectAndRunCommands()
{
    TCommandTable& table = Commands();
    // Saving is offered on the root page only.
    const auto rootPage = [this] { return TabSet->currentIndex() == 0; };
    table.Add({QStringLiteral("new"), [this] { DateiNeuBtnClick(); }, {DateiNeuBtn, ToolButton1}});
    table.Add({QStringLiteral("open"), [this] { ffnen2Click(); }, {ffnen2, ToolButton2}});
    table.Add({QStringLiteral("save"), [this] { Speichern1Click(); }, {Speichern1, ToolButton3}, rootPage});
    table.Add({QStringLiteral("saveAs"), [this] { Speichernals1Click(); }, {Speichernals1}, rootPage});
    table.Add({QStringLiteral("examples"), [this] { Beispiele1Click(); }, {Beispiele1}});
    table.Add({QStringLiteral("saveMacro"), [this] { MakroSpeichern1Click(); }, {MakroSpeichern1}});
    table.Add({QStringLiteral("importMacro"), [this] { Makroimportieren1Click(); }, {Makroimportieren1}});
    table.Add({QStringLiteral("closeMacroPage"), [this] { Makrofensterschliessen1Click(); }, {Makrofensterschliessen1},
               [this] { return TabSet->currentIndex() != 0; }});
    // A history item shows when it holds a name; the separator with the first.
    const auto named = [this](int index) { return [this, index] { return m_history.value(index).size() > 1; }; };
    for (int i = 0; i < 4; ++i)
        table.Add({.Id = QStringLiteral("history%1").arg(i + 1),
                   .Handler = [this, i] { HistoryClick(i + 1); },
                   .Widgets = {HistoryItems[i]},
                   .Visible = named(i)});
    table.Add({.Id = QStringLiteral("historySeparator"), .Widgets = {HistoryTrenner}, .Visible = named(0)});
    connect(TabSet, &QTabBar::currentChanged, this, [this](int index) { TabSetChange(index); });
    SB_Start->setEnabled(true);
    SB_HILO->setEnabled(true);
    connect(SB_Start, &QToolButton::clicked, this, [this] { SB_StartClick(); });
    connect(SB_Stop, &QToolButton::clicked, this, [this] { SB_StopClick(); });
    connect(SB_HILO, &QToolButton::clicked, this, [this] { SB_Hilo1Click(); });
}

TDesign* TForm1::RootDesign() const
{
    return m_rootDesign.get();
}

QString TForm1::askFileName(TFileDialogKind kind, const QString& folder)
{
    if (AskFileName)
        return AskFileName(kind, folder);
    switch (kind) {
    case TFileDialogKind::SaveProject:
        return QFileDialog::getSaveFileName(this, SaveTitle, folder, dialogFilter(SaveFilter));
    case TFileDialogKind::SaveMacro:
        return QFileDialog::getSaveFileName(this, MacroTitle, folder, dialogFilter(MacroFilter));
    case TFileDialogKind::ImportMacro: {
        QString macroFilter = dialogFilter(MacroFilter);
        return QFileDialog::getOpenFileName(this, QString(), folder, dialogFilter(OpenFilter), &macroFilter);
    }
    case TFileDialogKind::OpenProject:
    case TFileDialogKind::Examples:
        break;
    }
    return QFileDialog::getOpenFileName(this, QString(), folder, dialogFilter(OpenFilter));
}

// ---------------------------------------------------------------- saving

bool TForm1::SaveProject(const QString& fileName, bool libraryMode)
{
    const bool macro = isMacroFile(fileName);
    BusyCursor busy;
    TDesign* root = RootDesign();
    TPlatine& board = macro ? *m_currentBoard : *m_rootBoard;
    TDesign& design = macro ? *m_currentDesign : *root;
    if (m_frontPanel) {
        if (!macro)
            m_frontPanel->ShowDesign(root);
        m_panelRecord = m_frontPanel->ProjectRecord();
    }
    root->NumberZOrder();
    QString error;
    bool saved = false;
    try {
        saved = SaveProjectFile(fileName, {board, design, m_panelRecord}, {m_compiledProject, libraryMode}, &error);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (m_frontPanel)
        m_frontPanel->ShowDesign(m_currentDesign);
    if (!saved) {
        showError(Lang3("Das Projekt \"%1\" kann nicht gespeichert werden:\n%2",
                        "The project \"%1\" cannot be saved:\n%2", "Le projet \"%1\" ne peut pas être sauvegardé :\n%2")
                      .arg(QDir::toNativeSeparators(fileName), error));
        return false;
    }
    SetProjectCaption(fileName);
    AddToHistory(fileName);
    if (macro) {
        m_options.Macros = folderOf(fileName);
        {
            const QSignalBlocker quiet(MakroPathEdit);
            MakroPathEdit->setText(m_options.Macros);
        }
        // The macro library of the new folder, with the new macro.
        MakroClick();
    }
    return true;
}

void TForm1::Speichern1Click()
{
    SaveCurrentProject();
}

bool TForm1::SaveCurrentProject()
{
    if (!m_projectName.isEmpty())
        return SaveProject(m_projectName);
    return SaveProjectAs();
}

bool TForm1::SaveProjectAs()
{
    const QString name = askFileName(TFileDialogKind::SaveProject, ProjectFolder);
    if (name.isEmpty())
        return false;
    QString file = name;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".prj");
    if (!SaveProject(file))
        return false;
    ProjectFolder = folderOf(file);
    return true;
}

bool TForm1::QuerySaveChanges()
{
    if (RunTimeMode || !RootBoard() || RootBoard()->ObjectCount() == 0)
        return true;
    const int answer = showMessage(Lang3("Möchten Sie die aktuelle Schaltung speichern?", "Save changes?",
                                         "Sauvegarder modifications ?"),
                                   Msg::Icon::Question, Msg::YesNoCancel, QStringLiteral("Quendrix"));
    if (answer == Msg::Cancel)
        return false;
    // A save that was cancelled or failed keeps the circuit, like Cancel.
    if (answer == Msg::Yes)
        return SaveCurrentProject();
    return true;
}

// ---------------------------------------------------------------- loading

bool TForm1::LoadProject(const QString& fileName, bool libraryMode)
{
    QApplication::restoreOverrideCursor();
    if (!QuerySaveChanges())
        return false;
    return readProject(fileName, libraryMode);
}

bool TForm1::readProject(const QString& name, bool libraryMode)
{
    // The file as it is spelt on disk: a name from the history, the command
    // line or another system may differ from it in letter case.
    const QString fileName = QFileInfo::exists(name) ? name : resolveFileName(name);
    QByteArray bytes;
    QString error;
    if (!ReadProjectFile(fileName, bytes, &error)) {
        showError(loadFailedText(fileName, error));
        return false;
    }
    const bool panelShown = m_frontPanel && m_frontPanel->Window()->isVisible();
    if (m_frontPanel)
        m_frontPanel->Window()->hide();
    BusyCursor busy;

    // Everything is read into fresh objects; the project shown stays as it
    // is until the whole file has been read.
    TProjectReader reader;
    reader.Format = {m_compiledProject, libraryMode};
    reader.NewBoard = [this] { return CreateBoard(); };
    TProjectContents contents;
    m_projectLoading = true;
    try {
        contents = reader.Read(bytes);
    } catch (const StreamError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    m_projectLoading = false;
    if (!error.isEmpty()) {
        if (panelShown)
            m_frontPanel->Window()->show();
        showError(loadFailedText(fileName, error));
        return false;
    }

    // Taken: the old circuit goes, the new one is shown.
    takeProject(std::move(contents.Board), std::move(contents.Design));
    if (!libraryMode) {
        m_panelRecord = contents.Window;
        ProjectFolder = folderOf(fileName);
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
        if (m_frontPanel) {
            m_frontPanel->ApplyProjectRecord(m_panelRecord);
            // Back onto the screen.
            QWidget* w = m_frontPanel->Window();
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect s = screen->availableGeometry();
                QRect g = w->geometry();
                g.moveRight(std::min(g.right(), s.right()));
                g.moveBottom(std::min(g.bottom(), s.bottom()));
                g.moveLeft(std::max(g.left(), 0));
                g.moveTop(std::max(g.top(), 0));
                w->setGeometry(g);
            }
            if (RunTimeMode)
                QGuiApplication::setApplicationDisplayName(w->windowTitle());
        }
    }
    SetProjectCaption(fileName);
    TPlatine& root = *m_rootBoard;
    root.NormalizeAllWires();
    root.SelectAll(false);
    root.ZoomToFit(false);
    AddToHistory(fileName);
    if (m_frontPanel && !RunTimeMode && !libraryMode) {
        m_frontPanel->Window()->show();
        if (TDesign* shown = m_frontPanel->ShownDesign())
            shown->RefreshTransparency();
    }
    UpdateTools();
    return true;
}

void TForm1::takeProject(std::unique_ptr<TPlatine> board, std::unique_ptr<TDesign> design)
{
    closeMacroPages();
    // The old design stays until the old circuit has gone: its components
    // take their elements out of it.
    std::unique_ptr<TDesign> oldDesign = std::move(m_rootDesign);
    m_rootDesign = std::move(design);
    m_currentDesign = m_rootDesign.get();
    if (m_frontPanel)
        m_frontPanel->SetRootDesign(m_rootDesign.get());
    std::unique_ptr<TPlatine> old = std::move(m_rootBoard);
    m_rootBoard = std::move(board);
    m_rootBoard->RootBoard = m_rootBoard.get();
    m_rootBoard->SetPanelDesign(m_rootDesign.get());
    m_rootBoard->ShowGrid = old ? old->ShowGrid : m_options.Raster;
    m_boards = {m_rootBoard.get()};
    m_currentBoard = m_rootBoard.get();
    BoardView->SetBoard(m_currentBoard);
    m_pinUnderCursor = nullptr;
    HideHint();
    // The configuration list points into the old circuit.
    m_objektListe.reset();
    // The old circuit's components leave through the remove event.
    old.reset();
    oldDesign.reset();
    m_currentBoard->Repaint();
}

void TForm1::NewProject()
{
    BusyCursor busy;
    takeProject(CreateBoard(), TProjectReader::NewDesign());
    m_panelRecord = TPanelWindowRecord::ForNewProject();
    if (m_frontPanel) {
        m_frontPanel->ClearPanels();
        m_frontPanel->ApplyProjectRecord(m_panelRecord);
        m_frontPanel->ShowDesign(RootDesign());
    }
    TDesign* root = RootDesign();
    root->SetElementName(m_panelRecord.Titel);
    root->SetisVisible(true);
    SetProjectCaption(QString());
    UpdateTools();
}

void TForm1::DateiNeuBtnClick()
{
    QApplication::restoreOverrideCursor();
    if (QuerySaveChanges())
        NewProject();
}

void TForm1::ffnen2Click()
{
    const QString name = askFileName(TFileDialogKind::OpenProject, ProjectFolder);
    if (!name.isEmpty())
        LoadProject(name);
}

QString TForm1::ExamplesFolder()
{
    return ExeFolder + Lang3("Beispiele", "Examples", "Exemples");
}

void TForm1::Beispiele1Click()
{
    const QString name = askFileName(TFileDialogKind::Examples, ExamplesFolder());
    if (!name.isEmpty())
        LoadProject(name);
}

void TForm1::HistoryClick(int tag)
{
    const QString name = m_history.value(tag - 1);
    if (name.size() > 1)
        LoadProject(name);
}

// ---------------------------------------------------------------- macro files

void TForm1::MakroSpeichern1Click()
{
    const QString caption = Lang3("Als Makro speichern (", "Save as macro (", "Sauvegarder comme une macro (") +
                            TabSet->tabText(TabSet->currentIndex()) + QLatin1Char(')');
    if (m_currentBoard->CountMacroPins() == 0) {
        showMessage(Lang3("Diese Schaltung hat keine Pins für Makros definiert.\rWechseln Sie evt. in das "
                          "Innenleben eines Makros\rum dieses zu ändern und zu speichern.",
                          "Missing macro pins!\rActivate a macro circuit or add macro pins\rbefore saving as macro.",
                          "Aucune broche macro n´est présente !\rActivez un circuit macro ou ajoutez des broches "
                          "macro\ravant de sauvegarder comme une macro."),
                    Msg::Icon::Information, Msg::OkOnly, caption);
        return;
    }
    if (m_frontPanel && m_frontPanel->ShownDesign() == RootDesign() && m_frontPanel->PageCount() >= 2) {
        showMessage(Lang3("Diese Schaltung verwendet mehr als eine Frontplatte.\rDies ist für Makros nicht erlaubt. "
                          "Setzen Sie alle Bedienungs-\relemente des Makros nur auf eine Frontplatte.",
                          "This circuit contains more than one front panel.\rMove all macro controls to a single "
                          "front panel\rbefore saving as macro.",
                          "Ce circuit dispose de plusieurs panneaux de contrôle.\rDéplacez toutes les commandes de "
                          "macro sur un seul panneau de contrôle\ravant de sauvegarder comme une macro."),
                    Msg::Icon::Information, Msg::OkOnly, caption);
        return;
    }
    QString name = askFileName(TFileDialogKind::SaveMacro, m_options.Macros);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".mak");
    SaveProject(name);
}

void TForm1::Makroimportieren1Click()
{
    const QString name = askFileName(TFileDialogKind::ImportMacro, m_options.Macros);
    if (!name.isEmpty() && m_currentBoard)
        ImportMacro(name, true, *m_currentBoard);
}

TMakro* TForm1::ImportMacro(const QString& fileName, bool pasteAfterwards, TPlatine& board)
{
    QByteArray bytes;
    QString error;
    TMakro* macro = nullptr;
    if (ReadProjectFile(fileName, bytes, &error)) {
        BusyCursor busy;
        try {
            macro = &TProjectReader::ReadMacro(bytes, fileName, board);
        } catch (const StreamError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!macro) {
        showError(Lang3("Das Makro \"%1\" kann nicht importiert werden:\n%2",
                        "The macro \"%1\" cannot be imported:\n%2", "La macro \"%1\" ne peut pas être importée :\n%2")
                      .arg(QDir::toNativeSeparators(fileName), error));
        return nullptr;
    }
    board.SelectAll(false);
    board.SelectObject(macro, true);
    if (pasteAfterwards && board.CopyStream) {
        // Cut and pasted again: it hangs at the mouse like pasted objects.
        HideHint();
        ByteStream& copy = *board.CopyStream;
        CopyBoardSelection(board);
        board.DeleteSelected();
        macro = nullptr;
        try {
            board.PasteFromStream(copy, kCurrentFileVersion);
            for (int i = board.ObjectCount() - 1; i >= 0 && !macro; --i) {
                auto* m = dynamic_cast<TMakro*>(board.Object(i));
                if (m && m->GetSelected())
                    macro = m;
            }
        } catch (const StreamError& e) {
            showError(e.message());
        }
    }
    board.Repaint();
    UpdateTools();
    return macro;
}
