#pragma once
// The help menu's "Unterstützte Hardware..." and "Internet Forum..." as
// entries of the command table (kSupportedHardwareCommand, kForumCommand).
// The subsystem that serves the hardware list adds both when the program
// creates its windows; neither is usable in a compiled program.
//
// The forum's address is a setting of the main settings file
// (Settings/QXCONF.INI), beside the update server's:
//     [FORUM]
//     Address=https://forum.example.org/
// Nothing is built in: without an address the item stays disabled. Only
// http and https addresses are opened, in the desktop's browser.

#include <QString>

#include <functional>

class IniFile;
class TMainWindowHost;

// [FORUM] Address=, blanks around it removed; empty when missing.
QString ReadForumAddress(const IniFile& settings);
// The address as the browser gets it, when it is an http or https address
// with a host; empty for anything else.
QString ForumUrl(const QString& address);

// Adds the list's entry: `show` opens the list; usable unless the program
// is a compiled project.
void AddSupportedHardwareCommand(TMainWindowHost& host, std::function<void()> show);
// Adds the forum's entry: `address` gives the setting when the rule or the
// handler asks. Usable while it is an http or https address and the
// program is no compiled project; the handler hands it to
// Processes().OpenWithDesktop.
void AddForumCommand(TMainWindowHost& host, std::function<QString()> address);
