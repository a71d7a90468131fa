// TForm1: project files. New, Open, Save, Save as, the examples, the
// recent-file history, saving the board shown as a macro file and importing
// a macro file. The project itself and its files are TProject
// (workbench/Project.h); the window follows its signals.

#include "workbench/Main.h"

#include "core/ui/ObjektListe.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "workbench/BusyCursor.h"
#include "core/FileIdentity.h"
#include "core/FileNames.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/PlatineView.h"
#include "core/ui/SaveDialog.h"
#include "core/ui/WindowSupport.h"
#include "workbench/BoardClipboard.h"
#include "core/PanelWindow.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroLibrary.h"
#include "workbench/MacroPages.h"
#include "workbench/Project.h"
#include "workbench/RunLoop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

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

} // namespace

// ---------------------------------------------------------------- set-up

void TForm1::connectProjectAndRunCommands()
{
    TCommandTable& table = Commands();
    // Saving is offered on the root page only.
    const auto rootPage = [this] { return m_pages->TabBar()->currentIndex() == 0; };
    table.Add({QStringLiteral("new"), [this] { DateiNeuBtnClick(); }, {DateiNeuBtn, ToolButton1}});
    table.Add({QStringLiteral("open"), [this] { ffnen2Click(); }, {ffnen2, ToolButton2}});
    table.Add({QStringLiteral("save"), [this] { Speichern1Click(); }, {Speichern1, ToolButton3}, rootPage});
    table.Add({QStringLiteral("saveAs"), [this] { Speichernals1Click(); }, {Speichernals1}, rootPage});
    table.Add({QStringLiteral("examples"), [this] { Beispiele1Click(); }, {Beispiele1}});
    table.Add({QStringLiteral("saveMacro"), [this] { MakroSpeichern1Click(); }, {MakroSpeichern1}});
    table.Add({QStringLiteral("importMacro"), [this] { Makroimportieren1Click(); }, {Makroimportieren1}});
    // A history item shows when it holds a name; the separator with the first.
    const auto named = [this](int index) { return [this, index] { return m_settings.History().Name(index).size() > 1; }; };
    for (int i = 0; i < 4; ++i)
        table.Add({.Id = QStringLiteral("history%1").arg(i + 1),
                   .Handler = [this, i] { HistoryClick(i + 1); },
                   .Widgets = {HistoryItems[i]},
                   .Visible = named(i)});
    table.Add({.Id = QStringLiteral("historySeparator"), .Widgets = {HistoryTrenner}, .Visible = named(0)});
    SB_Start->setEnabled(true);
    SB_HILO->setEnabled(true);
    connect(SB_Start, &QToolButton::clicked, this, [this] { SB_StartClick(); });
    connect(SB_Stop, &QToolButton::clicked, this, [this] { SB_StopClick(); });
    connect(SB_HILO, &QToolButton::clicked, this, [this] { SB_Hilo1Click(); });
}

TDesign* TForm1::RootDesign() const
{
    return m_project ? m_project->RootDesign() : nullptr;
}

QString TForm1::askFileName(TFileDialogKind kind, const QString& folder)
{
    if (AskFileName)
        return AskFileName(kind, folder);
    switch (kind) {
    case TFileDialogKind::SaveProject:
        return AskSaveFileName(this, m_fileDialogTexts.SaveTitle, folder, dialogFilter(m_fileDialogTexts.SaveFilter),
                               QStringLiteral("prj"));
    case TFileDialogKind::SaveMacro:
        return AskSaveFileName(this, m_fileDialogTexts.MacroTitle, folder, dialogFilter(m_fileDialogTexts.MacroFilter),
                               QStringLiteral("mak"));
    case TFileDialogKind::ImportMacro:
        return AskOpenFileName(this, QString(), folder, dialogFilter(m_fileDialogTexts.OpenFilter),
                               dialogFilter(m_fileDialogTexts.MacroFilter));
    case TFileDialogKind::OpenProject:
    case TFileDialogKind::Examples:
        break;
    }
    return AskOpenFileName(this, QString(), folder, dialogFilter(m_fileDialogTexts.OpenFilter));
}

// ---------------------------------------------------------------- the project

void TForm1::connectProject()
{
    TProject* project = m_project.get();
    // Pages and views let go of the old circuit before it goes.
    connect(project, &TProject::aboutToReplace, this, [this] {
        m_pages->CloseMacroPages();
        m_pinUnderCursor = nullptr;
        HideHint();
        // The configuration list points into the old circuit.
        m_objektListe.reset();
    });
    connect(project, &TProject::replaced, this, [this] {
        m_pages->ShowRootBoard();
        CurrentBoard()->Repaint();
    });
    connect(project, &TProject::nameChanged, this, [this](const QString& fileName) {
        QString caption = QStringLiteral("Quendrix 4.0");
        if (!fileName.isEmpty())
            caption += QStringLiteral(" - [") + fileName + QLatin1Char(']');
        setWindowTitle(caption);
    });
    connect(project, &TProject::loaded, this, &TForm1::projectLoaded);
    connect(project, &TProject::saved, this, &TForm1::projectSaved);
    connect(project, &TProject::cleared, this, [this] { UpdateTools(); });
    // A macro's page may have gone with it.
    connect(project, &TProject::boardsChanged, this, [this] { UpdateTools(); });
}

TPlatine* TForm1::RootBoard() const
{
    return m_project ? m_project->RootBoard() : nullptr;
}

const QString& TForm1::ProjectName() const
{
    return m_project->ProjectName();
}

const TPanelWindowRecord& TForm1::PanelRecord() const
{
    return m_project->PanelRecord();
}

void TForm1::SetCompiledProject(bool on)
{
    m_project->SetCompiledProject(on);
}

void TForm1::SetProjectCaption(const QString& fileName)
{
    m_project->SetProjectName(fileName);
}

QString TForm1::StateFileName(const QString& projectFileName)
{
    return TProject::StateFileName(projectFileName);
}

void TForm1::SaveComponentStates(const QString& projectFileName)
{
    m_project->SaveComponentStates(projectFileName);
}

void TForm1::LoadComponentStates(const QString& projectFileName)
{
    m_project->LoadComponentStates(projectFileName);
}

// ---------------------------------------------------------------- saving

bool TForm1::SaveProject(const QString& fileName, bool libraryMode)
{
    // A file that changed on disk since it was read or written here (another
    // user's save) is replaced only when the user says so.
    switch (AskBeforeReplacing(fileName)) {
    case ChangedFileChoice::Cancel: return false;
    case ChangedFileChoice::OtherName:
        return libraryMode ? SaveLibraryAs() : isMacroFile(fileName) ? SaveMacroAs() : SaveProjectAs();
    case ChangedFileChoice::Replace: break;
    }
    // A macro file holds the board shown with the design of its page.
    if (isMacroFile(fileName))
        return m_project->SaveBoard(fileName, *CurrentBoard(), *CurrentDesign(), libraryMode);
    return m_project->Save(fileName, libraryMode);
}

void TForm1::projectSaved(const QString& fileName)
{
    addToHistory(fileName);
    if (isMacroFile(fileName)) {
        m_settings.SetMacroFolder(folderOf(fileName));
        {
            QLineEdit* edit = m_library->MacroFolderEdit();
            const QSignalBlocker quiet(edit);
            edit->setText(m_settings.MacroFolder());
        }
        // The macro library of the new folder, with the new macro.
        m_macroLibrary->Show();
    }
}

void TForm1::Speichern1Click()
{
    SaveCurrentProject();
}

bool TForm1::SaveCurrentProject()
{
    if (!ProjectName().isEmpty())
        return SaveProject(ProjectName());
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
    // The file saved: another name when the user chose one for a changed file.
    ProjectFolder = folderOf(ProjectName());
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
    const bool panelShown = m_frontPanel && m_frontPanel->Window()->isVisible();
    if (m_frontPanel)
        m_frontPanel->Window()->hide();
    const bool taken = m_project->Load(name, libraryMode);
    if (!taken && panelShown)
        m_frontPanel->Window()->show();
    return taken;
}

void TForm1::projectLoaded(const QString& fileName, bool libraryMode)
{
    if (m_frontPanel && !libraryMode && RunTimeMode)
        QGuiApplication::setApplicationDisplayName(m_frontPanel->Window()->windowTitle());
    addToHistory(fileName);
    MoveWindowsOntoScreen();
    if (m_frontPanel && !RunTimeMode && !libraryMode)
        showFrontPanel(TPanelKeys::ToMainWindow);
    UpdateTools();
}

void TForm1::MoveWindowsOntoScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->size();
    // The panel window whole on the screen, its frame too: measured once
    // the window manager has framed the window. A maximised or minimised
    // panel is left where the window manager holds it.
    if (m_frontPanel && !RunTimeMode) {
        WhenWindowsShown({m_frontPanel->Window()}, [panel = QPointer<QWidget>(m_frontPanel->Window())] {
            if (panel && panel->isVisible() &&
                !(panel->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                !panel->windowFlags().testFlag(Qt::FramelessWindowHint))
                MoveFrameOntoScreen(*panel);
        });
    }
    // Windows stored for a larger screen come back in a cascade.
    int place = 50;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window of a compiled program stays hidden off the screen;
        // the panel window comes whole onto the screen by itself.
        if ((RunTimeMode && w == this) || (m_frontPanel && w == m_frontPanel->Window()))
            continue;
        if (w->geometry().left() > size.width() || w->geometry().top() > size.height()) {
            w->move(place, place);
            place += 20;
        }
    }
}

void TForm1::NewProject()
{
    m_project->New();
}

void TForm1::DateiNeuBtnClick()
{
    QApplication::restoreOverrideCursor();
    if (!QuerySaveChanges())
        return;
    NewProject();
    // The new project's panel comes to the front, as at start: the menu
    // that chose "Neu" left the main window over it. The main window keeps
    // the keyboard for its next command.
    showFrontPanel(TPanelKeys::ToMainWindow);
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
    const QString name = m_settings.History().Name(tag - 1);
    if (name.size() > 1)
        LoadProject(name);
}

// ---------------------------------------------------------------- macro files

void TForm1::MakroSpeichern1Click()
{
    const QString caption = Lang3("Als Makro speichern (", "Save as macro (", "Sauvegarder comme une macro (") +
                            m_pages->TabBar()->tabText(m_pages->TabBar()->currentIndex()) + QLatin1Char(')');
    if (CurrentBoard()->CountMacroPins() == 0) {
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
    SaveMacroAs();
}

bool TForm1::SaveMacroAs()
{
    QString name = askFileName(TFileDialogKind::SaveMacro, m_settings.MacroFolder());
    if (name.isEmpty())
        return false;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".mak");
    return SaveProject(name);
}

void TForm1::Makroimportieren1Click()
{
    const QString name = askFileName(TFileDialogKind::ImportMacro, m_settings.MacroFolder());
    if (!name.isEmpty() && CurrentBoard())
        ImportMacro(name, true, *CurrentBoard());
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
        } catch (const std::exception& e) {
            error = ExceptionText(e);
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

// ---------------------------------------------------------------- library files by hand

void TForm1::SaveBibo1Click()
{
    SaveLibraryAs();
}

bool TForm1::SaveLibraryAs()
{
    const QString file = AskSaveFileName(this, QStringLiteral("SaveBibo"), m_settings.LibraryFolder() + QStringLiteral("*.bib"),
                                         QStringLiteral("*.bib"), QStringLiteral("bib"));
    return !file.isEmpty() && SaveBoardAsLibrary(file);
}

void TForm1::LoadBibo1Click()
{
    const QString file =
        AskOpenFileName(this, QStringLiteral("LoadBibo"), m_settings.LibraryFolder(), QStringLiteral("*.bib"));
    if (!file.isEmpty())
        LoadLibraryAsCircuit(file);
}

bool TForm1::SaveBoardAsLibrary(const QString& fileName)
{
    TPlatine* board = CurrentBoard();
    if (!board)
        return false;
    // Written without panel-element data; the strip reads the object list
    // and ignores what follows it.
    return SaveProject(fileName, true);
}

bool TForm1::LoadLibraryAsCircuit(const QString& fileName)
{
    // The samples become an editable circuit without panel elements.
    return LoadProject(fileName, true);
}

