// TLibraryPanel: the library panel. Its controls, the category menu and
// button, stepping through the categories, the text-only switch, and the
// hand-over of a library sample to the board shown.

#include "workbench/LibraryPanel.h"

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/FreePlace.h"
#include "core/Stream.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "core/ui/WindowSupport.h"
#include "workbench/Bibo.h"
#include "workbench/BoardClipboard.h"
#include "workbench/Commands.h"
#include "workbench/LibraryCategories.h"
#include "workbench/MacroPages.h"
#include "workbench/MainSettings.h"
#include "workbench/QuickFind.h"
#include "workbench/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScopeGuard>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QIcon libraryIcon(const char* name)
{
    return QIcon(QStringLiteral(":/workbench/icons/%1.svg").arg(QLatin1String(name)));
}

// The glyphs of the five groups.
const char* const kGroupGlyphs[kCategoryGroupCount] = {"led", "gatter", "analog", "diverses", "hardware"};

} // namespace

TLibraryPanel::TLibraryPanel(TCommandTable& commands, const TMainSettings& settings, TMacroPages& pages,
                             TLibraryHooks hooks, QWidget* pane)
    : m_commands(commands), m_settings(settings), m_pages(pages), m_hooks(std::move(hooks))
{
    createControls(pane);

    m_strip = new TBibo;
    m_strip->setObjectName(QStringLiteral("Bibo"));
    SB_Bibliothek->setWidget(m_strip);
    SB_Bibliothek->setWidgetResizable(false);
    m_strip->resize(SB_Bibliothek->viewport()->width(), m_strip->height());
    m_strip->OnComponentChosen = [this](TBibo& b) { componentChosen(b); };
    m_strip->OnMacroChosen = [this](TBibo& b) { macroChosen(b); };
    SB_Bibliothek->viewport()->installEventFilter(this);
    // The library menu is also the strip's context menu.
    SB_Bibliothek->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SB_Bibliothek, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupBibo->popup(SB_Bibliothek->mapToGlobal(at));
    });

    for (QToolButton* b : {cb_NurText, SearchBtn, sb_BiboPlus, sb_BiboMinus})
        b->setEnabled(true);
    connect(cb_NurText, &QToolButton::toggled, this, [this] { m_strip->SetTextOnly(cb_NurText->isChecked()); });
    connect(sb_BiboPlus, &QToolButton::clicked, this,
            [this] { ShowCategoryNumber(StepCategory(CurrentCategory(), true)); });
    connect(sb_BiboMinus, &QToolButton::clicked, this,
            [this] { ShowCategoryNumber(StepCategory(CurrentCategory(), false)); });
    // Quick find: the chosen component is placed on the board shown like a
    // library sample.
    m_quickFind = new TQuickFind(SearchPanel);
    m_quickFind->AddChosen = [this](const QString& className) { addQuickFindComponent(className); };
    connect(SearchBtn, &QToolButton::clicked, this, [this] { m_quickFind->Toggle(); });

    BuildCategories();
    BiboButton->setProperty("tag", kFirstCategory);
    TranslatePanel();
}

TLibraryPanel::~TLibraryPanel() = default;

bool TLibraryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == SB_Bibliothek->viewport())
        stripResized();
    return false;
}

void TLibraryPanel::createControls(QWidget* pane)
{
    auto* l = static_cast<QVBoxLayout*>(pane->layout());

    Panel1 = new QWidget(pane);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    BiboButton = new QToolButton(Panel1);
    BiboButton->setObjectName(QStringLiteral("BiboButton"));
    BiboButton->setIcon(libraryIcon("bibo"));
    BiboButton->setIconSize(QSize(22, 22));
    BiboButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BiboButton->setAutoRaise(true);
    BiboButton->setPopupMode(QToolButton::InstantPopup);
    BiboButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    BiboButton->setMinimumHeight(32);
    pl->addWidget(BiboButton);
    l->addWidget(Panel1);

    PopupBibo = new QMenu(pane->window());
    PopupBibo->setObjectName(QStringLiteral("PopupBibo"));
    for (const char* g : kGroupGlyphs) {
        QMenu* group = PopupBibo->addMenu(libraryIcon(g), QString());
        group->menuAction()->setEnabled(false);  // the categories come with the library
    }
    PopupBibo->addSeparator();
    QAction* macros = PopupBibo->addAction(libraryIcon("makro"), QString());
    macros->setObjectName(QStringLiteral("Makro"));
    macros->setEnabled(false);
    PopupBibo->addSeparator();
    QAction* del = PopupBibo->addAction(QString());
    del->setObjectName(QStringLiteral("Del1"));
    del->setVisible(false);
    BiboButton->setMenu(PopupBibo);

    ProgressBar1 = new QProgressBar(pane);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(6);
    ProgressBar1->hide();
    l->addWidget(ProgressBar1);

    MakroPathEdit = new QLineEdit(pane);
    MakroPathEdit->setObjectName(QStringLiteral("MakroPathEdit"));
    MakroPathEdit->hide();
    l->addWidget(MakroPathEdit);

    SB_Bibliothek = new TScrollBoxEx(pane);
    SB_Bibliothek->setObjectName(QStringLiteral("SB_Bibliothek"));
    SB_Bibliothek->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SB_Bibliothek->setFrameShape(QFrame::NoFrame);
    SB_Bibliothek->setStyleSheet(QStringLiteral(
        "#SB_Bibliothek { border: 1px solid #c3c9d1; "
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fafaff, stop:1 #e3e3e8); }"));
    l->addWidget(SB_Bibliothek, 1);

    SearchPanel = new QWidget(pane);
    SearchPanel->setObjectName(QStringLiteral("SearchPanel"));
    SearchPanel->hide();
    l->addWidget(SearchPanel);

    P_NurText = new QWidget(pane);
    P_NurText->setObjectName(QStringLiteral("P_NurText"));
    auto* bl = new QHBoxLayout(P_NurText);
    bl->setContentsMargins(2, 2, 2, 2);
    bl->setSpacing(1);
    const auto small = [&](const char* name, const QString& text) {
        auto* b = new QToolButton(P_NurText);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setAutoRaise(true);
        b->setFixedSize(26, 22);
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);  // the strip comes with the library
        bl->addWidget(b);
        return b;
    };
    cb_NurText = small("cb_NurText", QStringLiteral("T"));
    cb_NurText->setCheckable(true);
    SearchBtn = small("SearchBtn", QString());
    SearchBtn->setIcon(libraryIcon("zoom"));
    bl->addStretch(1);
    sb_BiboMinus = small("sb_BiboMinus", QStringLiteral("\u25B2"));
    sb_BiboPlus = small("sb_BiboPlus", QStringLiteral("\u25BC"));
    l->addWidget(P_NurText);
}

void TLibraryPanel::TranslatePanel()
{
    // The category menu's groups and the bottom bar.
    const QList<QAction*> groups = PopupBibo->actions();
    for (int i = 0; i < kCategoryGroupCount && i < groups.size(); ++i)
        groups[i]->setText(CategoryGroupCaption(i));
    if (QAction* a = PopupBibo->findChild<QAction*>(QStringLiteral("Makro")))
        a->setText(Text3{"Makros", "Macros"}.pick());
    if (QAction* a = PopupBibo->findChild<QAction*>(QStringLiteral("Del1"))) {
        a->setText(Text3{"Makro löschen"}.pick());
        a->setToolTip(Text3{"Makro löschen: ", "Delete macro: ", "Effacer macro: "}.pick());
    }
    SearchBtn->setToolTip(Text3{"Schnell finden..."}.pick());
}

void TLibraryPanel::ShowAtStart()
{
    QStringList reported;
    m_reportedAtStart = &reported;
    const auto done = qScopeGuard([this] { m_reportedAtStart = nullptr; });
    m_quickFind->BuildLists(*m_strip, m_settings.LibraryFolder(),
                            [this](const QString& file) { return LoadLibraryFile(file); });
    m_quickFind->EditChanged();
    ShowCategory(nullptr);
}

// ---------------------------------------------------------------- categories

void TLibraryPanel::BuildCategories()
{
    m_categoryItems.clear();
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
            m_categoryItems.push_back(item);
        }
    }
}

int TLibraryPanel::CurrentCategory() const
{
    return BiboButton->property("tag").isValid() ? BiboButton->property("tag").toInt() : kFirstCategory;
}

TCategoryPlace TLibraryPanel::FindCategory() const
{
    return ::FindCategory(CurrentCategory());
}

void TLibraryPanel::ShowCategory(QAction* item)
{
    ShowCategoryNumber(item ? item->data().toInt() : kFirstCategory);
}

void TLibraryPanel::ShowCategoryNumber(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return;
    MakroPathEdit->hide();
    // The name's "&&" shows one '&', as in the menu of the categories.
    BiboButton->setText(CategoryCaption(category));
    BiboButton->setIcon(libraryIcon(kGroupGlyphs[LibraryCategories[size_t(category)].Group]));
    BiboButton->setProperty("tag", category);
    LoadLibraryFile(m_settings.LibraryFolder() + CategoryFile(category));
    SB_Bibliothek->verticalScrollBar()->setValue(0);
}

bool TLibraryPanel::LoadLibraryFile(const QString& fileName)
{
    QString error;
    if (m_strip->LoadBiboFile(fileName, &error))
        return true;
    if (m_reportedAtStart) {
        if (m_reportedAtStart->contains(fileName))
            return false;
        m_reportedAtStart->append(fileName);
    }
    showError(error);
    return false;
}

void TLibraryPanel::stripResized()
{
    if (!m_strip)
        return;
    if (m_strip->width() != SB_Bibliothek->viewport()->width())
        m_strip->resize(SB_Bibliothek->viewport()->width(), m_strip->height());
    // The strip fills at least the visible area.
    if (m_strip->height() < SB_Bibliothek->viewport()->height())
        m_strip->LayoutItems();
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

// Where the objects just pasted are let go with their centre at `pixel`,
// moved only as far as they must be to lie on the board whole: a tall
// component let go near the board's edge lands at the mouse all the same.
// Their moves are whole steps of the grid, as the drag makes them.
QPoint pixelOnBoard(const TPlatine& board, QPoint pixel)
{
    const TRect u = board.SelectionBounds();
    if (u.IsEmpty())
        return pixel;
    const int grid = std::max(1, board.Grid);
    const QPoint centre(u.Left + u.Width() / 2, u.Top + u.Height() / 2);
    const QPoint wanted = board.ScreenToBoard(pixel) - centre;
    const auto fit = [grid](int d, int low, int high) {
        const int first = grid * int(std::ceil(double(low) / grid));
        const int last = grid * int(std::floor(double(high) / grid));
        return first > last ? d : std::clamp(d, first, last);
    };
    const QPoint d(fit(wanted.x(), -u.Left, board.BoardWidth - u.Right),
                   fit(wanted.y(), -u.Top, board.BoardHeight - u.Bottom));
    return d == wanted ? pixel : board.BoardToScreen(centre + d);
}

// The objects just pasted hang at the mouse, which the paste brought to the
// middle of the view: the mouse goes back to where they were let go, and
// they are placed there as by a click.
void placeDropped(TPlatine& board, const TPlatineView& view, QPoint pixel)
{
    if (board.Mode() != TBoardMode::Placing)
        return;
    pixel = pixelOnBoard(board, pixel);
    QCursor::setPos(view.mapToGlobal(pixel));
    board.MouseMove({}, pixel);
    board.MouseUp(Qt::LeftButton, {}, pixel);
}

// The objects just pasted hang at the mouse in the middle of the view: they
// come to it, and when they would lie there on another object, they and the
// mouse go on to the nearest free place in view, in whole steps of the grid.
// Wires do not count: a component may be placed over one; the program's
// other windows lying over the view (the front panel in front of the main
// window) do: what lies under them is not in view. A window behind the
// main window hides nothing.
void hangAtFreePlace(TPlatine& board, TPlatineView& view)
{
    if (board.Mode() != TBoardMode::Placing)
        return;
    const QRect visible = view.VisibleArea();
    board.MouseMove({}, visible.center());
    const TRect hanging = board.SelectionBounds();
    if (hanging.IsEmpty())
        return;
    std::vector<QRect> taken;
    for (const auto& o : board.Objects())
        if (!o->GetSelected() && !dynamic_cast<const TSegment*>(o.get()))
            taken.push_back(o->GetBounds().toQRect());
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == view.window() || !w->isVisible() || w->isMinimized() ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) || !LiesOver(*w, *view.window()))
            continue;
        const QRect frame = w->frameGeometry();
        const QRect over = QRect(view.mapFromGlobal(frame.topLeft()), frame.size()) & visible;
        if (!over.isEmpty())
            taken.emplace_back(board.ScreenToBoard(over.topLeft()), board.ScreenToBoard(over.bottomRight()));
    }
    const int grid = std::max(1, board.Grid);
    const QRect area(board.ScreenToBoard(visible.topLeft()), board.ScreenToBoard(visible.bottomRight()));
    const std::optional<QPoint> d = FreePlaceOffset(hanging.toQRect(), area, taken, grid, grid,
                                                    QRect(0, 0, board.BoardWidth, board.BoardHeight));
    if (!d || d->isNull())
        return;
    const QPoint centre(hanging.Left + hanging.Width() / 2, hanging.Top + hanging.Height() / 2);
    const QPoint pixel = board.BoardToScreen(centre + *d);
    view.MoveCursor(pixel);
    board.MouseMove({}, pixel);
}

} // namespace

void TLibraryPanel::placeChosen(TPlatine& board, std::optional<QPoint> drop)
{
    if (board.Mode() != TBoardMode::Placing)
        return;
    // The panel elements of what is placed, before it is let go.
    std::vector<TFP_Element*> elements;
    for (TBauteil* o : board.SelectedObjects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o))
            if (TFP_Element* e = c->PanelSelectionElement())
                elements.push_back(e);
    if (drop)
        placeDropped(board, m_pages.View(), *drop);
    else
        hangAtFreePlace(board, m_pages.View());
    if (!elements.empty() && m_hooks.PlaceInView)
        m_hooks.PlaceInView(elements);
}

void TLibraryPanel::componentChosen(TBibo& bibo)
{
    TPlatine* board = m_pages.CurrentBoard();
    const std::optional<QPoint> drop = libraryDropPixel(bibo, &m_pages.View());
    if (!board || (bibo.DropPoint() && !drop))
        return;
    m_hooks.HideHint();
    // A hardware component opens its connection settings once placed.
    board->Editor().ConfigureAfterPlacing = true;
    try {
        board->PasteFromStream(bibo.HandOverStream(), kCurrentFileVersion);
        placeChosen(*board, drop);
    } catch (const StreamError& e) {
        board->Editor().ConfigureAfterPlacing = false;
        showError(e.message());
    }
    m_commands.Update();
}

void TLibraryPanel::macroChosen(TBibo& bibo)
{
    TPlatine* board = m_pages.CurrentBoard();
    if (!board || !bibo.ChosenMacro)
        return;
    const QString file = bibo.SampleFile(bibo.ChosenMacro);
    const std::optional<QPoint> drop = libraryDropPixel(bibo, &m_pages.View());
    if (file.isEmpty() || (bibo.DropPoint() && !drop))
        return;
    m_hooks.ImportMacro(file, true, *board);
    placeChosen(*board, drop);
    m_commands.Update();
}

void TLibraryPanel::addQuickFindComponent(const QString& className)
{
    TPlatine* board = m_pages.CurrentBoard();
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
    m_hooks.HideHint();
    board->SelectAll(false);
    // It starts in the middle of the view, where placing puts the mouse, so
    // it is at the mouse even before the mouse moves.
    const TRect bounds = object->GetBounds();
    const QPoint offset = board->ScreenToBoard(m_pages.ViewCentre()) -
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
            placeChosen(*board, std::nullopt);
        }
    } catch (const StreamError& e) {
        showError(e.message());
    }
    board->Repaint();
    m_commands.Update();
}

void TLibraryPanel::Wheel(int delta)
{
    // Paging with the middle button held comes with the library strip.
    QScrollBar* bar = SB_Bibliothek->verticalScrollBar();
    const int step = (bar->maximum() - bar->minimum()) / 10;
    if (delta > 0)
        bar->setValue(bar->value() - step);
    else if (delta < 0)
        bar->setValue(bar->value() + step);
}
