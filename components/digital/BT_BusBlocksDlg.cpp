// The properties dialogs of the bus driver and the address decoder.

#include "components/digital/BT_Adressdekoder.h"
#include "components/digital/BT_Bustreiber.h"
#include "components/digital/DigitalDlg.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

namespace {

// The chosen code, or `current` when the row was left without a selection.
int chosenCode(int code, int current)
{
    return code >= 0 && code <= 3 ? code : current;
}

} // namespace

int TBTBustreiber::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::TypeName);
    int code = ChannelCode();
    dialog.AddWidthRow(Translate(QStringLiteral("Kanäle")), code);
    const int result = dialog.Show();
    SetChannels(chosenCode(code, ChannelCode()));
    return result;
}

int TBTAdressdekoder::EditProperties()
{
    DigitalDialog dialog(*this, DigitalDialog::Caption::UserName);
    // The width changes the pins: never during a run or in a compiled program.
    const bool widthShown = !SimulationRunning && !RunTimeMode;
    int code = AddressWidthCode();
    if (widthShown)
        dialog.AddWidthRow(Translate(QStringLiteral("Eingänge")), code);
    QString low = HexAddress(LowAddress);
    QString high = HexAddress(HighAddress);
    dialog.Rows().AddRangeRow(Translate(QStringLiteral("Adressbereich")) + QStringLiteral(" [hex]"), low, high,
                              TextRule::Hex);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    if (widthShown)
        SetAddressWidth(chosenCode(code, AddressWidthCode()));
    // A cancelled dialog leaves both texts as they were.
    LowAddress = DialogHexWord(low);
    HighAddress = DialogHexWord(high);
    return result;
}
