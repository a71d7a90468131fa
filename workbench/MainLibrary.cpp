// TForm1: the library panel. The category menu and button, stepping through
// the categories, the text-only switch, and the hand-over of a library
// sample to the board shown.

#include "workbench/Main.h"

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "workbench/Bibo.h"
#include "workbench/BoardClipboard.h"
#include "workbench/LibraryCategories.h"
#include "workbench/PartsList.h"
#include "workbench/QuickFind.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

QIcon libraryIcon(const char* name)
{
    return QIcon(QStringLiteral(":/workbench/icons/%1.svg").arg(QLatin1String(name)));
}

// The glyphs of the five groups.
const char* const kGroupGlyphs[kCategoryGroupCount] = {"led", "gatter", "analog", "diverses", "hardware"};

// Calls a function whenever the watched widget was resized.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* watched, std::function<void()> onResize)
        : QObject(watched), m_onResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return false;
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

void TForm1::createLibraryStrip()
{
    Bibo = new TBibo;
    Bibo->setObjectName(QStringLiteral("Bibo"));
    SB_Bibliothek->setWidget(Bibo);
    SB_Bibliothek->setWidgetResizable(false);
    Bibo->resize(SB_Bibliothek->viewport()->width(), Bibo->height());
    Bibo->OnComponentChosen = [this](TBibo& b) { LibraryComponentChosen(b); };
    Bibo->OnMacroChosen = [this](TBibo& b) { LibraryMacroChosen(b); };
    new ResizeWatcher(SB_Bibliothek->viewport(), [this] { SB_BibliothekResize(); });
    // The library menu is also the strip's context menu.
    SB_Bibliothek->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SB_Bibliothek, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupBibo->popup(SB_Bibliothek->mapToGlobal(at));
    });

    MakroItem = PopupBibo->findChild<QAction*>(QStringLiteral("Makro"));
    Del1 = PopupBibo->findChild<QAction*>(QStringLiteral("Del1"));
    connect(PopupBibo, &QMenu::aboutToShow, this, [this] { PopupBiboPopup(); });
    if (MakroItem) {
        MakroItem->setEnabled(true);
        connect(MakroItem, &QAction::triggered, this, [this] { MakroClick(); });
    }
    if (Del1)
        connect(Del1, &QAction::triggered, this, [this] { Del1Click(); });
    connect(MakroPathEdit, &QLineEdit::textChanged, this, [this] { MakroPathEditChange(); });

    for (QToolButton* b : {cb_NurText, SearchBtn, sb_BiboPlus, sb_BiboMinus})
        b->setEnabled(true);
    connect(cb_NurText, &QToolButton::toggled, this, [this] { CB_NurTextClick(); });
    connect(sb_BiboPlus, &QToolButton::clicked, this, [this] { SB_BiboPlusClick(); });
    connect(sb_BiboMinus, &QToolButton::clicked, this, [this] { SB_BiboMinusClick(); });
    // Quick find: the chosen component is placed on the board shown like a
    // library sample.
    m_quickFind = new TQuickFind(SearchPanel);
    m_quickFind->AddChosen = [this](const QString& className) { AddQuickFindComponent(className); };
    connect(SearchBtn, &QToolButton::clicked, this, [this] { m_quickFind->Toggle(); });

    BuildCategories();
    BiboButton->setProperty("tag", kFirstCategory);

    Commands().Add({QStringLiteral("saveLibrary"), [this] { SaveBibo1Click(); }, {SaveBibo1}});
    Commands().Add({QStringLiteral("loadLibrary"), [this] { LoadBibo1Click(); }, {LoadBibo1}});

    // The parts list window.
    SList = new TSList(this);
    SList->Aktualisieren = [this] { SB_SListClick(); };
    Commands().Add({QStringLiteral("partsList"), [this] { SB_SListClick(); }, {Stueckliste, ToolButton17}});
}

void TForm1::ShowLibraryAtStart()
{
    m_quickFind->BuildLists(*Bibo, m_settings.LibraryFolder(),
                            [this](const QString& file) { return LoadLibraryFile(file); });
    m_quickFind->EditChanged();
    ShowCategory(nullptr);
}

// ---------------------------------------------------------------- categories

void TForm1::BuildCategories()
{
    CategoryItems.clear();
    const QList<QAction*> top = PopupBibo->actions();
    const auto& order = CategoryMenuOrder();
    for (int g = 0; g < kCategoryGroupCount && g < top.size(); ++g) {
        QMenu* group = top[g]->menu();
        if (!group)
            continue;
        group->clear();
        top[g]->setEnabled(true);
        for (int category : order[size_t(g)]) {
            if (category == kSeparatorTag) {
                group->addSeparator()->setData(kSeparatorTag);
                continue;
            }
            QAction* item = group->addAction(libraryIcon("bibo"), CategoryCaption(category));
            item->setData(category);
            item->setObjectName(QStringLiteral("Category%1").arg(category));
            connect(item, &QAction::triggered, this, [this, item] { ShowCategory(item); });
            CategoryItems.push_back(item);
        }
    }
}

int TForm1::CurrentCategory() const
{
    return BiboButton->property("tag").isValid() ? BiboButton->property("tag").toInt() : kFirstCategory;
}

TCategoryPlace TForm1::FindCategory() const
{
    return ::FindCategory(CurrentCategory());
}

void TForm1::ShowCategory(QAction* item)
{
    ShowCategoryNumber(item ? item->data().toInt() : kFirstCategory);
}

void TForm1::ShowCategoryNumber(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return;
    MakroPathEdit->hide();
    BiboButton->setText(CategoryCaption(category).replace(QStringLiteral("&&"), QStringLiteral("&")));
    BiboButton->setIcon(libraryIcon(kGroupGlyphs[LibraryCategories[size_t(category)].Group]));
    BiboButton->setProperty("tag", category);
    LoadLibraryFile(m_settings.LibraryFolder() + CategoryFile(category));
    SB_Bibliothek->verticalScrollBar()->setValue(0);
}

bool TForm1::LoadLibraryFile(const QString& fileName)
{
    QString error;
    if (Bibo->LoadBiboFile(fileName, &error))
        return true;
    showError(error);
    return false;
}

void TForm1::SB_BiboPlusClick()
{
    ShowCategoryNumber(StepCategory(CurrentCategory(), true));
}

void TForm1::SB_BiboMinusClick()
{
    ShowCategoryNumber(StepCategory(CurrentCategory(), false));
}

void TForm1::CB_NurTextClick()
{
    Bibo->SetTextOnly(cb_NurText->isChecked());
}

void TForm1::SB_BibliothekResize()
{
    if (!Bibo)
        return;
    if (Bibo->width() != SB_Bibliothek->viewport()->width())
        Bibo->resize(SB_Bibliothek->viewport()->width(), Bibo->height());
    // The strip fills at least the visible area.
    if (Bibo->height() < SB_Bibliothek->viewport()->height())
        Bibo->LayoutItems();
}

// ---------------------------------------------------------------- hand-over

namespace {

// Where a sample dragged out of the strip was let go on the board shown, in
// the board view's pixels; none for a click, or when it was let go beyond
// the board (then nothing is placed).
std::optional<QPoint> libraryDropPixel(const TBibo& bibo, const TPlatineView* view)
{
    const std::optional<QPoint> drop = bibo.DropPoint();
    if (!drop || !view || !view->isVisible())
        return std::nullopt;
    const QPoint pixel = view->mapFromGlobal(*drop);
    if (!view->VisibleArea().contains(pixel))
        return std::nullopt;
    return pixel;
}

// The objects just pasted hang at the mouse, which the paste brought to the
// middle of the view: the mouse goes back to where they were let go, and
// they are placed there as by a click.
void placeDropped(TPlatine& board, const TPlatineView& view, QPoint pixel)
{
    if (board.Mode() != TBoardMode::Placing)
        return;
    QCursor::setPos(view.mapToGlobal(pixel));
    board.MouseMove({}, pixel);
    board.MouseUp(Qt::LeftButton, {}, pixel);
}

} // namespace

void TForm1::LibraryComponentChosen(TBibo& bibo)
{
    TPlatine* board = CurrentBoard();
    const std::optional<QPoint> drop = libraryDropPixel(bibo, BoardView);
    if (!board || (bibo.DropPoint() && !drop))
        return;
    HideHint();
    // A hardware component opens its connection settings once placed.
    board->Editor().ConfigureAfterPlacing = true;
    try {
        board->PasteFromStream(bibo.HandOverStream(), kCurrentFileVersion);
        if (drop)
            placeDropped(*board, *BoardView, *drop);
    } catch (const StreamError& e) {
        board->Editor().ConfigureAfterPlacing = false;
        showError(e.message());
    }
    UpdateTools();
}

void TForm1::LibraryMacroChosen(TBibo& bibo)
{
    TPlatine* board = CurrentBoard();
    if (!board || !bibo.ChosenMacro)
        return;
    const QString file = bibo.SampleFile(bibo.ChosenMacro);
    const std::optional<QPoint> drop = libraryDropPixel(bibo, BoardView);
    if (file.isEmpty() || (bibo.DropPoint() && !drop))
        return;
    ImportMacro(file, true, *board);
    if (drop)
        placeDropped(*board, *BoardView, *drop);
    UpdateTools();
}

// ---------------------------------------------------------------- library files by hand

void TForm1::SaveBibo1Click()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("SaveBibo"), m_settings.LibraryFolder() + QStringLiteral("*.bib"),
                                                      QStringLiteral("*.bib"));
    if (!file.isEmpty())
        SaveBoardAsLibrary(file);
}

void TForm1::LoadBibo1Click()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("LoadBibo"), m_settings.LibraryFolder(),
                                                      QStringLiteral("*.bib"));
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

void TForm1::AddQuickFindComponent(const QString& className)
{
    TPlatine* board = CurrentBoard();
    // One component at a time hangs at the mouse; the circuit is not edited
    // while it runs.
    if (!board || board->Mode() == TBoardMode::Placing || SimulationRunning)
        return;
    std::unique_ptr<TBauteil> object;
    try {
        object = CreateQuickFindComponent(className);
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
