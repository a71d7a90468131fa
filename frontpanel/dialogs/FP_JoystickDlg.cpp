// The joystick's properties dialog.

#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/adjustors/FP_Joystick.h"

int TFPJoystick::EditProperties()
{
    TPropScrollbox& rows = listen::BeginDialog(*this, 18175);
    // The rows edit local copies, the background, hint, hotkeys and run-time flag inside options.
    // They must live until ShowModal returns, and a result other than mrOk simply drops them.
    TColor knob = m_knobColour;
    int dx = DefaultX, dy = DefaultY;
    bool latch = CentreLatch, spring = AutoReturn;
    adjustor::TElementOptions options(*this);
    rows.AddColorRow(Translate(QStringLiteral("Farbe")), knob);
    // Without this row options.Hintergrund keeps the colour read from the element, and ApplyTo
    // hands that same colour back.
    if (!BackgroundFollowsPanel)
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), options.Hintergrund);
    rows.AddSpinRow(Translate(QStringLiteral("Vorgabe")) + QStringLiteral(" [X]"), dx, -100, 100, 64);
    rows.AddSpinRow(Translate(QStringLiteral("Vorgabe")) + QStringLiteral(" [Y]"), dy, -100, 100, 64);
    rows.AddCheckRow(Translate(QStringLiteral("Mittelstellung einrastend")), latch);
    rows.AddCheckRow(Translate(QStringLiteral("Automatische Rückstellung")), spring);
    listen::AddClosingRows(rows, options, *this);
    // This is the shared dialog that BeginDialog gave its caption and help context, now filled
    // with the rows added above.
    const int result = the_Default_Dlg().ShowModal();
    // The knob is not moved.
    if (result == mrOk) {
        SetKnobColour(knob);
        DefaultX = dx;
        DefaultY = dy;
        CentreLatch = latch;
        AutoReturn = spring;
        options.ApplyTo(*this);
    }
    return result;
}
