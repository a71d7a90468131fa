// The main window's controls: menus, tool bar, run panel, library panel,
// board area and the component popup menu, as the window's layout holds
// them before its creation handler runs.

#include "workbench/Main.h"

#include "workbench/LibraryPanel.h"
#include "workbench/MacroLibrary.h"
#include "workbench/MacroPages.h"
#include "workbench/PartsList.h"

#include "core/PanelWindow.h"
#include "core/Schaltung.h"
#include "core/ui/ScrollBoxEx.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a resource path from the bare picture name: "neu" becomes ":/workbench/icons/neu.svg". A
// new picture must therefore be added to the program's resources under that folder.
QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/workbench/icons/%1.svg").arg(QLatin1String(name)));
}

// A null picture leaves the button without an icon; the caller then has to give it a text, as
// createRunPanel does for CloseBibo.
QToolButton* panelButton(QWidget* parent, const char* name, const char* picture, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    if (picture)
        b->setIcon(icon(picture));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(34, 34);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    // Clicking the button leaves the keyboard focus where it was, so keys keep going to the widget
    // the user was working in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The orientation is that of the line itself: Horizontal divides widgets stacked in a column,
// Vertical divides widgets standing side by side.
QFrame* separatorLine(QWidget* parent, Qt::Orientation o)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(o == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// The window owns the action, but the action is not attached to any widget here. Its shortcut
// works only after a menu of the window or the tool bar has taken it in, which createMenus does
// for the actions that have one. The text stays empty too; the object name is what identifies the
// action.
QAction* TForm1::makeAction(const char* name, const char* picture, const QKeySequence& shortcut)
{
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    if (picture)
        a->setIcon(icon(picture));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // A held key runs a command once per press.
    a->setAutoRepeat(false);
    // Usable once a command of the table serves it.
    a->setEnabled(false);
    // The shortcut answers while the window holding the action is the active one, not while
    // another window of the program has the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

// Must run before createMenus, createToolBar and createLibraryStrip, which use these pointers.
// Each key sequence is given to one action only: Qt treats a sequence shared by two enabled
// actions as ambiguous and triggers neither. Check the whole list before adding one; Ctrl+O, for
// instance, is taken by NeueFrontplatteerzeugen1, while ffnen2 answers to Ctrl+L.
void TForm1::createActions()
{
    // File menu.
    DateiNeuBtn = makeAction("DateiNeuBtn", "neu", QKeySequence(Qt::CTRL | Qt::Key_N));
    ffnen2 = makeAction("ffnen2", "open", QKeySequence(Qt::CTRL | Qt::Key_L));
    Speichern1 = makeAction("Speichern1", "save", QKeySequence(Qt::CTRL | Qt::Key_S));
    Speichernals1 = makeAction("Speichernals1");
    Beispiele1 = makeAction("Beispiele1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_B));
    Makroimportieren1 = makeAction("Makroimportieren1", "makro", QKeySequence(Qt::CTRL | Qt::Key_J));
    MakroSpeichern1 = makeAction("MakroSpeichern1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_M));
    Drucken1 = makeAction("Drucken1", "print", QKeySequence(Qt::CTRL | Qt::Key_P));
    Compilieren = makeAction("Compilieren", "compile");
    // This separator is a named action rather than an addSeparator() line so that it can be shown
    // and hidden together with Compilieren.
    CompilierenTrenner = makeAction("CompilierenTrenner");
    CompilierenTrenner->setSeparator(true);
    SaveBibo1 = makeAction("SaveBibo1");
    LoadBibo1 = makeAction("LoadBibo1");
    HistoryTrenner = makeAction("HistoryTrenner");
    HistoryTrenner->setSeparator(true);
    for (int i = 0; i < 4; ++i) {
        // The temporary text behind qPrintable lives until the end of this statement, which is
        // enough because makeAction copies it into the object name.
        HistoryItems[i] = makeAction(qPrintable(QStringLiteral("History%1").arg(i + 1)));
        // The data counts from 1, like the object name, while TRecentProjects::Name counts from 0:
        // the first pass makes History1 with data 1, which belongs to D1 and Name(0).
        HistoryItems[i]->setData(i + 1);  // the tag selects D1..D4
    }
    Beenden1 = makeAction("Beenden1");

    // Edit menu.
    Ausschneiden1 = makeAction("Ausschneiden1", "cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    Kopieren1 = makeAction("Kopieren1", "copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Einfgen1 = makeAction("Einfgen1", "paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    Duplizieren1 = makeAction("Duplizieren1", "dupliz", QKeySequence(Qt::CTRL | Qt::Key_D));
    Allesauswhlen1 = makeAction("Allesauswhlen1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_A));
    Aufrumen1 = makeAction("Aufrumen1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Plain Delete is a shortcut of the whole window. An editable Qt text field with the focus
    // claims the key for itself first, so deleting a character there does not trigger this action.
    Lschen1 = makeAction("Lschen1", "delete", QKeySequence(Qt::Key_Delete));
    Nachvornesetzen1 = makeAction("Nachvornesetzen1", nullptr, QKeySequence(Qt::SHIFT | Qt::Key_PageUp));
    Nachhintensetzen1 = makeAction("Nachhintensetzen1", nullptr, QKeySequence(Qt::SHIFT | Qt::Key_PageDown));

    // Front panel menu.
    Eigenschaften1 = makeAction("Eigenschaften1", "fpl", QKeySequence(Qt::CTRL | Qt::Key_F));
    NeueFrontplatteerzeugen1 = makeAction("NeueFrontplatteerzeugen1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_O));
    Lschen3 = makeAction("Lschen3");
    FPAnzeigen = makeAction("FPAnzeigen", "front", QKeySequence(Qt::Key_F12));
    Drucken2 = makeAction("Drucken2");
    Zwischenablage1 = makeAction("Zwischenablage1");

    // Configuration, options, window, help.
    Anwendung1 = makeAction("Anwendung1", "configure", QKeySequence(Qt::CTRL | Qt::Key_I));
    Hardware2 = makeAction("Hardware2", "configurehw", QKeySequence(Qt::CTRL | Qt::Key_H));
    Raster = makeAction("Raster", "raster", QKeySequence(Qt::CTRL | Qt::Key_G));
    // A checkable action flips its own check mark when triggered, before the handler of its
    // command sees it.
    Raster->setCheckable(true);
    Hinweistexte = makeAction("Hinweistexte");
    Hinweistexte->setCheckable(true);
    Stueckliste = makeAction("Stueckliste", "slist");
    naechstes1 = makeAction("naechstes1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Tab));
    Makrofensterschliessen1 = makeAction("Makrofensterschliessen1", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F4));
    Index = makeAction("Index", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F1));
    UntersttzeHardware1 = makeAction("UntersttzeHardware1", "hardware");
    InternetUpdate1 = makeAction("InternetUpdate1");
    InternetForum1 = makeAction("InternetForum1");
    Info = makeAction("Info");

    // Tool bar buttons (items of their own; each is an alias of its menu
    // item's command in the command table).
    ToolButton1 = makeAction("ToolButton1", "neu");
    // The tool bar actions get no shortcut, since their menu items already hold the sequences and
    // a second holder would make them ambiguous.
    ToolButton2 = makeAction("ToolButton2", "open");
    ToolButton3 = makeAction("ToolButton3", "save");
    ToolButton4 = makeAction("ToolButton4", "print");
    ToolButton6 = makeAction("ToolButton6", "cut");
    ToolButton7 = makeAction("ToolButton7", "copy");
    ToolButton8 = makeAction("ToolButton8", "paste");
    ToolButton12 = makeAction("ToolButton12", "dupliz");
    ToolButton9 = makeAction("ToolButton9", "delete");
    ToolButton15 = makeAction("ToolButton15", "text");
    SB_Raster = makeAction("SB_Raster", "raster");
    // Raster and SB_Raster are two actions with a checked state each, so changing one does not by
    // itself change the other.
    SB_Raster->setCheckable(true);
    ToolButton17 = makeAction("ToolButton17", "slist");
    tb_ZoomPlus = makeAction("tb_ZoomPlus", "zoomplus");
    tb_ZoomMinus = makeAction("tb_ZoomMinus", "zoomminus");
    tb_ZoomAll = makeAction("tb_ZoomAll", "zoomall");
    tb_ZoomObjects = makeAction("tb_ZoomObjects", "zoomobjects");
    tb_ZoomMarked = makeAction("tb_ZoomMarked", "zoommarked");
    tb_Frontplatte = makeAction("tb_Frontplatte", "fpl");
    tb_Config = makeAction("tb_Config", "configure");
    tb_ConfigHW = makeAction("tb_ConfigHW", "configurehw");
    tb_Compile = makeAction("tb_Compile", "compile");
}

// Sorts the existing actions into the menu bar, in the order in which the menus and items appear.
// This is also what brings the shortcuts to life, because an action with a key sequence that is
// left out of every menu would not react to it.
void TForm1::createMenus()
{
    QMenuBar* bar = menuBar();
    // Menu and menu action share one object name, so a search by name finds either, depending on
    // the type asked for. The title is empty at this point.
    const auto menu = [&](const char* name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    Datei1 = menu("Datei1");
    Datei1->addActions({DateiNeuBtn, ffnen2, Speichern1, Speichernals1});
    Datei1->addSeparator();
    Datei1->addAction(Beispiele1);
    Datei1->addSeparator();
    Datei1->addActions({Makroimportieren1, MakroSpeichern1});
    Datei1->addSeparator();
    // CompilierenTrenner divides Drucken1 from the entries after it only while it is visible;
    // hidden, Drucken1, SaveBibo1 and LoadBibo1 stand together as one group.
    Datei1->addActions({Drucken1, CompilierenTrenner, Compilieren, SaveBibo1, LoadBibo1, HistoryTrenner});
    // Added in array order directly below HistoryTrenner, so History1, the newest project, is on
    // top.
    for (QAction* h : HistoryItems)
        Datei1->addAction(h);
    Datei1->addSeparator();
    Datei1->addAction(Beenden1);

    Bearbeiten1 = menu("Bearbeiten1");
    Bearbeiten1->addActions({Ausschneiden1, Kopieren1, Einfgen1, Duplizieren1});
    Bearbeiten1->addSeparator();
    Bearbeiten1->addActions({Allesauswhlen1, Aufrumen1, Lschen1});
    Bearbeiten1->addSeparator();
    Bearbeiten1->addActions({Nachvornesetzen1, Nachhintensetzen1});

    Frontplatte1 = menu("Frontplatte1");
    Frontplatte1->addActions({Eigenschaften1, NeueFrontplatteerzeugen1, Lschen3});
    Frontplatte1->addSeparator();
    Frontplatte1->addAction(FPAnzeigen);
    Frontplatte1->addSeparator();
    Frontplatte1->addActions({Drucken2, Zwischenablage1});

    Konfiguration1 = menu("Konfiguration1");
    Konfiguration1->addActions({Anwendung1, Hardware2});

    Option = menu("Option");
    Option->addActions({Raster, Hinweistexte});
    Option->addSeparator();
    Option->addAction(Stueckliste);

    Fenster1 = menu("Fenster1");
    Fenster1->addActions({naechstes1, Makrofensterschliessen1});

    Hilfe1 = menu("Hilfe1");
    Hilfe1->addAction(Index);
    Hilfe1->addSeparator();
    Hilfe1->addAction(UntersttzeHardware1);
    Hilfe1->addSeparator();
    Hilfe1->addActions({InternetUpdate1, InternetForum1});
    Hilfe1->addSeparator();
    Hilfe1->addAction(Info);

    // Shown by the creation handler in the editor, hidden otherwise.
    Compilieren->setVisible(false);
    // The separator has to follow the visibility of Compilieren, or a line would remain with
    // nothing of its own to set apart.
    CompilierenTrenner->setVisible(false);
    // The tool button follows its action's visibility, so this works whether or not the tool bar
    // has been filled yet.
    tb_Compile->setVisible(false);
}

// Fills the bar from left to right: the command buttons in groups, the hidden maintenance
// controls, then a stretching gap that pushes the run status and the speed box to the right edge.
// The order of the addWidget calls is the order on screen. createActions must have run before.
void TForm1::createToolBar()
{
    ToolBar1 = addToolBar(QString());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(22, 22));
    // Keeps the tool bar from being switched off: QMainWindow's own popup menu lists this action,
    // and disabled it cannot be chosen.
    ToolBar1->toggleViewAction()->setEnabled(false);
    // Prevent, unlike NoContextMenu, does not pass the right click on to the main window, whose
    // tool bar popup would otherwise open.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->addActions({ToolButton1, ToolButton2, ToolButton3, ToolButton4});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ToolButton6, ToolButton7, ToolButton8, ToolButton12, ToolButton9});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ToolButton15, SB_Raster, ToolButton17});
    ToolBar1->addSeparator();
    ToolBar1->addActions({tb_ZoomPlus, tb_ZoomMinus, tb_ZoomAll, tb_ZoomObjects, tb_ZoomMarked});
    ToolBar1->addSeparator();
    ToolBar1->addActions({tb_Frontplatte, tb_Config, tb_ConfigHW, tb_Compile});

    // The hidden maintenance controls of the class registry.
    Button1 = new QPushButton(QStringLiteral("Create"), ToolBar1);
    Button1->setObjectName(QStringLiteral("Button1"));
    CreateCombo = new QComboBox(ToolBar1);
    CreateCombo->setObjectName(QStringLiteral("CreateCombo"));
    CreateCombo->setMinimumContentsLength(24);
    // Both controls sit in one widget so that a single action governs them. The layout makes them
    // children of this widget, although they were created on the tool bar.
    auto* maintenance = new QWidget(ToolBar1);
    auto* ml = new QHBoxLayout(maintenance);
    ml->setContentsMargins(8, 0, 0, 0);
    ml->addWidget(Button1);
    ml->addWidget(CreateCombo);
    m_maintenance = ToolBar1->addWidget(maintenance);
    // Visibility of a widget in a tool bar is controlled through the action addWidget returned;
    // calling show or hide on the widget itself would not work reliably.
    m_maintenance->setVisible(false);

    auto* spacer = new QWidget(ToolBar1);
    // The only expanding item in the bar: it takes up the spare width, and whatever is added after
    // it ends up at the right.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(spacer);

    Status = new QLabel(QStringLiteral("---"), ToolBar1);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setAlignment(Qt::AlignCenter);
    // The minimum keeps the speed box beside it from moving as short status texts change; a longer
    // text still widens the label.
    Status->setMinimumWidth(92);
    Status->setFrameShape(QFrame::StyledPanel);
    Status->setFrameShadow(QFrame::Sunken);
    Status->setContentsMargins(6, 2, 6, 2);
    ToolBar1->addWidget(Status);

    auto* gap = new QWidget(ToolBar1);
    gap->setFixedWidth(6);
    ToolBar1->addWidget(gap);

    cbSpeed = new QComboBox(ToolBar1);
    cbSpeed->setObjectName(QStringLiteral("cbSpeed"));
    // The order fixes the indexes: 0 is Fast, 1 is Slow. Code that works with the current index
    // depends on it.
    cbSpeed->addItems({QStringLiteral("Fast"), QStringLiteral("Slow")});
    cbSpeed->setStyleSheet(QStringLiteral(
        "QComboBox { background: black; color: lime; border: 1px solid #555; padding: 2px 8px; min-width: 56px; }"
        "QComboBox QAbstractItemView { background: black; color: lime; selection-background-color: #2f80ed; }"));
    // The box takes no focus by click or Tab, so choosing a speed does not take the keyboard away
    // from the board.
    cbSpeed->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(cbSpeed);
    auto* end = new QWidget(ToolBar1);
    end->setFixedWidth(4);
    ToolBar1->addWidget(end);
}

// Builds the narrow button column at the left. The buttons are created first and laid out
// afterwards, so the order on screen comes from the addWidget calls further down and not from the
// order of creation. No button is checked here.
void TForm1::createRunPanel()
{
    Panel7 = new QWidget(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto* l = new QVBoxLayout(Panel7);
    l->setContentsMargins(3, 4, 3, 4);
    l->setSpacing(2);

    SB_Start = panelButton(Panel7, "SB_Start", "start", true);
    SB_Stop = panelButton(Panel7, "SB_Stop", "stop", true);
    // A QButtonGroup is exclusive by default: pressing SB_Start releases SB_Stop and the reverse,
    // and a click on the pressed one does not release it.
    m_runGroup = new QButtonGroup(this);
    m_runGroup->addButton(SB_Start);
    m_runGroup->addButton(SB_Stop);
    // Belongs to no group, so it switches on and off independently of the run and mode buttons.
    SB_HILO = panelButton(Panel7, "SB_HILO", "hilo", true);
    StandardBtn = panelButton(Panel7, "StandardBtn", "standard", true);
    LineBtn = panelButton(Panel7, "LineBtn", "line", true);
    ZoomBtn = panelButton(Panel7, "ZoomBtn", "zoom", true);
    m_modeGroup = new QButtonGroup(this);
    // The ids name the mode and do not follow the screen order, which is Standard, Line, Zoom with
    // ids 1, 3, 2. checkedId() gives -1 as long as none of them is checked.
    m_modeGroup->addButton(StandardBtn, 1);
    m_modeGroup->addButton(ZoomBtn, 2);
    m_modeGroup->addButton(LineBtn, 3);
    // Not checkable, because it triggers a command and has no state of its own to show.
    SB_Front = panelButton(Panel7, "SB_Front", "front", false);
    SB_Front->setEnabled(false);  // usable once a command of the table serves it
    SB_Status = panelButton(Panel7, "SB_Status", "status", true);
    HintBtn = panelButton(Panel7, "HintBtn", "hint", true);
    CloseBibo = panelButton(Panel7, "CloseBibo", nullptr, false);
    CloseBibo->setText(QStringLiteral("<<<"));
    CloseBibo->setToolButtonStyle(Qt::ToolButtonTextOnly);

    l->addWidget(SB_Start);
    l->addWidget(SB_Stop);
    l->addWidget(SB_HILO);
    l->addWidget(separatorLine(Panel7, Qt::Horizontal));
    l->addWidget(StandardBtn);
    l->addWidget(LineBtn);
    l->addWidget(ZoomBtn);
    l->addWidget(separatorLine(Panel7, Qt::Horizontal));
    l->addWidget(SB_Front);
    l->addWidget(SB_Status);
    l->addWidget(HintBtn);
    // The stretch takes the spare height and keeps CloseBibo at the bottom of the column.
    l->addStretch(1);
    l->addWidget(CloseBibo);
}

void TForm1::createLibraryPanel()
{
    // The library panel's controls come with the library (createLibraryStrip).
    P_Bibo = new QWidget(this);
    P_Bibo->setObjectName(QStringLiteral("P_Bibo"));
    // The splitter in createBoardArea does not let its parts collapse, so this is also the
    // narrowest width the user can drag the panel to.
    P_Bibo->setMinimumWidth(150);
    auto* l = new QVBoxLayout(P_Bibo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

// Puts the window's central area together: run panel, a line, then a splitter with the library
// panel and the board. Panel7 and P_Bibo must exist, so createRunPanel and createLibraryPanel have
// to run first.
void TForm1::createBoardArea()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* l = new QVBoxLayout(Panel4);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    PlatineScrollbox = new TScrollBoxEx(Panel4);
    PlatineScrollbox->setObjectName(QStringLiteral("PlatineScrollbox"));
    PlatineScrollbox->setFrameShape(QFrame::NoFrame);
    PlatineScrollbox->setBackgroundRole(QPalette::Base);
    // palette() is read as a copy, so the colours take effect only through setPalette. Both roles
    // are white so that the area around a board is white whichever of the two a widget paints its
    // background with.
    QPalette pal = PlatineScrollbox->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    PlatineScrollbox->setPalette(pal);
    PlatineScrollbox->viewport()->setAutoFillBackground(true);
    // With stretch 1 the scroll box takes all the spare height, and the line below keeps its own.
    l->addWidget(PlatineScrollbox, 1);
    l->addWidget(separatorLine(Panel4, Qt::Horizontal));
    // The page tabs below come with the root board (createRootBoard).

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    // The order of these two calls gives the indexes used below: 0 is the library panel, 1 the
    // board area. addWidget also makes them children of the splitter.
    Splitter1->addWidget(P_Bibo);
    Splitter1->addWidget(Panel4);
    // When the window is resized, the board area takes the change and the library panel keeps its
    // width.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // Qt fits these values to the width really available, so they set the starting proportion
    // rather than exact pixels.
    Splitter1->setSizes({210, 1000});

    auto* central = new QWidget(this);
    auto* cl = new QHBoxLayout(central);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    // The run panel stays outside the splitter, so dragging the splitter or hiding the library
    // panel does not move it.
    cl->addWidget(Panel7);
    cl->addWidget(separatorLine(central, Qt::Vertical));
    cl->addWidget(Splitter1, 1);
    setCentralWidget(central);

    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    // The close after a stopped run waits only until the run's step has
    // returned to the message loop.
    CloseTimer->setInterval(0);
    // Once started, the timer fires on each pass through the event loop until it is stopped; a
    // single shot would give the close only one try. It is not started here.
    CloseTimer->setSingleShot(false);
}

// Builds the popup from actions of its own instead of reusing those of the main menus, so an entry
// can be hidden or disabled here without touching the menu bar.
void TForm1::createComponentPopup()
{
    BauteilMenu = new QMenu(this);
    BauteilMenu->setObjectName(QStringLiteral("BauteilMenu"));
    // No key sequence is passed on, since the main menu items hold the shortcuts. The entries
    // appear in the order of the calls, and like all results of makeAction they start disabled.
    const auto item = [&](const char* name, const char* picture = nullptr) {
        QAction* a = makeAction(name, picture);
        BauteilMenu->addAction(a);
        return a;
    };
    Eigenschaften = item("Eigenschaften", "configure");
    Hilfe2 = item("Hilfe2");
    HerstellerDatenblattVertrieb1 = item("HerstellerDatenblattVertrieb1");
    // Shown by the popup's enabler for one selected component.
    Hilfe2->setVisible(false);
    HerstellerDatenblattVertrieb1->setVisible(false);
    BauteilMenu->addSeparator();
    Ausschneiden2 = item("Ausschneiden2", "cut");
    Kopieren = item("Kopieren", "copy");
    Einfgen = item("Einfgen", "paste");
    Duplizieren = item("Duplizieren", "dupliz");
    Lschen2 = item("Lschen2", "delete");
    BauteilMenu->addSeparator();
    NachVorn = item("NachVorn");
    NachHinten = item("NachHinten");
    Tauschen = item("Tauschen");
    BauteilMenu->addSeparator();
    Bearbeiten2 = item("Bearbeiten2", "makro");
}

// Needs P_Bibo from createLibraryPanel, the actions from createActions, and m_commands, m_project
// and m_pages already set, since all of them are used here. The three objects are created in order
// of dependence: the macro library is given the library panel, and the parts list is given both.
void TForm1::createLibraryStrip()
{
    // The library panel, the macro library in its strip and the parts list,
    // which counts through the strip.
    TLibraryHooks hooks;
    // The hooks capture the window itself, so they may be called only while it exists.
    hooks.HideHint = [this] { HideHint(); };
    hooks.ImportMacro = [this](const QString& fileName, bool pasteAfterwards, TPlatine& board) {
        return ImportMacro(fileName, pasteAfterwards, board);
    };
    hooks.CreateBoard = [this] { return CreateBoard(); };
    // m_frontPanel is looked up at the time of the call, not now, so the panel may be created
    // later or be missing; without one the call does nothing.
    hooks.PlaceInView = [this](const std::vector<TFP_Element*>& elements) {
        if (m_frontPanel)
            m_frontPanel->PlaceInView(elements);
    };
    m_library = std::make_unique<TLibraryPanel>(*m_commands, m_settings, *m_pages, hooks, P_Bibo);
    m_macroLibrary = std::make_unique<TMacroLibrary>(*m_project, m_settings, *m_library, hooks);

    // Registering the command with its menu item is what makes the item usable, because makeAction
    // left it disabled.
    Commands().Add({QStringLiteral("saveLibrary"), [this] { SaveBibo1Click(); }, {SaveBibo1}});
    Commands().Add({QStringLiteral("loadLibrary"), [this] { LoadBibo1Click(); }, {LoadBibo1}});

    // The menu item and its tool button are passed together, so one command serves both.
    m_partsList = std::make_unique<TPartsList>(*m_commands, m_settings, *m_library, *m_macroLibrary, *m_pages,
                                               std::vector<QObject*>{Stueckliste, ToolButton17}, this);
}
