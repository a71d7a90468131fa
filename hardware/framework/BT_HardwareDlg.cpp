// The hardware component's settings dialog: the interface's own dialog with
// its rows, and the run-time row of the component.

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

int TBTHardware::EditProperties()
{
    if (!m_interface)
        return mrCancel;
    TIOInterface& iface = *m_interface;
    iface.RunTimeMode = RunTimeMode;
    iface.Running = SimulationRunning;
    std::unique_ptr<TDefault_Dlg> dialog = iface.CreateDialog();
    iface.Dialog = dialog.get();
    iface.getKonfigData();
    if (!SimulationRunning && !RunTimeMode)
        dialog->PropScrollbox.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), RunTimeAdjustable);
    if (!RunTimeMode)
        dialog->HelpContext = iface.HelpContext;
    const int result = iface.Configure();
    if (result == mrOk) {
        iface.setKonfigData();
        SetInputCount(iface.OutputCount);
        SetOutputCount(iface.GetInputCount());
    } else {
        iface.RestoreConfig();
    }
    iface.Dialog = nullptr;
    dialog.reset();
    NameInputs();
    NameOutputs();
    return result;
}
