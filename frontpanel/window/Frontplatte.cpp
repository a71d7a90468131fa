#include "frontpanel/window/Frontplatte.h"

#include "core/FrontPanelSeam.h"
#include "core/FreePlace.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Hotkey.h"
#include "core/HotkeyReceivers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "core/ui/ColorChooser.h"
#include "core/ui/HintBox.h"
#include "core/ui/ScrollBoxEx.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/design/Design.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

constexpr int kToolPanelHeight = 25;
constexpr int kStatusBarHeight = 24;
constexpr int kCollapsedHeight = 2;

QAction* makeAction(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    QAction* a = bar->addAction(bar->style()->standardIcon(icon), hint);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    return a;
}

QString configHint(const char* what)
{
    return Translate(QStringLiteral("Konfiguration")) + QStringLiteral(": ") + Translate(QString::fromUtf8(what));
}

QToolButton* statusButton(QWidget* parent, QHBoxLayout* layout, const QString& text, const QString& hint,
                          bool checkable = false)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFixedHeight(kStatusBarHeight - 2);
    layout->addWidget(b);
    return b;
}

// The nested designs among a design's elements.
template <typename F>
void forNestedDesigns(TPanelDesign& design, F f)
{
    for (int i = 0; i < design.ElementCount(); ++i)
        if (auto* nested = dynamic_cast<TPanelDesign*>(&design.Element(i)))
            f(*nested);
}

} // namespace

// ---------------------------------------------------------------- creation

TFrontplatte::TFrontplatte(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frontplatte"));
    setAttribute(Qt::WA_QuitOnClose, false);
    m_options.ToolbarMode = 0;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolPanel();
    layout->addWidget(ToolPanel);
    ScrollBox = new TScrollBoxEx(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    // In every state, full screen too, the design shown fills the area the
    // tool panel and its tabs leave in the window and reaches as far as its
    // elements: scroll bars show only when elements lie beyond that area.
    ScrollBox->setWidgetResizable(true);
    layout->addWidget(ScrollBox, 1);
    createStatusBar();
    layout->addWidget(StatusBar);
    HintBox = new THintBox(this);
    HintBox->setObjectName(QStringLiteral("HintBox"));
    HintBox->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_autoHide = new QTimer(this);
    m_autoHide->setInterval(1000);
    connect(m_autoHide, &QTimer::timeout, this, [this] { AutoHideTick(); });
    m_autoHide->start();

    setWindowTitle(m_options.Titel);
    SetWindowBounds(*this, QRect(m_options.Left, m_options.Top, m_options.Width, m_options.Height));
    NormalBounds = WindowBounds(*this);
    fillTabs(m_options.Pages, 0);
    m_runMode = true;
    SetRunMode(false);
    qApp->installEventFilter(this);
}

TFrontplatte::~TFrontplatte()
{
    qApp->removeEventFilter(this);
    // The designs belong to the project: none goes with the window.
    giveBackDesign();
    if (m_root) {
        m_root->TabControl = nullptr;
        m_root->OnHint = nullptr;
    }
}

void TFrontplatte::createToolPanel()
{
    ToolPanel = new QWidget(this);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    ToolPanel->setFixedHeight(kToolPanelHeight);
    ToolPanel->setMouseTracking(true);
    auto* row = new QHBoxLayout(ToolPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    TabControl1 = new QTabBar(ToolPanel);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDrawBase(false);
    TabControl1->setExpanding(false);
    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    row->addWidget(TabControl1);
    row->addStretch(1);
    ToolBar = new QToolBar(ToolPanel);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(16, 16));
    row->addWidget(ToolBar);

    OpenBtn = makeAction(ToolBar, "OpenBtn", QStyle::SP_DialogOpenButton,
                         Lang3("Einstellungen laden... (F3)", "Load setting... F3", "Charger réglages... F3"));
    SaveBtn = makeAction(ToolBar, "SaveBtn", QStyle::SP_DialogSaveButton,
                         Lang3("Einstellungen speichern... (F2)", "Save setting... F2", "Sauvegarder réglages... F2"));
    PrintBtn = makeAction(ToolBar, "PrintBtn", QStyle::SP_FileDialogDetailedView,
                          Lang3("Frontplatte drucken... (F5)", "Print front panel... F5",
                                "Imprimer panneau de contrôle... F5"));
    CopyBtn = makeAction(ToolBar, "CopyBtn", QStyle::SP_FileDialogContentsView,
                         Lang3("Frontplatte in Zwischenablage kopieren (F4)", "Copy front panel to clipboard F4",
                               "Copier panneau de contrôle dans presse-papiers F4"));
    InternalBtn = makeAction(ToolBar, "InternalBtn", QStyle::SP_ComputerIcon, configHint("Anwendung") + "...");
    HWBtn = makeAction(ToolBar, "HWBtn", QStyle::SP_DriveHDIcon, configHint("Hardware") + "... F6");
    SetupBtn = makeAction(ToolBar, "SetupBtn", QStyle::SP_FileDialogInfoView, configHint("Frontplatte") + "... F7");
    HintBtn = makeAction(ToolBar, "HintBtn", QStyle::SP_MessageBoxInformation,
                         Lang3("Hinweistexte ein-/ausschalten (F8)", "Hints on/off F8", "Commentaires on/off F8"));
    HintBtn->setCheckable(true);
    HelpBtn = makeAction(ToolBar, "HelpBtn", QStyle::SP_MessageBoxQuestion,
                         Lang3("Hilfedokument anzeigen... (F1)", "Show help document... F1",
                               "Montrer document d´aide... F1"));
    connect(OpenBtn, &QAction::triggered, this, [this] { OpenBtnClick(); });
    connect(SaveBtn, &QAction::triggered, this, [this] { SaveBtnClick(); });
    connect(PrintBtn, &QAction::triggered, this, [this] { PrintBtnClick(); });
    connect(CopyBtn, &QAction::triggered, this, [this] { CopyBtnClick(); });
    connect(InternalBtn, &QAction::triggered, this, [this] {
        if (OnConfiguration)
            OnConfiguration();
    });
    connect(HWBtn, &QAction::triggered, this, [this] {
        if (OnHardware)
            OnHardware();
    });
    connect(SetupBtn, &QAction::triggered, this, [this] { SetupBtnClick(); });
    connect(HintBtn, &QAction::triggered, this, [this] { m_options.ShowHint = HintBtn->isChecked(); });
    connect(HelpBtn, &QAction::triggered, this, [this] { helpBtnClick(); });

    TabMenu = new QMenu(this);
    TabMenu->setObjectName(QStringLiteral("TabMenu"));
    QAction* props = TabMenu->addAction(Language == 0 ? QStringLiteral("Eigenschaften...")
                                                      : Translate(QStringLiteral("Eigenschaften")) + "...");
    connect(props, &QAction::triggered, this, [this] { SetupBtnClick(); });
    TabMenu->addSeparator();
    QAction* left = TabMenu->addAction(Lang3("Nach links setzen", "Move left", "Déplacer à gauche"));
    left->setObjectName(QStringLiteral("MoveLeft"));
    connect(left, &QAction::triggered, this, [this] { MovePage(-1); });
    QAction* right = TabMenu->addAction(Lang3("Nach rechts setzen", "Move right", "Déplacer à droite"));
    right->setObjectName(QStringLiteral("MoveRight"));
    connect(right, &QAction::triggered, this, [this] { MovePage(+1); });
    TabMenu->addSeparator();
    QAction* add = TabMenu->addAction(
        Lang3("Neue Frontplatte hinzufügen", "Add new front panel", "Ajouter nouveau panneau de contrôle"));
    connect(add, &QAction::triggered, this, [this] { AddPage(false); });
    TabMenu->addSeparator();
    QAction* del =
        TabMenu->addAction(Lang3("Frontplatte löschen", "Remove front panel", "Enlever panneau decontrôle"));
    connect(del, &QAction::triggered, this, [this] { Lschen1Click(); });
    connect(TabMenu, &QMenu::aboutToShow, this, [this, left, right] {
        left->setEnabled(TabControl1->currentIndex() > 0);
        right->setEnabled(TabControl1->currentIndex() < TabControl1->count() - 1);
    });
    connect(TabControl1, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (TabControl1->contextMenuPolicy() == Qt::CustomContextMenu)
            TabMenu->popup(TabControl1->mapToGlobal(at));
    });
}

void TFrontplatte::createStatusBar()
{
    StatusBar = new QWidget(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(kStatusBarHeight);
    StatusBar->setMouseTracking(true);
    auto* row = new QHBoxLayout(StatusBar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    GridBtn = statusButton(StatusBar, row, Lang3("Raster", "Grid", "Grille"),
                           Lang3("Rasterfang ein/aus", "Capture on/off", "Capture on/off"), true);
    GridBtn->setObjectName(QStringLiteral("GridBtn"));
    GridBtn->setChecked(true);
    GridSizeBtns = new QButtonGroup(StatusBar);
    GridSizeBtns->setExclusive(true);
    for (int size : {4, 8, 16, 32}) {
        QToolButton* b = statusButton(StatusBar, row, QString::number(size),
                                      Lang3("Raster: %1 Pixel", "Grid: %1 pixels", "Grille: %1 pixels").arg(size),
                                      true);
        b->setObjectName(QStringLiteral("Grid%1").arg(size));
        GridSizeBtns->addButton(b, size);
    }
    GridSizeBtns->button(16)->setChecked(true);
    GridLinesBtn = statusButton(StatusBar, row, QStringLiteral("V"),
                                Lang3("Raster einblenden", "Show grid", "Montrer grille"), true);
    GridLinesBtn->setObjectName(QStringLiteral("GridLinesBtn"));
    GridColourBtn = statusButton(StatusBar, row, QString(), Lang3("Rasterfarbe", "Grid colour", "Couleur grille"));
    GridColourBtn->setObjectName(QStringLiteral("GridColourBtn"));
    connect(GridBtn, &QToolButton::toggled, this, [this] { gridToolChanged(); });
    connect(GridSizeBtns, &QButtonGroup::idClicked, this, [this] { gridToolChanged(); });
    connect(GridLinesBtn, &QToolButton::toggled, this, [this] { gridToolChanged(); });
    connect(GridColourBtn, &QToolButton::clicked, this, [this] {
        GridColour = ChooseColor(GridColour, this);
        gridToolChanged();
    });
    row->addSpacing(8);
    const struct {
        const char* arrow;
        const char* de;
        const char* en;
        const char* fr;
    } moves[] = {
        {"◀", "Nach links verschieben", "Move left", "Déplacer à gauche"},
        {"▲", "Nach oben verschieben", "Move up", "Déplacer en haut"},
        {"▼", "Nach unten verschieben", "Move down", "Déplacer en bas"},
        {"▶", "Nach rechts verschieben", "Move right", "Déplacer à droite"},
    };
    for (int tag = 1; tag <= 4; ++tag) {
        const auto& m = moves[tag - 1];
        QToolButton* b = statusButton(StatusBar, row, QString::fromUtf8(m.arrow), Lang3(m.de, m.en, m.fr));
        b->setObjectName(QStringLiteral("Move%1").arg(tag));
        connect(b, &QToolButton::clicked, this, [this, tag] { moveSelection(tag); });
    }
    row->addSpacing(8);
    const struct {
        const char* glyph;
        const char* de;
        const char* en;
        const char* fr;
    } aligns[] = {
        {"⇤", "Links ausrichten", "Adjust left", "Ajuster à gauche"},
        {"⇥", "Rechts ausrichten", "Adjust right", "Ajuster à droite"},
        {"⤒", "Oben ausrichten", "Adjust top", "Ajuster en haut"},
        {"⤓", "Unten ausrichten", "Adjust bottom", "Ajuster en bas"},
        {"↔", "Mittig ausrichten", "Adjust center", "Ajuster au centre"},
        {"↕", "Mittig ausrichten", "Adjust center", "Ajuster au centre"},
    };
    for (int tag = 0; tag <= 5; ++tag) {
        const auto& a = aligns[tag];
        QToolButton* b = statusButton(StatusBar, row, QString::fromUtf8(a.glyph), Lang3(a.de, a.en, a.fr));
        b->setObjectName(QStringLiteral("Align%1").arg(tag));
        connect(b, &QToolButton::clicked, this, [this, tag] {
            if (TPanelDesign* d = shown())
                d->AlignSelection(tag);
        });
    }
    row->addStretch(1);
    GridSettingsChanged();
}

// ---------------------------------------------------------------- designs

TPanelDesign* TFrontplatte::root() const
{
    return m_root.data();
}

TPanelDesign* TFrontplatte::shown() const
{
    return m_shown ? m_shown.data() : m_root.data();
}

TDesign* TFrontplatte::RootDesign()
{
    return m_root.data();
}

TDesign* TFrontplatte::ShownDesign()
{
    return shown();
}

void TFrontplatte::SetRootDesign(TDesign* design)
{
    giveBackDesign();
    if (m_root) {
        m_root->TabControl = nullptr;
        m_root->OnHint = nullptr;
    }
    m_root = dynamic_cast<TPanelDesign*>(design);
    if (!m_root)
        return;
    m_root->TabControl = TabControl1;
    m_root->SetElementName(m_options.Titel);
    ShowDesign(m_root);
    m_root->ShowPage(std::max(0, TabControl1->currentIndex()));
    updateLook();
}

void TFrontplatte::giveBackDesign()
{
    TPanelDesign* d = m_shown.data();
    m_shown = nullptr;
    if (!d || ScrollBox->widget() != d)
        return;
    d->OnHint = nullptr;
    d->OnElementPlaced = nullptr;
    d->ClearSelection(-1);
    d->NumberZOrder();
    d->RestoreZOrder();
    ScrollBox->takeWidget();
    d->setParent(m_shownParent.data());
    if (m_shownParent) {
        d->setGeometry(m_shownBounds);
        if (auto* owner = dynamic_cast<TPanelDesign*>(m_shownParent.data()))
            owner->ShowPage(owner->AktiveFrontplatte());
        else
            d->show();
    }
    m_shownParent = nullptr;
}

void TFrontplatte::ShowDesign(TDesign* design)
{
    auto* d = dynamic_cast<TPanelDesign*>(design);
    if (!d)
        d = m_root.data();
    if (!d)
        return;
    if (d != m_shown) {
        giveBackDesign();
        m_shownParent = d->parentWidget();
        m_shownBounds = d->geometry();
        ScrollBox->setWidget(d);
        m_shown = d;
    }
    // The designer's hint: the element under the resting mouse.
    d->OnHint = [this](const QString& text) {
        ShowPanelHint(m_options.ShowHint ? text : QString(), mapFromGlobal(QCursor::pos()));
    };
    // An element the user places while the designer is seen is scrolled
    // into view (a project being read is not seen).
    d->OnElementPlaced = [this](TFP_Element& e) {
        auto* w = dynamic_cast<QWidget*>(&e);
        if (w && isVisible() && EditMode())
            bringIntoView(w);
    };
    d->setEnabled(true);
    d->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    d->show();
    // The list is the order the user left: numbered first, so that an
    // element added since the last numbering keeps its place on top.
    d->NumberZOrder();
    d->RestoreZOrder();
    if (d == m_root) {
        d->OnProperties = [this] { SetupBtnClick(); };
        setWindowTitle(m_options.Titel);
        TabControl1->setVisible(TabControl1->count() > 1);
    } else {
        setWindowTitle(d->ElementName().toUpper());
        TabControl1->setVisible(false);
    }
    d->RefreshTransparency();
}

void TFrontplatte::bringIntoView(QWidget* element)
{
    const bool due = !m_placed.isNull() && isVisible();
    m_placed = element;
    if (!due && isVisible())
        scrollToPlacedSoon();
}

void TFrontplatte::scrollToPlacedSoon()
{
    // Once the scroll box knows the design's new extent.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_placed && m_placed->isVisible() && m_shown && m_placed->parentWidget() == m_shown) {
                // Its top left corner first when it is larger than the view.
                const QRect r(m_placed->pos(), m_placed->size().boundedTo(ScrollBox->viewport()->size()));
                ScrollBox->ensureVisible(r.center().x(), r.center().y(), r.width() / 2, r.height() / 2);
            }
            m_placed = nullptr;
        },
        Qt::QueuedConnection);
}

QRect TFrontplatte::areaInView(const TPanelDesign& design)
{
    // A design the window does not show: all of it.
    if (!m_shown || (&design != m_shown && !m_shown->isAncestorOf(&design)))
        return design.rect();
    // A window not shown yet lays out its scroll box now; its viewport
    // takes its size when the window is shown.
    if (!isVisible() && layout())
        layout()->activate();
    QWidget* viewport = ScrollBox->viewport();
    const QSize size = isVisible() ? viewport->size() : ScrollBox->maximumViewportSize();
    const QPoint corner = m_shown->mapFrom(viewport, QPoint(0, 0));
    return QRect(design.mapFrom(m_shown, corner), size);
}

void TFrontplatte::PlaceInView(const std::vector<TFP_Element*>& elements)
{
    // On the design grid; where it does not snap, on steps of 8 pixels.
    const int step = GridSize >= 4 ? GridSize : 8;
    constexpr int kGap = 8;
    for (auto e = elements.begin(); e != elements.end(); ++e) {
        auto* w = dynamic_cast<QWidget*>(*e);
        auto* design = w ? qobject_cast<TPanelDesign*>(w->parentWidget()) : nullptr;
        if (!design || !w->isVisibleTo(design))
            continue;
        // What lies on the page shown, the elements still to be placed
        // aside.
        std::vector<QRect> taken;
        for (int i = 0; i < design->ElementCount(); ++i) {
            TFP_Element* other = &design->Element(i);
            auto* ow = dynamic_cast<QWidget*>(other);
            if (ow && ow != w && ow->isVisibleTo(design) && std::find(e, elements.end(), other) == elements.end())
                taken.push_back(ow->geometry());
        }
        const std::optional<QPoint> d =
            FreePlaceOffset(w->geometry(), areaInView(*design), taken, step, kGap, QRect(0, 0, 1 << 20, 1 << 20));
        if (d && !d->isNull())
            w->move(w->pos() + *d);
        // A window not shown yet shows it when it comes.
        if (EditMode())
            bringIntoView(w);
    }
}

void TFrontplatte::ClearPanels()
{
    // The bound elements go with their components; the decorations and
    // pages are the panel's own.
    if (TPanelDesign* r = root()) {
        r->ClearSelection(-1);
        r->DeleteDecorations();
    }
    fillTabs({}, 0);
}

void TFrontplatte::setEditingRecursive(bool editing, TPanelDesign& design)
{
    forNestedDesigns(design, [&](TPanelDesign& nested) {
        nested.setEnabled(!editing);
        setEditingRecursive(editing, nested);
    });
    design.SetEditing(editing);
}

// ---------------------------------------------------------------- pages

int TFrontplatte::PageCount() const
{
    return TabControl1->count();
}

int TFrontplatte::ShownPage() const
{
    return std::max(0, TabControl1->currentIndex());
}

void TFrontplatte::fillTabs(const QStringList& pages, int selected)
{
    const QSignalBlocker block(TabControl1);
    while (TabControl1->count() > 0)
        TabControl1->removeTab(0);
    if (pages.isEmpty())
        TabControl1->addTab(PanelPageName(1));
    for (const QString& page : pages)
        TabControl1->addTab(page);
    TabControl1->setCurrentIndex(selected >= 0 && selected < TabControl1->count() ? selected : 0);
}

void TFrontplatte::TabControl1Change()
{
    TPanelDesign* r = root();
    if (r) {
        r->ClearSelection(-1);
        r->ShowPage(ShownPage());
    }
    TabControl1->setVisible(TabControl1->count() > 1 && shown() == r);
    if (r)
        r->RefreshTransparency();
}

void TFrontplatte::ActivatePage(int index)
{
    if (index < 0 || index >= TabControl1->count())
        return;
    TabControl1->setCurrentIndex(index);
    TabControl1Change();
}

void TFrontplatte::CheckPages()
{
    TPanelDesign* r = root();
    if (!r)
        return;
    for (int i = 0; i < r->ElementCount(); ++i) {
        const int page = r->Element(i).FrontplattenNR();
        if (page < TabControl1->count())
            continue;
        const QSignalBlocker block(TabControl1);
        while (TabControl1->count() <= page)
            TabControl1->addTab(r->GetPageName());
        TabControl1->setCurrentIndex(TabControl1->count() - 1);
    }
    TabControl1Change();
}

void TFrontplatte::AddPage(bool moveSelection)
{
    TPanelDesign* r = root();
    if (!r)
        return;
    int page = 0;
    {
        const QSignalBlocker block(TabControl1);
        page = TabControl1->addTab(r->GetPageName());
        if (moveSelection)
            r->MoveSelectionToPage(page);
        TabControl1->setCurrentIndex(page);
    }
    TabControl1Change();
}

void TFrontplatte::MovePage(int direction)
{
    TPanelDesign* r = root();
    const int current = TabControl1->currentIndex();
    const int other = current + direction;
    if (!r || current < 0 || other < 0 || other >= TabControl1->count())
        return;
    for (int i = 0; i < r->ElementCount(); ++i) {
        TFP_Element& e = r->Element(i);
        if (e.FrontplattenNR() == current)
            e.SetFrontplattenNR(other);
        else if (e.FrontplattenNR() == other)
            e.SetFrontplattenNR(current);
    }
    const QSignalBlocker block(TabControl1);
    const QString text = TabControl1->tabText(current);
    TabControl1->setTabText(current, TabControl1->tabText(other));
    TabControl1->setTabText(other, text);
    TabControl1->setCurrentIndex(other);
    TabControl1Change();
}

void TFrontplatte::Lschen1Click()
{
    TPanelDesign* r = root();
    const int current = TabControl1->currentIndex();
    if (!r || current < 0 || TabControl1->count() < 2)
        return;
    for (int i = 0; i < r->ElementCount(); ++i) {
        if (r->Element(i).FrontplattenNR() == current) {
            showMessage(Lang3("Es können nur leere Frontplatten gelöscht werden!",
                              "Only empty front panels can be deleted!",
                              "Seuls les panneaux de contrôle vides peuvent être effacés !"),
                        Msg::Icon::None, Msg::OkOnly,
                        Lang3("Frontplatte löschen", "Delete front panel", "Effacer panneau de contrôle"));
            return;
        }
    }
    {
        const QSignalBlocker block(TabControl1);
        TabControl1->removeTab(current);
        for (int i = 0; i < r->ElementCount(); ++i) {
            TFP_Element& e = r->Element(i);
            if (e.FrontplattenNR() > current)
                e.SetFrontplattenNR(e.FrontplattenNR() - 1);
        }
        TabControl1->setCurrentIndex(std::min(current, TabControl1->count() - 1));
    }
    TabControl1Change();
}

// ---------------------------------------------------------------- modes

bool TFrontplatte::EditMode() const
{
    return !m_runMode && !RunTimeMode;
}

void TFrontplatte::SetRunMode(bool running)
{
    if (!running)
        RepaintOnMouseUp = true;
    m_runMode = running;
    // A hint of the other mode names what the mouse rested on before.
    ShowPanelHint(QString(), {});
    updateLook();
    if (TPanelDesign* d = shown())
        d->RefreshTransparency();
    TabControl1->setContextMenuPolicy(EditMode() ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void TFrontplatte::updateLook()
{
    const bool edit = EditMode();
    const bool run = !edit;
    applyBorder();
    OpenBtn->setVisible(m_options.OpenBtn && run);
    SaveBtn->setVisible(m_options.SaveBtn && run);
    PrintBtn->setVisible(m_options.PrintBtn || edit);
    CopyBtn->setVisible(m_options.CopyBtn || edit);
    InternalBtn->setVisible(m_options.InternalBtn || edit);
    HWBtn->setVisible(m_options.HWBtn || edit);
    SetupBtn->setVisible(m_options.DlgBtn || edit);
    HintBtn->setVisible(m_options.HintBtn && run);
    HelpBtn->setVisible(m_options.HelpBtn || edit);
    HintBtn->setChecked(m_options.ShowHint);
    StatusBar->setVisible(edit);
    if (TPanelDesign* r = root())
        setEditingRecursive(edit, *r);
    if (TPanelDesign* d = shown()) {
        d->setEnabled(true);
        d->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    ToolPanel->setFixedHeight(kToolPanelHeight);
}

void TFrontplatte::applyBorder()
{
    const bool edit = EditMode();
    const bool run = !edit;
    const bool sizeable = edit || (m_runMode && m_options.Skalierbar);
    const bool borderless = FullScreen && run;
    Qt::WindowFlags flags = Qt::Window;
    if (m_options.ToolTitel)
        flags = Qt::Tool;
    if (borderless)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Minimise and maximise buttons, once added, are never removed: the
    // flags of a bordered window then stay the same between edit and run
    // mode, and the window manager is not made to map a new window at each
    // run start (it would place its frame where the client area was).
    const bool hadMinMax = windowFlags().testFlag(Qt::WindowMinMaxButtonsHint);
    if (!borderless && ((m_options.Skalierbar && !FullScreen) || edit || hadMinMax))
        flags |= Qt::WindowMinMaxButtonsHint;
    const bool wasBorderless = windowFlags().testFlag(Qt::FramelessWindowHint);
    // The state and the place to return to, measured while the window
    // manager frames the window. A maximised window keeps the normal bounds
    // it had last: its own are not those of the normal state.
    if (borderless && !wasBorderless) {
        m_stateBeforeFullScreen = windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
        if (!isMaximized())
            NormalBounds = WindowBounds(*this);
    }
    const bool wasActive = isActiveWindow();
    const bool visible = isVisible();
    const bool leaving = wasBorderless && !borderless;
    if (flags != windowFlags()) {
        setWindowFlags(flags);
        // Back from full screen it is shown in its former state below.
        if (visible && !leaving)
            show();
    }
    if (leaving)
        leaveFullScreen(visible, wasActive);
    if (sizeable || borderless || isMaximized() || (leaving && m_stateBeforeFullScreen.testFlag(Qt::WindowMaximized))) {
        // A maximised window keeps its state through a run: a window
        // manager cannot keep a window of one fixed size maximised, and
        // would put the screen-sized window back at its normal place,
        // partly off the screen.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
    if (borderless) {
        // Without a window manager to maximise it, the screen is taken.
        if (const QScreen* s = screen())
            setGeometry(s->geometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        if (isVisible()) {
            showMaximized();
            // The window manager maps the borderless window anew: once it
            // has, the panel is brought in front of every other window and
            // takes the keys (raised before, it could end up behind the
            // window that has them).
            if (!wasBorderless)
                WhenWindowsShown({this}, [panel = QPointer<TFrontplatte>(this)] {
                    if (panel && panel->isVisible()) {
                        // A window manager may still hold a window that was
                        // minimised as such while it maps it anew.
                        if (panel->isMinimized())
                            panel->showMaximized();
                        RaiseWindow(*panel);
                        ActivateWindow(*panel);
                    }
                });
        }
    }
}

void TFrontplatte::leaveFullScreen(bool visible, bool wasActive)
{
    m_leavingFullScreen = true;
    setWindowState(Qt::WindowNoState);
    m_leavingFullScreen = false;
    SetWindowBounds(*this, NormalBounds);
    const Qt::WindowStates state = m_stateBeforeFullScreen;
    if (!visible) {
        setWindowState(state);
        return;
    }
    // Shown normal at its place first, and minimised or maximised once the
    // window manager has framed it there: a window it is still withdrawing
    // cannot be mapped minimised, and one mapped maximised would return to
    // the screen's size, not to its place, when the user restores it. The
    // frame's place is set again once the frame is known, so that the
    // frame, not the client area, returns to where it was. It comes back in
    // front, with the keys when it had them, unless it returns minimised.
    showNormal();
    // The window manager may give the keys to the window it maps anew; the
    // window that had them when the run stopped gets them back.
    const QPointer<QWidget> hadKeys = QApplication::activeWindow();
    WhenWindowsShown({this}, [panel = QPointer<TFrontplatte>(this), bounds = NormalBounds, state, wasActive, hadKeys] {
        // Full screen again meanwhile: nothing to return to.
        if (!panel || panel->windowFlags().testFlag(Qt::FramelessWindowHint) || !panel->isVisible())
            return;
        SetWindowBounds(*panel, bounds);
        if (state.testFlag(Qt::WindowMinimized)) {
            panel->showMinimized();
            return;
        }
        if (state.testFlag(Qt::WindowMaximized))
            panel->showMaximized();
        panel->raise();
        if (wasActive)
            panel->activateWindow();
        else if (hadKeys && hadKeys != panel && hadKeys->isVisible())
            hadKeys->activateWindow();
    });
}

void TFrontplatte::noteNormalBounds()
{
    if (m_normalBoundsDue)
        return;
    m_normalBoundsDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_normalBoundsDue = false;
            const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
            const QRect bounds = WindowBounds(*this);
            // A window restored from maximised may still have its maximised
            // bounds when it is told its normal state.
            // Until a window shown normal to be maximised again is mapped,
            // its frame is that of before.
            if (!normal || m_maximiseDue || !isVisible() || windowFlags().testFlag(Qt::FramelessWindowHint) ||
                bounds == m_maximisedBounds)
                return;
            // Known once the window manager has framed the window.
            if (const QPoint offset = geometry().topLeft() - pos(); !offset.isNull())
                m_normalFrameOffset = offset;
            if (bounds != NormalBounds) {
                m_formerNormalBounds = NormalBounds;
                NormalBounds = bounds;
            }
        },
        Qt::QueuedConnection);
}

void TFrontplatte::windowStateChanged(Qt::WindowStates before)
{
    // Shown normal only until it is maximised again: no restore by the user.
    if (!isVisible() || m_maximiseDue || windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const QRect bounds = WindowBounds(*this);
    if (isMaximized()) {
        // A window manager may resize the window to the screen before it
        // tells that it maximised it: bounds as wide as the screen, taken
        // as the normal ones meanwhile, give way to those before them.
        const QScreen* s = screen();
        const int frame = frameGeometry().width() - width();
        if (s && bounds.width() + frame >= s->availableGeometry().width()) {
            m_maximisedBounds = bounds;
            if (NormalBounds == bounds)
                NormalBounds = m_formerNormalBounds;
        }
        return;
    }
    if (!before.testFlag(Qt::WindowMaximized) || isMinimized() || m_leavingFullScreen)
        return;
    // Restored by the user: back at its normal place and size, the frame
    // wholly on the screen, once the window manager has made it normal (it
    // may not know the normal size of a window it mapped maximised).
    m_restoreTo = NormalBounds;
    restoreWhenNormal();
}

void TFrontplatte::restoreWhenNormal()
{
    if (!m_restoreTo.isValid() || m_restoreDue)
        return;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen) ||
        windowFlags().testFlag(Qt::FramelessWindowHint) || !isVisible()) {
        m_restoreTo = {};
        return;
    }
    // Still the maximised size: the window manager's own geometry is to come.
    if (size() == m_maximisedBounds.size())
        return;
    // The frame's margins are known once the events of the change are in.
    m_restoreDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_restoreDue = false;
            const QRect normal = std::exchange(m_restoreTo, {});
            const bool stillNormal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
            if (!normal.isValid() || !stillNormal || !isVisible() || windowFlags().testFlag(Qt::FramelessWindowHint))
                return;
            // The client area placed by the frame's margins of the normal
            // state: those known now may still be the maximised window's.
            const QRect area(normal.topLeft() + m_normalFrameOffset, normal.size());
            if (m_normalFrameOffset.isNull())
                SetWindowBounds(*this, normal);
            else if (geometry() != area)
                setGeometry(area);
            NormalBounds = normal;
            MoveFrameOntoScreen(*this);
        },
        Qt::QueuedConnection);
}

void TFrontplatte::maximiseWhenMapped()
{
    if (!m_maximiseDue)
        return;
    m_maximiseDue = false;
    if (QWindow* handle = windowHandle())
        handle->removeEventFilter(this);
    if (isVisible() && !windowFlags().testFlag(Qt::FramelessWindowHint) &&
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        showMaximized();
}

int TFrontplatte::StoredWindowState() const
{
    const Qt::WindowStates state =
        windowFlags().testFlag(Qt::FramelessWindowHint) ? m_stateBeforeFullScreen : windowState();
    return state.testFlag(Qt::WindowMinimized) ? 1 : (state.testFlag(Qt::WindowMaximized) ? 2 : 0);
}

// ---------------------------------------------------------------- keys

void TFrontplatte::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    keyDown(key, modifiers, HotkeyKeyFromQtKey(key, modifiers));
}

void TFrontplatte::KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    keyUp(HotkeyKeyFromQtKey(key, modifiers), HotkeyShiftMask(modifiers));
}

void TFrontplatte::keyDown(int key, Qt::KeyboardModifiers modifiers, std::uint16_t hotkey)
{
    if (key == Qt::Key_Escape) {
        if (OnEscape)
            OnEscape();
        return;
    }
    if (key == Qt::Key_F9) {
        if (OnStartKey)
            OnStartKey();
        return;
    }
    if (!EditMode()) {
        // A function key acts only while its button is shown.
        const auto trigger = [](QAction* a) {
            if (a->isVisible())
                a->trigger();
        };
        switch (key) {
        case Qt::Key_F1: trigger(HelpBtn); break;
        case Qt::Key_F2: trigger(SaveBtn); break;
        case Qt::Key_F3: trigger(OpenBtn); break;
        case Qt::Key_F4: trigger(CopyBtn); break;
        case Qt::Key_F5: trigger(PrintBtn); break;
        case Qt::Key_F6: trigger(HWBtn); break;
        case Qt::Key_F7: trigger(SetupBtn); break;
        case Qt::Key_F8: trigger(HintBtn); break;
        default: break;
        }
        const std::uint8_t mask = HotkeyShiftMask(modifiers);
        if (TPanelDesign* r = root())
            r->HandleKeyDown(hotkey, mask);
        HotkeyReceiversDown(hotkey, mask);
        return;
    }
    const int grid = GridSize;
    if (modifiers & Qt::ControlModifier)
        GridSize = 1;
    switch (key) {
    case Qt::Key_Left: moveSelection(1); break;
    case Qt::Key_Up: moveSelection(2); break;
    case Qt::Key_Down: moveSelection(3); break;
    case Qt::Key_Right: moveSelection(4); break;
    case Qt::Key_F1: ShowHelpContents(); break;
    default: break;
    }
    GridSize = grid;
}

void TFrontplatte::keyUp(std::uint16_t hotkey, std::uint8_t shiftMask)
{
    if (!m_runMode)
        return;
    if (TPanelDesign* r = root())
        r->HandleKeyUp(hotkey, shiftMask);
    HotkeyReceiversUp(hotkey, shiftMask);
}

void TFrontplatte::moveSelection(int tag)
{
    TPanelDesign* d = shown();
    if (!d)
        return;
    static constexpr int dx[] = {0, -1, 0, 0, 1};
    static constexpr int dy[] = {0, 0, -1, 1, 0};
    d->MoveSelection(dx[tag] * GridSize, dy[tag] * GridSize);
}

bool TFrontplatte::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose && m_maximiseDue && watched == windowHandle()) {
        // A window shown again in the turn it was hidden still counts as
        // exposed until the word of its hiding comes in: only an exposure
        // that finds it exposed is its mapping.
        if (windowHandle()->isExposed())
            QMetaObject::invokeMethod(this, [this] { maximiseWhenMapped(); }, Qt::QueuedConnection);
        return false;
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this)
            expandBars(*w);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ToolTip &&
        type != QEvent::Leave && type != QEvent::MouseButtonPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return false;
    if (type == QEvent::Leave || type == QEvent::MouseButtonPress) {
        // A hint goes when the mouse leaves the control it names or the
        // window, and at a click, as a tool tip does.
        if (w == this || w == m_hintOwner || type == QEvent::MouseButtonPress)
            ShowPanelHint(QString(), {});
        return false;
    }
    if (type == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Hints of the panel's elements show in the hint box.
        if (!m_root || m_root.data() == w || !m_root->isAncestorOf(w))
            return false;
        ShowPanelHint(m_options.ShowHint ? w->toolTip() : QString(), mapFromGlobal(help->globalPos()));
        m_hintOwner = w;
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // A key a control leaves goes on to its parents, past this filter
    // again: the window takes each key once.
    if (event == m_keySeen && key->timestamp() == m_keySeenAt && type == m_keySeenType && key->key() == m_keySeenKey)
        return false;
    m_keySeen = event;
    m_keySeenAt = key->timestamp();
    m_keySeenType = type;
    m_keySeenKey = key->key();
    // The window sees every key before its controls.
    const int k = key->key();
    const bool edit = EditMode();
    const std::uint16_t hotkey = HotkeyKeyFromEvent(*key);
    if (type == QEvent::KeyPress) {
        // Held before its press acts: a window the press opens takes the
        // keys, and the key counts as released then.
        if (hotkey != 0 && !m_keysHeld.contains(hotkey))
            m_keysHeld.append(hotkey);
        keyDown(k, key->modifiers(), hotkey);
    } else if (!key->isAutoRepeat()) {
        m_keysHeld.removeAll(hotkey);
        keyUp(hotkey, HotkeyShiftMask(key->modifiers()));
    }
    if (type == QEvent::KeyPress && k == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
        // Shift+F10 is the context-menu key: its event goes, as the window
        // system sends it, to the control with the focus, the window
        // without one.
        QWidget* to = QApplication::focusWidget() && QApplication::focusWidget()->window() == this
                          ? QApplication::focusWidget()
                          : this;
        const QPoint at = to->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, to->mapToGlobal(at), key->modifiers());
        if (to->isEnabled())
            QApplication::sendEvent(to, &menu);
        return true;
    }
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    return k == Qt::Key_Escape || k == Qt::Key_F9 || (k >= Qt::Key_F1 && k <= Qt::Key_F8) || (edit && arrow);
}

// ---------------------------------------------------------------- hints

void TFrontplatte::ShowPanelHint(const QString& text, QPoint at)
{
    m_hintOwner = nullptr;
    if (text.isEmpty()) {
        HintBox->hide();
        return;
    }
    if (text != HintBox->Text()) {
        HintBox->hide();
        HintBox->ShowText(text);
        HintBox->update();
    }
    int x = at.x();
    if (x + HintBox->width() > width() - 10)
        x = width() - 10 - HintBox->width();
    HintBox->move(x, at.y() - HintBox->height() - 5);
    HintBox->show();
    HintBox->raise();
}

// ---------------------------------------------------------------- tools

void TFrontplatte::gridToolChanged()
{
    const bool snap = GridBtn->isChecked();
    for (QAbstractButton* b : GridSizeBtns->buttons())
        b->setEnabled(snap);
    GridLinesBtn->setEnabled(snap);
    GridSize = snap && GridSizeBtns->checkedId() > 0 ? GridSizeBtns->checkedId() : 1;
    GridVisible = GridLinesBtn->isChecked();
    GridColourBtn->setStyleSheet(QStringLiteral("background-color: %1").arg(toQColor(GridColour).name()));
    if (TPanelDesign* d = shown()) {
        d->update();
        d->RefreshTransparency();
    }
}

void TFrontplatte::GridSettingsChanged()
{
    const QSignalBlocker b1(GridBtn), b2(GridLinesBtn);
    if (QAbstractButton* b = GridSizeBtns->button(GridSize)) {
        GridBtn->setChecked(true);
        b->setChecked(true);
    } else {
        GridSizeBtns->setExclusive(false);
        for (QAbstractButton* other : GridSizeBtns->buttons())
            other->setChecked(false);
        GridSizeBtns->setExclusive(true);
    }
    GridLinesBtn->setChecked(GridVisible);
    GridColourBtn->setStyleSheet(QStringLiteral("background-color: %1").arg(toQColor(GridColour).name()));
    if (TPanelDesign* d = shown())
        d->update();
}

void TFrontplatte::AutoHideTick()
{
    const auto inside = [](QWidget* w) {
        return w->isVisible() && w->rect().adjusted(0, 0, 0, -5).contains(w->mapFromGlobal(QCursor::pos()));
    };
    if (m_options.ToolbarMode != 0) {
        if (!inside(ToolPanel))
            ToolPanel->setFixedHeight(kCollapsedHeight);
        else if (!(m_options.ToolbarMode == 2 && !EditMode()))
            ToolPanel->setFixedHeight(kToolPanelHeight);
        StatusBar->setFixedHeight(inside(StatusBar) ? kStatusBarHeight : kCollapsedHeight);
    } else {
        ToolPanel->setFixedHeight(kToolPanelHeight);
        if (EditMode())
            StatusBar->setFixedHeight(kStatusBarHeight);
    }
}

void TFrontplatte::expandBars(QWidget& w)
{
    // The mouse on the collapsed strip of a bar opens it again; the timer
    // closes it once the mouse has left.
    if (&w == ToolPanel || ToolPanel->isAncestorOf(&w)) {
        if (!(m_options.ToolbarMode == 2 && !EditMode()))
            ToolPanel->setFixedHeight(kToolPanelHeight);
    } else if (&w == StatusBar || StatusBar->isAncestorOf(&w)) {
        StatusBar->setFixedHeight(kStatusBarHeight);
    }
}

void TFrontplatte::helpBtnClick()
{
    if (EditMode()) {
        ShowHelpContext(5000);
        return;
    }
    const QString inProgram = ExeFolder + QFileInfo(m_options.HelpFile).fileName();
    if (!m_options.HelpFile.isEmpty() && QFileInfo(inProgram).isFile())
        m_options.HelpFile = inProgram;
    if (!m_options.HelpFile.isEmpty() && QFileInfo(m_options.HelpFile).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_options.HelpFile));
}

void TFrontplatte::loadIcon()
{
    QString file = m_options.IconFile;
    const QString inProgram = ExeFolder + QFileInfo(file).fileName();
    if (!file.isEmpty() && QFileInfo(inProgram).isFile())
        file = inProgram;
    const QIcon icon = file.isEmpty() || !QFileInfo(file).isFile() ? QIcon() : QIcon(file);
    if (icon.isNull() || icon.availableSizes().isEmpty()) {
        setWindowIcon(QApplication::windowIcon());
        m_options.IconFile.clear();
    } else {
        setWindowIcon(icon);
        m_options.IconFile = file;
    }
}

void TFrontplatte::applyPanelColour()
{
    PanelColour = m_options.PanelColour;
    QPalette palette = ScrollBox->viewport()->palette();
    palette.setColor(QPalette::Window, toQColor(PanelColour));
    ScrollBox->viewport()->setPalette(palette);
    ScrollBox->viewport()->setAutoFillBackground(true);
}

// ---------------------------------------------------------------- properties

void TFrontplatte::SetupBtnClick()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.PropScrollbox.Clear();
    dlg.Caption = m_options.Titel;
    dlg.HelpContext = 5400;
    TPanelWindowRecord o = m_options;
    bool full = FullScreen;
    QString tab = TabControl1->tabText(ShownPage());
    const auto T = [](const char* german) { return Translate(QString::fromUtf8(german)); };
    TPropScrollbox& rows = dlg.PropScrollbox;
    rows.AddCaptionRow(T("Optionen"));
    rows.AddEditRow(T("Titel"), o.Titel, 0, 180);
    rows.AddEditRow(T("Name"), tab, 0, 180);
    rows.AddColorRow(T("Farbe"), o.PanelColour);
    // "Icon" in every language.
    rows.AddFileRow(QStringLiteral("Icon"), o.IconFile, 0, 180, QStringLiteral("Icons (*.ico)|*.ico"),
                    QStringLiteral(".ICO"));
    rows.AddCheckRow(T("Letzte Einstellung merken"), o.AutoSave);
    rows.AddCheckRow(T("Kleine Titelzeile"), o.ToolTitel);
    rows.AddCheckRow(T("Hinweistexte anzeigen"), o.ShowHint);
    rows.AddCaptionRow(T("Laufzeit-Optionen"));
    rows.AddComboRow(T("Werkzeugleiste"), o.ToolbarMode,
                     {T("Offen"), QStringLiteral("Auto"), T("Geschlossen")}, 180);
    rows.AddCheckRow(T("Einstellungen laden"), o.OpenBtn);
    rows.AddCheckRow(T("Einstellungen speichern"), o.SaveBtn);
    if (EditMode())
        rows.AddCheckRow(configHint("Frontplatte"), o.DlgBtn);
    rows.AddCheckRow(configHint("Anwendung"), o.InternalBtn);
    rows.AddCheckRow(configHint("Hardware"), o.HWBtn);
    rows.AddCheckRow(T("Hinweistexte ein-/ausschaltbar"), o.HintBtn);
    rows.AddCheckRow(T("Drucken"), o.PrintBtn);
    rows.AddCheckRow(T("Zwischenablage"), o.CopyBtn);
    rows.AddCheckRow(T("Hilfe"), o.HelpBtn);
    rows.AddFileRow(T("Datei") + QStringLiteral(" [") + T("Hilfe") + QStringLiteral("]"), o.HelpFile, 0, 180,
                    Lang3("Hilfedateien (*.HLP;*.CHM)|*.HLP;*.CHM|Textdateien (*.TXT;*.RTF)|*.TXT;*.RTF|"
                          "Word-Dokumente (*.DOC;*.WRI)|*.DOC;*.WRI|HTML-Dokumente (*.HTM)|*.HTM|"
                          "Acrobat-Dateien (*.PDF)|*.PDF|Alle Dateien (*.*)|*.*",
                          "Help files (*.HLP;*.CHM)|*.HLP;*.CHM|Text files (*.TXT;*.RTF)|*.TXT;*.RTF|"
                          "Word documents (*.DOC;*.WRI)|*.DOC;*.WRI|HTML files (*.HTM)|*.HTM|"
                          "Acrobat files (*.PDF)|*.PDF|All files (*.*)|*.*",
                          "Fichiers d´aide (*.HLP;*.CHM)|*.HLP;*.CHM|Fichiers texte (*.TXT;*.RTF)|*.TXT;*.RTF|"
                          "Documents Word (*.DOC;*.WRI)|*.DOC;*.WRI|Fichiers HTML (*.HTM)|*.HTM|"
                          "Fichiers Acrobat (*.PDF)|*.PDF|Tous fichiers (*.*)|*.*"),
                    QString());
    rows.AddCheckRow(T("Grösse einstellbar"), o.Skalierbar);
    rows.AddCheckRow(T("Vollbild"), full);
    if (dlg.ShowModal() != mrOk)
        return;
    o.Titel = o.Titel.left(kPanelTitleLength);
    m_options = o;
    FullScreen = full;
    applyPanelColour();
    if (TabControl1->count() > 0)
        TabControl1->setTabText(ShownPage(), tab);
    loadIcon();
    if (m_root)
        m_root->SetElementName(m_options.Titel);
    setWindowTitle(m_options.Titel);
    SetRunMode(m_runMode);
    if (m_root)
        m_root->RefreshTransparency();
    ShowDesign(m_root);
    if (!m_options.AutoSave && !m_runMode && m_root)
        m_root->ResetToDefault();
}

// ---------------------------------------------------------------- record

TPanelWindowRecord TFrontplatte::ProjectRecord()
{
    TPanelWindowRecord r = m_options;
    // A maximised, minimised or full-screen panel is stored at the place
    // and size it returns to.
    const bool away = windowFlags().testFlag(Qt::FramelessWindowHint) ||
                      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect bounds = away ? NormalBounds : WindowBounds(*this);
    r.Left = bounds.left();
    r.Top = bounds.top();
    r.Width = bounds.width();
    r.Height = bounds.height();
    r.Pages.clear();
    for (int i = 0; i < TabControl1->count(); ++i)
        r.Pages << TabControl1->tabText(i);
    r.SelectedPage = ShownPage();
    return r;
}

void TFrontplatte::ApplyProjectRecord(const TPanelWindowRecord& record)
{
    m_options = record;
    m_options.Titel = m_options.Titel.left(kPanelTitleLength);
    if (record.Width > 0 && record.Height > 0)
        applyStoredBounds(QRect(record.Left, record.Top, record.Width, record.Height));
    setWindowTitle(m_options.Titel);
    if (m_root)
        m_root->SetElementName(m_options.Titel);
    applyPanelColour();
    fillTabs(record.Pages, record.SelectedPage);
    loadIcon();
    TabControl1Change();
    SetRunMode(m_runMode);
    ShowDesign(shown());
}

void TFrontplatte::ApplyStoredPlace(const QRect& bounds, bool maximised)
{
    // Maximised first, so that the bounds become those it returns to.
    setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    applyStoredBounds(bounds);
}

void TFrontplatte::applyStoredBounds(const QRect& stored)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A maximised window, shown or hidden, a shown minimised one and one in
    // a full-screen run keep their state: the bounds are those they return
    // to. (Placing a hidden maximised one would drop its state without a
    // word while the window manager keeps it; a hidden minimised one is
    // placed, and shown there when it comes back.)
    if (isMaximized() || (isVisible() && isMinimized()) || windowFlags().testFlag(Qt::FramelessWindowHint)) {
        NormalBounds = QRect(stored.topLeft(), SizeOnScreen(stored.size(), stored.topLeft()));
    } else {
        SetStoredWindowBounds(*this, stored);
        NormalBounds = WindowBounds(*this);
    }
}

// ---------------------------------------------------------------- closing

void TFrontplatte::closeEvent(QCloseEvent* event)
{
    if (RunTimeMode) {
        event->accept();
        if (OnRunTimeClose)
            OnRunTimeClose();
        return;
    }
    if (m_runMode) {
        event->ignore();
        if (OnEscape)
            OnEscape();
        return;
    }
    event->accept();
}

void TFrontplatte::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && isMaximized() && !windowFlags().testFlag(Qt::FramelessWindowHint) &&
        NormalBounds.isValid()) {
        // Shown normal at its place first and maximised once the window
        // system has mapped it there: one mapped maximised would not know
        // the place and size to return to when the user restores it.
        m_maximiseDue = true;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        SetWindowBounds(*this, NormalBounds);
        if (QWindow* handle = windowHandle())
            handle->installEventFilter(this);
        // Without word of the mapping it is maximised after a while.
        QTimer::singleShot(kMappingPatience, this, [this] { maximiseWhenMapped(); });
    }
    if (shown() == m_root && m_root)
        TabControl1Change();
    // An element placed while the window was hidden comes into view.
    if (m_placed)
        scrollToPlacedSoon();
    m_firstShow = true;
}

void TFrontplatte::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isMaximized())
        m_maximisedBounds = WindowBounds(*this);
    noteNormalBounds();
    restoreWhenNormal();
}

void TFrontplatte::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMaximized())
        m_maximisedBounds = WindowBounds(*this);
    noteNormalBounds();
    restoreWhenNormal();
    RepaintOnMouseUp = true;
    TPanelDesign* d = shown();
    if (!d)
        return;
    // Transparent elements show what lay beneath them before the resize
    // until the design grabs it anew, at the next mouse move over it.
    d->RefreshOnMove = true;
    if (RunTimeMode && m_firstShow) {
        m_firstShow = false;
        d->RefreshTransparency();
    }
}

void TFrontplatte::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    // Another window may have covered the panel: its transparent elements
    // grab what lies beneath them again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (TPanelDesign* d = shown())
            d->RefreshTransparency();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        releaseHeldKeys();
}

void TFrontplatte::contextMenuEvent(QContextMenuEvent* event)
{
    TPanelDesign* d = shown();
    if (event->reason() != QContextMenuEvent::Keyboard || !EditMode() || !d || !d->IsEditing() ||
        QApplication::mouseButtons() != Qt::NoButton)
        return;
    QWidget* view = ScrollBox->viewport();
    const QRect visible = QRect(d->mapFrom(view, QPoint()), view->size()) & d->rect();
    QRect selection;
    for (int k = 0; k < d->SelectionCount(); ++k)
        selection |= d->Frame(k).geometry();
    const QRect shown = selection & visible;
    const QPoint at = shown.isEmpty() ? visible.center() : shown.center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, d->mapToGlobal(at), event->modifiers());
    QApplication::sendEvent(d, &menu);
}

void TFrontplatte::releaseHeldKeys()
{
    // The release of a key held when the window lost the keys goes to the
    // window that has them (a message box the key opened): the key counts
    // as released now, or its hotkey would wait for a release that never
    // comes and take no press again.
    const QList<std::uint16_t> held = std::exchange(m_keysHeld, {});
    for (const std::uint16_t hotkey : held)
        keyUp(hotkey, 0);
}
