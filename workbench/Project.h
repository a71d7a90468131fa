#pragma once
// TProject: the project open in the workbench, apart from any window.
//
// It owns the root board and the root design, the front panel window's
// record and the project's file name, with the flags around reading and
// writing its files (compiled project, loading, loaded). It loads and
// saves through the core project files (core/ProjectFile.h): a file is
// read into fresh objects that replace the open project only when the
// whole file was read, and every file is written atomically. Failures are
// reported through the message service; nothing here needs a widget, so
// the compiler (workbench/ProjectCompiler.h), the tools and the tests use a
// project without a main window.
//
// The main window owns one project, forwards its project functions to it
// and follows its signals: its pages and board view (aboutToReplace,
// replaced), captions (nameChanged), history and macro folder (loaded,
// saved), macro pages (componentAdded, componentRemoved, boardsChanged)
// and the command table (changed).

#include "core/DialogStates.h"
#include "core/PanelRecord.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class IniFile;
class TDesign;
class TFrontPanelWindow;
class TIOBauteil;
class TPlatine;

class TProject : public QObject {
    Q_OBJECT
public:
    // Makes every root board (the owner's palette, copy stream and view
    // events, which the macros' inner boards take over); a plain board
    // when empty. The project starts new and empty.
    explicit TProject(std::function<std::unique_ptr<TPlatine>()> newBoard = {}, QObject* parent = nullptr);
    ~TProject() override;

    // ------------------------------------------------------- contents

    // The root board (none after ReleaseBoard), the root design and the
    // front panel window's record as last read, saved or taken from the
    // front panel window.
    TPlatine* RootBoard() const { return m_rootBoard.get(); }
    TDesign* RootDesign() const { return m_rootDesign.get(); }
    const TPanelWindowRecord& PanelRecord() const { return m_panelRecord; }
    // The record as it stands now: the front panel window's own when one
    // is set.
    TPanelWindowRecord CurrentRecord() const;

    // The front panel window, or none: it gets every new root design, its
    // record is taken before a save and applied after a load, and it is
    // cleared with a new project; its part of the state file goes with the
    // components' states.
    void SetPanel(TFrontPanelWindow* panel);
    TFrontPanelWindow* Panel() const { return m_panel; }

    // ------------------------------------------------------- name and flags

    // The project's file name, empty when unnamed; mirrored in the global
    // ProjectFileName.
    const QString& ProjectName() const { return m_projectName; }
    void SetProjectName(const QString& fileName);
    // Set around writing or reading comp.mod: the filler integers before
    // the header.
    bool CompiledProject() const { return m_compiledProject; }
    void SetCompiledProject(bool on) { m_compiledProject = on; }
    // While a file is read (components added now come from the file).
    bool Loading() const { return m_projectLoading; }
    // A project file was read since the project was new.
    bool Loaded() const { return m_projectLoaded; }

    // ------------------------------------------------------- files

    // Reads a project file (in library mode a library file's objects as
    // the circuit, the record and ProjectFolder kept) and takes it: true
    // then, with the name as the file is spelt on disk (matched without
    // regard to letter case when the name names no file). A file that
    // cannot be read or is damaged is reported and leaves the project as
    // it was, without a signal.
    bool Load(const QString& fileName, bool libraryMode = false);
    // Writes the root board and design as a project file (in library mode
    // without panel elements). A project file then is the project's name; a
    // library file is a copy, and the project keeps its name and the file
    // it is saved to. A failed save is reported and leaves the old file.
    bool Save(const QString& fileName, bool libraryMode = false);
    // The same for any board of the project with the design of its page (a
    // macro file of the board shown): a copy, the project keeps its name.
    bool SaveBoard(const QString& fileName, TPlatine& board, TDesign& design, bool libraryMode = false)
    {
        return writeBoard(fileName, board, design, libraryMode, false);
    }
    // Save() of the backup written at each start of a run, to the user's
    // copy of the file when its folder cannot be written (an installed
    // program, core/FilePlaces.h). A backup that cannot be written there
    // either is reported at the first failure only; the run starts all
    // the same.
    bool SaveBackup(const QString& fileName);
    // An empty, unnamed project with a new panel record. Like the project
    // at start-up it starts from no state: what another unnamed project left
    // in the unnamed project's state file is not taken.
    void New();
    // Frees the root board (its components leave through the remove
    // event); the design stays until the project goes.
    void ReleaseBoard();

    // ------------------------------------------------------- state file

    // The state file of a project: its folder, its name in upper case and
    // "_Default.set"; UNSAVED_Default.set in ExeFolder for an unnamed one.
    // It is read and written where core/FilePlaces.h puts the files the
    // program writes on its own: the user's copy when the folder cannot be
    // written.
    static QString StateFileName(const QString& projectFileName);
    QString StateFileName() const { return StateFileName(m_projectName); }
    // The components' states and (automatic save on) the front panel's
    // part, into and out of the state file of the project named.
    // A state file that cannot be written, not even as the user's copy, is
    // reported once; its states are kept with the project, and the next
    // run starts from them, not from the older file.
    void SaveComponentStates(const QString& projectFileName);
    void LoadComponentStates(const QString& projectFileName);
    // The states to start a run of the project named with: those kept after
    // a failed write; none for a new project that has not written the
    // unnamed project's file yet; else the state file.
    std::unique_ptr<IniFile> OpenStateFile(const QString& projectFileName) const;
    // Runs a properties dialog opened outside a run and returns its result.
    // The run-time states it changed (of its object, and of the objects that
    // took its settings) go into the state file of the project as the stop
    // of a run writes them, each changed object's section whole: the next
    // run starts with what the dialog left. The states it did not change
    // keep what the last run saved.
    int KeepDialogStates(const TPropertiesDialog& dialog);

signals:
    // The root board and design are about to be replaced (a load or a new
    // project): pages and views that show the old ones let go.
    void aboutToReplace();
    // The new root board and design are in place; the old ones are freed
    // next (their components leave through componentRemoved).
    void replaced();
    // A file was read and taken (in library mode too).
    void loaded(const QString& fileName, bool libraryMode);
    // The project was cleared.
    void cleared();
    // A file was written (project, macro, library, backup or comp.mod).
    void saved(const QString& fileName);
    // The project's file name changed (the captions follow).
    void nameChanged(const QString& fileName);
    // A component joined a board of the project (pasted, imported, or with
    // a file taken: then after replaced()), or is about to leave one.
    void componentAdded(TPlatine* board, TIOBauteil* component);
    void componentRemoved(TPlatine* board, TIOBauteil* component);
    // A macro joined or is about to leave: a board of the project comes or
    // goes with it.
    void boardsChanged();
    // The circuit was edited: a component joined or left outside a load
    // or replacement.
    void changed();

private:
    // Saves as SaveBoard does; namesProject: the file becomes the project's
    // name.
    bool writeBoard(const QString& fileName, TPlatine& board, TDesign& design, bool libraryMode,
                    bool namesProject);
    // A root board from the factory, with the project's component events.
    std::unique_ptr<TPlatine> makeBoard();
    // The run-time states as the stop of a run writes them, without the
    // panel window's keys.
    void takeStates(IniFile& ini) const;
    // Lets `write` change the states of the project named (those held for
    // it, else its state file) and writes them to the file; a file that
    // cannot be written is reported once and its states are held.
    void writeStates(const QString& projectFileName, const std::function<void(IniFile&)>& write);
    void startWithoutStates();
    // The new root board and design replace the old ones, which go (the
    // board first).
    void take(std::unique_ptr<TPlatine> board, std::unique_ptr<TDesign> design);
    void componentEvent(TPlatine& board, TIOBauteil& component, bool added);
    // componentAdded for every component of the board and its macros'
    // boards: the components of a file taken.
    void announce(TPlatine& board);

    std::function<std::unique_ptr<TPlatine>()> m_newBoard;
    TFrontPanelWindow* m_panel = nullptr;
    // Declared before the board, which it outlives: the board's components
    // hold their elements in it.
    std::unique_ptr<TDesign> m_rootDesign;
    std::unique_ptr<TPlatine> m_rootBoard;
    TPanelWindowRecord m_panelRecord;
    QString m_projectName;
    bool m_compiledProject = false;
    // The backup is being written; its failure was reported.
    bool m_quietBackup = false;
    bool m_backupReported = false;
    // The states of the last run whose state file could not be written (in
    // memory, under that file's name), and the files reported.
    QString m_heldStatesFile;
    QByteArray m_heldStates;
    QSet<QString> m_reportedStateFiles;
    // A state file that stands for no states: the unnamed project's while
    // a new project has not written it.
    QString m_noStatesFile;
    bool m_projectLoading = false;
    bool m_projectLoaded = false;
    bool m_replacing = false;
};
