/*
 * Lets the user pick a host, a server, an update rate and a list of items, with a TOPCclientEdit
 * holding the state behind the widgets. Load attaches the edit through m_edit, and from then on
 * the signal handlers write user input into it or call its operations. After an operation, refresh
 * rebuilds the server box and both lists from the edit, and refreshButtons asks it which buttons
 * apply. Execute wraps this in a modal run and detaches the edit afterwards, so handlers check
 * m_edit before using it.
 */
#include "hardware/framework/forms/OPCclientDlg.h"

#include "hardware/framework/links/OPCclientEdit.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/ui/WindowSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = TOPCclientEdit::Text;

QString label(T text)
{
    return TOPCclientEdit::Label(text);
}

} // namespace

TOPCclientDlg::TOPCclientDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OPCclientDlg"));
    resize(640, 480);

    HostGroup = new QGroupBox(this);
    HostEdit = new QLineEdit(HostGroup);
    HostEdit->setObjectName(QStringLiteral("HostEdit"));
    BrowseBtn = new QPushButton(HostGroup);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    auto* hostRow = new QHBoxLayout(HostGroup);
    hostRow->addWidget(HostEdit, 1);
    hostRow->addWidget(BrowseBtn);

    ServerGroup = new QGroupBox(this);
    cbServers = new QComboBox(ServerGroup);
    cbServers->setObjectName(QStringLiteral("cbServers"));
    cbServers->setEditable(true);
    // Return in the box must not add the typed name to the list, which refresh fills from the
    // edit's Servers alone.
    cbServers->setInsertPolicy(QComboBox::NoInsert);
    auto* serverRow = new QHBoxLayout(ServerGroup);
    serverRow->addWidget(cbServers);

    RateGroup = new QGroupBox(this);
    seUpdateRate = new QSpinBox(RateGroup);
    seUpdateRate->setObjectName(QStringLiteral("seUpdateRate"));
    seUpdateRate->setRange(TOPCclientEdit::kMinRate, TOPCclientEdit::kMaxRate);
    seUpdateRate->setSingleStep(TOPCclientEdit::kRateStep);
    RateUnit = new QLabel(RateGroup);
    auto* rateRow = new QHBoxLayout(RateGroup);
    rateRow->addWidget(seUpdateRate, 1);
    rateRow->addWidget(RateUnit);

    ItemsGroup = new QGroupBox(this);
    lbItems = new QListWidget(ItemsGroup);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    auto* itemsBox = new QVBoxLayout(ItemsGroup);
    itemsBox->addWidget(lbItems);

    UsedGroup = new QGroupBox(this);
    lbUsedItems = new QListWidget(UsedGroup);
    lbUsedItems->setObjectName(QStringLiteral("lbUsedItems"));
    AddBtn = new QPushButton(UsedGroup);
    DeleteBtn = new QPushButton(UsedGroup);
    ClearBtn = new QPushButton(UsedGroup);
    UpBtn = new QPushButton(UsedGroup);
    DownBtn = new QPushButton(UsedGroup);
    auto* usedButtons = new QVBoxLayout;
    for (QPushButton* b : {AddBtn, DeleteBtn, ClearBtn, UpBtn, DownBtn}) {
        // Without this, a focused list button would take Enter in place of OK, the default button.
        b->setAutoDefault(false);
        usedButtons->addWidget(b);
    }
    usedButtons->addStretch(1);
    auto* usedBox = new QHBoxLayout(UsedGroup);
    usedBox->addWidget(lbUsedItems, 1);
    usedBox->addLayout(usedButtons);

    HelpBtn = new QToolButton(this);
    HelpBtn->setIcon(HelpIcon());
    HelpBtn->setAutoRaise(true);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    BrowseBtn->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(HostGroup, 0, 0, 1, 2);
    top->addWidget(ServerGroup, 1, 0);
    top->addWidget(RateGroup, 1, 1);
    top->addWidget(ItemsGroup, 2, 0);
    top->addWidget(UsedGroup, 2, 1);
    top->setColumnStretch(0, 1);
    top->setColumnStretch(1, 1);
    top->setRowStretch(2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(HelpBtn);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(bottom);

    connect(BrowseBtn, &QPushButton::clicked, this, &TOPCclientDlg::browse);
    // textEdited fires for typing only, so the setText calls in Load and ChooseHost do not come
    // back through here.
    connect(HostEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_edit)
            m_edit->Host = text;
    });
    // activated reports only a choice made by the user, not the index changes refresh makes.
    connect(cbServers, &QComboBox::activated, this, [this](int index) { ChooseServer(cbServers->itemText(index)); });
    // Return takes a typed name that need not be in the list. If it equals the edit's current
    // Server, nothing is called again.
    connect(cbServers->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_edit && cbServers->currentText() != m_edit->Server)
            ChooseServer(cbServers->currentText());
    });
    connect(seUpdateRate, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_edit)
            m_edit->UpdateRate = value;
    });
    // The guard matters because clearing or refilling the list also changes its current row.
    // Without it, the -1 sent by clear would overwrite AvailableIndex before refresh could restore
    // the selection from it.
    connect(lbItems, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_edit && !m_refreshing) {
            m_edit->AvailableIndex = row;
            refreshButtons();
        }
    });
    connect(lbUsedItems, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_edit && !m_refreshing) {
            m_edit->UsedIndex = row;
            refreshButtons();
        }
    });
    // Turns a parameterless method of the edit into a slot that runs it and then redraws
    // everything from the result. With no edit attached the slot does nothing. The slot copies the
    // member pointer, so it stays valid after the constructor returns.
    const auto act = [this](void (TOPCclientEdit::*what)()) {
        return [this, what] {
            if (m_edit) {
                (m_edit->*what)();
                refresh();
            }
        };
    };
    // A double click adds the item clicked.
    connect(lbItems, &QListWidget::itemDoubleClicked, this, [this, add = act(&TOPCclientEdit::Add)](QListWidgetItem* item) {
        // The index is taken from the clicked item itself before add runs, so it does not depend
        // on currentRowChanged having been handled.
        if (m_edit)
            m_edit->AvailableIndex = lbItems->row(item);
        add();
    });
    connect(AddBtn, &QPushButton::clicked, this, act(&TOPCclientEdit::Add));
    connect(DeleteBtn, &QPushButton::clicked, this, act(&TOPCclientEdit::Delete));
    connect(ClearBtn, &QPushButton::clicked, this, act(&TOPCclientEdit::Clear));
    connect(UpBtn, &QPushButton::clicked, this, act(&TOPCclientEdit::Up));
    connect(DownBtn, &QPushButton::clicked, this, act(&TOPCclientEdit::Down));
    connect(HelpBtn, &QToolButton::clicked, this, [this] {
        if (m_edit)
            ShowHelpContext(m_edit->HelpContext);
    });
    // accept ends in the done override, which collects the final field values.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The edit is kept by pointer and must outlive its use here. Captions are fetched on each call
// instead of in the constructor, so they show what Label returns at that time.
void TOPCclientDlg::Load(TOPCclientEdit& edit)
{
    m_edit = &edit;
    setWindowTitle(edit.Caption);
    HostGroup->setTitle(label(T::HostGroup));
    HostEdit->setPlaceholderText(label(T::HostPlaceholder));
    BrowseBtn->setText(label(T::Browse));
    ServerGroup->setTitle(label(T::ServerGroup));
    RateGroup->setTitle(label(T::RateGroup));
    RateUnit->setText(label(T::RateUnit));
    ItemsGroup->setTitle(label(T::AvailableGroup));
    UsedGroup->setTitle(label(T::SelectedGroup));
    AddBtn->setText(label(T::Add));
    DeleteBtn->setText(label(T::Delete));
    ClearBtn->setText(label(T::Clear));
    UpBtn->setText(label(T::Up));
    DownBtn->setText(label(T::Down));
    OKBtn->setText(label(T::Ok));
    CancelBtn->setText(label(T::Cancel));
    // The help button outside run-time mode, for a dialog with a context.
    HelpBtn->setVisible(edit.HelpContext != 0 && !RunTimeMode);

    // Comes before the rate, host and lists are read, so whatever it changes in them is what the
    // dialog displays.
    edit.Shown();
    {
        // valueChanged also fires for setValue, and its handler would write to the edit. With the
        // signal blocked, the write-back below is the one place where the rate is taken over: a
        // value under kMinRate is raised to kMinRate by the spin box and stored that way.
        const QSignalBlocker block(seUpdateRate);
        seUpdateRate->setValue(edit.UpdateRate);
    }
    edit.UpdateRate = seUpdateRate->value();
    HostEdit->setText(edit.Host);
    refresh();
}

int TOPCclientDlg::Execute(TOPCclientEdit& edit)
{
    Load(edit);
    const int result = exec() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    // From here on the handlers find no edit, so a late signal cannot reach an object the caller
    // may have destroyed.
    m_edit = nullptr;
    return result;
}

// On acceptance the fields are read once more, which catches a server name typed without pressing
// Return; it is stored without going through ServerChosen. Rejecting skips this copy but does not
// take back what the handlers have already written to the edit, so the caller has to go by the
// result.
void TOPCclientDlg::done(int result)
{
    if (result == QDialog::Accepted && m_edit) {
        m_edit->Host = HostEdit->text();
        m_edit->Server = cbServers->currentText();
        m_edit->UpdateRate = seUpdateRate->value();
    }
    QDialog::done(result);
}

// A line edit passes Return on to the dialog, which would click the default OK button. In the
// server box Return means choosing the typed server, so the key is swallowed there; elsewhere it
// keeps its usual effect.
void TOPCclientDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && cbServers->lineEdit()->hasFocus()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOPCclientDlg::ChooseServer(const QString& server)
{
    if (!m_edit)
        return;
    // The result is kept until after refresh, so the lists already show the new state while the
    // error message is up.
    const bool reached = m_edit->ServerChosen(server);
    refresh();
    if (!reached)
        showError(m_edit->BrowseError, windowTitle());
}

void TOPCclientDlg::ChooseHost(const QString& computer)
{
    if (!m_edit)
        return;
    m_edit->HostChosen(computer);
    // Does not emit textEdited, so the edit's Host is left to HostChosen until done reads the
    // field.
    HostEdit->setText(computer);
    refresh();
}

void TOPCclientDlg::browse()
{
    bool ok = false;
    // The button's text serves as the title, without the ampersand that marks its shortcut key.
    const QString computer = QInputDialog::getText(this, BrowseBtn->text().remove(QLatin1Char('&')),
                                                   label(T::HostPlaceholder), QLineEdit::Normal,
                                                   HostEdit->text(), &ok);
    // Cancelling changes nothing, whereas confirming a blank input passes on an empty name.
    if (ok)
        ChooseHost(computer.trimmed());
}

// Needs an attached edit, which the callers ensure, as m_edit is used unchecked here and in
// refreshButtons.
void TOPCclientDlg::refresh()
{
    m_refreshing = true;
    {
        const QSignalBlocker block(cbServers);
        cbServers->clear();
        cbServers->addItems(m_edit->Servers);
        cbServers->setCurrentIndex(m_edit->ServerIndex);
        // Set after the index, because choosing an index replaces the text. A server missing from
        // the list, with index -1, thus still shows its name.
        cbServers->setEditText(m_edit->Server);
    }
    lbItems->clear();
    lbItems->addItems(m_edit->AvailableItems);
    lbItems->setCurrentRow(m_edit->AvailableIndex);
    lbUsedItems->clear();
    lbUsedItems->addItems(m_edit->UsedItems);
    lbUsedItems->setCurrentRow(m_edit->UsedIndex);
    m_refreshing = false;
    // The row handlers were held off during the refill, so the buttons have to be updated
    // explicitly.
    refreshButtons();
}

void TOPCclientDlg::refreshButtons()
{
    AddBtn->setEnabled(m_edit->AddEnabled());
    DeleteBtn->setEnabled(m_edit->DeleteEnabled());
    ClearBtn->setEnabled(m_edit->ClearEnabled());
    UpBtn->setEnabled(m_edit->UpEnabled());
    DownBtn->setEnabled(m_edit->DownEnabled());
}
