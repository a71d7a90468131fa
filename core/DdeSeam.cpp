#include "core/DdeSeam.h"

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
