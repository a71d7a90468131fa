#pragma once
// Reading meter telegrams as text: fields by character position, the
// number conversion every parser uses, and the channel value of a number
// and its factor. Pure functions; no meter object, no state. The unit
// factor, blank trimming and number-run helpers are Multimeter.h's.

#include "core/Extended.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Characters `from` to `to` of a telegram, counted from 1 and clipped to it:
// what lies outside the telegram is simply missing, so a short or garbled
// telegram gives a shorter (or empty) field and never a read past its end.
QStringView TelegramChars(QStringView telegram, qsizetype from, qsizetype to);

// The number of a meter's number text: leading blanks skipped, an optional
// sign, digits with an optional decimal point, an optional exponent ("E" or
// "e", optional sign, digits). Of a text that is no complete number the
// leading part that is one counts ("1.2.3" gives 1.2, "12V" 12); a text
// without a digit before anything else ("O.L", "", "-", ".") gives 0.
Extended MeterNumber(QStringView text);

// number x factor as a channel value; a product beyond the range of a
// channel value becomes an infinity of its sign.
double ChannelValue(Extended number, Extended factor);
