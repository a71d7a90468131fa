#pragma once
// The DDE client conversation the DDE components use, and its sharing
// within a run.
//
// A DDE client component takes its conversation from the run in its
// PrepareRun (LinkDdeConversation): one conversation per service and topic
// serves every client component of the run that names them, and the run
// frees it at its stop. A DDE server component takes the name of its board
// as its DDE name through TIOBauteil::BoardNamed and registers its items in
// TIOBauteil::BoardComponentsChanged. The miscellaneous components install
// the conversation factory; until then no conversation can be made and
// every client stays unlinked.

#include <QString>

#include <functional>
#include <memory>

class TRunContext;

// A client conversation with one service and topic.
class TDdeConversation {
public:
    virtual ~TDdeConversation() = default;
    // Opens the link; true when the server answered.
    virtual bool Link(const QString& service, const QString& topic) = 0;
};

using DdeConversationFactory = std::function<std::unique_ptr<TDdeConversation>()>;

// Installed by the miscellaneous components (an empty function uninstalls).
void SetDdeConversationFactory(DdeConversationFactory factory);
// None when no factory is installed.
std::unique_ptr<TDdeConversation> CreateDdeConversation();

// A client component's conversation for the run and whether its link
// succeeded; the component hands the conversation to its item.
struct TDdeLink {
    TDdeConversation* Conversation = nullptr;
    bool Linked = false;
};
// The run's conversation with the service and topic (made on the first
// request of the run, none without a factory), linked again for this
// client.
TDdeLink LinkDdeConversation(TRunContext& run, const QString& service, const QString& topic);
