#pragma once
// The seam between the correction table and its editor window. The window
// lives in a widget library of its own (components/analog/forms); the
// program installs it at start-up, tests install their own. Without one,
// Present answers Cancel and nothing changes.

#include "components/analog/Korrekturwerte.h"

#include <QString>

// What the editor shows and changes: a working copy of the points and of
// the run-time flag. The component takes both back only after OK.
struct CorrectionTableEdit {
    QString Caption;          // the component's name
    int HelpContext = 0;
    TKorrekturwerte Points;
    bool RunTimeAdjustable = false;
    bool ShowRunTimeAdjustable = true;  // not during a run, not compiled
};

class CorrectionTableEditor {
public:
    virtual ~CorrectionTableEditor() = default;
    // Shows the editor modally; returns mrOk or mrCancel (core/PropertyDlg.h).
    virtual int Present(CorrectionTableEdit& edit) = 0;

    // The installed editor (nullptr: none). The caller keeps ownership and
    // installs nullptr before freeing it.
    static void Install(CorrectionTableEditor* editor);
    static CorrectionTableEditor* Installed();
};

// Shows `edit` through the installed editor; mrCancel when none is.
int PresentCorrectionTable(CorrectionTableEdit& edit);
