#include "core/RunPause.h"

#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Simulation.h"

void StopRunComponents(TPlatine& root)
{
    const TRunPlan* plan = root.RunPlan();
    if (!plan)
        return;
    // The plan's boards are the run's: the root board, then each macro's
    // board depth first, as TPlatine::StopAll walks them.
    for (TPlatine* board : plan->Boards())
        for (TIOBauteil* c : board->RunComponents())
            c->SimStop();
}
