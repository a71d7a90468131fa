/*
 * Holds type-erased objects in one list, each with the function that deletes it, and frees them in
 * reverse order. Shared objects are found by the address of a per-type key, while kept controls
 * all carry a null key and are only counted.
 */
#include "hardware/usb_daq/activex/ProgramControls.h"

namespace {

TProgramControls* g_programControls = nullptr;

}  // namespace

TProgramControls::TProgramControls() = default;

TProgramControls::~TProgramControls()
{
    if (g_programControls == this)
        g_programControls = nullptr;
    // One at a time from the end, so an object that looks here while it
    // goes finds only what was kept before it.
    while (!m_entries.empty()) {
        // Copied, because pop_back destroys the element before Free is called.
        const Entry last = m_entries.back();
        m_entries.pop_back();
        last.Free(last.Object);
    }
}

TAutomationControl& TProgramControls::KeepControl(std::unique_ptr<TAutomationControl> control)
{
    TAutomationControl& kept = *control;
    Keep(nullptr, control.get(), [](void* p) { delete static_cast<TAutomationControl*>(p); });
    // Given up only after Keep has stored the pointer: if the list cannot grow and throws, the
    // unique_ptr still frees the control.
    control.release();
    return kept;
}

int TProgramControls::KeptControlCount() const
{
    int count = 0;
    for (const Entry& e : m_entries)
        count += e.Key == nullptr ? 1 : 0;
    return count;
}

void* TProgramControls::Find(const void* key) const
{
    for (const Entry& e : m_entries)
        if (e.Key == key)
            return e.Object;
    return nullptr;
}

void TProgramControls::Keep(const void* key, void* object, void (*free)(void*))
{
    m_entries.push_back({key, object, free});
}

TProgramControls& ProgramControls()
{
    static TProgramControls defaults;
    return g_programControls ? *g_programControls : defaults;
}

void InstallProgramControls(TProgramControls* controls)
{
    g_programControls = controls;
}
