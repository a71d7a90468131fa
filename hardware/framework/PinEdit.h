#pragma once
// TPinEdit: the pins-and-ports editor as data. It lists the ports of an
// interface and the pins of the port shown, lets the user rewrite the pins'
// descriptions and, for scalable pins, their value range. A widget
// (TPinEditView in hardware/framework/forms) shows it and hands the user's
// clicks and typing to it.
//
// The grid has a header row and one row per pin of the port shown: column 0
// the short name, column 1 the description. What is typed into column 1
// stays in the grid until the user clicks another cell or port; then the
// descriptions of the port shown are stored into its pins. The editor
// itself undoes nothing: cancelling the interface's settings dialog restores
// the pins from its snapshot.
//
// The range box shows the current pin: its caption is description and
// short name, its label the range and the pin's direction; its button edits
// the range of a scalable pin (OnConfigurePin when set, else a range row in
// the generic property dialog).

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TIOPort;
class TPin;

class TPinEdit {
public:
    TPinEdit() = default;
    virtual ~TPinEdit();
    TPinEdit(const TPinEdit&) = delete;
    TPinEdit& operator=(const TPinEdit&) = delete;

    // ---- the port list

    // Portliste := ports (not owned): the port names are listed, port 0 is
    // selected and shown.
    void SetPortliste(std::vector<TIOPort*> ports);
    template <class Owned>
    void SetPortliste(const std::vector<std::unique_ptr<Owned>>& ports)
    {
        std::vector<TIOPort*> list;
        for (const auto& port : ports)
            list.push_back(port.get());
        SetPortliste(std::move(list));
    }
    const std::vector<TIOPort*>& Portliste() const { return m_ports; }
    // Forgets the ports without showing anything (the dialog closed; the
    // ports may go).
    void Detach();
    QStringList PortNames() const;
    // The port shown (-1 when the list is empty).
    int PortIndex() const { return m_portIndex; }

    // ---- the grid

    // Pins of the port shown + 1 (the header row); 1 without pins.
    int RowCount() const { return int(m_descriptions.size()) + 1; }
    // Row 0 holds the headers; row i + 1 pin i's short name and the
    // description as typed.
    QString Cell(int column, int row) const;
    // The user typed into column 1 of a pin row: the widget shows the
    // editor again.
    void EditDescription(int row, const QString& text);
    // Enabled when the port shown has pins.
    bool GridEnabled() const { return !m_descriptions.empty(); }
    // The grid's selected row (1 for the first pin, 0 for none).
    int SelectedRow() const { return m_selectedRow; }
    // The pin whose row was clicked last (-1 when none).
    int CurrentRow() const { return m_currentRow; }
    TPin* CurrentPin() const { return m_pin; }

    // ---- the range box

    bool RangeBoxVisible() const { return m_pin != nullptr; }
    // The pin shown's description as typed and its short name in brackets:
    // RangeBoxDescription() + " " + RangeBoxPinName(), "Motor [O1]".
    QString RangeBoxCaption() const;
    QString RangeBoxDescription() const;
    QString RangeBoxPinName() const;
    bool ConfigureEnabled() const;
    // The range line: RangeLabel of the pin shown, or the driver's own line.
    QString RangeText() const;
    // A driver's own range line for the pin shown (set from OnPinChange);
    // showing a pin drops it.
    void SetRangeText(const QString& text);

    // ---- what the user does

    // The port list: the descriptions of the port shown are stored, the
    // chosen one is shown.
    void PortClick(int port);
    // A grid row: when a pin row was current, the descriptions of the port
    // shown are stored; the pin of the row is shown.
    void GridClick(int row);
    // The range box's button: OnConfigurePin then OnPinChange when it is
    // set, else the built-in range dialog.
    void ConfigureClick();
    // The pins-and-ports dialog is shown: the descriptions of the port shown
    // before are stored, port 0 is shown.
    void DialogShown();
    // The descriptions of the port shown into its pins.
    void StoreDescriptions();

    // ---- events

    // Replaces the built-in range dialog when set.
    std::function<void()> OnConfigurePin;
    // After a pin was shown or its range changed.
    std::function<void()> OnPinChange;
    // Both events are dropped (freeing any generic property dialog does
    // this for the editor of the pins-and-ports dialog).
    void ClearEvents();

    // The widget shows the editor again (what it shows has changed).
    std::function<void()> OnRefresh;

    // ---- texts

    // "Anschluss" / "Beschreibung" in the current language.
    static QString HeaderText(int column);
    // "&Konfigurieren..." in German, "&Configuration..." otherwise.
    static QString ButtonCaption();
    // Min + " ... " + Max + " " + "(Eingang)" or "(Ausgang)" in the current
    // language, the numbers in the general form with the desktop's decimal
    // separator; empty for a pin that is not scalable.
    static QString RangeLabel(const TPin& pin);
    // The range dialog's texts as numbers; letters (or anything else that is
    // no number) in either give 0 .. 5.
    static void TakeRange(TPin& pin, const QString& low, const QString& high);

private:
    void showPort(int port);
    void showPin(TPin* pin);
    void editRange();
    void refresh();
    // The pin shown's description as typed into the grid.
    QString shownDescription() const;

    std::vector<TIOPort*> m_ports;
    int m_portIndex = -1;
    QStringList m_shortNames;
    QStringList m_descriptions;
    int m_selectedRow = 0;
    int m_currentRow = -1;
    TPin* m_pin = nullptr;
    std::optional<QString> m_rangeText;
};

// The editor of the one pins-and-ports dialog (TPinPortDlg). Drivers set
// its port list before the dialog shows, and may set its events; freeing
// any generic property dialog clears them.
TPinEdit& ThePinEdit();

// The window of the pins-and-ports dialog (hardware/framework/forms),
// installed by the program; without one the pins button does nothing.
class PinPortPresenter {
public:
    virtual ~PinPortPresenter() = default;
    // Shows ThePinEdit() modally under the caption; mrOk or mrCancel.
    virtual int ShowPinPorts(const QString& caption) = 0;

    // nullptr: none. The caller keeps ownership. The pins button of every
    // interface's settings dialog shows the installed window
    // (SetPinPortDialog, IOInterface.h).
    static void Install(PinPortPresenter* presenter);
    static PinPortPresenter* Installed();
};

// The pins button of a settings dialog: ThePinEdit() takes the ports (an
// interface's SubPorts) and the installed window shows it with the
// dialog's caption (mrCancel without a window).
int ShowPinPorts(const std::vector<std::unique_ptr<TIOPort>>& ports, const QString& caption);
