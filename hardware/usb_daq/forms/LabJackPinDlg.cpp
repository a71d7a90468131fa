/*
 * Shows the modal settings dialog of one LabJack pin, with rows chosen by the shape of its
 * settings. Execute builds the rows and reports whether the user confirmed. For the two shapes
 * with a pair of combo rows, UpdatePinDialog runs once before the dialog opens and again on each
 * row change, so that rows which do not apply are greyed out.
 */
#include "hardware/usb_daq/forms/LabJackPinDlg.h"

#include "core/PropertyDlg.h"
#include "core/Translation.h"

namespace {

// The rows' width.
constexpr int kComboWidth = 150;

} // namespace

// FIO0..FIO7 take positions 0..7 and EIO0..EIO7 positions 8..15. In the negative channel list
// "Single ended" comes first, so FIO0 is 1, EIO7 is 16 and "V ref" is 17.
QStringList TLabJackPinDlg::LineItems()
{
    QStringList items;
    for (const char* letter : {"FIO", "EIO"})
        for (int n = 0; n < 8; ++n)
            items << QString::fromLatin1(letter) + QString::number(n);
    return items;
}

bool TLabJackPinDlg::Execute(const QString& caption, TLabJackPinSettings& settings)
{
    using Shape = TLabJackPinSettings::Shape;
    TDefault_Dlg dialog;
    dialog.Caption = caption;
    dialog.HelpContext = 0;
    dialog.PinButtonVisible = false;
    TPropScrollbox& rows = dialog.PropScrollbox;
    // The combo row needs an integer, so the flag is edited as 0 or 1. Shapes without a direction
    // row leave it alone, and output gets its old value back on OK.
    int direction = settings.output ? 1 : 0;
    switch (settings.shape) {
    case Shape::Flexible: {
        QStringList negative = {QStringLiteral("Single ended")};
        negative << LineItems() << QStringLiteral("V ref") << QStringLiteral("0 - 3.6");
        const QStringList modes = {QStringLiteral("Digital IN"), QStringLiteral("Digital OUT"),
                                   QStringLiteral("Analog. IN")};
        rows.AddComboRow(QStringLiteral("Flexible mode"), settings.mode, modes, kComboWidth);
        rows.AddComboRow(QStringLiteral("Neg. Channel"), settings.negativeChannel, negative, kComboWidth);
        break;
    }
    case Shape::Analog:
        rows.AddComboRow(Translate(QStringLiteral("Polarität")), settings.polarity,
                         {Translate(QStringLiteral("Unipolar")), Translate(QStringLiteral("Bipolar"))}, kComboWidth);
        rows.AddComboRow(Translate(QStringLiteral("Bereich")), settings.range,
                         {QStringLiteral("5,000 V"), QStringLiteral("2,500 V"), QStringLiteral("1,250 V"),
                          QStringLiteral("0,625 V")},
                         kComboWidth);
        break;
    case Shape::Direction:
        rows.AddComboRow(Translate(QStringLiteral("Richtung")), direction,
                         {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))}, kComboWidth);
        break;
    case Shape::OnlyCheck: break;
    }
    rows.AddCheckRow(Translate(QStringLiteral("Kanal deaktivieren")), settings.disabled);
    if (settings.shape == Shape::Flexible || settings.shape == Shape::Analog) {
        const bool u3 = settings.shape == Shape::Flexible;
        // The handlers hold a reference to the local dialog, which is valid because the rows
        // belong to that dialog.
        for (const auto& row : rows.Rows())
            row->OnChange = [&dialog, u3](const QVariant&) { UpdatePinDialog(dialog, u3); };
        UpdatePinDialog(dialog, u3);
    }
    if (dialog.ShowModal() != mrOk)
        return false;
    settings.output = direction == 1;
    return true;
}

void TLabJackPinDlg::UpdatePinDialog(TDefault_Dlg& dialog, bool u3)
{
    TProp* first = nullptr;
    TProp* second = nullptr;
    TProp* check = nullptr;
    for (const auto& row : dialog.PropScrollbox.Rows()) {
        if (row->Kind == PropKind::Check)
            check = row.get();
        else if (row->Kind == PropKind::Combo)
            (first ? second : first) = row.get();
    }
    if (!first || !second || !check)
        return;
    // A disabled channel locks both rows but keeps their pending choices, which are there again
    // when the check is removed.
    if (check->Pending.toBool()) {
        first->SetEnabled(false);
        second->SetEnabled(false);
        return;
    }
    first->SetEnabled(true);
    // U3: the negative channel only for "Analog. IN"; UE9: the range only
    // while unipolar.
    const bool open = u3 ? first->Pending.toInt() == TLabJackPinSettings::AnalogIn : first->Pending.toInt() == 0;
    second->SetEnabled(open);
    // A locked second row falls back to its first item: "Single ended" for the U3, "5,000 V" for
    // the UE9.
    if (!open)
        second->Pending = 0;
}
