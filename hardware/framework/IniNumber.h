#pragma once
// Numbers of a device's section in the hardware settings.

#include <QString>

#include <optional>

class IniFile;

// The whole number under key: none when the key is missing or its text is
// no whole number, so the device keeps the value its project stored. A
// text that is no number is reported, once for each file, section, key and
// text while the program runs.
std::optional<int> ReadIniNumber(const IniFile& ini, const QString& section, const QString& key);
