#pragma once
// Numbers of a device's section in the hardware settings, and the device
// paths of the port settings.

#include <QString>

#include <climits>
#include <optional>

class IniFile;

// The whole number under key: none when the key is missing, its text is no
// whole number or the number lies outside lo..hi, so the device keeps the
// value its project stored. A text that is no number, or a number outside
// the range (however many digits it has), is reported, once for each file,
// section, key and text while the program runs.
std::optional<int> ReadIniNumber(const IniFile& ini, const QString& section, const QString& key, int lo = INT_MIN,
                                 int hi = INT_MAX);

// The device path under key, trimmed: empty when the key is missing or
// blank. None when its text holds a NUL, which no path can (the system
// would take the path up to it): such a value is bad, the port stays
// closed, and it is reported once for each file, section, key and text
// while the program runs.
std::optional<QString> ReadIniPath(const IniFile& ini, const QString& section, const QString& key);
