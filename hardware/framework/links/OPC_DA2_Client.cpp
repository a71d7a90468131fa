/*
 * Moves the values of a list of OPC items between a server and the pins of one sub-port, in the
 * direction fixed at construction. SimStart builds the run's state: connection, group, and one
 * m_items entry per item, so index i means the same item in Items, in m_items and among the pins.
 * MachEsJetzt then paces the transfers by the tick count and hands each one to readItems or
 * writeItems. Settings take a separate path: CreateDialog makes m_edit, getKonfigData fills it,
 * Configure shows it and setKonfigData takes it back.
 */
#include "hardware/framework/links/OPC_DA2_Client.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/links/OPCclientEdit.h"

namespace {

constexpr std::int32_t kOpcClientHelpContext = 36006;

} // namespace

TOPC_DA2_Client::TOPC_DA2_Client(bool writes) : m_writes(writes)
{
    Name = writes ? QStringLiteral("OPC Data Access V2 Client (Write)")
                  : QStringLiteral("OPC Data Access V2 Client (Read)");
    HelpContext = kOpcClientHelpContext;
    auto port = std::make_unique<TIOPort>();
    port->Name = writes ? QStringLiteral("Write items") : QStringLiteral("Read items");
    // The interface takes over the port; m_port only refers to it.
    m_port = &AddSubPort(std::move(port));
    buildItemPins();
}

TOPC_DA2_Client::~TOPC_DA2_Client() = default;

TOPC_DA2_ReadClient::TOPC_DA2_ReadClient() : TOPC_DA2_Client(false) {}

TOPC_DA2_WriteClient::TOPC_DA2_WriteClient() : TOPC_DA2_Client(true) {}

// Sized by the last start, not by Items: before a first start, or for an item added since, the
// index is out of range and gives 0.
std::uint16_t TOPC_DA2_Client::ItemQuality(int i) const
{
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)].Quality : 0;
}

// Pin i belongs to Items[i], and EN comes last because writeItems looks for it at PinCount() - 1.
// Two items give the write client W0, W1, EN.
void TOPC_DA2_Client::buildItemPins()
{
    m_port->ClearPins();
    for (int i = 0; i < Items.size(); ++i) {
        if (m_writes)
            m_port->AddPin(QStringLiteral("Write Item %1").arg(i), QStringLiteral("W%1").arg(i), 0.0L, 5.0L, false);
        else
            m_port->AddPin(QStringLiteral("Read Item %1").arg(i), QStringLiteral("$R%1").arg(i), 0.0L, 5.0L, false);
    }
    if (m_writes)
        m_port->AddPin(QStringLiteral("Write Enable"), QStringLiteral("EN"), 0.0L, 5.0L, false);
    m_port->SetIsInput(!m_writes);
    BuildPinList();
}

void TOPC_DA2_Client::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    w.writeString(Host);
    w.writeString(Server);
    w.writeInteger(UpdateRate);
    w.writeInteger(std::int32_t(Items.size()));
    for (const QString& item : Items)
        w.writeString(item);
}

void TOPC_DA2_Client::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    Host = r.readString();
    Server = r.readString();
    UpdateRate = r.readInteger();
    // Taken before the count is read, so that the error points at the count itself.
    const qint64 at = r.stream().position();
    const std::int32_t n = r.readInteger();
    // Checked before the loop, so a damaged count cannot drive it; the one pin held back leaves
    // room for EN.
    if (n < 0 || n > kMaxPortPins - 1)
        throw StreamError(StreamError::Kind::BadLength, at,
                          Lang3("%1 OPC-Elemente", "%1 OPC items", "%1 éléments OPC").arg(n));
    Items.clear();
    for (std::int32_t i = 0; i < n; ++i)
        Items.append(r.readString());
    // A matching count keeps the existing pins. A write client with 3 items expects 4, EN
    // included.
    if (m_port->PinCount() != n + (m_writes ? 1 : 0))
        buildItemPins();
}

std::unique_ptr<TDefault_Dlg> TOPC_DA2_Client::CreateDialog()
{
    m_edit = std::make_unique<TOPCclientEdit>();
    auto dialog = std::make_unique<TDefault_Dlg>();
    dialog->Caption = m_edit->Caption;
    return dialog;
}

void TOPC_DA2_Client::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (m_edit) {
        m_edit->UsedItems = Items;
        m_edit->Host = Host;
        m_edit->Server = Server;
        m_edit->UpdateRate = UpdateRate;
    }
}

void TOPC_DA2_Client::setKonfigData()
{
    TIOInterface::setKonfigData();
    // Moving the data out leaves m_edit empty and frees the data on return, so a second call
    // changes nothing here.
    const std::unique_ptr<TOPCclientEdit> edit = std::move(m_edit);
    if (!edit)
        return;
    // Compared before Server is overwritten below; afterwards the difference would be lost.
    if (edit->Server != Server)
        dropConnection();
    Host = edit->Host;
    Server = edit->Server;
    UpdateRate = edit->UpdateRate;
    Items = edit->UsedItems;
    buildItemPins();
}

int TOPC_DA2_Client::Configure()
{
    int result = mrCancel;
    if (Dialog && m_edit) {
        m_edit->Caption = Dialog->Caption;
        m_edit->HelpContext = Dialog->HelpContext;
        result = Dialog->Finish(ShowOPCclientDialog(*m_edit));
    }
    if (result != mrOk) {
        // Goes before the restore, so that from here on setKonfigData finds no dialog values to
        // apply.
        m_edit.reset();
        RestoreConfig();
    }
    return result;
}

void TOPC_DA2_Client::dropConnection()
{
    // Group and item handles mean something only to the server that gave them, so they go with the
    // connection.
    m_group.reset();
    m_items.clear();
    m_server.reset();
}

void TOPC_DA2_Client::SimStart()
{
    // The first transfer is due one UpdateRate after the start, not in the first step.
    m_lastTick = Clock::instance().tickCount();
    if (m_server && m_group)
        m_server->RemoveGroup(*m_group, false);
    m_group.reset();
    m_items.clear();
    // When this throws, the inherited start has not run and the group and items are already empty.
    if (!m_server)
        m_server = Opc().CreateServer(Host, Server);
    if (const auto group = m_server->AddGroup({QStringLiteral("MyGroup"), true, UpdateRate}))
        m_group = group->ServerHandle;
    // Sized even when the group was refused; an entry whose Added stays empty is skipped by the
    // transfers.
    m_items.resize(size_t(Items.size()));
    if (m_group)
        for (int i = 0; i < Items.size(); ++i)
            m_items[size_t(i)].Added = m_server->AddItem(*m_group, Items[i]);
    // Each run starts with EN low: its first rise sends every item.
    for (const auto& pin : m_port->Pins)
        pin->LastState = 0;
    TIOInterface::SimStart();
}

void TOPC_DA2_Client::SimStop()
{
    if (Active)
        TIOInterface::SimStop();
}

void TOPC_DA2_Client::MachEsJetzt()
{
    if (!Active)
        return;
    const std::uint32_t t = Clock::instance().tickCount();
    // The tick count has wrapped, so the interval starts again from t. With m_lastTick 4294967000,
    // t 200 and a rate of 500, the next transfer is due at 700.
    if (t < m_lastTick)
        m_lastTick = t;
    // Added in 64 bits, as the sum can pass the 32-bit range shortly before the wrap.
    if (std::int64_t(t) < std::int64_t(m_lastTick) + UpdateRate)
        return;
    m_lastTick = t;
    if (!m_server || !m_group)
        return;
    if (m_writes)
        writeItems();
    else
        readItems();
}

void TOPC_DA2_Client::readItems()
{
    // The dialog can rebuild the pins after the start, so the shorter of the two lists sets the
    // limit.
    const int n = std::min(int(m_items.size()), m_port->PinCount());
    for (int i = 0; i < n; ++i) {
        ItemState& item = m_items[size_t(i)];
        if (!item.Added)
            continue;
        const std::optional<OpcValue> value = m_server->ReadCache(*m_group, item.Added->ServerHandle);
        // A failed read leaves the pin, text and quality of the last good one.
        if (!value)
            continue;
        item.Text = value->Text;
        item.Quality = value->Quality;
        TPin& pin = m_port->Pin(i);
        pin.SetValue(ExtractNumber(item.Text));
        pin.StringValue = item.Text;
    }
}

void TOPC_DA2_Client::writeItems()
{
    const int n = std::min(int(m_items.size()), m_port->PinCount() - 1);
    TPin& enable = m_port->Pin(m_port->PinCount() - 1);
    const std::uint8_t state = enable.IsHigh() ? 1 : 0;
    // Also true on a fall, but the return below ends that case. Storing the low state is what
    // makes the next rise count as forced.
    const bool forced = state != enable.LastState;
    enable.LastState = state;
    if (!state)
        return;
    for (int i = 0; i < n; ++i) {
        TPin& pin = m_port->Pin(i);
        if (pin.Value == pin.LastValue && !forced)
            continue;
        ItemState& item = m_items[size_t(i)];
        if (item.Added) {
            item.Text = FormatGeneral(pin.Value, 15, 1, DesktopDecimalSeparator());
            m_server->WriteString(*m_group, item.Added->ServerHandle, item.Text);
        }
        // Stored whether or not the server took the value, so the item is sent again only after a
        // change or the next rise of EN.
        pin.LastValue = pin.Value;
    }
}

QString TOPC_DA2_Client::Praefix() const
{
    return m_writes ? QStringLiteral("OPCW-") : QStringLiteral("OPCR-");
}

QString TOPC_DA2_Client::BiboName() const
{
    return m_writes ? QStringLiteral("OPC DA V2 Client\r(WRITE)") : QStringLiteral("OPC DA V2 Client\r(READ)");
}

QString TOPC_DA2_Client::Beschriftung() const
{
    return QStringLiteral("OPC");
}
