#pragma once
// The rows of the hardware connections dialog (THardware_Dlg), without a
// window: one row per connection key of a connection settings file, the
// selection, the change of the selected rows through the generic property
// dialog, and writing the rows back.
//
// The file holds one section per hardware component ("1.HW1"), with the
// interface's "Name" and the connection keys it writes. The keys the rows
// show, with the kind each row carries:
//     "Basisadresse" PORT, "COM" COM, "LPT" LPT, "Device" ID,
//     "DeviceIndex" ID, "Joystick#" JOYST, "MIDIIN" MIDI IN,
//     "MIDIOUT" MIDI OUT, "ADDRESS" ADDRESS.
// Every other key passes through unchanged. A section gives one row per
// such key it holds, in the order above (a MIDI thru interface: two rows).
// Writing back touches only keys the file holds: the rows never add a
// section or a key.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class IniFile;

struct THardwareConnection {
    QString Section;  // "1.HW1"
    QString Name;     // the section's "Name"
    QString Kind;     // "COM", "PORT", ...
    QString Value;    // the key's value as stored
    // The key that made the row; empty for the row that says the project
    // holds no hardware.
    QString Key;
    bool Selected = false;
};

class THardwareConnections {
public:
    // The device lists the drop-down kinds offer, asked each time they are
    // needed. MIDI: the device names by index (entry 0 "Kein"); a row
    // within the list shows the name instead of the index. Joysticks: the
    // indices (0-based) of the system's joysticks whose position can be read
    // now. None set: the lists are empty.
    std::function<QStringList()> MidiInputNames;
    std::function<QStringList()> MidiOutputNames;
    std::function<std::vector<int>()> Joysticks;

    // The four column captions in the current language.
    static QStringList Headers();

    // The rows of the file's sections in file order; a file without a
    // section gives the one row "-", "Projekt verwendet keine Hardware",
    // "-", "-". Clears the selection.
    void LoadFromIni(const IniFile& ini);
    // Every row's value into its section and key, where the file holds that
    // key.
    void SaveToIni(IniFile& ini) const;

    const std::vector<THardwareConnection>& Rows() const { return m_rows; }
    // One list line per row: the four cells joined by ";", MIDI rows with
    // the device's name when the index is within the list.
    QStringList Lines() const;
    // The value a row shows (the MIDI device's name where there is one).
    QString ShownValue(const THardwareConnection& row) const;

    void Select(int row, bool selected);
    void SelectOnly(const std::vector<int>& rows);
    // At least one row selected, every selected row of one kind, and that
    // kind a connection's (not the message row).
    bool CanChange() const;
    // The first selected row, -1 when none.
    int CurrentRow() const;

    // The change dialog (the_Default_Dlg) for the selected rows, when
    // CanChange: captioned with the current row's name when one row is
    // selected, else with the kind; one row captioned with the kind, preset
    // from the current row's value. On OK every selected row takes the new
    // value: a drop-down's number in decimal (the joystick's number for
    // JOYST), PORT and ID as four upper-case hexadecimal digits, ADDRESS as
    // typed. A PORT or ID text that is not one to four hexadecimal digits
    // gets a message at OK, and the dialog stays open. A value that is no
    // number opens a drop-down at its first item.
    // Returns mrOk when the rows changed, mrCancel otherwise.
    int Change();

private:
    std::vector<THardwareConnection> m_rows;
};
