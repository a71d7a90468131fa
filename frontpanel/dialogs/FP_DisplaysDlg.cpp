// The properties dialogs of the display elements, on the generic property
// dialog. Every row edits a copy; the element takes the copies once the
// dialog has closed, so a cancelled dialog changes nothing. The counter's
// preset row takes only a whole number.

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/displays/FP_7Segment.h"
#include "frontpanel/elements/displays/FP_ASCII.h"
#include "frontpanel/elements/displays/FP_Counter.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"
#include "frontpanel/elements/displays/FP_HexDisplay.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString tx(const char* german)
{
    return Translate(QString::fromUtf8(german));
}

// What every display dialog ends with, and the hotkeys of those that have
// them, as copies.
struct CommonCopies {
    explicit CommonCopies(TPanelElement& e) : Element(e), Hint(e.HintText()), Runtime(e.LaufzeitEinstellbar)
    {
        for (const auto& h : e.Hotkeys)
            Hotkeys.push_back(*h);
    }

    void AddHotkeyRows(TPropScrollbox& rows)
    {
        rows.AddCaptionRow(tx("Hotkeys"));
        for (std::size_t i = 0; i < Hotkeys.size(); ++i)
            rows.AddHotkeyRow(tx("Hotkey") + QStringLiteral(" %1").arg(i + 1), Hotkeys[i], &Element.HotkeyActions);
    }

    // Group "Optionen": the hint and, in edit mode, the run-time flag.
    void AddOptionRows(TPropScrollbox& rows)
    {
        rows.AddCaptionRow(tx("Optionen"));
        rows.AddEditRow(tx("Hinweistext"), Hint, 0, 190);
        if (Element.userEdit)
            rows.AddCheckRow(tx("Zur Laufzeit einstellbar"), Runtime);
    }

    // The background row, unless the background follows the panel (and,
    // with `transparentToo`, unless the element is transparent).
    void AddBackgroundRow(TPropScrollbox& rows, bool transparentToo)
    {
        if (!Element.BackgroundFollowsPanel && !(transparentToo && Element.GetBisteTransparent()))
            rows.AddColorRow(tx("Hintergrund"), Background);
    }

    void Apply()
    {
        Element.SetHint(Hint);
        Element.LaufzeitEinstellbar = Runtime;
        for (std::size_t i = 0; i < Hotkeys.size(); ++i) {
            THotkey& h = *Element.Hotkeys[i];
            h.Key = Hotkeys[i].Key;
            h.Shift = Hotkeys[i].Shift;
            h.Alt = Hotkeys[i].Alt;
            h.Ctrl = Hotkeys[i].Ctrl;
            h.Action = Hotkeys[i].Action;
        }
        Element.SetHintergrundFarbe(Background);
    }

    TPanelElement& Element;
    QString Hint;
    bool Runtime;
    TColor Background = Element.HintergrundFarbe;
    std::vector<THotkey> Hotkeys;
};

// The dialog of an element, captioned with its hint: `addRows` fills it, the
// option rows close it. Once it has closed, the copies go back to the
// element.
int showDialog(TPanelElement& e, int helpContext, const std::function<void(TPropScrollbox&, CommonCopies&)>& addRows)
{
    TDefault_Dlg& dialog = the_Default_Dlg();
    dialog.PropScrollbox.Clear();
    dialog.Caption = e.HintText();
    dialog.HelpContext = helpContext;
    CommonCopies common(e);
    addRows(dialog.PropScrollbox, common);
    common.AddOptionRows(dialog.PropScrollbox);
    const int result = dialog.ShowModal();
    common.Apply();
    return result;
}

// Dialog index (left, centre, right) and stored alignment (left, right,
// centre).
constexpr int kAlignmentOfIndex[3] = {TNumDisplay::AlignLeft, TNumDisplay::AlignCentre, TNumDisplay::AlignRight};

int indexOfAlignment(int alignment)
{
    for (int i = 0; i < 3; ++i)
        if (kAlignmentOfIndex[i] == alignment)
            return i;
    return 1;
}

// Groups "Farbe" (the text and the background) and "Schriftart" of the
// elements that show a text.
void addTextRows(TPropScrollbox& rows, CommonCopies& common, TFont& font)
{
    rows.AddCaptionRow(tx("Farbe"));
    rows.AddColorRow(tx("Text"), font.Color);
    common.AddBackgroundRow(rows, true);
    rows.AddCaptionRow(tx("Schriftart"));
    rows.AddFontNameRow(tx("Schriftart"), font);
    rows.AddFontStyleRow(tx("Stil"), font);
}

// Group "Anzeige": format, unit and autorange.
void addNumberRows(TPropScrollbox& rows, TNumDisplay& e, QString& unit)
{
    rows.AddCaptionRow(tx("Anzeige"));
    rows.AddFormatRow(tx("Format"), e.NumberFormat);
    rows.AddEditRow(tx("Einheit"), unit, 10, 64);
    rows.AddCheckRow(QStringLiteral("AutoRange"), e.AutoRange);
}

} // namespace

int TNumDisplay::EditProperties()
{
    return EditNumberProperties(dynamic_cast<TTDisplay*>(this) ? 18042 : 18030);
}

int TNumDisplay::EditNumberProperties(int helpContext)
{
    TFont font = Font;
    font.Size = display::PointSize(font);
    QString unit = Unit();
    int alignment = indexOfAlignment(TextAlignment);
    const int result = showDialog(*this, helpContext, [&](TPropScrollbox& rows, CommonCopies& common) {
        addTextRows(rows, common, font);
        if (m_textMode)
            rows.AddComboRow(tx("Ausrichtung"), alignment, {tx("Links"), tx("Mitte"), tx("Rechts")}, 80);
        else
            addNumberRows(rows, *this, unit);
    });
    display::TakePointSize(font);
    Font = font;
    TextAlignment = kAlignmentOfIndex[std::clamp(alignment, 0, 2)];
    SetUnit(unit);
    update();
    return result;
}

int TLEDDisplay::EditProperties()
{
    TColor inactive = m_label->InactiveColour();
    int segHeight = m_label->SegmentHeight(), segWidth = m_label->SegmentWidth(),
        thickness = m_label->SegmentThickness();
    QString unit = Unit();
    const int result = showDialog(*this, 18044, [&](TPropScrollbox& rows, CommonCopies& common) {
        rows.AddCaptionRow(tx("Farbe"));
        rows.AddColorRow(tx("Inaktive Segmente"), inactive);
        common.AddBackgroundRow(rows, true);
        rows.AddCaptionRow(QStringLiteral("LED"));
        rows.AddSpinRow(tx("Höhe"), segHeight, 1, 255, 64);
        rows.AddSpinRow(tx("Breite"), segWidth, 1, 255, 64);
        rows.AddSpinRow(tx("Dicke"), thickness, 1, 255, 64);
        addNumberRows(rows, *this, unit);
    });
    m_label->SetInactiveColour(inactive);
    m_label->SetSegmentGeometry(segHeight, segWidth, thickness);
    SetUnit(unit);
    update();
    return result;
}

int T7Segment::EditProperties()
{
    TColor on = m_lcd->LightOnColor(), off = m_lcd->LightOffColor();
    const int result = showDialog(*this, 18045, [&](TPropScrollbox& rows, CommonCopies&) {
        rows.AddColorRow(QStringLiteral("Segment [H]"), on);
        rows.AddColorRow(QStringLiteral("Segment [L]"), off);
    });
    if (on != m_lcd->LightOnColor())
        m_lcd->SetLightOnColor(on);
    if (off != m_lcd->LightOffColor())
        m_lcd->SetLightOffColor(off);
    return result;
}

int THexDisplay::EditProperties()
{
    TColor colour = m_zeichenFarbe;
    const int result = showDialog(*this, 18040, [&](TPropScrollbox& rows, CommonCopies& common) {
        rows.AddColorRow(tx("Farbe"), colour);
        common.AddBackgroundRow(rows, false);
    });
    SetZeichenFarbe(colour);
    return result;
}

int TCounter::EditProperties()
{
    int digits = m_digits;
    const int presetBefore = Vorgabe;
    QString preset = QString::number(Vorgabe);
    TColor colour = ZiffernFarbe;
    const int result = showDialog(*this, 18050, [&](TPropScrollbox& rows, CommonCopies& common) {
        rows.AddSpinRow(tx("Stellen"), digits, 1, kMaxDigits, 64);
        rows.AddNumberRow(tx("Vorgabe"), preset, 8, 64, TextRule::WholeNumber);
        rows.AddColorRow(tx("Farbe"), colour);
        common.AddBackgroundRow(rows, false);
        common.AddHotkeyRows(rows);
    });
    // Cancel leaves the counter as it was, its count included.
    if (result != mrOk)
        return result;
    ZiffernFarbe = colour;
    Vorgabe = WholeNumber(preset).value_or(Vorgabe);
    SetDigits(digits);
    // Only a new preset starts the count again; an OK that left it keeps
    // the count (the one the panel settings file gave, say).
    if (userEdit && Vorgabe != presetBefore)
        SetCount(Vorgabe);
    m_box->update();
    update();
    return result;
}

int TASCII_Display::EditProperties()
{
    TFont font = MemoFont;
    font.Size = display::PointSize(font);
    const int result = showDialog(*this, 0, [&](TPropScrollbox& rows, CommonCopies& common) {
        addTextRows(rows, common, font);
        common.AddHotkeyRows(rows);
    });
    display::TakePointSize(font);
    MemoFont = font;
    applyLook();
    return result;
}
