#include "workbench/Project.h"

#include "core/FileNames.h"
#include "core/FilePlaces.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/PanelWindow.h"
#include "workbench/BusyCursor.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <exception>

namespace {

QString loadFailedText(const QString& fileName, const QString& reason)
{
    return Lang3("Das Projekt \"%1\" kann nicht geladen werden:\n%2\n\nDie bisherige Schaltung bleibt erhalten.",
                 "The project \"%1\" cannot be loaded:\n%2\n\nThe previous circuit is kept.",
                 "Le projet \"%1\" ne peut pas être chargé :\n%2\n\nLe circuit précédent est conservé.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

// The message of whatever a reader or writer threw.
template <class Work>
QString failureOf(const Work& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        return ExceptionText(e);
    }
    return {};
}

} // namespace

TProject::TProject(std::function<std::unique_ptr<TPlatine>()> newBoard, QObject* parent)
    : QObject(parent), m_newBoard(std::move(newBoard))
{
    m_rootDesign = CreateDesign();
    m_panelRecord = TPanelWindowRecord::ForNewProject();
    m_rootDesign->SetElementName(m_panelRecord.Titel);
    m_rootBoard = makeBoard();
    m_rootBoard->RootBoard = m_rootBoard.get();
    m_rootBoard->SetPanelDesign(m_rootDesign.get());
    startWithoutStates();
}

TProject::~TProject()
{
    // The components leave while the design still holds their elements;
    // whoever followed the project may be gone already.
    blockSignals(true);
    m_rootBoard.reset();
}

TPanelWindowRecord TProject::CurrentRecord() const
{
    return m_panel ? m_panel->ProjectRecord() : m_panelRecord;
}

void TProject::SetPanel(TFrontPanelWindow* panel)
{
    m_panel = panel;
    if (m_panel)
        m_panel->SetRootDesign(RootDesign());
}

void TProject::SetProjectName(const QString& fileName)
{
    m_projectName = fileName;
    ProjectFileName = fileName;
    emit nameChanged(fileName);
}

// ---------------------------------------------------------------- boards

std::unique_ptr<TPlatine> TProject::makeBoard()
{
    std::unique_ptr<TPlatine> board = m_newBoard ? m_newBoard() : std::make_unique<TPlatine>();
    // The macros' inner boards take these over.
    board->OnNeuesBauteil = [this](TPlatine& b, TIOBauteil& c) { componentEvent(b, c, true); };
    board->OnEntferneBauteil = [this](TPlatine& b, TIOBauteil& c) { componentEvent(b, c, false); };
    return board;
}

void TProject::componentEvent(TPlatine& board, TIOBauteil& component, bool added)
{
    // What a file brings joins the project when the file is taken.
    if (m_projectLoading)
        return;
    if (added)
        emit componentAdded(&board, &component);
    else
        emit componentRemoved(&board, &component);
    if (m_replacing)
        return;
    if (component.IsMacro())
        emit boardsChanged();
    emit changed();
}

void TProject::announce(TPlatine& board)
{
    for (const auto& o : board.Objects()) {
        auto* component = dynamic_cast<TIOBauteil*>(o.get());
        if (!component)
            continue;
        if (component->IsMacro() && component->InnerBoard())
            announce(*component->InnerBoard());
        emit componentAdded(&board, component);
    }
}

void TProject::take(std::unique_ptr<TPlatine> board, std::unique_ptr<TDesign> design)
{
    emit aboutToReplace();
    // The old design stays until the old circuit has gone: its components
    // take their elements out of it.
    std::unique_ptr<TDesign> oldDesign = std::move(m_rootDesign);
    m_rootDesign = std::move(design);
    if (m_panel)
        m_panel->SetRootDesign(m_rootDesign.get());
    std::unique_ptr<TPlatine> old = std::move(m_rootBoard);
    m_rootBoard = std::move(board);
    m_rootBoard->RootBoard = m_rootBoard.get();
    m_rootBoard->SetPanelDesign(m_rootDesign.get());
    if (old)
        m_rootBoard->ShowGrid = old->ShowGrid;
    emit replaced();
    m_replacing = true;
    old.reset();
    oldDesign.reset();
    m_replacing = false;
}

void TProject::ReleaseBoard()
{
    m_rootBoard.reset();
}

// ---------------------------------------------------------------- loading

bool TProject::Load(const QString& name, bool libraryMode)
{
    // The file as it is spelt on disk: a name from the history, the command
    // line or another system may differ from it in letter case.
    // A relative name (from the command line) is made whole first: the
    // load makes the project's folder the current one.
    const QString fileName = QFileInfo(QFileInfo::exists(name) ? name : resolveFileName(name)).absoluteFilePath();
    QByteArray bytes;
    QString error;
    if (!ReadProjectFile(fileName, bytes, &error)) {
        showError(loadFailedText(fileName, error));
        return false;
    }
    BusyCursor busy;

    // Everything is read into fresh objects; the open project stays as it
    // is until the whole file has been read.
    TProjectReader reader;
    reader.Format = {m_compiledProject, libraryMode};
    reader.NewBoard = [this] { return makeBoard(); };
    TProjectContents contents;
    m_projectLoading = true;
    error = failureOf([&] { contents = reader.Read(bytes); });
    m_projectLoading = false;
    if (!error.isEmpty()) {
        showError(loadFailedText(fileName, error));
        return false;
    }

    take(std::move(contents.Board), std::move(contents.Design));
    announce(*m_rootBoard);
    if (!libraryMode) {
        m_panelRecord = contents.Window;
        ProjectFolder = folderOf(fileName);
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
        if (m_panel)
            m_panel->ApplyProjectRecord(m_panelRecord);
    }
    m_projectLoaded = true;
    SetProjectName(fileName);
    m_rootBoard->NormalizeAllWires();
    m_rootBoard->SelectAll(false);
    m_rootBoard->ZoomToFit(false);
    emit loaded(fileName, libraryMode);
    return true;
}

void TProject::New()
{
    BusyCursor busy;
    take(makeBoard(), TProjectReader::NewDesign());
    m_panelRecord = TPanelWindowRecord::ForNewProject();
    if (m_panel) {
        // A new project leaves the panel window where it stands.
        const TPanelWindowRecord shown = m_panel->ProjectRecord();
        m_panelRecord.Left = shown.Left;
        m_panelRecord.Top = shown.Top;
        m_panelRecord.Width = shown.Width;
        m_panelRecord.Height = shown.Height;
        m_panel->ClearPanels();
        m_panel->ApplyProjectRecord(m_panelRecord);
        m_panel->ShowDesign(RootDesign());
    }
    m_rootDesign->SetElementName(m_panelRecord.Titel);
    m_rootDesign->SetisVisible(true);
    m_compiledProject = false;
    m_projectLoaded = false;
    startWithoutStates();
    SetProjectName(QString());
    emit cleared();
}

void TProject::startWithoutStates()
{
    // The unnamed project's state file holds what another unnamed project
    // left there (in this session or an earlier one): none of it is this
    // project's. Its first stop writes the file anew.
    m_noStatesFile = StateFileName(QString());
    if (m_heldStatesFile == m_noStatesFile) {
        m_heldStatesFile.clear();
        m_heldStates.clear();
    }
}

// ---------------------------------------------------------------- saving

bool TProject::Save(const QString& fileName, bool libraryMode)
{
    // The front panel shows the root design while it is written.
    TDesign* shown = nullptr;
    if (m_panel) {
        shown = m_panel->ShownDesign();
        m_panel->ShowDesign(RootDesign());
    }
    const bool written = writeBoard(fileName, *m_rootBoard, *m_rootDesign, libraryMode, !libraryMode);
    if (m_panel)
        m_panel->ShowDesign(shown);
    return written;
}

bool TProject::writeBoard(const QString& fileName, TPlatine& board, TDesign& design, bool libraryMode,
                          bool namesProject)
{
    BusyCursor busy;
    if (m_panel)
        m_panelRecord = m_panel->ProjectRecord();
    m_rootDesign->NumberZOrder();
    QString error;
    bool written = false;
    const QString thrown = failureOf([&] {
        written = SaveProjectFile(fileName, {board, design, m_panelRecord}, {m_compiledProject, libraryMode}, &error);
    });
    if (!thrown.isEmpty())
        error = thrown;
    if (!written) {
        if (m_quietBackup && m_backupReported)
            return false;
        m_backupReported = m_backupReported || m_quietBackup;
        showError(Lang3("Das Projekt \"%1\" kann nicht gespeichert werden:\n%2",
                        "The project \"%1\" cannot be saved:\n%2", "Le projet \"%1\" ne peut pas être sauvegardé :\n%2")
                      .arg(QDir::toNativeSeparators(fileName), error));
        return false;
    }
    if (namesProject)
        SetProjectName(fileName);
    emit saved(fileName);
    return true;
}

// ---------------------------------------------------------------- state file

QString TProject::StateFileName(const QString& projectFileName)
{
    const QFileInfo project(projectFileName.isEmpty() ? ExeFolder + QStringLiteral("UNSAVED.PRJ") : projectFileName);
    return project.absolutePath() + QLatin1Char('/') + project.completeBaseName().toUpper() +
           QStringLiteral("_Default.set");
}

bool TProject::SaveBackup(const QString& fileName)
{
    m_quietBackup = true;
    const bool written = Save(WritePlace(fileName));
    m_quietBackup = false;
    return written;
}

std::unique_ptr<IniFile> TProject::OpenStateFile(const QString& projectFileName) const
{
    const QString file = StateFileName(projectFileName);
    if (file != m_heldStatesFile && file != m_noStatesFile)
        return std::make_unique<IniFile>(file, IniPlace::ProgramWritten);
    // In memory: never written back over the file it stands for.
    auto held = std::make_unique<IniFile>();
    if (file == m_heldStatesFile)
        held->loadBytes(m_heldStates);
    return held;
}

void TProject::SaveComponentStates(const QString& projectFileName)
{
    writeStates(projectFileName, [this](IniFile& ini) {
        if (m_panel && m_panel->AutoSave())
            m_panel->SaveDefaultSettings(ini);
        m_rootBoard->SaveStates(ini);
    });
}

void TProject::takeStates(IniFile& ini) const
{
    if (m_panel && m_panel->AutoSave())
        m_panel->SaveElementStates(ini);
    m_rootBoard->SaveStates(ini);
}

int TProject::KeepDialogStates(const TPropertiesDialog& dialog)
{
    IniFile before;
    QString error = failureOf([&] { takeStates(before); });
    const int result = dialog();
    IniFile after;
    if (error.isEmpty())
        error = failureOf([&] { takeStates(after); });
    if (!error.isEmpty()) {
        showError(error);
        return result;
    }
    // The sections of the objects whose states the dialog changed, whole.
    const auto keysAndValues = [](const IniFile& ini, const QString& section) {
        QStringList lines;
        for (const QString& key : ini.readSection(section))
            lines << key + QLatin1Char('=') + ini.readString(section, key);
        return lines;
    };
    QStringList changed;
    for (const QString& section : after.readSections())
        if (keysAndValues(after, section) != keysAndValues(before, section))
            changed << section;
    if (changed.isEmpty())
        return result;
    writeStates(m_projectName, [&](IniFile& ini) {
        for (const QString& section : changed)
            for (const QString& key : after.readSection(section))
                ini.writeString(section, key, after.readString(section, key));
    });
    return result;
}

void TProject::writeStates(const QString& projectFileName, const std::function<void(IniFile&)>& write)
{
    const QString file = StateFileName(projectFileName);
    const std::unique_ptr<IniFile> ini = OpenStateFile(projectFileName);
    const QString error = failureOf([&] { write(*ini); });
    if (!error.isEmpty())
        showError(error);
    // A copy under the file's own name writes the states.
    IniFile target(file, IniPlace::ProgramWritten);
    target.loadBytes(ini->toBytes());
    // From now on the file, or the states held for it, are the project's.
    if (file == m_noStatesFile)
        m_noStatesFile.clear();
    QString saveError;
    if (target.save(&saveError, true)) {
        if (file == m_heldStatesFile) {
            m_heldStatesFile.clear();
            m_heldStates.clear();
        }
        return;
    }
    m_heldStatesFile = file;
    m_heldStates = target.toBytes();
    // Not tried again when it goes.
    target.loadBytes({});
    if (!m_reportedStateFiles.contains(file)) {
        m_reportedStateFiles.insert(file);
        showError(saveError);
    }
}

void TProject::LoadComponentStates(const QString& projectFileName)
{
    const QString file = StateFileName(projectFileName);
    if (file == m_noStatesFile || (file != m_heldStatesFile && !QFileInfo(ReadPlace(file)).isFile()))
        return;  // no states: every component keeps its start values
    const std::unique_ptr<IniFile> ini = OpenStateFile(projectFileName);
    const QString error = failureOf([&] { m_rootBoard->LoadStates(*ini); });
    if (!error.isEmpty())
        showError(error);
}
