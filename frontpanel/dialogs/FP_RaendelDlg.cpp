// The thumbwheel's properties dialog.

#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/adjustors/FP_Raendel.h"

int TFPRaendel::EditProperties()
{
    // The press that follows the double-click is no drag.
    m_ignoreNextPress = true;
    m_dragging = false;
    // Remembered before the dialog, because m_horizontal may already hold the new direction when
    // the size is decided.
    const bool wasHorizontal = m_horizontal;
    TPropScrollbox& rows = listen::BeginDialog(*this, 18135);
    TColor knurl = m_knurlColour;
    bool horizontal = m_horizontal;
    adjustor::TElementOptions options(*this);
    rows.AddColorRow(Translate(QStringLiteral("Rändelung")), knurl);
    // The wheel's colour is the element's background colour, so it travels in options and is set
    // by ApplyTo.
    if (listen::OffersBackground(*this))
        rows.AddColorRow(Translate(QStringLiteral("Rad")), options.Hintergrund);
    rows.AddCheckRow(Translate(QStringLiteral("Waagerecht")), horizontal);
    listen::AddClosingRows(rows, options, *this);
    const int result = the_Default_Dlg().ShowModal();
    if (result == mrOk) {
        SetKnurlColour(knurl);
        m_horizontal = horizontal;
        options.ApplyTo(*this);
    }
    // A change of direction swaps the sides: 30 by 100 becomes 100 by 30. After Cancel both flags
    // are equal and the size stays.
    if (m_horizontal != wasHorizontal)
        resize(height(), width());
    update();
    return result;
}
