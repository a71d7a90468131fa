/*
 * Stores a board's print settings as a plain sequence of fields and reads them back in the same
 * order, so a change to one method needs the same change in the other.
 */
#include "core/PrintSettings.h"

#include "core/Globals.h"
#include "core/Stream.h"

void TPrintSettings::Write(StreamWriter& w) const
{
    w.writeInteger(OriginX);
    w.writeInteger(OriginY);
    w.writeInteger(PreviewX);
    w.writeInteger(PreviewY);
    w.writeInteger(ZoomPosition);
    w.writeFloat(Scale);
    w.writeString(Headline);
    w.writeBoolean(BlackWhite);
    w.writeBoolean(Centred);
    w.writeBoolean(Background);
    w.writeInteger(PrinterIndex);
    w.writeInteger(Orientation);
    w.writeInteger(int(Remarks.size()));
    for (const QString& line : Remarks)
        w.writeString(line);
}

void TPrintSettings::Read(StreamReader& r)
{
    // Filled apart from this object and moved over it at the end: a StreamError midway changes
    // nothing, and the remarks start empty instead of adding to old ones.
    TPrintSettings s;
    s.OriginX = r.readInteger();
    s.OriginY = r.readInteger();
    s.PreviewX = r.readInteger();
    s.PreviewY = r.readInteger();
    s.ZoomPosition = r.readInteger();
    s.Scale = r.readFloat();
    s.Headline = r.readString();
    s.BlackWhite = r.readBoolean();
    s.Centred = r.readBoolean();
    s.Background = r.readBoolean();
    s.PrinterIndex = r.readInteger();
    s.Orientation = r.readInteger();
    // Position of the count, for the error. With 10 bytes left after it, 5 lines pass and 6 are
    // refused.
    const qint64 at = r.stream().position();
    const std::int32_t k = r.readInteger();
    // Every line takes at least two bytes (type and length).
    if (k < 0 || k > r.stream().bytesLeft() / 2)
        throw StreamError(StreamError::Kind::BadLength, at,
                          Lang3("Bemerkungszeilen %1", "remark lines %1", "lignes de remarque %1").arg(k));
    for (std::int32_t i = 0; i < k; ++i)
        s.Remarks << r.readString();
    *this = std::move(s);
}
