#pragma once
// The properties dialogs of the analog family go through the kit's
// KitDialog (components/common/KitDlg.h): the member's own rows, the
// standard rows, the modal dialog, and then, after OK only, the settings
// taken back from the rows (AnalogBase.h). The dialog code lives
// in files of its own (..Dialog.cpp), so the simulation path never reaches
// it.

#include "components/common/KitDlg.h"
