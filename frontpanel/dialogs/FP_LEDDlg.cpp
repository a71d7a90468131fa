/*
 * Builds and applies the LED's properties dialog, and supplies the option rows that the level bar
 * dialog uses too. An ElementOptionRows object copies hint, background and run-time flag from the
 * element, lends these copies to the rows and writes them back in Apply. It must therefore outlive
 * ShowModal, and Apply belongs after OK. The LED's colours, text and font are bound to the rows
 * directly instead.
 */
#include "frontpanel/dialogs/FP_LEDDlg.h"

#include "core/Translation.h"
#include "frontpanel/elements/lights/FP_LED.h"

ElementOptionRows::ElementOptionRows(TPanelElement& element)
    : m_element(element), m_hint(element.HintText()), m_background(element.HintergrundFarbe),
      m_runTime(element.LaufzeitEinstellbar)
{
}

void ElementOptionRows::AddBackgroundRow(TPropScrollbox& rows)
{
    if (!m_element.BackgroundFollowsPanel && !m_element.GetBisteTransparent())
        rows.AddColorRow(Translate(QStringLiteral("Hintergrund")), m_background);
}

void ElementOptionRows::AddOptionRows(TPropScrollbox& rows)
{
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    rows.AddEditRow(Translate(QStringLiteral("Hinweistext")), m_hint, 0, 190);
    if (m_element.userEdit)
        rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), m_runTime);
}

void ElementOptionRows::Apply()
{
    m_element.SetHint(m_hint);
    m_element.LaufzeitEinstellbar = m_runTime;
    // Also runs when no background row was offered; the copy then still holds the colour read in
    // the constructor.
    m_element.SetHintergrundFarbe(m_background);
}

int TPLED::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    // The dialog is shared, so rows left in it would otherwise appear above the new ones.
    dlg.PropScrollbox.Clear();
    dlg.Caption = HintText();
    dlg.HelpContext = m_isDuo ? 18010 : (m_isRGB ? 18012 : 18005);
    TPropScrollbox& rows = dlg.PropScrollbox;
    ElementOptionRows options(*this);
    const QString colour = Translate(QStringLiteral("Farbe"));
    // A duo LED has a colour for each LED alone and one for both together; the other kinds show
    // ColorLED1 only.
    if (m_isDuo) {
        rows.AddColorRow(colour + QStringLiteral(" [LED1]"), ColorLED1);
        rows.AddColorRow(colour + QStringLiteral(" [LED2]"), ColorLED2);
        rows.AddColorRow(colour + QStringLiteral(" [LED1 + LED2]"), ColorBoth);
    } else {
        rows.AddColorRow(colour, ColorLED1);
    }
    options.AddBackgroundRow(rows);
    QStringList shapes;
    // The position in this list is the shape number given to SetLEDShape, so the order matters.
    for (const char* name : {"Rund", "Eckig", "Dreieck oben", "Dreieck unten", "Dreieck links", "Dreieck rechts",
                             "Leuchttext"})
        shapes << Translate(QLatin1String(name));
    int shape = m_shape;
    rows.AddComboRow(Translate(QStringLiteral("Stil")), shape, shapes, 190);
    rows.AddCaptionRow(Translate(QStringLiteral("Text")));
    rows.AddEditRow(Translate(QStringLiteral("Text")), LEDText, 0, 190);
    // Pixels to points at 96 to the inch, rounded to the nearest and at least 1: a height of -20
    // gives (1440 + 48) / 96 = 15.
    const int points = std::max(1, (std::abs(LEDFont.Height) * 72 + 48) / 96);
    LEDFont.Size = points;
    rows.AddFontNameRow(Translate(QStringLiteral("Schriftart")), LEDFont);
    rows.AddFontStyleRow(Translate(QStringLiteral("Stil")), LEDFont);
    rows.AddColorRow(colour, LEDFont.Color);
    options.AddOptionRows(rows);
    const int result = dlg.ShowModal();
    if (result == mrOk) {
        // The size list edits points; the LED draws with a pixel height,
        // kept as it is unless another size was chosen.
        if (LEDFont.Size != points)
            LEDFont.Height = -((LEDFont.Size * 96 + 36) / 72);
        options.Apply();
    }
    // Runs after Cancel too, where shape still holds the value read before the dialog.
    SetLEDShape(shape);
    return result;
}
