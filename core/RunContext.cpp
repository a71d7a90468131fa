/*
 * Looks up a run's shared resources by type and key and frees them.
 */
#include "core/RunContext.h"

TRunContext::TRunContext(std::function<void()> idleStep) : m_idleStep(std::move(idleStep)) {}

TRunContext::~TRunContext()
{
    ReleaseResources();
}

void TRunContext::ReleaseResources()
{
    // Popped singly, since clearing a vector promises no order.
    while (!m_entries.empty())
        m_entries.pop_back();
}

TRunContext::Entry* TRunContext::find(std::type_index type, const QString& key)
{
    for (Entry& e : m_entries)
        if (e.Type == type && e.Key == key)
            return &e;
    return nullptr;
}
