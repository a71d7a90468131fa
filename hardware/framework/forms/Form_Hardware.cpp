/*
 * Shows the device table in a dialog where it can be filtered, sorted, previewed and printed, and
 * in the maintenance program also edited. The list object m_list holds the records, the filter and
 * the sort; the controls pass their choices to it and the grid is then rebuilt from the record
 * indices it returns. Filling the controls from code must not look like user input, so m_filling
 * and signal blockers silence the handlers meanwhile. The preview and the real printout draw
 * through the same DrawReport, which differs between them only in its painter, page range and
 * page-feed callback. ShowSupportedHardware is the way in: it picks the language, builds the form,
 * opens the table and runs the modal loop.
 */
#include "hardware/framework/forms/Form_Hardware.h"

#include "core/Messages.h"
#include "core/Translation.h"
#include "core/ui/LanguageDlg.h"
#include "core/ui/PreviewDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label whose text runs upwards, as the function boxes' captions do.
class VerticalLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // Swaps the horizontal hint, because the text is drawn turned: a text 80 wide and 16 high asks
    // for a cell 16 wide and 80 high. Without the swap the layout would reserve a wide, low cell
    // and cut the text.
    QSize sizeHint() const override
    {
        const QSize size = QLabel::sizeHint();
        return {size.height(), size.width()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The origin moves to the bottom left corner before the turn, so that x then runs upwards
        // and y to the right. The text rectangle therefore takes the widget's height as its length
        // and its width as its thickness.
        painter.translate(0, height());
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, height(), width()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// The tints of the channel column groups DI/DO/PIO, AI/AO and REL/COUNT.
QColor tint(int group)
{
    // Any other group, 0 included, gives an invalid colour, which fillGrid takes as "leave the
    // background alone".
    switch (group) {
    case 1:
        return {0xE0, 0xF0, 0xFF};
    case 2:
        return {0xE8, 0xFF, 0xE0};
    case 3:
        return {0xFF, 0xF4, 0xD8};
    default:
        return {};
    }
}

} // namespace

// The widgets are built first, then given their texts, and connected only after that. The closing
// applyFilter puts the grid and the reset button in step with the list before a table has been
// opened.
TForm_Hardware::TForm_Hardware(int language, bool maintenance, QWidget* parent)
    : QDialog(parent), m_texts(HardwareListTexts(language)), m_maintenance(maintenance)
{
    setObjectName(QStringLiteral("Form_Hardware"));
    resize(777, 568);
    setMinimumSize(777, 350);
    m_list.SetLanguage(language);

    auto* top = new QHBoxLayout;
    PrintGroup = new QGroupBox(this);
    auto* printLayout = new QVBoxLayout(PrintGroup);
    PrintBtn = new QPushButton(PrintGroup);
    SortLabel = new QLabel(PrintGroup);
    SortCombo = new QComboBox(PrintGroup);
    SortCombo->setObjectName(QStringLiteral("SortCombo"));
    printLayout->addWidget(PrintBtn);
    printLayout->addWidget(SortLabel);
    printLayout->addWidget(SortCombo);
    printLayout->addStretch();
    top->addWidget(PrintGroup);

    FilterGroup = new QGroupBox(this);
    auto* filter = new QHBoxLayout(FilterGroup);
    auto* choices = new QVBoxLayout;
    ManuLabel = new QLabel(FilterGroup);
    ManuCombo = new QComboBox(FilterGroup);
    ManuCombo->setObjectName(QStringLiteral("ManuCombo"));
    AtLabel = new QLabel(FilterGroup);
    AtCombo = new QComboBox(FilterGroup);
    AtCombo->setObjectName(QStringLiteral("AtCombo"));
    ResetBtn = new QPushButton(FilterGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{ManuLabel, ManuCombo, AtLabel, AtCombo})
        choices->addWidget(w);
    choices->addStretch();
    choices->addWidget(ResetBtn);
    ManuCombo->setMinimumWidth(150);
    filter->addLayout(choices);
    auto* functions = new QVBoxLayout;
    FunctionsLabel = new QLabel(FilterGroup);
    FunctionsLabel->setWordWrap(true);
    functions->addWidget(FunctionsLabel);
    auto* boxes = new QGridLayout;
    // The order must follow THardwareFunction, since the box index is cast to that type in the
    // handlers and in fillCombos. The array needs at least kHardwareFunctionCount entries.
    static const char* const names[] = {"cb_DI", "cb_DO", "cb_PIO", "cb_AI", "cb_AO", "cb_REL", "cb_CNT"};
    for (int i = 0; i < kHardwareFunctionCount; ++i) {
        FunctionLabels[size_t(i)] = new VerticalLabel(FilterGroup);
        FunctionBoxes[size_t(i)] = new QCheckBox(FilterGroup);
        FunctionBoxes[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        boxes->addWidget(FunctionLabels[size_t(i)], 0, i, Qt::AlignHCenter | Qt::AlignBottom);
        boxes->addWidget(FunctionBoxes[size_t(i)], 1, i, Qt::AlignHCenter);
    }
    functions->addLayout(boxes);
    filter->addLayout(functions);
    top->addWidget(FilterGroup);

    auto* right = new QVBoxLayout;
    LegendLabel = new QLabel(this);
    right->addWidget(LegendLabel);
    // The loop variable is a reference to the pointer, so each new label lands in the member array
    // that setTexts fills later.
    for (QLabel*& line : LegendLines) {
        line = new QLabel(this);
        right->addWidget(line);
    }
    right->addStretch();
    CloseBtn = new QPushButton(this);
    right->addWidget(CloseBtn);
    top->addLayout(right);
    top->addStretch();

    Grid = new QTableWidget(this);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->verticalHeader()->hide();
    const std::vector<THardwareColumn>& columns = HardwareColumns();
    Grid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const THardwareColumn& c : columns)
        titles << HardwareColumnTitle(c, m_texts);
    Grid->setHorizontalHeaderLabels(titles);
    for (size_t i = 0; i < columns.size(); ++i)
        Grid->setColumnWidth(int(i), columns[i].Width);
    // Every column as wide as its widest text: the last one too, which a
    // stretch would cut to the room left; the grid scrolls sideways.
    Grid->horizontalHeader()->setStretchLastSection(false);
    Grid->setEditTriggers(m_maintenance ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        : QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    // The keys start in the list, which the arrow keys page through;
    // Return closes the window.
    CloseBtn->setDefault(true);
    // In a dialog a push button is auto-default and would take Return while it has the focus;
    // switched off here, Return stays with CloseBtn.
    PrintBtn->setAutoDefault(false);
    ResetBtn->setAutoDefault(false);
    Grid->setFocus();

    setTexts();
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The list is reset first because fillCombos reads its state back into the controls. The
    // handlers stay quiet during that, so the grid is rebuilt once, by applyFilter.
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        m_list.Reset();
        fillCombos();
        applyFilter();
    });
    // Index 1 sorts by connection, any other index by manufacturer. Only the grid is rebuilt; the
    // reset button is left as it is.
    connect(SortCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_list.SetSort(index == 1 ? THardwareSort::Connection : THardwareSort::Manufacturer);
        fillGrid();
    });
    connect(ManuCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        m_list.SetManufacturer(index);
        applyFilter();
    });
    connect(AtCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        m_list.SetConnection(index);
        applyFilter();
    });
    // The index is captured by value, so each box keeps reporting its own function after the loop
    // has ended.
    for (int i = 0; i < kHardwareFunctionCount; ++i)
        connect(FunctionBoxes[size_t(i)], &QCheckBox::toggled, this, [this, i](bool checked) {
            if (m_filling)
                return;
            m_list.SetFunction(THardwareFunction(i), checked);
            applyFilter();
        });
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { gridEdited(item); });
    applyFilter();
}

TForm_Hardware::~TForm_Hardware() = default;

// Called by the constructor and again by OpenTable. Refilling SortCombo puts it back to its first
// entry with its signals blocked, so the list does not hear of it; OpenTable sets the matching
// sort itself.
void TForm_Hardware::setTexts()
{
    setWindowTitle(m_texts.Caption);
    PrintGroup->setTitle(m_texts.PrintGroup);
    PrintBtn->setText(m_texts.PrintButton);
    SortLabel->setText(m_texts.SortLabel);
    {
        const QSignalBlocker block(SortCombo);
        SortCombo->clear();
        SortCombo->addItems(m_texts.SortItems);
        SortCombo->setCurrentIndex(0);
    }
    FilterGroup->setTitle(m_texts.FilterGroup);
    ResetBtn->setText(m_texts.ResetButton);
    FunctionsLabel->setText(m_texts.FunctionsLabel);
    ManuLabel->setText(m_texts.ManufacturerLabel);
    AtLabel->setText(m_texts.ConnectionLabel);
    // A text list shorter than the array yields empty labels, since value() returns a default for
    // a missing index.
    for (size_t i = 0; i < FunctionLabels.size(); ++i)
        FunctionLabels[i]->setText(m_texts.FunctionLabels.value(qsizetype(i)));
    LegendLabel->setText(m_texts.Legend);
    for (size_t i = 0; i < LegendLines.size(); ++i)
        LegendLines[i]->setText(m_texts.LegendLines.value(qsizetype(i)));
    CloseBtn->setText(m_texts.CloseButton);
}

// The controls and the grid are refreshed whether or not the file could be opened, and the error
// is shown last, over a form that already matches the list. SetSort follows setTexts so that list
// and SortCombo agree on the manufacturer order.
bool TForm_Hardware::OpenTable(const QString& fileName)
{
    QString error;
    const bool opened = m_list.Open(fileName, &error);
    fillCombos();
    setTexts();
    m_list.SetSort(THardwareSort::Manufacturer);
    applyFilter();
    if (!opened)
        showError(error, m_texts.Caption);
    return opened;
}

void TForm_Hardware::fillCombos()
{
    // Clearing a combo reports index -1 and adding items selects index 0. Without this flag a
    // stored manufacturer index of 3 would be overwritten through the handler before
    // setCurrentIndex could read it back. The boxes' toggled signals are held off in the same way.
    m_filling = true;
    ManuCombo->clear();
    ManuCombo->addItems(m_list.ManufacturerItems());
    ManuCombo->setCurrentIndex(m_list.Manufacturer());
    AtCombo->clear();
    AtCombo->addItems(m_list.ConnectionItems());
    AtCombo->setCurrentIndex(m_list.Connection());
    for (size_t i = 0; i < FunctionBoxes.size(); ++i)
        FunctionBoxes[i]->setChecked(m_list.Function(THardwareFunction(i)));
    m_filling = false;
}

// The common end of each filter change: the reset button is enabled only while the list reports a
// filter, then the rows are rebuilt.
void TForm_Hardware::applyFilter()
{
    ResetBtn->setEnabled(m_list.Filtered());
    fillGrid();
}

void TForm_Hardware::fillGrid()
{
    // Setting items raises itemChanged, which in the maintenance program would send each freshly
    // filled cell through gridEdited into the list as if it had been typed.
    const QSignalBlocker block(Grid);
    const std::vector<THardwareColumn>& columns = HardwareColumns();
    const std::vector<int> shown = m_list.Shown();
    Grid->setRowCount(int(shown.size()));
    for (int row = 0; row < int(shown.size()); ++row) {
        const TDeviceRecord& record = m_list.Records()[size_t(shown[size_t(row)])];
        for (int column = 0; column < int(columns.size()); ++column) {
            // The maintenance program edits what the file holds.
            const TDeviceField field = columns[size_t(column)].Field;
            auto* item = new QTableWidgetItem(m_maintenance ? record[field] : m_list.ShownText(record, field));
            // The record's index travels with the cell, because the row number differs from it
            // once the list is filtered or sorted: row 0 may show record 17. gridEdited reads it
            // back from here.
            item->setData(Qt::UserRole, shown[size_t(row)]);
            if (const QColor colour = tint(columns[size_t(column)].Tint); colour.isValid())
                item->setBackground(colour);
            if (columns[size_t(column)].Tint != 0)
                item->setTextAlignment(Qt::AlignCenter);
            Grid->setItem(row, column, item);
        }
    }
    // The columns keep their widths unless their texts need more.
    for (int column = 0; column < int(columns.size()); ++column) {
        Grid->resizeColumnToContents(column);
        // The comparison uses the column's designed width, not its current one, so a column
        // widened for a long text shrinks again when that text is filtered out. With a designed
        // width of 60, contents of 85 give 85 and contents of 40 give 60.
        Grid->setColumnWidth(column, std::max(columns[size_t(column)].Width, Grid->columnWidth(column)));
    }
}

// Finds the field by the cell's column and the record by the index stored in the cell. The grid is
// not refilled afterwards, so an edited row keeps its place until the next sort or filter change.
void TForm_Hardware::gridEdited(QTableWidgetItem* item)
{
    if (!m_maintenance || !item)
        return;
    const TDeviceField field = HardwareColumns()[size_t(item->column())].Field;
    QString error;
    if (!m_list.SetField(item->data(Qt::UserRole).toInt(), field, item->text(), &error))
        showError(error, m_texts.Caption);
}

// Builds a new document from the list on each call and hands it to the caller, so DrawReport can
// set its page size and margin without touching another rendering.
std::unique_ptr<QTextDocument> TForm_Hardware::ReportDocument() const
{
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(m_list.ReportHtml(m_texts));
    document->setMetaInformation(QTextDocument::DocumentTitle, m_texts.Caption);
    return document;
}

// The painter must already be active on its device. An empty range means all pages; newPage is
// called between drawn pages, not before the first. For pages 2 to 3 of 5, page 2 goes on the
// sheet already open and newPage runs once, before page 3. If newPage fails, drawing stops and the
// result is false.
bool TForm_Hardware::DrawReport(QPainter& painter, const QPageRanges& pages,
                                const std::function<bool()>& newPage) const
{
    QPaintDevice& device = *painter.device();
    const std::unique_ptr<QTextDocument> report = ReportDocument();
    // Laid out for the device: its fonts and the document's lengths are
    // scaled from the screen's resolution to the device's.
    report->documentLayout()->setPaintDevice(&device);
    // The margins come from shifting the painter below; the document's own default margin would be
    // added to them.
    report->setDocumentMargin(0);
    // Two centimetres converted to device units: at 600 dpi, 2 / 2.54 * 600 is about 472. Each
    // direction uses its own resolution.
    const QPointF margin(2 / 2.54 * device.logicalDpiX(), 2 / 2.54 * device.logicalDpiY());
    const QSizeF body(device.width() - 2 * margin.x(), device.height() - 2 * margin.y());
    report->setPageSize(body);
    const QFont numberFont(report->defaultFont(), &device);
    bool first = true;
    for (int page = 0; page < report->pageCount(); ++page) {
        if (!pages.isEmpty() && !pages.contains(page + 1))
            continue;
        if (!first && !newPage())
            return false;
        first = false;
        // The document's pages lie below one another in one coordinate system. With a body 1000
        // high, page index 2 starts at 2000, and the painter is moved up by that amount so the
        // strip lands at the top margin. Restoring the painter keeps the shift away from the page
        // number and the next page.
        const QRectF view(QPointF(0, page * body.height()), body);
        painter.save();
        painter.translate(margin.x(), margin.y() - view.top());
        report->drawContents(&painter, view);
        painter.restore();
        painter.setFont(numberFont);
        // The number stands in the bottom margin, just under the body. It is the page's number
        // within the whole report, even when only a range is printed.
        painter.drawText(QRectF(QPointF(margin.x(), margin.y() + body.height()), QSizeF(body.width(), margin.y())),
                         Qt::AlignRight | Qt::AlignTop, QString::number(page + 1));
    }
    return true;
}

// The steps depend on each other: a failed Begin draws nothing, and End is reached only when
// DrawReport has finished its pages.
bool TForm_Hardware::PrintReport(QPrinter& printer) const
{
    TPrintDocument printout(printer);
    if (!printout.Begin(m_texts.Caption))
        return false;
    return DrawReport(printout.Painter(), PagesToDraw(printer), [&printout] { return printout.NewPage(); }) &&
           printout.End();
}

// Looks the text up in Qt's own translation context, so the match also holds with a translation
// installed. Gives nullptr when no action carries that text, and PrintBtnClick then leaves the
// preview's actions unchanged.
QAction* TForm_Hardware::PreviewPrintAction(QPrintPreviewDialog& preview)
{
    // The action Qt's preview prints with, known by the text Qt gives it.
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

void TForm_Hardware::PrintBtnClick()
{
    // Held by reference, so the preview, the printer dialog and PrintReport all work on the same
    // printer and its settings.
    QPrinter& printer = Printer();
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(m_texts.Caption);
    // The preview's pages are drawn on the preview's own printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* sheet) {
        QPainter painter(sheet);
        DrawReport(painter, {}, [sheet] { return sheet->newPage(); });
    });
    // Printing from the preview: the printer dialog, then the report as one
    // document on the printer chosen there, never drawn by the preview
    // straight into the printer's file.
    if (QAction* print = PreviewPrintAction(preview)) {
        // Cuts the action's connections to the preview; otherwise the preview's own print handler
        // would run as well as the one connected next.
        print->disconnect(&preview);
        connect(print, &QAction::triggered, &preview, [this, &preview, &printer] {
            QPrintDialog dialog(&printer, &preview);
            // The preview closes only after a successful printout; a cancelled dialog or a failed
            // print leaves it open.
            if (dialog.exec() == QDialog::Accepted && PrintReport(printer))
                preview.accept();
        });
    }
    preview.exec();
}

// The maintenance program asks for the language, any other uses the stored one. The form is shown
// even if the table could not be opened, as OpenTable has reported the error by then.
void ShowSupportedHardware(QWidget* parent, const QString& programFile)
{
    const bool maintenance = IsMaintenanceProgram(programFile);
    const int language = maintenance ? ChooseLanguage(parent) : LanguageFromStored(ReadLanguage());
    TForm_Hardware form(language, maintenance, parent);
    form.OpenTable(DeviceTableFileName());
    form.exec();
}
