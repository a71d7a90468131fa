/*
 * Lets the user edit a table of input and output pairs in a modal dialog. The presenter loads the
 * caller's data, runs the dialog and stores the result on OK; a cancelled dialog leaves that data
 * untouched. The button handlers change m_points first and then call refreshGrid, which rebuilds
 * the rows, looks one up by the text in E_Edit and updates the buttons. The selected row and
 * m_editedRow are separate states: typing moves the first, copying a row sets the second, and
 * m_copyOnSelect decides whether a selection change copies.
 */
#include "components/analog/forms/KorrekturtabelleDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QWhatsThis>

namespace {

// The value is narrowed to double and rounded to 15 significant digits: a third is shown as
// 0.333333333333333, so the text read back need not equal the stored number.
QString numberText(Extended value)
{
    return QString::number(double(value), 'g', 15);
}

QToolButton* speedButton(QWidget* parent, int x, int y)
{
    auto* b = new QToolButton(parent);
    b->setGeometry(x, y, 106, 22);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TKorrekturtabelleDlg::TKorrekturtabelleDlg(QWidget* parent) : QDialog(parent)
{
    setFixedSize(376, 299);
    Qt::WindowFlags flags = windowFlags() | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowContextHelpButtonHint, !RunTimeMode);
    setWindowFlags(flags);

    Grid = new QTableWidget(this);
    Grid->setGeometry(15, 12, 193, 203);
    Grid->setColumnCount(2);
    Grid->setColumnWidth(0, 79);
    Grid->setColumnWidth(1, 83);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->horizontalHeader()->setFixedHeight(18);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(224, 7, 137, 210);
    Label1 = new QLabel(GroupBox1);
    Label1->move(16, 18);
    E_Edit = new QLineEdit(QStringLiteral("0"), GroupBox1);
    E_Edit->setGeometry(16, 34, 105, 21);
    Label2 = new QLabel(GroupBox1);
    Label2->move(16, 59);
    A_Edit = new QLineEdit(QStringLiteral("0"), GroupBox1);
    A_Edit->setGeometry(16, 74, 105, 21);
    ChangeBtn = speedButton(GroupBox1, 15, 104);
    AddBtn = speedButton(GroupBox1, 15, 128);
    DeleteBtn = speedButton(GroupBox1, 15, 152);
    DeleteAllBtn = speedButton(GroupBox1, 15, 176);

    Label3 = new QLabel(this);
    // Room for three lines of the desktop's font above the buttons.
    Label3->setGeometry(16, 219, 345, 43);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = Label3->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    Label3->setFont(small);
    Label3->setStyleSheet(QStringLiteral("color: gray"));
    cb_RuntimeEdit = new QCheckBox(this);
    cb_RuntimeEdit->setGeometry(16, 272, 177, 17);
    OKBtn = new QPushButton(this);
    OKBtn->setGeometry(202, 264, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setGeometry(286, 264, 75, 25);

    applyLanguage();
    // The size follows the text, so the labels can be fitted only once applyLanguage has filled
    // them.
    for (QLabel* l : {Label1, Label2})
        l->adjustSize();

    connect(Grid, &QTableWidget::itemSelectionChanged, this, [this] { gridClick(); });
    // A click on the row already selected sends no itemSelectionChanged, so the click itself turns
    // copying back on and copies.
    connect(Grid, &QTableWidget::cellClicked, this, [this] {
        m_copyOnSelect = true;
        gridClick();
    });
    connect(E_Edit, &QLineEdit::textChanged, this, [this] { eEditChange(); });
    connect(A_Edit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(ChangeBtn, &QToolButton::clicked, this, [this] { changeClick(); });
    connect(AddBtn, &QToolButton::clicked, this, [this] { addClick(); });
    connect(DeleteBtn, &QToolButton::clicked, this, [this] { deleteClick(); });
    connect(DeleteAllBtn, &QToolButton::clicked, this, [this] { deleteAllClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TKorrekturtabelleDlg::applyLanguage()
{
    setWindowTitle(Lang3("Korrekturtabelle", "Table of correction", "Table de correction"));
    const QString input = Lang3("Eingang", "Input", "Entrée");
    const QString output = Lang3("Ausgang", "Output", "Sortie");
    Grid->setHorizontalHeaderLabels({input, output});
    GroupBox1->setTitle(Lang3("Korrekturwert", "Correction value", "Valeur de correction"));
    Label1->setText(input);
    Label2->setText(output);
    ChangeBtn->setText(Lang3("<<< Ä&ndern", "<<< Cha&nge", "<<< Cha&nger"));
    AddBtn->setText(Lang3("<<< &Hinzufügen", "<<< &Add", "<<< &Ajouter"));
    DeleteBtn->setText(Lang3("&Löschen", "&Delete", "&Effacer"));
    DeleteAllBtn->setText(Lang3("All&es löschen", "C&lear", "En&lever"));
    Label3->setText(Lang3("Ausgangswerte zwischen, unter und über den Eingangswerte werden linear interpoliert. "
                          "Dazu sind mindestens zwei Wertepaare erforderlich.",
                          "Output values between, below and above the input values are linear interpolated. "
                          "Therefore at least two points are required.",
                          "Les valeurs de sortie en dessous et au dessus des valeurs saisies seront linéairement "
                          "interpolées. Aussi deux points sont au minimum requis."));
    cb_RuntimeEdit->setText(Translate(QStringLiteral("Zur Laufzeit einstellbar")));
    OKBtn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
}

// The points must be in place before refreshGrid reads them. In a new dialog E_Edit holds "0", so
// the first fill looks for input 0. A hidden check box still holds the flag, so Store returns it
// unchanged.
void TKorrekturtabelleDlg::Load(const CorrectionTableEdit& edit)
{
    setWindowTitle(TextOnOneLine(edit.Caption));
    m_helpContext = edit.HelpContext;
    m_points = edit.Points;
    cb_RuntimeEdit->setChecked(edit.RunTimeAdjustable);
    cb_RuntimeEdit->setVisible(edit.ShowRunTimeAdjustable);
    refreshGrid();
}

void TKorrekturtabelleDlg::Store(CorrectionTableEdit& edit) const
{
    edit.Points = m_points;
    edit.RunTimeAdjustable = cb_RuntimeEdit->isChecked();
}

int TKorrekturtabelleDlg::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void TKorrekturtabelleDlg::SelectRow(int row)
{
    Grid->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TKorrekturtabelleDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refreshGrid();
}

bool TKorrekturtabelleDlg::event(QEvent* event)
{
    // The title bar's help button opens the help page instead of the
    // what's-this mode.
    if (event->type() == QEvent::EnterWhatsThisMode) {
        // The mode is ended even when the help context is 0 and no page opens.
        QWhatsThis::leaveWhatsThisMode();
        if (m_helpContext != 0)
            ShowHelpContext(m_helpContext);
        return true;
    }
    return QDialog::event(event);
}

// Expects E_Edit to hold the input to look for. Signals stay blocked while the rows are replaced,
// because a selection change in mid-fill could run gridClick on cells that do not exist yet.
// setItem hands each new item to the grid, which deletes the one it replaces.
void TKorrekturtabelleDlg::refreshGrid()
{
    {
        const QSignalBlocker blocker(Grid);
        Grid->clearSelection();
        Grid->setRowCount(m_points.Count());
        for (int i = 0; i < m_points.Count(); ++i) {
            const TKorrekturwert& p = m_points.Point(i);
            Grid->setItem(i, 0, new QTableWidgetItem(numberText(p.Input)));
            Grid->setItem(i, 1, new QTableWidgetItem(numberText(p.Output)));
        }
        SelectRow(m_points.IndexOf(DialogNumber(E_Edit->text())));
    }
    // Selected by the program: the row is copied.
    copySelectedRow();
    m_copyOnSelect = true;
    E_Edit->selectAll();
    updateButtons();
}

void TKorrekturtabelleDlg::gridClick()
{
    if (m_copyOnSelect)
        copySelectedRow();
    // The flag holds back one copy at most: the next selection change copies again.
    m_copyOnSelect = true;
    updateButtons();
}

// With no row selected the edits and m_editedRow keep their values. Blocking A_Edit also drops its
// call to updateButtons, so the callers make that call afterwards.
void TKorrekturtabelleDlg::copySelectedRow()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The copy is no typing: it must not move the selection.
    const QSignalBlocker blockE(E_Edit);
    const QSignalBlocker blockA(A_Edit);
    E_Edit->setText(Grid->item(row, 0)->text());
    A_Edit->setText(Grid->item(row, 1)->text());
    // Kept apart from the selection, so later typing can move the selected row without changing
    // which point ChangeBtn alters.
    m_editedRow = row;
}

void TKorrekturtabelleDlg::eEditChange()
{
    // Cleared before SelectRow, whose signal would otherwise copy the found row over the text
    // being typed. With points (0, 0) and (1, 1) and row 0 copied last, typing 0.5 selects row 1
    // while m_editedRow stays 0, so ChangeBtn would move the first point.
    m_copyOnSelect = false;
    SelectRow(m_points.IndexOf(DialogNumber(E_Edit->text())));
    updateButtons();
}

void TKorrekturtabelleDlg::updateButtons()
{
    const bool spare = m_points.Count() > TKorrekturwerte::kMinPoints;
    DeleteBtn->setEnabled(spare);
    DeleteAllBtn->setEnabled(spare);
    const Extended input = DialogNumber(E_Edit->text());
    const Extended output = DialogNumber(A_Edit->text());
    // Guards against both the -1 of no row and an index left over from a longer list.
    const auto valid = [this](int row) { return row >= 0 && row < m_points.Count(); };
    const int row = SelectedRow();
    // Typing selects the first point at or above the typed input, so an equal input shows up in
    // the selected row. With (0, 0) and (1, 1), row 0 copied and the edits at 0 and 5, AddBtn is
    // off because input 0 exists, and ChangeBtn is on because the output differs.
    AddBtn->setEnabled(!(valid(row) && m_points.Point(row).Input == input));
    const bool unchanged = valid(m_editedRow) && m_points.Point(m_editedRow).Input == input &&
                           m_points.Point(m_editedRow).Output == output;
    ChangeBtn->setEnabled(valid(m_editedRow) && !unchanged);
}

// DialogNumber reads text that is no number as 0, so without this check a typing slip would enter
// the table as 0. The first refusal ends the loop, so one message appears at a time.
bool TKorrekturtabelleDlg::editsHoldNumbers()
{
    for (QLineEdit* edit : {E_Edit, A_Edit})
        if (!FollowsRule(TextRule::Number, edit->text())) {
            showMessage(RefusalMessage(TextRule::Number, edit->text()), Msg::Icon::Warning, Msg::OkOnly,
                        windowTitle());
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
    return true;
}

void TKorrekturtabelleDlg::addClick()
{
    if (!editsHoldNumbers())
        return;
    m_points.Add(DialogNumber(E_Edit->text()), DialogNumber(A_Edit->text()));
    refreshGrid();
}

void TKorrekturtabelleDlg::changeClick()
{
    if (!editsHoldNumbers())
        return;
    // The enabled state of ChangeBtn keeps m_editedRow within the list. The change may reorder the
    // points, so the old index is stale until refreshGrid copies the row it finds.
    m_points.Change(m_editedRow, DialogNumber(E_Edit->text()), DialogNumber(A_Edit->text()));
    refreshGrid();
}

// Removes the selected row, which after typing may differ from m_editedRow: with inputs 0, 1 and
// 2, row 0 copied and 0.5 typed, row 1 goes. E_Edit keeps its text, so refreshGrid looks up the
// same input among the remaining points.
void TKorrekturtabelleDlg::deleteClick()
{
    if (m_points.Count() <= TKorrekturwerte::kMinPoints)
        return;
    m_points.Delete(SelectedRow());
    refreshGrid();
}

void TKorrekturtabelleDlg::deleteAllClick()
{
    const int answer = showMessage(Lang3("Liste mit Korrekturwerten komplett löschen?",
                                         "Clear list of correction values?",
                                         "Effacer la liste des valeurs de correction ?"),
                                   Msg::Icon::Question, Msg::YesNo);
    if (answer != Msg::Yes)
        return;
    m_points.Reset();
    refreshGrid();
}

TKorrekturtabellePresenter::TKorrekturtabellePresenter(QWidget* parent) : m_parent(parent)
{
    Install(this);
}

TKorrekturtabellePresenter::~TKorrekturtabellePresenter()
{
    // Cleared only while this one is still installed, so destroying an older presenter does not
    // remove a newer one.
    if (Installed() == this)
        Install(nullptr);
}

int TKorrekturtabellePresenter::Present(CorrectionTableEdit& edit)
{
    TKorrekturtabelleDlg dialog(m_parent);
    dialog.Load(edit);
    if (dialog.exec() != QDialog::Accepted)
        return mrCancel;
    dialog.Store(edit);
    return mrOk;
}
