#pragma once
// The print settings of a board, and the block in which the board stream
// (and the print preview of recorders and instruments) stores them.

#include "core/Extended.h"

#include <QString>
#include <QStringList>

class StreamReader;
class StreamWriter;

struct TPrintSettings {
    // Board units.
    int OriginX = 0;
    int OriginY = 0;
    // Preview pixels.
    int PreviewX = 0;
    int PreviewY = 0;
    // The size scroller, 0 .. 200.
    int ZoomPosition = 120;
    Extended Scale = 0.5L;
    QString Headline;
    bool BlackWhite = true;
    bool Centred = true;
    bool Background = false;
    int PrinterIndex = -1;
    int Orientation = 0;
    QStringList Remarks;

    bool operator==(const TPrintSettings&) const = default;

    // Integers origin X and Y, preview X and Y, size scroller; Float scale;
    // String headline; Booleans black-and-white, centred, background;
    // Integers printer index and orientation; Integer k and k Strings.
    void Write(StreamWriter& writer) const;
    // The same fields; on a damaged block (StreamError) nothing changes.
    void Read(StreamReader& reader);
};
