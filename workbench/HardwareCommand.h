#pragma once
// The hardware connections command (kHardwareCommand: the configuration
// menu's "&Hardware..." and its tool button; the front panel's run-mode
// tool bar during a run).
//
// Every hardware component's interface writes its connection settings into
// a file of a private temporary folder, one section per component as in a
// compiled program's Settings/HARDWARE.INI (WriteHardwareSettings); the
// connections dialog edits that file; when it answers OK every interface
// reads its section back (ReadHardwareSettings). Any other answer leaves
// every interface as it was. The folder and the file go when the command
// ends.

#include <QString>

#include <functional>

class TMainWindowHost;
class TPlatine;

// Edits the connections of the board's hardware components with `edit`,
// which gets the settings file's name and answers true for OK. Returns its
// answer (false when no temporary folder could be made).
bool EditHardwareConnections(TPlatine& root, const std::function<bool(const QString& fileName)>& edit);

// Adds the command's entry with the window's controls for it; its handler
// edits the connections of the host's root board.
void AddHardwareCommand(TMainWindowHost& host, std::function<bool(const QString& fileName)> edit);
