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
    // The run-time switch is offered only outside a simulation and outside run-time mode. An
    // interface with its own form shows it through the RuntimeEdit fields; for the others a check
    // row is added to the dialog.
    const bool runTimeBox = !SimulationRunning && !RunTimeMode;
    const bool ownForm = iface.HasOwnForm();
    iface.RuntimeEditVisible = runTimeBox && ownForm;
    iface.RuntimeEditChecked = RunTimeAdjustable;
    if (runTimeBox && !ownForm)
        dialog->PropScrollbox.AddCheckRow(Translate(QStringLiteral("Zur Laufzeit einstellbar")), RunTimeAdjustable);
    if (!RunTimeMode)
        dialog->HelpContext = iface.HelpContext;
    const int result = iface.Configure();
    if (result == mrOk) {
        iface.setKonfigData();
        // The accepted settings may have changed the number of pins, so the counts are taken over
        // again.
        SetInputCount(iface.OutputCount);
        SetOutputCount(iface.GetInputCount());
        if (iface.RuntimeEditVisible)
            RunTimeAdjustable = iface.RuntimeEditChecked;
    } else {
        iface.RestoreConfig();
    }
    // The interface only borrows the dialog owned here; its pointer is cleared before the dialog
    // is freed.
    iface.Dialog = nullptr;
    iface.RuntimeEditVisible = false;
    dialog.reset();
    // Renamed after a cancel too, from the restored settings.
    NameInputs();
    NameOutputs();
    return result;
}
