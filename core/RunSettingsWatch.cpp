#include "core/RunSettingsWatch.h"

#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Simulation.h"
#include "core/Stream.h"

TRunSettingsWatch::TRunSettingsWatch(TPlatine& root) : m_root(root), m_context(root.RunContext())
{
    const TRunPlan* plan = root.RunPlan();
    if (!plan || !m_context)
        return;
    // The plan's boards are the run's: the root board, then each macro's
    // board depth first.
    for (TPlatine* board : plan->Boards())
        for (TIOBauteil* c : board->RunComponents())
            if (!c->IsMacro())
                m_watched.push_back({c, SettingsOf(*c)});
}

QByteArray TRunSettingsWatch::SettingsOf(TIOBauteil& component)
{
    ByteStream data;
    StreamWriter writer(data);
    try {
        component.WriteToStream(writer);
        TElementBinder::WriteElement(component, writer);
    } catch (const StreamError&) {
        // What cannot be written is compared as far as it was written.
    }
    return data.data() + ConnectionSettingsOf(component);
}

std::vector<TIOBauteil*> TRunSettingsWatch::RestartChanged()
{
    std::vector<TIOBauteil*> changed;
    // A run that ended meanwhile stopped its components itself; a new one
    // has components of its own.
    if (!SimulationRunning || !m_context || m_root.RunContext() != m_context)
        return changed;
    for (const Watched& w : m_watched)
        if (SettingsOf(*w.Component) != w.Settings)
            changed.push_back(w.Component);
    // As a run stops and starts them: every one stopped, then every one
    // started; the run goes on, so they resume it.
    const TIOBauteil::ResumeScope resuming;
    for (TIOBauteil* c : changed)
        c->SimStop();
    for (TIOBauteil* c : changed)
        c->SimStart();
    return changed;
}
