/*
 * Lets the user edit an I2C command sequence held as a list of integer codes, shown one line per
 * code. The codes in m_program are the data and the list box only displays them, so each edit
 * changes both at the same row. SetProgram fills the two, the command and edit buttons all end in
 * ButtonClicked, and Program hands back a copy. The selected line steers the edits: commands go in
 * above it, or at the end when nothing is selected.
 */
#include "components/digital/forms/I2CDlg.h"

#include "components/digital/BT_I2C_Master.h"
#include "components/digital/forms/FormHelp.h"
#include "core/Globals.h"
#include "core/Helpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kButtonWidth = 150;
constexpr int kEditGap = 8;  // between the command buttons, the edit buttons and the loop count

} // namespace

// Every row sits in a layout: the group box is as tall as its buttons and
// the loop count need in the font shown, and the dialog as large as its
// contents.
TI2C_Dlg::TI2C_Dlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("I2C MASTER"));
    digitalforms::OfferHelpButton(*this);

    GroupBox1 = new QGroupBox(QStringLiteral("I2C COMMAND SEQUENCE"), this);
    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setMinimumSize(220, 200);
    QFont mono = ListBox1->font();
    mono.setFamily(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    ListBox1->setFont(mono);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    const auto button = [&](const QString& caption, int tag) {
        auto* b = new QPushButton(caption, GroupBox1);
        b->setMinimumWidth(kButtonWidth);
        b->setProperty("tag", tag);
        // The tag is captured by value because the click comes long after this local call has
        // returned.
        connect(b, &QPushButton::clicked, this, [this, tag] { ButtonClicked(tag); });
        buttons->addWidget(b);
        return b;
    };
    // Buttons are created in code order, so the index in CommandButtons equals the command code.
    for (int code = 0; code < TBT_I2C_Master::CommandCount; ++code)
        CommandButtons.push_back(button(TBT_I2C_Master::CommandCaption(code), code));
    buttons->addSpacing(kEditGap);
    DeleteBtn = button(QStringLiteral("DELETE"), TagDelete);
    UpBtn = button(QStringLiteral("UP"), TagUp);
    DownBtn = button(QStringLiteral("DOWN"), TagDown);
    buttons->addSpacing(kEditGap);
    LoopsLabel = new QLabel(QStringLiteral("Loops:"), GroupBox1);
    SE_Loops = new QSpinBox(GroupBox1);
    SE_Loops->setRange(1, TBT_I2C_Master::kMaxLoops);
    LoopsLabel->setBuddy(SE_Loops);
    auto* loops = new QHBoxLayout;
    loops->addWidget(LoopsLabel);
    loops->addWidget(SE_Loops, 1);
    buttons->addLayout(loops);
    buttons->addStretch(1);

    auto* group = new QHBoxLayout(GroupBox1);
    group->addWidget(ListBox1, 1);
    group->addLayout(buttons);

    CB_InternalClk = new QCheckBox(QStringLiteral("Internal CLK"), this);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), this);
    // Both buttons only close the dialog with a result code; edits stay in m_program either way,
    // so that code alone tells whether they were accepted.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CB_InternalClk);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TI2C_Dlg::SetProgram(const std::vector<int>& program)
{
    m_program = program;
    ListBox1->clear();
    for (const int code : m_program)
        ListBox1->addItem(TBT_I2C_Master::ProgramLine(code));
    // With no line selected, the next command is appended.
    ListBox1->setCurrentRow(-1);
    // The keys start in the list, which shows them on its first line; an
    // empty list has no line to show them on: then in the loop count.
    if (m_program.empty())
        SE_Loops->setFocus();
    else
        ListBox1->setFocus();
}

std::vector<int> TI2C_Dlg::Program() const
{
    return m_program;
}

// Gives the first row holding the code, or -1 when the program has none.
int TI2C_Dlg::indexOf(int code) const
{
    const auto it = std::find(m_program.begin(), m_program.end(), code);
    return it == m_program.end() ? -1 : int(it - m_program.begin());
}

// Any position outside 0..size means the end, which is how the -1 from chosenRow becomes an
// append.
void TI2C_Dlg::insertLine(int code, int at)
{
    if (at < 0 || at > int(m_program.size()))
        at = int(m_program.size());
    m_program.insert(m_program.begin() + at, code);
    ListBox1->insertItem(at, TBT_I2C_Master::ProgramLine(code));
}

int TI2C_Dlg::chosenRow() const
{
    // The list makes its first line current when it gets the focus, without
    // selecting it: only a selected line is one the user chose.
    const QListWidgetItem* item = ListBox1->currentItem();
    return item && item->isSelected() ? ListBox1->currentRow() : -1;
}

void TI2C_Dlg::ButtonClicked(int tag)
{
    // Read before any edit, since removing or inserting items can shift the list's current row.
    const int s = chosenRow();
    const int count = int(m_program.size());
    const auto select = [this](int row) { ListBox1->setCurrentRow(row); };
    switch (tag) {
    case TBT_I2C_Master::LoopStart:
    case TBT_I2C_Master::LoopEnd: {
        const int held = indexOf(tag);
        if (held < 0) {
            // Through these buttons each loop marker enters the program once; while it is present,
            // a further press moves it to the selected row or, without a selection, does nothing.
            insertLine(tag, s);
        } else if (s >= 0) {
            m_program.erase(m_program.begin() + held);
            // takeItem hands ownership of the item to the caller, so it is deleted here.
            delete ListBox1->takeItem(held);
            // Erasing has shortened the program by one. With 3 lines, the marker in row 0 and row
            // 2 selected, 2 lines remain, so at = min(2, 2) = 2 and the marker lands last.
            const int at = std::min(s, int(m_program.size()));
            insertLine(tag, at);
            select(at);
        }
        break;
    }
    case TagDelete:
        if (s >= 0 && s < count) {
            m_program.erase(m_program.begin() + s);
            delete ListBox1->takeItem(s);
            // Selects the line that moved up, or the new last one: deleting row 2 of 3 gives
            // min(2, 1) = 1. An emptied program gives -1, which is no selection.
            select(std::min(s, int(m_program.size()) - 1));
        }
        break;
    case TagUp:
    case TagDown: {
        const int other = tag == TagUp ? s - 1 : s + 1;
        // The test of s is needed for DOWN: with no selection s is -1 and other would be 0, a row
        // that may exist.
        if (s < 0 || other < 0 || other >= count)
            break;
        std::swap(m_program[std::size_t(s)], m_program[std::size_t(other)]);
        ListBox1->item(s)->setText(TBT_I2C_Master::ProgramLine(m_program[std::size_t(s)]));
        ListBox1->item(other)->setText(TBT_I2C_Master::ProgramLine(m_program[std::size_t(other)]));
        // The selection follows the moved line, so repeated presses carry it further.
        select(other);
        break;
    }
    default:
        if (tag >= 0 && tag < TBT_I2C_Master::CommandCount)
            insertLine(tag, s);
        break;
    }
}

bool TI2C_Dlg::event(QEvent* event)
{
    // When HelpEvent returns true the event ends here and QDialog does not see it.
    return digitalforms::HelpEvent(event, HelpContext) || QDialog::event(event);
}
