#pragma once
// The properties dialog of a component or a panel element opened outside a
// run. A dialog may change what its object keeps from one run to the next
// (a recorder's range, a knob set back to its preset, a timer's switching
// times), and the next run starts with what the dialog left. The workbench
// installs a keeper that takes the run-time states before the dialog and
// writes those it changed into the project's state file after it.
//
// The board and the design surface open their objects' dialogs through
// RunPropertiesDialog. Without a keeper (tools, the tests of a subsystem)
// the dialog just runs.

#include <functional>

// Shows the dialog and returns its result.
using TPropertiesDialog = std::function<int()>;
// Runs the dialog it is given and returns the dialog's result.
using TDialogStateKeeper = std::function<int(const TPropertiesDialog& dialog)>;

// The installed keeper (an empty function uninstalls).
void SetDialogStateKeeper(TDialogStateKeeper keeper);
int RunPropertiesDialog(const TPropertiesDialog& dialog);
