#pragma once
// An interface addressed by a device or card number (BaseAddress) whose
// connection settings are "Name" and "Device", the number as four
// hexadecimal digits (read with "0000" for a missing key).

#include "hardware/framework/IOInterface.h"

class TDeviceNumberInterface : public TIOInterface {
public:
    void SaveToIni(IniFile& ini, const QString& section) override;
    // BaseAddress from "Device", then UpdateSubPorts.
    void LoadFromIni(const IniFile& ini, const QString& section) override;
};
