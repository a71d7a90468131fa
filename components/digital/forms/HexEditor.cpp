/*
 * Shows a byte buffer as a grid of hexadecimal, decimal or single-bit cells and lets the user
 * edit, fill, load and save it. The model works directly on the dialog's buffer, so an accepted
 * entry is in it at once. Typed text passes NormaliseCell twice: when the view checks the open
 * cell before the cursor leaves it, and when the model stores it. Changes of view, size or the
 * whole contents end in FillGrid, which resets the model and then places the cursor, the top row
 * and the cell editor anew.
 */
#include "components/digital/forms/HexEditor.h"

#include "components/digital/HexFile.h"
#include "components/digital/forms/FormHelp.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/Translation.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace hexeditor {

// Returns the text as the grid writes it, or nothing when it is no value of the mode; an empty
// text counts as zero. In decimal "007" becomes "7" and "256" is refused; in hexadecimal "a"
// becomes "0A".
std::optional<QString> NormaliseCell(int mode, const QString& text)
{
    const auto allOf = [&text](auto accept) { return std::all_of(text.begin(), text.end(), accept); };
    switch (mode) {
    case Binary:
        if (text.isEmpty())
            return QStringLiteral("0");
        if (text == QLatin1String("0") || text == QLatin1String("1"))
            return text;
        return std::nullopt;
    case Decimal: {
        // At most three characters go on, so the conversion below cannot overflow.
        if (text.size() > 3)
            return std::nullopt;
        if (text.isEmpty())
            return QStringLiteral("0");
        // Tested by hand, because toInt would also accept a sign or surrounding spaces, such as
        // "+5".
        if (!allOf([](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        const int n = text.toInt();
        if (n > 255)
            return std::nullopt;
        return QString::number(n);
    }
    // A mode that is neither binary nor decimal is treated as hexadecimal.
    default: {
        if (text.size() > 2)
            return std::nullopt;
        // Upper case comes first, so the digit test below needs only the range A to F.
        QString t = text.toUpper();
        if (t.isEmpty())
            t = QStringLiteral("00");
        else if (t.size() == 1)
            t.prepend(QLatin1Char('0'));
        if (!std::all_of(t.begin(), t.end(),
                         [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }))
            return std::nullopt;
        return t;
    }
    }
}

// In binary mode the value is a single bit, otherwise a whole byte: 10 gives "10" in decimal and
// "0A" in hexadecimal.
QString ValueText(int mode, int value)
{
    if (mode == Binary)
        return value ? QStringLiteral("1") : QStringLiteral("0");
    if (mode == Decimal)
        return QString::number(value);
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString ColumnCaption(int mode, int column)
{
    return mode == Binary ? QStringLiteral("bit %1").arg(column) : QStringLiteral("+%1").arg(column);
}

// No value means that the header keeps its own font. The small font keeps the longer "bit 7"
// captions from widening the columns, since ColumnWidth measures with it.
std::optional<QFont> ColumnCaptionFont(int mode)
{
    if (mode != Binary)
        return std::nullopt;
    QFont narrow;
    narrow.setPixelSize(9);
    return narrow;
}

} // namespace hexeditor

using namespace hexeditor;

// ---- model

HexGridModel::HexGridModel(std::vector<std::uint8_t>& buffer, QObject* parent)
    : QAbstractTableModel(parent), m_buffer(buffer)
{
}

// Mode and size change together between begin and end, because the row count depends on both. The
// reset makes attached views drop their indexes and open editors, so the caller has to place the
// cursor again.
void HexGridModel::Reset(int mode, int size)
{
    beginResetModel();
    m_mode = mode;
    m_size = size;
    endResetModel();
}

int HexGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    if (parent.isValid())
        return 0;
    // Binary shows one byte per row, the other modes eight: 1024 bytes make 1024 rows or 128.
    return m_mode == Binary ? m_size : m_size / 8;
}

int HexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 8;
}

int HexGridModel::ByteOf(const QModelIndex& index) const
{
    // Row 2, column 3 is byte 2 in binary mode and byte 2 * 8 + 3 = 19 in the others.
    return m_mode == Binary ? index.row() : index.row() * 8 + index.column();
}

QString HexGridModel::CellText(int row, int column) const
{
    // Column 0 is the lowest bit, so a byte of 6 reads 0 1 1 0 0 0 0 0 from left to right.
    if (m_mode == Binary)
        return ValueText(Binary, (m_buffer[std::size_t(row)] >> column) & 1);
    return ValueText(m_mode, m_buffer[std::size_t(row * 8 + column)]);
}

QVariant HexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant HexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::FontRole && orientation == Qt::Horizontal) {
        if (const std::optional<QFont> font = ColumnCaptionFont(m_mode))
            return *font;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return ColumnCaption(m_mode, section);
    // Each row is named by the address of its first byte: row 3 is "$0003" in binary, "$0018" in
    // hexadecimal and "24" in decimal.
    const int address = m_mode == Binary ? section : section * 8;
    if (m_mode == Decimal)
        return QString::number(address);
    return QStringLiteral("$") + QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

Qt::ItemFlags HexGridModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool HexGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Everything is checked before the buffer is touched, so a refused text changes nothing and
    // the caller sees false.
    const std::optional<QString> text = NormaliseCell(m_mode, value.toString());
    if (!text)
        return false;
    std::uint8_t& b = m_buffer[std::size_t(ByteOf(index))];
    if (m_mode == Binary) {
        // Only the bit of this column changes: setting column 2 in a byte of $01 uses the mask $04
        // and gives $05.
        const std::uint8_t mask = std::uint8_t(1u << index.column());
        b = *text == QLatin1String("1") ? std::uint8_t(b | mask) : std::uint8_t(b & ~mask);
    } else {
        // NormaliseCell has limited the text to 0..255, so the cast loses nothing.
        b = std::uint8_t(m_mode == Decimal ? text->toInt() : text->toInt(nullptr, 16));
    }
    emit dataChanged(index, index);
    return true;
}

// ---- view and its cell editor

HexGridView::HexGridView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new HexCellDelegate(this));
    // CurrentChanged opens an editor whenever the cursor moves to a cell, so typing needs no extra
    // key. The checks on leaving a cell build on this.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    // Scrolling by item makes the scroll bar's value a row number, which TopRow and SetTopRow
    // depend on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(16);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setFixedHeight(16);
    // Always shown, because FitColumns counts the bar's width into the fixed width of the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

namespace {

// The width of a header section that shows `text` in `font`.
int headerSectionWidth(const QHeaderView& header, const QString& text, const QFont& font)
{
    QStyleOptionHeader opt;
    opt.initFrom(&header);
    opt.fontMetrics = QFontMetrics(font);
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    // The style adds its own margins here; the bare text width would be too small.
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), &header).width();
}

// The widest of `texts` in `metrics`.
QString widest(const QFontMetrics& metrics, const QStringList& texts)
{
    QString found;
    // Starts below zero, so that even a text of no width is taken from a list.
    int width = -1;
    for (const QString& t : texts)
        if (const int w = metrics.horizontalAdvance(t); w > width) {
            width = w;
            found = t;
        }
    return found;
}

// A string of `count` of the widest of `digits`.
QString widestDigits(const QFontMetrics& metrics, QStringView digits, int count)
{
    // Digits can differ in width in a proportional font. Repeating the widest one gives a text at
    // least as wide as the addresses it stands for.
    QStringList each;
    for (const QChar c : digits)
        each << QString(c);
    return widest(metrics, each).repeated(count);
}

} // namespace

// Finds the width that holds the widest value of a mode as well as its eight captions. All values
// are compared, as the widest depends on the font, but only that one is passed through the style.
int HexGridView::ColumnWidth(int mode) const
{
    QStringList values;
    for (int v = 0; v < (mode == Binary ? 2 : 256); ++v)
        values << ValueText(mode, v);
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.displayAlignment = Qt::AlignCenter;
    opt.text = widest(opt.fontMetrics, values);
    // The grid line takes one pixel of the cell's width.
    const int grid = showGrid() ? 1 : 0;
    int width = style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), this).width() + grid;
    const QFont captionFont = ColumnCaptionFont(mode).value_or(horizontalHeader()->font());
    for (int c = 0; c < 8; ++c)
        width = std::max(width, headerSectionWidth(*horizontalHeader(), ColumnCaption(mode, c), captionFont));
    return width;
}

// Fixes the view's width for the widest of the three modes, so that switching between them does
// not resize the dialog. Only the minimum section size follows the current mode; the stretched
// columns share the room.
void HexGridView::FitColumns(int mode)
{
    // Row captions: "$" and four hexadecimal digits, or up to five decimal
    // digits.
    QHeaderView& rows = *verticalHeader();
    const QFontMetrics metrics(rows.font());
    const QString hexAddress = QStringLiteral("$") + widestDigits(metrics, u"0123456789ABCDEF", 4);
    const QString decimalAddress = widestDigits(metrics, u"0123456789", 5);
    rows.setFixedWidth(std::max(headerSectionWidth(rows, hexAddress, rows.font()),
                                headerSectionWidth(rows, decimalAddress, rows.font())));
    const int widestColumn = std::max({ColumnWidth(Hex), ColumnWidth(Binary), ColumnWidth(Decimal)});
    // Adds up the frame on both sides, the row captions, eight equal columns and the scroll bar.
    // The bar's size hint is used, as its real width is not settled before the layout has run.
    setFixedWidth(2 * frameWidth() + rows.width() + 8 * widestColumn + verticalScrollBar()->sizeHint().width());
    horizontalHeader()->setMinimumSectionSize(ColumnWidth(mode));
}

int HexGridView::TopRow() const
{
    return verticalScrollBar()->value();  // one row per step
}

void HexGridView::SetTopRow(int row)
{
    updateGeometries();  // the range of a model just reset
    // The bar limits the value to its range, so a row near the end shows the last full page
    // instead of standing at the top.
    verticalScrollBar()->setValue(row);
}

// Stores the open editor's text and returns true, or warns and returns false with the editor still
// open. With no cell open there is nothing to check and the answer is true. Callers that move the
// cursor take false as a refusal to leave the cell.
bool HexGridView::CheckOpenCell()
{
    if (!m_editor || !m_editorIndex.isValid())
        return true;
    auto* model = static_cast<HexGridModel*>(this->model());
    if (NormaliseCell(model->Mode(), m_editor->text()))
        return model->setData(m_editorIndex, m_editor->text());
    // While this is set, the delegate holds back the FocusOut that the message box causes, which
    // would otherwise close the editor.
    m_warning = true;
    if (OnInvalid)
        OnInvalid(model->Mode());
    m_warning = false;
    // The warning runs events of its own, so the editor is tested again before it gets the focus
    // back.
    if (m_editor)
        m_editor->setFocus();
    return false;
}

// Runs after the selection model has already moved the cursor, so a refusal has to move it back.
// The check is skipped while the grid is being refilled, during the move back itself, and when the
// cell left is not the one being edited.
void HexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!Filling && !m_restoring && previous.isValid() && previous == QModelIndex(m_editorIndex) && !CheckOpenCell()) {
        // Refused: the cursor goes back to the cell being edited.
        m_restoring = true;
        // This calls currentChanged again at once; with m_restoring set, that call returns early
        // and leaves the open editor alone.
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        m_restoring = false;
        // The base class saw neither of the two moves, so the repaint is asked for here.
        viewport()->update();
        return;
    }
    if (m_restoring)
        return;
    QTableView::currentChanged(current, previous);  // opens the new cell's editor
}

// Placing the cursor may already have opened the editor through the CurrentChanged trigger; the
// state test avoids opening it twice. Without a current cell nothing happens.
void HexGridView::OpenCell()
{
    const QModelIndex at = currentIndex();
    if (at.isValid() && state() != QAbstractItemView::EditingState)
        QTableView::edit(at, QAbstractItemView::AllEditTriggers, nullptr);
}

void HexGridView::mousePressEvent(QMouseEvent* event)
{
    // A click on another cell leaves the open one: refused while it is invalid.
    const QModelIndex at = indexAt(event->position().toPoint());
    // Checked before the base class sees the click, so a refused click does not move the cursor at
    // all. Clicks on empty space or on the open cell itself skip the check.
    if (at.isValid() && at != QModelIndex(m_editorIndex) && !CheckOpenCell())
        return;
    QTableView::mousePressEvent(event);
}

void HexGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first, because toggleBit works on the current cell and updates an editor
    // open there.
    QTableView::mouseDoubleClickEvent(event);
    if (OnDoubleClick)
        OnDoubleClick();
}

QWidget* HexCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    // A disabled widget takes no focus: the view's focus call on opening
    // passes it by.
    editor->setEnabled(!m_view->KeysStay);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    // The view remembers the editor and its cell; CheckOpenCell, the event filter and toggleBit
    // find the open cell through these two.
    m_view->m_editor = editor;
    m_view->m_editorIndex = index;
    return editor;
}

void HexCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void HexCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // An invalid text is refused by the model and changes nothing.
    model->setData(index, static_cast<QLineEdit*>(editor)->text());
}

// Sees the events of the open cell's editor before the default delegate does. Returning true ends
// an event here, so the default handling can neither store the text nor close the editor.
bool HexCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if ((tab || enter) && object == m_view->m_editor.data()) {
            // An invalid text swallows the key and the cursor stays. With a valid one, Tab goes on
            // to the base class, which moves to the neighbouring cell.
            if (!m_view->CheckOpenCell())
                return true;
            // The text is read back from the model, so a typed "a" turns into "0A" in the editor.
            if (enter) {
                // Stored; the editor stays open on the cell.
                m_view->m_editor->setText(m_view->model()->data(m_view->m_editorIndex, Qt::EditRole).toString());
                // Selected as a whole, so that the next digit typed replaces the value.
                m_view->m_editor->selectAll();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && object == m_view->m_editor.data() &&
        static_cast<HexGridModel*>(m_view->model())->Mode() == Binary) {
        // The editor covers the current cell: a double click on it is one on
        // the cell.
        if (m_view->OnDoubleClick)
            m_view->OnDoubleClick();
        return true;
    }
    // While the warning is shown its box has the focus: the editor stays.
    // An invalid entry stays in its editor when the focus goes elsewhere
    // (to OK, say), so that leaving the cell or closing still warns of it.
    if (event->type() == QEvent::FocusOut && object == m_view->m_editor.data() &&
        (m_view->m_warning ||
         !NormaliseCell(static_cast<HexGridModel*>(m_view->model())->Mode(), m_view->m_editor->text())))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- the form

THexEditor::~THexEditor()
{
    // As a child of the dialog the model would be deleted only by the base destructor, after
    // Buffer is gone. It is taken from the view and deleted here, while the buffer it refers to
    // still exists.
    HexGrid->setModel(nullptr);
    delete m_model;
}

// Every control sits in a layout, so that each caption is whole in every
// language; the grid is as wide as its columns need in its font.
THexEditor::THexEditor(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Lang3("Speicher RAM/ROM", "Memory RAM/ROM", "Mémoire RAM/ROM"));
    // The texts of an 8-point form: 11 pixels.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    digitalforms::OfferHelpButton(*this);

    Label1 = new QLabel(Lang3("Speichergrösse [Byte] :", "Memory size [bytes] :", "Taille mémoire [octets] :"), this);
    cb_Groesse = new QComboBox(this);
    // The position gives the size: entry i stands for 2 to the power i + 8 bytes. SizeChanged and
    // the Fill and Take of DigitalForms count on this order.
    cb_Groesse->addItems({QStringLiteral("256"), QStringLiteral("512"), QStringLiteral("1k"), QStringLiteral("2k"),
                          QStringLiteral("4k"), QStringLiteral("8k"), QStringLiteral("16k"), QStringLiteral("32k"),
                          QStringLiteral("64k")});
    // Chosen before the signal is connected further down, so SizeChanged does not run on a form
    // still being built.
    cb_Groesse->setCurrentIndex(2);
    Label1->setBuddy(cb_Groesse);

    m_model = new HexGridModel(Buffer, this);
    HexGrid = new HexGridView(this);
    HexGrid->setMinimumHeight(225);
    HexGrid->setModel(m_model);
    HexGrid->OnInvalid = [this](int mode) { warnInvalid(mode); };
    HexGrid->OnDoubleClick = [this] { toggleBit(); };

    GroupBox1 = new QGroupBox(Lang3("Darstellung", "Display", "Affichage"), this);
    RB_Hex = new QRadioButton(Lang3("&Hex", "Hex", "Hex"), GroupBox1);
    RB_Bin = new QRadioButton(Lang3("&Binär", "Binary", "Binaire"), GroupBox1);
    RB_Dez = new QRadioButton(Lang3("&Dezimal", "Decimal", "Décimal"), GroupBox1);
    // Checked before the buttons are connected, so ViewChanged does not run yet.
    RB_Hex->setChecked(true);
    auto* views = new QVBoxLayout(GroupBox1);
    for (QRadioButton* rb : {RB_Hex, RB_Bin, RB_Dez}) {
        views->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // A change of view toggles two buttons, one off and one on; reacting only to the
            // second fills the grid once.
            if (on)
                ViewChanged();
        });
    }

    Label2 = new QLabel(Lang3("Füllbyte (dez):", "Fill byte [Dec]", "Remplir octet"), this);
    SE_Fill = new QSpinBox(this);
    // The range is that of a byte, so the cast in Fill() keeps the value.
    SE_Fill->setRange(0, 255);
    Label2->setBuddy(SE_Fill);
    Button5 = new QPushButton(Lang3("&Füllen... ", "&Fill...", "&Remplir..."), this);
    Button3 = new QPushButton(Lang3("&Laden...", "&Load...", "&Charger..."), this);
    Button4 = new QPushButton(Lang3("&Speichern...", "&Save...", "&Sauver..."), this);
    L_Bin = new QLabel(Lang3("(Doppelklick invertiert die Bits)", "Invert bits with double click!",
                             "Inverser octets avec double click !"),
                       this);
    L_Bin->setAlignment(Qt::AlignCenter);
    // Its room stays when it is hidden: the dialog keeps its size.
    QSizePolicy keep = L_Bin->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    L_Bin->setSizePolicy(keep);
    L_Bin->setVisible(false);

    GroupBox2 = new QGroupBox(Lang3("", "File", "Fichier"), this);
    CB_AutoLoad = new QCheckBox(Lang3("Datei bei Si&mulationsbeginn einlesen:", "Load file &on project start",
                                      "Charger fichier &au démarrage du projet"),
                                GroupBox2);
    E_Datei = new QLineEdit(GroupBox2);
    E_DateiBrowse = new QToolButton(GroupBox2);
    E_DateiBrowse->setText(QStringLiteral("..."));
    auto* file = new QGridLayout(GroupBox2);
    file->setHorizontalSpacing(0);
    file->addWidget(CB_AutoLoad, 0, 0, 1, 2);
    file->addWidget(E_Datei, 1, 0);
    file->addWidget(E_DateiBrowse, 1, 1);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    // Enter in an open cell does not press this button, because the delegate's event filter takes
    // the key first.
    Button1->setDefault(true);
    Button2 = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    cb_RuntimeEdit = new QCheckBox(Translate(QStringLiteral("Zur Laufzeit einstellbar")), this);

    // Left: the size, the grid, the bit hint and the file; right: the
    // view, fill, load and save, and at the foot OK and Cancel.
    auto* size = new QHBoxLayout;
    size->addStretch(1);
    size->addWidget(Label1);
    size->addWidget(cb_Groesse);
    auto* left = new QVBoxLayout;
    left->addLayout(size);
    left->addWidget(HexGrid, 1);
    left->addWidget(L_Bin);
    left->addWidget(GroupBox2);
    auto* right = new QVBoxLayout;
    // Leaves the height of the size row free, so that the group starts level with the grid.
    right->addSpacing(cb_Groesse->sizeHint().height() + left->spacing());
    right->addWidget(GroupBox1);
    right->addWidget(Label2);
    right->addWidget(SE_Fill);
    right->addWidget(Button5);
    right->addSpacing(12);
    right->addWidget(Button3);
    right->addWidget(Button4);
    right->addStretch(1);
    right->addWidget(Button1);
    right->addWidget(Button2);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(8);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(cb_RuntimeEdit);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cb_Groesse, &QComboBox::currentIndexChanged, this, [this] { SizeChanged(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Fill(); });
    connect(Button3, &QPushButton::clicked, this, [this] { browseLoad(); });
    connect(Button4, &QPushButton::clicked, this, [this] { browseSave(); });
    connect(E_DateiBrowse, &QToolButton::clicked, this, [this] { browseFile(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FillGrid();
}

// Rebuilds the grid from DisplayMode, MemorySize and FirstShownByte, which callers set beforehand.
// The model is reset first, since the indexes and the scroll range used afterwards come from it.
void THexEditor::FillGrid()
{
    // The grid refilled keeps the keys where the user has them: its cell
    // editor takes them only from the grid (or as the dialog's first
    // control, before it shows).
    const QWidget* keys = focusWidget();
    HexGrid->KeysStay = isVisible() && keys && keys != HexGrid && !HexGrid->isAncestorOf(keys);
    // Turns off the check of the cell being left, whose text belongs to the grid that is being
    // replaced.
    HexGrid->Filling = true;
    m_model->Reset(DisplayMode, MemorySize);
    L_Bin->setVisible(DisplayMode == Binary);
    HexGrid->FitColumns(DisplayMode);
    // FirstShownByte is a byte address: 20 becomes row 20 in binary and row 2 in the other modes.
    const int top = DisplayMode == Binary ? FirstShownByte : FirstShownByte / 8;
    // Held to the last row, so that the index is valid: 256 bytes have 32 rows of eight, the last
    // being row 31.
    HexGrid->setCurrentIndex(m_model->index(std::min(top, m_model->rowCount() - 1), 0));
    // Placing the cursor can scroll the view, so the top row is set after it.
    HexGrid->SetTopRow(top);
    HexGrid->Filling = false;
    HexGrid->OpenCell();
    HexGrid->KeysStay = false;
    // An editor created while KeysStay was set is disabled; it is enabled once the focus can no
    // longer move to it, or it would accept no typing.
    if (QLineEdit* editor = HexGrid->OpenEditor())
        editor->setEnabled(true);
}

void THexEditor::ViewChanged()
{
    // The model still has the old mode while the buttons already show the new one, so the row is
    // converted with the old mode. Hexadecimal row 5 is byte 40 and becomes binary row 40; binary
    // row 43 goes back to row 5.
    const int top = HexGrid->TopRow();
    FirstShownByte = m_model->Mode() == Binary ? top : top * 8;
    DisplayMode = RB_Bin->isChecked() ? Binary : RB_Dez->isChecked() ? Decimal : Hex;
    FillGrid();
}

void THexEditor::SizeChanged()
{
    // No selection is -1 and counts as entry 0, 256 bytes; entry 2 gives 1 << 10 = 1024.
    MemorySize = 1 << (std::max(0, cb_Groesse->currentIndex()) + 8);
    // Going from 1024 to 256 bytes with byte 800 at the top moves it to 255. The buffer itself is
    // not cut, so a larger size chosen later shows the old bytes again.
    FirstShownByte = std::min(FirstShownByte, MemorySize - 1);
    FillGrid();
}

void THexEditor::Fill()
{
    const int answer = showMessage(Lang3("Soll der gesamte Inhalt gefüllt werden?\rDer alte Inhalt geht dabei verloren.",
                                         "Current contents will be overwritten!.", "Le contenu actuel sera écrasé !."),
                                   Msg::Icon::Question, Msg::OkCancel, Lang3("Füllen", "Fill", "Fill"));
    if (answer != Msg::Ok)
        return;
    // Bytes beyond the current size keep their values.
    std::fill_n(Buffer.begin(), MemorySize, std::uint8_t(SE_Fill->value()));
    FirstShownByte = 0;
    FillGrid();
}

// Returns the number of bytes read, or 0 after a message saying why the contents were kept. Only a
// successful load scrolls to the top and refills the grid.
int THexEditor::LoadFile(const QString& name)
{
    QString refusal;
    QString unreadable;
    bool leftOut = false;
    const std::optional<int> read =
        hexfile::LoadHexFile(name, Buffer.data(), MemorySize, &refusal, &unreadable, &leftOut);
    // No count together with an empty refusal means that the file could not be read; a refusal
    // text means that its format was rejected.
    if (!read && refusal.isEmpty()) {
        // A file that cannot be read changes nothing either.
        showMessage(Lang3("Die Datei \"%1\" kann nicht gelesen werden: %2. Der Inhalt bleibt, wie er ist.",
                          "The file \"%1\" cannot be read: %2. The contents stay as they are.",
                          "Le fichier « %1 » ne peut pas être lu : %2. Le contenu reste inchangé.")
                        .arg(QDir::toNativeSeparators(name), unreadable),
                    Msg::Icon::Warning, Msg::OkOnly, QStringLiteral("Quendrix"));
        return 0;
    }
    if (!read) {
        // Refused Intel HEX: the contents stay as they are.
        showMessage(Lang3("Die Datei \"%1\" ist keine lesbare Intel-HEX-Datei (%2). Der Inhalt bleibt, wie er ist.",
                          "The file \"%1\" is no readable Intel HEX file (%2). The contents stay as they are.",
                          "Le fichier « %1 » n'est pas un fichier Intel HEX lisible (%2). Le contenu reste inchangé.")
                        .arg(name, refusal),
                    Msg::Icon::Warning, Msg::OkOnly, QStringLiteral("Quendrix"));
        return 0;
    }
    const int n = *read;
    FirstShownByte = 0;
    FillGrid();
    QString text = Lang3("Es wurden %1 Bytes eingelesen.", "%1 bytes imported.", "%1 octets importés.").arg(n);
    // A file cut short still counts as loaded, but the message gets a second sentence and the
    // warning icon.
    if (leftOut)
        text += QLatin1Char(' ') +
                Lang3("Die Datei enthält mehr, als der Speicher (%1 Bytes) fasst: der Rest wurde ausgelassen.",
                      "The file holds more than the memory (%1 bytes) takes: the rest was left out.",
                      "Le fichier contient plus que la mémoire (%1 octets) ne peut recevoir : le reste a été "
                      "ignoré.")
                    .arg(MemorySize);
    showMessage(text, leftOut ? Msg::Icon::Warning : Msg::Icon::Information, Msg::OkOnly,
                QStringLiteral("Quendrix"));
    return n;
}

bool THexEditor::SaveFile(const QString& name)
{
    // Stores a valid entry still open, so that the file includes it. The result is not used: after
    // the warning for an invalid entry, the file is written with the byte's old value.
    HexGrid->CheckOpenCell();
    QString reason;
    if (hexfile::SaveHexFile(name, Buffer.data(), MemorySize, &reason))
        return true;
    showError(Lang3("Die Datei \"%1\" kann nicht geschrieben werden: %2", "The file \"%1\" cannot be written: %2",
                    "Le fichier « %1 » ne peut pas être écrit : %2")
                  .arg(QDir::toNativeSeparators(name), reason));
    return false;
}

bool THexEditor::event(QEvent* event)
{
    // Once the help button's event is handled, QDialog does not see it.
    return digitalforms::HelpEvent(event, HelpContext) || QDialog::event(event);
}

// OK and Cancel both end here. A valid open entry is stored in Buffer before exec() returns, so
// the caller's Take finds it after OK.
void THexEditor::done(int result)
{
    // An invalid cell warns, but the form closes; that byte keeps its value.
    HexGrid->CheckOpenCell();
    QDialog::done(result);
}

void THexEditor::toggleBit()
{
    if (DisplayMode != Binary)
        return;
    const QModelIndex at = HexGrid->currentIndex();
    if (!at.isValid())
        return;
    // Decides by the stored bit, not by text typed into the editor but not yet stored.
    const bool one = m_model->CellText(at.row(), at.column()) == QLatin1String("1");
    m_model->setData(at, one ? QStringLiteral("0") : QStringLiteral("1"));
    // An open editor covers the cell; left with the old text, it would write the old bit back when
    // the cell is left.
    if (HexGrid->OpenEditor() && HexGrid->OpenIndex() == at)
        HexGrid->OpenEditor()->setText(m_model->CellText(at.row(), at.column()));
}

void THexEditor::warnInvalid(int mode)
{
    const QString text = mode == Binary    ? Lang3("Kein gültiger Binärwert", "Invalid binary value",
                                                   "Valeur binaire incorrecte")
                         : mode == Decimal ? Lang3("Kein gültiger Dezimalwert", "Invalid decimal value",
                                                   "Valeur décimale incorrecte")
                                           : Lang3("Kein gültiger HEX-Wert", "Invalid HEX value", "Valeur HEX incorrecte");
    showMessage(text, Msg::Icon::Warning, Msg::OkOnly, Lang3("Fehleingabe", "Invalid entry", "Saisie incorrecte"));
}

namespace {

QString allFilesFilter()
{
    return Lang3("Alle Dateien (*)", "All files (*)", "Tous fichiers (*)");
}

} // namespace

void THexEditor::browseLoad()
{
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), allFilesFilter());
    // An empty name means that the user cancelled the file dialog.
    if (!name.isEmpty())
        LoadFile(name);
}

void THexEditor::browseSave()
{
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), allFilesFilter());
    if (!name.isEmpty())
        SaveFile(name);
}

void THexEditor::browseFile()
{
    // Opens at the file named so far. Only the name is taken over; the contents are not loaded
    // here.
    const QString name = QFileDialog::getOpenFileName(this, QString(), E_Datei->text(), allFilesFilter());
    if (!name.isEmpty())
        E_Datei->setText(name);
}
