#pragma once
// The computer's items of the system information string (items 0..66): the
// operating system, the user's locale, the screen, memory and processor, as
// Linux gives them. An item Linux has no counterpart for gives the empty
// value of its form: empty text, "False" or 0.

#include <QString>
#include <QStringList>

namespace misc {

// The 71 item names in order ("SYS - BuildNumber" .. "QX - CompiledApplication").
const QStringList& SystemInfoNames();

inline constexpr int kSystemInfoItems = 67;  // items 0..66 come from here
inline constexpr int kInfoItemCount = 71;

// The value of item 0..66, read afresh; "" for any other index.
QString SystemInfoValue(int item);

// Parts of the computer's state read from files, split out for the tests.
// The value of a "Key:   value kB" line of /proc/meminfo in bytes, -1 when
// missing.
qint64 MemInfoBytes(const QString& meminfo, const QString& key);
// The C locale's grouping bytes as a Windows grouping text ("\3" -> "3;0").
QString GroupingText(const char* grouping);

} // namespace misc
