/*
 * Shows a board's components as a tree and leads from a node back to its component. Fill has the
 * board build a tree of TObjectNode, and addNodes copies it into tree items, each holding a plain
 * pointer to its component. Selecting a node and opening its dialog both read that pointer through
 * ComponentOf. The items own nothing, so the board and its components must outlive them, or Fill
 * must run again before the list is used.
 */
#include "core/ui/ObjektListe.h"

#include "core/DialogStates.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Translation.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TObjektliste::TObjektliste(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Objektliste"));
    setWindowTitle(Lang3("Konfiguration", "Configuration", "Configuration"));

    VTree = new QTreeWidget(this);
    VTree->setObjectName(QStringLiteral("VTree"));
    VTree->setHeaderHidden(true);
    VTree->setColumnCount(1);
    VTree->setFrameShape(QFrame::Panel);
    VTree->setFrameShadow(QFrame::Sunken);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    VTree->setFont(font);
    QPalette palette = VTree->palette();
    // The list takes the tooltip background. The light grey highlight needs black text to stay
    // readable.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Highlight, QColor(192, 192, 192));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    VTree->setPalette(palette);
    VTree->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(VTree, &QTreeWidget::itemSelectionChanged, this, &TObjektliste::selectionChanged);
    connect(VTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { openDialog(item); });
    // Return on a node does what its double click does, instead of closing
    // the list through its default button.
    VTree->installEventFilter(this);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(BottomPanelHeight);
    HelpBtn = new QToolButton(BottomPanel);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    HelpBtn->setAutoRaise(true);
    HelpBtn->setToolTip(Translate(QStringLiteral("Hilfe")) + QStringLiteral(" (F1)"));
    HelpBtn->setVisible(HelpAvailable());
    connect(HelpBtn, &QToolButton::clicked, this, &TObjektliste::help);
    // The shortcut belongs to the dialog, not to the button, so it also fires while the button is
    // hidden; help() therefore checks HelpAvailable again.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TObjektliste::help);
    CloseBtn = new QPushButton(Lang3("&Schliessen", "&Close", "&Fermer"), BottomPanel);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(5, 6, 8, 6);
    bottom->addWidget(HelpBtn);
    bottom->addStretch(1);
    bottom->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(0);
    layout->addWidget(VTree, 1);
    layout->addWidget(BottomPanel);
    resize(320, 420);
}

bool TObjektliste::HelpAvailable() const
{
    return !RunTimeMode;
}

void TObjektliste::help()
{
    if (HelpAvailable())
        ShowHelpContext(kHelpContext);
}

QString TObjektliste::NodeText(const TIOBauteil& c)
{
    // A component named "Lamp" with prefix "L" and number 3 reads "Lamp (L3)".
    return c.GetName() + QStringLiteral(" (") + c.TypePrefix() + QString::number(c.Number()) + QLatin1Char(')');
}

bool TObjektliste::Highlighted(const TIOBauteil& c)
{
    return c.RunTimeAdjustable && !SimulationRunning;
}

TIOBauteil* TObjektliste::ComponentOf(const QTreeWidgetItem* item)
{
    // Must undo exactly what addNodes stores: the pointer as a quintptr in column 0 under
    // Qt::UserRole. A null item, or one without that data, gives null.
    return item ? reinterpret_cast<TIOBauteil*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void TObjektliste::Fill(TPlatine& board)
{
    // Clearing and filling the tree can change its selection. The flag keeps selectionChanged from
    // altering the selection on the board meanwhile.
    m_filling = true;
    m_board = &board;
    VTree->clear();
    // The root only carries the top-level nodes and gets no item itself. It may die at the end of
    // this method because the items keep component pointers, not nodes.
    TObjectNode root;
    board.FillObjectTree(root);
    addNodes(root, nullptr);
    VTree->expandAll();
    // Asked again on every filling, since RunTimeMode may differ from when the dialog was made.
    HelpBtn->setVisible(HelpAvailable());
    m_filling = false;
}

void TObjektliste::addNodes(const TObjectNode& node, QTreeWidgetItem* parent)
{
    for (const TObjectNode& child : node.Children) {
        // Without a parent the item is added to the tree itself as a top-level entry; the
        // recursion below passes the new item as parent for the inner components.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(VTree);
        // Every node below the root must have a component, as the pointer is followed unchecked.
        const TIOBauteil& c = *child.Component;
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(child.Component)));
        showNode(*item, c);
        addNodes(child, item);
    }
}

void TObjektliste::showNode(QTreeWidgetItem& item, const TIOBauteil& c) const
{
    item.setText(0, NodeText(c));
    QFont font = VTree->font();
    // Bold and colour are set in both cases, so showing a node again also takes the highlight away
    // when it no longer applies.
    font.setBold(Highlighted(c));
    item.setFont(0, font);
    item.setForeground(0, Highlighted(c) ? QColor(0, 128, 0) : QColor(Qt::black));
}

void TObjektliste::selectionChanged()
{
    if (m_filling || !m_board)
        return;
    TIOBauteil* c = ComponentOf(VTree->currentItem());
    if (!c)
        return;
    // The shown board is cleared first. A component inside a macro has an inner board as its
    // owner, so that board is cleared too before the component is selected there. A component
    // without an owner only clears the shown board.
    m_board->SelectAll(false);
    if (TPlatine* owner = c->Owner) {
        if (owner != m_board)
            owner->SelectAll(false);
        owner->SelectObject(c, true);
    }
}

bool TObjektliste::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == VTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTreeWidgetItem* item = VTree->currentItem();
        // Key_Enter is the one on the keypad. With no current item the key takes its usual way to
        // the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && item) {
            // A macro's node opens or closes, as a double click does.
            if (item->childCount() > 0 && VTree->expandsOnDoubleClick())
                item->setExpanded(!item->isExpanded());
            openDialog(item);
            // Consumes the key, also when openDialog found nothing to open, as for a macro.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TObjektliste::openDialog(QTreeWidgetItem* item)
{
    TIOBauteil* c = ComponentOf(item);
    if (!c || c->IsMacro() || !c->HasDialog)
        return;
    // A component on a board is edited through that board, one without an owner directly. Item and
    // component are used again afterwards, so the tree must not be refilled while the dialog is
    // open.
    RunPropertiesDialog([c] { return c->Owner ? c->Owner->EditObjectProperties(*c) : c->EditProperties(); });
    // The dialog may have renamed the component or made it adjustable at
    // run time.
    showNode(*item, *c);
}
