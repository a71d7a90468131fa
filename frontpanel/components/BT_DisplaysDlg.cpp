// The text display's dialog: its sixteen texts, then the standard rows.

#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/components/BT_Displays.h"

int TBTTextDisplay::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::UserName);
    std::array<QString, kTexts> texts = Texts;
    dialog.Rows().AddCaptionRow(Translate(QStringLiteral("Text")));
    // Row i edits the text that Calculate picks for index i, so "E = 5" is shown when E0 and E2
    // are high.
    for (int i = 0; i < kTexts; ++i)
        dialog.Rows().AddEditRow(QStringLiteral("E = %1").arg(i), texts[std::size_t(i)], kTextLength, 180);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    // Keeps each text within kTextLength, the limit WriteToStream uses when storing it.
    for (int i = 0; i < kTexts; ++i)
        Texts[std::size_t(i)] = texts[std::size_t(i)].left(kTextLength);
    return result;
}
