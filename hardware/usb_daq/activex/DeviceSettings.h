#pragma once
// Settings of the automation devices.
//
// Whole numbers typed into the settings rows of the automation devices
// (local ID, index, range or line, device number): the rows are number
// rows of whole numbers (TextRule::WholeNumber), so the dialog refuses any
// other typed text. Taking a text that is no whole number all the same
// changes nothing: the bound value keeps what it held and a warning says
// which text was refused.

#include "core/Helpers.h"

#include <QString>

class IniFile;

#include <cstdint>

// value := the text's number and true; for a text that is no whole number
// value keeps, the warning "'text' ist kein gültiger ganzzahliger Wert."
// (in the current language) shows captioned with caption, and false.
bool TakeWholeNumber(const QString& text, std::int32_t& value, const QString& caption);

// The connection settings of a device addressed by number: "Name" and
// "Device" (the number as four hexadecimal digits) in the section.
void SaveDeviceToIni(IniFile& ini, const QString& section, const QString& name, std::uint16_t device);
// "Device" of the section, "0000" when missing.
std::uint16_t LoadDeviceFromIni(const IniFile& ini, const QString& section);
