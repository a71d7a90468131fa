/*
 * Shows the rows of a TDefault_Dlg in a modal window and reports OK or Cancel. Present calls
 * Prepare, which builds one panel per row; showEvent then loads the values, fits the window and
 * starts watching the controls. While the window is open, edits go into the rows' Pending values,
 * and changes of a row's state come back to its panel through OnStateChanged. Every close runs
 * through done, which stores and checks the values on OK and then drops the panels. m_dialog is
 * set from Prepare until that close and tells whether the window is in use.
 */
#include "core/ui/DefaultDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Translation.h"
#include "core/ui/PropEditors.h"
#include "core/ui/WindowSupport.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pins button's picture: a chip with three pins on each side.
QIcon pinsIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(64, 64, 64));
    // The pins come first; the body drawn over them covers their inner ends.
    for (int y : {4, 8, 12}) {
        p.drawLine(1, y, 4, y);
        p.drawLine(11, y, 14, y);
    }
    p.setBrush(QColor(48, 48, 48));
    p.drawRect(4, 1, 7, 13);
    p.setBrush(QColor(200, 200, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(6, 2, 3, 3);
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------- rows

TPropScrollboxView::TPropScrollboxView(QWidget* parent) : TScrollBoxEx(parent)
{
    setObjectName(QStringLiteral("PropScrollbox"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content widget is sized by hand in Fill, Relayout and FitWidth, so the scroll area must
    // not resize it.
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);  // the rows' controls take the focus; the box follows them
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("PropRows"));
    setWidget(m_content);
    // However a row's control gets the focus (Tab or Shift+Tab from the
    // buttons below, a shortcut, a refused text), its row comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application: now is null when no widget has the focus, and
        // it may belong to another window. Only controls inside the rows are followed.
        if (now && m_content->isAncestorOf(now))
            ShowFocusedRow(now);
    });
}

void TPropScrollboxView::ShowFocusedRow(QWidget* control)
{
    QWidget* row = control;
    // Climbs to the direct child of m_content, which is the row's panel; row ends as null when the
    // control lies outside the rows.
    while (row && row->parentWidget() != m_content)
        row = row->parentWidget();
    // A row higher than the box: at least its control.
    if (row && row->height() <= viewport()->height())
        ensureWidgetVisible(row, 0, 0);
    else
        ensureWidgetVisible(control, 0, 0);
}

void TPropScrollboxView::Fill(TPropScrollbox& rows)
{
    // Has to come before m_model is set, because Clear resets it along with the running top.
    Clear();
    m_model = &rows;
    const int width = std::max(viewport()->width(), TPropEditor::MinRowWidth);
    for (const auto& row : rows.Rows()) {
        TPropEditor* editor = CreatePropEditor(*row, m_content);
        // Hidden rows still take up their height here; Relayout closes those gaps when the window
        // is fitted.
        editor->setGeometry(0, m_runningTop, width, editor->height());
        editor->setVisible(row->Visible);
        m_runningTop += editor->height();
        connect(editor, &TPropEditor::PanelClicked, this, &TPropScrollboxView::rowClicked);
        connect(editor, &TPropEditor::ContentChanged, this, [this] {
            if (OnChange)
                OnChange();
        });
        m_editors.push_back(editor);
    }
    m_rowWidth = width;
    m_content->resize(width, m_runningTop);
}

// To be called after the controls have been filled by ShowValues; some of the signals used here
// also fire on changes made by code, which would then count as edits.
void TPropScrollboxView::WatchRows()
{
    for (TPropEditor* editor : m_editors) {
        // showEvent calls this at every showing, so the mark keeps a panel from being connected
        // twice.
        if (editor->property("watched").toBool())
            continue;
        editor->setProperty("watched", true);
        const auto edited = [this, editor] { rowEdited(editor); };
        for (QWidget* control : editor->PropPanel->findChildren<QWidget*>()) {
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // activated is raised by the user's choice only, not when code sets the current
                // item.
                connect(combo, &QComboBox::activated, editor, edited);
            } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
                connect(spin, &QSpinBox::valueChanged, editor, edited);
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                connect(button, &QAbstractButton::clicked, editor, edited);
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                connect(memo, &QPlainTextEdit::textChanged, editor, edited);
            } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
                // A spin box's own text reaches the row through its value,
                // a drop-down's chosen item through the drop-down.
                if (qobject_cast<QComboBox*>(line->parentWidget()))
                    connect(line, &QLineEdit::textEdited, editor, edited);
                else if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                    connect(line, &QLineEdit::textChanged, editor, edited);
            }
        }
        // Lets code that changes a row, such as another row's OnChange, update its panel. The
        // lambda holds a bare pointer to the panel, so Clear must remove it before the panel goes.
        editor->Prop.OnStateChanged = [editor](TProp& row) {
            editor->UpdateName();
            editor->PropPanel->setEnabled(row.Enabled);
            editor->setVisible(row.Visible);
        };
    }
}

void TPropScrollboxView::rowEdited(TPropEditor* editor)
{
    // Store first, so that OnChange receives the value just entered and not the previous one.
    editor->Store();
    if (editor->Prop.OnChange)
        editor->Prop.OnChange(editor->Prop.Pending);
}

void TPropScrollboxView::Clear()
{
    // Deferred: a close may come from inside an event of one of the rows.
    for (TPropEditor* editor : m_editors) {
        // The rows belong to the model and can outlive their panels. This reaches the row through
        // the panel, so the model's rows must still exist when Clear runs.
        editor->Prop.OnStateChanged = nullptr;
        editor->hide();
        // The panel lives on until the event loop deletes it; without this it could still report
        // clicks or width changes to this view.
        editor->disconnect(this);
        editor->deleteLater();
    }
    m_editors.clear();
    m_model = nullptr;
    m_runningTop = 0;
    m_content->resize(m_content->width(), 0);
    verticalScrollBar()->setValue(0);
}

TPropEditor* TPropScrollboxView::Editor(const TProp& row) const
{
    // Compares addresses, so rows with equal captions are told apart; a row from another model
    // gives null.
    for (TPropEditor* editor : m_editors)
        if (&editor->Prop == &row)
            return editor;
    return nullptr;
}

TPropEditor* TPropScrollboxView::Editor(const QString& caption) const
{
    for (TPropEditor* editor : m_editors)
        if (editor->Prop.Caption == caption)
            return editor;
    return nullptr;
}

void TPropScrollboxView::Relayout()
{
    m_runningTop = 0;
    // Hidden rows are moved too but add no height: with three rows of 20 pixels and the middle one
    // hidden, the tops are 0, 20 and 20 and the content is 40 high.
    for (TPropEditor* editor : m_editors) {
        editor->move(0, m_runningTop);
        editor->setVisible(editor->Prop.Visible);
        if (editor->Prop.Visible)
            m_runningTop += editor->height();
    }
    m_content->resize(m_rowWidth, m_runningTop);
}

void TPropScrollboxView::FitNameColumn()
{
    int widest = 0;
    for (const TPropEditor* editor : m_editors)
        widest = std::max(widest, editor->CaptionWidth());
    // The two cases meet at the limit: a widest caption of 90 gives 100, one of 120 gives 130, and
    // anything below 90 stays at 100.
    m_nameWidth = widest >= 90 ? widest + 10 : 100;
    for (TPropEditor* editor : m_editors)
        editor->SetNameWidth(m_nameWidth);
}

// Needs m_nameWidth from FitNameColumn and m_runningTop from Relayout, so both run before it.
void TPropScrollboxView::FitWidth()
{
    int widest = 0;
    for (const TPropEditor* editor : m_editors)
        widest = std::max(widest, editor->ContentRight());
    // For example, a widest content of 120 gives 124; with a name column of 130 the rows become
    // 254 wide.
    const int content = widest >= 96 ? widest + 4 : 100;
    m_rowWidth = m_nameWidth + content;
    if (m_rowWidth < TPropEditor::MinRowWidth) {
        m_nameWidth += TPropEditor::MinRowWidth - m_rowWidth;
        m_rowWidth = TPropEditor::MinRowWidth;
    }
    for (TPropEditor* editor : m_editors) {
        editor->SetNameWidth(m_nameWidth);
        editor->resize(m_rowWidth, editor->height());
    }
    m_content->resize(m_rowWidth, m_runningTop);
}

void TPropScrollboxView::ToggleGroup(TPropEditor* header)
{
    // m_model is null while no rows are shown. The check of Kind also carries the static_cast
    // below, which relies on caption rows having a TCaptionPropEditor as their panel.
    if (!m_model || !header || header->Prop.Kind != PropKind::Caption)
        return;
    // The model changes the rows first; Relayout then reads their Visible flags to stack the
    // panels.
    m_model->ToggleGroup(header->Prop);
    static_cast<TCaptionPropEditor*>(header)->UpdateCaption();
    Relayout();
    if (OnChange)
        OnChange();
    // The header must be one of m_editors. With no caption row behind it, it heads the last group;
    // that also holds when it is the very last row.
    const auto at = std::find(m_editors.begin(), m_editors.end(), header);
    const bool lastGroup = std::none_of(at + 1, m_editors.end(),
                                        [](const TPropEditor* e) { return e->Prop.Kind == PropKind::Caption; });
    if (lastGroup)
        verticalScrollBar()->setValue(0);
}

void TPropScrollboxView::rowClicked(TPropEditor* editor)
{
    if (editor->Prop.Kind == PropKind::Caption)
        ToggleGroup(editor);
    else
        editor->Edit();
}

// ---------------------------------------------------------------- window

TDefault_DlgForm::TDefault_DlgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Default_Dlg"));

    PropScrollbox = new TPropScrollboxView(this);
    // Toggled groups and changed content widths thus refit the whole window, not just the box.
    PropScrollbox->OnChange = [this] { RowsChanged(); };

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(BottomPanelHeight);
    // The panel's buttons are in no layout; the filter places them again whenever the panel is
    // resized.
    BottomPanel->installEventFilter(this);

    PinBtn = new QToolButton(BottomPanel);
    PinBtn->setObjectName(QStringLiteral("PinBtn"));
    PinBtn->setIcon(pinsIcon());
    PinBtn->setAutoRaise(true);
    PinBtn->setToolTip(Lang3("Anschlüsse...", "Pins connections...", "Raccordements..."));
    PinBtn->hide();
    connect(PinBtn, &QToolButton::clicked, this, [this] {
        // m_dialog is null while the window shows nothing.
        if (m_dialog && m_dialog->OnPinButton)
            m_dialog->OnPinButton(*m_dialog);
    });

    HelpBtn = new QToolButton(BottomPanel);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setIcon(HelpIcon());
    HelpBtn->setAutoRaise(true);
    HelpBtn->setToolTip(Translate(QStringLiteral("Hilfe")) + QStringLiteral(" (F1)"));
    HelpBtn->hide();
    connect(HelpBtn, &QToolButton::clicked, this, &TDefault_DlgForm::help);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TDefault_DlgForm::help);

    CancelBtn = new QPushButton(Lang3("&Abbrechen", "&Cancel", "&Annuler"), BottomPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Without auto-default, Enter presses OK even when Cancel has the focus.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    OKBtn = new QPushButton(QStringLiteral("&OK"), BottomPanel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PropScrollbox, 1);
    layout->addWidget(BottomPanel);

    setSizeGripEnabled(false);
    resize(MinWidth, BottomPanelHeight);
}

TDefault_DlgForm::~TDefault_DlgForm()
{
    // Only the registered window takes itself out. The end of a nested window, which was never
    // registered, leaves the outer one in place.
    if (TDefault_Dlg::Presenter() == this)
        TDefault_Dlg::SetPresenter(nullptr);
}

int TDefault_DlgForm::Present(TDefault_Dlg& dialog)
{
    if (m_dialog) {
        // A dialog opened from within another one (a hardware interface's
        // own settings): a second window of the same kind serves it.
        TDefault_DlgForm nested(this);
        // Lets AutoSize find the nested window while its modal loop runs; reset before that window
        // is destroyed at the end of this block.
        m_nested = &nested;
        const int result = nested.Present(dialog);
        m_nested = nullptr;
        return result;
    }
    Prepare(dialog);
    // Any result other than mrOk counts as Cancel.
    return ExecOverActiveWindow(*this, [this] { return exec(); }) == mrOk ? mrOk : mrCancel;
}

void TDefault_DlgForm::AutoSize(TDefault_Dlg& dialog)
{
    // The window showing the dialog fits itself, otherwise the request is passed down to the
    // nested one; if neither shows it, nothing happens.
    if (&dialog == m_dialog)
        AutoSize();
    else if (m_nested)
        m_nested->AutoSize(dialog);
}

void TDefault_DlgForm::Prepare(TDefault_Dlg& dialog)
{
    // Set first, because HelpAvailable below reads it.
    m_dialog = &dialog;
    PropScrollbox->Fill(dialog.PropScrollbox);
    PinBtn->setVisible(dialog.PinButtonVisible);
    HelpBtn->setVisible(HelpAvailable());
    // Tab order: the rows' controls in their order, then the buttons from left to right.
    QWidget* previous = nullptr;
    // setTabOrder links two widgets at a time, so previous carries the end of the chain from one
    // row to the next and on into the buttons.
    for (const TPropEditor* editor : PropScrollbox->Editors())
        for (QWidget* control : editor->Focusables()) {
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    for (QWidget* button : std::initializer_list<QWidget*>{PinBtn, HelpBtn, CancelBtn, OKBtn}) {
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    setWindowTitle(TextOnOneLine(dialog.Caption));
}

bool TDefault_DlgForm::HelpAvailable() const
{
    return m_dialog && m_dialog->HelpContext != 0 && !RunTimeMode;
}

void TDefault_DlgForm::showEvent(QShowEvent* event)
{
    // The lists first: the window fits their widths.
    for (TPropEditor* editor : PropScrollbox->Editors())
        editor->ShowValues();
    AutoSize();
    // Only now, after ShowValues, so that loading the values does not raise the rows' OnChange.
    PropScrollbox->WatchRows();
    FocusFirstRow();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Uses the size AutoSize has just fixed. On a free area of 1920 x 1080 from (0, 0) the centre
    // is (959, 539), so a window of 200 x 300 goes to (859, 389).
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void TDefault_DlgForm::AutoSize()
{
    // The order matters: FitWidth uses the results of the two calls before it.
    PropScrollbox->Relayout();
    PropScrollbox->FitNameColumn();
    PropScrollbox->FitWidth();
    const auto& editors = PropScrollbox->Editors();
    int w = editors.empty() ? width() : editors.front()->width();
    const int rows = PropScrollbox->RunningTop();
    // Rows of 353 pixels fill the 400 exactly and need no scroll bar. Rows of 500 are cut to 400 -
    // 47 = 353 visible pixels, so the width grows by 18 for the bar.
    const int h = std::min(rows + BottomPanelHeight, MaxHeight);
    if (rows > h - BottomPanelHeight)
        w += ScrollBarAllowance;
    // The bottom panel's buttons never overlap.
    int left = 5;
    // isHidden and not isVisible: a child is not visible until its window is shown, and this
    // already runs in showEvent. With both buttons shown left is 5 + 28 + 28 = 61, and with OK and
    // Cancel at 78 and 76 pixels the panel needs 61 + 4 + 76 + 3 + 78 + 4 = 226.
    for (const QToolButton* b : {PinBtn, HelpBtn})
        if (!b->isHidden())
            left += 28;
    // Nor is the title cut short.
    w = std::max({w, MinWidth, left + 4 + CancelBtn->width() + 3 + OKBtn->width() + 4, TitleWidth(*this)});
    // The fixed size also keeps the user from resizing the window. The buttons are then placed
    // explicitly, since one may have been shown or hidden without the panel changing its size.
    setFixedSize(w, h);
    layoutBottomPanel();
}

void TDefault_DlgForm::RowsChanged()
{
    AutoSize();
    AutoSize();
}

void TDefault_DlgForm::FocusFirstRow()
{
    // The first control that takes typing or a choice (a field, a
    // drop-down, a box to tick), not a button that opens a chooser (a
    // colour, a format); without one, the first control.
    QWidget* first = nullptr;
    for (const TPropEditor* editor : PropScrollbox->Editors())
        for (QWidget* control : editor->Focusables()) {
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            if (!button || button->isCheckable()) {
                control->setFocus(Qt::TabFocusReason);
                return;
            }
            if (!first)
                first = control;
        }
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void TDefault_DlgForm::done(int result)
{
    // Normalised first, so the tests below and the caller see just two results.
    result = result == mrOk ? mrOk : mrCancel;
    if (m_dialog && result == mrOk) {
        // Every row is stored before Accepts is asked, so that it judges what the controls show
        // now. On Cancel this block is skipped.
        for (TPropEditor* editor : PropScrollbox->Editors())
            editor->Store();
        // On refusal the method returns before anything is cleared: the window stays open with its
        // rows and m_dialog intact. If the refused part has no control, value gives null and the
        // focus stays where it is.
        if (!m_dialog->Accepts()) {
            // The refused text takes the focus, to be typed again.
            if (const auto refused = m_dialog->PropScrollbox.FirstRefused())
                if (const TPropEditor* editor = PropScrollbox->Editor(*refused->Row))
                    if (QWidget* control = editor->Focusables().value(refused->Part))
                        control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Runs while the dialog's rows still exist, as Clear needs them. Resetting m_dialog afterwards
    // frees this window for the next Present, which would otherwise open a nested one.
    PropScrollbox->Clear();
    PinBtn->hide();
    m_dialog = nullptr;
    QDialog::done(result);
}

// Escape and the title bar's close button arrive here, so they clean up exactly like the Cancel
// button.
void TDefault_DlgForm::reject()
{
    done(mrCancel);
}

bool TDefault_DlgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BottomPanel && event->type() == QEvent::Resize)
        layoutBottomPanel();
    return QDialog::eventFilter(watched, event);
}

void TDefault_DlgForm::layoutBottomPanel()
{
    const int w = BottomPanel->width();
    // Placed from the right edge: in a panel 226 wide OK starts at 226 - 4 - 78 = 144 and Cancel
    // at 144 - 3 - 76 = 65. AutoSize repeats these gaps in its minimum width, so change both
    // together.
    OKBtn->setGeometry(w - 4 - 78, 18, 78, 25);
    CancelBtn->setGeometry(OKBtn->x() - 3 - 76, 18, 76, 25);
    PinBtn->setGeometry(5, 19, 24, 24);
    // Help moves into the pins button's place when that one is hidden, otherwise it stands 28
    // pixels further right.
    HelpBtn->setGeometry(PinBtn->isHidden() ? 5 : 33, 19, 24, 24);
}

void TDefault_DlgForm::help()
{
    // Checked again here because F1 reaches this method even while HelpBtn is hidden.
    if (HelpAvailable())
        ShowHelpContext(m_dialog->HelpContext);
}
