#pragma once
// THardware_Dlg: the hardware connections dialog. Made once for the
// program; the connections command (workbench/HardwareCommand.h) hands it
// the settings file of the project's hardware components. The list shows
// the rows of THardwareConnections (hardware/framework/HardwareConnections.h)
// with several rows selectable at once; "Ändern..." (or a double click)
// changes the selected rows through the generic property dialog while they
// are of one kind. OK writes the rows into the file, Cancel leaves it as it
// was.

#include "hardware/framework/HardwareConnections.h"

#include <QDialog>

class QPushButton;
class QToolButton;
class QTreeWidget;

class THardware_Dlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 5600;

    explicit THardware_Dlg(QWidget* parent = nullptr);
    ~THardware_Dlg() override;

    // The rows; their device lists are the system's joysticks that can be
    // read now and the MIDI device lists.
    THardwareConnections& Connections() { return m_connections; }

    // Lists the MIDI devices anew, fills the list from the file and shows
    // the dialog modally; on OK the rows are written into the file (saved).
    // True for OK.
    bool Execute(const QString& fileName);

    // The list lines as shown: the rows and the button's state follow the
    // rows after every change.
    void Refresh();
    // The change button's action: changes the selected rows when it is
    // enabled.
    void ChangeSelected();

    QTreeWidget* NewGrid;
    QPushButton* ChangeBtn;
    QPushButton* OK_Btn;
    QPushButton* CancelBtn;
    QToolButton* HelpBtn;

private:
    void takeSelection();
    void translate();

    THardwareConnections m_connections;
    bool m_refreshing = false;
};
