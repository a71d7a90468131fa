/*
 * One process-wide flag that three plain functions set, ask and clear.
 */
#include "core/RunHold.h"

namespace {

bool stepsHeld = false;

} // namespace

void HoldRunSteps()
{
    stepsHeld = true;
}

bool RunStepsHeld()
{
    return stepsHeld;
}

void ReleaseRunSteps()
{
    stepsHeld = false;
}
