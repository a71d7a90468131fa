#pragma once
// The OPC Data Access 2.0 client: TOPC_DA2_ReadClient reads a list of items
// of an OPC server and puts their values on the hardware component's
// outputs, TOPC_DA2_WriteClient writes the component's inputs to a list of
// items. Both talk to the server through Opc() (OPCClient.h).
//
// Pins: the read client has one string pin "$R" + i per item (a device
// input: the component's outputs read $R(n-1) .. $R0 from the top, each
// with the number found in the value text and the text itself); the write
// client one pin "W" + i per item and "EN" behind them (device outputs,
// the component's inputs). All 0..5, not scalable.
//
// A run: the first start creates the server object (a server that cannot
// be created fails the start with OpcError, whose text the run controller
// shows); every start removes the group of the run before and adds a new
// active group "MyGroup" at the update rate with every item. The server
// connection lasts until the server setting changes or the client goes;
// changing only the host keeps it. Items are transferred at most once per
// UpdateRate milliseconds of the tick count, in the simulation step; OPC
// calls that fail during a run change nothing and are not reported.
//
// The write client sends only while EN is high (above 2.5): each rise
// sends every item once, then only items whose pin value changed, as the
// general number text with the desktop's decimal separator.
//
// Stored after the interface record: Host, Server, UpdateRate, the item
// count and the item identifiers.

#include "hardware/framework/IOInterface.h"
#include "hardware/framework/links/OPCClient.h"

#include <optional>

class TOPCclientEdit;

class TOPC_DA2_Client : public TIOInterface {
public:
    ~TOPC_DA2_Client() override;

    // ---- settings

    // Computer name or IP address; empty: this computer.
    QString Host;
    // The server's program identifier.
    QString Server;
    // Milliseconds between transfers.
    std::int32_t UpdateRate = 500;
    // The item identifiers, one pin each.
    QStringList Items;

    bool Writes() const { return m_writes; }
    // The sub-port of the item pins (and EN).
    TIOPort& ItemPort() const { return *m_port; }
    // The server connection, while there is one.
    OpcServerConnection* Connection() const { return m_server.get(); }
    // The run's group, while there is one.
    std::optional<OpcHandle> Group() const { return m_group; }
    // The quality of item i's last read (0 before any).
    std::uint16_t ItemQuality(int i) const;

    // ---- interface operations

    void writeToStream(StreamWriter& writer) override;
    // The inherited record, then the settings; item pins that do not match
    // the items read are made anew.
    void readFromStream(StreamReader& reader) override;
    // A settings dialog captioned "OPC Data Access 2.0 Client" without the
    // pins button, and the OPC client dialog's data (Edit) for it.
    std::unique_ptr<TDefault_Dlg> CreateDialog() override;
    // Inherited; then the OPC client dialog shows host, server, update rate
    // and items.
    void getKonfigData() override;
    // Inherited; a server setting that differs drops the group and the
    // server connection; the OPC client dialog's values; the item pins anew.
    void setKonfigData() override;
    // The OPC client dialog (ShowOPCclientDialog) with the caption and help
    // context of Dialog; Cancel restores the settings.
    int Configure() override;
    // The OPC client dialog's data from CreateDialog until setKonfigData.
    TOPCclientEdit* Edit() const { return m_edit.get(); }
    void SimStart() override;
    // Inherited only while active; the connection stays.
    void SimStop() override;
    void MachEsJetzt() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

protected:
    explicit TOPC_DA2_Client(bool writes);

private:
    struct ItemState {
        std::optional<OpcItemInfo> Added;
        QString Text;
        std::uint16_t Quality = 0;
    };
    // The port's pins for the items (and EN), then the merged list.
    void buildItemPins();
    void dropConnection();
    void readItems();
    void writeItems();

    bool m_writes;
    TIOPort* m_port = nullptr;
    std::unique_ptr<OpcServerConnection> m_server;
    std::optional<OpcHandle> m_group;
    std::vector<ItemState> m_items;
    std::uint32_t m_lastTick = 0;
    std::unique_ptr<TOPCclientEdit> m_edit;
};

class TOPC_DA2_ReadClient final : public TOPC_DA2_Client {
    QX_CLASS(TOPC_DA2_ReadClient)
public:
    TOPC_DA2_ReadClient();
};

class TOPC_DA2_WriteClient final : public TOPC_DA2_Client {
    QX_CLASS(TOPC_DA2_WriteClient)
public:
    TOPC_DA2_WriteClient();
};
