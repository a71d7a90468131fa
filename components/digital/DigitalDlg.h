#pragma once
// The properties dialog of the digital family: the kit's dialog
// (components/common/KitDlg.h, which shows the pattern every component
// with settings follows) with the width row of the bus driver and the
// address decoder.

#include "components/common/KitDlg.h"

class DigitalDialog : public KitDialog {
public:
    using KitDialog::KitDialog;

    // A drop-down row "2", "4", "8", "16" (width 64) bound to a width code
    // (digital::WidthOfCode) of the bus driver or the address decoder.
    // After Show a code outside 0..3 (a row left without a selection) means
    // the caller keeps its current width.
    void AddWidthRow(const QString& caption, int& code);
};
