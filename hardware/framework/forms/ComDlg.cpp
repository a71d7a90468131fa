/*
 * Builds the serial port settings dialog and its four sub-dialogs for framing, byte sequences,
 * sync bytes and number format. TComDlg::Execute fills the widgets and its own copies of the texts
 * and the format from a TComDlgModel, and the sub-dialogs edit those copies. Only TComDlg::accept
 * writes them back, so cancelling the main dialog also drops what a sub-dialog confirmed. The
 * three byte-list dialogs share a base that lays out help, fields, preview and buttons and runs
 * them; each supplies its own UpdatePreview. The format dialog works on a copy of its model and
 * redraws its widgets from it after each change.
 */
#include "hardware/framework/forms/ComDlg.h"

#include "core/PropertyDlg.h"
#include "core/ui/WindowSupport.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "hardware/framework/ByteList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QString text(const char* name)
{
    return ComDlgText::Get(name);
}

QPlainTextEdit* memo(QWidget* parent, const char* name, bool framed)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    // A text to read: Tab passes it by (a click still selects in it).
    m->setFocusPolicy(Qt::ClickFocus);
    // Once a click has put the focus here, Tab still leaves the memo.
    m->setTabChangesFocus(true);
    if (!framed) {
        m->setFrameShape(QFrame::NoFrame);
        QPalette p = m->palette();
        // An unframed memo takes the window's colour as its background, so it reads like a label.
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        m->setPalette(p);
    }
    return m;
}

// A preview memo: one line of hexadecimal bytes in a fixed-pitch font.
QPlainTextEdit* previewMemo(QWidget* parent)
{
    QPlainTextEdit* m = memo(parent, "PreviewMemo", true);
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for three text lines plus 10 pixels: a font height of 15 gives 55.
    m->setFixedHeight(m->fontMetrics().height() * 3 + 10);
    return m;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* byteListEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(TComDlgModel::kMaxFieldLength);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const char* textName)
{
    auto* b = new QPushButton(text(textName), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from the default button.
    b->setAutoDefault(false);
    return b;
}

// "&Abbrechen" and "&OK" at the right of a row, OK the default button.
QHBoxLayout* okCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel)
{
    cancel = button(&dialog, "CancelBtn", "Cancel");
    ok = button(&dialog, "OKBtn", "OK");
    ok->setDefault(true);
    cancel->setMinimumWidth(75);
    ok->setMinimumWidth(75);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Made without a parent; the addLayout call of the dialog that gets the row takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    return row;
}

// Two codes mean success: QDialog::accept ends with Accepted, while TComDlg::accept ends with
// mrOk. Every other result, such as that of a closed window, becomes mrCancel.
int modalResult(int result)
{
    return result == QDialog::Accepted || result == mrOk ? mrOk : mrCancel;
}

// The sequence table's editor: the preview follows the text being typed.
class SequenceDelegate final : public QStyledItemDelegate {
public:
    // The dialog is the parent and so deletes the delegate; setItemDelegate does not take
    // ownership.
    explicit SequenceDelegate(TByte_Dlg& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The cell's own text changes only when the editor commits, so the preview has to listen
        // to the editor itself. textEdited reports the user's typing, not texts set by the
        // program.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            QObject::connect(line, &QLineEdit::textEdited, &m_dialog,
                             [this](const QString& t) { m_dialog.UpdatePreview(t); });
        return editor;
    }

private:
    TByte_Dlg& m_dialog;
};

} // namespace

// ---------------------------------------------------------------- byte-list dialogs

TByteListDlg::TByteListDlg(QWidget* parent, const char* objectName, const char* caption, const char* help,
                           const char* previewLabel)
    : QDialog(parent, kDialogFlags)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(text(caption));
    HelpMemo = memo(this, "HelpMemo", true);
    HelpMemo->setPlainText(text(help));
    PreviewLabel = label(this, "PreviewLabel");
    PreviewLabel->setText(text(previewLabel));
    PreviewMemo = previewMemo(this);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(HelpMemo, 1);
    m_layout->addWidget(PreviewLabel);
    m_layout->addWidget(PreviewMemo);
    // The buttons have to exist before a derived constructor adds fields, because takeKeys puts
    // them behind each field in the tab order.
    m_layout->addLayout(okCancelRow(*this, OKBtn, CancelBtn));
}

// labelName serves both as the label's object name and as the key of its text. The label and its
// edit go in at m_fieldRow, which moves on with each insert, so fields appear in the order of the
// calls.
QLineEdit* TByteListDlg::addField(QLabel*& fieldLabel, const char* labelName, const char* editName)
{
    fieldLabel = label(this, labelName);
    fieldLabel->setText(text(labelName));
    QLineEdit* edit = byteListEdit(this, editName);
    fieldLabel->setBuddy(edit);
    m_layout->insertWidget(m_fieldRow++, fieldLabel);
    m_layout->insertWidget(m_fieldRow++, edit);
    // textChanged also fires when Execute fills the edit, not just while the user types.
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    takeKeys(edit);
    return edit;
}

void TByteListDlg::addField(QWidget* field)
{
    // The spare height goes to the added field instead of the help text.
    m_layout->setStretchFactor(HelpMemo, 0);
    m_layout->insertWidget(m_fieldRow++, field, 1);
    takeKeys(field);
}

void TByteListDlg::takeKeys(QWidget* field)
{
    // Tab goes through the fields in their order, then to the buttons.
    setTabOrder(field, CancelBtn);
    // Repeated for each field, this pushes the buttons to the end. After the prefix field the
    // order is Prefix, Cancel, OK; the suffix field, created later, starts behind OK, and the two
    // calls turn that into Prefix, Suffix, Cancel, OK.
    setTabOrder(CancelBtn, OKBtn);
    if (!m_firstField)
        m_firstField = field;
}

int TByteListDlg::run()
{
    // Needed although the fields report changes: setting a text equal to the one already there,
    // such as an empty one, emits no signal.
    UpdatePreview();
    // The keys start in the first field, whatever had them last time.
    if (m_firstField)
        m_firstField->setFocus(Qt::ActiveWindowFocusReason);
    return modalResult(exec());
}

// ---------------------------------------------------------------- framing

TFrame_Dlg::TFrame_Dlg(QWidget* parent)
    : TByteListDlg(parent, "Frame_Dlg", "FrameCaption", "FrameHelp", "FramePreviewLabel")
{
    PrefixEdit = addField(PrefixLabel, "PrefixLabel", "PrefixEdit");
    SuffixEdit = addField(SuffixLabel, "SuffixLabel", "SuffixEdit");
    resize(400, 380);
}

int TFrame_Dlg::Execute(QString& prefix, QString& suffix)
{
    PrefixEdit->setText(prefix);
    SuffixEdit->setText(suffix);
    const int result = run();
    // The caller's strings are touched on OK alone; after a cancel they still hold what was passed
    // in.
    if (result == mrOk) {
        prefix = PrefixEdit->text();
        suffix = SuffixEdit->text();
    }
    return result;
}

void TFrame_Dlg::UpdatePreview()
{
    PreviewMemo->setPlainText(FramePreview(PrefixEdit->text(), SuffixEdit->text()));
}

// ---------------------------------------------------------------- byte sequences

TByte_Dlg::TByte_Dlg(QWidget* parent)
    : TByteListDlg(parent, "Byte_Dlg", "SequencesCaption", "SequencesHelp", "SequencesPreviewLabel")
{
    // A fixed height of about eight lines leaves the rest of the window to the table.
    HelpMemo->setFixedHeight(HelpMemo->fontMetrics().height() * 8 + 12);
    Grid = new QTableWidget(TComDlgModel::kSequenceCount, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 4);
    Grid->setColumnWidth(0, 50);
    Grid->setColumnWidth(1, 222);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger opens the editor, so a single click or a move to a cell is enough to start
    // typing.
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Grid->setItemDelegate(new SequenceDelegate(*this));
    // Row 0 and column 0 are fixed: coloured as buttons, never edited.
    const QBrush fixed = palette().brush(QPalette::Button);
    for (int r = 0; r < TComDlgModel::kSequenceCount; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? ComDlgText::SequenceRowLabel(r) : QString());
            if (r == 0 || c == 0) {
                // Setting only the enabled flag takes away the selectable and editable ones.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed);
            }
            Grid->setItem(r, c, item);
        }
    // Both columns (50 + 222 = 272 pixels) plus frame, scroll bar and 4 spare pixels, so that the
    // table need not scroll sideways.
    Grid->setMinimumWidth(50 + 222 + Grid->frameWidth() * 2 + Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    addField(Grid);
    resize(400, 560);

    // Connected after the cells are filled, since UpdatePreview reads the item of the current row.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { UpdatePreview(); });
    connect(Grid, &QTableWidget::itemChanged, this, [this] { UpdatePreview(); });
}

int TByte_Dlg::Execute(QStringList& sequences)
{
    // value(r) gives an empty string past the end, so a short list fills the remaining rows with
    // blanks.
    for (int r = 0; r < TComDlgModel::kSequenceCount; ++r)
        Grid->item(r, 1)->setText(sequences.value(r));
    // Starts at the first editable cell; row 0 holds the headings.
    Grid->setCurrentCell(1, 1);
    const int result = run();
    if (result == mrOk) {
        // The list is rebuilt with one entry per table row, row 0 included, so an entry's index
        // stays equal to its row on the next call.
        sequences.clear();
        for (int r = 0; r < TComDlgModel::kSequenceCount; ++r)
            sequences << Grid->item(r, 1)->text();
    }
    return result;
}

void TByte_Dlg::UpdatePreview()
{
    const int row = Grid->currentRow();
    // The current row is -1 while no cell is chosen and 0 on the headings; both give an empty
    // preview. The column does not matter: the row's label previews the same sequence.
    UpdatePreview(row >= 1 ? Grid->item(row, 1)->text() : QString());
}

// Called directly by the cell editor with text that is not yet in the table. The parameter hides
// the file's text() helper inside this method.
void TByte_Dlg::UpdatePreview(const QString& text)
{
    PreviewMemo->setPlainText(ByteListPreview(text));
}

// ---------------------------------------------------------------- sync bytes

TSync_Dlg::TSync_Dlg(QWidget* parent)
    : TByteListDlg(parent, "Sync_Dlg", "SyncCaption", "SyncHelp", "SyncPreviewLabel")
{
    SyncEdit = addField(SyncLabel, "SyncLabel", "SyncEdit");
    resize(400, 340);
}

int TSync_Dlg::Execute(QString& sync)
{
    SyncEdit->setText(sync);
    const int result = run();
    // As in the other sub-dialogs, the caller's text changes on OK alone.
    if (result == mrOk)
        sync = SyncEdit->text();
    return result;
}

void TSync_Dlg::UpdatePreview()
{
    PreviewMemo->setPlainText(ByteListPreview(SyncEdit->text()));
}

// ---------------------------------------------------------------- number format

TFormat_Dlg::TFormat_Dlg(QWidget* parent) : QDialog(parent, kDialogFlags)
{
    setObjectName(QStringLiteral("Format_Dlg"));
    setWindowTitle(text("FormatCaption"));

    FormatGroup = new QGroupBox(text("FormatGroup"), this);
    FormatGroup->setObjectName(QStringLiteral("FormatGroup"));
    // The start value is set before the signals are connected further down, so it does not reach
    // the model as a user's change.
    auto spin = [this](const char* name, int low, int high, int value) {
        auto* s = new QSpinBox(FormatGroup);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    // The name is both the object name and the key of the button's text.
    auto radio = [this](const char* name) {
        auto* r = new QRadioButton(text(name), FormatGroup);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    FixedRadio = radio("FixedRadio");
    DigitsLabel = label(FormatGroup, "DigitsLabel");
    DigitsLabel->setText(text("DigitsLabel"));
    DigitsSpin = spin("DigitsSpin", 1, 12, 4);
    DecimalsLabel = label(FormatGroup, "DecimalsLabel");
    DecimalsLabel->setText(text("DecimalsLabel"));
    DecimalsSpin = spin("DecimalsSpin", 0, 12, 2);
    SuppressZerosBox = new QCheckBox(text("SuppressZerosBox"), FormatGroup);
    SuppressZerosBox->setObjectName(QStringLiteral("SuppressZerosBox"));
    FloatRadio = radio("FloatRadio");
    FloatLabel = label(FormatGroup, "FloatLabel");
    FloatLabel->setText(text("FloatLabel"));
    SignificantLabel = label(FormatGroup, "SignificantLabel");
    SignificantLabel->setText(text("SignificantLabel"));
    SignificantSpin = spin("SignificantSpin", 2, 12, 4);
    ExponentialRadio = radio("ExponentialRadio");
    auto* radios = new QButtonGroup(this);
    radios->addButton(FixedRadio);
    radios->addButton(FloatRadio);
    radios->addButton(ExponentialRadio);

    auto* grid = new QGridLayout(FormatGroup);
    grid->addWidget(FixedRadio, 0, 0);
    grid->addWidget(DigitsLabel, 0, 1, Qt::AlignRight);
    grid->addWidget(DigitsSpin, 0, 2);
    grid->addWidget(DecimalsLabel, 0, 3, Qt::AlignRight);
    grid->addWidget(DecimalsSpin, 0, 4);
    auto* suppressRow = new QHBoxLayout;
    suppressRow->addSpacing(20);
    suppressRow->addWidget(SuppressZerosBox, 1);
    grid->addLayout(suppressRow, 1, 0, 1, 5);
    auto* floatRow = new QHBoxLayout;
    floatRow->addWidget(FloatRadio);
    floatRow->addWidget(FloatLabel);
    floatRow->addStretch(1);
    grid->addLayout(floatRow, 2, 0);
    grid->addWidget(SignificantLabel, 2, 3, Qt::AlignRight);
    grid->addWidget(SignificantSpin, 2, 4);
    grid->addWidget(ExponentialRadio, 3, 0, 1, 5);
    grid->setColumnStretch(1, 1);

    RangeGroup = new QGroupBox(text("RangeGroup"), this);
    RangeGroup->setObjectName(QStringLiteral("RangeGroup"));
    FromLabel = label(RangeGroup, "FromLabel");
    ToLabel = label(RangeGroup, "ToLabel");
    auto* range = new QVBoxLayout(RangeGroup);
    range->addWidget(FromLabel);
    range->addWidget(ToLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FormatGroup);
    layout->addWidget(RangeGroup);
    layout->addStretch(1);
    layout->addLayout(okCancelRow(*this, OKBtn, CancelBtn));

    auto choose = [this](QRadioButton* r, TNumberFormatModel::Kind kind) {
        // toggled fires for the button that goes off as well as for the one that goes on; only the
        // latter names the new kind. Signals caused by refresh itself are dropped through
        // m_filling.
        connect(r, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on && !m_filling) {
                m_format.Choose(kind);
                refresh();
            }
        });
    };
    choose(FixedRadio, TNumberFormatModel::Fixed);
    choose(FloatRadio, TNumberFormatModel::Float);
    choose(ExponentialRadio, TNumberFormatModel::Exponential);
    connect(SuppressZerosBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_format.SetSuppressZeros(on);
            refresh();
        }
    });
    // A pointer to member tells each spin box which field of the model it writes, so one lambda
    // serves all three.
    auto number = [this](QSpinBox* s, int TNumberFormatModel::*field) {
        connect(s, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (!m_filling) {
                m_format.*field = v;
                refresh();
            }
        });
    };
    number(DigitsSpin, &TNumberFormatModel::Digits);
    number(DecimalsSpin, &TNumberFormatModel::Decimals);
    number(SignificantSpin, &TNumberFormatModel::SignificantDigits);
}

int TFormat_Dlg::Execute(TNumberFormatModel& format)
{
    // Edits go to this copy, and the caller's format is replaced on OK only.
    m_format = format;
    // The spins keep their ranges; a value outside shows at the nearest end.
    m_format.Digits = qBound(1, m_format.Digits, 12);
    m_format.Decimals = qBound(0, m_format.Decimals, 12);
    m_format.SignificantDigits = qBound(2, m_format.SignificantDigits, 12);
    m_format.Shown();
    refresh();
    const int result = modalResult(exec());
    if (result == mrOk)
        format = m_format;
    return result;
}

void TFormat_Dlg::refresh()
{
    // Setting the widgets below emits the signals that a user's change would. Without this flag
    // the handlers would write half-updated values into the model and call refresh again from
    // inside itself.
    m_filling = true;
    const TNumberFormatModel::Kind chosen = m_format.Chosen();
    const bool none = chosen == TNumberFormatModel::None;
    for (QRadioButton* r : {FixedRadio, FloatRadio, ExponentialRadio})
        r->setAutoExclusive(!none);
    FixedRadio->setChecked(chosen == TNumberFormatModel::Fixed);
    FloatRadio->setChecked(chosen == TNumberFormatModel::Float);
    ExponentialRadio->setChecked(chosen == TNumberFormatModel::Exponential);
    for (QRadioButton* r : {FixedRadio, FloatRadio, ExponentialRadio})
        r->setAutoExclusive(true);
    SuppressZerosBox->setChecked(m_format.SuppressZeros());
    DigitsSpin->setValue(m_format.Digits);
    DecimalsSpin->setValue(m_format.Decimals);
    SignificantSpin->setValue(m_format.SignificantDigits);
    // The list type is spelled out because the elements are pointers to different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{SuppressZerosBox, DigitsSpin, DecimalsSpin})
        w->setEnabled(m_format.FixedFieldsEnabled());
    SignificantSpin->setEnabled(m_format.SignificantEnabled());
    // The range texts are read last, from the model and not the widgets, so they match the format
    // just shown.
    FromLabel->setText(m_format.FromText());
    ToLabel->setText(m_format.ToText());
    m_filling = false;
}

// ---------------------------------------------------------------- the form

TComDlg::TComDlg(QWidget* parent) : QDialog(parent, kDialogFlags)
{
    // Builds the widgets once with no model attached; Execute fills them and decides which of them
    // the mode shows.
    setObjectName(QStringLiteral("ComDlg"));
    InstallContextHelp(*this, [] { return TComDlgModel::kHelpContext; });

    m_left = new QWidget(this);
    m_left->setObjectName(QStringLiteral("FormPart"));
    // The form part keeps a fixed place and size at the left; folding changes only the window's
    // width and the pin editor beside it.
    m_left->setGeometry(0, 0, kPinEditLeft, TComDlgModel::ShownHeight(kPinEditLeft));

    PortGroup = new QGroupBox(text("PortGroup"), m_left);
    PortGroup->setObjectName(QStringLiteral("PortGroup"));
    PortCombo = new QComboBox(PortGroup);
    PortCombo->setObjectName(QStringLiteral("PortCombo"));
    PortCombo->addItems(ComDlgText::PortItems());
    PortCombo->setCurrentIndex(0);
    auto* portLayout = new QVBoxLayout(PortGroup);
    portLayout->addWidget(PortCombo);
    portLayout->addStretch(1);

    ParamGroup = new QGroupBox(text("ParamGroup"), m_left);
    ParamGroup->setObjectName(QStringLiteral("ParamGroup"));
    auto* params = new QGridLayout(ParamGroup);
    // Places a label at the given column and its list one column further, which is why columns 1
    // and 3 get the stretch. The list's object name comes from the label's: "BaudLabel" gives
    // "BaudCombo".
    auto combo = [this, params](QLabel*& l, QComboBox*& c, const char* name, const QStringList& items, int row,
                                int column) {
        l = label(ParamGroup, name);
        l->setText(text(name));
        c = new QComboBox(ParamGroup);
        c->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("Label"), QStringLiteral("Combo")));
        c->addItems(items);
        l->setBuddy(c);
        params->addWidget(l, row, column);
        params->addWidget(c, row, column + 1);
    };
    combo(BaudLabel, BaudCombo, "BaudLabel", ComDlgText::BaudItems(), 0, 0);
    combo(DataBitsLabel, DataBitsCombo, "DataBitsLabel", ComDlgText::DataBitsItems(), 0, 2);
    combo(ParityLabel, ParityCombo, "ParityLabel", ComDlgText::ParityItems(), 1, 0);
    combo(StopBitsLabel, StopBitsCombo, "StopBitsLabel", ComDlgText::StopBitsItems(), 1, 2);
    params->setColumnStretch(1, 1);
    params->setColumnStretch(3, 1);

    ExplanationMemo = memo(m_left, "ExplanationMemo", false);

    SyncBtn = button(m_left, "SyncBtn", "SyncButton");
    FrameBtn = button(m_left, "FrameBtn", "FrameButton");
    SequencesBtn = button(m_left, "SequencesBtn", "SequencesButton");
    FormatBtn = button(m_left, "FormatBtn", "FormatButton");
    cb_RuntimeEdit = new QCheckBox(text("RuntimeEdit"), m_left);
    cb_RuntimeEdit->setObjectName(QStringLiteral("cb_RuntimeEdit"));
    cb_RuntimeEdit->hide();
    FoldBtn = button(m_left, "FoldBtn", "FoldButton");

    auto* top = new QHBoxLayout;
    // Without the line parameters (mode 5) the port group keeps its width.
    PortGroup->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    top->addWidget(PortGroup);
    top->addWidget(ParamGroup, 1);
    top->addStretch(0);
    auto* subButtons = new QVBoxLayout;
    for (QPushButton* b : {SyncBtn, FrameBtn, SequencesBtn, FormatBtn}) {
        b->setMinimumWidth(240);
        subButtons->addWidget(b, 0, Qt::AlignLeft);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FoldBtn);
    bottom->addStretch(1);
    CancelBtn = button(m_left, "CancelBtn", "Cancel");
    OKBtn = button(m_left, "OKBtn", "OK");
    OKBtn->setDefault(true);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(m_left);
    layout->addLayout(top);
    layout->addWidget(ExplanationMemo, 1);
    layout->addLayout(subButtons);
    layout->addWidget(cb_RuntimeEdit);
    layout->addLayout(bottom);

    // A child of the dialog, not of the form part, because it sits to the right of it; 8 pixels
    // stay free above and below, hence the 16 taken off the height.
    PinEdit1 = new TPinEditView(this);
    PinEdit1->setObjectName(QStringLiteral("PinEdit1"));
    PinEdit1->setGeometry(kPinEditLeft, 8, 210, TComDlgModel::ShownHeight(kPinEditLeft) - 16);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The same button folds and unfolds, going by m_folded.
    connect(FoldBtn, &QPushButton::clicked, this, [this] { SetFolded(!m_folded); });
    // Unfolded, the pin editor is as wide as the names it shows need.
    connect(PinEdit1, &TPinEditView::Refreshed, this, [this] {
        if (!m_folded)
            SetFolded(false);
    });
    // The sub-dialogs work on members of this dialog. Their result can be ignored, since Execute
    // leaves its argument unchanged unless OK was pressed.
    connect(FrameBtn, &QPushButton::clicked, this, [this] {
        TFrame_Dlg dialog(this);
        dialog.Execute(Prefix, Suffix);
    });
    connect(SequencesBtn, &QPushButton::clicked, this, [this] {
        TByte_Dlg dialog(this);
        dialog.Execute(Sequences);
    });
    connect(SyncBtn, &QPushButton::clicked, this, [this] {
        TSync_Dlg dialog(this);
        dialog.Execute(SyncText);
    });
    connect(FormatBtn, &QPushButton::clicked, this, [this] {
        TFormat_Dlg dialog(this);
        dialog.Execute(Format);
    });
    // Comes last because SetFolded resizes and hides the pin editor, which has to exist by then.
    SetFolded(true);
}

int TComDlg::Execute(TComDlgModel& model)
{
    // Borrowed for the time of this call: accept writes through it, and it is cleared after exec.
    m_model = &model;
    setWindowTitle(model.Caption);
    // A stored value that is no item of its list shows no item; unless
    // the user picks one, OK keeps the value.
    const auto show = [](QComboBox* c, int index) {
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    };
    show(PortCombo, model.Com);
    show(BaudCombo, model.BaudIndex);
    show(DataBitsCombo, model.DataBitsIndex);
    show(ParityCombo, model.ParityIndex);
    show(StopBitsCombo, model.StopBitsIndex);

    // The model decides which parts this use of the dialog shows; the hidden ones are filled all
    // the same, so accept writes their values back unchanged.
    const TComDlgParts parts = model.Parts();
    ExplanationMemo->setPlainText(ComDlgText::Explanation(model.Mode));
    ExplanationMemo->setVisible(parts.Explanation);
    SequencesBtn->setVisible(parts.Sequences);
    FormatBtn->setVisible(parts.Format);
    SyncBtn->setVisible(parts.Sync);
    FrameBtn->setVisible(parts.Framing);
    ParamGroup->setVisible(parts.Parameters);
    cb_RuntimeEdit->setVisible(model.RuntimeEditVisible);
    cb_RuntimeEdit->setChecked(model.RuntimeEditChecked);

    // Working copies for the sub-dialogs; the model keeps its own values until accept.
    Prefix = model.Prefix;
    Suffix = model.Suffix;
    SyncText = model.SyncText;
    Sequences = model.Sequences;
    Format = model.Format;

    PinEdit1->SetEditor(&model.PinEdit());
    const int result = modalResult(ExecOverActiveWindow(*this, [this] { return exec(); }));
    // The view must not go on pointing at the editor of a model that may be gone after this call.
    PinEdit1->SetEditor(nullptr);
    m_model = nullptr;
    return result;
}

void TComDlg::SetFolded(bool folded)
{
    m_folded = folded;
    // The unfolded width with a pin editor 0 pixels wide, that is, the space everything else
    // needs. FittingWidth takes it into account, and the width it returns then enters the unfolded
    // total below.
    const int others = TComDlgModel::UnfoldedWidth(kPinEditLeft, 0);
    PinEdit1->resize(PinEdit1->FittingWidth(*this, others), PinEdit1->height());
    const int width = folded ? TComDlgModel::FoldedWidth(kPinEditLeft)
                             : TComDlgModel::UnfoldedWidth(kPinEditLeft, PinEdit1->width());
    PinEdit1->setVisible(!folded);
    // A fixed size keeps the user from resizing the window, so folding is the way its width
    // changes.
    setFixedSize(width, TComDlgModel::ShownHeight(kPinEditLeft));
    // Follows the resize, because a window that just grew may reach past the screen's edge.
    KeepOnScreen(*this);
}

void TComDlg::showEvent(QShowEvent* event)
{
    // There is no editor when the dialog is shown outside Execute.
    if (TPinEdit* editor = PinEdit1->Editor())
        editor->DialogShown();
    // Each showing starts folded, whatever state the last one ended in.
    SetFolded(true);
    QDialog::showEvent(event);
}

void TComDlg::accept()
{
    // Without a model there is nothing to write, and the dialog just closes.
    if (m_model) {
        TComDlgModel& m = *m_model;
        // A list without a selection leaves the index alone: a stored 99 that was shown as no item
        // is still 99 after OK.
        auto take = [](QComboBox* c, int& index) {
            if (c->currentIndex() >= 0)
                index = c->currentIndex();
        };
        take(PortCombo, m.Com);
        take(BaudCombo, m.BaudIndex);
        take(DataBitsCombo, m.DataBitsIndex);
        take(ParityCombo, m.ParityIndex);
        take(StopBitsCombo, m.StopBitsIndex);
        m.Prefix = Prefix;
        m.Suffix = Suffix;
        m.SyncText = SyncText;
        m.Sequences = Sequences;
        m.Format = Format;
        m.RuntimeEditChecked = cb_RuntimeEdit->isChecked();
        // Called once all the fields above are in the model, so that it works on the new values.
        m.Accept();
    }
    // Ends exec with mrOk instead of QDialog's own code; modalResult takes either.
    done(mrOk);
}

// Escape and the window's close button end here too. Nothing is written to the model, so the edits
// kept in this dialog are dropped.
void TComDlg::reject()
{
    done(mrCancel);
}
