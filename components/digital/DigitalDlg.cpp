/*
 * Builds the width row on the generic combo row, so code must outlive Show.
 */
#include "components/digital/DigitalDlg.h"

#include "core/PropertyDlg.h"

void DigitalDialog::AddWidthRow(const QString& caption, int& code)
{
    Rows().AddComboRow(caption, code, {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")},
                       64);
}
