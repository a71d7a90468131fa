/*
 * Shows the hardware connections of a settings file as lines of a tree and lets the user change
 * the selected ones. Execute loads the rows into m_connections, Refresh builds the tree from them,
 * and takeSelection carries the user's selection back into the rows. Line i of the tree stands for
 * row i of m_connections, so both must keep the same order. ChangeSelected works on the rows' own
 * selection marks, not on the tree, and Refresh then builds the lines anew.
 */
#include "hardware/framework/forms/Hardware_Dlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/ui/WindowSupport.h"
#include "hardware/framework/links/JoystickDevice.h"
#include "hardware/framework/links/Midi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list's rows are 16 pixels high.
class RowHeight final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The width stays the one measured from the text, because Refresh asks the view for it when it
    // sizes the columns.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

// Least widths in pixels of section, name, kind and value. The name column stretches, so its 230
// counts only towards the grid's minimum width in Refresh.
constexpr int kColumnWidths[] = {90, 230, 70, 200};

} // namespace

THardware_Dlg::THardware_Dlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Hardware_Dlg"));
    setWindowTitle(QStringLiteral("Hardware"));
    NewGrid = new QTreeWidget(this);
    NewGrid->setObjectName(QStringLiteral("NewGrid"));
    NewGrid->setColumnCount(4);
    NewGrid->setRootIsDecorated(false);
    NewGrid->setUniformRowHeights(true);
    NewGrid->setAlternatingRowColors(true);
    NewGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NewGrid->setItemDelegate(new RowHeight(NewGrid));
    // The name takes what the other columns leave, so no row needs
    // scrolling sideways.
    NewGrid->header()->setStretchLastSection(false);
    NewGrid->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    HelpBtn = new QToolButton(this);
    HelpBtn->setIcon(HelpIcon());
    HelpBtn->setAutoRaise(true);
    ChangeBtn = new QPushButton(this);
    ChangeBtn->setObjectName(QStringLiteral("ChangeBtn"));
    // Without this the button would become the default one while it has the focus, and Enter would
    // press it instead of OK.
    ChangeBtn->setAutoDefault(false);
    ChangeBtn->setEnabled(false);
    OK_Btn = new QPushButton(this);
    OK_Btn->setObjectName(QStringLiteral("OK_Btn"));
    OK_Btn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addWidget(ChangeBtn);
    buttons->addStretch(1);
    buttons->addWidget(OK_Btn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(NewGrid, 1);
    all->addLayout(buttons);
    resize(581, 291);

    // The system's joysticks that can be read now, the MIDI devices by index.
    m_connections.Joysticks = [] { return ReadableJoysticks(); };
    m_connections.MidiInputNames = [] { return MidiInputDevices(); };
    m_connections.MidiOutputNames = [] { return MidiOutputDevices(); };

    // This signal also comes while Refresh clears and fills the tree, which is why takeSelection
    // looks at m_refreshing.
    connect(NewGrid, &QTreeWidget::itemSelectionChanged, this, &THardware_Dlg::takeSelection);
    // A double click arrives even while the change button is disabled, so ChangeSelected tests
    // CanChange itself.
    connect(NewGrid, &QTreeWidget::itemDoubleClicked, this, [this] { ChangeSelected(); });
    connect(ChangeBtn, &QPushButton::clicked, this, &THardware_Dlg::ChangeSelected);
    connect(HelpBtn, &QToolButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
    connect(OK_Btn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    translate();
}

THardware_Dlg::~THardware_Dlg() = default;

void THardware_Dlg::translate()
{
    NewGrid->setHeaderLabels(THardwareConnections::Headers());
    // Each column at least as wide as its caption.
    for (int i = 0; i < 4; ++i)
        NewGrid->header()->resizeSection(i, std::max(kColumnWidths[i], NewGrid->header()->sectionSizeHint(i)));
    ChangeBtn->setText(Lang3("&Ändern...", "&Modify...", "&Modifier..."));
    OK_Btn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
}

// The same IniFile object stays open from loading to saving. Cancel returns before SaveToIni, so
// the file is left alone. A failed save is shown to the user and gives false, as Cancel does.
bool THardware_Dlg::Execute(const QString& fileName)
{
    ListMidiDevices();
    IniFile ini(fileName);
    m_connections.LoadFromIni(ini);
    // The dialog outlives a single showing, so the captions are set again for the language in
    // force now.
    translate();
    HelpBtn->setVisible(!RunTimeMode);
    Refresh();
    if (ExecOverActiveWindow(*this, [this] { return exec(); }) != QDialog::Accepted)
        return false;
    m_connections.SaveToIni(ini);
    QString error;
    if (!ini.save(&error)) {
        showError(error);
        return false;
    }
    return true;
}

void THardware_Dlg::Refresh()
{
    // Clearing the tree drops its selection and reports that. Without this flag takeSelection
    // would then mark the rows as not selected before the loop below reads their marks.
    m_refreshing = true;
    NewGrid->clear();
    const auto& rows = m_connections.Rows();
    for (const THardwareConnection& row : rows) {
        auto* item = new QTreeWidgetItem(
            NewGrid, QStringList{row.Section, row.Name, row.Kind, m_connections.ShownValue(row)});
        item->setSelected(row.Selected);
    }
    // The other columns as wide as their widest text (the section of a
    // numbered interface, "1.ROBO Interface"); the grid as wide as its
    // columns, the name column as its widest name (it takes what the window
    // has beyond that).
    const QAbstractItemView& view = *NewGrid;
    // The widest of three measures wins: with a least width of 70, a caption needing 50 and a
    // widest text of 96, the kind column becomes 96.
    for (int i : {0, 2, 3})
        NewGrid->header()->resizeSection(
            i, std::max({kColumnWidths[i], NewGrid->header()->sectionSizeHint(i), view.sizeHintForColumn(i)}));
    const int names = std::max(kColumnWidths[1], view.sizeHintForColumn(1));
    int columns = 0;
    for (int i = 0; i < 4; ++i)
        columns += i == 1 ? names : NewGrid->header()->sectionSize(i);
    // With every column at its least width the sum is 90 + 230 + 70 + 200 = 590, to which the
    // frame and the scroll bar are added. That exceeds the 581 pixels set in the constructor, so
    // the layout widens the window. The bar's width is counted even while no bar is shown.
    NewGrid->setMinimumWidth(columns + 2 * NewGrid->frameWidth() + NewGrid->verticalScrollBar()->sizeHint().width());
    m_refreshing = false;
    // takeSelection was muted during the filling, so the button's state is set here.
    ChangeBtn->setEnabled(m_connections.CanChange());
}

void THardware_Dlg::takeSelection()
{
    if (m_refreshing)
        return;
    // Goes through the unselected lines too, so that rows the user has just deselected lose their
    // mark.
    for (int i = 0; i < NewGrid->topLevelItemCount(); ++i)
        m_connections.Select(i, NewGrid->topLevelItem(i)->isSelected());
    ChangeBtn->setEnabled(m_connections.CanChange());
}

void THardware_Dlg::ChangeSelected()
{
    if (!m_connections.CanChange())
        return;
    // Any other result leaves the lines as they are.
    if (m_connections.Change() == mrOk)
        Refresh();
}
