#pragma once
// The OPC client dialog as data: host, server, update rate and the items a
// client uses, and what the user does with them. A widget (TOPCclientDlg in
// hardware/framework/forms, installed through SetOPCclientDialog) shows it
// and hands the user's clicks to it; the client (OPC_DA2_Client.h) fills it
// before and reads it after. The hardware component's settings dialog
// (TDefault_Dlg) stays the client's Dialog and lends this its caption and
// help context.
//
// The server list is the host's OPC servers (Opc().Servers). Choosing a
// server clears the used items, connects to it (on the host when the host
// text is not empty) and lists its whole address space, browsed flat with
// the filter "*", as the available items. Showing the dialog lists the
// servers and the chosen server's items but keeps the used items.

#include <QString>
#include <QStringList>

#include <functional>

class TOPCclientEdit {
public:
    TOPCclientEdit();

    QString Caption;
    // 0: no help button.
    int HelpContext = 0;

    // ---- the values

    QString Host;
    // The server box's text.
    QString Server;
    std::int32_t UpdateRate = 500;
    QStringList UsedItems;

    // The update rate's spin range and step.
    static constexpr int kMinRate = 10;
    static constexpr int kMaxRate = 100000;
    static constexpr int kRateStep = 50;

    // ---- the lists

    QStringList Servers;
    // The server entry equal to Server (-1: none).
    int ServerIndex = -1;
    QStringList AvailableItems;
    // The selected available and used item (-1: none).
    int AvailableIndex = -1;
    int UsedIndex = -1;
    // Why the last connection for browsing failed (empty: it did not).
    QString BrowseError;

    // ---- what the user does

    // The dialog shows: the host's servers, the entry of Server selected,
    // then that server's items; the used items stay.
    void Shown();
    // A computer was chosen: Host := its name, the server list anew.
    void HostChosen(const QString& computer);
    // A server was chosen: the used items are cleared, the server's items
    // listed. False (BrowseError says why) when it could not be reached.
    bool ServerChosen(const QString& server);
    // The selected available item is appended to the used items (twice is
    // allowed).
    void Add();
    // The selected used item goes; none is selected afterwards.
    void Delete();
    void Clear();
    // The selected used item swaps with its neighbour and stays selected.
    void Up();
    void Down();

    bool AddEnabled() const;
    bool DeleteEnabled() const;
    bool ClearEnabled() const;
    bool UpEnabled() const;
    bool DownEnabled() const;

    // ---- texts in the current language

    enum class Text {
        Caption, HostGroup, HostPlaceholder, Browse, ServerGroup, RateGroup, RateUnit, AvailableGroup,
        SelectedGroup, Add, Delete, Clear, Up, Down, Ok, Cancel
    };
    static QString Label(Text which);

private:
    bool listItems();
};

// The dialog's window, installed by the forms library; with none installed
// the dialog answers Cancel. An empty function uninstalls.
using OPCclientDialogFunction = std::function<int(TOPCclientEdit& edit)>;
void SetOPCclientDialog(OPCclientDialogFunction show);
// mrOk or mrCancel.
int ShowOPCclientDialog(TOPCclientEdit& edit);
