#pragma once
// Every colour setting is chosen in one colour dialog. Its sixteen custom
// colours live in ExeFolder's Settings/Colors.dat as lines "ColorA=BBGGRR"
// .. "ColorP=BBGGRR" (six upper-case hexadecimal digits: blue, green, red),
// so they are the same in every dialog and survive the program.

#include "core/Colors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QColorDialog;
class QWidget;

using CustomColors = std::array<TColor, 16>;

// The path of Settings/Colors.dat (an existing file is matched without
// regard to case); a file the program writes on its own, read and written
// where core/FilePlaces.h puts it.
QString CustomColorsFileName();

// The colours of a Colors.dat text: keys in any letter case and order, the
// first line of a key counts; a missing key is white. A value that is no
// hexadecimal colour counts as white and its line goes to *problems.
CustomColors ParseCustomColors(const QByteArray& text, QStringList* problems = nullptr);
// All sixteen lines, CR LF after each.
QByteArray CustomColorsText(const CustomColors& colors);

// Reads Colors.dat (all white when it is missing). A damaged line is
// reported to the user once and counts as white.
CustomColors LoadCustomColors();
// Writes Colors.dat through a temporary file, creating Settings/ when
// needed; false with the reason in *error when it cannot be written.
bool SaveCustomColors(const CustomColors& colors, QString* error = nullptr);

// The dialog ChooseColor shows: Qt's own colour dialog preset with `color`,
// its custom colours cleared to white and then loaded from Colors.dat.
std::unique_ptr<QColorDialog> CreateColorDialog(TColor color, QWidget* parent = nullptr);
// What ChooseColor does when the dialog has closed: accepted, the custom
// colours are written to Colors.dat and the dialog's colour is returned;
// cancelled, `given` is returned and the file stays untouched.
TColor ApplyColorDialogResult(const QColorDialog& dialog, bool accepted, TColor given);

// Shows the colour dialog modally preset with `color`; returns the chosen
// colour, or `color` when the user cancels.
TColor ChooseColor(TColor color, QWidget* parent = nullptr);
