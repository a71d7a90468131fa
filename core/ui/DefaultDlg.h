#pragma once
// The window of the generic property dialog. Components fill the rows of
// TDefault_Dlg (core/PropertyDlg.h) and call ShowModal(); this window is
// the presenter that shows those rows, lets the user edit them and answers
// mrOk or mrCancel. It edits only the rows' Pending values (and a format
// through its own dialog); TDefault_Dlg::ShowModal writes back on OK.

#include "core/PropertyDlg.h"
#include "core/ui/ScrollBoxEx.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QToolButton;
class TPropEditor;

// The rows as widgets: a scroll box of TPropEditor panels stacked from the
// top, all of one width.
class TPropScrollboxView : public TScrollBoxEx {
    Q_OBJECT
public:
    explicit TPropScrollboxView(QWidget* parent = nullptr);

    // Creates one row panel per row of the model, in order: at left 0 and
    // the running top, as wide as the box; the running top grows by each
    // row's height.
    void Fill(TPropScrollbox& rows);
    // Frees every row panel; the running top goes back to 0.
    void Clear();

    const std::vector<TPropEditor*>& Editors() const { return m_editors; }
    TPropEditor* Editor(const TProp& row) const;
    TPropEditor* Editor(const QString& caption) const;  // first row with that caption
    int RunningTop() const { return m_runningTop; }
    int NameColumnWidth() const { return m_nameWidth; }
    int RowWidth() const { return m_rowWidth; }

    // Stacks the visible rows again from the top (hidden rows take no space).
    void Relayout();
    // The name column: the widest caption + 10 when that is 90 or more,
    // else 100.
    void FitNameColumn();
    // Every row: name column + content width (the widest content + 4 when
    // that is 96 or more, else 100); the name column is widened where the
    // row would stay below 180.
    void FitWidth();
    // From the moment the rows are shown: every edit of a row's controls
    // puts their value into the row's Pending at once and raises its
    // OnChange; the rows' Enabled and Visible are followed as they change.
    void WatchRows();

    // Scrolls the row of a control into view (only the control where the
    // row is higher than the box).
    void ShowFocusedRow(QWidget* control);

    // Collapses or expands the group of a header row, re-stacks the rows and
    // raises OnChange; the last group also scrolls the view back to the top.
    void ToggleGroup(TPropEditor* header);

    // The change notification: a group was collapsed or expanded, or a row
    // changed its content width.
    std::function<void()> OnChange;

    // None: the dialog sizes the box to its rows. A scroll area would ask
    // for room for its scroll bars, more than a single row needs, and the
    // window's layout would push the bottom panel out of the window.
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    void rowClicked(TPropEditor* editor);
    void rowEdited(TPropEditor* editor);

    TPropScrollbox* m_model = nullptr;
    QWidget* m_content = nullptr;
    std::vector<TPropEditor*> m_editors;
    int m_runningTop = 0;
    int m_nameWidth = 150;
    int m_rowWidth = 0;
};

class TDefault_DlgForm : public QDialog, public PropertyDialogPresenter {
    Q_OBJECT
public:
    static constexpr int BottomPanelHeight = 47;
    static constexpr int MaxHeight = 400;
    static constexpr int MinWidth = 200;
    static constexpr int ScrollBarAllowance = 18;

    explicit TDefault_DlgForm(QWidget* parent = nullptr);
    ~TDefault_DlgForm() override;

    // PropertyDialogPresenter: Prepare(), then modal; 1 for OK, 2 for Cancel.
    // While this window shows a dialog, a further one gets a window of its own.
    int Present(TDefault_Dlg& dialog) override;
    // The window that shows the dialog fits itself to its rows (AutoSize()).
    void AutoSize(TDefault_Dlg& dialog) override;

    // Builds the window for a filled dialog without showing it (Present
    // shows it modally; tests may show() it and click).
    void Prepare(TDefault_Dlg& dialog);
    TDefault_Dlg* Dialog() const { return m_dialog; }

    // Fits the window to its rows: re-stack, name column and widths; the
    // client area becomes as wide as the rows (18 pixels more when the rows
    // need a vertical scroll bar), but never so narrow that the title is
    // cut short (TitleWidth), and as high as the rows and the bottom panel,
    // at most 400 pixels.
    void AutoSize();
    // The change notification of the rows: AutoSize, twice as the scroll bar may come or go.
    void RowsChanged();
    // Focus to the first control that takes it, on the first row that has one.
    void FocusFirstRow();
    // Whether the dialog offers help: a help context and not a compiled program.
    bool HelpAvailable() const;

    // OK writes every row's controls into its Pending value, and stays
    // open when the dialog does not accept them (TDefault_Dlg::Accepts;
    // a text a row's rule refuses then has the focus); any close then
    // frees the row panels and hides PinBtn.
    void done(int result) override;
    void reject() override;

    TPropScrollboxView* PropScrollbox = nullptr;
    QWidget* BottomPanel = nullptr;
    QToolButton* PinBtn = nullptr;   // hardware interfaces: the pins-and-ports dialog
    QToolButton* HelpBtn = nullptr;  // help at the dialog's help context (also F1)
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutBottomPanel();
    void help();

    TDefault_Dlg* m_dialog = nullptr;
    TDefault_DlgForm* m_nested = nullptr;  // the window of a dialog opened from this one
};
