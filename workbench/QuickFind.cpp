// Quick find: the captions of every sample of every category file, filtered
// by the words typed into the search edit; the chosen one is placed on the
// board shown like a library sample.

#include "workbench/QuickFind.h"

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "workbench/Bibo.h"
#include "workbench/BoardClipboard.h"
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
    // The component is handed over when the button is released: the board
    // takes the mouse as soon as a component hangs at it, and would take
    // this release as the click that places it.
    m_searchAddOnRelease = true;
}

void TForm1::SearchResultListboxMouseUp()
{
    if (!m_searchAddOnRelease)
        return;
    m_searchAddOnRelease = false;
    SearchAddClick();
}

void TForm1::SearchAddClick()
{
    TPlatine* board = CurrentBoard();
    const QListWidgetItem* item = SearchResultListbox->currentItem();
    // One component at a time hangs at the mouse; the circuit is not edited
    // while it runs.
    if (!board || !item || board->Mode() == TBoardMode::Placing || SimulationRunning)
        return;
    const qsizetype index = QuickFindCaptions.indexOf(item->text());
    if (index < 0)
        return;
    std::unique_ptr<TBauteil> object;
    try {
        object = BoardObjectClasses().CreateOrThrow(QuickFindClasses[index], 0);
    } catch (const StreamError& e) {
        showError(e.message());
        return;
    }
    HideHint();
    board->SelectAll(false);
    // It starts in the middle of the view, where placing puts the mouse, so
    // it is at the mouse even before the mouse moves.
    const TRect bounds = object->GetBounds();
    const QPoint offset = board->ScreenToBoard(viewCentre()) -
                          QPoint(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
    const auto onGrid = [grid = board->Grid](int v) { return grid * qRound(double(v) / grid); };
    object->MoveBy(onGrid(offset.x()), onGrid(offset.y()));
    // Through the copy stream, so that it arrives in placing mode like a
    // sample from the strip.
    TBauteil& added = board->InsertObject(std::move(object));
    board->SelectObject(&added, true);
    try {
        if (board->CopyStream) {
            CopyBoardSelection(*board);
            board->DeleteSelected();
            board->PasteFromStream(*board->CopyStream, kCurrentFileVersion);
        }
    } catch (const StreamError& e) {
        showError(e.message());
    }
    board->Repaint();
    UpdateTools();
}
