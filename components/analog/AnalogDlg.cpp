// The dialogs of the arithmetic blocks and of the members with one numeric
// parameter.

#include "components/analog/AnalogDlg.h"

#include "components/analog/AnalogBase.h"
#include "components/analog/ArithmeticBlock.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int ArithmeticBlock::EditProperties()
{
    return EditInputCount(*this, kMinInputs, kMaxInputs);
}

int ParameterComponent::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    const QString caption = QString::fromUtf8(m_rowCaption);
    dialog.Rows().AddNumberRow(m_literalCaption ? caption : Translate(caption), m_parameter, 0, 64);
    dialog.AddStandardRows();
    return dialog.Show();
}
