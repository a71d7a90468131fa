/*
 * Shows the property dialog of the single-colour LED, with a check row preset from the present
 * outputs that stands for three sensor outputs or none.
 */
#include "components/common/KitDlg.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "frontpanel/components/BT_LED.h"

int TBTLed::EditProperties()
{
    KitDialog dialog(*this, KitDialog::Caption::TypeName);
    bool sensors = HasSensorOutputs();
    dialog.Rows().AddCheckRow(Translate(QStringLiteral("Sensorausgänge")), sensors);
    dialog.AddStandardRows();
    const int result = dialog.Show();
    SetOutputCount(sensors ? 3 : 0);
    return result;
}
