#pragma once
// TIOInterface: a device driver. It is a port that owns further ports (its
// sub-ports) and presents all their pins as one merged list to the hardware
// component (BT_Hardware.h): first every device output (IsOutput) sub-port
// by sub-port, then every device input in the same order. The merged pins
// are copies that carry names, ranges and settings; values live in the
// sub-ports' own pins, and every value operation is forwarded through the
// copy's PortIndex and PinIndex (two look-ups and one virtual call, never a
// search by name).
//
// Index conventions: output pin i (0 <= i < OutputCount) is merged pin i;
// input pin j (0 <= j < PinCount - OutputCount) is merged pin
// j + OutputCount.
//
// Settings: getKonfigData takes a snapshot of the whole interface record
// (one for the program: one settings dialog is open at a time); Cancel
// reads it back (RestoreConfig), so every setting and pin range changed
// while the dialog was open returns; setKonfigData drops it. A driver's
// getKonfigData calls the inherited one first and then adds its rows;
// its setKonfigData reads its rows back and then calls the inherited one.
//
// The record: the interface's own port record (the merged copies as its
// pins), then every sub-port's record in list order. The number and order
// of sub-ports are fixed by the constructor.

#include "hardware/framework/IOPort.h"

#include <functional>
#include <memory>
#include <vector>

class IniFile;

class TIOInterface : public TIOPort {
    QX_CLASS(TIOInterface)

public:
    // Sub-port list, an empty merged list, OutputCount 8, HelpContext 35500.
    TIOInterface();
    // ClearSubPorts.
    ~TIOInterface() override;

    // ---- TIOPort operations, for the merged list

    // The sum of the sub-ports' pin counts.
    int PinCount() const override;
    // MachEsJetzt of every sub-port that is not waiting (Busy), in order.
    void MachEsJetzt() override;
    // Forwarded to merged pin i's sub-port and pin; an index outside the
    // merged list raises std::out_of_range.
    void SetPinValue(int i, Extended value) override;
    void SetPinString(int i, const QString& text) override;
    Extended GetPinValue(int i) const override;
    // Input pin i (merged pin i + OutputCount), forwarded to the sub-port;
    // outside the list 0, empty and 0.
    Extended GetInputValue(int i) const override;
    QString GetInputString(int i) const override;
    std::int64_t GetInputTime(int i) const override;
    // ResetPins of every sub-port.
    void ResetPins() override;
    // Drops the configuration snapshot.
    void setKonfigData() override;
    // Takes the configuration snapshot; BaseAddressText and BaseAddressEdit
    // from BaseAddress.
    void getKonfigData() override;
    // The own record, then every sub-port's.
    void writeToStream(StreamWriter& writer) override;
    // The own record, every sub-port's in order, then BuildPinList. A merged
    // pin naming a sub-port or pin that is not there raises StreamError.
    void readFromStream(StreamReader& reader) override;
    // The port-I/O device is opened and the ports are asked for
    // (RequestPortAccess; ports asked for and not granted are told to the
    // user, NoticeNoPortAccess), then active, then SimStart of every
    // sub-port.
    void SimStart() override;
    // Inactive, SimStop of every sub-port.
    void SimStop() override;
    // The sub-ports' lines, each after its UpdateInfo.
    void UpdateInfo() override;
    // Trigger of every sub-port.
    void Trigger() override;

    // ---- virtual operations added

    // Texts of merged pins; "Pin nicht vorhanden!" outside the list.
    virtual QString GetInputPinDescription(int j) const;
    virtual QString GetOutputPinDescription(int i) const;
    virtual QString GetInputPinName(int j) const;
    virtual QString GetOutputPinName(int i) const;
    // Rebuilds the merged list and recounts OutputCount.
    virtual void BuildPinList();
    // Shows Dialog modally; any answer but OK (1) calls RestoreConfig.
    virtual int Configure();
    // True for an interface whose Configure shows a settings form of its
    // own instead of Dialog's rows: the hardware component then puts its
    // run-time flag into the form's check box (RuntimeEditVisible,
    // RuntimeEditChecked) instead of adding a row to Dialog.
    virtual bool HasOwnForm() const { return false; }
    // True for an interface that needs the run's tick (every 50 ms): the
    // hardware component then asks the board for it and forwards it to
    // ClockTick, which does nothing in the base.
    virtual bool WantsClockTick() const { return false; }
    virtual void ClockTick() {}
    // A property dialog captioned Name, help context 0, with the pins button
    // (it shows the pins-and-ports dialog, ShowPinPortDialog).
    virtual std::unique_ptr<TDefault_Dlg> CreateDialog();
    // Reads the snapshot back when there is one, then BuildPinList.
    virtual void RestoreConfig();
    // Every sub-port's BaseAddress := BaseAddress.
    virtual void UpdateSubPorts();
    // ClearPins, then frees every sub-port (the last first).
    virtual void ClearSubPorts();
    // "Name" and "Basisadresse" (four hex digits) in the section.
    virtual void SaveToIni(IniFile& ini, const QString& section);
    // BaseAddress from "Basisadresse" (default "0000"), then UpdateSubPorts;
    // the name is not read.
    virtual void LoadFromIni(const IniFile& ini, const QString& section);
    // The hardware component's label prefix, library name and body caption.
    virtual QString Praefix() const;
    virtual QString BiboName() const;
    virtual QString Beschriftung() const;
    // The files a compiled program takes along for this device: the maker's
    // library under its Linux name, as a full path, when it lies beside the
    // program. Windows-only driver files are never named. None in the base.
    virtual QStringList DataFiles() const { return {}; }

    // ---- operations

    // BuildPinList, then PinCount - OutputCount.
    int GetInputCount();
    // Appends a sub-port (the constructor's).
    template <class Port>
    Port& AddSubPort(std::unique_ptr<Port> port)
    {
        Port& p = *port;
        SubPorts.push_back(std::move(port));
        return p;
    }
    TIOPort& SubPort(int i) { return *SubPorts.at(size_t(i)); }

    // ---- fields

    // The dialog's copies of BaseAddress: four upper-case hex digits, and a
    // number for drop-down rows (COM, LPT or device number).
    QString BaseAddressText;
    std::int32_t BaseAddressEdit = 0;
    std::vector<std::unique_ptr<TIOPort>> SubPorts;
    // Device-output pins at the head of the merged list.
    std::int32_t OutputCount = 8;
    std::int32_t HelpContext = 35500;
    // The run-time check box of an own settings form (HasOwnForm): the
    // hardware component shows it only while no run is active and the
    // program is not in run-time mode, ticked from its run-time flag, and
    // after OK takes the flag back from RuntimeEditChecked. The form shows
    // the box when RuntimeEditVisible is set and writes its state back into
    // RuntimeEditChecked when it closes with OK.
    bool RuntimeEditVisible = false;
    bool RuntimeEditChecked = false;
};

// The warning box of a device whose maker's driver is missing: captioned
// with the device name, one OK button, the text in the current language.
void DriverRequiredMessage(const QString& deviceName);

// The pins button of an interface's settings dialog shows the pins-and-ports
// dialog over the interface's sub-ports. The dialog lives in the forms
// library, which installs it at start-up; with none installed the button
// does nothing. An empty function uninstalls.
using PinPortDialogFunction = std::function<void(TIOInterface& iface, TDefault_Dlg& dialog)>;
void SetPinPortDialog(PinPortDialogFunction show);
void ShowPinPortDialog(TIOInterface& iface, TDefault_Dlg& dialog);
