#pragma once
// The pins-and-ports dialog and the widget of its pin editor. The widget
// shows a TPinEdit (hardware/framework/PinEdit.h) and hands the user's
// clicks and typing to it; the editor holds every rule.

#include <QDialog>
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TPinEdit;

// TPinEdit's panel, 210 x 274: the port list at the top, the pin grid
// filling the middle, the range box at the bottom.
class TPinEditView : public QWidget {
    Q_OBJECT
public:
    explicit TPinEditView(QWidget* parent = nullptr);
    ~TPinEditView() override;

    // The editor shown (not owned); its OnRefresh is this view's while shown.
    void SetEditor(TPinEdit* editor);
    TPinEdit* Editor() const { return m_editor; }
    // Fills the controls from the editor.
    void Refresh();
    // The width that shows every port name and every pin name of the port
    // shown whole.
    int NeededWidth() const;
    // The width the view takes in `window`, which is `others` pixels wider
    // than the view: 210, wider where NeededWidth asks for more, but no
    // wider than keeps the window with its frame within the available room
    // of its screen; the grid scrolls sideways to the rest.
    int FittingWidth(const QWidget& window, int others) const;

    QListWidget* PortList = nullptr;
    QTableWidget* Grid = nullptr;
    QGroupBox* RangeBox = nullptr;
    QPushButton* ConfigureBtn = nullptr;
    QLabel* RangeLabel = nullptr;

signals:
    // After every Refresh.
    void Refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width of the descriptions' column that shows each description
    // whole.
    int descriptionsWidth() const;
    // The descriptions' column fills the grid's room, or is as wide as its
    // descriptions need where that is more.
    void fitDescriptions();
    // Makes `row`'s description the current cell without scrolling the
    // grid sideways; the row is brought into view.
    void selectRow(int row);
    // Scrolls the grid to the current row's first column, once it is shown.
    void showCurrentRow();
    // The range box's title: the description shortened to the box's width,
    // the pin name whole.
    void fitRangeBoxTitle();

    TPinEdit* m_editor = nullptr;
    bool m_filling = false;
    bool m_showRowOnShow = false;
};

// "Pins & Ports": client 225 x 344, centred on the screen; the editor of the
// one dialog (ThePinEdit()), OK and Cancel. Wider where the names of the
// ports or pins shown need it.
class TPinPortDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPinPortDlg(QWidget* parent = nullptr);

    // Shows ThePinEdit() modally with the caption; mrOk or mrCancel.
    int Execute(const QString& caption);

    TPinEditView* PinEdit1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // As wide as the names shown need, never narrower than 225 (`anew`) or
    // than it is.
    void fitWidth(bool anew);
};
