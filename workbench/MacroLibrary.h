#pragma once
// TMacroLibrary: the macro library, shown in the library panel's strip like
// a category ("Makros" in the library menu). The macro folder's .mak files
// are imported into a temporary board, written as a library file into a
// temporary folder of our own and read into the strip; a macro sample is
// placed by importing its file, and can be deleted from disk through the
// library menu. The folder edit above the strip names the folder.

#include "workbench/LibraryPanel.h"

#include <QObject>
#include <QString>

class QAction;
class TLibraryPanel;
class TMainSettings;
class TProject;

class TMacroLibrary : public QObject {
    Q_OBJECT
public:
    // Serves the panel's "Makros" and "Del1" menu items and its folder edit.
    TMacroLibrary(TProject& project, TMainSettings& settings, TLibraryPanel& panel, TLibraryHooks hooks);
    ~TMacroLibrary() override;

    // Builds the library from the macro folder's .mak files and shows it.
    void Show();
    // The folder edit's text changed: a folder that exists is the new
    // macro folder, shown at once.
    void FolderEdited();
    // The library menu opens: offers to delete the macro sample pressed last.
    void MenuOpening();
    // Deletes the macro offered, after asking.
    void DeleteOffered();
    // The library menu's item "Del1" that offers it.
    QAction* DeleteItem() const { return m_deleteItem; }
    // The macro the library menu offers to delete.
    const QString& MacroToDelete() const { return m_macroToDelete; }

private:
    TProject& m_project;
    TMainSettings& m_settings;
    TLibraryPanel& m_panel;
    TLibraryHooks m_hooks;
    QAction* m_deleteItem = nullptr;
    QString m_macroToDelete;
};
