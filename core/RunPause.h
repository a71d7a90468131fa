#pragma once
// Configuring during a run: the components stop around a settings dialog
// and start again after it, while the run itself goes on.
//
// TPlatine::StopAll ends the run context with the stop, which frees the
// resources the components share (a DDE conversation, the MIDI and TCP
// lists). Here the context stays: the components stop as at the end of a
// run, and TPlatine::StartAll starts them again with the run's resources as
// they were.

class TPlatine;

// SimStop of every component of the run prepared on `root` (its board and
// the macros' boards, depth first), keeping the run context. Nothing when
// no run was prepared on it.
void StopRunComponents(TPlatine& root);
