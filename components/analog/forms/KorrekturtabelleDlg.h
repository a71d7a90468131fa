#pragma once
// The correction table editor: a grid of the points (one row per point,
// sorted by input), the point being edited in two edits, the buttons that
// change, add, delete and clear points, the run-time flag, OK and Cancel.
// It works on its own copy of the points.
//
// Rules:
// - Selecting a row (mouse, keys or program) copies its two cells into the
//   edits, unless the input edit was just typed into: typing selects the row
//   of the first point whose input is at least the typed number, without
//   overwriting the edits. A mouse click always copies.
// - "Ändern" changes the point last copied into the edits (the one the user
//   picked, not the row the typing moved to, so a point can be moved past
//   its neighbours); it is enabled unless both edits equal that point.
//   "Hinzufügen" is enabled only when the typed input differs from the
//   selected row's; "Löschen" deletes the selected row; it and "Alles
//   löschen" are enabled only with more than two points.
// - After every change the grid is filled again and the row of the typed
//   input selected (and copied), the input edit's text selected.
// - "Alles löschen" asks first; Yes leaves (0, 0) and (1, 1).
// Numbers in the edits are read with TextToNumber (no number: 0) and shown
// with up to 15 significant digits.

#include "components/analog/CorrectionTableEditor.h"

#include <QDialog>
#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class TKorrekturtabelleDlg : public QDialog {
    Q_OBJECT

public:
    explicit TKorrekturtabelleDlg(QWidget* parent = nullptr);

    // Takes the caption, points and run-time flag of `edit`.
    void Load(const CorrectionTableEdit& edit);
    // Gives the working points and the run-time flag back to `edit`.
    void Store(CorrectionTableEdit& edit) const;
    const TKorrekturwerte& Points() const { return m_points; }

    // The selected row (-1: none).
    int SelectedRow() const;
    void SelectRow(int row);

    QTableWidget* Grid;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* E_Edit;
    QLabel* Label2;
    QLineEdit* A_Edit;
    QToolButton* ChangeBtn;
    QToolButton* AddBtn;
    QToolButton* DeleteBtn;
    QToolButton* DeleteAllBtn;
    QLabel* Label3;
    QCheckBox* cb_RuntimeEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLanguage();
    void refreshGrid();
    void gridClick();
    void copySelectedRow();
    void eEditChange();
    void updateButtons();
    // "Hinzufügen" and "Ändern" take the two edits only when both hold a
    // number; else the first that does not is told and takes the focus.
    bool editsHoldNumbers();
    void addClick();
    void changeClick();
    void deleteClick();
    void deleteAllClick();

    TKorrekturwerte m_points;
    int m_helpContext = 0;
    // The point last copied into the edits: the one "Ändern" changes.
    int m_editedRow = -1;
    bool m_copyOnSelect = true;
};

// The editor as the installed CorrectionTableEditor: each Present shows a
// new modal TKorrekturtabelleDlg over `parent`. Installs itself for its
// lifetime.
class TKorrekturtabellePresenter : public QObject, public CorrectionTableEditor {
    Q_OBJECT

public:
    explicit TKorrekturtabellePresenter(QWidget* parent = nullptr);
    ~TKorrekturtabellePresenter() override;
    int Present(CorrectionTableEdit& edit) override;

private:
    QWidget* m_parent;
};
