// The properties dialogs of the string components.

#include "components/common/KitDlg.h"
#include "components/misc/StringComponents.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

// The row edits a local copy, and the member is set after mrOk alone, so any other way of closing
// leaves the constant as it was. The dialogs built below follow the same pattern.
int TBT_Str_Fest::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    QString constant = m_constant;
    dialog.Rows().AddEditRow(Translate(QStringLiteral("String")), constant, 0, 200);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk)
        m_constant = constant;
    return result;
}

int TBTStrPlus::EditProperties()
{
    return EditInputCount(*this, kMinInputs, kMaxInputs);
}

int TBTStrMux::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    the_Default_Dlg().Caption = TypePrefix();
    int size = SizeIndex();
    // The row works on an index, not on the channel count: index 2 shows "8" and gives m_bits = 3,
    // thus 1 << 3 = 8 channels. An index outside 0..3 is ignored on return.
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Kanäle")), size,
                              {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")},
                              64);
    const int result = dialog.Show();
    if (result == mrOk && size >= 0 && size <= 3)
        SetSizeIndex(size);
    return result;
}

int TBTStrFormat::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    TFormat format = m_format;
    dialog.Rows().AddFormatRow(Translate(QStringLiteral("Format")), format);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk)
        m_format = format;
    return result;
}

int TBTStrParts::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    QStringList separators;
    // The list index is the character code itself, so the chosen row goes to SetSeparator
    // unconverted; code 59 reads "$3B - ;". toUpper runs before the character is appended, which
    // keeps "a" in lower case.
    for (int code = 0; code < 256; ++code)
        separators << QStringLiteral("$%1 - ").arg(code, 2, 16, QLatin1Char('0')).toUpper() +
                          misc::CodeChar(static_cast<unsigned char>(code));
    int separator = m_separator;
    dialog.Rows().AddComboRow(Translate(QStringLiteral("Trennzeichen")), separator, separators, 64);
    // SetParts may recreate the output pins, so the count is offered only outside a run; the
    // separator stays editable throughout.
    const bool editable = !SimulationRunning && !RunTimeMode;
    int outputs = OutputCount() - kMinOutputs;
    if (editable) {
        QStringList counts;
        for (int n = kMinOutputs; n <= kMaxOutputs; ++n)
            counts << QString::number(n);
        dialog.Rows().AddComboRow(QStringLiteral("Ausgänge"), outputs, counts, 64);
    }
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (result == mrOk) {
        if (separator >= 0)
            SetSeparator(separator);
        // Index 0 stands for kMinOutputs, so index 6 gives 8 outputs.
        if (editable && outputs >= 0)
            SetParts(kMinOutputs + outputs);
    }
    return result;
}
