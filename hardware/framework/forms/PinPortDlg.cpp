#include "hardware/framework/forms/PinPortDlg.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ui/WindowSupport.h"
#include "hardware/framework/PinEdit.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- the editor's panel

namespace {

// The pins' grid. A description wider than the grid would scroll the pin
// names out of view whenever its cell becomes current (a click, a key):
// the grid then moves only up and down to it, and sideways stays as the
// user scrolled it, unless the cell's text would lie wholly left of the
// view there: then it shows the grid's left edge, names and text.
class TPinGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        QScrollBar& bar = *horizontalScrollBar();
        const int sideways = bar.value();
        QTableWidget::scrollTo(index, hint);
        if (index.column() != 1 || columnWidth(1) <= viewport()->width())
            return;
        bar.setValue(sideways);
        const int textRight = columnViewportPosition(1) + fontMetrics().horizontalAdvance(index.data().toString());
        if (textRight < fontMetrics().averageCharWidth())
            bar.setValue(bar.minimum());
    }
};

} // namespace

TPinEditView::TPinEditView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PinEdit"));
    resize(210, 274);

    PortList = new QListWidget(this);
    PortList->setObjectName(QStringLiteral("PortList"));
    connect(PortList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && m_editor && row >= 0)
            m_editor->PortClick(row);
    });

    Grid = new TPinGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(2);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->setMinimumSectionSize(16);
    Grid->horizontalHeader()->setDefaultSectionSize(60);
    Grid->horizontalHeader()->setHighlightSections(false);
    // Captions at their columns' left edge, where a wide column still shows
    // its caption with the grid at its left edge.
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column 1 takes the rest of the grid's width, or more where its
    // descriptions need it; the grid scrolls sideways then.
    Grid->setColumnWidth(0, 60);
    Grid->horizontalHeader()->setMinimumSectionSize(20);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    Grid->viewport()->installEventFilter(this);
    Grid->installEventFilter(this);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling && m_editor && item->column() == 1)
            m_editor->EditDescription(item->row() + 1, item->text());
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!m_filling && m_editor && row >= 0 && row != previousRow)
            m_editor->GridClick(row + 1);
    });

    RangeBox = new QGroupBox(this);
    RangeBox->setObjectName(QStringLiteral("RangeBox"));
    ConfigureBtn = new QPushButton(TPinEdit::ButtonCaption(), RangeBox);
    ConfigureBtn->setObjectName(QStringLiteral("ConfigureBtn"));
    ConfigureBtn->setAutoDefault(false);
    ConfigureBtn->setGeometry(40, 20, 120, 25);
    connect(ConfigureBtn, &QPushButton::clicked, this, [this] {
        if (m_editor)
            m_editor->ConfigureClick();
    });
    RangeLabel = new QLabel(RangeBox);
    RangeLabel->setObjectName(QStringLiteral("RangeLabel"));
    RangeLabel->setAlignment(Qt::AlignCenter);
    QPalette grey = RangeLabel->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    RangeLabel->setPalette(grey);
}

TPinEditView::~TPinEditView()
{
    SetEditor(nullptr);
}

void TPinEditView::SetEditor(TPinEdit* editor)
{
    if (m_editor)
        m_editor->OnRefresh = nullptr;
    m_editor = editor;
    if (m_editor) {
        m_editor->OnRefresh = [this] { Refresh(); };
        Refresh();
    }
}

void TPinEditView::Refresh()
{
    if (!m_editor)
        return;
    m_filling = true;
    const QStringList names = m_editor->PortNames();
    bool same = PortList->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = PortList->item(i)->text() == names[i];
    if (!same) {
        PortList->clear();
        PortList->addItems(names);
    }
    PortList->setCurrentRow(m_editor->PortIndex());

    Grid->setHorizontalHeaderLabels({TPinEdit::HeaderText(0), TPinEdit::HeaderText(1)});
    // The short names' column is as wide as its caption in every language.
    Grid->setColumnWidth(0, std::max(60, Grid->horizontalHeader()->sectionSizeHint(0)));
    const int pins = m_editor->RowCount() - 1;
    Grid->setRowCount(pins);
    for (int r = 0; r < pins; ++r)
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = Grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(r, c, item);
            }
            item->setText(m_editor->Cell(c, r + 1));
            item->setFlags(c == 1 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    Grid->setEnabled(m_editor->GridEnabled());
    if (m_editor->SelectedRow() > 0)
        selectRow(m_editor->SelectedRow() - 1);

    RangeBox->setVisible(m_editor->RangeBoxVisible());
    fitRangeBoxTitle();
    ConfigureBtn->setEnabled(m_editor->ConfigureEnabled());
    RangeLabel->setText(m_editor->RangeText());
    fitDescriptions();
    m_filling = false;
    emit Refreshed();
}

void TPinEditView::selectRow(int row)
{
    // The row's description is the current cell, where typing goes; the
    // grid keeps its left edge with the pin names in view (a long
    // description would scroll it sideways) and shows the row.
    const QModelIndex before = Grid->currentIndex();
    const bool autoScroll = Grid->hasAutoScroll();
    Grid->setAutoScroll(false);
    Grid->setCurrentCell(row, 1);
    Grid->setAutoScroll(autoScroll);
    if (Grid->currentIndex() != before)
        showCurrentRow();
}

void TPinEditView::showCurrentRow()
{
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    if (!Grid->isVisible()) {
        // Measured once the grid is shown.
        m_showRowOnShow = true;
        return;
    }
    m_showRowOnShow = false;
    // The scroll bars' ranges as the grid is now.
    Grid->doItemsLayout();
    Grid->scrollTo(Grid->model()->index(row, 0));
}

void TPinEditView::fitRangeBoxTitle()
{
    const QString description = m_editor ? m_editor->RangeBoxDescription() : QString();
    const QString pinName = m_editor ? m_editor->RangeBoxPinName() : QString();
    if (pinName.isEmpty()) {
        RangeBox->setTitle(description);
        RangeBox->setToolTip({});
        return;
    }
    // The description gives way where the title is wider than the box; the
    // pin name stays whole.
    const QFontMetrics metrics(RangeBox->font());
    const QString whole = description + QLatin1Char(' ') + pinName;
    QStyleOptionGroupBox option;
    option.initFrom(RangeBox);
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = RangeBox->alignment();
    const auto overflow = [&](const QString& title) {
        option.text = title;
        const QRect label = RangeBox->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                              QStyle::SC_GroupBoxLabel, RangeBox);
        // The box keeps the margin left of the title right of it too.
        return 2 * label.left() + label.width() - RangeBox->width();
    };
    QString title = whole;
    int room = metrics.horizontalAdvance(description);
    // The style may draw the title in a font of its own: narrowed until the
    // label fits.
    for (int excess = overflow(title); excess > 0 && room > 0; excess = overflow(title)) {
        room = std::max(0, room - excess);
        title = metrics.elidedText(description, Qt::ElideRight, room) + QLatin1Char(' ') + pinName;
    }
    RangeBox->setTitle(title);
    RangeBox->setToolTip(title == whole ? QString() : whole);
}

namespace {

// A cell's text has a focus frame's margin and a pixel each side.
int cellMargin(const QWidget& view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

int frame(const QAbstractScrollArea& view)
{
    return 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width();
}

// The widest of the texts in the view's font; a view elides a text wider
// than its room by any fraction of a pixel.
int textWidth(const QWidget& view, const QStringList& texts)
{
    const QFontMetricsF metrics(view.font());
    qreal widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return int(std::ceil(widest));
}

} // namespace

int TPinEditView::NeededWidth() const
{
    QStringList portNames;
    for (int i = 0; i < PortList->count(); ++i)
        portNames << PortList->item(i)->text();
    const int list = textWidth(*PortList, portNames) + cellMargin(*PortList) + frame(*PortList);
    const int grid = Grid->columnWidth(0) + descriptionsWidth() + frame(*Grid);
    return std::max(list, grid) + 10;
}

int TPinEditView::descriptionsWidth() const
{
    QStringList descriptions;
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (const QTableWidgetItem* item = Grid->item(r, 1))
            descriptions << item->text();
    // A grid line takes a pixel of each cell.
    return textWidth(*Grid, descriptions) + cellMargin(*Grid) + (Grid->showGrid() ? 1 : 0);
}

void TPinEditView::fitDescriptions()
{
    const int room = Grid->viewport()->width() - Grid->columnWidth(0);
    const int width = std::max(room, descriptionsWidth());
    if (Grid->columnWidth(1) != width)
        Grid->setColumnWidth(1, width);
}

bool TPinEditView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid->viewport() && event->type() == QEvent::Resize)
        fitDescriptions();
    if (watched == Grid && event->type() == QEvent::Show && m_showRowOnShow) {
        // After the grid's own handling of the show, which lays it out.
        QMetaObject::invokeMethod(this, [this] {
            if (m_showRowOnShow)
                showCurrentRow();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

int TPinEditView::FittingWidth(const QWidget& window, int others) const
{
    return std::max(210, std::min(NeededWidth(), ScreenRoomWidth(window) - others));
}

void TPinEditView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Port list aligned to the top, range box to the bottom, grid between.
    const int w = width(), h = height();
    PortList->setGeometry(5, 5, w - 10, 65);
    RangeBox->setGeometry(4, h - 70, w - 9, 65);
    Grid->setGeometry(5, 80, w - 10, std::max(0, h - 80 - 74));
    RangeLabel->setGeometry(2, RangeBox->height() - 18, RangeBox->width() - 4, 16);
    fitRangeBoxTitle();
}

// ---------------------------------------------------------------- the dialog

TPinPortDlg::TPinPortDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PinPortDlg"));
    setWindowTitle(QStringLiteral("Pins & Ports"));
    setFixedSize(225, 344);
    PinEdit1 = new TPinEditView(this);
    PinEdit1->setObjectName(QStringLiteral("PinEdit1"));
    PinEdit1->setGeometry(7, 8, 210, 293);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setGeometry(61, 310, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // What was typed last reaches its pins too, as a click on another
        // cell would take it there.
        if (TPinEdit* editor = PinEdit1->Editor())
            editor->StoreDescriptions();
        done(mrOk);
    });
    CancelBtn = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    CancelBtn->setGeometry(142, 310, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(PinEdit1, &TPinEditView::Refreshed, this, [this] { fitWidth(false); });
}

void TPinPortDlg::fitWidth(bool anew)
{
    const int w = std::max(anew ? 0 : width(), PinEdit1->FittingWidth(*this, 15) + 15);
    if (w == width())
        return;
    setFixedSize(w, 344);
    PinEdit1->setGeometry(7, 8, w - 15, 293);
    OKBtn->move(w - 164, 310);
    CancelBtn->move(w - 83, 310);
    KeepOnScreen(*this);
}

int TPinPortDlg::Execute(const QString& caption)
{
    setWindowTitle(caption);
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
    PinEdit1->ConfigureBtn->setText(TPinEdit::ButtonCaption());
    PinEdit1->SetEditor(&ThePinEdit());
    fitWidth(true);
    const int result = ExecOverActiveWindow(*this, [this] { return exec(); });
    PinEdit1->SetEditor(nullptr);
    return result == mrOk ? mrOk : mrCancel;
}

void TPinPortDlg::showEvent(QShowEvent* event)
{
    if (TPinEdit* editor = PinEdit1->Editor())
        editor->DialogShown();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}
