// The slider's properties dialog. Every entry is checked before anything
// is taken: OK with a range or default that is no whole number of 16 bits
// is refused with a message, and the dialog stays open.

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"

#include <optional>
#include <vector>

using adjustor::TwoWords;

namespace {

// The whole number of a text within 16 bits; none otherwise.
std::optional<int> ShortOf(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767)
        return std::nullopt;
    return int(v);
}

} // namespace

int TSlider::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = HintText();
    dlg.HelpContext = m_digital ? 18115 : 18155;
    TPropScrollbox& rows = dlg.PropScrollbox;
    QString low = FloatToText(m_minWert), high = FloatToText(m_maxWert), preset = FloatToText(Vorgabe);
    bool whole = GanzWert, vertical = m_senkrecht, detent = Einrasten;
    int characteristic = Charakteristik, scale = SkalenCharakteristik;
    int divisions = Teilungen, distance = Abstand, start = SkalenStart;
    TColor scaleColour = SkalenFarbe;
    adjustor::TElementOptions options(*this);
    // The rows whose texts must be whole numbers of 16 bits.
    std::vector<const TProp*> numbers;
    if (!m_digital) {
        rows.AddRangeRow(Translate(QStringLiteral("Bereich")), low, high, TextRule::WholeNumber);
        numbers.push_back(&rows.LastRow());
    }
    rows.AddCheckRow(Translate(QStringLiteral("Ganze Werte")), whole);
    rows.AddNumberRow(Translate(QStringLiteral("Vorgabe")), preset, 40, 64, TextRule::WholeNumber);
    numbers.push_back(&rows.LastRow());
    rows.AddComboRow(Translate(QStringLiteral("Charakteristik")), characteristic,
                     {Translate(QStringLiteral("Linear")), TwoWords("Logarithmisch", "Auf"),
                      TwoWords("Logarithmisch", "Ab")},
                     120);
    rows.AddCheckRow(Translate(QStringLiteral("Senkrecht")), vertical);
    rows.AddCaptionRow(Translate(QStringLiteral("Knopf")));
    rows.AddCheckRow(Translate(QStringLiteral("Mittelstellung einrastend")), detent);
    adjustor::AddScaleRows(rows, scaleColour, divisions, distance, start, scale);
    options.AddRows(rows, *this);
    // The rows refuse what is no whole number; this, a whole number beyond
    // 16 bits.
    dlg.CanAccept = [numbers] {
        QStringList texts;
        for (const TProp* row : numbers)
            texts << (row->Kind == PropKind::Range ? row->Pending.toStringList() : QStringList{row->Pending.toString()});
        for (const QString& text : texts)
            if (!ShortOf(text)) {
                showError(Lang3("\"%1\" ist keine ganze Zahl von -32768 bis 32767.",
                                "\"%1\" is not a whole number from -32768 to 32767.",
                                "\"%1\" n'est pas un nombre entier de -32768 à 32767.")
                              .arg(text));
                return false;
            }
        return true;
    };
    const int result = dlg.ShowModal();
    // Cancel leaves the slider as it was, where it was moved.
    if (result != mrOk)
        return result;
    const std::optional<int> min = ShortOf(low), max = ShortOf(high), def = ShortOf(preset);
    if (!min || !max || !def)
        return mrCancel;
    // All entries are good: the slider takes every one of them.
    options.ApplyTo(*this);
    GanzWert = whole;
    Einrasten = detent;
    Charakteristik = std::clamp(characteristic, 0, 2);
    SkalenCharakteristik = std::clamp(scale, 0, 3);
    SetSkalenFarbe(scaleColour);
    SetMinWert(*min);
    SetMaxWert(*max);
    Vorgabe = *def;
    if (Vorgabe < m_minWert)
        Vorgabe = m_minWert;
    if (Vorgabe > m_maxWert)
        Vorgabe = m_maxWert;
    if (userEdit)
        SetWert(Vorgabe);
    Teilungen = divisions;
    Abstand = distance;
    SkalenStart = start;
    SetSenkrecht(vertical);
    Relayout();
    update();
    return result;
}
