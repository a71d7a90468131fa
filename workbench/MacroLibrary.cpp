// TMacroLibrary: the macro library in the library panel's strip.

#include "workbench/MacroLibrary.h"

#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/SystemErrors.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/ScrollBoxEx.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MainSettings.h"
#include "workbench/Project.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <cerrno>
#include <cmath>

// Turns a folder of macro files into a strip of samples the library panel can show, and deletes
// such files on request. The constructor hangs the work on signals: the menu item and the folder
// edit lead to Show, the opening menu prepares the delete item, and that item asks, deletes and
// runs Show again. Show has no list of its own to patch: every run reads the folder anew and goes
// through a temporary board and a temporary library file. The folder is kept in the settings, so
// whoever changes it must store it there before calling Show.
TMacroLibrary::TMacroLibrary(TProject& project, TMainSettings& settings, TLibraryPanel& panel,
                             TLibraryHooks hooks)
    : m_project(project), m_settings(settings), m_panel(panel), m_hooks(std::move(hooks))
{
    QMenu* menu = panel.Menu();
    // Both items are found by object name; findChild gives null where the menu has none, and that
    // item then simply stays unconnected.
    QAction* showItem = menu->findChild<QAction*>(QStringLiteral("Makro"));
    m_deleteItem = menu->findChild<QAction*>(QStringLiteral("Del1"));
    connect(menu, &QMenu::aboutToShow, this, [this] { MenuOpening(); });
    if (showItem) {
        showItem->setEnabled(true);
        connect(showItem, &QAction::triggered, this, [this] { Show(); });
    }
    if (m_deleteItem)
        connect(m_deleteItem, &QAction::triggered, this, [this] { DeleteOffered(); });
    connect(panel.MacroFolderEdit(), &QLineEdit::textChanged, this, [this] { FolderEdited(); });
}

TMacroLibrary::~TMacroLibrary() = default;

void TMacroLibrary::Show()
{
    TBibo* Bibo = &m_panel.Strip();
    QLineEdit* MakroPathEdit = m_panel.MacroFolderEdit();
    QToolButton* BiboButton = m_panel.CategoryButton();
    QProgressBar* ProgressBar1 = m_panel.ProgressBar();
    // 1. The folder.
    QString folder = m_settings.MacroFolder();
    // A missing or vanished folder falls back to MAKROS below ExeFolder, or to ExeFolder itself if
    // there is no such directory. The choice is then stored in the settings like one made by the
    // user.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = ExeFolder;
        const QString makros = resolveFileName(QStringLiteral("MAKROS"), ExeFolder);
        if (QFileInfo(makros).isDir())
            folder = withSlash(makros);
        // Without the blocker, setText would fire textChanged, and with the edit visible
        // FolderEdited would start a second Show inside this one.
        const QSignalBlocker quiet(MakroPathEdit);
        MakroPathEdit->setText(QDir::toNativeSeparators(folder));
    }
    folder = withSlash(folder);
    m_settings.SetMacroFolder(folder);

    // 2. The category button.
    BiboButton->setText(Lang3("Makros", "Macros", "Macros"));
    BiboButton->setIcon(QIcon(QStringLiteral(":/workbench/icons/makro.svg")));
    // With this tag on the button, CurrentCategory reports the macro library instead of a numbered
    // category.
    BiboButton->setProperty("tag", kMacroLibraryTag);

    // 3. The macro files in alphabetical order.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mak"), QStringLiteral("*.MAK")},
                                                     QDir::Files, QDir::Name | QDir::IgnoreCase);
    Bibo->hide();
    ProgressBar1->setValue(0);
    ProgressBar1->show();

    // 4. Every macro into a temporary board.
    std::unique_ptr<TPlatine> temp = m_hooks.CreateBoard();
    // The temporary board is attached to the project's root board and named before the first
    // import, so each macro arrives in a board already set up.
    temp->ParentBoard = m_project.RootBoard();
    temp->SetBoardName(QStringLiteral("MAIN"));
    QStringList imported;
    QStringList failures;
    std::vector<TPlatine*> innerBoards;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A file that cannot be read is reported and left out.
        const QString path = folder + files[i];
        // Null means the import failed. Neither list grows then, so imported[i] and innerBoards[i]
        // keep describing the same macro: if the second of three files fails, index 1 belongs to
        // the third file.
        if (TMakro* macro = m_hooks.ImportMacro(path, false, *temp)) {
            innerBoards.push_back(macro->InnerBoard());
            imported << path;
        }
        // Failed files count as progress too; three files give 33, 67 and 100.
        ProgressBar1->setValue(int(std::lround(double(i + 1) / double(files.size()) * 100.0)));
    }

    // 5. and 6. Through a library file in a temporary folder of our own.
    errno = 0;
    // The directory is deleted when Show returns, so the strip has to load the file before that.
    // errno is cleared before and copied right after, since later calls could overwrite the reason
    // for a failure.
    QTemporaryDir tempDir;
    const int tempDirError = errno;
    const QString library = tempDir.filePath(QStringLiteral("Temp.bib"));
    QString error;
    if (!tempDir.isValid() || !WriteLibraryFile(library, *temp, &error)) {
        // WriteLibraryFile supplies its own error text; an empty one means the directory could not
        // be created, and the saved errno explains that.
        failures << (error.isEmpty() ? TemporaryFolderErrorText(tempDirError) : error);
        Bibo->Clear();
        Bibo->LayoutItems();
    } else if (m_panel.LoadLibraryFile(library)) {
        // Samples are matched to files by position alone, which relies on the library file keeping
        // the order of import. Both bounds are checked in case the counts differ.
        for (int i = 0; i < Bibo->SampleCount() && i < int(imported.size()); ++i) {
            auto* macro = dynamic_cast<TMakro*>(&Bibo->Sample(i));
            if (!macro)
                continue;
            // The sample is named after its file, not after what the file contains: "Timer.v2.mak"
            // gives "Timer.v2".
            macro->SetMacroName(QFileInfo(imported[i]).completeBaseName());
            Bibo->SetSampleFile(i, imported[i]);
            // Pin count and labels come from the inner board still held by the temporary board,
            // which is why that board may go only after this loop. Pins are numbered from 1.
            const TPlatine& inner = *innerBoards[size_t(i)];
            const int pins = inner.CountMacroPins();
            macro->SetPinCount(pins);
            for (int j = 1; j <= pins; ++j)
                macro->SetPinName(j, inner.GetMacroPinLabel(j));
        }
        Bibo->LayoutItems();
    }

    // 7. The temporary board goes; the folder edit shows the folder.
    temp.reset();
    MakroPathEdit->setToolTip(QDir::toNativeSeparators(folder));
    MakroPathEdit->show();
    ProgressBar1->hide();
    Bibo->show();
    Bibo->update();
    m_panel.ScrollBox()->verticalScrollBar()->setValue(0);
    // Errors are shown last, when the strip is visible again and the progress bar is gone.
    if (!failures.isEmpty())
        showError(failures.join(QLatin1Char('\n')));
}

void TMacroLibrary::FolderEdited()
{
    QLineEdit* MakroPathEdit = m_panel.MacroFolderEdit();
    // Text changes count only while the edit is on screen, as it is once Show has run.
    if (!MakroPathEdit->isVisible())
        return;
    const QString text = MakroPathEdit->text();
    // This runs at each keystroke, so half-typed paths are passed over silently and the old folder
    // stays in force.
    if (text.isEmpty() || !QFileInfo(text).isDir())
        return;
    m_settings.SetMacroFolder(withSlash(QDir::fromNativeSeparators(text)));
    MakroPathEdit->setToolTip(text);
    Show();
}

void TMacroLibrary::MenuOpening()
{
    QAction* Del1 = m_deleteItem;
    if (!Del1)
        return;
    TBibo* Bibo = &m_panel.Strip();
    // The pressed sample is used up by one opening: its file is remembered and ChosenMacro reset,
    // so opening the menu again without a new press hides the item.
    if (Bibo->ChosenMacro) {
        Del1->setText(Lang3("Makro löschen: ", "Delete macro: ", "Effacer macro: ") +
                      Bibo->ChosenMacro->GetTypeName());
        Del1->setVisible(true);
        m_macroToDelete = Bibo->SampleFile(Bibo->ChosenMacro);
        Bibo->ChosenMacro = nullptr;
    } else {
        Del1->setVisible(false);
        m_macroToDelete.clear();
    }
}

void TMacroLibrary::DeleteOffered()
{
    if (m_macroToDelete.isEmpty())
        return;
    // Only the name in the question is shortened; the file is removed by its full path.
    const QString name = QFileInfo(m_macroToDelete).completeBaseName().left(kMaxMacroNameLength);
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    const int answer = showMessage(Lang3("Möchten Sie das Makro %1 wirklich löschen?", "OK to delete macro %1 ?",
                                         "OK pour effacer la macro %1 ?")
                                       .arg(quoted),
                                   Msg::Icon::Question, Msg::OkCancel,
                                   Lang3("Makro löschen", "Delete macro", "Effacer macro"));
    if (answer != Msg::Ok)
        return;
    if (!QFile::remove(m_macroToDelete)) {
        showError(Lang3("Die Datei \"%1\" kann nicht gelöscht werden.", "Cannot delete the file \"%1\".",
                        "Impossible d´effacer le fichier \"%1\".")
                      .arg(QDir::toNativeSeparators(m_macroToDelete)));
        return;
    }
    // Cleared once the file is gone, so a repeated trigger ends at the check above. After a
    // refusal or an error the path stays until the menu opens next.
    m_macroToDelete.clear();
    Show();
}
