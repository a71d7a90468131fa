#pragma once
// The recorder file (".GRF"): one Y(t) recording as text, one value per
// line, lines ending in CR LF, texts in code page 1252. Layout: time-base
// index, x unit, y unit, the view (x from, x to, y low, y high), the limits
// (x min, x max, y min, y max), headline + "#FileVersion40", time mode,
// start time in days, the remark lines after their count, the curve count
// and per curve its text, name, colour, sample count and the (t, y) lines,
// then the comment count and per comment its text, label x and y, point x
// and y. Files of version 0 lack time mode and start time; files of the
// old layout also lack the index and start with the x unit.

#include "recorders/GrafModel.h"

#include <QByteArray>
#include <QString>

namespace recorder {

inline constexpr int kGrfVersion = 40;
inline constexpr char kGrfVersionMarker[] = "#FileVersion";

// A real as the file writes it: 23 characters, a blank or "-", one digit,
// the point, 14 digits, "E", the exponent's sign and four digits
// (0.1 -> " 1.00000000000000E-0001"). Infinities and NaN right-aligned as
// "+Inf", "-Inf" and "Nan".
QByteArray GrfReal(double value);

// The file's bytes for the model.
QByteArray GrfBytes(const TGrafModel& model);

// Writes the model through a temporary file renamed over the old one, so a
// failed write leaves the old file as it was. False with a message in the
// user's language on failure.
bool SaveGraph(const TGrafModel& model, const QString& fileName, QString* error = nullptr);

// Clears the model, then fills it from the file: time base (applied),
// units, view, limits, headline, time mode and start time (version 40),
// remarks, samples and comments. The configured y range, unit and time
// window stay. A file that cannot be read, ends early, holds more than four
// curves, a count beyond the lines left, a time base outside 0..19 or a
// value that is no number is refused with a message in the user's
// language; the model then stays cleared.
bool LoadGraph(TGrafModel& model, const QString& fileName, QString* error = nullptr);
// The same over bytes already read; `fileName` names them in messages.
bool LoadGraphBytes(TGrafModel& model, QByteArrayView bytes, const QString& fileName, QString* error = nullptr);

} // namespace recorder
