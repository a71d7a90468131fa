/*
 * Holds the installed conversation factory and shares the conversations it makes within a run,
 * keyed by service and topic.
 */
#include "core/DdeSeam.h"

#include "core/RunContext.h"

namespace {

DdeConversationFactory& factory()
{
    static DdeConversationFactory f;
    return f;
}

} // namespace

void SetDdeConversationFactory(DdeConversationFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<TDdeConversation> CreateDdeConversation()
{
    return factory() ? factory()() : nullptr;
}

TDdeLink LinkDdeConversation(TRunContext& run, const QString& service, const QString& topic)
{
    // A service name holds no NUL character, so the key is unambiguous.
    const QString key = service + QChar(u'\0') + topic;
    TDdeConversation* conversation = run.Shared<TDdeConversation>(key, [] { return CreateDdeConversation(); });
    // Link is called for every client, even on a shared conversation; without a conversation the
    // result is null and not linked.
    return {conversation, conversation && conversation->Link(service, topic)};
}
