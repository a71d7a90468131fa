#pragma once
// Holding the run from inside a step: a component whose step asks for the
// run to end (the stop block) lets the run take no further step once the
// step in progress has ended, and the event loop then carries the stop out.
// The run loop asks RunStepsHeld before every step and releases the hold
// when the next run starts.

void HoldRunSteps();
bool RunStepsHeld();
void ReleaseRunSteps();
