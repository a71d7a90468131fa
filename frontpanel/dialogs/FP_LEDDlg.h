#pragma once
// What the properties dialogs of the LEDs and the bars share: the group
// "Optionen" with the hint and, in edit mode only, the run-time check box,
// and the background colour row of an element that paints its own.

#include "core/PropertyDlg.h"

class TPanelElement;

class ElementOptionRows {
public:
    explicit ElementOptionRows(TPanelElement& element);

    // "Hintergrund", bound to the background colour, when the background
    // neither follows the panel nor is transparent.
    void AddBackgroundRow(TPropScrollbox& rows);
    // "Optionen", "Hinweistext" and, in edit mode, "Zur Laufzeit
    // einstellbar".
    void AddOptionRows(TPropScrollbox& rows);
    // After OK: the hint, the run-time flag and the background.
    void Apply();

private:
    TPanelElement& m_element;
    QString m_hint;
    TColor m_background;
    bool m_runTime;
};
