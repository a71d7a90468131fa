#pragma once
// The OPC client dialog's window: host, server, update rate, the server's
// items and the items used. It shows a TOPCclientEdit and hands every
// click to it; OK leaves host, server, rate and used items in the edit.
// Browse asks for a computer's name (Linux has no network neighbourhood to
// list computers from).

#include <QDialog>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;
class TOPCclientEdit;

class TOPCclientDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOPCclientDlg(QWidget* parent = nullptr);

    // Shows the edit modally; mrOk or mrCancel.
    int Execute(TOPCclientEdit& edit);
    // What showing does before the window opens: the texts of the current
    // language, the edit's values and lists (TOPCclientEdit::Shown).
    void Load(TOPCclientEdit& edit);

    QGroupBox* HostGroup = nullptr;
    QLineEdit* HostEdit = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QGroupBox* ServerGroup = nullptr;
    QComboBox* cbServers = nullptr;
    QGroupBox* RateGroup = nullptr;
    QSpinBox* seUpdateRate = nullptr;
    QLabel* RateUnit = nullptr;
    QGroupBox* ItemsGroup = nullptr;
    QListWidget* lbItems = nullptr;
    QGroupBox* UsedGroup = nullptr;
    QListWidget* lbUsedItems = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* UpBtn = nullptr;
    QPushButton* DownBtn = nullptr;
    QToolButton* HelpBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The user's gestures, as the controls call them.
    void ChooseServer(const QString& server);
    void ChooseHost(const QString& computer);

    void done(int result) override;

protected:
    // Return in the server box chooses the server typed there; it does not
    // close the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void browse();
    // The lists and buttons from the edit.
    void refresh();
    void refreshButtons();

    TOPCclientEdit* m_edit = nullptr;
    bool m_refreshing = false;
};
