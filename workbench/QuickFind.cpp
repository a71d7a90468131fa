// Quick find: the captions of every sample of every category file, filtered
// by the words typed into the search edit; the chosen one is placed on the
// board shown like a library sample.

#include "workbench/QuickFind.h"

#include "core/ClassRegistry.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "workbench/Bibo.h"
#include "workbench/Main.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

QStringList QuickFindWords(const QString& text)
{
    QStringList words = text.split(QLatin1Char(' '));
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return words;
}

QStringList QuickFindMatches(const QStringList& captions, const QString& text)
{
    if (text.isEmpty())
        return captions;
    QStringList words = QuickFindWords(text);
    for (QString& w : words)
        w = w.toUpper();
    QStringList found;
    for (const QString& caption : captions) {
        const QString upper = caption.toUpper();
        bool all = true;
        for (const QString& w : std::as_const(words))
            if (w.isEmpty() || !upper.contains(w)) {
                all = false;
                break;
            }
        if (all)
            found << caption;
    }
    return found;
}

void TForm1::BuildQuickFindLists()
{
    QuickFindCaptions.clear();
    QuickFindClasses.clear();
    Bibo->Busy = true;
    Bibo->hide();
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString file = LibraryFolder() + CategoryFile(c);
        if (!QFileInfo(file).isFile())
            continue;
        LoadLibraryFile(file);
        for (int i = 0; i < Bibo->SampleCount(); ++i) {
            const TIOBauteil& s = Bibo->Sample(i);
            const QString caption = TBibo::TypeNameOneLine(s);
            if (QuickFindCaptions.contains(caption, Qt::CaseInsensitive))
                continue;
            QuickFindCaptions << caption;
            QuickFindClasses << s.ClassName();
        }
    }
    Bibo->show();
    Bibo->Busy = false;
}

void TForm1::SearchBtnClick()
{
    SearchPanel->setVisible(!SearchPanel->isVisible());
    if (SearchPanel->isVisible())
        SearchEdit->setFocus();
}

void TForm1::SearchEditChange()
{
    SearchResultListbox->clear();
    SearchResultListbox->addItems(QuickFindMatches(QuickFindCaptions, SearchEdit->text()));
}

void TForm1::SearchPopupPopup()
{
    SearchAdd->setEnabled(SearchResultListbox->currentItem() && SearchResultListbox->currentItem()->isSelected());
}

void TForm1::SearchResultListboxDblClick()
{
    // The list keeps the mouse until the button is released, so the
    // release never reaches the board and the component stays at the mouse.
    SearchAddClick();
}

void TForm1::SearchAddClick()
{
    TPlatine* board = CurrentBoard();
    const QListWidgetItem* item = SearchResultListbox->currentItem();
    if (!board || !item)
        return;
    const qsizetype index = QuickFindCaptions.indexOf(item->text());
    if (index < 0)
        return;
    board->SelectAll(false);
    std::unique_ptr<TBauteil> object;
    try {
        object = BoardObjectClasses().CreateOrThrow(QuickFindClasses[index], 0);
    } catch (const StreamError& e) {
        showError(e.message());
        return;
    }
    // Through the copy stream, so that it arrives in placing mode like a
    // sample from the strip.
    TBauteil& added = board->InsertObject(std::move(object));
    board->SelectObject(&added, true);
    try {
        if (board->CopyStream) {
            board->CopySelection();
            board->DeleteSelected();
            board->PasteFromStream(*board->CopyStream, kCurrentFileVersion);
        }
    } catch (const StreamError& e) {
        showError(e.message());
    }
    board->Repaint();
    UpdateTools();
}
