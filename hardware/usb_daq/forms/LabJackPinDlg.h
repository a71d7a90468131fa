#pragma once
// The per-pin dialog of the LabJack U3 and UE9, opened from the
// pins-and-ports dialog's configure button. The driver hands it the pin's
// settings and takes them back on OK; the rows it shows depend on the kind
// of pin:
// - a U3 flexible line (and the buzzer and timer/counter pins): "Flexible
//   mode" and "Neg. Channel", the negative channel only for "Analog. IN";
// - a UE9 analog input: "Polarität" and "Bereich", the range only while
//   unipolar (bipolar is always 5 V);
// - a U3 CIO line or a UE9 digital line: "Richtung";
// - a U3 DAC: nothing but the check;
// and last the check "Kanal deaktivieren", which disables every other row.

#include <QString>
#include <QStringList>

class TDefault_Dlg;

// What the dialog edits. The numbers are the indexes of the rows' items.
struct TLabJackPinSettings {
    // Which rows the dialog shows.
    enum class Shape { Flexible, Direction, OnlyCheck, Analog };
    // The items of "Flexible mode".
    enum FlexibleMode { DigitalIn = 0, DigitalOut = 1, AnalogIn = 2 };

    Shape shape = Shape::Direction;
    // Flexible: the mode and the negative channel (0 "Single ended",
    // 1..8 FIO0..FIO7, 9..16 EIO0..EIO7, 17 "V ref", 18 "0 - 3.6").
    int mode = DigitalIn;
    int negativeChannel = 0;
    // Analog: 0 unipolar, 1 bipolar; the range 0..3 ("5,000 V" .. "0,625 V").
    int polarity = 0;
    int range = 0;
    // Direction: an output.
    bool output = false;
    // Every shape: the channel disabled by the user.
    bool disabled = false;
};

class TLabJackPinDlg {
public:
    // Shows the dialog captioned with the pin's description; on OK the
    // settings take what was set and the answer is true, else nothing
    // changes.
    static bool Execute(const QString& caption, TLabJackPinSettings& settings);
    // Enables and disables the rows of an open dialog of a flexible (u3)
    // or analog pin by the check and the first combo.
    static void UpdatePinDialog(TDefault_Dlg& dialog, bool u3);
    // The U3's lines FIO0..FIO7, EIO0..EIO7.
    static QStringList LineItems();
};
