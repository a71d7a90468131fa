/*
 * Carries values from the callers' variables into editable rows and back again. Adding a row
 * stores a pointer to the caller's variable and, for rows edited in place, a copy of its value in
 * Pending, so the variable has to outlive the row. ShowModal presents the rows until the answer is
 * not OK or Accepts agrees; Finish then writes back on OK and empties the dialog. Rows therefore
 * have to be added again before each showing. The presenter and the free hook are shared by all
 * dialogs.
 */
#include "core/PropertyDlg.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Hotkey.h"
#include "core/Messages.h"
#include "core/NumberConventions.h"
#include "core/Translation.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Not owned: whoever installs a presenter keeps it alive until another one or nullptr replaces it.
PropertyDialogPresenter* g_presenter = nullptr;

// Never freed: dialogs that are static objects are freed at exit, in no
// order with the statics of this file.
std::function<void()>& freeHook()
{
    static auto* hook = new std::function<void()>;
    return *hook;
}

QVariantList timeOfDay(TDateTime value)
{
    // floor, unlike truncation, keeps the fraction from going negative: -0.25 gives 0.75, shown as
    // 18:00:00.
    double fraction = value - std::floor(value);
    int seconds = static_cast<int>(std::nearbyint(fraction * 86400.0));
    // Rounding in the last half second of a day gives 86400, which would split into 24:00:00; the
    // clamp makes it 23:59:59.
    seconds = std::clamp(seconds, 0, 86399);
    return {seconds / 3600, seconds / 60 % 60, seconds % 60};
}

// The texts of a text row in the order of their parts.
QStringList textsOf(const QVariant& value, PropKind kind)
{
    // A single text becomes a list of one, so FirstRefused can check edit and range rows with the
    // same loop.
    return kind == PropKind::Range ? value.toStringList() : QStringList{value.toString()};
}

} // namespace

bool FollowsRule(TextRule rule, const QString& text)
{
    switch (rule) {
    case TextRule::Text:
        return true;
    case TextRule::Number:
        return DialogDecimal(text).has_value();
    case TextRule::WholeNumber:
        return WholeNumber(text).has_value();
    case TextRule::Hex:
        return ReadHexWord(text).has_value();
    }
    return false;
}

QString RefusalMessage(TextRule rule, const QString& text)
{
    switch (rule) {
    case TextRule::Number: {
        // The text is parsed again just to learn why it failed: the flag tells a number too large
        // for a double from a text that is no number.
        bool outOfRange = false;
        DialogDecimal(text, &outOfRange);
        if (outOfRange)
            return Lang3("'%1' liegt außerhalb des Zahlenbereichs: erlaubt sind Zahlen bis 1,7E308 (Betrag).",
                         "'%1' is out of range: numbers up to 1.7E308 in magnitude are allowed.",
                         "'%1' est hors limites : les nombres sont admis jusqu'à 1,7E308 en valeur absolue.")
                .arg(text);
        return Lang3("'%1' ist kein gültiger Gleitkommawert.", "'%1' is not a valid floating point value.",
                     "'%1' n'est pas une valeur à virgule flottante valide.")
            .arg(text);
    }
    case TextRule::WholeNumber:
        return Lang3("'%1' ist kein gültiger ganzzahliger Wert.", "'%1' is not a valid integer value.",
                     "'%1' n'est pas une valeur entière valide.")
            .arg(text);
    case TextRule::Hex:
        return Lang3("'%1' ist kein gültiger Hexadezimalwert. Erwartet werden 1 bis 4 Hexadezimalziffern "
                     "(0-9, A-F), wahlweise mit \"$\" oder \"0x\" davor, z. B. 3F8, $3F8 oder 0x3F8.",
                     "'%1' is not a valid hexadecimal value. Expected are 1 to 4 hexadecimal digits (0-9, A-F), "
                     "optionally after \"$\" or \"0x\", e.g. 3F8, $3F8 or 0x3F8.",
                     "'%1' n'est pas une valeur hexadécimale valide. Sont attendus 1 à 4 chiffres hexadécimaux "
                     "(0-9, A-F), précédés au choix de « $ » ou « 0x », p. ex. 3F8, $3F8 ou 0x3F8.")
            .arg(text);
    case TextRule::Text:
        break;
    }
    // The Text rule refuses nothing, so it has no message.
    return {};
}

void TProp::Change(const QVariant& value)
{
    Pending = value;
    if (OnChange)
        OnChange(Pending);
}

void TProp::SetEnabled(bool enabled)
{
    Enabled = enabled;
    if (OnStateChanged)
        OnStateChanged(*this);
}

void TProp::SetVisible(bool visible)
{
    Visible = visible;
    if (OnStateChanged)
        OnStateChanged(*this);
}

// Rows are held by pointer so that a TProp keeps its address while the vector grows; references
// from LastRow and FindRow stay valid until Clear.
TProp& TPropScrollbox::add(PropKind kind, const QString& caption)
{
    auto row = std::make_unique<TProp>();
    row->Kind = kind;
    row->Caption = caption;
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

void TPropScrollbox::AddColorRow(const QString& caption, TColor& color)
{
    TProp& p = add(PropKind::Color, caption);
    p.ColorVar = &color;
    p.Pending = QVariant::fromValue(static_cast<uint>(color));
}

void TPropScrollbox::AddFontNameRow(const QString& caption, TFont& font)
{
    TProp& p = add(PropKind::FontName, caption);
    p.FontVar = &font;
    // The size travels as text beside the name; WriteBack has to parse it again.
    p.Pending = QStringList{font.Name, QString::number(font.Size)};
}

void TPropScrollbox::AddFontStyleRow(const QString& caption, TFont& font)
{
    TProp& p = add(PropKind::FontStyle, caption);
    p.FontVar = &font;
    p.Pending = int(font.Style);
}

void TPropScrollbox::AddHotkeyRow(const QString& caption, THotkey& hotkey, const QStringList* functions)
{
    TProp& p = add(PropKind::Hotkey, caption);
    p.HotkeyVar = &hotkey;
    // Kept apart from Items because a null list and an empty one both leave Items empty, yet only
    // with a list given does WriteBack store the action.
    p.HasFunctions = functions != nullptr;
    if (functions)
        p.Items = *functions;
    // WriteBack reads these five values by position, so the order here and there must change
    // together.
    p.Pending = QVariantList{int(hotkey.Key), hotkey.Shift, hotkey.Ctrl, hotkey.Alt,
                             p.HasFunctions ? hotkey.Action : -1};
}

void TPropScrollbox::AddComboRow(const QString& caption, int& index, const QStringList& items, int width)
{
    TProp& p = add(PropKind::Combo, caption);
    p.IntVar = &index;
    p.Items = items;
    p.Width = width;
    // With 3 items an index of 7 is pending as -1; WriteBack skips negative values, so the
    // variable stays 7.
    p.Pending = (index >= 0 && index < items.size()) ? index : -1;
}

void TPropScrollbox::AddImageComboRow(const QString& caption, int& index, const QStringList& items, int width,
                                      const QList<QImage>& images)
{
    TProp& p = add(PropKind::ImageCombo, caption);
    p.IntVar = &index;
    p.Items = items;
    p.Width = width;
    p.Images = images;
    p.Pending = (index >= 0 && index < items.size()) ? index : -1;
}

void TPropScrollbox::AddEditComboRow(const QString& caption, QString& text, const QStringList& items, int width)
{
    TProp& p = add(PropKind::EditCombo, caption);
    p.TextVar = &text;
    p.Items = items;
    p.Width = width;
    p.Pending = text;
}

void TPropScrollbox::AddCaptionRow(const QString& caption)
{
    // Has no binding; besides showing its text, the row marks where ToggleGroup starts and stops.
    add(PropKind::Caption, caption);
}

void TPropScrollbox::AddEditRow(const QString& caption, QString& text, int maxLength, int width)
{
    TProp& p = add(PropKind::Edit, caption);
    p.TextVar = &text;
    p.MaxLength = maxLength;
    p.Width = width;
    // A maxLength of 0 means no limit. The cut applies to the pending text, so with a limit of 3
    // "abcdef" is pending as "abc", and OK stores that.
    p.Pending = maxLength > 0 ? text.left(maxLength) : text;
}

void TPropScrollbox::AddNumberRow(const QString& caption, QString& text, int maxLength, int width, TextRule rule)
{
    // A hex row's digits may follow "$" or "0x". The number the row shows
    // is never cut (the block would read a cut one differently); only what
    // is typed is held to the length.
    if (rule == TextRule::Hex && maxLength > 0)
        maxLength += 2;
    // A hex row with room for 4 digits has 6 by now; a stored text of 9 characters raises that to
    // 9, so the cut in AddEditRow takes nothing away.
    if (rule != TextRule::Text && maxLength > 0)
        maxLength = std::max(maxLength, int(text.size()));
    AddEditRow(caption, text, maxLength, width);
    TProp& p = *m_rows.back();
    p.Rule = rule;
    // Has to follow AddEditRow, which fills Pending. FirstRefused lets this exact text pass even
    // if it breaks the rule.
    p.Preset = p.Pending;
}

void TPropScrollbox::AddMemoRow(const QString& caption, QStringList& lines, int width, int height)
{
    TProp& p = add(PropKind::Memo, caption);
    p.LinesVar = &lines;
    p.Width = width;
    p.Height = height;
    p.Pending = lines;
}

void TPropScrollbox::AddCheckRow(const QString& caption, bool& value)
{
    TProp& p = add(PropKind::Check, caption);
    p.BoolVar = &value;
    p.Pending = value;
}

void TPropScrollbox::AddFileRow(const QString& caption, QString& fileName, int maxLength, int width,
                                const QString& filter, const QString& defaultExt)
{
    TProp& p = add(PropKind::File, caption);
    p.TextVar = &fileName;
    p.MaxLength = maxLength;
    p.Width = width;
    p.Filter = filter;
    p.DefaultExt = defaultExt;
    // Unlike the text in AddEditRow, the name is kept whole even when longer than maxLength: a cut
    // path would name another file.
    p.Pending = fileName;
}

void TPropScrollbox::AddSaveFileRow(const QString& caption, QString& fileName, int maxLength, int width,
                                    const QString& filter, const QString& defaultExt)
{
    AddFileRow(caption, fileName, maxLength, width, filter, defaultExt);
    // WriteBack treats both file kinds alike; the kind only lets the presenter tell them apart.
    m_rows.back()->Kind = PropKind::SaveFile;
}

void TPropScrollbox::AddSpinRow(const QString& caption, int& value, int min, int max, int width)
{
    TProp& p = add(PropKind::Spin, caption);
    p.IntVar = &value;
    p.Min = min;
    p.Max = max;
    p.Width = width;
    // The box shows a value beyond its range at the nearest end; the row
    // keeps the stored value until the user sets another.
    p.Pending = value;
}

void TPropScrollbox::AddNumberRow(const QString& caption, Extended& value, int maxLength, int width)
{
    TProp& p = add(PropKind::Edit, caption);
    p.NumberVar = &value;
    p.Width = width;
    p.Pending = NumberToText(value);
    // Pending must be set before this line, since the limit grows to the length of the shown text.
    // A maxLength of 0 or less gives 0, no limit.
    p.MaxLength = maxLength > 0 ? std::max(maxLength, int(p.Pending.toString().size())) : 0;
    p.Rule = TextRule::Number;
    // WriteBack compares the typed text with this one to decide whether the stored number is
    // replaced at all.
    p.Preset = p.Pending;
}

void TPropScrollbox::AddRangeRow(const QString& caption, Extended& low, Extended& high)
{
    TProp& p = add(PropKind::Range, caption);
    p.NumberVar = &low;
    p.HighNumberVar = &high;
    p.Pending = QStringList{NumberToText(low), NumberToText(high)};
    p.Rule = TextRule::Number;
    p.Preset = p.Pending;
}

void TPropScrollbox::AddRangeRow(const QString& caption, QString& low, QString& high, TextRule rule)
{
    TProp& p = add(PropKind::Range, caption);
    // NumberVar stays null here, which is how WriteBack tells a range of texts from a range of
    // stored numbers.
    p.TextVar = &low;
    p.HighVar = &high;
    p.Pending = QStringList{low, high};
    p.Rule = rule;
    p.Preset = p.Pending;
}

void TPropScrollbox::AddDayTimeRow(const QString& caption, TDateTime& value)
{
    TProp& p = add(PropKind::DayTime, caption);
    p.TimeVar = &value;
    p.Pending = timeOfDay(value);
}

void TPropScrollbox::AddFormatRow(const QString& caption, TFormat& format)
{
    TProp& p = add(PropKind::Format, caption);
    // Pending stays empty and WriteBack passes over this kind, so OK and Cancel make no difference
    // to the format here.
    p.FormatVar = &format;
}

TProp& TPropScrollbox::LastRow()
{
    // At least one row must have been added; release builds usually drop this check, and back() on
    // an empty vector is undefined.
    Q_ASSERT(!m_rows.empty());
    return *m_rows.back();
}

TProp* TPropScrollbox::FindRow(const QString& caption)
{
    // Compares captions as they stand now: the header of a collapsed group ends in "..." and is
    // not found under its plain caption.
    for (auto& row : m_rows)
        if (row->Caption == caption)
            return row.get();
    return nullptr;
}

void TPropScrollbox::ToggleGroup(TProp& header)
{
    // The three dots added on collapsing are what chop(3) removes on expanding, so the caption
    // must not change while the group is collapsed.
    header.Collapsed = !header.Collapsed;
    if (header.Collapsed)
        header.Caption += QStringLiteral("...");
    else
        header.Caption.chop(3);
    bool inGroup = false;
    for (auto& row : m_rows) {
        if (row.get() == &header) {
            inGroup = true;
            continue;
        }
        if (!inGroup)
            continue;
        // The next header ends the group: with rows A, 1, 2, B, 3, where A and B are headers,
        // toggling A flips only 1 and 2.
        if (row->Kind == PropKind::Caption)
            break;
        // Changes the flag directly, not through SetVisible, so OnStateChanged is not called and
        // an open window is not told from here.
        row->Visible = !row->Visible;
    }
}

// The result points into the row list, so it has to be used before Clear.
std::optional<TPropScrollbox::RefusedText> TPropScrollbox::FirstRefused()
{
    for (auto& row : m_rows) {
        TProp& p = *row;
        if (p.Rule == TextRule::Text || (p.Kind != PropKind::Edit && p.Kind != PropKind::Range))
            continue;
        const QStringList texts = textsOf(p.Pending, p.Kind);
        const QStringList preset = textsOf(p.Preset, p.Kind);
        // A number row preset with "abc" passes while it still holds "abc", but "abd" is refused.
        // In a range each end is compared with its own preset, so an odd low text does not excuse
        // a typed high one.
        for (int part = 0; part < texts.size(); ++part)
            if (texts[part] != preset.value(part) && !FollowsRule(p.Rule, texts[part]))
                return RefusedText{&p, part, texts[part]};
    }
    return std::nullopt;
}

void TPropScrollbox::WriteBack()
{
    for (auto& row : m_rows) {
        TProp& p = *row;
        // A number's blanks mean nothing: its reader never sees them.
        const auto text = [&p](const QString& t) { return p.Rule == TextRule::Text ? t : t.trimmed(); };
        // A stored number changes only with its text: the text shown has
        // eight digits, the number may have more.
        const auto number = [&](Extended* var, const QString& typed, const QString& shown) {
            // Blanks are trimmed before comparing, so adding a space around the shown text does
            // not count as a change and the hidden digits survive.
            if (text(typed) != shown)
                *var = DialogNumber(text(typed));
        };
        // Each case reads Pending in the form its Add method stored. Lists of a fixed length are
        // checked for it first; with another length the variable keeps its value.
        switch (p.Kind) {
        case PropKind::Color:
            *p.ColorVar = static_cast<TColor>(p.Pending.toUInt());
            break;
        case PropKind::FontName: {
            const QStringList v = p.Pending.toStringList();
            if (v.size() == 2) {
                p.FontVar->Name = v[0];
                bool ok = false;
                const int size = v[1].toInt(&ok);
                // The name is taken even when the size is unusable: "abc" or "0" as size leaves
                // the old size in place.
                if (ok && size > 0)
                    p.FontVar->Size = size;
            }
            break;
        }
        case PropKind::FontStyle:
            // Only the low four style bits are stored: 0x13 becomes 0x03.
            p.FontVar->Style = static_cast<std::uint8_t>(p.Pending.toInt() & 0x0F);
            break;
        case PropKind::Hotkey: {
            const QVariantList v = p.Pending.toList();
            if (v.size() == 5) {
                p.HotkeyVar->Key = static_cast<std::uint16_t>(v[0].toInt());
                p.HotkeyVar->Shift = v[1].toBool();
                p.HotkeyVar->Ctrl = v[2].toBool();
                p.HotkeyVar->Alt = v[3].toBool();
                // Without an action list the row shows no action: the
                // hotkey keeps the one it has.
                if (p.HasFunctions)
                    p.HotkeyVar->Action = v[4].toInt();
            }
            break;
        }
        case PropKind::Combo:
        case PropKind::ImageCombo:
            // No item shown: the value is none of the list's, and stays.
            if (p.Pending.toInt() >= 0)
                *p.IntVar = p.Pending.toInt();
            break;
        // The value is not clamped to Min and Max here: an untouched 150 in a row of 0 to 100
        // stays 150.
        case PropKind::Spin:
            *p.IntVar = p.Pending.toInt();
            break;
        case PropKind::Edit:
            if (p.NumberVar)
                number(p.NumberVar, p.Pending.toString(), p.Preset.toString());
            else
                *p.TextVar = text(p.Pending.toString());
            break;
        case PropKind::EditCombo:
        case PropKind::File:
        case PropKind::SaveFile:
            *p.TextVar = text(p.Pending.toString());
            break;
        case PropKind::Memo:
            *p.LinesVar = p.Pending.toStringList();
            break;
        case PropKind::Check:
            *p.BoolVar = p.Pending.toBool();
            break;
        case PropKind::Range: {
            const QStringList v = p.Pending.toStringList();
            const QStringList shown = p.Preset.toStringList();
            // Each end goes through its own comparison, so editing the high number leaves the low
            // one with all its digits.
            if (v.size() == 2 && p.NumberVar) {
                number(p.NumberVar, v[0], shown.value(0));
                number(p.HighNumberVar, v[1], shown.value(1));
            } else if (v.size() == 2) {
                *p.TextVar = text(v[0]);
                *p.HighVar = text(v[1]);
            }
            break;
        }
        case PropKind::DayTime: {
            const QVariantList v = p.Pending.toList();
            // 18:30:00 gives 66600 / 86400.0, about 0.7708. Only the time of day is stored: a
            // variable that held 2.75 has 0.75 after an unchanged OK.
            if (v.size() == 3)
                *p.TimeVar = (v[0].toInt() * 3600 + v[1].toInt() * 60 + v[2].toInt()) / 86400.0;
            break;
        }
        case PropKind::Caption:
        case PropKind::Format:
            break;
        }
    }
}

TDefault_Dlg::~TDefault_Dlg()
{
    // The hook is looked up at destruction, so one installed after a dialog was created still runs
    // for it.
    if (freeHook())
        freeHook()();
}

int TDefault_Dlg::ShowModal()
{
    int result = mrCancel;
    if (g_presenter) {
        m_open = true;
        // Any answer but mrOk ends the loop without asking Accepts. The rows are not touched
        // between rounds, and m_open stays true while Accepts runs, so a CanAccept check may call
        // AutoSize.
        do
            result = g_presenter->Present(*this);
        while (result == mrOk && !Accepts());
        m_open = false;
    }
    return Finish(result);
}

bool TDefault_Dlg::Accepts()
{
    // The row rules come before CanAccept, so that check sees number texts that either follow
    // their rule or are unchanged presets.
    if (const std::optional<TPropScrollbox::RefusedText> refused = PropScrollbox.FirstRefused()) {
        showMessage(RefusalMessage(refused->Row->Rule, refused->Text), Msg::Icon::Warning, Msg::OkOnly, Caption);
        return false;
    }
    return !CanAccept || CanAccept();
}

void TDefault_Dlg::AutoSize()
{
    // Rows can also be hidden while the dialog is being filled; no window is shown then, and the
    // call does nothing.
    if (m_open && g_presenter)
        g_presenter->AutoSize(*this);
}

void TDefault_Dlg::SetFreeHook(std::function<void()> hook)
{
    // There is one hook for all dialogs; setting a new one replaces the old.
    freeHook() = std::move(hook);
}

int TDefault_Dlg::Finish(int result)
{
    // Every other answer, such as mrNo (7), writes nothing and is returned as mrCancel.
    if (result == mrOk)
        PropScrollbox.WriteBack();
    else
        result = mrCancel;
    // Must come after WriteBack, because it destroys the bindings and pending values along with
    // the rows; references to rows are invalid from here on.
    PropScrollbox.Clear();
    // The shared dialog is used again, and a leftover CanAccept or pin handler would run for the
    // next caller. Caption and HelpContext are not reset.
    PinButtonVisible = false;
    OnPinButton = nullptr;
    CanAccept = nullptr;
    return result;
}

void TDefault_Dlg::SetPresenter(PropertyDialogPresenter* presenter)
{
    g_presenter = presenter;
}

PropertyDialogPresenter* TDefault_Dlg::Presenter()
{
    return g_presenter;
}

TDefault_Dlg& the_Default_Dlg()
{
    // Created at the first call and destroyed at program exit, when its destructor still calls the
    // free hook.
    static TDefault_Dlg dialog;
    return dialog;
}

void AddStandardRows(TPropScrollbox& rows, QString& name, bool& runTimeAdjustable)
{
    // Nothing is added in this case, so LastRow afterwards gives whatever row came before, and
    // there may be none.
    if (SimulationRunning || RunTimeMode)
        return;
    rows.AddCaptionRow(Translate(QStringLiteral("Optionen")));
    // The 0 leaves the length of the name unlimited.
    rows.AddEditRow(Translate(QStringLiteral("Name")), name, 0, 120);
    rows.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), runTimeAdjustable);
}
