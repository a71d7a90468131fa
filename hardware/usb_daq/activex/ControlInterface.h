#pragma once
// A device interface that makes its maker's control when it is made, inside
// the exception guard (none when the class cannot be created), and owns it
// until it goes; its sub-ports go first. Its connection settings are "Name"
// and "Device" (BaseAddress as four hexadecimal digits, "0000" when
// missing).

#include "hardware/usb_daq/activex/Automation.h"

#include "hardware/framework/IOInterface.h"

#include <memory>

class TControlInterface : public TIOInterface {
public:
    ~TControlInterface() override;

    void SaveToIni(IniFile& ini, const QString& section) override;
    // BaseAddress from "Device", then UpdateSubPorts.
    void LoadFromIni(const IniFile& ini, const QString& section) override;

    // The control, or null when it could not be created.
    TAutomationControl* Control() const { return m_control.get(); }

protected:
    explicit TControlInterface(const QUuid& classId);

private:
    std::unique_ptr<TAutomationControl> m_control;
};
