#pragma once
// The DDE server and client components (DdeLink.h).
//
// TBT_DDE_Server publishes the texts of its 1..16 inputs "S0".. as items
// named board name, "_", its prefix and number, "_S", input index
// (MAIN_DDES1_S0); the board names it and rebuilds the items after every
// addition and removal. With number 0 it publishes nothing. Its step sends
// only texts that changed.
//
// TBT_DDE_Client links to service, topic and item and writes the item's
// text to "$" when it changes. Unlinked, it asks for the link again in the
// first step after the tick count passes a multiple of 3000 ms and keeps
// its text; the step never waits for the answer.

#include "components/common/ComponentKit.h"
#include "components/misc/DdeLink.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TBT_DDE_Server : public CaptionedComponent {
    QX_CLASS(TBT_DDE_Server)

public:
    static constexpr int kMaxInputs = 16;
    TBT_DDE_Server();
    ~TBT_DDE_Server() override;

    void NameInputs() override;
    void Calculate() override;
    int EditProperties() override;
    void BoardNamed(const QString& boardName) override;
    void BoardComponentsChanged() override;

    // One item per input when the component has a number; the list must be
    // empty.
    void CreateItems();
    void ClearItems();
    const QString& DdeName() const { return m_ddeName; }
    QStringList ItemNames() const;

private:
    QString m_ddeName = QStringLiteral("MAIN");
    std::vector<std::unique_ptr<misc::dde::ServerItem>> m_items;
};

class TBT_DDE_Client : public CaptionedComponent {
    QX_CLASS(TBT_DDE_Client)

public:
    static constexpr std::uint32_t kRetryMs = 3000;
    TBT_DDE_Client();

    void PrepareRun(TRunContext& run) override;
    void SimStart() override;
    void SimStop() override;
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    QString Service, Topic, Item;
    bool Connected() const { return m_connected; }
    const misc::dde::ClientConversation* Conversation() const { return m_conversation; }

private:
    QString m_lastText;
    misc::dde::ClientConversation* m_conversation = nullptr;
    bool m_connected = false;
    std::uint32_t m_retryPeriod = 0;
};
