/*
 * Exchanges strings with other programs through named items. The server keeps one item per input
 * in m_items, rebuilt when the board's name or components change, and Calculate passes the input
 * texts on to them. The client gets its conversation in PrepareRun, asks for its item in SimStart,
 * and from then on Calculate either copies new text to the output or tries to link again. Calls
 * into the conversation or the items that may reach the socket library during a step run inside
 * foreignFloat.
 */
#include "components/misc/DdeComponents.h"

#include "components/misc/MiscBase.h"
#include "core/Clock.h"
#include "core/ForeignFloat.h"
#include "core/Stream.h"

#include <algorithm>

namespace {

constexpr kit::Texts kCaption{"DDE", "DDE", "DDE"};

} // namespace

// ---------------------------------------------------------------- server

TBT_DDE_Server::TBT_DDE_Server()
    : CaptionedComponent(kit::Texts{"DDE Server", "DDE server", "Serveur DDE"}, kCaption)
{
    SetInputRange(1, kMaxInputs);
    SetPins(misc::NumberedNames(QStringLiteral("S"), 0, 4), {});
    SetTypePrefix(QStringLiteral("DDES"));
    HelpContext = 18859;
    HasDialog = true;
    WantsBoardName = true;
}

TBT_DDE_Server::~TBT_DDE_Server()
{
    ClearItems();
}

void TBT_DDE_Server::NameInputs()
{
    for (int i = 0; i < InputCount(); ++i)
        Input(i).SetName(QStringLiteral("S") + QString::number(i));
}

// Input i feeds item i. The smaller count is used because items can be missing, for instance
// between BoardNamed() and the next BoardComponentsChanged(), or while the component has no
// number.
void TBT_DDE_Server::Calculate()
{
    // A changed text goes out through the socket library, whose
    // floating-point flags are not the circuit's.
    const int n = std::min(InputCount(), int(m_items.size()));
    foreignFloat([&] {
        for (int i = 0; i < n; ++i)
            m_items[size_t(i)]->SetText(GetInputString(i));
    });
}

// The item names contain the board name, so the old items are dropped here;
// BoardComponentsChanged() creates the new ones.
void TBT_DDE_Server::BoardNamed(const QString& boardName)
{
    m_ddeName = boardName;
    ClearItems();
}

void TBT_DDE_Server::BoardComponentsChanged()
{
    // The old items go first, because CreateItems() only appends and would otherwise leave two
    // sets of them.
    ClearItems();
    CreateItems();
}

void TBT_DDE_Server::CreateItems()
{
    // Without a positive number no item name can be formed, so the list stays empty.
    if (Number() <= 0)
        return;
    // On a board named "Demo", number 2 with two inputs gives Demo_DDES2_S0 and Demo_DDES2_S1.
    const QString stem = m_ddeName + QLatin1Char('_') + TypePrefix() + QString::number(Number()) + QStringLiteral("_S");
    for (int i = 0; i < InputCount(); ++i)
        m_items.push_back(std::make_unique<misc::dde::ServerItem>(stem + QString::number(i)));
}

void TBT_DDE_Server::ClearItems()
{
    m_items.clear();
}

QStringList TBT_DDE_Server::ItemNames() const
{
    QStringList names;
    for (const auto& item : m_items)
        names << item->Name();
    return names;
}

// ---------------------------------------------------------------- client

TBT_DDE_Client::TBT_DDE_Client()
    : CaptionedComponent(kit::Texts{"DDE Client", "DDE client", "Client DDE"}, kCaption)
{
    SetPins({}, {QStringLiteral("$")});
    SetTypePrefix(QStringLiteral("DDEC"));
    HelpContext = 18862;
    HasDialog = true;
}

void TBT_DDE_Client::PrepareRun(TRunContext& run)
{
    CaptionedComponent::PrepareRun(run);
    const TDdeLink link = LinkDdeConversation(run, Service, Topic);
    // The cast gives null when there is no conversation or it is of another kind; m_connected then
    // stays false and Calculate does nothing.
    m_conversation = dynamic_cast<misc::dde::ClientConversation*>(link.Conversation);
    m_connected = m_conversation && link.Linked;
}

void TBT_DDE_Client::SimStart()
{
    CaptionedComponent::SimStart();
    // Time is cut into periods of kRetryMs, and a link is requested at most once in each. If
    // kRetryMs were 1000, ticks 5200 and 5900 would share period 5 and tick 6000 would start
    // period 6.
    m_retryPeriod = Clock::instance().tickCount() / kRetryMs;
    if (m_connected)
        m_conversation->Advise(Item);
    // The first linked step writes "$" whatever it reads.
    m_lastText += QLatin1Char('x');
}

void TBT_DDE_Client::SimStop()
{
    CaptionedComponent::SimStop();
    // The pointer is valid for one run only, so it is dropped here and fetched again by the next
    // PrepareRun().
    m_conversation = nullptr;
    m_connected = false;
}

void TBT_DDE_Client::Calculate()
{
    if (!m_conversation)
        return;
    if (m_connected && !m_conversation->Linked())
        m_connected = false;  // the server went away: link again later
    if (!m_connected) {
        if (m_conversation->Linked()) {
            // A new link does not know the item yet, so it is asked for again; its text is read
            // from the next step on.
            m_connected = true;
            foreignFloat([&] { m_conversation->Advise(Item); });
            return;
        }
        const std::uint32_t period = Clock::instance().tickCount() / kRetryMs;
        if (period != m_retryPeriod) {
            m_retryPeriod = period;
            foreignFloat([&] { m_conversation->RequestLink(Service, Topic); });
        }
        return;
    }
    const QString text = m_conversation->Text(Item);
    // The output is written only when the text differs from the last one, so an unchanged item
    // costs no output update.
    if (text != m_lastText) {
        m_lastText = text;
        SetOutputString(0, text);
    }
}

void TBT_DDE_Client::WriteToStream(StreamWriter& writer)
{
    CaptionedComponent::WriteToStream(writer);
    writer.writeString(Service);
    writer.writeString(Topic);
    writer.writeString(Item);
}

void TBT_DDE_Client::ReadFromStream(StreamReader& reader, int fileVersion)
{
    CaptionedComponent::ReadFromStream(reader, fileVersion);
    // The strings carry no labels in the stream, so this order must match WriteToStream().
    Service = reader.readString();
    Topic = reader.readString();
    Item = reader.readString();
}
